/*
 * Tests the crash reporter: building reports from exceptions or text, sending them through the
 * fixture's HTTP stub, appending them to the bug report file under a size cap, showing duplicates
 * once, and recovering a report left by a process killed by a signal. The signal test spawns the
 * crash_child helper, waits for it, then reads the pending file back with TakePendingReport. Per
 * these checks, that call deletes the pending file and writes the report to bugreport.txt.
 * ProductFolder, IniPath, LastBody and http_ come from the WebTest fixture.
 */
#include "app/core/crashreport.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <stdexcept>
#include <string>

#include "app/core/exceptions.h"
#include "app/core/versao.h"
#include "web_fixture.h"

// Passed to posix_spawn so the child inherits this process's environment.
extern char** environ;

namespace quelvar {
namespace {

namespace fs = std::filesystem;
using test::ReadRaw;
using test::WriteRaw;

class CrashReports : public test::WebTest {
protected:
  // Runs the helper that dies by the signal; its exit status.
  int RunChild(const std::string& pending, const char* signal) {
    const std::string program = QUELVAR_CRASH_CHILD;
    // posix_spawn needs a null-terminated argv of non-const char*. It does not write to these
    // strings, so the const_casts only satisfy its signature.
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(pending.c_str()),
                               const_cast<char*>(signal), nullptr};
    pid_t pid = 0;
    EXPECT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    // Returns the raw wait status, which callers decode with WIFSIGNALED and WTERMSIG.
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    return status;
  }
};

TEST_F(CrashReports, ExceptionReportCarriesItsClassMessageAndStack) {
  const TCrashReport report = TCrashReport::FromException(EFileNotFound("Arquivo não encontrado:\nx.xml"));
  EXPECT_EQ(report.ClassName(), "EFileNotFound");
  // The line break inside the exception text becomes a single space in the message.
  EXPECT_EQ(report.Mensagem(), "Arquivo não encontrado: x.xml");
  EXPECT_EQ(report.Field("program version"), VersaoSistema());
  EXPECT_EQ(report.CallstackCrc().size(), 8u);
  EXPECT_NE(report.Text().find("\n\ncall stack:\n"), std::string::npos);

  const TCrashReport plain = TCrashReport::FromException(std::out_of_range("fora"));
  EXPECT_EQ(plain.ClassName(), "std::out_of_range");
}

TEST_F(CrashReports, SendingUsesTheChecksumOrElseTheMessageAndSaysHowItWent) {
  const TCrashReport withCrc = TCrashReport::FromException("EAccessViolation", "Violação de acesso");
  TEnvioRelatorio envio = TCrashReporter::EnviarRelatorio(withCrc);
  EXPECT_TRUE(envio.Ok);
  EXPECT_EQ(envio.Texto, "Relatório enviado o suporte do Quelvar com sucesso.");
  auto body = LastBody();
  EXPECT_EQ(body["Tipo"], "MADEXCEPT");
  // When the report has a call stack checksum, it goes in Subtipo.
  EXPECT_EQ(body["Subtipo"], withCrc.CallstackCrc());
  EXPECT_EQ(body["Historico"], withCrc.Text());

  const TCrashReport noCrc = TCrashReport::FromText("date/time          : 2024-01-01 00:00:00\n"
                                                    "exception message  : Falhou\n");
  TCrashReporter::EnviarRelatorio(noCrc);
  // This report has no callstack crc line, so its exception message goes in Subtipo instead.
  EXPECT_EQ(LastBody()["Subtipo"], "Falhou");

  // The stub throws on every request, so the network error's text follows the fixed prefix after a
  // CRLF.
  http_.SetAnswer([](const THttpRequest&) -> THttpResponse { throw EHttpError("Connection refused"); });
  envio = TCrashReporter::EnviarRelatorio(withCrc);
  EXPECT_FALSE(envio.Ok);
  EXPECT_EQ(envio.Texto, "Erro ao enviar o Relatório.\r\nConnection refused");

  // With an emptied ini file, sending still fails. Only the prefix is fixed, so just that is
  // checked.
  WriteRaw(IniPath(), "");
  envio = TCrashReporter::EnviarRelatorio(withCrc);
  EXPECT_FALSE(envio.Ok);
  EXPECT_EQ(envio.Texto.rfind("Erro ao enviar o Relatório.\r\n", 0), 0u);
}

TEST_F(CrashReports, BugReportFileKeepsTheNewestReportsWithinItsLimit) {
  const fs::path file = ProductFolder() / "bugreport.txt";
  const TCrashReport first = TCrashReport::FromException("E", "primeiro");
  TCrashReporter::SalvarRelatorio(first);
  EXPECT_EQ(ReadRaw(file), first.Text());
  const TCrashReport second = TCrashReport::FromException("E", "segundo");
  TCrashReporter::SalvarRelatorio(second);
  // Each saved report is joined to the earlier ones by a single newline.
  EXPECT_EQ(ReadRaw(file), first.Text() + "\n" + second.Text());

  // Big reports push the oldest out, whole.
  const std::string filler(40000, 'f');
  // Four reports of about 40000 bytes each overflow the limit. The kept text still starts at
  // "date/time", which shows old reports are dropped whole rather than cut mid-report.
  for (int i = 0; i < 4; ++i) TCrashReporter::SalvarRelatorio(TCrashReport::FromException("E", "grande " + filler));
  const std::string kept = ReadRaw(file);
  EXPECT_LE(kept.size(), TCrashReporter::kMaxBugReportBytes);
  EXPECT_EQ(kept.rfind("date/time", 0), 0u);
  EXPECT_EQ(kept.find("primeiro"), std::string::npos);
  EXPECT_NE(kept.find("grande"), std::string::npos);

  // A report bigger than the limit alone is cut at the limit.
  TCrashReporter::SalvarRelatorio(TCrashReport::FromException("E", std::string(200000, 'g')));
  // A single oversized report leaves the file at exactly the limit.
  EXPECT_EQ(ReadRaw(file).size(), TCrashReporter::kMaxBugReportBytes);
}

TEST_F(CrashReports, DuplicatesOfOneExceptionAreShownOnce) {
  const TCrashReport a = TCrashReport::FromText("exception class    : E\nexception message  : um\ncallstack crc      : 1\n");
  const TCrashReport b = TCrashReport::FromText("exception class    : E\nexception message  : dois\ncallstack crc      : 1\n");
  EXPECT_TRUE(TCrashReporter::PrimeiraVez(a));
  EXPECT_FALSE(TCrashReporter::PrimeiraVez(a));
  // b shares a's class and checksum but has a different message, and it still counts as new.
  EXPECT_TRUE(TCrashReporter::PrimeiraVez(b));
}

TEST_F(CrashReports, AFatalSignalLeavesAReportThatTheNextStartReadsBack) {
  struct Case {
    const char* signal;
    int number;
  };
  for (const Case& c : {Case{"SIGSEGV", SIGSEGV}, Case{"SIGABRT", SIGABRT}}) {
    const std::string pending = (ProductFolder() / "bugreport-pendente.txt").string();
    const std::string bugreport = (ProductFolder() / "bugreport.txt").string();
    // Removed so the later comparison sees only the recovered report.
    fs::remove(bugreport);
    const int status = RunChild(pending, c.signal);
    // The helper returns 3 if raise comes back and 2 on bad arguments, so a normal exit fails
    // here.
    ASSERT_TRUE(WIFSIGNALED(status)) << c.signal << " status " << status;
    EXPECT_EQ(WTERMSIG(status), c.number);
    ASSERT_TRUE(fs::exists(pending)) << c.signal;

    auto report = TCrashReporter::TakePendingReport(pending, bugreport);
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->ClassName(), c.signal);
    EXPECT_NE(report->Mensagem().find(c.signal), std::string::npos);
    EXPECT_EQ(report->Field("program version"), VersaoSistema());
    // The stamp has 19 characters, the same shape as the date/time sample in the send test.
    EXPECT_EQ(report->Field("date/time").size(), 19u);
    EXPECT_EQ(report->CallstackCrc().size(), 8u);
    const auto stack = report->Text().find("\n\ncall stack:\n");
    ASSERT_NE(stack, std::string::npos);
    // The stack after the header must name the helper, so frames are resolved to symbols.
    EXPECT_NE(report->Text().find("crash_child", stack), std::string::npos) << report->Text();
    EXPECT_FALSE(fs::exists(pending));
    EXPECT_EQ(ReadRaw(bugreport), report->Text());
    // The first call consumed the pending file, so a second call finds nothing.
    EXPECT_FALSE(TCrashReporter::TakePendingReport(pending, bugreport).has_value());

    // The same crash again has the same checksum, although its addresses moved.
    RunChild(pending, c.signal);
    auto again = TCrashReporter::TakePendingReport(pending, bugreport);
    ASSERT_TRUE(again.has_value());
    // A fresh run may load at different addresses, so an equal checksum shows it does not depend
    // on raw addresses.
    EXPECT_EQ(again->CallstackCrc(), report->CallstackCrc());
  }
}

}  // namespace
}  // namespace quelvar
