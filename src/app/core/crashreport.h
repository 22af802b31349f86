// Crash reports: the text of a report, the "bugreport.txt" kept in the product folder, the send to the
// usage log, and the report a fatal signal leaves for the next start.
//
// A report is a header of "name : value" lines, a blank line and the call stack:
//   date/time          : 2024-05-01 12:30:45
//   computer name      : estacao
//   user name          : maria
//   operating system   : Debian GNU/Linux 12 (bookworm) (Linux 6.1.0)
//   program            : QuelvarTISS
//   program version    : 0.1.0
//   exception class    : ETissVersionNotFound
//   exception message  : ...
//   callstack crc      : 1a2b3c4d
//
//   call stack:
//   ...
#pragma once

#include <optional>
#include <string>

namespace quelvar {

class TCrashReport {
public:
  // A report of an exception the program caught, with the calling thread's stack.
  static TCrashReport FromException(const std::exception& E);
  static TCrashReport FromException(const std::string& AClassName, const std::string& AMessage);
  // A report as it was written (read back from a file). A missing "callstack crc" is computed from its
  // call stack when it has one.
  static TCrashReport FromText(std::string AText);

  const std::string& Text() const { return FText; }
  // The value of a header field; empty when the header lacks it.
  std::string Field(const std::string& AName) const;
  std::string ClassName() const { return Field("exception class"); }
  std::string Mensagem() const { return Field("exception message"); }
  std::string CallstackCrc() const { return Field("callstack crc"); }

private:
  std::string FText;
};

// What the send action tells the user.
struct TEnvioRelatorio {
  bool Ok = false;
  std::string Texto;  // "Relatório enviado o suporte do Quelvar com sucesso." or "Erro ao enviar o Relatório." and the error
};

class TCrashReporter {
public:
  TCrashReporter() = delete;

  // The product folder's "bugreport.txt".
  static std::string BugReportFileName();
  // Appends the report to the file, keeping at most kMaxBugReportBytes: the oldest reports go first.
  // Raises vexo::Exception when the file cannot be written.
  static void SalvarRelatorio(const TCrashReport& AReport, const std::string& AFileName);
  static void SalvarRelatorio(const TCrashReport& AReport);

  // Sends the report to the usage log on the calling thread ("MADEXCEPT"; the sub-type is the report's
  // call-stack checksum, or the exception's message when it has none; the history the whole report) and
  // gives the answer for the user. Never raises.
  static TEnvioRelatorio EnviarRelatorio(const TCrashReport& AReport);

  // True the first time a report of this exception (class, message and call stack) is met in this run;
  // the crash dialog shows each exception once.
  static bool PrimeiraVez(const TCrashReport& AReport);

  // ---- fatal signals ------------------------------------------------------------------------------------

  // Catches SIGSEGV and SIGABRT: the handler writes a report with the call stack to the pending file by
  // async-signal-safe calls only, then lets the signal end the program as it would have. The facts of the
  // header are gathered now.
  static void InstallFatalSignalHandler();
  static void InstallFatalSignalHandler(const std::string& APendingFileName);
  // The product folder's "bugreport-pendente.txt".
  static std::string PendingFileName();
  // The report a fatal signal left, read back at the next start: also appended to "bugreport.txt" and then
  // removed. None when there is none.
  static std::optional<TCrashReport> TakePendingReport();
  static std::optional<TCrashReport> TakePendingReport(const std::string& APendingFileName,
                                                       const std::string& ABugReportFileName);

  static constexpr std::size_t kMaxBugReportBytes = 100000;

  // The crash dialog's texts.
  static constexpr const char* kTitulo = "QuelvarTISS";
  static constexpr const char* kMensagemPadrao = "Ocorreu um erro no sistema.";
  static constexpr const char* kTravado = "O aplicativo parece estar travado.";
  static constexpr const char* kEnviarRelatorio = "enviar relatório";
  static constexpr const char* kMostrarRelatorio = "mostrar relatório de erro";
  static constexpr const char* kContinuar = "continuar";
  static constexpr const char* kReiniciar = "reiniciar";
  static constexpr const char* kFechar = "fechar";
  static constexpr const char* kAguardeTitulo = "Informação";
  static constexpr const char* kAguardeTexto = "Por favor, aguarde um momento...";
  static constexpr const char* kEnviado = "Relatório enviado o suporte do Quelvar com sucesso.";
  static constexpr const char* kErroEnvio = "Erro ao enviar o Relatório.";
};

}  // namespace quelvar
