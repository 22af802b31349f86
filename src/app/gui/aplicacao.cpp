#include "app/gui/aplicacao.h"

#include <exception>
#include <utility>

#include "app/core/dialogs.h"
#include "app/gui/dialogutils.h"

namespace quelvar {
namespace {

TExibirErro& ExibirErroInstalado() {
  static TExibirErro exibir;
  return exibir;
}

void Exibir(const std::string& mensagem) {
  // A failure of the display itself must not leave the event loop either.
  try {
    if (ExibirErroInstalado()) {
      ExibirErroInstalado()(mensagem);
    } else {
      TDialogUtils::ShowMessage(mensagem, TMsgDlgType::mtError);
    }
  } catch (...) {
  }
}

}  // namespace

TQuelvarApplication::TQuelvarApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TQuelvarApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    TratarExcecaoAtual();
  }
  return false;
}

void TQuelvarApplication::TratarExcecaoAtual() {
  try {
    throw;
  } catch (const std::exception& e) {
    Exibir(e.what());
  } catch (...) {
    Exibir("Ocorreu um erro não identificado.");
  }
}

TExibirErro TQuelvarApplication::DefinirExibirErro(TExibirErro AExibir) {
  return std::exchange(ExibirErroInstalado(), std::move(AExibir));
}

}  // namespace quelvar
