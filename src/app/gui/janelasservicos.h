// The windows of the vendor's services as the main window opens them: the crash dialog, the update dialog
// and the inbox, and the restart the crash dialog may ask for. Behind an interface, so that the tests answer
// them in code; the program shows its dialogs.
#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "app/core/atualizacao.h"
#include "app/core/crashreport.h"

namespace quelvar {

class IDialogs;

// How the user left the crash dialog.
enum class TEscolhaErro { Continuar, Reiniciar, Fechar };

// Opens an address (a web page, a mail address, a local folder) with the desktop's own program.
using TAbrirEndereco = std::function<void(const QUrl&)>;
TAbrirEndereco AbrirNoDesktop();

class IJanelasServicos {
public:
  virtual ~IJanelasServicos() = default;
  // The crash dialog with the exception's own message and its report, modal: how the user left it.
  virtual TEscolhaErro RelatorioErro(const std::string& AMensagem, const TCrashReport& ARelatorio) = 0;
  // The update dialog over a check's result, modal. True when the user declined a mandatory update, so
  // the program must close.
  virtual bool Atualizacao(const TVerificacaoPtr& AVerificacao) = 0;
  // The inbox, modal. Raises what reading the local database raises.
  virtual void Mensagens() = 0;
  // Starts the program anew; the caller closes this one.
  virtual void Reiniciar() = 0;
};

// The program's windows, over one parent window; their questions and messages go through ADialogs.
class TQtJanelasServicos : public IJanelasServicos {
public:
  TQtJanelasServicos(QWidget* AParent, std::shared_ptr<IDialogs> ADialogs);

  TEscolhaErro RelatorioErro(const std::string& AMensagem, const TCrashReport& ARelatorio) override;
  bool Atualizacao(const TVerificacaoPtr& AVerificacao) override;
  void Mensagens() override;
  void Reiniciar() override;

private:
  QPointer<QWidget> FParent;
  std::shared_ptr<IDialogs> FDialogs;
};

}  // namespace quelvar
