// Shapes of the files operators send to ANS: the monitoring file with its header, its operator
// block and its guides down to procedures and package details, and the quality-monitoring file.
//
// Every monitoring version declares these classes anew, but the behaviour is one: what changes
// between versions is which elements exist (the guide's paper flag or form of sending, the
// co-participation values, the package details, the spelling of the diagnosis code) and where the
// beneficiary without card lives (its own element, or flat beside the card number). Both are data
// in the names records; a null name answers absent.
#pragma once

#include <memory>
#include <string>

#include "tiss/binding/shapes/shape.h"
#include "tiss/core/base.h"

namespace vexo::tiss {

struct TMonitoramentoNames {
  TElementName Cabecalho, Mensagem, Epilogo;
};

// The monitoring file ("mensagemEnvioANS" of transaction "MONITORAMENTO").
class TMonitoramentoShape : public TArquivoTissBase, public virtual IMonitoramento {
public:
  using Names = TMonitoramentoNames;
  explicit TMonitoramentoShape(const Names& ANames) : N(ANames) {}

  void Accept(IArquivoTissVisitor& Visitor) override;
  std::shared_ptr<ICabecalhoMonitoramento> Cabecalho() override;
  // Through the message body, which no interface presents.
  std::shared_ptr<IOperadoraParaAns> OperadoraParaAns() override;
  std::shared_ptr<IEpilogo> Epilogo() override;

private:
  const Names& N;
};

struct TMonitoramentoQualidadeNames {
  TElementName Epilogo;
};

// The quality-monitoring file ("mensagemEnvioANS" of transaction "QUALIDADE"): only its epilogue is
// read; header and body are left to the schema check.
class TMonitoramentoQualidadeShape : public TArquivoTissBase, public virtual IMonitoramentoQualidade {
public:
  using Names = TMonitoramentoQualidadeNames;
  explicit TMonitoramentoQualidadeShape(const Names& ANames) : N(ANames) {}

  void Accept(IArquivoTissVisitor& Visitor) override;
  std::shared_ptr<IEpilogo> Epilogo() override;

private:
  const Names& N;
};

struct TCabecalhoMonitoramentoNames {
  TElementName IdentificacaoTransacao, RegistroANS, Versao;
};

class TCabecalhoMonitoramentoShape : public xml::TXmlBinding, public virtual ICabecalhoMonitoramento {
public:
  using Names = TCabecalhoMonitoramentoNames;
  explicit TCabecalhoMonitoramentoShape(const Names& ANames) : N(ANames) {}

  std::shared_ptr<IIdentificacaoTransacaoMonitoramento> IdentificacaoTransacao() override;
  xml::Node<std::string> RegistroANS() override;
  xml::Node<std::string> Versao() override;

private:
  const Names& N;
};

struct TIdentificacaoTransacaoMonitoramentoNames {
  TElementName TipoTransacao, NumeroLote, CompetenciaLote, DataRegistroTransacao, HoraRegistroTransacao;
};

// The date as a date, the time as written.
class TIdentificacaoTransacaoMonitoramentoShape : public xml::TXmlBinding,
                                                  public virtual IIdentificacaoTransacaoMonitoramento {
public:
  using Names = TIdentificacaoTransacaoMonitoramentoNames;
  explicit TIdentificacaoTransacaoMonitoramentoShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> TipoTransacao() override;
  xml::Node<std::string> NumeroLote() override;
  xml::Node<std::string> CompetenciaLote() override;
  xml::Node<xml::TDateKind> DataRegistroTransacao() override;
  xml::Node<std::string> HoraRegistroTransacao() override;

private:
  const Names& N;
};

struct TMensagemMonitoramentoNames {
  TElementName OperadoraParaAns;
};

// The message body ("Mensagem"): no model interface; the file reaches the operator block through it.
class TMensagemMonitoramentoShape : public xml::TXmlBinding {
public:
  using Names = TMensagemMonitoramentoNames;
  explicit TMensagemMonitoramentoShape(const Names& ANames) : N(ANames) {}

