/*
 * Decides whether a guide's block can be read without inserting its element, and gathers a guide's
 * blocks by its kind. The free Legivel accepts a block with a node, and one without a node only
 * when it reports IsInexistent and the enclosing element is readable; TBlocosGuia::Legivel passes
 * the header's own readability as that enclosing element. BlocosDaGuia casts the guide to the
 * interface of its kind and copies that kind's blocks, leaving the rest null.
 */
#include "app/core/blocosguia.h"

namespace quelvar {

using namespace vexo::tiss;

bool Legivel(const std::shared_ptr<vexo::xml::IXmlBinding>& ABloco, bool AEnvolventeLegivel) {
  // A null block is never readable, so a missing header makes every nodeless block unreadable.
  if (!ABloco) return false;
  if (ABloco->HasNode()) return true;
  return ABloco->IsInexistent() && AEnvolventeLegivel;
}

bool TBlocosGuia::Legivel(const std::shared_ptr<vexo::xml::IXmlBinding>& ABloco) const {
  // An adapter reads the guide's own elements or those of its header; the guide exists, the header
  // must too, unless it is itself an adapter over the guide.
  return quelvar::Legivel(ABloco, quelvar::Legivel(Cabecalho));
}

TBlocosGuia BlocosDaGuia(const std::shared_ptr<IGuiaTiss>& AGuia) {
  TBlocosGuia blocos;
  // A null guide gives empty blocks with TipoGuia left at tgConsulta.
  if (!AGuia) return blocos;
  blocos.TipoGuia = AGuia->TipoGuia();
  switch (blocos.TipoGuia) {
    case tgConsulta:
      // When a cast fails, only TipoGuia is set and every block stays null; a kind the switch does
      // not list gets the same result.
      if (auto guia = std::dynamic_pointer_cast<IGuiaConsulta>(AGuia)) {
        blocos.Cabecalho = guia->Cabecalho();
        blocos.Beneficiario = guia->DadosBeneficiario();
        blocos.AtendimentoConsulta = guia->DadosAtendimento();
      }
      break;
    case tgSPSADT:
      if (auto guia = std::dynamic_pointer_cast<IGuiaSpSadt>(AGuia)) {
        blocos.Cabecalho = guia->Cabecalho();
        blocos.Beneficiario = guia->DadosBeneficiario();
        blocos.Autorizacao = guia->DadosAutorizacao();
        blocos.Atendimento = guia->DadosAtendimento();
      }
      break;
    case tgResumoInternacao:
      if (auto guia = std::dynamic_pointer_cast<IGuiaResumoInternacao>(AGuia)) {
        blocos.Cabecalho = guia->Cabecalho();
        blocos.Beneficiario = guia->DadosBeneficiario();
        blocos.Autorizacao = guia->DadosAutorizacao();
      }
      break;
    case tgHonorarios:
      if (auto guia = std::dynamic_pointer_cast<IGuiaHonorarios>(AGuia)) {
        blocos.Cabecalho = guia->Cabecalho();
        blocos.Beneficiario = guia->DadosBeneficiario();
        blocos.Autorizacao = guia->DadosAutorizacao();
      }
      break;
    case tgOdonto:
      if (auto guia = std::dynamic_pointer_cast<IGuiaOdonto>(AGuia)) {
        blocos.Cabecalho = guia->Cabecalho();
        blocos.Beneficiario = guia->DadosBeneficiario();
        blocos.Autorizacao = guia->DadosAutorizacao();
      }
      break;
  }
  return blocos;
}

}  // namespace quelvar
