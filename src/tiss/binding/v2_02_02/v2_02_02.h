// TISS 2.02.02: the classes of 2.02.01 declared anew under the prefix "ansTISS", the message header
// ending with the generating software ("identificacaoSoftwareGerador").
#pragma once

#include "tiss/binding/unit.h"

namespace vexo::tiss::v2_02_02 {

// The version root: "2.02.02", prefix "ansTISS", binds message files only.
extern const TArquivoTissClass kTArquivoTissV2_02_02;
extern const TBindingUnit kUnit;

}  // namespace vexo::tiss::v2_02_02