  std::shared_ptr<IOperadoraParaAns> OperadoraParaAns();

private:
  const Names& N;
};

struct TOperadoraParaAnsNames {
  TElementName SemMovimentoIncluso, GuiasMonitoramento;
};

class TOperadoraParaAnsShape : public xml::TXmlBinding, public virtual IOperadoraParaAns {
public:
  using Names = TOperadoraParaAnsNames;
  explicit TOperadoraParaAnsShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> SemMovimentoIncluso() override;
  TComplexList<IGuiaMonitoramento> GuiasMonitoramento() override;

private:
  const Names& N;
};

// DiagnosticosCid10 names the group element of the guide ("diagnosticosCID10") and DiagnosticoCid
// the code element inside it, which may stand up to four times.
struct TGuiaMonitoramentoNames {
  TElementName TipoRegistro, VersaoTissPrestador, IndicadorEnvioPapel, FormaEnvio, ContratadoExecutante,
      RegistroAnsOperadoraIntermediaria, TipoAtendimentoOperadoraIntermediaria, Beneficiario, TipoEventoAtencao,
      OrigemEventoAtencao, NumeroGuiaPrestador, NumeroGuiaOperadora, IdentificacaoReembolso,
      IdentificacaoValorPreestabelecido, GuiaSolicitacaoInternacao, DataSolicitacao, NumeroGuiaSpSadtPrincipal,
      DataAutorizacao, DataRealizacao, DataInicialFaturamento, DataFimPeriodo, DataProtocoloCobranca, DataPagamento,
      DataProcessamentoGuia, TipoConsulta, CboExecutante, IndicacaoRecemNato, IndicacaoAcidente, CaraterAtendimento,
      TipoInternacao, RegimeInternacao, DiagnosticosCid10, DiagnosticoCid, TipoAtendimento, TipoFaturamento,
      DiariasAcompanhante, DiariasUti, MotivoSaida, ValoresGuia, DeclaracaoNascido, DeclaracaoObito, Procedimentos;
};

class TGuiaMonitoramentoShape : public xml::TXmlBinding, public virtual IGuiaMonitoramento {
public:
  using Names = TGuiaMonitoramentoNames;
  explicit TGuiaMonitoramentoShape(const Names& ANames) : N(ANames) {}

  void Accept(IArquivoTissVisitor& Visitor) override;
  xml::Node<std::string> TipoRegistro() override;
  xml::Node<std::string> VersaoTissPrestador() override;
  xml::Node<std::string> IndicadorEnvioPapel() override;
  xml::Node<std::string> FormaEnvio() override;
  std::shared_ptr<IContratadoExecutanteMonitoramento> ContratadoExecutante() override;
  xml::Node<std::string> RegistroAnsOperadoraIntermediaria() override;
  xml::Node<std::string> TipoAtendimentoOperadoraIntermediaria() override;
  std::shared_ptr<IDadosBeneficiarioMonitoramento> Beneficiario() override;
  xml::Node<std::string> TipoEventoAtencao() override;
  xml::Node<std::string> OrigemEventoAtencao() override;
  xml::Node<std::string> NumeroGuiaPrestador() override;
  xml::Node<std::string> NumeroGuiaOperadora() override;
  xml::Node<std::string> IdentificacaoReembolso() override;
  xml::Node<std::string> IdentificacaoValorPreestabelecido() override;
  xml::Node<std::string> GuiaSolicitacaoInternacao() override;
  xml::Node<xml::TDateKind> DataSolicitacao() override;
  xml::Node<std::string> NumeroGuiaSpSadtPrincipal() override;
  xml::Node<xml::TDateKind> DataAutorizacao() override;
  xml::Node<xml::TDateKind> DataRealizacao() override;
  xml::Node<xml::TDateKind> DataInicialFaturamento() override;
  xml::Node<xml::TDateKind> DataFimPeriodo() override;
  xml::Node<xml::TDateKind> DataProtocoloCobranca() override;
  xml::Node<xml::TDateKind> DataPagamento() override;
  xml::Node<xml::TDateKind> DataProcessamentoGuia() override;
  xml::Node<std::string> TipoConsulta() override;
  xml::Node<std::string> CboExecutante() override;
  xml::Node<std::string> IndicacaoRecemNato() override;
  xml::Node<std::string> IndicacaoAcidente() override;
  xml::Node<std::string> CaraterAtendimento() override;
  xml::Node<std::string> TipoInternacao() override;
  xml::Node<std::string> RegimeInternacao() override;
  // One item per code, over every group element of the guide, in document order: a group holds up
  // to four codes and none of them is left out. Reading inserts nothing; Add puts a code into the
  // last group, creating the group when the guide has none.
  TComplexList<IDiagnosticoCid> DiagnosticosCid10() override;
  xml::Node<std::string> TipoAtendimento() override;
  xml::Node<std::string> TipoFaturamento() override;
  xml::Node<int32_t> DiariasAcompanhante() override;
  xml::Node<int32_t> DiariasUti() override;
  xml::Node<std::string> MotivoSaida() override;
  std::shared_ptr<IValoresGuiaMonitoramento> ValoresGuia() override;
  TSimpleList DeclaracaoNascido() override;
  TSimpleList DeclaracaoObito() override;
  TComplexList<IProcedimentoMonitoramento> Procedimentos() override;

private:
  const Names& N;
};

// The group element "diagnosticosCID10": no model interface, it holds the codes.
class TDiagnosticosCid10Shape : public xml::TXmlBinding {};

struct TDiagnosticoCidNames {
  TElementName DiagnosticoCid;
};

// One diagnosis code: the code element itself, whose text is the code.
class TDiagnosticoCidShape : public xml::TXmlBinding, public virtual IDiagnosticoCid {
public:
  using Names = TDiagnosticoCidNames;
  explicit TDiagnosticoCidShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> DiagnosticoCid() override;

private:
  const Names& N;
};

struct TContratadoExecutanteMonitoramentoNames {
  TElementName CNES, IdentificadorExecutante, CodigoCnpjCpf, MunicipioExecutante;
};

class TContratadoExecutanteMonitoramentoShape : public xml::TXmlBinding,
                                                public virtual IContratadoExecutanteMonitoramento {
public:
  using Names = TContratadoExecutanteMonitoramentoNames;
  explicit TContratadoExecutanteMonitoramentoShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> CNES() override;
  xml::Node<std::string> IdentificadorExecutante() override;
  xml::Node<std::string> CodigoCnpjCpf() override;
  xml::Node<std::string> MunicipioExecutante() override;

private:
  const Names& N;
};

struct TDadosBeneficiarioMonitoramentoNames {
  TElementName IdentificacaoBeneficiario, NumeroRegistroPlano;
};

class TDadosBeneficiarioMonitoramentoShape : public xml::TXmlBinding, public virtual IDadosBeneficiarioMonitoramento {
public:
  using Names = TDadosBeneficiarioMonitoramentoNames;
  explicit TDadosBeneficiarioMonitoramentoShape(const Names& ANames) : N(ANames) {}

