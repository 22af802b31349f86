#include "app/core/dialogs.h"

namespace quelvar {

std::string MessageDialogCaption(TMsgDlgType tipo) {
  switch (tipo) {
    case TMsgDlgType::mtWarning: return "Atenção";
    case TMsgDlgType::mtError: return "Erro";
    case TMsgDlgType::mtInformation: return "Informação";
    default: return {};
  }
}

}  // namespace quelvar
