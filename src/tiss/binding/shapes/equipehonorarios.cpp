/*
 * Accessors of a fees-form team member and of the adapter standing in for its code block. The
 * member's values are Field reads on its own element, while CodigoProfissional goes through Block
 * with the TBlockSource in N and FCodigoProfissional as its cache. The adapter has no element of
 * its own and reads everything through its parent binding.
 */
#include "tiss/binding/shapes/equipehonorarios.h"

namespace vexo::tiss {

using shape::Block;
using shape::Field;
using shape::ParentField;

xml::Node<std::string> TEquipeHonorariosShape::GrauParticipacao() {
  return Field<std::string>(*this, N.GrauParticipacao, "GrauParticipacao");
}

std::shared_ptr<IEquipeProfissionalCodigo> TEquipeHonorariosShape::CodigoProfissional() {
  return Block(*this, N.CodigoProfissional, FCodigoProfissional);
}

xml::Node<std::string> TEquipeHonorariosShape::NomeProfissional() {
  return Field<std::string>(*this, N.NomeProfissional, "NomeProfissional");
}

xml::Node<std::string> TEquipeHonorariosShape::Conselho() { return Field<std::string>(*this, N.Conselho, "Conselho"); }

xml::Node<std::string> TEquipeHonorariosShape::NumeroConselho() {
  return Field<std::string>(*this, N.NumeroConselho, "NumeroConselho");
}

xml::Node<std::string> TEquipeHonorariosShape::UF() { return Field<std::string>(*this, N.UF, "UF"); }

xml::Node<std::string> TEquipeHonorariosShape::CBOS() { return Field<std::string>(*this, N.CBOS, "CBOS"); }

// The adapter's parent is the professional, so the code and CPF it hands out are the
// professional's own flat elements.
xml::Node<std::string> TEquipeProfissionalCodigoAdapterShape::CodigoPrestadorNaOperadora() {
  return ParentField<std::string>(ParentBinding(), N.CodigoPrestadorNaOperadora, "CodigoPrestadorNaOperadora");
}

xml::Node<std::string> TEquipeProfissionalCodigoAdapterShape::CpfContratado() {
  return ParentField<std::string>(ParentBinding(), N.CpfContratado, "CpfContratado");
}

}  // namespace vexo::tiss
