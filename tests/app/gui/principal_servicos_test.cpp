// The main window's services against a stub of the vendor's web service and website: the off-state with
// no host, the message job with its caption and notice, the update checks, and the crash reports.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "../services/stub_server.h"
#include "app/core/backgroundwork.h"
#include "app/core/crashreport.h"
#include "app/core/dataservice.h"
#include "app/core/http.h"
#include "app/core/versao.h"
#include "app/services/httpclient.h"
#include "principal_fixture.h"

extern char** environ;

namespace quelvar {
namespace {

namespace fs = std::filesystem;
using test::ReadRaw;
using test::WriteRaw;

const char* const kValido = "app/lote_sp_sadt_valido_3_00_01.xml";

std::string Mensagem(const std::string& id, const std::string& assunto) {
  return R"({"Id": ")" + id + R"(", "Publicada": true, "Categoria": "Mensagem", "Prioridade": "Normal",
    "Remetente": "Suporte", "DataHora": "2024-05-01T10:00:00", "Assunto": ")" + assunto + R"(",
    "TipoConteudo": "Text", "Conteudo": "Olá", "LinkLabel": "", "LinkUrl": ""})";
}

// Throws from its event handler with the text it was given.
class Lancador : public QObject {
public:
  static constexpr QEvent::Type kFalha = static_cast<QEvent::Type>(QEvent::User + 7);
  std::string texto;
  bool recusa = false;  // a service's refusal instead

protected:
  bool event(QEvent* event) override {
    if (event->type() == kFalha) {
      if (recusa) throw ERequestError(500, "Internal Server Error", texto);
      throw EQuelvarException(texto);
    }
    return QObject::event(event);
  }
};

class Servicos : public test::PrincipalTest {
protected:
  // What the window finds when it starts: the hosts in its ini, the stub's answers.
  void AntesDeCriar() override {
    std::filesystem::create_directories(ProductFolder());
    if (configurar_) WriteRaw(IniPath(), "[Servicos]\nApiUrl=" + stub_.Url() + "\nSiteUrl=" + stub_.Url() + "\n");
    stub_.Server().Post("/tiss/log/LogGeralService/Log", [](const httplib::Request&, httplib::Response&) {});
    stub_.Server().Post("/tiss/log/LogGeralService/ValidacaoInfo",
                        [](const httplib::Request&, httplib::Response&) {});
    stub_.Server().Get("/tiss/util/MensagemService/Mensagem", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      std::string list = "[";
      for (size_t i = 0; i < mensagens_.size(); ++i) list += (i ? "," : "") + mensagens_[i];
      res.set_content(list + "]", "application/json");
    });
    stub_.Server().Get("/atualizacoes/quelvartiss.txt", [this](const httplib::Request&, httplib::Response& res) {
      // Held until the test lets it go (at the latest when it ends), however long the test takes to get there.
      for (int i = 0; i < 60000 && !liberarLista_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      std::lock_guard lock(mutex_);
      if (lista_.empty()) {
        res.status = 404;
      } else {
        res.set_content(lista_, "text/plain");
      }
    });
    THttpClients::SetFactory([this](bool useProxy) -> std::shared_ptr<IHttpClient> {
      ++clientes_;
      return std::make_shared<TQtHttpClient>(useProxy, THttpClientOptions{300000, 300000});
    });
  }
  void TearDown() override {
    liberarLista_ = true;
    delete principal_.data();
    Settle();
    ASSERT_TRUE(TBackgroundQueue::Shared().WaitIdle(std::chrono::seconds(10)));
    THttpClients::SetFactory(nullptr);
    PrincipalTest::TearDown();
  }

  void Lista(const std::string& lista) {
    std::lock_guard lock(mutex_);
    lista_ = lista;
  }
  // The start-up check has answered (and its checker is gone).
  bool CheckDone() {
    return QTest::qWaitFor([&] {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return principal_->VerificadorInicio() == nullptr;
    }, 60000);
  }
  // The events sent, "Tipo/Subtipo/Historico", sorted (two workers send them).
  std::vector<std::string> Events() {
    EXPECT_TRUE(TBackgroundQueue::Shared().WaitIdle(std::chrono::seconds(10)));
    std::vector<std::string> events;
    for (const auto& r : stub_.Requests()) {
      if (r.path != "/tiss/log/LogGeralService/Log") continue;
      const auto body = nlohmann::json::parse(r.body);
      events.push_back(body.value("Tipo", "") + "/" + body.value("Subtipo", "") + "/" + body.value("Historico", ""));
    }
    std::sort(events.begin(), events.end());
    return events;
  }
  int Requests(const std::string& path) const {
    int n = 0;
    for (const auto& r : stub_.Requests()) n += r.path == path;
    return n;
  }
  // A text no exception of this run had yet: each exception is shown in full only the first time.
  static std::string Unico(const std::string& texto) {
    static int n = 0;
    return texto + " (" + std::to_string(++n) + ")";
  }
  // An exception thrown from an event handler, as the program meets it.
  void Lancar(const std::string& texto, bool recusa = false) {
    Lancador lancador;
    lancador.texto = texto;
    lancador.recusa = recusa;
    QEvent falha(Lancador::kFalha);
    QApplication::sendEvent(&lancador, &falha);
  }

