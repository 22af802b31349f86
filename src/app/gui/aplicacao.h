// The application object and its error display: an exception that escapes the handler of an event is
// caught here, its own text is shown under "Erro", and the program carries on.
#pragma once

#include <QApplication>
#include <functional>
#include <string>

namespace quelvar {

// Shows the text of an exception that reached the application. The main window installs its own while
// it lives; without one, a message box "Erro" shows it.
using TExibirErro = std::function<void(const std::string& AMensagem)>;

class TQuelvarApplication : public QApplication {
  Q_OBJECT

public:
  TQuelvarApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // Shows the text of the exception being handled (call it from inside a catch block), through the
  // display installed, or the message box. Never raises.
  static void TratarExcecaoAtual();
  // Installs the display; an empty function restores the message box. Returns the one it replaces.
  static TExibirErro DefinirExibirErro(TExibirErro AExibir);
};

}  // namespace quelvar
