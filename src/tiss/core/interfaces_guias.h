// The version-independent view of a batch of claim forms (lote de guias) and of the five kinds of
// claim form with all their parts. Every version binds these with classes of its own; each
// interface carries the fields of all versions, and a field the file's version lacks answers with an
// absent handle or an empty list, never with null.
//
// Operations keep the order and the spelling of the model, odd ones included (`ValorFanquia`,
// `DoencaoPeriodontal`, `RegistroAns` in IGuiaCabecalho, `Cpf`/`Cnpj` in IContratadoDados): the
// version units, the rules and the reports name them as they are.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tiss/core/enums.h"
#include "xml/bindinglist.h"

namespace vexo::tiss {

// Named only by reference in the Accept operations, so a declaration is enough here.
class IArquivoTissVisitor;

// Declared ahead because IGuiasTiss, ILoteGuias and the parts name them before their definitions
// below.
class IGuiaTiss;
class IGuiaConsulta;
class IGuiaSpSadt;
class IGuiaResumoInternacao;
class IGuiaHonorarios;
class IGuiaOdonto;
class IProcedimento;
class IDespesa;
class IProcedimentoOdonto;
class IDeclaracao;
class IEquipe;
class ISituacaoClinicaDente;

// A shared handle to a bound list of T. The list templates for the element types named at the end
// of this header are compiled once, in interfaces.cpp.
template <class T>
using TComplexList = std::shared_ptr<xml::IXmlBindingComplexList<T>>;
using TSimpleList = std::shared_ptr<xml::IXmlBindingSimpleList<std::string>>;

// ---- batch ---------------------------------------------------------------------------------------

// The five lists of claim forms of a batch, in the order of TEnumTipoGuia.
class IGuiasTiss : public virtual xml::IXmlBinding {
public:
  // The five getters follow TEnumTipoGuia, the order in which ILoteGuias::Guias reports the forms.
  // A version without a kind answers with an empty list, so callers can walk all five without null
  // checks.
  virtual TComplexList<IGuiaConsulta> GuiasConsulta() = 0;
  virtual TComplexList<IGuiaSpSadt> GuiasSpSadt() = 0;
  virtual TComplexList<IGuiaResumoInternacao> GuiasResumoInternacao() = 0;
  virtual TComplexList<IGuiaHonorarios> GuiasHonorarios() = 0;
  virtual TComplexList<IGuiaOdonto> GuiasOdonto() = 0;
};

// TLoteGuiasBase implements TipoGuia, Guias, QtdGuias, GuiaTissByPosition and ValorTotal once, as
// final, for every version. Each version binds only NumeroLote and GuiasTiss.
class ILoteGuias : public virtual xml::IXmlBinding {
public:
  // Calls the visitor's batch Visit only; the visitor walks the claim forms itself.
  virtual void Accept(IArquivoTissVisitor& Visitor) = 0;
  // A handle on the batch number; TLoteGuiasBase leaves it to the versions.
  virtual xml::Node<std::string> NumeroLote() = 0;
  // The kind of the first claim form of Guias; raises ELoteGuiasNotFound for a batch without any.
  virtual TEnumTipoGuia TipoGuia() = 0;
  // Bound by each version; its list order is the kind order that Guias and TipoGuia rely on.
  virtual std::shared_ptr<IGuiasTiss> GuiasTiss() = 0;
  // Every claim form, kind by kind in the order of TEnumTipoGuia, each kind in document order; a new
  // list at each call.
  virtual std::vector<std::shared_ptr<IGuiaTiss>> Guias() = 0;
  // Implemented once, as final, in TLoteGuiasBase; a 32-bit count.
  virtual int32_t QtdGuias() = 0;
  // The first claim form of Guias whose element spans the 1-based line and UTF-16 column; null.
  virtual std::shared_ptr<IGuiaTiss> GuiaTissByPosition(int64_t Line, int64_t LinePos) = 0;
  // Sum of ValorTotalGuia over Guias, not rounded.
  virtual double ValorTotal() = 0;
};

// What every claim form of every version answers.
class IGuiaTiss : public virtual xml::IXmlBinding {
public:
  // Calls the visitor's Visit of the form's kind, once; nothing else.
  virtual void Accept(IArquivoTissVisitor& Visitor) = 0;
  // Each version's form class answers this; TGuiaTissBase::Accept does not read it but finds the
  // kind by asking for the five interfaces in turn.
  virtual TEnumTipoGuia TipoGuia() = 0;
  // The provider's number of the form, empty when absent.
  virtual std::string NumeroGuia() = 0;
  // The same as one text to share, null when absent or empty: a long number read from a file is the
  // tree's own text, not a copy.
  virtual std::shared_ptr<const std::string> NumeroGuiaCompartilhado() = 0;
  // The form's total, 0 when absent.
  virtual double ValorTotalGuia() = 0;
};

// TProcedimentosExecutadosBase implements GetProcedimento, Count and TotalProcedimentos as final;
// versions bind only Procedimentos.
class IProcedimentosExecutados : public virtual xml::IXmlBinding {
public:
  virtual TComplexList<IProcedimento> Procedimentos() = 0;
  // 0-based; outside the list raises the list's range error.
  virtual std::shared_ptr<IProcedimento> GetProcedimento(int32_t Index) = 0;
  virtual int32_t Count() = 0;
  // The base rounds the sum to two decimals, whereas ILoteGuias::ValorTotal is left unrounded.
  virtual double TotalProcedimentos() = 0;
};

// TOutrasDespesasBase implements the lookup, the count and every total as final. Each total adds,
// per expense code of its kind, the sum of that code's values rounded to cents.
class IOutrasDespesas : public virtual xml::IXmlBinding {
public:
  virtual TComplexList<IDespesa> Despesas() = 0;
  // Implemented once in TOutrasDespesasBase over the list that Despesas binds.
  virtual std::shared_ptr<IDespesa> GetDespesa(int32_t Index) = 0;
  virtual int32_t Count() = 0;
  // Codes "05" and "5": each code's sum is rounded to cents before the two are added.
  virtual double TotalDiarias() = 0;
  // Codes "07", "4" and "6". For example, sums of 1.234 under "07" and 0.5 under "4" round to 1.23
  // and 0.50, so the total is 1.73.
  virtual double TotalTaxasAlugueis() = 0;
  // Codes "03" and "3".
  virtual double TotalMateriais() = 0;
  // Codes "02" and "2".
  virtual double TotalMedicamentos() = 0;
  // Only code "08"; no one-digit spelling is counted.
  virtual double TotalOPME() = 0;
  // Codes "01" and "1".
  virtual double TotalGasesMedicinais() = 0;
};

// ---- parts of claim forms ------------------------------------------------------------------------

class IGuiaCabecalho : public virtual xml::IXmlBinding {
public:
  // Spelled as in the model; the version units and rules call it by this name.
  virtual xml::Node<std::string> RegistroAns() = 0;
  virtual xml::Node<std::string> NumeroGuiaPrestador() = 0;
};

// Only IGuiaSpSadt::Cabecalho returns this extended header. The other four kinds return the plain
// IGuiaCabecalho, so code holding one of those cannot reach GuiaPrincipal.
class IGuiaCabecalhoSpSadt : public virtual IGuiaCabecalho {
public:
  virtual xml::Node<std::string> GuiaPrincipal() = 0;
};

class IDadosAutorizacao : public virtual xml::IXmlBinding {
public:
  // The operator's form number lives here for SP/SADT, internação, honorários and odonto, while
  // IGuiaConsulta carries it directly on the form.
  virtual xml::Node<std::string> NumeroGuiaOperadora() = 0;
  virtual xml::Node<xml::TDateKind> DataAutorizacao() = 0;
  virtual xml::Node<std::string> Senha() = 0;
  virtual xml::Node<xml::TDateKind> DataValidadeSenha() = 0;
};

class IDadosBeneficiario : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<std::string> NumeroCarteira() = 0;
  virtual xml::Node<std::string> AtendimentoRN() = 0;
  virtual xml::Node<std::string> NomeBeneficiario() = 0;
  virtual xml::Node<std::string> NumeroCNS() = 0;
};

