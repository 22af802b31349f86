// Shapes of a professional of a fees-form procedure whose code is one flat element in some versions
// ("codigoContratado") and a block of its own in others ("codProfissional"), and of the adapter that
// presents the flat code as that block.
#pragma once

#include "tiss/binding/shapes/shape.h"

namespace vexo::tiss {

struct TEquipeHonorariosNames {
  TElementName GrauParticipacao;
  TBlockSource CodigoProfissional;
  TElementName NomeProfissional, Conselho, NumeroConselho, UF, CBOS;
};

class TEquipeHonorariosShape : public xml::TXmlBinding, public virtual IEquipe {
public:
  using Names = TEquipeHonorariosNames;
  explicit TEquipeHonorariosShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> GrauParticipacao() override;
  // The code block, or the adapter over this binding (made once, the same object afterwards).
  std::shared_ptr<IEquipeProfissionalCodigo> CodigoProfissional() override;
  xml::Node<std::string> NomeProfissional() override;
  xml::Node<std::string> Conselho() override;
  xml::Node<std::string> NumeroConselho() override;
  xml::Node<std::string> UF() override;
  xml::Node<std::string> CBOS() override;

private:
  const Names& N;
  std::shared_ptr<IEquipeProfissionalCodigo> FCodigoProfissional;
};

struct TEquipeProfissionalCodigoAdapterNames {
  TElementName CodigoPrestadorNaOperadora, CpfContratado;  // of the professional
};

// Stands for no element (HasNode false); reads the professional's own elements, held weakly.
class TEquipeProfissionalCodigoAdapterShape : public xml::TInexistentNodeBinding,
                                              public virtual IEquipeProfissionalCodigo {
public:
  using Names = TEquipeProfissionalCodigoAdapterNames;
  explicit TEquipeProfissionalCodigoAdapterShape(const Names& ANames) : N(ANames) {}

  xml::Node<std::string> CodigoPrestadorNaOperadora() override;
  xml::Node<std::string> CpfContratado() override;

private:
  const Names& N;
};

}  // namespace vexo::tiss