  bool configurar_ = true;
  std::atomic<bool> liberarLista_{true};
  std::atomic<int> clientes_{0};
  test::StubServer stub_;
  std::mutex mutex_;
  std::vector<std::string> mensagens_;
  std::string lista_;
};

class SemServidor : public Servicos {
protected:
  void AntesDeCriar() override {
    configurar_ = false;
    Servicos::AntesDeCriar();
  }
};

TEST_F(SemServidor, WithoutAServiceHostNothingOfTheNetworkIsMadeAndTheServicesStayOff) {
  QTest::qWait(200);
  EXPECT_EQ(principal_->JobMensagens(), nullptr);
  EXPECT_EQ(principal_->VerificadorInicio(), nullptr);
  EXPECT_TRUE(principal_->findChildren<TMensagensJobRunner*>().empty());
  EXPECT_TRUE(principal_->findChildren<TVerificadorAtualizacao*>().empty());
  EXPECT_TRUE(principal_->findChildren<QSystemTrayIcon*>().empty());
  EXPECT_FALSE(Acao("tbMensagens")->isVisible());
  EXPECT_TRUE(principal_->PainelSite()->text().isEmpty());

  Acao("actAtualizacoes")->trigger();
  EXPECT_EQ(dialogs_->Texts(TMsgDlgType::mtInformation),
            (std::vector<std::string>{"Nenhum servidor de atualizações está configurado."}));
  principal_->AbrirMensagens();
  EXPECT_EQ(janelas_->mensagens, 0);
  EXPECT_TRUE(principal_->findChildren<TVerificadorAtualizacao*>().empty());

  // Usage events and the runs of validated files go nowhere either.
  principal_->OpenFiles({CopyFixture(kValido, "a.xml")});
  ASSERT_TRUE(TBackgroundQueue::Shared().WaitIdle(std::chrono::seconds(10)));
  EXPECT_EQ(clientes_, 0);
  EXPECT_TRUE(stub_.Requests().empty());
}

TEST_F(Servicos, TheMessageJobRunsAtOnceAndTheCaptionAndTheNoticeFollowTheUnreadMessages) {
  // Set before the job's first run reaches the stub: the window was made in SetUp, its job runs now.
  {
    std::lock_guard lock(mutex_);
    mensagens_ = {Mensagem("m1", "Primeira"), Mensagem("m2", "Segunda")};
  }
  principal_->PararJobMensagens();
  principal_->IniciarJobMensagens();
  ASSERT_NE(principal_->JobMensagens(), nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return principal_->BotaoMensagens()->text() == "2 mensagens não lidas"; }, 60000));
  EXPECT_TRUE(Acao("tbMensagens")->isVisible());
  EXPECT_NE(principal_->BotaoMensagens()->styleSheet().indexOf("color: red"), -1);
  EXPECT_EQ(principal_->PainelSite()->text().toStdString(), stub_.Url());
  EXPECT_EQ(TDataService::QtdMensagensNaoLidas(), 2);

  // No notification area off screen: the notice is in the status bar, and a click on it opens the inbox.
  ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !principal_->statusBar()->currentMessage().isEmpty(); }, 60000));
  EXPECT_EQ(principal_->statusBar()->currentMessage(), "Você tem 2 novas mensagens. Clique aqui para abri-las");
  const int fetches = Requests("/tiss/util/MensagemService/Mensagem");
  janelas_->aoAbrirMensagens = [] {
    TDataService::MarcarComoLida("m1");
    TDataService::MarcarComoLida("m2");
  };
  QTest::mouseClick(principal_->statusBar(), Qt::LeftButton, {}, QPoint(20, 5));
  EXPECT_EQ(janelas_->mensagens, 1);
  // The list is fetched again before the inbox opens; the caption follows what was read there.
  EXPECT_EQ(Requests("/tiss/util/MensagemService/Mensagem"), fetches + 1);
  EXPECT_EQ(principal_->BotaoMensagens()->text(), "");
  EXPECT_TRUE(principal_->statusBar()->currentMessage().isEmpty());
  // The tool bar's button opens it too.
  QTest::mouseClick(principal_->BotaoMensagens(), Qt::LeftButton);
  EXPECT_EQ(janelas_->mensagens, 2);

  const std::vector<std::string> events = Events();
  for (const char* expected : {"LOGIN/OK/", "MENSAGEM/SINCRONIZACAO/2", "MENSAGEM/NOTIFICACAO/2"})
    EXPECT_NE(std::find(events.begin(), events.end(), expected), events.end()) << expected;
}

