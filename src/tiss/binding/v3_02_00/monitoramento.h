// TISS 3.02.00, monitoring side: as 3.01.00, with package details and the informed quantity
// before the informed value. Declared anew in this unit; its files end with this unit's epilogue.
#pragma once

#include "tiss/binding/monitoramento/classes.h"

namespace vexo::tiss::v3_02_00 {

extern const TMonitoramentoClasses kMonitoramento;

}  // namespace vexo::tiss::v3_02_00
