// Monitoring standard 1.04.01: the root and the unit's monitoring classes. The file factory's table
// names the unit, which keeps this file and its registration in a program linked from the library.
#include "tiss/binding/v1_04_01/v1_04_01.h"

#include "tiss/binding/monitoramento/familias.h"

namespace vexo::tiss::v1_04_01 {

constexpr TMonitoramentoClasses kMonitoramento{"v1_04_01", kFamiliaPadrao1_00_00};

constinit const TArquivoTissClass kTArquivoTissV1_04_01{"1.04.01", "ans", nullptr,
                                                        kMonitoramento.Class(kSlotMonitoramento)};

namespace {

const TMonitoramentoRegistration kRegistration(kMonitoramento);

}  // namespace

constinit const TBindingUnit kUnit{"TArquivoTissV1_04_01", &kTArquivoTissV1_04_01, kMonitoramento.Classes()};

}  // namespace vexo::tiss::v1_04_01