// Repeats the four operations of IDadosBeneficiario; one implementation answers both.
class IDadosBeneficiarioOdonto : public virtual IDadosBeneficiario {
public:
  xml::Node<std::string> NumeroCarteira() override = 0;
  xml::Node<std::string> AtendimentoRN() override = 0;
  xml::Node<std::string> NomeBeneficiario() override = 0;
  xml::Node<std::string> NumeroCNS() override = 0;
  // The fields from here on belong only to the odonto form; IGuiaOdonto::DadosBeneficiario returns
  // this interface, and the other kinds return the plain one.
  virtual xml::Node<std::string> Plano() = 0;
  virtual xml::Node<std::string> NomeEmpresa() = 0;
  virtual xml::Node<std::string> NumeroTelefone() = 0;
  virtual xml::Node<std::string> NomeTitular() = 0;
};

// Serves both the requesting provider (IDadosSolicitante) and the executing one
// (IDadosExecutante). Cpf and Cnpj keep the model's spelling.
class IContratadoDados : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<std::string> CodigoPrestadorNaOperadora() = 0;
  virtual xml::Node<std::string> Cpf() = 0;
  virtual xml::Node<std::string> Cnpj() = 0;
  virtual xml::Node<std::string> Nome() = 0;
};

// Adds CNES to the provider data. It is returned by IGuiaConsulta::ContratadoExecutante and
// IGuiaHonorarios::LocalContratado.
class IContratadoExecutante : public virtual IContratadoDados {
public:
  virtual xml::Node<std::string> CNES() = 0;
};

