// The application object and its error display: an exception that escapes the handler of an event is
// caught here and shown (with the main window, in the crash dialog with its report; without one, its own
// text under "Erro"), and the program carries on.
#pragma once

#include <QApplication>
#include <functional>
#include <string>

#include "app/core/crashreport.h"

namespace quelvar {

// Shows an exception that reached the application: its own message and the crash report made where it was
// caught. The main window installs its own while it lives; without one, a message box "Erro" shows the
// message.
using TExibirErro = std::function<void(const std::string& AMensagem, const TCrashReport& ARelatorio)>;

class TQuelvarApplication : public QApplication {
  Q_OBJECT

public:
  TQuelvarApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // Shows the exception being handled (call it from inside a catch block), through the display installed,
  // or the message box. Never raises.
  static void TratarExcecaoAtual();
  // Installs the display; an empty function restores the message box. Returns the one it replaces.
  static TExibirErro DefinirExibirErro(TExibirErro AExibir);
};

}  // namespace quelvar
