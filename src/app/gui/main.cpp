// The program's entry for now: each chosen file in an editor window of its own. The main window, with its
// workspace of open files, takes this place.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>
#include <string>
#include <vector>

#include "app/core/config.h"
#include "app/core/constantes.h"
#include "app/core/controller.h"
#include "app/core/schemaarchive.h"
#include "app/gui/dialogutils.h"
#include "app/gui/xmleditor.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("QuelvarTISS"));
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  // The texts of Qt's own dialogs in Portuguese, where the translations are installed.
  QTranslator translator;
  if (translator.load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&translator);

  quelvar::TQtDialogs dialogs;
  try {
    quelvar::ExtractSchemas(quelvar::TConstantes::QuelvarDirectory());
  } catch (const std::exception& e) {
    dialogs.ShowMessage(e.what(), quelvar::TMsgDlgType::mtError);
    return 1;
  }

  quelvar::TFileDialogOptions opcoes;
  opcoes.Filtro = "Arquivos TISS|*.xml;*.xte;*.xtr";
  const std::vector<std::string> arquivos = dialogs.AbrirArquivos(opcoes);
  std::vector<quelvar::TFXmlEditor*> editores;
  for (const std::string& arquivo : arquivos) {
    auto controller = quelvar::TQuelvarController::Create();
    controller->SetSchemaTissPath(quelvar::TConstantes::SchemaTissDirectory());
    auto* editor = new quelvar::TFXmlEditor(nullptr, controller);
    editor->show();
    try {
      controller->LoadFromFile(arquivo);
    } catch (const std::exception& e) {
      dialogs.ShowMessage(e.what(), quelvar::TMsgDlgType::mtError);
      editor->close();
      continue;
    }
    editores.push_back(editor);
  }
  if (editores.empty()) return 0;
  // The windows are drawn with their texts before the first runs hold the program.
  QApplication::processEvents();
  for (quelvar::TFXmlEditor* editor : editores) editor->ExecutarNovoTeste();
  return QApplication::exec();
}
