// TISS 2.01.03: the version root and the unit's classes. The file factory's table names the unit, which
// keeps this file, its registration and through the class list every class of the unit in a program
// linked from the static library.
#include "tiss/binding/v2_01_03/v2_01_03.h"

#define V2_NAMESPACE v2_01_03
#define V2_UNIT "v2_01_03"
#define V2_PREFIX "ans"
#define V2_FONTE_PAGADORA 0
#define V2_SOFTWARE_GERADOR 0
#include "tiss/binding/v2_01_03/classes.inc"

namespace vexo::tiss::v2_01_03 {

constinit const TArquivoTissClass kTArquivoTissV2_01_03{"2.01.03", V2_PREFIX, &kTMensagemTiss};
constinit const TBindingUnit kUnit{"TArquivoTissV2_01_03", &kTArquivoTissV2_01_03, kClasses};

}  // namespace vexo::tiss::v2_01_03
