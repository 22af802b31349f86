// TISS 3.03.02, monitoring side: read exactly as 3.03.00. Declared anew in this unit; its files end
// with this unit's epilogue.
#pragma once

#include "tiss/binding/monitoramento/classes.h"

namespace vexo::tiss::v3_03_02 {

extern const TMonitoramentoClasses kMonitoramento;

}  // namespace vexo::tiss::v3_03_02
