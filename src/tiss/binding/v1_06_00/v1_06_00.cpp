// Monitoring standard 1.06.00: the root and the unit's monitoring classes. The file factory's table
// names the unit, which keeps this file and its registration in a program linked from the library.
#include "tiss/binding/v1_06_00/v1_06_00.h"

#include "tiss/binding/monitoramento/familias.h"

namespace vexo::tiss::v1_06_00 {

constexpr TMonitoramentoClasses kMonitoramento{"v1_06_00", kFamiliaPadrao1_00_00};

constinit const TArquivoTissClass kTArquivoTissV1_06_00{"1.06.00", "ans", nullptr,
                                                        kMonitoramento.Class(kSlotMonitoramento)};

namespace {

const TMonitoramentoRegistration kRegistration(kMonitoramento);

}  // namespace

constinit const TBindingUnit kUnit{"TArquivoTissV1_06_00", &kTArquivoTissV1_06_00, kMonitoramento.Classes()};

}  // namespace vexo::tiss::v1_06_00
