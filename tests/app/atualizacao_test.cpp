/*
 * Tests the update check: comparing a version with the running one, reading the stored changelog,
 * the fetch that stores the server's list and returns a snapshot of the result, the texts the
 * update dialog shows, byte-size descriptions and the download observers. The list tests go
 * through the web fixture. Each test sets the fake HTTP answer and then inspects the requests
 * recorded. LerChangelog reads the same file under the product folder that Verificar writes the
 * fetched list to. The observer tests feed every observer one begin, work and end sequence and
 * compare what each one reported.
 */
#include "app/core/atualizacao.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/download.h"
#include "web_fixture.h"

namespace quelvar {
namespace {

namespace fs = std::filesystem;
using test::ReadRaw;
using test::WriteRaw;

// Each case is compared with current version 2.5.0. Going by the test's name, each part is padded
// to three digits, so 2.100.0 becomes 002100000 against 002005000 and counts as newer. Badly
// formed texts such as 2.5 and 2. 5.0 are expected not to count.
TEST(VersionComparison, PadsEachPartToThreeDigits) {
  struct Case {
    const char* v;
    bool newer;
  };
  for (const Case& c : {Case{"2.6.0", true}, Case{"3.0.0", true}, Case{"2.5.1", true}, Case{"2.100.0", true},
                        Case{"10.0.0", true}, Case{"2.5.0", false}, Case{"2. 5.0", false}, Case{"0.0.0", false},
                        Case{"2.5", false}, Case{"2.4.9", false}, Case{"1.99.99", false}}) {
    // The streamed version makes a failing assertion name its case.
    EXPECT_EQ(TAtualizacao::IsNewerThanCurrent(c.v, "2.5.0"), c.newer) << c.v;
  }
}

class UpdateList : public test::WebTest {
protected:
  // Read writes here, and Verificar is expected to overwrite this file with the fetched list.
  std::string Changelog() const { return (ProductFolder() / "changelog.ini").string(); }
  // Writes the exact text as the stored changelog, then parses it against current version 2.5.0,
  // so each test fully controls the input.
  std::vector<RVersion> Read(const std::string& text) {
    WriteRaw(Changelog(), text);
    return TAtualizacao::LerChangelog(Changelog(), "2.5.0");
  }
};

// 2.5.0 and 2.4.0 are dropped, the file order is kept (2.7.0 before 2.6.0), and a section without
// a download key gives an empty link.
TEST_F(UpdateList, TakesOnlyTheVersionsNewerThanTheProgramsInFileOrder) {
  const auto versions = Read(
      "[2.7.0]\ndata=10/05/2024\nnovidades=A|B\ndownload=https://site.test/a.exe\nmandatory=0\n"
      "[2.6.0]\ndata=01/04/2024\nmandatory=0\n"
      "[2.5.0]\ndata=01/01/2024\n[2.4.0]\n");
  ASSERT_EQ(versions.size(), 2u);
  EXPECT_EQ(versions[0].versao, "2.7.0");
  EXPECT_EQ(versions[0].data, "10/05/2024");
  EXPECT_EQ(versions[0].changelog, "A|B");
  EXPECT_EQ(versions[0].link_download, "https://site.test/a.exe");
  EXPECT_FALSE(versions[0].mandatory);
  EXPECT_EQ(versions[1].versao, "2.6.0");
  EXPECT_EQ(versions[1].link_download, "");
}

// Reading does not stop at the current version's section. 2.4.0 and 1.0.0 are skipped by
// comparison even though 2.5.0 never appears, so the mandatory=1 on 2.4.0 has no effect.
TEST_F(UpdateList, WithoutTheProgramsOwnVersionListedOlderVersionsStillDoNotCount) {
  const auto versions = Read("[2.6.0]\nmandatory=0\n[2.4.0]\nmandatory=1\n[1.0.0]\n");
  ASSERT_EQ(versions.size(), 1u);
  EXPECT_EQ(versions[0].versao, "2.6.0");
}

TEST_F(UpdateList, NothingNewerGivesTheSingleZeroEntry) {
  for (const char* text : {"[2.5.0]\n[2.4.0]\n", "", "[2.4.0]\n", "não é ini\n"}) {
    auto versions = Read(text);
    ASSERT_EQ(versions.size(), 1u) << text;
    EXPECT_EQ(versions[0].versao, "0.0.0");
    EXPECT_FALSE(versions[0].mandatory);
    EXPECT_FALSE(TAtualizacao::IsNewerThanCurrent(versions[0].versao, "2.5.0"));
  }
  EXPECT_EQ(TAtualizacao::LerChangelog((root_ / "nada.ini").string(), "2.5.0")[0].versao, "0.0.0");
}

// Only values read as the number zero, including 00 and hex 0x0, clear the flag. A missing key, an
// empty value, a negative number or a word all count as mandatory.
TEST_F(UpdateList, MandatoryIsTrueUnlessTheValueIsANumberEqualToZero) {
  struct Case {
    const char* line;
    bool mandatory;
  };
  for (const Case& c : {Case{"", true}, Case{"mandatory=0\n", false}, Case{"mandatory=1\n", true},
                        Case{"mandatory=0x0\n", false}, Case{"mandatory=0x10\n", true}, Case{"mandatory=-1\n", true},
                        Case{"mandatory=sim\n", true}, Case{"mandatory=\n", true}, Case{"mandatory=00\n", false}}) {
    const auto versions = Read(std::string("[3.0.0]\n") + c.line);
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_EQ(versions[0].mandatory, c.mandatory) << c.line;
  }
}

// One Verificar call makes exactly one GET without proxy settings and stores the body byte for
// byte as the changelog. The result is then built from it: 9.0.0 counts as new, and the notes keep
// their accented text.
TEST_F(UpdateList, OneCheckFetchesOnceStoresTheListAsReceivedAndSnapshotsTheResult) {
  const std::string list = "[9.0.0]\ndata=01/01/2030\nnovidades=Correção A|Correção B\nmandatory=0\n";
  http_.SetAnswer([&](const THttpRequest&) { return THttpResponse{200, "OK", list}; });
  const TVerificacaoPtr result = TAtualizacao::Verificar();
  auto sent = http_.Requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].request.Method, "GET");
  EXPECT_EQ(sent[0].request.Url, "https://site.test/atualizacoes/quelvartiss.txt");
  EXPECT_FALSE(sent[0].useProxySettings);
  EXPECT_EQ(ReadRaw(Changelog()), list);
  ASSERT_FALSE(result->Falhou);
  EXPECT_TRUE(result->NovaVersao);
  EXPECT_FALSE(result->Mandatory);
  ASSERT_EQ(result->Versoes.size(), 1u);
  EXPECT_EQ(result->Versoes[0].changelog, "Correção A|Correção B");
}

