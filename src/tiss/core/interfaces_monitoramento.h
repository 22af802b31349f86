// The version-independent view of the files operators send to ANS: monitoring files
// ("mensagemEnvioANS" of transaction "MONITORAMENTO") and quality-monitoring files ("QUALIDADE").
// Each interface carries the fields of every monitoring version (IndicadorEnvioPapel beside
// FormaEnvio, for one); the conventions of the message interfaces hold here too.
#pragma once

#include <memory>
#include <string>

#include "tiss/core/interfaces_mensagem.h"

namespace vexo::tiss {

class IDiagnosticoCid;
class IProcedimentoMonitoramento;
class IDetalhePacoteMonitoramento;

// Not the message header's IIdentificacaoTransacao: lot and competence instead of a sequence number,
// and the date as a date.
class IIdentificacaoTransacaoMonitoramento : public virtual xml::IXmlBinding {
public:
  // A raw text node, unlike the enumerated TipoTransacao that IArquivoTiss reads for the whole
  // file.
  virtual xml::Node<std::string> TipoTransacao() = 0;
  virtual xml::Node<std::string> NumeroLote() = 0;
  // The lot's competence is kept as text, not as a date node like DataRegistroTransacao.
  virtual xml::Node<std::string> CompetenciaLote() = 0;
  virtual xml::Node<xml::TDateKind> DataRegistroTransacao() = 0;
  virtual xml::Node<std::string> HoraRegistroTransacao() = 0;
};

// Unlike ICabecalhoMensagemTiss, there is no origin and destination pair: the sending operator is
// named only by its RegistroANS.
class ICabecalhoMonitoramento : public virtual xml::IXmlBinding {
public:
  virtual std::shared_ptr<IIdentificacaoTransacaoMonitoramento> IdentificacaoTransacao() = 0;
  virtual xml::Node<std::string> RegistroANS() = 0;
  // This is the version node read from the file's header. IArquivoTiss::Versao instead gives the
  // version of the binding model, and the two can differ.
  virtual xml::Node<std::string> Versao() = 0;
};

// Identifies the executing provider by CNES, an identifier kind, the CNPJ or CPF text, and a
// municipality, all as text nodes.
class IContratadoExecutanteMonitoramento : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<std::string> CNES() = 0;
  virtual xml::Node<std::string> IdentificadorExecutante() = 0;
  virtual xml::Node<std::string> CodigoCnpjCpf() = 0;
  virtual xml::Node<std::string> MunicipioExecutante() = 0;
};

// The beneficiary's sex, birth date and residence municipality, grouped under the card-less branch
// of the identification.
class IDadosSemCartaoMonitoramento : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<std::string> Sexo() = 0;
  virtual xml::Node<xml::TDateKind> DataNascimento() = 0;
  virtual xml::Node<std::string> MunicipioResidencia() = 0;
};

// The national health card number and the card-less data are offered side by side. The interface
// does not tell which one a given file fills.
class IIdentificacaoBeneficiarioMonitoramento : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<std::string> NumeroCartaoNacionalSaude() = 0;
  virtual std::shared_ptr<IDadosSemCartaoMonitoramento> DadosSemCartao() = 0;
};

class IDadosBeneficiarioMonitoramento : public virtual xml::IXmlBinding {
public:
  virtual std::shared_ptr<IIdentificacaoBeneficiarioMonitoramento> IdentificacaoBeneficiario() = 0;
  virtual xml::Node<std::string> NumeroRegistroPlano() = 0;
};

// A wrapper node around one CID code, so DiagnosticosCid10 is a list of these rather than a list
// of texts.
class IDiagnosticoCid : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<std::string> DiagnosticoCid() = 0;
};

