// The services end to end over a real HTTP server: what the usage log sends, the messages that reach the
// local database, the hourly job, the update check and the download.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <atomic>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/core/apiclient.h"
#include "app/core/dataservice.h"
#include "app/core/logmanager.h"
#include "app/core/caixaentrada.h"
#include "app/services/backgroundchecks.h"
#include "app/services/filedownloader.h"
#include "services_fixture.h"

namespace quelvar {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::ReadRaw;
using test::WriteRaw;

// Builds one JSON message object from an id and a date. It also carries an extra field, NovoCampo,
// which the tests never read back.
std::string Mensagem(const std::string& id, const std::string& dataHora) {
  return R"({"Id": ")" + id + R"(", "Publicada": true, "Categoria": "Mensagem", "Prioridade": "Normal",
    "Remetente": "Suporte", "DataHora": ")" + dataHora + R"(", "Assunto": "Assunto )" + id + R"(",
    "TipoConteudo": "Text", "Conteudo": "Olá", "LinkLabel": "", "LinkUrl": "", "NovoCampo": 7})";
}

// The stub accepts both log endpoints with an empty 200 and answers the message endpoint with the
// current list. The list is guarded by mutex_ because the stub's handlers run on server threads.
class Services : public test::ServicesTest {
protected:
  // The stub's message list.
  void ServeMessages(std::vector<std::string> mensagens) {
    std::lock_guard lock(mutex_);
    mensagens_ = std::move(mensagens);
  }
  void SetUp() override {
    ServicesTest::SetUp();
    stub_.Server().Post("/tiss/log/LogGeralService/Log", [](const httplib::Request&, httplib::Response&) {});
    stub_.Server().Post("/tiss/log/LogGeralService/ValidacaoInfo", [](const httplib::Request&, httplib::Response&) {});
    stub_.Server().Get("/tiss/util/MensagemService/Mensagem", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      std::string list = "[";
      // The stored objects are joined with commas into a JSON array.
      for (size_t i = 0; i < mensagens_.size(); ++i) list += (i ? "," : "") + mensagens_[i];
      res.set_content(list + "]", "application/json");
    });
    // The local database must update successfully before any test reads or writes messages.
    ASSERT_TRUE(TDatabase::Update().Ok);
  }

  // Collects the bodies of requests to one path, parsed as JSON, in the order the stub received
  // them.
  std::vector<nlohmann::json> Received(const std::string& path) {
    std::vector<nlohmann::json> bodies;
    for (const auto& r : stub_.Requests())
      if (r.path == path) bodies.push_back(nlohmann::json::parse(r.body));
    return bodies;
  }

  std::mutex mutex_;
  std::vector<std::string> mensagens_;
};

TEST_F(Services, UsageEventsAndRunRecordsReachTheLogServiceAsJson) {
  const fs::path file = root_ / "lote.xml";
  // 1536 bytes is 1.5 KiB, which the log writes as "1,50 KB" with a decimal comma.
  WriteRaw(file, std::string(1536, 'x'));
  TLogManager::Login();
  TLogManager::ArquivoTissCarregado("4.01.00", file.string(), vexo::tiss::tmEnvioLoteGuias);
  TLogManager::LogValidacaoInfo(file.string(), 77, "4.01.00", "tmEnvioLoteGuias", "1", "2024-01-02", "03:04:05",
                                "CPF", "12345678909", "Dra. Ana", "", "654321");
  // The log sends run on the background queue, so the stub has them only once that queue is idle.
  WaitIdle();

  auto events = Received("/tiss/log/LogGeralService/Log");
  ASSERT_EQ(events.size(), 2u);
  // The two events may arrive in either order, so they are sorted by Tipo before checking.
  std::sort(events.begin(), events.end(), [](auto& a, auto& b) { return a["Tipo"] < b["Tipo"]; });
  EXPECT_EQ(events[0]["Tipo"], "LOGIN");
  EXPECT_EQ(events[0]["Subtipo"], "OK");
  EXPECT_EQ(events[0]["Sistema"], "QUELVAR-TISS");
  EXPECT_EQ(events[1]["Tipo"], "TISS 4.01.00");
  // Historico joins its lines with CRLF and names the file without its folder.
  EXPECT_EQ(events[1]["Historico"], "Versão: 4.01.00\r\nArquivo: lote.xml\r\nTamanho: 1,50 KB");

  auto runs = Received("/tiss/log/LogGeralService/ValidacaoInfo");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0]["AValidacaoInfo"]["Arquivo"], "lote.xml");
  EXPECT_EQ(runs[0]["AValidacaoInfo"]["TamanhoArquivo"], "1,50 KB");
  EXPECT_EQ(runs[0]["AValidacaoInfo"]["TipoIdentificacaoPrestador"], "CPF");
  // The test pins MachineGuid at 36 characters.
  EXPECT_EQ(runs[0]["MachineGuid"].get<std::string>().size(), 36u);
  for (const auto& r : stub_.Requests()) EXPECT_EQ(r.contentType, "application/json");
}

