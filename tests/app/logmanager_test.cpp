/*
 * Tests TLogManager's usage logging against the web fixture's recording HTTP client. Each named
 * operation posts a JSON event record to the log service. The sends run in the background, so
 * every test calls WaitIdle before it inspects LastBody or the recorded requests. The cases cover
 * the type, subtype and history each operation sends, the field order of event and run records,
 * how file names and sizes are written, names that are not UTF-8, and what happens with no service
 * host. They also cover how background and synchronous sends handle errors, the file-size text,
 * the proxy choice taken from the stored mode, and the service addresses built from the configured
 * hosts.
 */
#include "app/core/logmanager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/core/apiclient.h"
#include "app/core/funcoesestacao.h"
#include "app/core/inisection.h"
#include "app/core/versao.h"
#include "web_fixture.h"
#include "xml/solver.h"

namespace quelvar {
namespace {

namespace fs = std::filesystem;
using namespace vexo::tiss;
using test::WriteRaw;

class UsageLog : public test::WebTest {};

// Only Name and Description reach the log, as Subtipo and Historico; the other members return
// fixed or empty values.
class FakeSolver : public vexo::xml::ISolver {
public:
  std::string Id() const override { return "id"; }
  std::string Name() const override { return "TUpdateNodeValueSolver"; }
  std::string Description() const override { return "Alterar o valor para 10.00"; }
  void Solve() override {}
  std::string SolvedXml() override { return {}; }
};

TEST_F(UsageLog, EveryNamedOperationSendsItsTypeSubTypeAndHistory) {
  struct Case {
    std::function<void()> call;
    std::string tipo, subtipo, historico;
  };
  const std::vector<Case> cases = {
      {[] { TLogManager::Login(); }, "LOGIN", "OK", ""},
      {[] { TLogManager::SolverAction(FakeSolver()); }, "SOLVER", "TUpdateNodeValueSolver", "Alterar o valor para 10.00"},
      {[] { TLogManager::FormatarXML(true); }, "ARQUIVO TISS", "FORMATAR XML (OnFileOpen)", ""},
      {[] { TLogManager::FormatarXML(false); }, "ARQUIVO TISS", "FORMATAR XML", ""},
      {[] { TLogManager::ConverterVersao(tmEnvioLoteGuias, "3.05.00", "4.00.00"); }, "CONVERTER VERSAO", "SUCESSO",
       "3.05.00 -> 4.00.00 (tmEnvioLoteGuias)"},
      {[] { TLogManager::ConversaoNaoSuportada(tmEnvioLoteGuias, "2.02.03"); }, "CONVERTER VERSAO", "NAO SUPORTADO",
       "2.02.03 (tmEnvioLoteGuias)"},
      {[] { TLogManager::EditarGuiaTiss(tgSPSADT, "123", "4.01.00"); }, "ARQUIVO TISS", "EDITAR GUIA: tgSPSADT",
       "Versão Tiss: 4.01.00  Número Guia: 123"},
      {[] { TLogManager::ExcluirGuiaTiss(tgConsulta, "9", "3.05.00"); }, "ARQUIVO TISS", "EXCLUIR GUIA: tgConsulta",
       "Versão Tiss: 3.05.00  Número Guia: 9"},
      {[] { TLogManager::ExcluirGuiasTiss(3, "4.03.00"); }, "ARQUIVO TISS", "EXCLUIR GUIAS: 3",
       "Versão Tiss: 4.03.00  Qtd Guias: 3"},
      {[] { TLogManager::Validacao(true, "tiss.hash"); }, "VALIDACAO", "ATIVADA", "Name: tiss.hash"},
      {[] { TLogManager::Validacao(false, "tiss.hash"); }, "VALIDACAO", "DESATIVADA", "Name: tiss.hash"},
      {[] { TLogManager::ReportVisualizar("report.mensagens"); }, "REPORT", "VISUALIZAR", "ReportName: report.mensagens"},
      {[] { TLogManager::ReportImprimir("report.guias"); }, "REPORT", "IMPRIMIR", "ReportName: report.guias"},
      {[] { TLogManager::ReportExportarParaPDF("r"); }, "REPORT", "EXPORTAR PARA PDF", "ReportName: r"},
      {[] { TLogManager::ReportExportarParaExcel("r"); }, "REPORT", "EXPORTAR PARA EXCEL", "ReportName: r"},
      {[] { TLogManager::CorrigirHash("UTF-8"); }, "ARQUIVO TISS", "CORRIGIR HASH (UTF-8)", ""},
      {[] { TLogManager::SanitizarXML(); }, "ARQUIVO TISS", "SANITIZAR XML", ""},
      {[] { TLogManager::MsXmlNaoInstalado(); }, "XML", "MSXML", "MSXML não instalado"},
      {[] { TLogManager::Log("ATUALIZACAO", "LEMBRAR MAIS TARDE"); }, "ATUALIZACAO", "LEMBRAR MAIS TARDE", ""},
  };
  for (const auto& c : cases) {
    c.call();
    // The send happens in the background, so the body is only read after the queue is idle.
    WaitIdle();
    const auto body = LastBody();
    ASSERT_TRUE(body.is_object()) << c.tipo << " " << c.subtipo;
    EXPECT_EQ(body["Tipo"], c.tipo);
    EXPECT_EQ(body["Subtipo"], c.subtipo);
    EXPECT_EQ(body["Historico"], c.historico) << c.subtipo;
  }
  // One request per call: no operation sends twice or is merged with another.
  EXPECT_EQ(http_.Requests().size(), cases.size());
}

TEST_F(UsageLog, EventRecordCarriesTheProgramAndWorkstationInFieldOrder) {
  TLogManager::Login();
  WaitIdle();
  auto sent = http_.Requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].request.Method, "POST");
  EXPECT_EQ(sent[0].request.Url, "https://api.test/tiss/log/LogGeralService/Log");
  EXPECT_EQ(sent[0].request.ContentType, "application/json");
  // The sender is asked to apply the stored proxy settings.
  EXPECT_TRUE(sent[0].useProxySettings);