// Not derived from IContratadoDados: it has no Cpf or Cnpj, so code written against
// IContratadoDados cannot take the honorários executor.
class IContratadoExecutanteHonorarios : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<std::string> CodigoPrestadorNaOperadora() = 0;
  virtual xml::Node<std::string> Nome() = 0;
  virtual xml::Node<std::string> CNES() = 0;
};

// Serves IDadosSolicitante::ProfissionalSolicitante and IGuiaConsulta::ProfissionalExecutante.
class IProfissionalDados : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<std::string> Nome() = 0;
  virtual xml::Node<std::string> Conselho() = 0;
  virtual xml::Node<std::string> NumeroConselho() = 0;
  virtual xml::Node<std::string> UF() = 0;
  virtual xml::Node<std::string> CBOS() = 0;
};

// The SP/SADT service data. IDadosAtendimentoConsulta repeats TipoConsulta, RegimeAtendimento and
// SaudeOcupacional without a common base, so a rule over both kinds must ask each interface.
class IDadosAtendimento : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<std::string> TipoAtendimento() = 0;
  virtual xml::Node<std::string> IndicacaoAcidente() = 0;
  virtual xml::Node<std::string> TipoConsulta() = 0;
  virtual xml::Node<std::string> MotivoEncerramento() = 0;
  virtual xml::Node<std::string> RegimeAtendimento() = 0;
  virtual xml::Node<std::string> SaudeOcupacional() = 0;
};

// The consultation form's single procedure, reached through
// IDadosAtendimentoConsulta::Procedimento; it has no list and no sequence number.
class IProcedimentoConsulta : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<std::string> CodigoTabela() = 0;
  virtual xml::Node<std::string> CodigoProcedimento() = 0;
  virtual xml::Node<xml::TDoubleKind> ValorProcedimento() = 0;
};