// Every guide-level amount is a double node, including the glosa and co-payment values. Sums
// across procedures are not computed here; they are read as declared.
class IValoresGuiaMonitoramento : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<xml::TDoubleKind> ValorTotalInformado() = 0;
  virtual xml::Node<xml::TDoubleKind> ValorProcessado() = 0;
  virtual xml::Node<xml::TDoubleKind> ValorTotalPagoProcedimentos() = 0;
  virtual xml::Node<xml::TDoubleKind> ValorTotalDiarias() = 0;
  virtual xml::Node<xml::TDoubleKind> ValorTotalTaxas() = 0;
  virtual xml::Node<xml::TDoubleKind> ValorTotalMateriais() = 0;
  virtual xml::Node<xml::TDoubleKind> ValorTotalOPME() = 0;
  virtual xml::Node<xml::TDoubleKind> ValorTotalMedicamentos() = 0;
  virtual xml::Node<xml::TDoubleKind> ValorGlosaGuia() = 0;
  virtual xml::Node<xml::TDoubleKind> ValorPagoGuia() = 0;
  virtual xml::Node<xml::TDoubleKind> ValorPagoFornecedores() = 0;
  virtual xml::Node<xml::TDoubleKind> ValorTotalTabelaPropria() = 0;
  virtual xml::Node<xml::TDoubleKind> ValorTotalCoParticipacao() = 0;
};

// The procedure group and code pair that sits under IIdentificacaoProcedimentoMonitoramento, next
// to its table code.
class ICodigoProcedimentoMonitoramento : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<std::string> GrupoProcedimento() = 0;
  virtual xml::Node<std::string> CodigoProcedimento() = 0;
};

class IIdentificacaoProcedimentoMonitoramento : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<std::string> CodigoTabela() = 0;
  virtual std::shared_ptr<ICodigoProcedimentoMonitoramento> Procedimento() = 0;
};

// One item of a package. Its table and procedure code are flat text here rather than the nested
// identification of IProcedimentoMonitoramento, and the quantity is a double, not an integer.
class IDetalhePacoteMonitoramento : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<std::string> CodigoTabela() = 0;
  virtual xml::Node<std::string> CodigoProcedimento() = 0;
  virtual xml::Node<xml::TDoubleKind> Quantidade() = 0;
};

class IProcedimentoMonitoramento : public virtual xml::IXmlBinding {
public:
  virtual std::shared_ptr<IIdentificacaoProcedimentoMonitoramento> Identificacao() = 0;
  // Reuses the tooth-region binding from the guide interfaces, while DenteFace stays a plain text
  // node.
  virtual std::shared_ptr<IDenteRegiao> DenteRegiao() = 0;
  virtual xml::Node<std::string> DenteFace() = 0;
  // Quantities informed and paid are doubles, like the values, so fractional quantities are
  // representable.
  virtual xml::Node<xml::TDoubleKind> QuantidadeInformada() = 0;
  virtual xml::Node<xml::TDoubleKind> ValorInformado() = 0;
  virtual xml::Node<xml::TDoubleKind> QuantidadePaga() = 0;
  virtual xml::Node<xml::TDoubleKind> ValorPagoProc() = 0;
  virtual xml::Node<xml::TDoubleKind> ValorPagoFornecedor() = 0;
  virtual xml::Node<std::string> CNPJFornecedor() = 0;
  virtual xml::Node<xml::TDoubleKind> ValorCoParticipacao() = 0;
  // Package details are bound nodes in a TComplexList, one per detail element under the procedure.
  virtual TComplexList<IDetalhePacoteMonitoramento> DetalhePacote() = 0;
};

