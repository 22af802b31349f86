// The crash dialog: the exception's own message, the report that goes with it, and what the user may do
// about it: send the report to the vendor, read it, carry on, restart or close the program.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "app/core/crashreport.h"
#include "app/gui/janelasservicos.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace quelvar {

class IDialogs;

class TFRelatorioErro : public QDialog {
  Q_OBJECT

public:
  // AMensagem empty: the default text "Ocorreu um erro no sistema.". The outcome of a send is told through
  // ADialogs.
  TFRelatorioErro(const std::string& AMensagem, TCrashReport ARelatorio, std::shared_ptr<IDialogs> ADialogs,
                  QWidget* parent = nullptr);

  // How the user left it; closing the window is "continuar".
  TEscolhaErro Escolha() const { return FEscolha; }

  // "enviar relatório": sends the report now, under the wait box, and tells how it went.
  void EnviarRelatorio();
  // "mostrar relatório de erro": shows (or hides again) the report's text.
  void MostrarRelatorio();

  QLabel* Mensagem() const { return FMensagem; }
  QPlainTextEdit* Relatorio() const { return FRelatorio; }
  QPushButton* BotaoEnviar() const { return FEnviar; }
  QPushButton* BotaoMostrar() const { return FMostrar; }
  QPushButton* BotaoContinuar() const { return FContinuar; }
  QPushButton* BotaoReiniciar() const { return FReiniciar; }
  QPushButton* BotaoFechar() const { return FFechar; }
  // The wait box of the send; shown only while the report goes out.
  QWidget* Aguarde() const { return FAguarde; }

private:
  void Encerrar(TEscolhaErro AEscolha);

  TCrashReport FRelatorioErro;
  std::shared_ptr<IDialogs> FDialogs;
  TEscolhaErro FEscolha = TEscolhaErro::Continuar;
  QLabel* FMensagem = nullptr;
  QPlainTextEdit* FRelatorio = nullptr;
  QPushButton* FEnviar = nullptr;
  QPushButton* FMostrar = nullptr;
  QPushButton* FContinuar = nullptr;
  QPushButton* FReiniciar = nullptr;
  QPushButton* FFechar = nullptr;
  QWidget* FAguarde = nullptr;
};

}  // namespace quelvar
