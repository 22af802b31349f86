// The program's entry. It takes no command-line options: files are opened from the main window.
#include <QLocale>
#include <csignal>
#include <exception>
#include <memory>

#include "app/core/crashreport.h"
#include "app/core/dialogs.h"
#include "app/core/memoria.h"
#include "app/gui/aplicacao.h"
#include "app/gui/dialogutils.h"
#include "app/gui/principal.h"
#include "app/services/networkservices.h"

int main(int argc, char** argv) {
  // A write past the file-size limit fails with its error, which the window tells like a full disk (the old
  // file kept), instead of ending the program with the user's edits. Set before any thread starts.
  std::signal(SIGXFSZ, SIG_IGN);
  quelvar::PrepararAlocador();
  quelvar::TQuelvarApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  QApplication::setApplicationName(QStringLiteral("QuelvarTISS"));
  // A fatal signal leaves its report for the next start.
  quelvar::TCrashReporter::InstallFatalSignalHandler();
  // The HTTP client of the services; nothing goes on the network until a service host is configured. It
  // goes after the main window and before the application: the background sends get a time limit to end.
  quelvar::TNetworkServices network;

  std::unique_ptr<quelvar::TFPrincipal> principal;
  try {
    principal = std::make_unique<quelvar::TFPrincipal>();
  } catch (const std::exception& e) {
    // The start-up failed (the schemas or the settings could not be written): nothing can run.
    quelvar::TDialogUtils::ShowMessage(e.what(), quelvar::TMsgDlgType::mtError);
    return 1;
  }
  principal->show();
  return QApplication::exec();
}