TEST_F(Servicos, AFailedStartUpCheckShowsNothing) {
  ASSERT_TRUE(CheckDone());  // the site has no list: 404
  QApplication::processEvents();
  EXPECT_TRUE(janelas_->atualizacoes.empty());
  EXPECT_TRUE(dialogs_->messages.empty());
  EXPECT_EQ(Requests("/atualizacoes/quelvartiss.txt"), 1);
}

class ServicosNovaVersao : public Servicos {
protected:
  void AntesDeCriar() override {
    Servicos::AntesDeCriar();
    // The answer waits until the test has its file open and modified.
    liberarLista_ = false;
    Lista("[99.0.0]\ndata=01/01/2099\nnovidades=Nova tela\ndownload=https://site.test/a\nmandatory=1\n");
  }
};

TEST_F(ServicosNovaVersao, ANewerVersionAtStartOpensTheDialogAndADeclinedMandatoryUpdateClosesByTheNormalRoad) {
  const std::string a = CopyFixture(kValido, "a.xml");
  principal_->OpenFiles({a});
  Digitar(principal_->EditorByFileName(a), " ");
  janelas_->recusas = {true};
  dialogs_->simNaoCancelar.push_back(TResposta::rCancelar);  // "Salvar" the file? Cancel.
  liberarLista_ = true;
  ASSERT_TRUE(CheckDone());
  ASSERT_EQ(janelas_->atualizacoes.size(), 1u);
  EXPECT_TRUE(janelas_->atualizacoes[0]->NovaVersao);
  EXPECT_TRUE(janelas_->atualizacoes[0]->Mandatory);
  EXPECT_EQ(janelas_->atualizacoes[0]->Versoes[0].versao, "99.0.0");
  Settle();
  // The close asked about the modified file and the user kept it: the program stays.
  EXPECT_EQ(dialogs_->questions.size(), 1u);
  EXPECT_TRUE(principal_->isVisible());
  EXPECT_EQ(Abertos(), 1);
  const std::vector<std::string> events = Events();
  EXPECT_NE(std::find(events.begin(), events.end(), "ATUALIZACAO/NOTIFICACAO DE NOVA VERSAO/"), events.end());

  // Declined again, and the file's changes given up: the window closes.
  janelas_->recusas = {true};
  dialogs_->simNaoCancelar.push_back(TResposta::rNao);
  principal_->MostrarAtualizacao(janelas_->atualizacoes[0]);
  Settle();
  EXPECT_EQ(dialogs_->questions.size(), 2u);
  EXPECT_FALSE(principal_->isVisible());
  EXPECT_EQ(ReadRaw(a), ReadRaw(test::Fixture(kValido)));
}

TEST_F(Servicos, TheManualCheckSaysWhatItFound) {
  ASSERT_TRUE(CheckDone());  // the start-up check failed quietly
  struct Case {
    std::string lista;
    size_t dialogos;  // update dialogs opened so far
    std::vector<std::string> info;
    std::vector<std::string> erros;
    std::string evento;
  };
  const std::vector<Case> cases = {
      {"[99.0.0]\nmandatory=0\n", 1, {}, {}, "ATUALIZACAO/NOTIFICACAO DE NOVA VERSAO/"},
      {"[" + VersaoSistema() + "]\nmandatory=0\n", 1, {"Você já está usando a última versão do Quelvar TISS :)"}, {},
       "ATUALIZACAO/ULTIMA VERSAO JA ESTA INSTALADA/"},
      {"", 1, {}, {"Erro ao estabelecer conexão com o servidor de atualizações.\r\nCódigo: 404\r\nErro: Not Found"}, ""},
  };
  for (const auto& c : cases) {
    Lista(c.lista);
    dialogs_->messages.clear();
    const size_t antes = janelas_->atualizacoes.size();
    Acao("actAtualizacoes")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return janelas_->atualizacoes.size() > antes || !dialogs_->messages.empty(); },
                                60000))
        << c.lista;
    EXPECT_EQ(janelas_->atualizacoes.size(), c.dialogos) << c.lista;
    EXPECT_EQ(dialogs_->Texts(TMsgDlgType::mtInformation), c.info) << c.lista;
    EXPECT_EQ(dialogs_->Texts(TMsgDlgType::mtError), c.erros) << c.lista;
    if (!c.evento.empty()) {
      const std::vector<std::string> events = Events();
      EXPECT_NE(std::find(events.begin(), events.end(), c.evento), events.end()) << c.lista;
    }
  }
  const std::vector<std::string> events = Events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "ATUALIZACAO/VERIFICAR SE HA ATUALIZACOES/"), 3);
  EXPECT_EQ(Requests("/atualizacoes/quelvartiss.txt"), 4);  // one fetch per check
}

