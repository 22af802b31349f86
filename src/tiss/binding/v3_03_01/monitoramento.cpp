/*
 * Builds the 3.03.01 unit's monitoring classes from the same 3.03.00 family, ending their files
 * with TUnit::kTEpilogo, and registers them at static initialisation.
 */
#include "tiss/binding/v3_03_01/monitoramento.h"

#include "tiss/binding/monitoramento/familias.h"
#include "tiss/binding/v3_03_01/v3_03_01.h"

namespace vexo::tiss::v3_03_01 {

constexpr TMonitoramentoClasses kMonitoramento{"v3_03_01", kFamiliaTiss3_03_00, TUnit::kTEpilogo};

namespace {

const TMonitoramentoRegistration kRegistration(kMonitoramento);

}  // namespace

}  // namespace vexo::tiss::v3_03_01
