/*
 * Builds this unit's monitoring classes from the 3.02.00 family, ending their files with
 * kTEpilogo, and registers them through a file-local object at static initialisation.
 */
#include "tiss/binding/v3_02_02/monitoramento.h"

#include "tiss/binding/monitoramento/familias.h"
#include "tiss/binding/v3_02_02/v3_02_02.h"

namespace vexo::tiss::v3_02_02 {

constexpr TMonitoramentoClasses kMonitoramento{"v3_02_02", kFamiliaTiss3_02_00, kTEpilogo};

namespace {

const TMonitoramentoRegistration kRegistration(kMonitoramento);

}  // namespace

}  // namespace vexo::tiss::v3_02_02
