// TISS 2.01.03: the first unit of the 2.x layout. Its classes are in classes.inc, which the three
// later 2.0x units declare again under their own names.
#pragma once

#include "tiss/binding/unit.h"

namespace vexo::tiss::v2_01_03 {

// The version root: "2.01.03", prefix "ans", binds message files only.
extern const TArquivoTissClass kTArquivoTissV2_01_03;
extern const TBindingUnit kUnit;

}  // namespace vexo::tiss::v2_01_03
