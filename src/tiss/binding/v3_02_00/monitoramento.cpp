/*
 * Builds this unit's monitoring classes from the shared 3.02.00 family and this unit's epilogue,
 * then registers them during static initialization.
 */
#include "tiss/binding/v3_02_00/monitoramento.h"

#include "tiss/binding/monitoramento/familias.h"
#include "tiss/binding/v3_02_00/v3_02_00.h"

namespace vexo::tiss::v3_02_00 {

constexpr TMonitoramentoClasses kMonitoramento{"v3_02_00", kFamiliaTiss3_02_00, kTEpilogo};

namespace {

const TMonitoramentoRegistration kRegistration(kMonitoramento);

}  // namespace

}  // namespace vexo::tiss::v3_02_00
