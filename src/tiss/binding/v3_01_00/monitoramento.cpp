/*
 * Builds the 3.01.00 monitoring classes from the 3.01.00 family and this unit's epilogue, and
 * registers them through a static object.
 */
#include "tiss/binding/v3_01_00/monitoramento.h"

#include "tiss/binding/monitoramento/familias.h"
#include "tiss/binding/v3_01_00/v3_01_00.h"

namespace vexo::tiss::v3_01_00 {

constexpr TMonitoramentoClasses kMonitoramento{"v3_01_00", kFamiliaTiss3_01_00, kTEpilogo};

namespace {

const TMonitoramentoRegistration kRegistration(kMonitoramento);

}  // namespace

}  // namespace vexo::tiss::v3_01_00
