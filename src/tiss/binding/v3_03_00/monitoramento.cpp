/*
 * Builds the 3.03.00 unit's monitoring classes from the 3.03.00 family, ending their files with
 * TUnit::kTEpilogo, and registers them at static initialisation.
 */
#include "tiss/binding/v3_03_00/monitoramento.h"

#include "tiss/binding/monitoramento/familias.h"
#include "tiss/binding/v3_03_00/v3_03_00.h"

namespace vexo::tiss::v3_03_00 {

constexpr TMonitoramentoClasses kMonitoramento{"v3_03_00", kFamiliaTiss3_03_00, TUnit::kTEpilogo};

namespace {

const TMonitoramentoRegistration kRegistration(kMonitoramento);

}  // namespace

}  // namespace vexo::tiss::v3_03_00