// Covers three failure paths. A non-200 answer appends its code and reason to the fixed message
// and leaves the stored list untouched. A thrown EHttpError gives the fixed message alone. An
// empty settings file gives kSemServidor without creating any HTTP client.
TEST_F(UpdateList, AFailedFetchIsReportedAsAFailureWithItsText) {
  http_.SetAnswer([](const THttpRequest&) { return THttpResponse{404, "Not Found", "nada"}; });
  WriteRaw(Changelog(), "[9.0.0]\n");
  auto result = TAtualizacao::Verificar();
  EXPECT_TRUE(result->Falhou);
  EXPECT_FALSE(result->NovaVersao);
  EXPECT_EQ(result->ErrorText,
            "Erro ao estabelecer conexão com o servidor de atualizações.\r\nCódigo: 404\r\nErro: Not Found");
  EXPECT_EQ(ReadRaw(Changelog()), "[9.0.0]\n");  // the stored list stays as it was

  http_.SetAnswer([](const THttpRequest&) -> THttpResponse { throw EHttpError("Connection refused"); });
  result = TAtualizacao::Verificar();
  EXPECT_TRUE(result->Falhou);
  EXPECT_EQ(result->ErrorText, "Erro ao estabelecer conexão com o servidor de atualizações.");

  WriteRaw(IniPath(), "");
  const int before = http_.ClientsMade();
  result = TAtualizacao::Verificar();
  EXPECT_TRUE(result->Falhou);
  EXPECT_EQ(result->ErrorText, TAtualizacao::kSemServidor);
  EXPECT_EQ(http_.ClientsMade(), before);
}

// The mandatory flag is combined over all newer versions. 9.1.0 says 0, but 9.0.0 lacks the key
// and so counts as mandatory, which makes the whole result mandatory.
TEST_F(UpdateList, AMissingMandatoryKeyOnAnyNewerVersionMakesTheUpdateMandatory) {
  http_.SetAnswer([](const THttpRequest&) {
    return THttpResponse{200, "OK", "[9.1.0]\nmandatory=0\n[9.0.0]\ndata=x\n"};
  });
  auto result = TAtualizacao::Verificar();
  EXPECT_TRUE(result->Mandatory);
  EXPECT_EQ(result->Versoes.size(), 2u);
}

