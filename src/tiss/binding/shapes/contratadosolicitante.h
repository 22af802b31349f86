// Shape of a contracted provider's block whose name is not one of its own elements but a sibling of
// the block in the element that encloses it (the requesting provider of an SP/SADT form from TISS 4:
// "contratadoSolicitante" holds the code, "nomeContratadoSolicitante" beside it the name).
#pragma once

#include "tiss/binding/shapes/componentes.h"

namespace vexo::tiss {

class TContratadoNomeAoLadoShape : public xml::TXmlBinding, public virtual IContratadoDados {
public:
  // Nome names an element of the enclosing block; the others the block's own.
  using Names = TContratadoDadosNames;
  explicit TContratadoNomeAoLadoShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> CodigoPrestadorNaOperadora() override;
  xml::Node<std::string> Cpf() override;
  xml::Node<std::string> Cnpj() override;
  // The handle of the enclosing block's element: reading or writing it acts there, and a missing
  // name is created at its place in that block.
  xml::Node<std::string> Nome() override;

private:
  const Names& N;
};

}  // namespace vexo::tiss