TEST_F(Services, TheSynchronousSendRaisesWhatWentWrong) {
  // The handler is under /falha because the API address below points there.
  stub_.Server().Post("/falha/tiss/log/LogGeralService/Log",
                      [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
  // The ini is rewritten before each call, so every call uses the address just written.
  PointServicesAt(stub_.Url("/falha"), "");
  EXPECT_THROW(TLogManager::LogSincrono("MADEXCEPT", "abc", "relatório"), ERequestError);
  PointServicesAt("http://127.0.0.1:" + std::to_string(test::ClosedPort()), "");
  // A 500 answer raises ERequestError, whereas a refused connection raises EHttpError.
  EXPECT_THROW(TLogManager::LogSincrono("MADEXCEPT", "abc", "relatório"), EHttpError);
  PointServicesAt(stub_.Url(), "");
  EXPECT_NO_THROW(TLogManager::LogSincrono("MADEXCEPT", "abc", "relatório"));
}

TEST_F(Services, MessagesAreSynchronisedIntoTheLocalDatabaseOnlyOnce) {
  ServeMessages({Mensagem("m1", "2024-05-01T10:00:00"), Mensagem("m2", "2024-05-02T10:00:00")});
  TMensagens::SincronizarMensagens(false, {});
  EXPECT_EQ(TDataService::QtdMensagensNaoLidas(), 2);
  TDataService::MarcarComoLida("m1");

  ServeMessages({Mensagem("m1", "2024-05-01T10:00:00"), Mensagem("m2", "2024-05-02T10:00:00"),
                 Mensagem("m3", "2024-05-03T10:00:00")});
  // The second sync adds only m3, and m1 keeps its read flag. That leaves m2 and m3 unread.
  TMensagens::SincronizarMensagens(false, {});
  const auto stored = TDataService::ListarMensagens();
  ASSERT_EQ(stored.size(), 3u);
  // Messages are listed newest DataHora first, so m3 heads the list and m1 is last.
  EXPECT_EQ(stored[0].Id, "m3");
  EXPECT_TRUE(stored[2].Lida);
  EXPECT_EQ(TDataService::QtdMensagensNaoLidas(), 2);

  WaitIdle();
  std::vector<std::string> counts;
  for (const auto& e : Received("/tiss/log/LogGeralService/Log"))
    if (e["Subtipo"] == "SINCRONIZACAO") counts.push_back(e["Historico"]);
  std::sort(counts.begin(), counts.end());
  EXPECT_EQ(counts, (std::vector<std::string>{"1", "2"}));
}

TEST_F(Services, TheHourlyJobRunsAtOnceAndTellsTheMainWindowOnItsThread) {
  ServeMessages({Mensagem("m1", "2024-05-01T10:00:00")});
  TMensagensJobRunner runner;
  QSignalSpy balloons(&runner, &TMensagensJobRunner::NovasMensagens);
  QSignalSpy captions(&runner, &TMensagensJobRunner::UnreadCaptionChanged);
  // The job runs once right away, without waiting for its one-hour period. WaitFor spins the event
  // loop so the signals reach this thread.
  runner.Start(1h);
  ASSERT_TRUE(WaitFor([&] { return captions.count() > 0; }));
  ASSERT_EQ(balloons.count(), 1);
  // The balloon signal carries a title, a text and the number of new messages.
  EXPECT_EQ(balloons[0][0].toString(), "Quelvar TISS");
  EXPECT_EQ(balloons[0][1].toString(), "Você tem 1 nova mensagem.\r\nClique aqui para abri-la");
  EXPECT_EQ(balloons[0][2].toInt(), 1);
  EXPECT_EQ(captions[0][0].toString(), "1 mensagem não lida");
  runner.Stop();
  EXPECT_FALSE(runner.Running());
}

TEST_F(Services, StoppingTheJobDuringAHangingFetchReturnsAndNothingArrivesAfterwards) {
  test::SilentServer silent;
  PointServicesAt(silent.Url(), "");
  THttpClients::SetFactory([](bool useProxy) -> std::shared_ptr<IHttpClient> {
    // Ten-minute limits mean that only the cancel in Stop can end the fetch within the test.
    return std::make_shared<TQtHttpClient>(useProxy, THttpClientOptions{600000, 600000});
  });
  auto runner = std::make_unique<TMensagensJobRunner>();
  QSignalSpy captions(runner.get(), &TMensagensJobRunner::UnreadCaptionChanged);
  runner->Start(1h);
  QTest::qWait(300);
  // The cancel ends the request at once; without it the request would wait for its limit of minutes.
  const auto start = std::chrono::steady_clock::now();
  // Stop waits at most 30 s, and the check shows it returned before that.
  runner->Stop(30s);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
  runner.reset();
  // Events are processed after the runner is destroyed, so a late signal would still be counted.
  QTest::qWait(100);
  EXPECT_EQ(captions.count(), 0);
}

TEST_F(Services, TheUpdateCheckStoresTheListAndReportsNewerVersions) {
  stub_.Server().Get("/atualizacoes/quelvartiss.txt", [](const httplib::Request&, httplib::Response& res) {
    // The list has one section per version. Only 99.0.0 counts as newer, so the mandatory flag of
    // the 0.0.1 section has no effect on the result.
    res.set_content("[99.0.0]\ndata=01/01/2099\nnovidades=Nova tela|Correções\ndownload=https://site.test/a\n"
                    "mandatory=0\n[0.0.1]\nmandatory=1\n",
                    "text/plain");
  });
  TVerificadorAtualizacao checker;
  QSignalSpy spy(&checker, &TVerificadorAtualizacao::Verificado);
  checker.Verificar();
  ASSERT_TRUE(WaitFor([&] { return spy.count() > 0; }));
  const auto result = spy[0][0].value<TVerificacaoPtr>();
  ASSERT_FALSE(result->Falhou) << result->ErrorText;
  EXPECT_TRUE(result->NovaVersao);
  EXPECT_FALSE(result->Mandatory);
  ASSERT_EQ(result->Versoes.size(), 1u);
  EXPECT_EQ(result->Versoes[0].versao, "99.0.0");
  // The fetched list is saved as it is to changelog.ini.
  EXPECT_EQ(ReadRaw(ProductFolder() / "changelog.ini").substr(0, 9), "[99.0.0]\n");
  EXPECT_FALSE(checker.Verificando());
  int fetches = 0;
  for (const auto& r : stub_.Requests()) fetches += r.path == "/atualizacoes/quelvartiss.txt";
  // One Verificar makes exactly one fetch of the list.
  EXPECT_EQ(fetches, 1);
}

TEST_F(Services, AFailedCheckSaysSo) {
  TVerificadorAtualizacao checker;
  QSignalSpy spy(&checker, &TVerificadorAtualizacao::Verificado);
  checker.Verificar();  // the stub has no list: 404
  ASSERT_TRUE(WaitFor([&] { return spy.count() > 0; }));
  const auto result = spy[0][0].value<TVerificacaoPtr>();
  EXPECT_TRUE(result->Falhou);
  EXPECT_FALSE(result->NovaVersao);
  EXPECT_EQ(result->ErrorText,
            "Erro ao estabelecer conexão com o servidor de atualizações.\r\nCódigo: 404\r\nErro: Not Found");
}

TEST_F(Services, RetryingStopsTheEarlierCheckWhoseResultNeverArrives) {
  test::SilentServer silent;
  // The update list first points at a server that never answers, with ten-minute limits.
  PointServicesAt(stub_.Url(), silent.Url());
  THttpClients::SetFactory([](bool useProxy) -> std::shared_ptr<IHttpClient> {
    return std::make_shared<TQtHttpClient>(useProxy, THttpClientOptions{600000, 600000});
  });
  stub_.Server().Get("/atualizacoes/quelvartiss.txt",
                     [](const httplib::Request&, httplib::Response& res) { res.set_content("[99.0.0]\n", "text/plain"); });
  TVerificadorAtualizacao checker;
  QSignalSpy spy(&checker, &TVerificadorAtualizacao::Verificado);
  checker.Verificar();
  QTest::qWait(200);
  PointServicesAt(stub_.Url(), stub_.Url());
  // The earlier check is stopped at once, not waited for to its limit of minutes.
  const auto start = std::chrono::steady_clock::now();
  // The second Verificar stops the first fetch instead of waiting for its limit.
  checker.Verificar();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
  ASSERT_TRUE(WaitFor([&] { return spy.count() > 0; }));
  QTest::qWait(200);
  // Only the second check reports, and the extra 200 ms of waiting would have caught a late first
  // result.
  ASSERT_EQ(spy.count(), 1);
  EXPECT_TRUE(spy[0][0].value<TVerificacaoPtr>()->NovaVersao);

  // A checker that goes while checking sends nothing to anybody.
  PointServicesAt(stub_.Url(), silent.Url());
  auto gone = std::make_unique<TVerificadorAtualizacao>();
  QSignalSpy goneSpy(gone.get(), &TVerificadorAtualizacao::Verificado);
  gone->Verificar();
  QTest::qWait(100);
  gone.reset();
  QTest::qWait(100);
  // A checker destroyed mid-check emits nothing, even once its fetch ends.
  EXPECT_EQ(goneSpy.count(), 0);
}

TEST_F(Services, WithoutConfiguredHostsNothingMakesAClient) {
  // The ini has no Servicos section, so no service address is set.
  WriteRaw(IniPath(), "[Proxy]\nMode=0\n");
  std::atomic<int> clients{0};
  // The factory counts every client that is created.
  THttpClients::SetFactory([&](bool useProxy) -> std::shared_ptr<IHttpClient> {
    ++clients;
    return std::make_shared<TQtHttpClient>(useProxy);
  });
  TMensagensJobRunner runner;
  QSignalSpy captions(&runner, &TMensagensJobRunner::UnreadCaptionChanged);
  runner.Start(1h);
  TVerificadorAtualizacao checker;
  QSignalSpy checks(&checker, &TVerificadorAtualizacao::Verificado);
  checker.Verificar();
  TLogManager::Login();
  TLogManager::LogValidacaoInfo((root_ / "x.xml").string(), 1, "", "", "", "", "", "", "", "", "", "");
  // Each service still completes without a client: the caption is empty, the check fails, no
  // client is made and the stub receives no request.
  ASSERT_TRUE(WaitFor([&] { return captions.count() > 0 && checks.count() > 0; }));
  WaitIdle();
  runner.Stop();
  EXPECT_EQ(clients, 0);
  EXPECT_TRUE(stub_.Requests().empty());
  EXPECT_EQ(captions[0][0].toString(), "");
  EXPECT_TRUE(checks[0][0].value<TVerificacaoPtr>()->Falhou);
}

class Download : public Services {
protected:
  // Every download goes to atualizador.exe in the product folder.
  QString Target() const { return QString::fromStdString((ProductFolder() / "atualizador.exe").string()); }
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(ProductFolder())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(Download, WritesTheWholeFileAndTellsItsObservers) {
  std::string content(20000, '\0');
  // Multiplying the index by 7 gives varied bytes, zeros included, so any shift or loss of bytes
  // shows in the comparison.
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
  stub_.Server().Get("/instalador", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(content, "application/octet-stream");
  });
  std::vector<int> progress;
  std::vector<std::string> bytes;
  TFileDownloader downloader(Target(), {300000, 300000});
  downloader.AddObserver(std::make_shared<TDownloadProgressObserver>([&](int p) { progress.push_back(p); }));
  downloader.AddObserver(std::make_shared<TBytesDownloadedObserver>([&](const std::string& s) { bytes.push_back(s); }));
  downloader.Get(QString::fromStdString(stub_.Url("/instalador")));
  EXPECT_EQ(ReadRaw(ProductFolder() / "atualizador.exe"), content);
  // The downloaded file is not marked executable for its owner.
  EXPECT_EQ((fs::status(ProductFolder() / "atualizador.exe").permissions() & fs::perms::owner_exec), fs::perms::none);
  ASSERT_GE(progress.size(), 3u);
  EXPECT_EQ(progress.front(), 0);
  EXPECT_EQ(progress.back(), 100);
  // 20000 bytes is about 19.53 KiB, shown with a decimal comma. Progress starts at 0 and ends at
  // 100.
  EXPECT_EQ(bytes.front(), "0 / 19,53 KB");
  EXPECT_EQ(bytes.back(), "19,53 KB / 19,53 KB");
}

TEST_F(Download, AnAnswerWithoutLengthRunsTheMarqueeUntilItEnds) {
  stub_.Server().Get("/sem-tamanho", [](const httplib::Request&, httplib::Response& res) {
    // A chunked answer has no Content-Length, so the total size is unknown while the download
    // runs.
    res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
      if (offset >= 30000) {
        sink.done();
        return true;
      }
      const std::string chunk(10000, 'z');
      sink.write(chunk.data(), chunk.size());
      return true;
    });
  });
  std::vector<int> progress;
  std::vector<std::string> bytes;
  TFileDownloader downloader(Target(), {300000, 300000});
  downloader.AddObserver(std::make_shared<TDownloadProgressObserver>([&](int p) { progress.push_back(p); }));
  downloader.AddObserver(std::make_shared<TBytesDownloadedObserver>([&](const std::string& s) { bytes.push_back(s); }));
  downloader.Get(QString::fromStdString(stub_.Url("/sem-tamanho")));
  EXPECT_EQ(ReadRaw(ProductFolder() / "atualizador.exe"), std::string(30000, 'z'));
  ASSERT_GE(progress.size(), 3u);
  EXPECT_EQ(progress.front(), 0);
  // Between the first and the last report, progress is -1 for as long as the size is unknown.
  EXPECT_TRUE(std::all_of(progress.begin() + 1, progress.end() - 1, [](int p) { return p == -1; }));
  EXPECT_EQ(progress.back(), 100);
  EXPECT_EQ(bytes.front(), "0 / ?");
  EXPECT_EQ(bytes[bytes.size() - 2], "29,30 KB / ?");
  // 30000 bytes is about 29.30 KiB. The "/ ?" part is kept until the end, and the final report
  // drops it.
  EXPECT_EQ(bytes.back(), "29,30 KB");
}

