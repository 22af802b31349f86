/*
 * Exposes the two build-time macros as strings, each built once on first call. The preprocessor
 * checks above stop the build if either macro is missing.
 */
#include "app/core/versao.h"

#ifndef QUELVAR_VERSION
#error "The build sets QUELVAR_VERSION to the project's version."
#endif
#ifndef QUELVAR_MACHINE_KEY
#error "The build sets QUELVAR_MACHINE_KEY."
#endif

namespace quelvar {

const std::string& VersaoSistema() {
  static const std::string versao = QUELVAR_VERSION;
  return versao;
}

const std::string& ChaveEstacao() {
  static const std::string chave = QUELVAR_MACHINE_KEY;
  return chave;
}

}  // namespace quelvar
