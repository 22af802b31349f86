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

void ExecutarProtegido(IDialogs& ADialogs, const std::function<void()>& ACommand) {
  try {
    ACommand();
  } catch (const std::exception& e) {
    ADialogs.ShowMessage(e.what(), TMsgDlgType::mtError);
  } catch (...) {
    ADialogs.ShowMessage(kErroNaoIdentificado, TMsgDlgType::mtError);
  }
}

}  // namespace quelvar
