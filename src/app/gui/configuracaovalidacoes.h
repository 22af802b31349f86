// The validation settings dialog: which validations run.
#pragma once

#include <string>

namespace quelvar {

class TFConfiguracaoValidacoes {
public:
  TFConfiguracaoValidacoes() = delete;

  // The settings dialog, modal, opened at the validation of that name (empty: none selected); saves the
  // settings when confirmed.
  static void Abrir(const std::string& SelectValidationName);
};

}  // namespace quelvar
