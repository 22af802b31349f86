// The update dialog's pages driven by a stub of the vendor's website: the list, the download with its
// progress, a failed download, "Tentar novamente", the mandatory question and a cancelled download.
#include "app/gui/atualizacaodialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "../services/stub_server.h"
#include "app/core/backgroundwork.h"
#include "app/core/http.h"
#include "app/core/versao.h"
#include "app/services/httpclient.h"
#include "gui_fixture.h"

namespace quelvar {
namespace {

namespace fs = std::filesystem;
using test::ReadRaw;
using test::WriteRaw;

// Builds an RVersion in the aggregate's field order: version, date, notes, download link, then the
// mandatory flag. The flag defaults to false, so only the mandatory test passes it.
RVersion Versao(const std::string& versao, const std::string& data, const std::string& notas,
                const std::string& link, bool mandatory = false) {
  return {versao, data, notas, link, mandatory};
}

// Each test gets a settings folder whose ini points at the stub server, an HTTP client factory and
// a fake dialog service. The fake records the questions asked and answers them from queued
// replies.
class UpdateWindow : public test::SettingsTest {
protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // The product folder must exist before the ini and the downloaded installer are written into
    // it.
    fs::create_directories(ProductFolder());
    // ApiUrl and SiteUrl both point at the stub, so the update list, the downloads and the event
    // log all reach one local server. The tests read that server's requests back.
    WriteRaw(IniPath(), "[Servicos]\nApiUrl=" + stub_.Url() + "\nSiteUrl=" + stub_.Url() + "\n");
    // Every client the code asks for is a TQtHttpClient built with the requested proxy flag and
    // the options {300000, 300000}.
    THttpClients::SetFactory([](bool useProxy) -> std::shared_ptr<IHttpClient> {
      return std::make_shared<TQtHttpClient>(useProxy, THttpClientOptions{300000, 300000});
    });
    // Gives the event log a route that does nothing, so each reported event finds a handler.
    // Events() later reads these requests back from the stub.
    stub_.Server().Post("/tiss/log/LogGeralService/Log", [](const httplib::Request&, httplib::Response&) {});
    dialogs_ = std::make_shared<test::FakeDialogs>();
  }
  void TearDown() override {
    // Set before anything is torn down, so a stub handler still inside its wait loop returns and
    // the transfer can end.
    release_ = true;
    // A test that never called Open leaves dialog_ null, and deleting null does nothing.
    delete dialog_;
    // Queued background work, such as downloads and event posts, must finish before the factory
    // and the settings folder are reset under it.
    ASSERT_TRUE(TBackgroundQueue::Shared().WaitIdle(std::chrono::minutes(5)));
    THttpClients::SetFactory(nullptr);
    SettingsTest::TearDown();
  }

  // Always reports a new version. The whole check counts as mandatory when any listed version is:
  // flags {false, true} give Mandatory true.
  TVerificacaoPtr Check(std::vector<RVersion> versoes) {
    auto v = std::make_shared<TVerificacaoAtualizacao>();
    v->NovaVersao = true;
    v->Mandatory = std::any_of(versoes.begin(), versoes.end(), [](const RVersion& r) { return r.mandatory; });
    v->Versoes = std::move(versoes);
    return v;
  }

  void Open(const TVerificacaoPtr& check) {
    // The opener only records URLs, so links and "Abrir a pasta" can be asserted without launching
    // anything. Because the page signal is connected after construction, pages_ misses the page
    // the dialog starts on.
    dialog_ = new TFAtualizacao(check, dialogs_, [this](const QUrl& url) { opened_.push_back(url); });
    // Every page the dialog goes through.
    QObject::connect(dialog_->Paginas(), &QStackedWidget::currentChanged, dialog_,
                     [this] { pages_.push_back(dialog_->PaginaAtual().toStdString()); });
    // Showing and then processing events lays out the window, so visibility checks and clicks act
    // on a real on-screen dialog.
    dialog_->show();
    QApplication::processEvents();
  }

