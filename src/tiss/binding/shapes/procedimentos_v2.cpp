/*
 * Overrides the 3.x procedure, team member, expense and total shapes so that each operation reads
 * its value where the 2.x layout keeps it. The team list and the member values go through the
 * delegation blocks of their names record, and a missing block is inserted on the way. The
 * expense's date, times, quantity and values are read from the enclosing expense's binding. The
 * OPM total comes from whichever OPM block the enclosing form registers. A null name in the record
 * makes the operation answer its absent handle.
 */
#include "tiss/binding/shapes/procedimentos_v2.h"

namespace vexo::tiss {

using shape::Delegated;
using shape::ParentField;

TComplexList<IEquipe> TProcedimentoV2Shape::Equipe() { return shape::DelegatedList<IEquipe>(*this, N.Equipe); }

xml::Node<std::string> TMembroEquipeShape::NomeProfissional() {
  return Delegated<std::string>(*this, N.NomeProfissional, "NomeProfissional");
}

xml::Node<std::string> TMembroEquipeShape::Conselho() { return Delegated<std::string>(*this, N.Conselho, "Conselho"); }

xml::Node<std::string> TMembroEquipeShape::NumeroConselho() {
  return Delegated<std::string>(*this, N.NumeroConselho, "NumeroConselho");
}

xml::Node<std::string> TMembroEquipeShape::UF() { return Delegated<std::string>(*this, N.UF, "UF"); }

xml::Node<std::string> TMembroEquipeShape::CBOS() { return Delegated<std::string>(*this, N.CBOS, "CBOS"); }

// ParentBinding() is the enclosing expense; when it is gone, ParentField answers absent instead of
// reading this block.
xml::Node<xml::TDateKind> TDespesaExecutadaV2Shape::DataExecucao() {
  return ParentField<xml::TDateKind>(ParentBinding(), N.DataExecucao, "DataExecucao");
}

xml::Node<std::string> TDespesaExecutadaV2Shape::HoraInicial() {
  return ParentField<std::string>(ParentBinding(), N.HoraInicial, "HoraInicial");
}

xml::Node<std::string> TDespesaExecutadaV2Shape::HoraFinal() {
  return ParentField<std::string>(ParentBinding(), N.HoraFinal, "HoraFinal");
}

xml::Node<xml::TDoubleKind> TDespesaExecutadaV2Shape::QuantidadeExecutada() {
  return ParentField<xml::TDoubleKind>(ParentBinding(), N.QuantidadeExecutada, "QuantidadeExecutada");
}

xml::Node<xml::TDoubleKind> TDespesaExecutadaV2Shape::ReducaoAcrescimo() {
  return ParentField<xml::TDoubleKind>(ParentBinding(), N.ReducaoAcrescimo, "ReducaoAcrescimo");
}

xml::Node<xml::TDoubleKind> TDespesaExecutadaV2Shape::ValorUnitario() {
  return ParentField<xml::TDoubleKind>(ParentBinding(), N.ValorUnitario, "ValorUnitario");
}

xml::Node<xml::TDoubleKind> TDespesaExecutadaV2Shape::ValorTotal() {
  return ParentField<xml::TDoubleKind>(ParentBinding(), N.ValorTotal, "ValorTotal");
}

xml::Node<xml::TDoubleKind> TValorTotalV2Shape::ValorOPME() {
  return shape::AlternativeField<xml::TDoubleKind>(ParentBinding(), N.OPM, N.ValorTotalOPM, "ValorOPME");
}

}  // namespace vexo::tiss
