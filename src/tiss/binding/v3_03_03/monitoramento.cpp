/*
 * Builds the 3.03.03 unit's monitoring classes from the 3.03.00 family, ending their files with
 * this unit's TUnit::kTEpilogo, and registers them at start-up.
 */
#include "tiss/binding/v3_03_03/monitoramento.h"

#include "tiss/binding/monitoramento/familias.h"
#include "tiss/binding/v3_03_03/v3_03_03.h"

namespace vexo::tiss::v3_03_03 {

constexpr TMonitoramentoClasses kMonitoramento{"v3_03_03", kFamiliaTiss3_03_00, TUnit::kTEpilogo};

namespace {

const TMonitoramentoRegistration kRegistration(kMonitoramento);

}  // namespace

}  // namespace vexo::tiss::v3_03_03