  std::shared_ptr<IIdentificacaoBeneficiarioMonitoramento> IdentificacaoBeneficiario() override;
  xml::Node<std::string> NumeroRegistroPlano() override;

private:
  const Names& N;
};

// The class of an adapter that belongs with the binding class AOwner: the one its own version unit
// declares, since several units share one names record.
using TAdapterClassOf = const xml::TXmlBindingClass& (*)(const xml::TXmlBindingClass& AOwner);

// DadosSemCartao is the element "dadosSemCartao" where the version has it; otherwise an adapter over
// the flat elements beside the card number, made at the first call and kept.
struct TIdentificacaoBeneficiarioMonitoramentoNames {
  TElementName NumeroCartaoNacionalSaude, DadosSemCartao;
  TAdapterClassOf DadosSemCartaoAdapter;
};

class TIdentificacaoBeneficiarioMonitoramentoShape : public xml::TXmlBinding,
                                                     public virtual IIdentificacaoBeneficiarioMonitoramento {
public:
  using Names = TIdentificacaoBeneficiarioMonitoramentoNames;
  explicit TIdentificacaoBeneficiarioMonitoramentoShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> NumeroCartaoNacionalSaude() override;
  std::shared_ptr<IDadosSemCartaoMonitoramento> DadosSemCartao() override;

private:
  const Names& N;
  std::shared_ptr<IDadosSemCartaoMonitoramento> FDadosSemCartao;
};

struct TDadosSemCartaoMonitoramentoNames {
  TElementName Sexo, DataNascimento, MunicipioResidencia;
};

// The beneficiary without card as an element of its own.
class TDadosSemCartaoMonitoramentoShape : public xml::TXmlBinding, public virtual IDadosSemCartaoMonitoramento {
public:
  using Names = TDadosSemCartaoMonitoramentoNames;
  explicit TDadosSemCartaoMonitoramentoShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> Sexo() override;
  xml::Node<xml::TDateKind> DataNascimento() override;
  xml::Node<std::string> MunicipioResidencia() override;

private:
  const Names& N;
};

// The beneficiary without card read from the identification that holds its elements flat: the
// handles are that binding's own.
class TDadosSemCartaoMonitoramentoAdapterShape : public xml::TInexistentNodeBinding,
                                                 public virtual IDadosSemCartaoMonitoramento {
public:
  using Names = TDadosSemCartaoMonitoramentoNames;
  explicit TDadosSemCartaoMonitoramentoAdapterShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> Sexo() override;
  xml::Node<xml::TDateKind> DataNascimento() override;
  xml::Node<std::string> MunicipioResidencia() override;

private:
  const Names& N;
};

struct TValoresGuiaMonitoramentoNames {
  TElementName ValorTotalInformado, ValorProcessado, ValorTotalPagoProcedimentos, ValorTotalDiarias, ValorTotalTaxas,
      ValorTotalMateriais, ValorTotalOPME, ValorTotalMedicamentos, ValorGlosaGuia, ValorPagoGuia, ValorPagoFornecedores,
      ValorTotalTabelaPropria, ValorTotalCoParticipacao;
};

class TValoresGuiaMonitoramentoShape : public xml::TXmlBinding, public virtual IValoresGuiaMonitoramento {
public:
  using Names = TValoresGuiaMonitoramentoNames;
  explicit TValoresGuiaMonitoramentoShape(const Names& ANames) : N(ANames) {}

