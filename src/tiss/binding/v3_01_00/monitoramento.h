// TISS 3.01.00, monitoring side: the first TISS version with monitoring files. Declared anew in
// this unit on the binding base; its files end with this unit's epilogue.
#pragma once

#include "tiss/binding/monitoramento/classes.h"

namespace vexo::tiss::v3_01_00 {

extern const TMonitoramentoClasses kMonitoramento;

}  // namespace vexo::tiss::v3_01_00
