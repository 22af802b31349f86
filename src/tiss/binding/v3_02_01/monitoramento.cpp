/*
 * Builds this unit's monitoring classes from the 3.02.00 family, unchanged here, and this unit's
 * epilogue, registering them during static initialization.
 */
#include "tiss/binding/v3_02_01/monitoramento.h"

#include "tiss/binding/monitoramento/familias.h"
#include "tiss/binding/v3_02_01/v3_02_01.h"

namespace vexo::tiss::v3_02_01 {

constexpr TMonitoramentoClasses kMonitoramento{"v3_02_01", kFamiliaTiss3_02_00, kTEpilogo};

namespace {

const TMonitoramentoRegistration kRegistration(kMonitoramento);

}  // namespace

}  // namespace vexo::tiss::v3_02_01
