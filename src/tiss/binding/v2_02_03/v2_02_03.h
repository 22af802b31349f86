// TISS 2.02.03: the classes of 2.02.02 declared anew under this version's own names.
#pragma once

#include "tiss/binding/unit.h"

namespace vexo::tiss::v2_02_03 {

// The version root: "2.02.03", prefix "ansTISS", binds message files only.
extern const TArquivoTissClass kTArquivoTissV2_02_03;
extern const TBindingUnit kUnit;

}  // namespace vexo::tiss::v2_02_03
