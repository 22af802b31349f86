// The program's version text: three decimal numbers joined by ".". The main window shows it, every
// usage event and run record carries it, and the update check compares the update list with it.
#pragma once

#include <string>

namespace quelvar {

// The project's version as the build sets it ("0.1.0").
const std::string& VersaoSistema();

// The key under which the workstation identifier is derived from the machine's own (a build setting).
const std::string& ChaveEstacao();

}  // namespace quelvar