class IDadosAtendimentoConsulta : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<std::string> CoberturaEspecial() = 0;
  virtual xml::Node<std::string> RegimeAtendimento() = 0;
  virtual xml::Node<std::string> SaudeOcupacional() = 0;
  virtual xml::Node<xml::TDateKind> DataAtendimento() = 0;
  virtual xml::Node<std::string> TipoConsulta() = 0;
  // A part, not a list: a consultation form carries one procedure.
  virtual std::shared_ptr<IProcedimentoConsulta> Procedimento() = 0;
};

class IDadosSolicitante : public virtual xml::IXmlBinding {
public:
  virtual std::shared_ptr<IContratadoDados> ContratadoSolicitante() = 0;
  virtual std::shared_ptr<IProfissionalDados> ProfissionalSolicitante() = 0;
};

class IDadosSolicitacao : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<xml::TDateKind> DataSolicitacao() = 0;
  virtual xml::Node<std::string> CaraterAtendimento() = 0;
  virtual xml::Node<std::string> IndicacaoClinica() = 0;
};

// Carries CNES beside the provider data, whereas IContratadoExecutante carries CNES itself.
class IDadosExecutante : public virtual xml::IXmlBinding {
public:
  virtual std::shared_ptr<IContratadoDados> ContratadoExecutante() = 0;
  virtual xml::Node<std::string> CNES() = 0;
};

// The element type of IDadosInternacao::Declaracoes; its list templates are compiled once, like
// those of the other element types listed at the end.
class IDeclaracao : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<std::string> DeclaracaoNascido() = 0;
  virtual xml::Node<std::string> DiagnosticoObito() = 0;
  virtual xml::Node<std::string> DeclaracaoObito() = 0;
  virtual xml::Node<std::string> IndicadorDORN() = 0;
};

// The resumo-de-internação data: dates paired with time handles, ending in DataFinalFaturamento.
class IDadosInternacao : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<std::string> CaraterAtendimento() = 0;
  virtual xml::Node<std::string> TipoFaturamento() = 0;
  virtual xml::Node<xml::TDateKind> DataInicioFaturamento() = 0;
  virtual xml::Node<xml::TTimeKind> HoraInicioFaturamento() = 0;
  virtual xml::Node<xml::TDateKind> DataFinalFaturamento() = 0;
  virtual xml::Node<xml::TTimeKind> HoraFinalFaturamento() = 0;
  virtual xml::Node<std::string> TipoInternacao() = 0;
  virtual xml::Node<std::string> RegimeInternacao() = 0;
  virtual TComplexList<IDeclaracao> Declaracoes() = 0;
};

// The honorários counterpart has no times, and names its end date DataFimFaturamento rather than
// DataFinalFaturamento.
class IDadosInternacaoHonorarios : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<xml::TDateKind> DataInicioFaturamento() = 0;
  virtual xml::Node<xml::TDateKind> DataFimFaturamento() = 0;
  virtual xml::Node<std::string> CaraterAtendimento() = 0;
};

class IDadosSaidaInternacao : public virtual xml::IXmlBinding {
public:
  // A simple list of texts, unlike the bound complex lists elsewhere in this header.
  virtual TSimpleList Diagnosticos() = 0;
  virtual xml::Node<std::string> IndicadorAcidente() = 0;
  virtual xml::Node<std::string> MotivoEncerramento() = 0;
};

// Shared by IProcedimento::Procedimento and IProcedimentoOdonto::ProcedimentoSolicitado.
class IProcedimentoIdentificacao : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<std::string> CodigoTabela() = 0;
  virtual xml::Node<std::string> CodigoProcedimento() = 0;
  virtual xml::Node<std::string> DescricaoProcedimento() = 0;
};

// Reached through IEquipe::CodigoProfissional.
class IEquipeProfissionalCodigo : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<std::string> CodigoPrestadorNaOperadora() = 0;
  virtual xml::Node<std::string> CpfContratado() = 0;
};

