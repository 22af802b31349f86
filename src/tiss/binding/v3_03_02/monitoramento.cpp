/*
 * Builds the 3.03.02 unit's monitoring classes from the 3.03.00 family, ending their files with
 * this unit's TUnit::kTEpilogo, and registers them at start-up.
 */
#include "tiss/binding/v3_03_02/monitoramento.h"

#include "tiss/binding/monitoramento/familias.h"
#include "tiss/binding/v3_03_02/v3_03_02.h"

namespace vexo::tiss::v3_03_02 {

constexpr TMonitoramentoClasses kMonitoramento{"v3_03_02", kFamiliaTiss3_03_00, TUnit::kTEpilogo};

namespace {

const TMonitoramentoRegistration kRegistration(kMonitoramento);

}  // namespace

}  // namespace vexo::tiss::v3_03_02
