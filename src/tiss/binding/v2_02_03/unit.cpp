// TISS 2.02.03: the version root and the unit's classes. The file factory's table names the unit, which
// keeps this file, its registration and through the class list every class of the unit in a program
// linked from the static library.
#include "tiss/binding/v2_02_03/v2_02_03.h"

#define V2_NAMESPACE v2_02_03
#define V2_UNIT "v2_02_03"
#define V2_PREFIX "ansTISS"
#define V2_FONTE_PAGADORA 1
#define V2_SOFTWARE_GERADOR 1
#include "tiss/binding/v2_01_03/classes.inc"

namespace vexo::tiss::v2_02_03 {

constinit const TArquivoTissClass kTArquivoTissV2_02_03{"2.02.03", V2_PREFIX, &kTMensagemTiss};
constinit const TBindingUnit kUnit{"TArquivoTissV2_02_03", &kTArquivoTissV2_02_03, kClasses};

}  // namespace vexo::tiss::v2_02_03
