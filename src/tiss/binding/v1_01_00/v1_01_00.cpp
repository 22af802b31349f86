// Monitoring standard 1.01.00: the root and the unit's monitoring classes. The file factory's table
// names the unit, which keeps this file and its registration in a program linked from the library.
#include "tiss/binding/v1_01_00/v1_01_00.h"

#include "tiss/binding/monitoramento/familias.h"

namespace vexo::tiss::v1_01_00 {

constexpr TMonitoramentoClasses kMonitoramento{"v1_01_00", kFamiliaPadrao1_00_00};

constinit const TArquivoTissClass kTArquivoTissV1_01_00{"1.01.00", "ans", nullptr,
                                                        kMonitoramento.Class(kSlotMonitoramento)};

namespace {

const TMonitoramentoRegistration kRegistration(kMonitoramento);

}  // namespace

constinit const TBindingUnit kUnit{"TArquivoTissV1_01_00", &kTArquivoTissV1_01_00, kMonitoramento.Classes()};

}  // namespace vexo::tiss::v1_01_00