// The element type of IProcedimento::Equipe.
class IEquipe : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<std::string> GrauParticipacao() = 0;
  virtual std::shared_ptr<IEquipeProfissionalCodigo> CodigoProfissional() = 0;
  virtual xml::Node<std::string> NomeProfissional() = 0;
  virtual xml::Node<std::string> Conselho() = 0;
  virtual xml::Node<std::string> NumeroConselho() = 0;
  virtual xml::Node<std::string> UF() = 0;
  virtual xml::Node<std::string> CBOS() = 0;
};

// The element type of IProcedimentosExecutados::Procedimentos, which backs GetProcedimento and
// Count.
class IProcedimento : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<int32_t> SequencialItem() = 0;
  virtual xml::Node<xml::TDateKind> DataExecucao() = 0;
  // The hours are text handles here and in IDespesaExecutada, unlike the time handles of
  // IDadosInternacao.
  virtual xml::Node<std::string> HoraInicial() = 0;
  virtual xml::Node<std::string> HoraFinal() = 0;
  virtual std::shared_ptr<IProcedimentoIdentificacao> Procedimento() = 0;
  virtual xml::Node<xml::TDoubleKind> QuantidadeExecutada() = 0;
  virtual xml::Node<std::string> ViaAcesso() = 0;
  virtual xml::Node<std::string> TecnicaUtilizada() = 0;
  virtual xml::Node<xml::TDoubleKind> ReducaoAcrescimo() = 0;
  virtual xml::Node<xml::TDoubleKind> ValorUnitario() = 0;
  virtual xml::Node<xml::TDoubleKind> ValorTotal() = 0;
  virtual TComplexList<IEquipe> Equipe() = 0;
};

class IDespesaExecutada : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<xml::TDateKind> DataExecucao() = 0;
  virtual xml::Node<std::string> HoraInicial() = 0;
  virtual xml::Node<std::string> HoraFinal() = 0;
  virtual xml::Node<std::string> CodigoTabela() = 0;
  virtual xml::Node<std::string> CodigoProcedimento() = 0;
  virtual xml::Node<xml::TDoubleKind> QuantidadeExecutada() = 0;
  virtual xml::Node<std::string> UnidadeMedida() = 0;
  virtual xml::Node<xml::TDoubleKind> ReducaoAcrescimo() = 0;
  virtual xml::Node<xml::TDoubleKind> ValorUnitario() = 0;
  virtual xml::Node<xml::TDoubleKind> ValorTotal() = 0;
  virtual xml::Node<std::string> DescricaoProcedimento() = 0;
  virtual xml::Node<std::string> RegistroANVISA() = 0;
  virtual xml::Node<std::string> CodigoReferenciaFabricante() = 0;
  virtual xml::Node<std::string> AutorizacaoFuncionamento() = 0;
};

// The element type of IOutrasDespesas::Despesas. The kind totals group these expenses by their
// expense code, in the one- and two-digit spellings listed with each total.
class IDespesa : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<int32_t> SequencialItem() = 0;
  virtual xml::Node<std::string> CodigoDespesa() = 0;
  // A part holding the executed expense's dates, codes, quantities and values.
  virtual std::shared_ptr<IDespesaExecutada> DespesaExecutada() = 0;
  virtual xml::Node<int32_t> ItemVinculado() = 0;
};

// Its value handles pair by name with TotalProcedimentos and the six totals of IOutrasDespesas;
// these are read from the file, while those are computed from the lists.
class IValorTotal : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<xml::TDoubleKind> ValorProcedimentos() = 0;
  virtual xml::Node<xml::TDoubleKind> ValorDiarias() = 0;
  virtual xml::Node<xml::TDoubleKind> ValorTaxasAlugueis() = 0;
  virtual xml::Node<xml::TDoubleKind> ValorMateriais() = 0;
  virtual xml::Node<xml::TDoubleKind> ValorMedicamentos() = 0;
  virtual xml::Node<xml::TDoubleKind> ValorOPME() = 0;
  virtual xml::Node<xml::TDoubleKind> ValorGasesMedicinais() = 0;
  virtual xml::Node<xml::TDoubleKind> ValorTotalGeral() = 0;
};

