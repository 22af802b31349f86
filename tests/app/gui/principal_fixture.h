// A main window over dialogs answered in code, in a private data home, validating with the built TUSS
// database and the schemas it extracts at start.
#pragma once

#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/gui/principal.h"
#include "gui_fixture.h"

namespace quelvar::test {

class PrincipalTest : public SettingsTest {
protected:
  void SetUp() override {
    SettingsTest::SetUp();
    RegisterValidationNames();
    dialogs_ = std::make_shared<FakeDialogs>();
    janelas_ = std::make_shared<FakeJanelas>();
    files_ = root_ / "arquivos";
    std::filesystem::create_directories(files_);
    AntesDeCriar();
    Criar();
  }

  // What a test prepares before the window is made (its settings, files of the last run).
  virtual void AntesDeCriar() {}

  // The main window, made and shown as the program does.
  void Criar() {
    TAmbientePrincipal ambiente;
    ambiente.Dialogs = dialogs_;
    ambiente.Janelas = janelas_;
    ambiente.TussDatabasePath = QUELVAR_TUSS_DB;
    principal_ = new TFPrincipal(ambiente);
    principal_->show();
    QApplication::processEvents();
  }

  void TearDown() override {
    delete principal_.data();
    Settle();
    SettingsTest::TearDown();
  }

  // Lets closed windows go.
  static void Settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // A copy of a fixture under a name of the test's own.
  std::string CopyFixture(const std::string& relative, const std::string& name) {
    const std::filesystem::path path = files_ / name;
    WriteRaw(path, ReadRaw(Fixture(relative)));
    return path.string();
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = files_ / name;
    WriteRaw(path, bytes);
    return path.string();
  }

  QAction* Acao(const char* name) const {
    auto* acao = principal_->findChild<QAction*>(QLatin1String(name));
    EXPECT_NE(acao, nullptr) << name;
    return acao;
  }
  QMenu* Menu(const char* name) const {
    auto* menu = principal_->findChild<QMenu*>(QLatin1String(name));
    EXPECT_NE(menu, nullptr) << name;
    return menu;
  }
  std::vector<std::string> JanelaCaptions() const {
    std::vector<std::string> captions;
    for (QAction* item : principal_->MenuJanela()->actions()) captions.push_back(item->text().toStdString());
    return captions;
  }
  // The caption of the window menu's checked entries.
  std::vector<std::string> JanelaMarcadas() const {
    std::vector<std::string> captions;
    for (QAction* item : principal_->MenuJanela()->actions())
      if (item->isChecked()) captions.push_back(item->text().toStdString());
    return captions;
  }
  int Abertos() const { return principal_->Controllers().Count(); }
  int SubJanelas() const {
    int count = 0;
    for (QMdiSubWindow* sub : principal_->AreaMdi()->subWindowList())
      if (sub->widget()) ++count;
    return count;
  }
  void Ativar(TFXmlEditor* editor) {
    for (QMdiSubWindow* sub : principal_->AreaMdi()->subWindowList())
      if (sub->widget() == editor) principal_->AreaMdi()->setActiveSubWindow(sub);
    QApplication::processEvents();
  }
  // Types at the start of the text, as the user would.
  static void Digitar(TFXmlEditor* editor, const QString& text) {
    editor->MemoXml()->setCursorPosition(0, 0);
    QTest::keyClicks(editor->MemoXml(), text);
  }
  std::string Titulo() const { return principal_->windowTitle().toStdString(); }
  // The texts of the errors shown: in the crash dialog, then in error boxes.
  std::vector<std::string> ErrosExibidos() const {
    std::vector<std::string> textos;
    for (const auto& erro : janelas_->erros) textos.push_back(erro.mensagem);
    for (const auto& texto : dialogs_->Texts(TMsgDlgType::mtError)) textos.push_back(texto);
    return textos;
  }

  std::shared_ptr<FakeDialogs> dialogs_;
  std::shared_ptr<FakeJanelas> janelas_;
  std::filesystem::path files_;
  QPointer<TFPrincipal> principal_;
};

}  // namespace quelvar::test
