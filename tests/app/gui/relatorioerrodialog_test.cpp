// The crash dialog: its texts, its actions, and the send of its report to a stub of the log service.
#include "app/gui/relatorioerrodialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../services/stub_server.h"
#include "app/core/backgroundwork.h"
#include "app/core/http.h"
#include "app/services/httpclient.h"
#include "gui_fixture.h"

namespace quelvar {
namespace {

using test::WriteRaw;

// Counts the times a widget is shown.
class ShowCounter : public QObject {
public:
  int shown = 0;

protected:
  // Returning false lets every event go on to the widget, so counting never changes its behaviour.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) ++shown;
    return false;
  }
};

class CrashDialog : public test::SettingsTest {
protected:
  void SetUp() override {
    SettingsTest::SetUp();
    std::filesystem::create_directories(ProductFolder());
    // Every HTTP client is a real Qt client, so a send truly reaches the stub server or the closed
    // port.
    THttpClients::SetFactory([](bool useProxy) -> std::shared_ptr<IHttpClient> {
      return std::make_shared<TQtHttpClient>(useProxy, THttpClientOptions{300000, 300000});
    });
    dialogs_ = std::make_shared<test::FakeDialogs>();
    // One report serves every dialog a test makes, so its text and CallstackCrc can be compared
    // with what the dialog shows and sends.
    report_ = TCrashReport::FromException(EQuelvarException("Arquivo ilegível."));
  }
  void TearDown() override {
    // The dialog goes first, then the shared background queue is drained, and only then is the
    // factory cleared, so queued work that runs during the wait still has it.
    delete dialog_;
    ASSERT_TRUE(TBackgroundQueue::Shared().WaitIdle(std::chrono::minutes(5)));
    THttpClients::SetFactory(nullptr);
    SettingsTest::TearDown();
  }

  // Overwrites the whole ini, leaving only the [Servicos] section with ApiUrl.
  void PointLogAt(const std::string& api) { WriteRaw(IniPath(), "[Servicos]\nApiUrl=" + api + "\n"); }

  // Deletes the previous dialog so each case starts fresh; the default message ends its first line
  // with "\r\n".
  TFRelatorioErro* Make(const std::string& message = "Arquivo ilegível.\r\nTente outro.") {
    delete dialog_;
    dialog_ = new TFRelatorioErro(message, report_, dialogs_);
    dialog_->show();
    QApplication::processEvents();
    return dialog_;
  }

