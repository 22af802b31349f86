/*
 * Overrides for the shapes declared beside it: each accessor returns a handle built by one shape
 * helper from the names table N, which the shape holds by reference from construction. Field gets
 * this binding, ParentField and AlternativeField the enclosing binding from ParentBinding(), and
 * Delegated this binding with a TDelegation, so the names table alone decides where each value is
 * read. The executor shape also builds one extra binding over its own element and reads its CNES
 * through it.
 */
#include "tiss/binding/shapes/componentes_v2.h"

namespace vexo::tiss {

using shape::Delegated;
using shape::Field;
using shape::ParentField;

// RegistroAns goes through a TDelegation entry rather than an element name, so one header class
// serves both places the number can lie.
xml::Node<std::string> TGuiaCabecalhoV2Shape::RegistroAns() {
  return Delegated<std::string>(*this, N.RegistroAns, "RegistroAns");
}

xml::Node<std::string> TGuiaCabecalhoSpSadtV2Shape::RegistroAns() {
  return Delegated<std::string>(*this, N.RegistroAns, "RegistroAns");
}

// Given ParentBinding() instead of *this, so the handle is an element of the enclosing SP/SADT
// form, not one inside the header.
xml::Node<std::string> TGuiaCabecalhoSpSadtV2Shape::GuiaPrincipal() {
  return ParentField<std::string>(ParentBinding(), N.GuiaPrincipal, "GuiaPrincipal");
}

// Plain elements of this block; with no interface of their own, they are reached through the
// concrete shape type.
xml::Node<std::string> TIdentificacaoFontePagadoraShape::RegistroAns() {
  return Field<std::string>(*this, N.RegistroAns, "RegistroAns");
}

xml::Node<std::string> TIdentificacaoFontePagadoraShape::CnpjFontePagadora() {
  return Field<std::string>(*this, N.CnpjFontePagadora, "CnpjFontePagadora");
}

// AlternativeField gets the form, the TAlternative naming the header under each form, and the
// number's name inside that header, so the number comes from the form's header, not from the block
// this shape binds.
xml::Node<std::string> TDadosAutorizacaoV2Shape::NumeroGuiaOperadora() {
  return shape::AlternativeField<std::string>(ParentBinding(), N.Cabecalho, N.NumeroGuiaOperadora,
                                              "NumeroGuiaOperadora");
}

xml::Node<std::string> TDadosBeneficiarioOdontoV2Shape::Plano() { return Field<std::string>(*this, N.Plano, "Plano"); }

xml::Node<std::string> TDadosBeneficiarioOdontoV2Shape::NomeEmpresa() {
  return Field<std::string>(*this, N.NomeEmpresa, "NomeEmpresa");
}

xml::Node<std::string> TDadosBeneficiarioOdontoV2Shape::NumeroTelefone() {
  return Field<std::string>(*this, N.NumeroTelefone, "NumeroTelefone");
}

xml::Node<std::string> TDadosBeneficiarioOdontoV2Shape::NomeTitular() {
  return Field<std::string>(*this, N.NomeTitular, "NomeTitular");
}

// ParentBinding() again: the kind of care is read from the form, not from this block.
xml::Node<std::string> TDadosAtendimentoV2Shape::TipoAtendimento() {
  return ParentField<std::string>(ParentBinding(), N.TipoAtendimento, "TipoAtendimento");
}

// Code, CPF and CNPJ each go through their own TDelegation entry in N.
xml::Node<std::string> TContratadoDadosV2Shape::CodigoPrestadorNaOperadora() {
  return Delegated<std::string>(*this, N.CodigoPrestadorNaOperadora, "CodigoPrestadorNaOperadora");
}

xml::Node<std::string> TContratadoDadosV2Shape::Cpf() { return Delegated<std::string>(*this, N.Cpf, "Cpf"); }

xml::Node<std::string> TContratadoDadosV2Shape::Cnpj() { return Delegated<std::string>(*this, N.Cnpj, "Cnpj"); }

// Same delegations as TContratadoDadosV2Shape; Nome and CNES stay the base executor shape's.
xml::Node<std::string> TContratadoExecutanteV2Shape::CodigoPrestadorNaOperadora() {
  return Delegated<std::string>(*this, N.CodigoPrestadorNaOperadora, "CodigoPrestadorNaOperadora");
}

xml::Node<std::string> TContratadoExecutanteV2Shape::Cpf() { return Delegated<std::string>(*this, N.Cpf, "Cpf"); }

xml::Node<std::string> TContratadoExecutanteV2Shape::Cnpj() { return Delegated<std::string>(*this, N.Cnpj, "Cnpj"); }

xml::Node<std::string> TProfissionalDadosV2Shape::Conselho() {
  return Delegated<std::string>(*this, N.Conselho, "Conselho");
}

xml::Node<std::string> TProfissionalDadosV2Shape::NumeroConselho() {
  return Delegated<std::string>(*this, N.NumeroConselho, "NumeroConselho");
}

xml::Node<std::string> TProfissionalDadosV2Shape::UF() { return Delegated<std::string>(*this, N.UF, "UF"); }

// Made on the first call and kept in FContratadoExecutante, so every later call returns the same
// object; the view's class is N.View, and it gets this binding's parent as its own.
std::shared_ptr<IContratadoDados> TDadosExecutanteV2Shape::ContratadoExecutante() {
  if (!FContratadoExecutante) {
    // The view binds this binding's own element, inserted first when missing, under the same form.
    std::shared_ptr<xml::IXmlNode> node = Node();
    FContratadoExecutante = xml::BindingAs<IContratadoDados>(xml::TXmlBinding::Create(*N.View, node, ParentBinding()));
  }
  return FContratadoExecutante;
}

// Goes through ContratadoExecutante(), so reading the CNES also creates the view and, when
// missing, the executor element; the view is cast and dereferenced, so N.View has to name a class
// implementing IContratadoExecutante.
xml::Node<std::string> TDadosExecutanteV2Shape::CNES() {
  return xml::BindingAs<IContratadoExecutante>(ContratadoExecutante())->CNES();
}

// The request data are the form's flat elements, reached through ParentBinding().
xml::Node<xml::TDateKind> TDadosSolicitacaoAdapterShape::DataSolicitacao() {
  return ParentField<xml::TDateKind>(ParentBinding(), N.DataSolicitacao, "DataSolicitacao");
}

xml::Node<std::string> TDadosSolicitacaoAdapterShape::CaraterAtendimento() {
  return ParentField<std::string>(ParentBinding(), N.CaraterAtendimento, "CaraterAtendimento");
}

xml::Node<std::string> TDadosSolicitacaoAdapterShape::IndicacaoClinica() {
  return ParentField<std::string>(ParentBinding(), N.IndicacaoClinica, "IndicacaoClinica");
}

xml::Node<std::string> TDadosInternacaoAdapterShape::CaraterAtendimento() {
  return ParentField<std::string>(ParentBinding(), N.CaraterAtendimento, "CaraterAtendimento");
}

xml::Node<std::string> TDadosInternacaoAdapterShape::TipoFaturamento() {
  return ParentField<std::string>(ParentBinding(), N.TipoFaturamento, "TipoFaturamento");
}

// Start date and start time share N.DataHoraInicioFaturamento; only the kind given to ParentField
// differs, TDateKind here and TTimeKind below, so both handles address one element.
xml::Node<xml::TDateKind> TDadosInternacaoAdapterShape::DataInicioFaturamento() {
  return ParentField<xml::TDateKind>(ParentBinding(), N.DataHoraInicioFaturamento, "DataInicioFaturamento");
}

xml::Node<xml::TTimeKind> TDadosInternacaoAdapterShape::HoraInicioFaturamento() {
  return ParentField<xml::TTimeKind>(ParentBinding(), N.DataHoraInicioFaturamento, "HoraInicioFaturamento");
}

// The end of billing pairs the same way on N.DataHoraFinalFaturamento.
xml::Node<xml::TDateKind> TDadosInternacaoAdapterShape::DataFinalFaturamento() {
  return ParentField<xml::TDateKind>(ParentBinding(), N.DataHoraFinalFaturamento, "DataFinalFaturamento");
}

xml::Node<xml::TTimeKind> TDadosInternacaoAdapterShape::HoraFinalFaturamento() {
  return ParentField<xml::TTimeKind>(ParentBinding(), N.DataHoraFinalFaturamento, "HoraFinalFaturamento");
}

xml::Node<std::string> TDadosInternacaoAdapterShape::TipoInternacao() {
  return ParentField<std::string>(ParentBinding(), N.TipoInternacao, "TipoInternacao");
}

xml::Node<std::string> TDadosInternacaoAdapterShape::RegimeInternacao() {
  return ParentField<std::string>(ParentBinding(), N.RegimeInternacao, "RegimeInternacao");
}

TComplexList<IDeclaracao> TDadosInternacaoAdapterShape::Declaracoes() { return InexistentComplexList<IDeclaracao>(); }

}  // namespace vexo::tiss