  // ordered_json keeps the keys in the order they were sent, so the key list checks the serialised
  // order.
  const auto body = nlohmann::ordered_json::parse(sent[0].request.Body);
  std::vector<std::string> keys;
  for (auto it = body.begin(); it != body.end(); ++it) keys.push_back(it.key());
  const std::vector<std::string> expected = {
      "Id",      "SolicitacaoId", "RegistroId",  "DataHora",        "Usuario",         "Tipo",
      "Subtipo", "Historico",     "Sistema",     "VersaoSistema",   "MachineGuid",     "EstacaoSerialHd",
      "EstacaoSistemaOperacional", "EstacaoIp", "EstacaoHostname", "EstacaoUsername"};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(body["Sistema"], "QUELVAR-TISS");
  EXPECT_EQ(body["VersaoSistema"], VersaoSistema());
  EXPECT_EQ(body["DataHora"], "1899-12-30T00:00:00");
  EXPECT_EQ(body["Id"], "");
  EXPECT_EQ(body["EstacaoSerialHd"], "");
  EXPECT_EQ(body["MachineGuid"], TFuncoesEstacao::MachineGuid());
  EXPECT_EQ(body["EstacaoHostname"], TFuncoesEstacao::Hostname());
  EXPECT_EQ(body["EstacaoUsername"], TFuncoesEstacao::SOUsername());
  // The workstation address must not be the loopback one.
  EXPECT_NE(body["EstacaoIp"], "127.0.0.1");
}

TEST_F(UsageLog, LoadedFileIsNamedByItsBaseNameAndMeasuredOnItsFullPath) {
  const fs::path file = root_ / "pasta privada" / "lote.xml";
  fs::create_directories(file.parent_path());
  WriteRaw(file, std::string(2048, 'x'));
  // Historico names the file by its base name only, so the folder does not appear. The size comes
  // from the full path: 2048 bytes shows as "2,00 KB".
  TLogManager::ArquivoTissCarregado("4.01.00", file.string(), tmEnvioLoteGuias);
  WaitIdle();
  const auto body = LastBody();
  EXPECT_EQ(body["Tipo"], "TISS 4.01.00");
  EXPECT_EQ(body["Subtipo"], "tmEnvioLoteGuias");
  EXPECT_EQ(body["Historico"], "Versão: 4.01.00\r\nArquivo: lote.xml\r\nTamanho: 2,00 KB");

  TLogManager::ErroValidacao("4.01.00", file.string(), tmEnvioLoteGuias, 2, {"erro um", "erro dois"});
  WaitIdle();
  // The report is framed by lines of 59 '=' and joined with CRLF. The error lines come last, with
  // no CRLF after them.
  const std::string rule(59, '=');
  EXPECT_EQ(LastBody()["Historico"], rule + "\r\nRELATÓRIO DE ERROS DE VALIDAÇÃO DE ARQUIVO XML TISS\r\n" + rule +
                                         "\r\n\r\nQtde de erros: 2\r\nTipo Mensagem: tmEnvioLoteGuias\r\n"
                                         "Versão: 4.01.00\r\nArquivo: lote.xml\r\nTamanho: 2,00 KB\r\n"
                                         "erro um\r\nerro dois");
  EXPECT_EQ(LastBody()["Subtipo"], "ERRO VALIDACAO");
}

