/*
 * Tests the proxy settings dialog against settings stored through TProxySettings: each test writes
 * a mode, server and port with Gravar, then opens a fresh dialog with Dialogo and drives its radio
 * buttons and fields. As the checks show, mode 0 is direct, 1 automatic and 2 manual. The tests
 * cover the texts shown, that the server and port fields and their labels are enabled only while
 * the manual button is ticked, the key filtering of both fields, the refusals in manual mode with
 * their warnings caught by the FakeDialogs stub, and what OK and Cancel leave in the ini file.
 */
#include "app/gui/proxysettings.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <functional>

#include "gui_fixture.h"

namespace quelvar {
namespace {

namespace fs = std::filesystem;
using test::ReadRaw;

class ProxyDialog : public test::SettingsTest {
protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // A new stub per test, handed to every dialog the test opens, so a test sees only the messages
    // its own dialogs raised.
    dialogs_ = std::make_shared<test::FakeDialogs>();
  }

  // Writes the settings a dialog loads when it is built, so it must run before Dialogo for the
  // dialog to show them.
  void Gravar(int mode, const std::string& server, int port) {
    TProxySettings proxy;
    proxy.SetProxyMode(mode);
    proxy.SetServer(server);
    proxy.SetPort(port);
    proxy.Save();
  }

  // Processing events after show lets the widgets settle before the test reads them; the returned
  // pointer destroys the dialog when it leaves scope.
  std::unique_ptr<TFProxySettings> Dialogo() {
    auto dialogo = std::make_unique<TFProxySettings>(nullptr, dialogs_);
    dialogo->show();
    QApplication::processEvents();
    return dialogo;
  }

  // Returns whether the server field is enabled and expects the port field and both labels to
  // match it, so one check on the result covers all four widgets.
  static bool CamposHabilitados(TFProxySettings& d) {
    const bool servidor = d.EditServidor()->isEnabled();
    EXPECT_EQ(d.EditPorta()->isEnabled(), servidor);
    EXPECT_EQ(d.LabelServidor()->isEnabled(), servidor);
    EXPECT_EQ(d.LabelPorta()->isEnabled(), servidor);
    return servidor;
  }

  std::shared_ptr<test::FakeDialogs> dialogs_;
};

TEST_F(ProxyDialog, ShowsTheStoredModeAndFieldsEditableOnlyInManualMode) {
  Gravar(2, "proxy.local", 3128);
  {
    // The inner scope destroys this dialog before the settings are rewritten below.
    auto d = Dialogo();
    EXPECT_EQ(d->windowTitle(), "Configurações de Proxy");
    auto* grupo = d->findChild<QGroupBox*>();
    ASSERT_NE(grupo, nullptr);
    EXPECT_EQ(grupo->title(), "Configuração de proxy para acesso à internet");
    EXPECT_EQ(d->RadioDireta()->text(), "Conexão direta com a internet");
    EXPECT_EQ(d->RadioAutomatica()->text(), "Detecção automática das configurações de proxy");
    EXPECT_EQ(d->RadioManual()->text(), "Configuração de proxy manual");
    EXPECT_EQ(d->LabelServidor()->text(), "Servidor:");
    EXPECT_EQ(d->LabelPorta()->text(), "Porta:");
    std::vector<QString> botoes;
    // The captions are collected in the order findChildren returns the buttons.
    for (QPushButton* botao : d->findChildren<QPushButton*>()) botoes.push_back(botao->text());
    EXPECT_EQ(botoes, (std::vector<QString>{"OK", "Cancelar"}));

    EXPECT_TRUE(d->RadioManual()->isChecked());
    EXPECT_EQ(d->EditServidor()->text(), "proxy.local");
    EXPECT_EQ(d->EditPorta()->text(), "3128");
    EXPECT_TRUE(CamposHabilitados(*d));
    QTest::mouseClick(d->RadioAutomatica(), Qt::LeftButton);
    EXPECT_FALSE(CamposHabilitados(*d));
    QTest::mouseClick(d->RadioManual(), Qt::LeftButton);
    EXPECT_TRUE(CamposHabilitados(*d));
  }
  Gravar(1, "", 0);
  auto d = Dialogo();
  EXPECT_TRUE(d->RadioAutomatica()->isChecked());
  EXPECT_EQ(d->EditPorta()->text(), "");  // port 0 shows empty
  EXPECT_FALSE(CamposHabilitados(*d));
}

TEST_F(ProxyDialog, TheFieldsFollowTheManualButtonWhateverTicksIt) {
  // Not only a click ticks a button: the keyboard and a screen reader's Toggle action do it without one.
  struct Case {
    const char* what;
    std::function<void(QRadioButton*)> tick;
  };
  const Case cases[] = {
      {"setChecked", [](QRadioButton* radio) { radio->setChecked(true); }},
      {"accessible Toggle",
       [](QRadioButton* radio) {
         // An ASSERT here returns only from the lambda, so a missing interface fails the test and
         // skips doAction while the loop goes on.
         QAccessibleInterface* acessivel = QAccessible::queryAccessibleInterface(radio);
         ASSERT_NE(acessivel, nullptr);
         ASSERT_NE(acessivel->actionInterface(), nullptr);
         acessivel->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
       }},
  };
  // Direct mode, so every dialog starts with the fields disabled, as the ASSERT below requires.
  Gravar(0, "", 0);
  for (const auto& c : cases) {
    auto d = Dialogo();
    ASSERT_FALSE(CamposHabilitados(*d)) << c.what;
    c.tick(d->RadioManual());
    EXPECT_TRUE(d->RadioManual()->isChecked()) << c.what;
    EXPECT_TRUE(CamposHabilitados(*d)) << c.what;
    // Ticking another button unticks manual without touching it, and the fields must follow that
    // too.
    c.tick(d->RadioAutomatica());
    EXPECT_FALSE(CamposHabilitados(*d)) << c.what;
  }
}

TEST_F(ProxyDialog, TheServerFieldSwallowsBlanksAndThePortTakesDigitsOnly) {
  Gravar(2, "", 0);
  auto d = Dialogo();
  // The blank is dropped: "meu proxy.local" becomes "meuproxy.local".
  QTest::keyClicks(d->EditServidor(), "meu proxy.local");
  EXPECT_EQ(d->EditServidor()->text(), "meuproxy.local");
  // Only the digits 8, 0, 8 and 0 survive the letter, the minus, the blank and the dot, giving
  // "8080".
  QTest::keyClicks(d->EditPorta(), "8a0-8 0.");
  EXPECT_EQ(d->EditPorta()->text(), "8080");
  QTest::keyClick(d->EditPorta(), Qt::Key_Backspace);
  EXPECT_EQ(d->EditPorta()->text(), "808");
}

TEST_F(ProxyDialog, ManualModeRefusesAnEmptyServerOrABadPortAndSavesNothing) {
  struct Case {
    const char* server;
    const char* port;
    const char* aviso;
    bool focoNoServidor;
  };
  // A server of blanks counts as empty; "0" and a number far past the port range are refused like
  // an empty port; focoNoServidor tells which field must hold the focus after the warning.
  const Case cases[] = {
      {"", "3128", "Preencha o endereço do servidor.", true},
      {"   ", "3128", "Preencha o endereço do servidor.", true},
      {"proxy.local", "", "Informe um número de porta válido.", false},
      {"proxy.local", "0", "Informe um número de porta válido.", false},
      {"proxy.local", "99999999999", "Informe um número de porta válido.", false},
  };
  for (const auto& c : cases) {
    // Cleared so each case sees only its own warning.
    dialogs_->messages.clear();
    auto d = Dialogo();
    QTest::mouseClick(d->RadioManual(), Qt::LeftButton);
    d->EditServidor()->setText(QString::fromUtf8(c.server));
    d->EditPorta()->setText(QString::fromUtf8(c.port));
    // accept() runs the same checks as OK; a refusal keeps the dialog open.
    d->accept();
    EXPECT_EQ(dialogs_->Texts(TMsgDlgType::mtWarning), (std::vector<std::string>{c.aviso})) << c.server << c.port;
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->focusWidget(), c.focoNoServidor ? d->EditServidor() : d->EditPorta()) << c.port;
    // This test stores no settings first, so any file at IniPath would have come from the dialog.
    EXPECT_FALSE(fs::exists(IniPath()));
  }
}