// Flat fields for the requesting professional and two executing ones, instead of
// IProfissionalDados parts; reached through IGuiaOdonto::ProfissionaisResponsaveis.
class IDadosProfissionaisResponsaveis : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<std::string> NomeProfissionalSolicitante() = 0;
  virtual xml::Node<std::string> CroSolicitante() = 0;
  virtual xml::Node<std::string> UfSolicitante() = 0;
  virtual xml::Node<std::string> CbosSolicitante() = 0;
  virtual xml::Node<std::string> CodigoProfissionalExecutante() = 0;
  virtual xml::Node<std::string> NomeProfissionalExecutante() = 0;
  virtual xml::Node<std::string> CroExecutante() = 0;
  virtual xml::Node<std::string> UfExecutante() = 0;
  virtual xml::Node<std::string> CnesExecutante() = 0;
  virtual xml::Node<std::string> NomeProfissionalExecutante2() = 0;
  virtual xml::Node<std::string> CroExecutante2() = 0;
  virtual xml::Node<std::string> UfExecutante2() = 0;
  virtual xml::Node<std::string> CbosExecutante2() = 0;
};

// Reached through IProcedimentoOdonto::DenteRegiao.
class IDenteRegiao : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<std::string> CodigoDente() = 0;
  virtual xml::Node<std::string> CodigoRegiao() = 0;
};

// The element type of IGuiaOdonto::ProcedimentosExecutados.
class IProcedimentoOdonto : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<int32_t> SequencialItem() = 0;
  virtual std::shared_ptr<IProcedimentoIdentificacao> ProcedimentoSolicitado() = 0;
  virtual std::shared_ptr<IDenteRegiao> DenteRegiao() = 0;
  virtual xml::Node<std::string> DenteFace() = 0;
  virtual xml::Node<xml::TDoubleKind> QuantidadeProcedimento() = 0;
  virtual xml::Node<xml::TDoubleKind> QuantidadeUS() = 0;
  virtual xml::Node<xml::TDoubleKind> ValorProcedimento() = 0;
  virtual xml::Node<xml::TDoubleKind> ValorFanquia() = 0;
  // A boolean handle, unlike the text flags elsewhere in this header.
  virtual xml::Node<bool> Autorizado() = 0;
  virtual xml::Node<xml::TDateKind> DataRealizacao() = 0;
};

// The element type of ISituacaoInicialOdonto::SituacaoClinicaDentes.
class ISituacaoClinicaDente : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<std::string> ElementoDentario() = 0;
  virtual xml::Node<std::string> CondicaoClinica() = 0;
};

class ISituacaoInicialOdonto : public virtual xml::IXmlBinding {
public:
  virtual xml::Node<std::string> NumeroGuiaAnexo() = 0;
  virtual xml::Node<std::string> NumeroGuiaReferenciada() = 0;
  virtual xml::Node<std::string> NumeroGuiaOperadora() = 0;
  // A complex list whose templates are compiled once in interfaces.cpp.
  virtual TComplexList<ISituacaoClinicaDente> SituacaoClinicaDentes() = 0;
  virtual xml::Node<bool> DoencaoPeriodontal() = 0;
  virtual xml::Node<bool> AlteracaoTecidoMole() = 0;
  virtual xml::Node<std::string> Observacao() = 0;
};

// ---- the five kinds of claim form ----------------------------------------------------------------

