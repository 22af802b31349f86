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
    try {
      ACommand();
    } catch (const EJanelaFechada&) {
      throw;
    } catch (const std::exception& e) {
      ADialogs.ShowMessage(e.what(), TMsgDlgType::mtError);
    } catch (...) {
      ADialogs.ShowMessage(kErroNaoIdentificado, TMsgDlgType::mtError);
    }
  } catch (const EJanelaFechada&) {
    // The window closed under the command, or under the message of its failure: a closed window shows
    // nothing.
  }
}

}  // namespace quelvar