// ---- crash reports -------------------------------------------------------------------------------------

TEST_F(Servicos, AnExceptionIsShownWithItsReportOnceAndKeptInTheBugReport) {
  const std::string texto = Unico("Falha no arquivo de teste.");
  for (int i = 0; i < 2; ++i) Lancar(texto);
  ASSERT_EQ(janelas_->erros.size(), 1u);
  EXPECT_EQ(janelas_->erros[0].mensagem, texto);
  EXPECT_EQ(janelas_->erros[0].relatorio.Mensagem(), texto);
  // Met again: only its text, under "Erro".
  EXPECT_EQ(dialogs_->Texts(TMsgDlgType::mtError), (std::vector<std::string>{texto}));
  const std::string bugreport = ReadRaw(ProductFolder() / "bugreport.txt");
  EXPECT_NE(bugreport.find(janelas_->erros[0].relatorio.Text()), std::string::npos);
  size_t vezes = 0;
  for (size_t at = bugreport.find("exception message  : " + texto); at != std::string::npos;
       at = bugreport.find("exception message  : " + texto, at + 1))
    ++vezes;
  EXPECT_EQ(vezes, 1u);
  EXPECT_TRUE(principal_->isVisible());
}

TEST_F(Servicos, AServicesRefusalIsShownAsItsTextWithoutAReport) {
  const std::string url = Unico("https://api.test/x");
  Lancar(url, true);
  EXPECT_TRUE(janelas_->erros.empty());
  EXPECT_EQ(dialogs_->Texts(TMsgDlgType::mtError),
            (std::vector<std::string>{"Erro na requisição " + url + ": 500 Internal Server Error"}));
  EXPECT_FALSE(fs::exists(ProductFolder() / "bugreport.txt"));
}

TEST_F(Servicos, ClosingOrRestartingFromTheCrashDialogGoesByTheNormalClose) {
  const std::string a = CopyFixture(kValido, "a.xml");
  principal_->OpenFiles({a});
  Digitar(principal_->EditorByFileName(a), " ");

  // "fechar", and the user keeps the modified file: the program stays, nothing restarts.
  janelas_->escolhas = {TEscolhaErro::Fechar};
  dialogs_->simNaoCancelar.push_back(TResposta::rCancelar);
  Lancar(Unico("Falha antes de fechar."));
  Settle();
  EXPECT_EQ(dialogs_->questions.size(), 1u);
  EXPECT_TRUE(principal_->isVisible());
  EXPECT_EQ(janelas_->reinicios, 0);

  // "reiniciar", and the changes given up: the window closes and the program starts anew.
  janelas_->escolhas = {TEscolhaErro::Reiniciar};
  dialogs_->simNaoCancelar.push_back(TResposta::rNao);
  Lancar(Unico("Falha antes de reiniciar."));
  Settle();
  EXPECT_EQ(dialogs_->questions.size(), 2u);
  EXPECT_FALSE(principal_->isVisible());
  EXPECT_EQ(janelas_->reinicios, 1);
}

class ServicosRelatorioPendente : public Servicos {
protected:
  void AntesDeCriar() override {
    Servicos::AntesDeCriar();
    // The last run died by a fatal signal.
    const std::string program = QUELVAR_CRASH_CHILD;
    const std::string pending = (ProductFolder() / "bugreport-pendente.txt").string();
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(pending.c_str()),
                               const_cast<char*>("SIGSEGV"), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(fs::exists(pending));
  }
};

TEST_F(ServicosRelatorioPendente, AReportLeftByAFatalSignalIsOfferedOnceTheWindowShows) {
  ASSERT_TRUE(QTest::qWaitFor([&] { return !janelas_->erros.empty(); }, 60000));
  ASSERT_EQ(janelas_->erros.size(), 1u);
  EXPECT_EQ(janelas_->erros[0].mensagem, "Sinal fatal SIGSEGV: acesso inválido à memória.");
  EXPECT_EQ(janelas_->erros[0].relatorio.ClassName(), "SIGSEGV");
  EXPECT_NE(janelas_->erros[0].relatorio.Text().find("call stack:"), std::string::npos);
  EXPECT_FALSE(fs::exists(ProductFolder() / "bugreport-pendente.txt"));
  EXPECT_NE(ReadRaw(ProductFolder() / "bugreport.txt").find("exception class    : SIGSEGV"), std::string::npos);
  EXPECT_FALSE(principal_->RelatorioPendente().has_value());
}

}  // namespace
}  // namespace quelvar
