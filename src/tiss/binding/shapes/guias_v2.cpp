/*
 * Implements the operations that TISS 2.x forms read from places other than their 3.x shapes.
 * Batch lists are forwarded to the IGuiasTiss child that N.GuiaFaturamento names. Single values
 * and the dental procedure list go through shape::Delegated and shape::DelegatedList with a
 * TDelegation. Blocks that lie flat in the form or header become adapters from shape::MakeAdapter,
 * kept in an F member after the first call, while blocks a version lacks come from
 * shape::MakeAbsentAdapter at every call. Totals are guarded by shape::BlocksExist before any
 * delegated read.
 */
#include "tiss/binding/shapes/guias_v2.h"

namespace vexo::tiss {

using shape::Delegated;
using shape::DelegatedList;

// ---- batch ---------------------------------------------------------------------------------------------

std::shared_ptr<IGuiasTiss> TGuiasTissFaturamentoShape::GuiaFaturamento() {
  // Fetched afresh at each call, and every list operation below goes through it, so the lists are
  // those of the inner element, not of this binding.
  return shape::Child<IGuiasTiss>(*this, N.GuiaFaturamento);
}

TComplexList<IGuiaConsulta> TGuiasTissFaturamentoShape::GuiasConsulta() { return GuiaFaturamento()->GuiasConsulta(); }

TComplexList<IGuiaSpSadt> TGuiasTissFaturamentoShape::GuiasSpSadt() { return GuiaFaturamento()->GuiasSpSadt(); }

TComplexList<IGuiaResumoInternacao> TGuiasTissFaturamentoShape::GuiasResumoInternacao() {
  return GuiaFaturamento()->GuiasResumoInternacao();
}

TComplexList<IGuiaHonorarios> TGuiasTissFaturamentoShape::GuiasHonorarios() {
  return GuiaFaturamento()->GuiasHonorarios();
}

TComplexList<IGuiaOdonto> TGuiasTissFaturamentoShape::GuiasOdonto() { return GuiaFaturamento()->GuiasOdonto(); }

// ---- consultation --------------------------------------------------------------------------------------

xml::Node<std::string> TGuiaConsultaV2Shape::NumeroGuiaOperadora() {
  // The delegation is passed together with the operation's own name, in the same way
  // InexistentNode is given a name in ValorTotalHonorarios.
  return Delegated<std::string>(*this, N.NumeroGuiaOperadora, "NumeroGuiaOperadora");
}

xml::Node<std::string> TGuiaConsultaV2Shape::IndicacaoAcidente() {
  return Delegated<std::string>(*this, N.IndicacaoAcidente, "IndicacaoAcidente");
}

// ---- SP/SADT and hospitalisation summary ---------------------------------------------------------------

std::shared_ptr<IDadosSolicitacao> TGuiaSpSadtV2Shape::DadosSolicitacao() {
  // Made once: the adapter holds the form weakly, the form holds the adapter.
  if (!FDadosSolicitacao)
    FDadosSolicitacao = xml::BindingAs<IDadosSolicitacao>(shape::MakeAdapter(*this, *N.DadosSolicitacao));
  // Later calls return this same pointer.
  return FDadosSolicitacao;
}

std::shared_ptr<IDadosInternacao> TGuiaResumoInternacaoV2Shape::DadosInternacao() {
  if (!FDadosInternacao)
    FDadosInternacao = xml::BindingAs<IDadosInternacao>(shape::MakeAdapter(*this, *N.DadosInternacao));
  return FDadosInternacao;
}

// ---- fees ----------------------------------------------------------------------------------------------

xml::Node<xml::TDateKind> TGuiaHonorariosV2Shape::DataEmissaoGuia() {
  return Delegated<xml::TDateKind>(*this, N.DataEmissaoGuia, "DataEmissaoGuia");
}

std::shared_ptr<IDadosAutorizacao> TGuiaHonorariosV2Shape::DadosAutorizacao() {
  // Over the header block, present or not: reading a value of it inserts a missing header.
  if (!FDadosAutorizacao) {
    // The adapter's owner is the header binding, so the class's names are looked up inside the
    // header rather than in the form.
    auto cabecalho = xml::BindingAs<xml::TXmlBinding>(Binding(N.Cabecalho));
    FDadosAutorizacao = xml::BindingAs<IDadosAutorizacao>(shape::MakeAdapter(*cabecalho, *N.DadosAutorizacao));
  }
  return FDadosAutorizacao;
}

std::shared_ptr<IDadosInternacaoHonorarios> TGuiaHonorariosV2Shape::DadosInternacao() {
  // Not kept: it is rebuilt at each call from the class that N.DadosInternacao gives.
  return xml::BindingAs<IDadosInternacaoHonorarios>(shape::MakeAbsentAdapter(*N.DadosInternacao));
}

xml::Node<xml::TDoubleKind> TGuiaHonorariosV2Shape::ValorTotalHonorarios() {
  // Tested first, so a form without the block answers an absent handle labelled
  // ValorTotalHonorarios and the delegation is not followed.
  if (!shape::BlocksExist(*this, N.ValorTotalHonorarios))
    return InexistentNode<xml::TDoubleKind>("ValorTotalHonorarios");
  return Delegated<xml::TDoubleKind>(*this, N.ValorTotalHonorarios, "ValorTotalHonorarios");
}

// ---- dental --------------------------------------------------------------------------------------------

double TGuiaOdontoV2Shape::ValorTotalGuia() {
  // Example: with no procedures block this returns 0.0; with the block present but no value
  // element, the HasNode test gives 0.0; with an element holding 250.75, it gives 250.75.
  if (!shape::BlocksExist(*this, N.ValorTotalProc)) return 0.0;
  xml::Node<xml::TDoubleKind> valor = ValorTotalProc();
  return valor.HasNode() ? valor.ValueOrDefault() : 0.0;
}

xml::Node<std::string> TGuiaOdontoV2Shape::NumeroGuiaPrincipal() {
  return Delegated<std::string>(*this, N.NumeroGuiaPrincipal, "NumeroGuiaPrincipal");
}

std::shared_ptr<IDadosAutorizacao> TGuiaOdontoV2Shape::DadosAutorizacao() {
  if (!FDadosAutorizacao) {
    // Goes through the virtual Cabecalho(), so the header comes from Base.Cabecalho as its block
    // source decides, unlike the fees form, which binds N.Cabecalho directly.
    auto cabecalho = xml::BindingAs<xml::TXmlBinding>(Cabecalho());
    FDadosAutorizacao = xml::BindingAs<IDadosAutorizacao>(shape::MakeAdapter(*cabecalho, *N.DadosAutorizacao));
  }
  return FDadosAutorizacao;
}

std::shared_ptr<IDadosProfissionaisResponsaveis> TGuiaOdontoV2Shape::ProfissionaisResponsaveis() {
  return xml::BindingAs<IDadosProfissionaisResponsaveis>(shape::MakeAbsentAdapter(*N.ProfissionaisResponsaveis));
}

TComplexList<IProcedimentoOdonto> TGuiaOdontoV2Shape::ProcedimentosExecutados() {
  // The procedures are the list the delegation reaches, one handle per element.
  return DelegatedList<IProcedimentoOdonto>(*this, N.ProcedimentosExecutados);
}

xml::Node<xml::TDateKind> TGuiaOdontoV2Shape::DataTerminoTratamento() {
  return Delegated<xml::TDateKind>(*this, N.DataTerminoTratamento, "DataTerminoTratamento");
}

xml::Node<std::string> TGuiaOdontoV2Shape::TipoAtendimento() {
  return Delegated<std::string>(*this, N.TipoAtendimento, "TipoAtendimento");
}

xml::Node<xml::TDoubleKind> TGuiaOdontoV2Shape::QuantidadeTotalUS() {
  return Delegated<xml::TDoubleKind>(*this, N.QuantidadeTotalUS, "QuantidadeTotalUS");
}

xml::Node<xml::TDoubleKind> TGuiaOdontoV2Shape::ValorTotalProc() {
  // ValorTotalGuia reads through this same operation after its BlocksExist guard.
  return Delegated<xml::TDoubleKind>(*this, N.ValorTotalProc, "ValorTotalProc");
}

xml::Node<xml::TDoubleKind> TGuiaOdontoV2Shape::ValorTotalFranquia() {
  return Delegated<xml::TDoubleKind>(*this, N.ValorTotalFranquia, "ValorTotalFranquia");
}

std::shared_ptr<ISituacaoInicialOdonto> TGuiaOdontoV2Shape::SituacaoInicial() {
  // Absent like ProfissionaisResponsaveis: made at each call and never kept.
  return xml::BindingAs<ISituacaoInicialOdonto>(shape::MakeAbsentAdapter(*N.SituacaoInicial));
}

}  // namespace vexo::tiss