  template <class T>
  T* Child(const char* name) const {
    // Looks the widget up by its objectName. When it is absent, the failure names it so the report
    // shows which widget was missing.
    T* child = dialog_->findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  std::string Text(const char* label) const { return Child<QLabel>(label)->text().toStdString(); }
  void Click(const char* button) { QTest::mouseClick(Child<QPushButton>(button), Qt::LeftButton); }
  bool WaitForPage(const char* page, int ms = 300000) {
    // Polls the current page name while processing events. It returns false after ms milliseconds,
    // so callers can ASSERT on it.
    return QTest::qWaitFor([&] { return dialog_->PaginaAtual() == QLatin1String(page); }, ms);
  }
  // The final name the download is saved under, inside the product folder.
  fs::path Installer() const { return ProductFolder() / "atualizador.exe"; }

  std::vector<std::string> Events() {
    // Waits for the background queue first, because events are posted from workers and may not
    // have reached the stub yet.
    EXPECT_TRUE(TBackgroundQueue::Shared().WaitIdle(std::chrono::minutes(5)));
    std::vector<std::string> events;
    for (const auto& r : stub_.Requests()) {
      // Only log posts count; downloads and update-list requests to the same stub are skipped.
      if (r.path != "/tiss/log/LogGeralService/Log") continue;
      const auto body = nlohmann::json::parse(r.body);
      // Each event becomes "Tipo/Subtipo" in request order. A missing key adds an empty string on
      // its side of the slash.
      events.push_back(body.value("Tipo", "") + "/" + body.value("Subtipo", ""));
    }
    return events;
  }

  // Before the server, which goes first: its handlers may still read it while it stops.
  std::atomic<bool> release_{false};
  test::StubServer stub_;
  std::shared_ptr<test::FakeDialogs> dialogs_;
  // Owned here: deleted in TearDown, and before each reopen in the retry test.
  TFAtualizacao* dialog_ = nullptr;
  // Every URL handed to the opener, in order.
  std::vector<QUrl> opened_;
  // The page name after each switch of the stacked widget.
  std::vector<std::string> pages_;
};

TEST_F(UpdateWindow, OpensOnTheNewVersionsWithTheirNotes) {
  // The notes are split on '|': each item goes on an indented line, ending with ';' or, for the
  // last, '.'. A version with empty notes keeps only its heading line.
  Open(Check({Versao("99.1.0", "02/02/2099", "Nova tela|Correções", stub_.Url("/a.bin")),
              Versao("99.0.0", "01/01/2099", "", stub_.Url("/b.bin"))}));
  EXPECT_EQ(dialog_->windowTitle(), "Atualização do Quelvar TISS");
  EXPECT_EQ(dialog_->PaginaAtual(), "nova_versao");
  EXPECT_EQ(Text("lblHeadline"),
            "A versão 99.1.0 está agora disponível (você tem a versão " + VersaoSistema() + ").");
  EXPECT_EQ(Child<QPlainTextEdit>("memoNotas")->toPlainText().toStdString(),
            "Versão 99.1.0 lançada em 02/02/2099:\n   Nova tela;\n   Correções.\nVersão 99.0.0 lançada em 01/01/2099:");
  EXPECT_TRUE(Child<QPlainTextEdit>("memoNotas")->isReadOnly());
  EXPECT_TRUE(Child<QPushButton>("btnLembrar")->isVisible());
  EXPECT_EQ(Child<QPushButton>("btnBaixar")->text(), "Baixar / Instalar");

  // The site's download page.
  QTest::mouseClick(Child<QLabel>("lblLinkSite"), Qt::LeftButton);
  ASSERT_EQ(opened_.size(), 1u);
  // The site link opens the /download/ path of SiteUrl, not the version's own download link.
  EXPECT_EQ(opened_[0].toString().toStdString(), stub_.Url("/download/"));

  // Not mandatory: "Lembrar Mais Tarde" closes without a question.
  Click("btnLembrar");
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_FALSE(dialog_->FecharPrograma());
  EXPECT_TRUE(dialogs_->questions.empty());
  // Dismissing a non-mandatory update logs exactly one event.
  EXPECT_EQ(Events(), (std::vector<std::string>{"ATUALIZACAO/LEMBRAR MAIS TARDE"}));
}

TEST_F(UpdateWindow, DownloadsWithProgressAndEndsSayingWhereTheFileIs) {
  // 300 × 1024 bytes, so the received label reads "300,00 KB / 300,00 KB", with a decimal comma.
  const std::string installer(300 * 1024, 'x');
  stub_.Server().Get("/instalador.bin", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(installer, "application/octet-stream");
  });
  Open(Check({Versao("99.1.0", "", "", stub_.Url("/instalador.bin"))}));
  // A stale file under the final name, which the download is expected to replace completely.
  WriteRaw(Installer(), "um arquivo antigo");