TEST_F(ProxyDialog, OkSavesTheTickedModeAndTheFieldsAsTheyStand) {
  // Direct mode keeps a stored server and port.
  Gravar(2, "proxy.local", 3128);
  {
    auto d = Dialogo();
    QTest::mouseClick(d->RadioDireta(), Qt::LeftButton);
    d->accept();
    EXPECT_FALSE(d->isVisible());
  }
  // The stored server and port are written unchanged even though direct mode does not use them.
  EXPECT_EQ(ReadRaw(IniPath()), "[Proxy]\nMode=0\nServer=proxy.local\nPort=3128\n");
  // Automatic mode does not check the fields; a port that is no number is stored as 0.
  {
    auto d = Dialogo();
    QTest::mouseClick(d->RadioAutomatica(), Qt::LeftButton);
    // An empty port is accepted here and stored as 0.
    d->EditPorta()->setText(QString());
    d->accept();
  }
  EXPECT_EQ(ReadRaw(IniPath()), "[Proxy]\nMode=1\nServer=proxy.local\nPort=0\n");
  // Manual mode: the server as typed, not trimmed.
  {
    auto d = Dialogo();
    QTest::mouseClick(d->RadioManual(), Qt::LeftButton);
    d->EditServidor()->setText(QStringLiteral(" outro.local"));
    d->EditPorta()->setText(QStringLiteral("8080"));
    d->accept();
  }
  TProxySettings lido;
  EXPECT_EQ(lido.ProxyMode(), 2);
  EXPECT_EQ(lido.Port(), 8080);
  // " outro.local" is 12 characters, so find returns 1, which is 12 minus the 11 of "outro.local".
  EXPECT_EQ(lido.Server().find("outro.local"), lido.Server().size() - 11);
  // "Cancelar" writes nothing.
  const std::string antes = ReadRaw(IniPath());
  {
    auto d = Dialogo();
    QTest::mouseClick(d->RadioDireta(), Qt::LeftButton);
    // reject() is the Cancelar path; the file is then compared byte for byte.
    d->reject();
  }
  EXPECT_EQ(ReadRaw(IniPath()), antes);
  // No path in this test, OK or Cancelar, raises any message.
  EXPECT_TRUE(dialogs_->messages.empty());
}

}  // namespace
}  // namespace quelvar