class IGuiaMonitoramento : public virtual xml::IXmlBinding {
public:
  // Calls the visitor's monitoring-guide Visit only.
  virtual void Accept(IArquivoTissVisitor& Visitor) = 0;
  virtual xml::Node<std::string> TipoRegistro() = 0;
  virtual xml::Node<std::string> VersaoTissPrestador() = 0;
  virtual xml::Node<std::string> IndicadorEnvioPapel() = 0;
  virtual xml::Node<std::string> FormaEnvio() = 0;
  virtual std::shared_ptr<IContratadoExecutanteMonitoramento> ContratadoExecutante() = 0;
  virtual xml::Node<std::string> RegistroAnsOperadoraIntermediaria() = 0;
  virtual xml::Node<std::string> TipoAtendimentoOperadoraIntermediaria() = 0;
  virtual std::shared_ptr<IDadosBeneficiarioMonitoramento> Beneficiario() = 0;
  virtual xml::Node<std::string> TipoEventoAtencao() = 0;
  virtual xml::Node<std::string> OrigemEventoAtencao() = 0;
  virtual xml::Node<std::string> NumeroGuiaPrestador() = 0;
  virtual xml::Node<std::string> NumeroGuiaOperadora() = 0;
  virtual xml::Node<std::string> IdentificacaoReembolso() = 0;
  virtual xml::Node<std::string> IdentificacaoValorPreestabelecido() = 0;
  virtual xml::Node<std::string> GuiaSolicitacaoInternacao() = 0;
  virtual xml::Node<xml::TDateKind> DataSolicitacao() = 0;
  virtual xml::Node<std::string> NumeroGuiaSpSadtPrincipal() = 0;
  virtual xml::Node<xml::TDateKind> DataAutorizacao() = 0;
  virtual xml::Node<xml::TDateKind> DataRealizacao() = 0;
  virtual xml::Node<xml::TDateKind> DataInicialFaturamento() = 0;
  virtual xml::Node<xml::TDateKind> DataFimPeriodo() = 0;
  virtual xml::Node<xml::TDateKind> DataProtocoloCobranca() = 0;
  virtual xml::Node<xml::TDateKind> DataPagamento() = 0;
  virtual xml::Node<xml::TDateKind> DataProcessamentoGuia() = 0;
  virtual xml::Node<std::string> TipoConsulta() = 0;
  virtual xml::Node<std::string> CboExecutante() = 0;
  virtual xml::Node<std::string> IndicacaoRecemNato() = 0;
  virtual xml::Node<std::string> IndicacaoAcidente() = 0;
  virtual xml::Node<std::string> CaraterAtendimento() = 0;
  virtual xml::Node<std::string> TipoInternacao() = 0;
  virtual xml::Node<std::string> RegimeInternacao() = 0;
  // A list of IDiagnosticoCid wrappers, each holding one code, rather than a TSimpleList of texts.
  virtual TComplexList<IDiagnosticoCid> DiagnosticosCid10() = 0;
  virtual xml::Node<std::string> TipoAtendimento() = 0;
  virtual xml::Node<std::string> TipoFaturamento() = 0;
  // Daily counts are int32 nodes, unlike the double quantities of procedures.
  virtual xml::Node<int32_t> DiariasAcompanhante() = 0;
  virtual xml::Node<int32_t> DiariasUti() = 0;
  virtual xml::Node<std::string> MotivoSaida() = 0;
  virtual std::shared_ptr<IValoresGuiaMonitoramento> ValoresGuia() = 0;
  // Birth and death declarations are TSimpleList values of text, not bound nodes, since each holds
  // a single value.
  virtual TSimpleList DeclaracaoNascido() = 0;
  virtual TSimpleList DeclaracaoObito() = 0;
  virtual TComplexList<IProcedimentoMonitoramento> Procedimentos() = 0;
};

// The operator-to-ANS block of a monitoring file: a no-movement flag, or the guides being
// reported.
class IOperadoraParaAns : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<std::string> SemMovimentoIncluso() = 0;
  // Empty, never null, in a file that declares no movement.
  virtual TComplexList<IGuiaMonitoramento> GuiasMonitoramento() = 0;
};

// The monitoring file root. It reuses the shared IEpilogo but replaces the message header with
// ICabecalhoMonitoramento, and the block with IOperadoraParaAns.
class IMonitoramento : public virtual IArquivoTiss {
public:
  virtual std::shared_ptr<ICabecalhoMonitoramento> Cabecalho() = 0;
  virtual std::shared_ptr<IOperadoraParaAns> OperadoraParaAns() = 0;
  virtual std::shared_ptr<IEpilogo> Epilogo() = 0;
};

// Apart from what IArquivoTiss gives every file, a quality-monitoring file exposes only its
// epilogue here.
class IMonitoramentoQualidade : public virtual IArquivoTiss {
public:
  virtual std::shared_ptr<IEpilogo> Epilogo() = 0;
};

}  // namespace vexo::tiss

namespace vexo::xml {
// One line for each element type that this header puts in a TComplexList: the guides, CID codes,
// procedures and package details.
VEXO_TISS_EXTERN_LIST(IGuiaMonitoramento);
VEXO_TISS_EXTERN_LIST(IDiagnosticoCid);
VEXO_TISS_EXTERN_LIST(IProcedimentoMonitoramento);
VEXO_TISS_EXTERN_LIST(IDetalhePacoteMonitoramento);
}  // namespace vexo::xml
