// Monitoring standard 1.01.00, read exactly as 1.00.00: monitoring files only, bound by the unit's own set
// of monitoring classes.
#pragma once

#include "tiss/binding/monitoramento/classes.h"
#include "tiss/binding/unit.h"

namespace vexo::tiss::v1_01_00 {

// The version root: "1.01.00", prefix "ans", binds monitoring files only.
extern const TArquivoTissClass kTArquivoTissV1_01_00;
extern const TBindingUnit kUnit;
extern const TMonitoramentoClasses kMonitoramento;

}  // namespace vexo::tiss::v1_01_00
