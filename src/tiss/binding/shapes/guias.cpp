/*
 * Accessors of the claim-form shapes and of the adapters that stand in for a form's header,
 * authorization and beneficiary blocks. Child answers a block that is an element of the form;
 * Block answers one that is either such an element or an adapter, and caches it in a member; List
 * answers repeated elements; Field and ParentField answer single values of this binding or of the
 * enclosing one. Each form also reports its provider number, plain or shared, and a total amount,
 * both worked out by the helpers in the anonymous namespace from the form's own blocks.
 */
#include "tiss/binding/shapes/guias.h"

namespace vexo::tiss {

using shape::Block;
using shape::Child;
using shape::Field;
using shape::List;
using shape::ParentField;

namespace {

// The provider's number of a form: the header's "numeroGuiaPrestador" when the header and the number
// exist. A header that is an adapter has no element to test; its number is tested alone.
xml::Node<std::string> NumeroNoCabecalho(const std::shared_ptr<IGuiaCabecalho>& cabecalho, bool cabecalhoIsElement) {
  // A header that should be an element but has none gives the default handle, which has no node.
  // An adapter header skips this test, because its HasNode is false even while the form holds the
  // number.
  if (cabecalhoIsElement && !cabecalho->HasNode()) return {};
  return cabecalho->NumeroGuiaPrestador();
}

std::string NumeroDoCabecalho(const std::shared_ptr<IGuiaCabecalho>& cabecalho, bool cabecalhoIsElement) {
  const xml::Node<std::string> numero = NumeroNoCabecalho(cabecalho, cabecalhoIsElement);
  // A missing number and an element with empty text both give an empty string, so callers cannot
  // tell them apart; text "123" gives "123".
  return numero.HasNode() ? numero.Value() : std::string();
}

// The same shared: the element's own text.
std::shared_ptr<const std::string> NumeroCompartilhadoDoCabecalho(const std::shared_ptr<IGuiaCabecalho>& cabecalho,
                                                                  bool cabecalhoIsElement) {
  const xml::Node<std::string> numero = NumeroNoCabecalho(cabecalho, cabecalhoIsElement);
  // No element gives null, without asking for a shared value.
  if (!numero.HasNode()) return nullptr;
  std::shared_ptr<const std::string> shared = xml::SharedValueOf(numero);
  // Empty text is folded to null as well, so any non-null result holds at least one character:
  // text "" gives null, and text "A1" gives a shared "A1".
  return shared->empty() ? nullptr : shared;
}

// The implicit value of an amount that exists (a text that is not a number reads 0), else 0.
double Valor(const xml::Node<xml::TDoubleKind>& valor) { return valor.HasNode() ? valor.ValueOrDefault() : 0.0; }

// The total of "valorTotal" of SP/SADT and hospitalisation summaries.
double ValorTotalGeral(const std::shared_ptr<IValorTotal>& valorTotal) {
  // The total block is tested before its field is asked for, so a summary with no valorTotal
  // block, or a block without the general total, reports 0.0.
  return valorTotal->HasNode() ? Valor(valorTotal->ValorTotalGeral()) : 0.0;
}

}  // namespace

// ---- consultation ------------------------------------------------------------------------------------

std::string TGuiaConsultaShape::NumeroGuia() { return NumeroDoCabecalho(Cabecalho(), true); }
// true: the header comes from Child, so a form without a header element reports no number.
std::shared_ptr<const std::string> TGuiaConsultaShape::NumeroGuiaCompartilhado() {
  return NumeroCompartilhadoDoCabecalho(Cabecalho(), true);
}

// The consultation's total is its single procedure's value, reached by testing each block in turn;
// a missing attendance block or procedure gives 0.0.
double TGuiaConsultaShape::ValorTotalGuia() {
  std::shared_ptr<IDadosAtendimentoConsulta> atendimento = DadosAtendimento();
  if (!atendimento->HasNode()) return 0.0;
  std::shared_ptr<IProcedimentoConsulta> procedimento = atendimento->Procedimento();
  if (!procedimento->HasNode()) return 0.0;
  return Valor(procedimento->ValorProcedimento());
}

std::shared_ptr<IGuiaCabecalho> TGuiaConsultaShape::Cabecalho() { return Child<IGuiaCabecalho>(*this, N.Cabecalho); }

xml::Node<std::string> TGuiaConsultaShape::NumeroGuiaOperadora() {
  return Field<std::string>(*this, N.NumeroGuiaOperadora, "NumeroGuiaOperadora");
}

std::shared_ptr<IDadosBeneficiario> TGuiaConsultaShape::DadosBeneficiario() {
  return Child<IDadosBeneficiario>(*this, N.DadosBeneficiario);
}

std::shared_ptr<IContratadoExecutante> TGuiaConsultaShape::ContratadoExecutante() {
  return Child<IContratadoExecutante>(*this, N.ContratadoExecutante);
}

std::shared_ptr<IProfissionalDados> TGuiaConsultaShape::ProfissionalExecutante() {
  return Child<IProfissionalDados>(*this, N.ProfissionalExecutante);
}

xml::Node<std::string> TGuiaConsultaShape::IndicacaoAcidente() {
  return Field<std::string>(*this, N.IndicacaoAcidente, "IndicacaoAcidente");
}

std::shared_ptr<IDadosAtendimentoConsulta> TGuiaConsultaShape::DadosAtendimento() {
  return Child<IDadosAtendimentoConsulta>(*this, N.DadosAtendimento);
}

xml::Node<std::string> TGuiaConsultaShape::Observacao() {
  return Field<std::string>(*this, N.Observacao, "Observacao");
}

// ---- SP/SADT -----------------------------------------------------------------------------------------

std::string TGuiaSpSadtShape::NumeroGuia() { return NumeroDoCabecalho(Cabecalho(), true); }
std::shared_ptr<const std::string> TGuiaSpSadtShape::NumeroGuiaCompartilhado() {
  return NumeroCompartilhadoDoCabecalho(Cabecalho(), true);
}

// SP/SADT, like the hospitalisation summary, takes the general total of its valorTotal block.
double TGuiaSpSadtShape::ValorTotalGuia() { return ValorTotalGeral(ValorTotal()); }

std::shared_ptr<IGuiaCabecalhoSpSadt> TGuiaSpSadtShape::Cabecalho() {
  return Child<IGuiaCabecalhoSpSadt>(*this, N.Cabecalho);
}

std::shared_ptr<IDadosAutorizacao> TGuiaSpSadtShape::DadosAutorizacao() {
  return Child<IDadosAutorizacao>(*this, N.DadosAutorizacao);
}

std::shared_ptr<IDadosBeneficiario> TGuiaSpSadtShape::DadosBeneficiario() {
  return Child<IDadosBeneficiario>(*this, N.DadosBeneficiario);
}

std::shared_ptr<IDadosSolicitante> TGuiaSpSadtShape::DadosSolicitante() {
  return Child<IDadosSolicitante>(*this, N.DadosSolicitante);
}

std::shared_ptr<IDadosSolicitacao> TGuiaSpSadtShape::DadosSolicitacao() {
  return Child<IDadosSolicitacao>(*this, N.DadosSolicitacao);
}

std::shared_ptr<IDadosExecutante> TGuiaSpSadtShape::DadosExecutante() {
  return Child<IDadosExecutante>(*this, N.DadosExecutante);
}

std::shared_ptr<IDadosAtendimento> TGuiaSpSadtShape::DadosAtendimento() {
  return Child<IDadosAtendimento>(*this, N.DadosAtendimento);
}

std::shared_ptr<IProcedimentosExecutados> TGuiaSpSadtShape::ProcedimentosExecutados() {
  return Child<IProcedimentosExecutados>(*this, N.ProcedimentosExecutados);
}

std::shared_ptr<IOutrasDespesas> TGuiaSpSadtShape::OutrasDespesas() {
  return Child<IOutrasDespesas>(*this, N.OutrasDespesas);
}

xml::Node<std::string> TGuiaSpSadtShape::Observacao() { return Field<std::string>(*this, N.Observacao, "Observacao"); }

std::shared_ptr<IValorTotal> TGuiaSpSadtShape::ValorTotal() { return Child<IValorTotal>(*this, N.ValorTotal); }

// ---- hospitalisation summary -------------------------------------------------------------------------

std::string TGuiaResumoInternacaoShape::NumeroGuia() { return NumeroDoCabecalho(Cabecalho(), true); }
std::shared_ptr<const std::string> TGuiaResumoInternacaoShape::NumeroGuiaCompartilhado() {
  return NumeroCompartilhadoDoCabecalho(Cabecalho(), true);
}

double TGuiaResumoInternacaoShape::ValorTotalGuia() { return ValorTotalGeral(ValorTotal()); }

std::shared_ptr<IGuiaCabecalho> TGuiaResumoInternacaoShape::Cabecalho() {
  return Child<IGuiaCabecalho>(*this, N.Cabecalho);
}

xml::Node<std::string> TGuiaResumoInternacaoShape::NumeroGuiaSolicitacaoInternacao() {
  return Field<std::string>(*this, N.NumeroGuiaSolicitacaoInternacao, "NumeroGuiaSolicitacaoInternacao");
}

std::shared_ptr<IDadosAutorizacao> TGuiaResumoInternacaoShape::DadosAutorizacao() {
  return Child<IDadosAutorizacao>(*this, N.DadosAutorizacao);
}

std::shared_ptr<IDadosBeneficiario> TGuiaResumoInternacaoShape::DadosBeneficiario() {
  return Child<IDadosBeneficiario>(*this, N.DadosBeneficiario);
}

std::shared_ptr<IDadosExecutante> TGuiaResumoInternacaoShape::DadosExecutante() {
  return Child<IDadosExecutante>(*this, N.DadosExecutante);
}

std::shared_ptr<IDadosInternacao> TGuiaResumoInternacaoShape::DadosInternacao() {
  return Child<IDadosInternacao>(*this, N.DadosInternacao);
}

std::shared_ptr<IDadosSaidaInternacao> TGuiaResumoInternacaoShape::DadosSaidaInternacao() {
  return Child<IDadosSaidaInternacao>(*this, N.DadosSaidaInternacao);
}

std::shared_ptr<IProcedimentosExecutados> TGuiaResumoInternacaoShape::ProcedimentosExecutados() {
  return Child<IProcedimentosExecutados>(*this, N.ProcedimentosExecutados);
}

std::shared_ptr<IOutrasDespesas> TGuiaResumoInternacaoShape::OutrasDespesas() {
  return Child<IOutrasDespesas>(*this, N.OutrasDespesas);
}

std::shared_ptr<IValorTotal> TGuiaResumoInternacaoShape::ValorTotal() {
  return Child<IValorTotal>(*this, N.ValorTotal);
}

xml::Node<std::string> TGuiaResumoInternacaoShape::Observacao() {
  return Field<std::string>(*this, N.Observacao, "Observacao");
}

// ---- fees ----------------------------------------------------------------------------------------------

std::string TGuiaHonorariosShape::NumeroGuia() { return NumeroDoCabecalho(Cabecalho(), true); }
std::shared_ptr<const std::string> TGuiaHonorariosShape::NumeroGuiaCompartilhado() {
  return NumeroCompartilhadoDoCabecalho(Cabecalho(), true);
}

// The fees form's total is its own ValorTotalHonorarios element, 0.0 when that element is missing.
double TGuiaHonorariosShape::ValorTotalGuia() { return Valor(ValorTotalHonorarios()); }

std::shared_ptr<IGuiaCabecalho> TGuiaHonorariosShape::Cabecalho() { return Child<IGuiaCabecalho>(*this, N.Cabecalho); }

xml::Node<xml::TDateKind> TGuiaHonorariosShape::DataEmissaoGuia() {
  return Field<xml::TDateKind>(*this, N.DataEmissaoGuia, "DataEmissaoGuia");
}

xml::Node<std::string> TGuiaHonorariosShape::GuiaSolicitacaoInternacao() {
  return Field<std::string>(*this, N.GuiaSolicitacaoInternacao, "GuiaSolicitacaoInternacao");
}

// Block is handed FDadosAutorizacao, so the block is made once and the same object is returned
// afterwards. N.DadosAutorizacao decides whether it is an element or the adapter over this form's
// flat elements.
std::shared_ptr<IDadosAutorizacao> TGuiaHonorariosShape::DadosAutorizacao() {
  return Block(*this, N.DadosAutorizacao, FDadosAutorizacao);
}

// Same caching, in FDadosBeneficiario.
std::shared_ptr<IDadosBeneficiario> TGuiaHonorariosShape::DadosBeneficiario() {
  return Block(*this, N.DadosBeneficiario, FDadosBeneficiario);
}

std::shared_ptr<IContratadoExecutante> TGuiaHonorariosShape::LocalContratado() {
  return Child<IContratadoExecutante>(*this, N.LocalContratado);
}

// Typed IContratadoExecutanteHonorarios, unlike LocalContratado, so the class N gives here has to
// answer the fees interface too.
std::shared_ptr<IContratadoExecutanteHonorarios> TGuiaHonorariosShape::ContratadoExecutante() {
  return Child<IContratadoExecutanteHonorarios>(*this, N.ContratadoExecutante);
}

std::shared_ptr<IDadosInternacaoHonorarios> TGuiaHonorariosShape::DadosInternacao() {
  return Child<IDadosInternacaoHonorarios>(*this, N.DadosInternacao);
}

std::shared_ptr<IProcedimentosExecutados> TGuiaHonorariosShape::ProcedimentosRealizados() {
  return Child<IProcedimentosExecutados>(*this, N.ProcedimentosRealizados);
}

xml::Node<std::string> TGuiaHonorariosShape::Observacao() {
  return Field<std::string>(*this, N.Observacao, "Observacao");
}

xml::Node<xml::TDoubleKind> TGuiaHonorariosShape::ValorTotalHonorarios() {
  return Field<xml::TDoubleKind>(*this, N.ValorTotalHonorarios, "ValorTotalHonorarios");
}

// ---- dental ------------------------------------------------------------------------------------------

std::string TGuiaOdontoShape::NumeroGuia() { return NumeroDoCabecalho(Cabecalho(), N.Cabecalho.Element != nullptr); }
// The header may be an adapter here. When N.Cabecalho names no element (Element null), it is
// passed as a non-element, so the number is asked of it directly, without a HasNode test that an
// adapter would fail.
std::shared_ptr<const std::string> TGuiaOdontoShape::NumeroGuiaCompartilhado() {
  return NumeroCompartilhadoDoCabecalho(Cabecalho(), N.Cabecalho.Element != nullptr);
}

// The dental total is ValorTotalProc alone; ValorTotalFranquia and QuantidadeTotalUS take no part
// in it.
double TGuiaOdontoShape::ValorTotalGuia() { return Valor(ValorTotalProc()); }

// Cached in FCabecalho, so NumeroGuia and NumeroGuiaCompartilhado see the same header object on
// every call.
std::shared_ptr<IGuiaCabecalho> TGuiaOdontoShape::Cabecalho() { return Block(*this, N.Cabecalho, FCabecalho); }

xml::Node<std::string> TGuiaOdontoShape::NumeroGuiaPrincipal() {
  return Field<std::string>(*this, N.NumeroGuiaPrincipal, "NumeroGuiaPrincipal");
}

std::shared_ptr<IDadosAutorizacao> TGuiaOdontoShape::DadosAutorizacao() {
  return Block(*this, N.DadosAutorizacao, FDadosAutorizacao);
}

std::shared_ptr<IDadosBeneficiarioOdonto> TGuiaOdontoShape::DadosBeneficiario() {
  return Child<IDadosBeneficiarioOdonto>(*this, N.DadosBeneficiario);
}

std::shared_ptr<IDadosProfissionaisResponsaveis> TGuiaOdontoShape::ProfissionaisResponsaveis() {
  return Child<IDadosProfissionaisResponsaveis>(*this, N.ProfissionaisResponsaveis);
}

// Here the procedures are a List of repeated elements, not a Child block as in the other forms.
TComplexList<IProcedimentoOdonto> TGuiaOdontoShape::ProcedimentosExecutados() {
  return List<IProcedimentoOdonto>(*this, N.ProcedimentosExecutados);
}

xml::Node<xml::TDateKind> TGuiaOdontoShape::DataTerminoTratamento() {
  return Field<xml::TDateKind>(*this, N.DataTerminoTratamento, "DataTerminoTratamento");
}

xml::Node<std::string> TGuiaOdontoShape::TipoAtendimento() {
  return Field<std::string>(*this, N.TipoAtendimento, "TipoAtendimento");
}

xml::Node<std::string> TGuiaOdontoShape::TipoFaturamento() {
  return Field<std::string>(*this, N.TipoFaturamento, "TipoFaturamento");
}

xml::Node<xml::TDoubleKind> TGuiaOdontoShape::QuantidadeTotalUS() {
  return Field<xml::TDoubleKind>(*this, N.QuantidadeTotalUS, "QuantidadeTotalUS");
}

xml::Node<xml::TDoubleKind> TGuiaOdontoShape::ValorTotalProc() {
  return Field<xml::TDoubleKind>(*this, N.ValorTotalProc, "ValorTotalProc");
}

xml::Node<xml::TDoubleKind> TGuiaOdontoShape::ValorTotalFranquia() {
  return Field<xml::TDoubleKind>(*this, N.ValorTotalFranquia, "ValorTotalFranquia");
}

xml::Node<std::string> TGuiaOdontoShape::Observacao() { return Field<std::string>(*this, N.Observacao, "Observacao"); }

std::shared_ptr<ISituacaoInicialOdonto> TGuiaOdontoShape::SituacaoInicial() {
  return Child<ISituacaoInicialOdonto>(*this, N.SituacaoInicial);
}

// ---- adapters --------------------------------------------------------------------------------------

xml::Node<std::string> TGuiaCabecalhoAdapterShape::RegistroAns() {
  // The adapter has no element: its parent binding is the form, so the registration is the form's
  // flat element named by N.RegistroAns.
  return ParentField<std::string>(ParentBinding(), N.RegistroAns, "RegistroAns");
}

xml::Node<std::string> TGuiaCabecalhoAdapterShape::NumeroGuiaPrestador() {
  // This is the handle NumeroNoCabecalho returns for an adapter header, so it gives the dental
  // form's number when N.Cabecalho names no element.
  return ParentField<std::string>(ParentBinding(), N.NumeroGuiaPrestador, "NumeroGuiaPrestador");
}

xml::Node<std::string> TDadosAutorizacaoAdapterShape::NumeroGuiaOperadora() {
  // Authorization number, date, password and its validity are all flat elements of the form.
  return ParentField<std::string>(ParentBinding(), N.NumeroGuiaOperadora, "NumeroGuiaOperadora");
}

xml::Node<xml::TDateKind> TDadosAutorizacaoAdapterShape::DataAutorizacao() {
  return ParentField<xml::TDateKind>(ParentBinding(), N.DataAutorizacao, "DataAutorizacao");
}

xml::Node<std::string> TDadosAutorizacaoAdapterShape::Senha() {
  return ParentField<std::string>(ParentBinding(), N.Senha, "Senha");
}

xml::Node<xml::TDateKind> TDadosAutorizacaoAdapterShape::DataValidadeSenha() {
  return ParentField<xml::TDateKind>(ParentBinding(), N.DataValidadeSenha, "DataValidadeSenha");
}

xml::Node<std::string> TDadosBeneficiarioAdapterShape::NumeroCarteira() {
  // Likewise the beneficiary's card, AtendimentoRN, name and CNS number are read from the form.
  return ParentField<std::string>(ParentBinding(), N.NumeroCarteira, "NumeroCarteira");
}

xml::Node<std::string> TDadosBeneficiarioAdapterShape::AtendimentoRN() {
  return ParentField<std::string>(ParentBinding(), N.AtendimentoRN, "AtendimentoRN");
}

xml::Node<std::string> TDadosBeneficiarioAdapterShape::NomeBeneficiario() {
  return ParentField<std::string>(ParentBinding(), N.NomeBeneficiario, "NomeBeneficiario");
}

xml::Node<std::string> TDadosBeneficiarioAdapterShape::NumeroCNS() {
  return ParentField<std::string>(ParentBinding(), N.NumeroCNS, "NumeroCNS");
}

}  // namespace vexo::tiss
