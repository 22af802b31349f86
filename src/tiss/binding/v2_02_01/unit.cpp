// TISS 2.02.01: the version root and the unit's classes. The file factory's table names the unit, which
// keeps this file, its registration and through the class list every class of the unit in a program
// linked from the static library.
#include "tiss/binding/v2_02_01/v2_02_01.h"

#define V2_NAMESPACE v2_02_01
#define V2_UNIT "v2_02_01"
#define V2_PREFIX "ans"
#define V2_FONTE_PAGADORA 1
#define V2_SOFTWARE_GERADOR 0
#include "tiss/binding/v2_01_03/classes.inc"

namespace vexo::tiss::v2_02_01 {

constinit const TArquivoTissClass kTArquivoTissV2_02_01{"2.02.01", V2_PREFIX, &kTMensagemTiss};
constinit const TBindingUnit kUnit{"TArquivoTissV2_02_01", &kTArquivoTissV2_02_01, kClasses};

}  // namespace vexo::tiss::v2_02_01
