/*
 * Defines, in one unit, both binding list templates for each TISS element type, so that units
 * seeing the extern declarations link to these.
 */
#include "tiss/core/interfaces.h"

namespace vexo::xml {
// A type declared extern with no use of this macro here would leave its list members undefined at
// link time.
#define VEXO_TISS_LIST(T)                                      \
  template class TXmlBindingComplexList<::vexo::tiss::T>;      \
  template class TInexistentBindingComplexList<::vexo::tiss::T>
VEXO_TISS_LIST(IGuiaConsulta);
VEXO_TISS_LIST(IGuiaSpSadt);
VEXO_TISS_LIST(IGuiaResumoInternacao);
VEXO_TISS_LIST(IGuiaHonorarios);
VEXO_TISS_LIST(IGuiaOdonto);
VEXO_TISS_LIST(IProcedimento);
VEXO_TISS_LIST(IDespesa);
VEXO_TISS_LIST(IProcedimentoOdonto);
VEXO_TISS_LIST(IDeclaracao);
VEXO_TISS_LIST(IEquipe);
VEXO_TISS_LIST(ISituacaoClinicaDente);
VEXO_TISS_LIST(IGuiaMonitoramento);
VEXO_TISS_LIST(IDiagnosticoCid);
VEXO_TISS_LIST(IProcedimentoMonitoramento);
VEXO_TISS_LIST(IDetalhePacoteMonitoramento);
#undef VEXO_TISS_LIST
}  // namespace vexo::xml
