// The blocks of a claim-form guide that the guide lists and the guide dialog read and write, taken by
// the guide's kind, and whether a block can be read without creating anything.
//
// Reading a value below a block whose element is missing inserts that element, so every read of the
// lists and of the dialog first asks Legivel. A block is readable when its element exists, or when the
// version keeps its fields elsewhere (flat in the guide or in the guide's header) and presents them
// through an adapter: an adapter has no element of its own (HasNode is false) but reads the elements
// of the guide, or of the header when the header exists.
#pragma once

#include <memory>

#include "tiss/core/interfaces.h"

namespace quelvar {

// Whether the values of a block can be read without inserting its element: its element exists, or it is
// an adapter and the enclosing element can be read.
bool Legivel(const std::shared_ptr<vexo::xml::IXmlBinding>& ABloco, bool AEnvolventeLegivel = true);
// The block when Legivel, else null.
template <class T>
std::shared_ptr<T> SeLegivel(const std::shared_ptr<T>& ABloco, bool AEnvolventeLegivel = true) {
  return Legivel(ABloco, AEnvolventeLegivel) ? ABloco : nullptr;
}

struct TBlocosGuia {
  vexo::tiss::TEnumTipoGuia TipoGuia = vexo::tiss::tgConsulta;
  std::shared_ptr<vexo::tiss::IGuiaCabecalho> Cabecalho;
  std::shared_ptr<vexo::tiss::IDadosBeneficiario> Beneficiario;
  // None for a consulta guide.
  std::shared_ptr<vexo::tiss::IDadosAutorizacao> Autorizacao;
  // The care data of a consulta guide, and of an SP/SADT guide; none for the other kinds.
  std::shared_ptr<vexo::tiss::IDadosAtendimentoConsulta> AtendimentoConsulta;
  std::shared_ptr<vexo::tiss::IDadosAtendimento> Atendimento;

  // Whether the fields of the block can be read without inserting an element: Legivel with the header as
  // the enclosing element.
  bool Legivel(const std::shared_ptr<vexo::xml::IXmlBinding>& ABloco) const;
};

// The blocks of a guide of any kind. Asking for them creates nothing.
TBlocosGuia BlocosDaGuia(const std::shared_ptr<vexo::tiss::IGuiaTiss>& AGuia);

}  // namespace quelvar