TEST_F(Download, AFailedDownloadLeavesNoFileUnderTheFinalName) {
  // The file written here is gone after each failure, since the folder must then hold only the ini
  // and the database.
  WriteRaw(ProductFolder() / "atualizador.exe", "versão antiga");
  stub_.Server().Get("/cortado", [](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(100000, "application/octet-stream", [](size_t offset, size_t, httplib::DataSink& sink) {
      // Returning false before the declared 100000 bytes are sent drops the connection part-way.
      if (offset >= 30000) return false;  // the connection drops part-way
      const std::string chunk(10000, 'x');
      sink.write(chunk.data(), chunk.size());
      return true;
    });
  });
  const std::vector<std::string> before = {"QuelvarTISS.ini", "quelvartiss.db"};
  struct Case {
    std::string url;
    const char* error;
  };
  const Case cases[] = {
      {stub_.Url("/nao-existe"), "Erro ao baixar a atualização.\r\nCódigo: 404\r\nErro: Not Found"},
      {stub_.Url("/cortado"), ""},
      {"http://site.exemplo.test/instalador", "Endereço de download recusado: http://site.exemplo.test/instalador"},
  };
  for (const Case& c : cases) {
    bool ended = false;
    TFileDownloader downloader(Target(), {300000, 300000});
    std::vector<int> progress;
    downloader.AddObserver(std::make_shared<TDownloadProgressObserver>([&](int p) { progress.push_back(p); }));
    try {
      downloader.Get(QString::fromStdString(c.url));
      ADD_FAILURE() << c.url;
    } catch (const EHttpError& e) {
      ended = true;
      if (*c.error) {
        EXPECT_EQ(std::string(e.what()), c.error);
      }
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(FolderEntries(), before) << c.url;  // neither the final name nor a partial file
    // A failed download never reports 100.
    EXPECT_TRUE(progress.empty() || progress.back() != 100) << c.url;
  }
}

TEST_F(Download, CancellingStopsTheTransferAndLeavesNothing) {
  stub_.Server().Get("/lento", [](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(1000000, "application/octet-stream", [](size_t offset, size_t, httplib::DataSink& sink) {
      std::this_thread::sleep_for(20ms);
      const std::string chunk(1000, 'x');
      sink.write(chunk.data(), chunk.size());
      return offset < 1000000;
    });
  });
  TFileDownloader downloader(Target(), {300000, 300000});
  QSignalSpy finished(&downloader, &TFileDownloader::Finished);
  // Start runs the download without blocking, unlike Get, so it can be cancelled while running.
  downloader.Start(QString::fromStdString(stub_.Url("/lento")));
  QTest::qWait(200);
  EXPECT_TRUE(downloader.IsRunning());
  downloader.Cancel();
  ASSERT_TRUE(WaitFor([&] { return finished.count() > 0; }));
  // Finished carries a success flag and a message, and a cancel gives false and "Download
  // cancelado.".
  EXPECT_FALSE(finished[0][0].toBool());
  EXPECT_EQ(finished[0][1].toString(), "Download cancelado.");
  EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"QuelvarTISS.ini", "quelvartiss.db"}));
}

}  // namespace
}  // namespace quelvar
