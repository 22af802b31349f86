// A version unit as the file factory lists it: the version root under its class name, and every
// binding class of the unit.
#pragma once

#include <span>

#include "tiss/core/base.h"
#include "xml/binding.h"

namespace vexo::tiss {

struct TBindingUnit {
  // The root's class name ("TArquivoTissV3_00_00").
  const char* RootName;
  const TArquivoTissClass* Root;
  // Every class the unit declares, registered under its qualified name ("v3_00_00.TGuiaSpSadt").
  std::span<const xml::TXmlBindingClass* const> Classes;
};

}  // namespace vexo::tiss