TEST_F(UsageLog, RunRecordGoesWithTheMachineIdentifierUnderItsOwnRoute) {
  const fs::path file = root_ / "dados" / "guias.xml";
  fs::create_directories(file.parent_path());
  WriteRaw(file, std::string(500, 'x'));
  // The arguments fill AValidacaoInfo in the order given by the key list below. The elapsed time
  // stays a number, while the size is sent as text, such as "500,00 B".
  TLogManager::LogValidacaoInfo(file.string(), 1234, "3.05.00", "tmEnvioLoteGuias", "42", "2024-05-01", "10:20:30",
                                "CNPJ", "12345678000199", "Clínica", "", "123456");
  WaitIdle();
  auto sent = http_.Requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].request.Url, "https://api.test/tiss/log/LogGeralService/ValidacaoInfo");
  const auto body = nlohmann::ordered_json::parse(sent[0].request.Body);
  EXPECT_EQ(body["MachineGuid"], TFuncoesEstacao::MachineGuid());
  const auto& info = body["AValidacaoInfo"];
  std::vector<std::string> keys;
  for (auto it = info.begin(); it != info.end(); ++it) keys.push_back(it.key());
  const std::vector<std::string> expected = {
      "Arquivo",        "TamanhoArquivo", "ElapsedTime",   "VersaoTISS",    "TipoTransacao",
      "SequencialTransacao", "DataRegistroTransacao", "HoraRegistroTransacao", "TipoIdentificacaoPrestador",
      "IdentificaoPrestador", "NomePrestador", "CnesPrestador", "Operadora", "VersaoSistema"};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(info["Arquivo"], "guias.xml");
  EXPECT_EQ(info["TamanhoArquivo"], "500,00 B");
  EXPECT_EQ(info["ElapsedTime"], 1234);
  EXPECT_EQ(info["NomePrestador"], "Clínica");
  EXPECT_EQ(info["VersaoSistema"], VersaoSistema());
}

TEST_F(UsageLog, AFileNameThatIsNotUtf8StillGoesOut) {
  const fs::path file = root_ / "relat\xF3rio.xml";  // a Latin-1 name, as Linux file names may be
  WriteRaw(file, "x");
  TLogManager::ArquivoTissCarregado("4.01.00", file.string(), tmEnvioLoteGuias);
  WaitIdle();
  ASSERT_EQ(http_.Requests().size(), 1u);
  // The invalid byte becomes the U+FFFD replacement character, so the JSON body can still be built
  // and the request goes out.
  EXPECT_EQ(LastBody()["Historico"], "Versão: 4.01.00\r\nArquivo: relat\xEF\xBF\xBDrio.xml\r\nTamanho: 1,00 B");
}

TEST_F(UsageLog, NothingIsSentOrMadeWithoutAServiceHost) {
  // Without host settings in the ini there is no service host. No client is created, Ativo reports
  // false, and only the synchronous send reports the problem by throwing.
  WriteRaw(IniPath(), "[Proxy]\nMode=0\n");
  TLogManager::Login();
  TLogManager::LogValidacaoInfo("/tmp/x.xml", 1, "", "", "", "", "", "", "", "", "", "");
  WaitIdle();
  EXPECT_EQ(http_.ClientsMade(), 0);
  EXPECT_FALSE(TLogManager::Ativo());
  EXPECT_THROW(TLogManager::LogSincrono("MADEXCEPT", "x", "y"), EQuelvarException);
}

