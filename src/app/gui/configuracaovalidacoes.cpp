#include "app/gui/configuracaovalidacoes.h"

namespace quelvar {

// The dialog comes with the main window; until then nothing opens.
void TFConfiguracaoValidacoes::Abrir(const std::string&) {}

}  // namespace quelvar
