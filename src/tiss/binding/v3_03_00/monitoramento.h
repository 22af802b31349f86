// TISS 3.03.00, monitoring side: the form of sending, co-participation and the quality-monitoring
// file. Declared anew in this unit; its files end with this unit's epilogue.
#pragma once

#include "tiss/binding/monitoramento/classes.h"

namespace vexo::tiss::v3_03_00 {

extern const TMonitoramentoClasses kMonitoramento;

}  // namespace vexo::tiss::v3_03_00