TEST_F(UsageLog, BackgroundFailuresAreDroppedButTheSynchronousSendRaisesThem) {
  // A connection error in the background is swallowed, and WaitIdle returns normally. LogSincrono
  // rethrows it, and a 500 reply there raises ERequestError carrying the status.
  http_.SetAnswer([](const THttpRequest&) -> THttpResponse { throw EHttpError("Connection refused"); });
  TLogManager::Login();
  WaitIdle();
  EXPECT_THROW(TLogManager::LogSincrono("MADEXCEPT", "x", "y"), EHttpError);

  http_.SetAnswer([](const THttpRequest&) { return THttpResponse{500, "Internal Server Error", ""}; });
  TLogManager::Login();
  WaitIdle();
  try {
    TLogManager::LogSincrono("MADEXCEPT", "x", "y");
    FAIL() << "no error";
  } catch (const ERequestError& e) {
    EXPECT_EQ(e.Status(), 500);
  }
}

TEST(FileSizeText, IsBrazilianWithTwoDecimalsInItsUnit) {
  const fs::path dir = fs::temp_directory_path() / ("quelvar_tamanho_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  struct Case {
    std::uintmax_t size;
    const char* text;
  };
  // Sizes below 1024 bytes are shown in B, and sizes below 1048576 in KB. 1048575 / 1024 ≈
  // 1023.999 rounds to "1024,00 KB" rather than switching to MB, and 1572864 is exactly 1.5 ×
  // 1048576, so it shows as "1,50 MB".
  for (const Case& c : {Case{0, "0,00 B"}, Case{500, "500,00 B"}, Case{1023, "1023,00 B"}, Case{1024, "1,00 KB"},
                        Case{2048, "2,00 KB"}, Case{1048575, "1024,00 KB"}, Case{1048576, "1,00 MB"},
                        Case{1572864, "1,50 MB"}}) {
    const fs::path file = dir / "f";
    { std::ofstream(file, std::ios::binary | std::ios::trunc); }
    fs::resize_file(file, c.size);
    EXPECT_EQ(TLogManager::FormatarTamanhoArquivo(file.string()), c.text) << c.size;
  }
  // A missing file gives "0 KB", with no decimals.
  EXPECT_EQ(TLogManager::FormatarTamanhoArquivo((dir / "nada").string()), "0 KB");
  fs::remove_all(dir);
}

TEST(ProxyChoice, FollowsTheStoredMode) {
  const fs::path ini = fs::temp_directory_path() / ("quelvar_proxy_" + std::to_string(::getpid()) + ".ini");
  struct Case {
    const char* text;
    TProxyKind kind;
    const char* name;
  };
  // Mode 0 gives Default, 1 Automatic and 2 Custom, with the name formed as "server:port". An
  // unknown mode such as 9, or an empty file, falls back to Default with no name.
  for (const Case& c : {Case{"[Proxy]\nMode=0\nServer=proxy\nPort=3128\n", TProxyKind::Default, ""},
                        Case{"[Proxy]\nMode=1\nServer=proxy\nPort=3128\n", TProxyKind::Automatic, ""},
                        Case{"[Proxy]\nMode=2\nServer=proxy\nPort=3128\n", TProxyKind::Custom, "proxy:3128"},
                        Case{"[Proxy]\nMode=9\n", TProxyKind::Default, ""}, Case{"", TProxyKind::Default, ""}}) {
    WriteRaw(ini, c.text);
    const TProxyChoice choice = TProxyChoice::From(TProxySettings(ini.string()));
    EXPECT_EQ(choice.Kind, c.kind) << c.text;
    EXPECT_EQ(choice.ProxyName, c.name) << c.text;
  }
  fs::remove(ini);
}

TEST_F(UsageLog, ServiceAddressesFollowTheConfiguredHosts) {
  EXPECT_EQ(TServiceHost::LogServiceUri(), "https://api.test/tiss/log");
  EXPECT_EQ(TServiceHost::UtilServiceUri(), "https://api.test/tiss/util");
  EXPECT_EQ(TServiceHost::UpdateListUri(), "https://site.test/atualizacoes/quelvartiss.txt");
  EXPECT_EQ(TServiceHost::DownloadPageUri(), "https://site.test/download/");
  // Emptying the ini removes the hosts, so the addresses become empty; this is the same no-host
  // state as in the earlier test.
  WriteRaw(IniPath(), "");
  EXPECT_EQ(TServiceHost::LogServiceUri(), "");
  EXPECT_EQ(TServiceHost::UpdateListUri(), "");
}

}  // namespace
}  // namespace quelvar