  xml::Node<xml::TDoubleKind> ValorTotalInformado() override;
  xml::Node<xml::TDoubleKind> ValorProcessado() override;
  xml::Node<xml::TDoubleKind> ValorTotalPagoProcedimentos() override;
  xml::Node<xml::TDoubleKind> ValorTotalDiarias() override;
  xml::Node<xml::TDoubleKind> ValorTotalTaxas() override;
  xml::Node<xml::TDoubleKind> ValorTotalMateriais() override;
  xml::Node<xml::TDoubleKind> ValorTotalOPME() override;
  xml::Node<xml::TDoubleKind> ValorTotalMedicamentos() override;
  xml::Node<xml::TDoubleKind> ValorGlosaGuia() override;
  xml::Node<xml::TDoubleKind> ValorPagoGuia() override;
  xml::Node<xml::TDoubleKind> ValorPagoFornecedores() override;
  xml::Node<xml::TDoubleKind> ValorTotalTabelaPropria() override;
  xml::Node<xml::TDoubleKind> ValorTotalCoParticipacao() override;

private:
  const Names& N;
};

struct TProcedimentoMonitoramentoNames {
  TElementName Identificacao, DenteRegiao, DenteFace, QuantidadeInformada, ValorInformado, QuantidadePaga,
      ValorPagoProc, ValorPagoFornecedor, CNPJFornecedor, ValorCoParticipacao, DetalhePacote;
};

class TProcedimentoMonitoramentoShape : public xml::TXmlBinding, public virtual IProcedimentoMonitoramento {
public:
  using Names = TProcedimentoMonitoramentoNames;
  explicit TProcedimentoMonitoramentoShape(const Names& ANames) : N(ANames) {}

  std::shared_ptr<IIdentificacaoProcedimentoMonitoramento> Identificacao() override;
  std::shared_ptr<IDenteRegiao> DenteRegiao() override;
  xml::Node<std::string> DenteFace() override;
  xml::Node<xml::TDoubleKind> QuantidadeInformada() override;
  xml::Node<xml::TDoubleKind> ValorInformado() override;
  xml::Node<xml::TDoubleKind> QuantidadePaga() override;
  xml::Node<xml::TDoubleKind> ValorPagoProc() override;
  xml::Node<xml::TDoubleKind> ValorPagoFornecedor() override;
  xml::Node<std::string> CNPJFornecedor() override;
  xml::Node<xml::TDoubleKind> ValorCoParticipacao() override;
  TComplexList<IDetalhePacoteMonitoramento> DetalhePacote() override;

private:
  const Names& N;
};

struct TIdentificacaoProcedimentoMonitoramentoNames {
  TElementName CodigoTabela, Procedimento;
};

class TIdentificacaoProcedimentoMonitoramentoShape : public xml::TXmlBinding,
                                                     public virtual IIdentificacaoProcedimentoMonitoramento {
public:
  using Names = TIdentificacaoProcedimentoMonitoramentoNames;
  explicit TIdentificacaoProcedimentoMonitoramentoShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> CodigoTabela() override;
  std::shared_ptr<ICodigoProcedimentoMonitoramento> Procedimento() override;

private:
  const Names& N;
};

struct TCodigoProcedimentoMonitoramentoNames {
  TElementName GrupoProcedimento, CodigoProcedimento;
};

class TCodigoProcedimentoMonitoramentoShape : public xml::TXmlBinding, public virtual ICodigoProcedimentoMonitoramento {
public:
  using Names = TCodigoProcedimentoMonitoramentoNames;
  explicit TCodigoProcedimentoMonitoramentoShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> GrupoProcedimento() override;
  xml::Node<std::string> CodigoProcedimento() override;

private:
  const Names& N;
};

struct TDetalhePacoteMonitoramentoNames {
  TElementName CodigoTabela, CodigoProcedimento, Quantidade;
};

class TDetalhePacoteMonitoramentoShape : public xml::TXmlBinding, public virtual IDetalhePacoteMonitoramento {
public:
  using Names = TDetalhePacoteMonitoramentoNames;
  explicit TDetalhePacoteMonitoramentoShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> CodigoTabela() override;
  xml::Node<std::string> CodigoProcedimento() override;
  xml::Node<xml::TDoubleKind> Quantidade() override;

private:
  const Names& N;
};

}  // namespace vexo::tiss
