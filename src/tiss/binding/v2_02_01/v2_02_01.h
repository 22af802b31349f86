// TISS 2.02.01: the classes of 2.01.03 declared anew, the guide headers identifying the paying source
// ("identificacaoFontePagadora") where 2.01.03 gives the operator's registration.
#pragma once

#include "tiss/binding/unit.h"

namespace vexo::tiss::v2_02_01 {

// The version root: "2.02.01", prefix "ans", binds message files only.
extern const TArquivoTissClass kTArquivoTissV2_02_01;
extern const TBindingUnit kUnit;

}  // namespace vexo::tiss::v2_02_01
