/*
 * Implements the service windows with Qt dialogs built on the stack and run modally with exec.
 * Each method returns what its dialog recorded once it closed. Reiniciar starts the same
 * executable again, detached and with no arguments.
 */
#include "app/gui/janelasservicos.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>

#include "app/core/dialogs.h"
#include "app/gui/atualizacaodialog.h"
#include "app/gui/caixaentradadialog.h"
#include "app/gui/relatorioerrodialog.h"

namespace quelvar {

TAbrirEndereco AbrirNoDesktop() {
  return [](const QUrl& AEndereco) { QDesktopServices::openUrl(AEndereco); };
}

TQtJanelasServicos::TQtJanelasServicos(QWidget* AParent, std::shared_ptr<IDialogs> ADialogs)
    : FParent(AParent), FDialogs(std::move(ADialogs)) {}

TEscolhaErro TQtJanelasServicos::RelatorioErro(const std::string& AMensagem, const TCrashReport& ARelatorio) {
  // FParent is a QPointer, so if the parent window is gone it reads as null and the dialog opens
  // with no parent.
  TFRelatorioErro dialogo(AMensagem, ARelatorio, FDialogs, FParent);
  dialogo.exec();
  return dialogo.Escolha();
}

bool TQtJanelasServicos::Atualizacao(const TVerificacaoPtr& AVerificacao) {
  TFAtualizacao dialogo(AVerificacao, FDialogs, AbrirNoDesktop(), FParent);
  dialogo.exec();
  return dialogo.FecharPrograma();
}

void TQtJanelasServicos::Mensagens() {
  TFMensagens dialogo(AbrirNoDesktop(), FParent);
  // Abrir runs before exec, so whatever reading the messages throws reaches the caller before any
  // window shows.
  dialogo.Abrir();
  dialogo.exec();
}

void TQtJanelasServicos::Reiniciar() {
  QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
}

}  // namespace quelvar