  Click("btnBaixar");
  ASSERT_TRUE(WaitForPage("concluido"));
  EXPECT_EQ(ReadRaw(Installer()), installer);
  // The click goes to "carregando" before the transfer page.
  EXPECT_EQ(pages_.front(), "carregando");
  EXPECT_NE(std::find(pages_.begin(), pages_.end(), "baixando"), pages_.end());
  EXPECT_EQ(pages_.back(), "concluido");
  EXPECT_EQ(Text("lblRecebidos"), "300,00 KB / 300,00 KB");
  EXPECT_EQ(Child<QProgressBar>("pbProgresso")->value(), 100);
  EXPECT_EQ(Text("lblConcluidoTitulo"), "Download concluído!");
  EXPECT_EQ(Text("lblConcluidoTexto"), "O arquivo foi salvo em " + Installer().string() + ".");
  // No installer runs here: the button opens the file's folder.
  ASSERT_TRUE(Child<QPushButton>("btnAbrirPasta")->isVisible());
  EXPECT_EQ(Child<QPushButton>("btnAbrirPasta")->text(), "Abrir a pasta do arquivo");
  Click("btnAbrirPasta");
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(opened_[0], QUrl::fromLocalFile(QString::fromStdString(ProductFolder().string())));
  // The saved file keeps some permissions, but not the owner's execute bit: it is saved, not made
  // runnable.
  EXPECT_FALSE(fs::status(Installer()).permissions() == fs::perms::none);
  EXPECT_EQ(fs::status(Installer()).permissions() & fs::perms::owner_exec, fs::perms::none);
  EXPECT_EQ(Events(), (std::vector<std::string>{"ATUALIZACAO/BAIXAR/INSTALAR"}));
}

TEST_F(UpdateWindow, ADownloadOfUnknownLengthRunsTheMarqueeUntilItEnds) {
  stub_.Server().Get("/instalador.bin", [&](const httplib::Request&, httplib::Response& res) {
    // A chunked reply carries no length, so the dialog cannot know the total size.
    res.set_chunked_content_provider("application/octet-stream", [&](size_t offset, httplib::DataSink& sink) {
      // The first call sends 20000 bytes. Later calls wait until release_ is set, or for 30000 ×
      // 10 ms at most, and then end the body.
      if (offset == 0) {
        const std::string part(20000, 'a');
        sink.write(part.data(), part.size());
        return true;
      }
      for (int i = 0; i < 30000 && !release_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      sink.done();
      return true;
    });
  });
  Open(Check({Versao("99.1.0", "", "", stub_.Url("/instalador.bin"))}));
  Click("btnBaixar");
  ASSERT_TRUE(WaitForPage("baixando"));
  // The start of the transfer shows "0 / ?" with the bar still at 0..100; the marquee runs from the
  // first bytes received, which may come in a later event.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Child<QProgressBar>("pbProgresso")->maximum() == 0; }, 300000));
  // Only the label's last four characters are fixed; the received count before them depends on
  // timing.
  EXPECT_EQ(Text("lblRecebidos").substr(Text("lblRecebidos").size() - 4), " / ?");
  EXPECT_EQ(Text("lblAvisoBaixando"),
            "A atualização será salva na pasta do Quelvar TISS; a instalação não é feita automaticamente.");
  EXPECT_FALSE(fs::exists(Installer()));  // nothing under the final name before the whole file is there
  // Lets the provider end the body, so the download completes with just the first 20000 bytes.
  release_ = true;
  ASSERT_TRUE(WaitForPage("concluido"));
  EXPECT_EQ(ReadRaw(Installer()), std::string(20000, 'a'));
}

TEST_F(UpdateWindow, AFailedDownloadShowsTheErrorAndLeavesNoFile) {
  // No handler serves /faltando.bin, so the stub answers 404 Not Found.
  Open(Check({Versao("99.1.0", "", "", stub_.Url("/faltando.bin"))}));
  // A stale installer is present too; the failure must not leave it behind either.
  WriteRaw(Installer(), "um arquivo antigo");
  Click("btnBaixar");
  ASSERT_TRUE(WaitForPage("erro"));
  EXPECT_EQ(Text("lblErroTitulo"), "Erro!");
  EXPECT_EQ(Text("lblErroTexto"), "Erro ao baixar a atualização.\nCódigo: 404\nErro: Not Found");
  EXPECT_FALSE(fs::exists(Installer()));
  EXPECT_TRUE(Child<QPushButton>("btnTentar")->isVisible());
  EXPECT_TRUE(Child<QPushButton>("btnCancelar")->isVisible());
  Click("btnCancelar");
  EXPECT_FALSE(dialog_->isVisible());
}

TEST_F(UpdateWindow, TryingAgainChecksAnewAndShowsWhatItFound) {
  // One retry case: the update list the stub serves, the page the retry should reach, and the
  // texts expected on that page.
  struct Case {
    const char* lista;  // the update list the site gives; empty: none (404)
    const char* page;
    std::string title;
    std::string second;
  };
  const std::string atual = VersaoSistema();
  // A newer version leads to the version list; no list (404) leads to a connection error; a
  // version older than the running one leads to "up to date".
  const std::vector<Case> cases = {
      {"[99.2.0]\ndata=03/03/2099\nnovidades=Mais rápido\nmandatory=0\n", "nova_versao", "", ""},
      {"", "erro", "Erro!", "Erro ao estabelecer conexão com o servidor de atualizações.\nCódigo: 404\nErro: Not Found"},
      {"[0.0.1]\nmandatory=0\n", "concluido", "O Quelvar TISS está atualizado.",
       "Versão " + atual + " é a mais recente disponível."},
  };
  // The stub handler runs on the server's thread while the loop changes lista, so both sides take
  // this lock.
  std::mutex mutex;
  std::string lista;
  stub_.Server().Get("/atualizacoes/quelvartiss.txt", [&](const httplib::Request&, httplib::Response& res) {
    std::lock_guard lock(mutex);
    if (lista.empty()) {
      res.status = 404;
    } else {
      res.set_content(lista, "text/plain");
    }
  });
  for (const auto& c : cases) {
    {
      std::lock_guard lock(mutex);
      lista = c.lista;
    }
    // Every case starts from a fresh dialog and an empty page history.
    delete dialog_;
    pages_.clear();
    // The download always fails with 404, which puts the dialog on the error page that "Tentar
    // novamente" is on.
    Open(Check({Versao("99.1.0", "", "", stub_.Url("/faltando.bin"))}));
    Click("btnBaixar");
    ASSERT_TRUE(WaitForPage("erro")) << c.lista;
    Click("btnTentar");
    // Read right after the click, without waiting: the switch to "carregando" happens
    // synchronously, before the new check answers.
    EXPECT_EQ(dialog_->PaginaAtual(), "carregando") << c.lista;
    ASSERT_TRUE(WaitForPage(c.page)) << c.lista;
    if (std::string(c.page) == "nova_versao") {
      EXPECT_EQ(Text("lblHeadline"), "A versão 99.2.0 está agora disponível (você tem a versão " + atual + ").");
      EXPECT_EQ(Child<QPlainTextEdit>("memoNotas")->toPlainText().toStdString(),
                "Versão 99.2.0 lançada em 03/03/2099:\n   Mais rápido.");
      // The served list gives no link for 99.2.0, so the model has no download link.
      EXPECT_EQ(dialog_->Modelo().LinkDownload(), "");
    } else if (std::string(c.page) == "erro") {
      EXPECT_EQ(Text("lblErroTitulo"), c.title);
      EXPECT_EQ(Text("lblErroTexto"), c.second);
    } else {
      EXPECT_EQ(Text("lblConcluidoTitulo"), c.title);
      EXPECT_EQ(Text("lblConcluidoTexto"), c.second);
      // Nothing was downloaded, so there is no folder to open.
      EXPECT_FALSE(Child<QPushButton>("btnAbrirPasta")->isVisible());
    }
  }
}

TEST_F(UpdateWindow, AMandatoryVersionAsksBeforeClosingAndARefusalClosesTheProgram) {
  Open(Check({Versao("99.1.0", "", "", stub_.Url("/a.bin"), true)}));
  // A mandatory version cannot be put off, so the remind-later button is hidden.
  EXPECT_FALSE(Child<QPushButton>("btnLembrar")->isVisible());

  // Yes: the user goes on with the update.
  dialogs_->simNao.push_back(true);
  QTest::keyClick(dialog_, Qt::Key_Escape);
  EXPECT_TRUE(dialog_->isVisible());
  EXPECT_FALSE(dialog_->FecharPrograma());
  ASSERT_EQ(dialogs_->questions.size(), 1u);
  EXPECT_EQ(dialogs_->questions[0],
            "Confirmação|Uma nova versão está disponível e o quelvar precisa ser atualizado para continuar. "
            "Atualizar agora?");

  // No: the window closes and the program is to close.
  dialogs_->simNao.push_back(false);
  // The queued No answers the question close() raises: the window closes, and FecharPrograma
  // reports that the program should close as well.
  dialog_->close();
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_TRUE(dialog_->FecharPrograma());
  EXPECT_EQ(dialogs_->questions.size(), 2u);
}

TEST_F(UpdateWindow, CancellingTheDownloadStopsItAndLeavesNoFile) {
  stub_.Server().Get("/instalador.bin", [&](const httplib::Request&, httplib::Response& res) {
    // The reply declares 1000000 bytes but sends only 10000 of them. It then holds the transfer
    // until release_ is set, or for at most 30000 × 10 ms, and fails it.
    res.set_content_provider(1000000, "application/octet-stream",
                             [&](size_t offset, size_t, httplib::DataSink& sink) {
                               if (offset > 0) {
                                 for (int i = 0; i < 30000 && !release_; ++i)
                                   std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                 return false;
                               }
                               const std::string part(10000, 'b');
                               sink.write(part.data(), part.size());
                               return true;
                             });
  });
  Open(Check({Versao("99.1.0", "", "", stub_.Url("/instalador.bin"))}));
  Click("btnBaixar");
  // 10000 of 1000000 bytes makes the bar read 1, which shows that the first chunk has arrived.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Child<QProgressBar>("pbProgresso")->value() == 1; }, 300000));
  EXPECT_EQ(Child<QPushButton>("btnCancelarDownload")->text(), "Cancelar o download [ESC]");
  Click("btnCancelarDownload");
  // Cancelling hides the dialog without asking anything and without asking the program to close.
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_FALSE(dialog_->FecharPrograma());
  // Gives the cancelled transfer time to clean up. After that, neither the final file nor any
  // other file with "atualizador" in its name may remain.
  QTest::qWait(100);
  EXPECT_FALSE(fs::exists(Installer()));
  for (const auto& entry : fs::directory_iterator(ProductFolder()))
    EXPECT_EQ(entry.path().filename().string().find("atualizador"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace quelvar