class IGuiaConsulta : public virtual IGuiaTiss {
public:
  // The consultation form has no procedure or expense lists; its one procedure sits under
  // DadosAtendimento()->Procedimento().
  virtual std::shared_ptr<IGuiaCabecalho> Cabecalho() = 0;
  virtual xml::Node<std::string> NumeroGuiaOperadora() = 0;
  virtual std::shared_ptr<IDadosBeneficiario> DadosBeneficiario() = 0;
  virtual std::shared_ptr<IContratadoExecutante> ContratadoExecutante() = 0;
  virtual std::shared_ptr<IProfissionalDados> ProfissionalExecutante() = 0;
  virtual xml::Node<std::string> IndicacaoAcidente() = 0;
  virtual std::shared_ptr<IDadosAtendimentoConsulta> DadosAtendimento() = 0;
  virtual xml::Node<std::string> Observacao() = 0;
};

class IGuiaSpSadt : public virtual IGuiaTiss {
public:
  // The only kind whose header part is IGuiaCabecalhoSpSadt.
  virtual std::shared_ptr<IGuiaCabecalhoSpSadt> Cabecalho() = 0;
  virtual std::shared_ptr<IDadosAutorizacao> DadosAutorizacao() = 0;
  virtual std::shared_ptr<IDadosBeneficiario> DadosBeneficiario() = 0;
  virtual std::shared_ptr<IDadosSolicitante> DadosSolicitante() = 0;
  virtual std::shared_ptr<IDadosSolicitacao> DadosSolicitacao() = 0;
  virtual std::shared_ptr<IDadosExecutante> DadosExecutante() = 0;
  virtual std::shared_ptr<IDadosAtendimento> DadosAtendimento() = 0;
  // This part and OutrasDespesas carry the computed totals of the procedure and expense lists.
  virtual std::shared_ptr<IProcedimentosExecutados> ProcedimentosExecutados() = 0;
  virtual std::shared_ptr<IOutrasDespesas> OutrasDespesas() = 0;
  virtual xml::Node<std::string> Observacao() = 0;
  // A part with one value handle per kind. It differs from IGuiaTiss::ValorTotalGuia, which gives
  // a plain double, 0 when absent.
  virtual std::shared_ptr<IValorTotal> ValorTotal() = 0;
};

// Carries the same procedure, expense and total parts as SP/SADT, plus the admission and discharge
// data.
class IGuiaResumoInternacao : public virtual IGuiaTiss {
public:
  virtual std::shared_ptr<IGuiaCabecalho> Cabecalho() = 0;
  virtual xml::Node<std::string> NumeroGuiaSolicitacaoInternacao() = 0;
  virtual std::shared_ptr<IDadosAutorizacao> DadosAutorizacao() = 0;
  virtual std::shared_ptr<IDadosBeneficiario> DadosBeneficiario() = 0;
  virtual std::shared_ptr<IDadosExecutante> DadosExecutante() = 0;
  virtual std::shared_ptr<IDadosInternacao> DadosInternacao() = 0;
  virtual std::shared_ptr<IDadosSaidaInternacao> DadosSaidaInternacao() = 0;
  virtual std::shared_ptr<IProcedimentosExecutados> ProcedimentosExecutados() = 0;
  virtual std::shared_ptr<IOutrasDespesas> OutrasDespesas() = 0;
  virtual std::shared_ptr<IValorTotal> ValorTotal() = 0;
  // Comes after ValorTotal here but before it in IGuiaSpSadt; the model's own order is kept.
  virtual xml::Node<std::string> Observacao() = 0;
};

