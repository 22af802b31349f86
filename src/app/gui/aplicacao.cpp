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

void Exibir(const std::string& mensagem, const std::function<TCrashReport()>& relatorio) {
  // A failure of the display itself must not leave the event loop either.
  try {
    if (ExibirErroInstalado()) {
      ExibirErroInstalado()(mensagem, relatorio());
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
  } catch (const EJanelaFechada&) {
    // A command of a window that closed under one of its dialogs: it ended, and nothing failed.
  } catch (const std::exception& e) {
    Exibir(e.what(), [&e] { return TCrashReport::FromException(e); });
  } catch (...) {
    Exibir(kErroNaoIdentificado, [] { return TCrashReport::FromException("Exception", kErroNaoIdentificado); });
  }
}

TExibirErro TQuelvarApplication::DefinirExibirErro(TExibirErro AExibir) {
  return std::exchange(ExibirErroInstalado(), std::move(AExibir));
}

}  // namespace quelvar