// The headline names the first entry's version. The notes split each changelog on the bar and drop
// the leading space. Each item is indented by three spaces and ends with a semicolon, except the
// last, which ends with a full stop. An empty changelog leaves just its heading line.
TEST(UpdateDialogTexts, HeadlineAndNotesAreWrittenAsTheDialogShowsThem) {
  const std::vector<RVersion> versions = {{"2.7.0", "10/05/2024", "Correção A| Correção B", "", false},
                                          {"2.6.0", "01/04/2024", "Única", "", false},
                                          {"2.5.1", "02/02/2024", "", "", false}};
  EXPECT_EQ(TAtualizacao::Headline(versions, "2.5.0"),
            "A versão 2.7.0 está agora disponível (você tem a versão 2.5.0).");
  EXPECT_EQ(TAtualizacao::Notas(versions),
            (std::vector<std::string>{"Versão 2.7.0 lançada em 10/05/2024:", "   Correção A;", "   Correção B.",
                                      "Versão 2.6.0 lançada em 01/04/2024:", "   Única.",
                                      "Versão 2.5.1 lançada em 02/02/2024:"}));
  EXPECT_EQ(TAtualizacao::UpToDateText("2.5.0"), "Versão 2.5.0 é a mais recente disponível.");
}

// Going by the cases, the size is divided by 1024 until it fits a unit up to TB, then printed with
// two decimals, a comma as the decimal mark and a dot for thousands. So 1536 gives 1,50 KB, 1023
// stays 1.023,00 B, and 2^50 has no unit past TB, giving 1.024,00 TB.
TEST(ByteSizes, AreDescribedInTheirUnitWithBrazilianDecimals) {
  struct Case {
    int64_t bytes;
    const char* text;
  };
  for (const Case& c : {Case{0, "0,00 B"}, Case{1023, "1.023,00 B"}, Case{1024, "1,00 KB"}, Case{1536, "1,50 KB"},
                        Case{1048576, "1,00 MB"}, Case{int64_t{1} << 30, "1,00 GB"}, Case{int64_t{1} << 40, "1,00 TB"},
                        Case{int64_t{1} << 50, "1.024,00 TB"}}) {
    EXPECT_EQ(TBytesMultipleUtils::GetSizeDescription(c.bytes), c.text) << c.bytes;
  }
  EXPECT_EQ(TBytesMultipleUtils::GetUnit(1023), "B");
  EXPECT_DOUBLE_EQ(TBytesMultipleUtils::GetSize(1536), 1.5);
}

// Progress is received over total: 8192 of 20480 is 40. The speed observer reads the injected
// clock and reports once between begin and end. The report fits the call at now=2000 with 16384
// bytes, which is 8192 bytes per second or 8,00 KB/s.
TEST(DownloadObservers, ReportProgressBytesAndSpeed) {
  std::vector<int> progress;
  std::vector<std::string> bytes, speed;
  int64_t now = 0;
  TDownloadProgressObserver p([&](int v) { progress.push_back(v); });
  TBytesDownloadedObserver b([&](const std::string& s) { bytes.push_back(s); });
  TDownloadSpeedObserver s([&](const std::string& t) { speed.push_back(t); }, [&] { return now; });
  std::vector<IDownloadObserver*> all = {&p, &b, &s};

  for (auto* o : all) o->OnWorkBegin(20480);
  now = 500;
  for (auto* o : all) o->OnWork(8192);
  now = 2000;
  for (auto* o : all) o->OnWork(16384);
  for (auto* o : all) o->OnWork(20480);
  for (auto* o : all) o->OnWorkEnd();
  EXPECT_EQ(progress, (std::vector<int>{0, 40, 80, 100, 100}));
  EXPECT_EQ(bytes, (std::vector<std::string>{"0 / 20,00 KB", "8,00 KB / 20,00 KB", "16,00 KB / 20,00 KB",
                                             "20,00 KB / 20,00 KB", "20,00 KB / 20,00 KB"}));
  EXPECT_EQ(speed, (std::vector<std::string>{"0 B/s", "8,00 KB/s", "Download Completed!"}));
}

// A total of -1 means the length is unknown. Progress reports -1 for a marquee instead of a
// percentage, the byte texts show ? for the total, and the end text is just the received size.
TEST(DownloadObservers, UnknownLengthGivesTheMarqueeAndOpenEndedTexts) {
  std::vector<int> progress;
  std::vector<std::string> bytes;
  TDownloadProgressObserver p([&](int v) { progress.push_back(v); });
  TBytesDownloadedObserver b([&](const std::string& s) { bytes.push_back(s); });
  for (IDownloadObserver* o : std::vector<IDownloadObserver*>{&p, &b}) {
    o->OnWorkBegin(-1);
    o->OnWork(1536);
    o->OnWorkEnd();
  }
  EXPECT_EQ(progress, (std::vector<int>{0, -1, 100}));
  EXPECT_EQ(bytes, (std::vector<std::string>{"0 / ?", "1,50 KB / ?", "1,50 KB"}));
}

}  // namespace
}  // namespace quelvar