  std::shared_ptr<test::FakeDialogs> dialogs_;
  TCrashReport report_;
  // Owned here, freed by the next Make or by TearDown.
  TFRelatorioErro* dialog_ = nullptr;
};

TEST_F(CrashDialog, ShowsTheExceptionsOwnTextTheFiveActionsAndTheReportOnDemand) {
  Make();
  EXPECT_EQ(dialog_->windowTitle(), "QuelvarTISS");
  // The "\r\n" of the message is shown as "\n".
  EXPECT_EQ(dialog_->Mensagem()->text(), "Arquivo ilegível.\nTente outro.");
  const std::vector<std::string> captions = {
      dialog_->BotaoEnviar()->text().toStdString(), dialog_->BotaoMostrar()->text().toStdString(),
      dialog_->BotaoContinuar()->text().toStdString(), dialog_->BotaoReiniciar()->text().toStdString(),
      dialog_->BotaoFechar()->text().toStdString()};
  EXPECT_EQ(captions, (std::vector<std::string>{"enviar relatório", "mostrar relatório de erro", "continuar",
                                                "reiniciar", "fechar"}));
  // The report stays hidden until the first click on Mostrar; the second click hides it and the
  // dialog stays open.
  EXPECT_FALSE(dialog_->Relatorio()->isVisible());
  QTest::mouseClick(dialog_->BotaoMostrar(), Qt::LeftButton);
  EXPECT_TRUE(dialog_->Relatorio()->isVisible());
  EXPECT_EQ(dialog_->Relatorio()->toPlainText().toStdString(), report_.Text());
  EXPECT_NE(report_.Text().find("exception message  : Arquivo ilegível."), std::string::npos);
  QTest::mouseClick(dialog_->BotaoMostrar(), Qt::LeftButton);
  EXPECT_FALSE(dialog_->Relatorio()->isVisible());
  EXPECT_TRUE(dialog_->isVisible());

  // Without a text of its own the exception gets the default one.
  Make("");
  EXPECT_EQ(dialog_->Mensagem()->text(), "Ocorreu um erro no sistema.");
}

TEST_F(CrashDialog, EachWayOutTellsWhatTheUserChose) {
  struct Case {
    const char* how;
    std::function<void(TFRelatorioErro*)> leave;
    TEscolhaErro expected;
  };
  // The window's close and Esc both count as Continuar.
  const std::vector<Case> cases = {
      {"continuar", [](TFRelatorioErro* d) { QTest::mouseClick(d->BotaoContinuar(), Qt::LeftButton); },
       TEscolhaErro::Continuar},
      {"reiniciar", [](TFRelatorioErro* d) { QTest::mouseClick(d->BotaoReiniciar(), Qt::LeftButton); },
       TEscolhaErro::Reiniciar},
      {"fechar", [](TFRelatorioErro* d) { QTest::mouseClick(d->BotaoFechar(), Qt::LeftButton); }, TEscolhaErro::Fechar},
      {"the window's close", [](TFRelatorioErro* d) { d->close(); }, TEscolhaErro::Continuar},
      {"Esc", [](TFRelatorioErro* d) { QTest::keyClick(d, Qt::Key_Escape); }, TEscolhaErro::Continuar},
  };
  for (const auto& c : cases) {
    Make();
    c.leave(dialog_);
    EXPECT_FALSE(dialog_->isVisible()) << c.how;
    EXPECT_EQ(dialog_->Escolha(), c.expected) << c.how;
  }
  // No way out raises any message.
  EXPECT_TRUE(dialogs_->messages.empty());
}

TEST_F(CrashDialog, SendingTheReportReachesTheLogServiceAndSaysSo) {
  test::StubServer stub;
  // The handler leaves the response untouched, which the dialog takes as a successful send; the
  // stub records the request.
  stub.Server().Post("/tiss/log/LogGeralService/Log", [](const httplib::Request&, httplib::Response&) {});
  PointLogAt(stub.Url());
  Make();
  // Installed before the click so the single showing of the wait box is counted.
  ShowCounter counter;
  dialog_->Aguarde()->installEventFilter(&counter);
  EXPECT_EQ(dialog_->Aguarde()->windowTitle(), "Informação");
  EXPECT_NE(dialog_->Aguarde()->findChild<QLabel*>("lblAguarde"), nullptr);
  EXPECT_EQ(dialog_->Aguarde()->findChild<QLabel*>("lblAguarde")->text(), "Por favor, aguarde um momento...");

  QTest::mouseClick(dialog_->BotaoEnviar(), Qt::LeftButton);

  // Sent at once, on the user's request, under the wait box.
  ASSERT_EQ(stub.Requests().size(), 1u);
  // The body is JSON carrying the type tag, the callstack CRC as Subtipo and the full report text
  // as Historico.
  const auto body = nlohmann::json::parse(stub.Requests()[0].body);
  EXPECT_EQ(body["Tipo"], "MADEXCEPT");
  EXPECT_EQ(body["Subtipo"], report_.CallstackCrc());
  EXPECT_FALSE(report_.CallstackCrc().empty());
  EXPECT_EQ(body["Historico"], report_.Text());
  // The wait box is shown exactly once and is hidden again before the success message appears.
  EXPECT_EQ(counter.shown, 1);
  EXPECT_FALSE(dialog_->Aguarde()->isVisible());
  ASSERT_EQ(dialogs_->messages.size(), 1u);
  EXPECT_EQ(dialogs_->messages[0].text, "Relatório enviado o suporte do Quelvar com sucesso.");
  EXPECT_EQ(dialogs_->messages[0].type, TMsgDlgType::mtInformation);
  // The dialog stays for the user's next choice.
  EXPECT_TRUE(dialog_->isVisible());
}

TEST_F(CrashDialog, AFailedSendShowsTheErrorNeverASuccess) {
  test::StubServer failing;
  failing.Server().Post("/tiss/log/LogGeralService/Log",
                        [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
  struct Case {
    const char* how;
    std::string ini;
    std::string expected;  // the whole text, or its first line when the rest is the network's
  };
  // Three failures: an ini with no ApiUrl at all, an HTTP 500 from the service, and a port where
  // nothing listens; for the last two only the first line of the error is fixed.
  const std::vector<Case> cases = {
      {"no service host", "[Proxy]\nMode=0\n",
       "Erro ao enviar o Relatório.\r\nO endereço do serviço de registro (ApiUrl) não está configurado."},
      {"the service fails", "[Servicos]\nApiUrl=" + failing.Url() + "\n", "Erro ao enviar o Relatório.\r\n"},
      {"nobody listens",
       "[Servicos]\nApiUrl=http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "\n",
       "Erro ao enviar o Relatório.\r\n"},
  };
  for (const auto& c : cases) {
    // Each case's ini replaces the file wholly, so no setting carries over from the case before.
    WriteRaw(IniPath(), c.ini);
    dialogs_->messages.clear();
    Make();
    QTest::mouseClick(dialog_->BotaoEnviar(), Qt::LeftButton);
    ASSERT_EQ(dialogs_->messages.size(), 1u) << c.how;
    const auto& shown = dialogs_->messages[0];
    EXPECT_EQ(shown.type, TMsgDlgType::mtError) << c.how;
    EXPECT_EQ(shown.text.substr(0, c.expected.size()), c.expected) << c.how;
    // The error always says more than its heading, even when the rest comes from the network.
    EXPECT_GT(shown.text.size(), std::string("Erro ao enviar o Relatório.\r\n").size()) << c.how;
    // The wait box is hidden again after a failure as well.
    EXPECT_FALSE(dialog_->Aguarde()->isVisible()) << c.how;
  }
}

}  // namespace
}  // namespace quelvar
