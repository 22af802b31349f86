/*
 * Accessors of a provider block whose name sits beside it: code, CPF and CNPJ are read with Field
 * from this binding, and Nome with ParentField from the enclosing block through ParentBinding().
 */
#include "tiss/binding/shapes/contratadosolicitante.h"

namespace vexo::tiss {

using shape::Field;
using shape::ParentField;

xml::Node<std::string> TContratadoNomeAoLadoShape::CodigoPrestadorNaOperadora() {
  return Field<std::string>(*this, N.CodigoPrestadorNaOperadora, "CodigoPrestadorNaOperadora");
}

xml::Node<std::string> TContratadoNomeAoLadoShape::Cpf() { return Field<std::string>(*this, N.Cpf, "Cpf"); }

xml::Node<std::string> TContratadoNomeAoLadoShape::Cnpj() { return Field<std::string>(*this, N.Cnpj, "Cnpj"); }

xml::Node<std::string> TContratadoNomeAoLadoShape::Nome() {
  return ParentField<std::string>(ParentBinding(), N.Nome, "Nome");
}

}  // namespace vexo::tiss