class IGuiaHonorarios : public virtual IGuiaTiss {
public:
  virtual std::shared_ptr<IGuiaCabecalho> Cabecalho() = 0;
  virtual xml::Node<xml::TDateKind> DataEmissaoGuia() = 0;
  virtual xml::Node<std::string> GuiaSolicitacaoInternacao() = 0;
  virtual std::shared_ptr<IDadosAutorizacao> DadosAutorizacao() = 0;
  virtual std::shared_ptr<IDadosBeneficiario> DadosBeneficiario() = 0;
  virtual std::shared_ptr<IContratadoExecutante> LocalContratado() = 0;
  // Typed IContratadoExecutanteHonorarios rather than IContratadoExecutante, so it offers no Cpf
  // or Cnpj.
  virtual std::shared_ptr<IContratadoExecutanteHonorarios> ContratadoExecutante() = 0;
  virtual std::shared_ptr<IDadosInternacaoHonorarios> DadosInternacao() = 0;
  // Typed IProcedimentosExecutados, so its total comes from TProcedimentosExecutadosBase. This
  // kind has no expense list.
  virtual std::shared_ptr<IProcedimentosExecutados> ProcedimentosRealizados() = 0;
  virtual xml::Node<std::string> Observacao() = 0;
  // A single value handle, not an IValorTotal part.
  virtual xml::Node<xml::TDoubleKind> ValorTotalHonorarios() = 0;
};

class IGuiaOdonto : public virtual IGuiaTiss {
public:
  virtual std::shared_ptr<IGuiaCabecalho> Cabecalho() = 0;
  virtual xml::Node<std::string> NumeroGuiaPrincipal() = 0;
  virtual std::shared_ptr<IDadosAutorizacao> DadosAutorizacao() = 0;
  virtual std::shared_ptr<IDadosBeneficiarioOdonto> DadosBeneficiario() = 0;
  virtual std::shared_ptr<IDadosProfissionaisResponsaveis> ProfissionaisResponsaveis() = 0;
  // A list of IProcedimentoOdonto given directly, not an IProcedimentosExecutados part, so no
  // TotalProcedimentos is computed for odonto forms.
  virtual TComplexList<IProcedimentoOdonto> ProcedimentosExecutados() = 0;
  virtual xml::Node<xml::TDateKind> DataTerminoTratamento() = 0;
  virtual xml::Node<std::string> TipoAtendimento() = 0;
  virtual xml::Node<std::string> TipoFaturamento() = 0;
  virtual xml::Node<xml::TDoubleKind> QuantidadeTotalUS() = 0;
  virtual xml::Node<xml::TDoubleKind> ValorTotalProc() = 0;
  virtual xml::Node<xml::TDoubleKind> ValorTotalFranquia() = 0;
  virtual xml::Node<std::string> Observacao() = 0;
  // Holds the initial dental situation, including the per-tooth list.
  virtual std::shared_ptr<ISituacaoInicialOdonto> SituacaoInicial() = 0;
};

}  // namespace vexo::tiss

// Made once in interfaces.cpp, so the version units do not each compile them again.
namespace vexo::xml {
// Suppresses implicit instantiation in every unit that includes this header. Each type named here
// needs a matching VEXO_TISS_LIST in interfaces.cpp, or uses of its lists fail to link.
#define VEXO_TISS_EXTERN_LIST(T)                                      \
  extern template class TXmlBindingComplexList<::vexo::tiss::T>;      \
  extern template class TInexistentBindingComplexList<::vexo::tiss::T>
// The eleven list element types of this header, the five claim forms first.
VEXO_TISS_EXTERN_LIST(IGuiaConsulta);
VEXO_TISS_EXTERN_LIST(IGuiaSpSadt);
VEXO_TISS_EXTERN_LIST(IGuiaResumoInternacao);
VEXO_TISS_EXTERN_LIST(IGuiaHonorarios);
VEXO_TISS_EXTERN_LIST(IGuiaOdonto);
VEXO_TISS_EXTERN_LIST(IProcedimento);
VEXO_TISS_EXTERN_LIST(IDespesa);
VEXO_TISS_EXTERN_LIST(IProcedimentoOdonto);
VEXO_TISS_EXTERN_LIST(IDeclaracao);
VEXO_TISS_EXTERN_LIST(IEquipe);
VEXO_TISS_EXTERN_LIST(ISituacaoClinicaDente);
}  // namespace vexo::xml
