/*
 * Builds crash reports as text: a header of padded "name : value" lines, a blank line and the call
 * stack, which TCrashReport::Field reads back by name. A caught exception gets a report at once,
 * with a checksum of its stack that ignores absolute addresses. SIGSEGV and SIGABRT instead reach
 * a handler that uses only state prepared by InstallFatalSignalHandler and writes a pending file
 * without that checksum. At the next start TakePendingReport reads that file, FromText adds the
 * checksum, and SalvarRelatorio appends the report to the size-capped bugreport.txt. The checksum
 * also keys the once-per-run set behind PrimeiraVez and is the sub-type EnviarRelatorio logs.
 */
#include "app/core/crashreport.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>

#include "app/core/atomicwrite.h"
#include "app/core/constantes.h"
#include "app/core/funcoesestacao.h"
#include "app/core/logmanager.h"
#include "app/core/versao.h"
#include "xml/exceptions.h"

namespace quelvar {
namespace {

// Must equal what FieldLine("date/time", ...) produces, byte for byte: SalvarRelatorio finds where
// each report starts by this text, and the signal handler writes it directly.
const char* const kDateField = "date/time          : ";
const std::size_t kNameWidth = 19;  // the field names are padded to this width before " : "

// Pads the name with spaces to kNameWidth, then adds ": ". So "program" (7 chars) gets 12 spaces.
// A name of 19 chars or more is left as it is, giving "name: value", which Field also accepts.
std::string FieldLine(const std::string& name, const std::string& value) {
  std::string line = name;
  if (line.size() < kNameWidth) line.append(kNameWidth - line.size(), ' ');
  return line + ": " + value + "\n";
}

// Turns line breaks into blanks so a multi-line class or message stays on its own header line:
// "a\r\nb" becomes "a  b". Otherwise Field would read the rest as new lines, or stop early at a
// blank one.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}

std::string Two(int v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); }

// Local time as "yyyy-mm-dd hh:nn:ss", the same form that FormatLocal gives the handler's reports.
std::string LocalDateTime() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return std::to_string(tm.tm_year + 1900) + "-" + Two(tm.tm_mon + 1) + "-" + Two(tm.tm_mday) + " " + Two(tm.tm_hour) +
         ":" + Two(tm.tm_min) + ":" + Two(tm.tm_sec);
}

// The facts every report carries after its date, up to the program's version.
std::string CommonFields() {
  std::string fields;
  fields += FieldLine("computer name", TFuncoesEstacao::Hostname());
  fields += FieldLine("user name", TFuncoesEstacao::SOUsername());
  fields += FieldLine("operating system", TFuncoesEstacao::SO());
  fields += FieldLine("program", "QuelvarTISS");
  fields += FieldLine("program version", VersaoSistema());
  return fields;
}

// The standard reflected CRC-32, computed bit by bit with no table. The mask 0u - (crc & 1u) is
// all ones when the low bit is set and zero otherwise, so the polynomial is applied without a
// branch.
uint32_t Crc32(std::string_view bytes) {
  uint32_t crc = 0xffffffffu;
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Eight lowercase hex digits, filled from the right with leading zeros: 0x1a2b gives "00001a2b".
std::string Hex8(uint32_t v) {
  static const char* hex = "0123456789abcdef";
  std::string s(8, '0');
  for (int i = 7; i >= 0; --i, v >>= 4) s[static_cast<size_t>(i)] = hex[v & 0xf];
  return s;
}

// The checksum of a call stack's frames, without their absolute addresses (which move from run to run).
std::string StackCrc(const std::vector<std::string>& frames) {
  std::string joined;
  // Each frame is copied so its "[0x...]" tail can be cut. "prog(f+0x12) [0x4011d6]" becomes
  // "prog(f+0x12)", which keeps only the offset inside the function.
  for (std::string frame : frames) {
    auto bracket = frame.rfind("[0x");
    if (bracket != std::string::npos) frame.erase(bracket);
    while (!frame.empty() && frame.back() == ' ') frame.pop_back();
    joined += frame;
    joined += '\n';
  }
  return Hex8(Crc32(joined));
}

// Takes at most 64 frames of the calling thread; deeper frames are dropped. When backtrace_symbols
// fails, every kept frame reads "?".
std::vector<std::string> CurrentStack() {
  void* frames[64];
  const int n = backtrace(frames, 64);
  std::vector<std::string> lines;
  // backtrace_symbols returns one malloc'd block holding both the pointer array and the strings,
  // so a single free releases it all.
  std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, n), std::free);
  // Frame 0 is this function: the stack starts at whoever made the report.
  for (int i = 1; i < n; ++i) lines.emplace_back(symbols ? symbols.get()[i] : "?");
  return lines;
}

// A nonzero status means __cxa_demangle failed, and the raw name is returned unchanged.
std::string Demangled(const char* name) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(name);
}

// A file that cannot be opened gives empty text. When ok is given, it says whether the stream is
// still good or at end of file.
std::string ReadAll(const std::string& path, bool* ok = nullptr) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buf;
  if (in) buf << in.rdbuf();
  if (ok) *ok = static_cast<bool>(in) || in.eof();
  return buf.str();
}

// ---- the fatal-signal handler's state, made at install and only read by the handler ------------------------

char gPendingPath[4096];
// The common header lines, copied at install and cut to the buffer size, because the handler
// cannot call CommonFields.
char gFields[8192];
std::size_t gFieldsLength = 0;
// Seconds east of UTC, taken from tm_gmtoff at install. The handler adds this to time() instead of
// calling localtime, so it does not see a later change of offset.
long gUtcOffset = 0;
// Set to 1 by the first thread that enters the handler, and never reset.
std::atomic<int> gHandling{0};
// Never freed: a signal may come while the program's statics are being destroyed.
alignas(16) char gAltStack[64 * 1024];
// Keeps sigaltstack from being called again when install runs a second time.
bool gAltStackSet = false;

// Retries after EINTR and carries on after a partial write. Any other error, or a write of zero
// bytes, gives up silently, since a handler has nowhere to report it.
void WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

void WriteText(int fd, const char* text) { WriteAll(fd, text, std::strlen(text)); }

// Writes n as decimal with at least `width` digits into out; returns the digits written.
int Digits(char* out, long n, int width) {
  char tmp[24];
  int len = 0;
  // The do loop writes at least one digit, so 0 gives "0". Digits come out lowest first and are
  // reversed into out. Digits(out, 7, 2) writes "07" and returns 2; 12345 with width 4 writes all
  // five digits.
  do {
    tmp[len++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0 && len < 20);
  while (len < width) tmp[len++] = '0';
  for (int i = 0; i < len; ++i) out[i] = tmp[len - 1 - i];
  return len;
}

// "yyyy-mm-dd hh:nn:ss" of seconds since the epoch in local time (the offset taken at install); only
// arithmetic, so it is safe inside the handler.
void FormatLocal(long seconds, char* out) {
  // Splits the time into whole days and the second within the day. For negative seconds, the
  // remainder is moved into 0..86399 and one day is borrowed.
  long days = seconds / 86400;
  long rest = seconds % 86400;
  if (rest < 0) {
    rest += 86400;
    --days;
  }
  // Civil date from days since 1970-01-01 (H. Hinnant's algorithm).
  const long z = days + 719468;
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long year = yoe + era * 400;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const long day = doy - (153 * mp + 2) / 5 + 1;
  const long month = mp < 10 ? mp + 3 : mp - 9;
  if (month <= 2) ++year;
  // Writes "yyyy-mm-dd hh:nn:ss" and a terminator: 20 bytes for a four-digit year, which fits the
  // caller's 32-byte buffer.
  int at = 0;
  at += Digits(out + at, year, 4);
  out[at++] = '-';
  at += Digits(out + at, month, 2);
  out[at++] = '-';
  at += Digits(out + at, day, 2);
  out[at++] = ' ';
  at += Digits(out + at, rest / 3600, 2);
  out[at++] = ':';
  at += Digits(out + at, rest / 60 % 60, 2);
  out[at++] = ':';
  at += Digits(out + at, rest % 60, 2);
  out[at] = '\0';
}

// Uses only open, write, time, backtrace and close, and builds nothing on the heap itself. The
// report it writes has no callstack crc line; FromText adds one when TakePendingReport reads the
// file back.
void FatalSignalHandler(int sig, siginfo_t*, void*) {
  if (gHandling.exchange(1) != 0) {
    // Another thread is writing the report; the signal it raises ends the program.
    for (;;) ::pause();
  }
  // O_TRUNC keeps only the latest fatal report. If the file cannot be opened, no report is
  // written, but the signal still ends the program.
  const int fd = ::open(gPendingPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd >= 0) {
    char date[32];
    FormatLocal(static_cast<long>(::time(nullptr)) + gUtcOffset, date);
    WriteText(fd, kDateField);
    WriteText(fd, date);
    WriteText(fd, "\n");
    WriteAll(fd, gFields, gFieldsLength);
    // Only SIGSEGV and SIGABRT are installed, and any signal other than SIGSEGV is labelled
    // SIGABRT.
    const bool segv = sig == SIGSEGV;
    WriteText(fd, segv ? "exception class    : SIGSEGV\n" : "exception class    : SIGABRT\n");
    WriteText(fd, segv ? "exception message  : Sinal fatal SIGSEGV: acesso inválido à memória.\n"
                       : "exception message  : Sinal fatal SIGABRT: o programa foi abortado.\n");
    WriteText(fd, "\ncall stack:\n");
    void* frames[64];
    // backtrace_symbols_fd writes one line per frame straight to the file, without the allocation
    // that backtrace_symbols needs. The frames include the handler itself.
    const int n = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, n, fd);
    ::close(fd);
  }
  // The handler was reset to the default when it was entered: the signal now ends the program.
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

// The mutex and the set are both made with new and never deleted, so PrimeiraVez still finds them
// while other statics are being destroyed.
std::mutex& SeenMutex() {
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}

std::set<std::string>& Seen() {
  static std::set<std::string>* seen = new std::set<std::string>;
  return *seen;
}

}  // namespace

// ---- reports ---------------------------------------------------------------------------------------------------

TCrashReport TCrashReport::FromException(const std::exception& E) {
  std::string className;
  // The program's own exceptions give their ClassName; any other exception gives its demangled
  // dynamic type, such as "std::runtime_error".
  if (const auto* own = dynamic_cast<const vexo::Exception*>(&E)) {
    className = own->ClassName();
  } else {
    className = Demangled(typeid(E).name());
  }
  return FromException(className, E.what());
}

// The checksum comes from the same frames listed below it, so FromText on this text finds the crc
// already present and keeps it.
TCrashReport TCrashReport::FromException(const std::string& AClassName, const std::string& AMessage) {
  const std::vector<std::string> stack = CurrentStack();
  TCrashReport report;
  report.FText = FieldLine("date/time", LocalDateTime());
  report.FText += CommonFields();
  report.FText += FieldLine("exception class", OneLine(AClassName));
  report.FText += FieldLine("exception message", OneLine(AMessage));
  report.FText += FieldLine("callstack crc", StackCrc(stack));
  report.FText += "\ncall stack:\n";
  for (const auto& frame : stack) report.FText += frame + "\n";
  return report;
}

TCrashReport TCrashReport::FromText(std::string AText) {
  TCrashReport report;
  report.FText = std::move(AText);
  // A report that already has a crc line, such as one made by FromException, is returned
  // unchanged.
  if (!report.CallstackCrc().empty()) return report;
  const std::string marker = "\ncall stack:\n";
  const auto stackAt = report.FText.find(marker);
  if (stackAt == std::string::npos) return report;
  std::vector<std::string> frames;
  // Blank lines, such as a trailing one, are skipped so they do not change the checksum.
  std::istringstream lines(report.FText.substr(stackAt + marker.size()));
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) frames.push_back(line);
  // The field goes last in the header, before the blank line that ends it (stackAt is that line's break).
  report.FText.insert(stackAt, FieldLine("callstack crc", StackCrc(frames)));
  return report;
}

// Reads only the header: the first blank line ends the search, so text in the call stack never
// matches. "callstack crc      : 1a2b3c4d" splits at " : ", drops the padding and gives
// "1a2b3c4d". A line with only ": " splits there, and a line with neither is skipped. The first
// matching name wins.
std::string TCrashReport::Field(const std::string& AName) const {
  std::istringstream lines(FText);
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) break;  // the header ends at the first blank line
    const auto colon = line.find(" : ");
    const auto sep = colon == std::string::npos ? line.find(": ") : colon;
    if (sep == std::string::npos) continue;
    std::string name = line.substr(0, sep);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name == AName) return line.substr(line.find(": ", sep) + 2);
  }
  return {};
}

// ---- bugreport.txt and sending ---------------------------------------------------------------------------

std::string TCrashReporter::BugReportFileName() { return TConstantes::QuelvarDirectory() + "/bugreport.txt"; }

void TCrashReporter::SalvarRelatorio(const TCrashReport& AReport) { SalvarRelatorio(AReport, BugReportFileName()); }

void TCrashReporter::SalvarRelatorio(const TCrashReport& AReport, const std::string& AFileName) {
  std::string text = AReport.Text();
  // A report always ends in a newline and is cut to kMaxBugReportBytes, so the newest report alone
  // never goes over the limit.
  if (text.empty() || text.back() != '\n') text += '\n';
  if (text.size() > kMaxBugReportBytes) text.resize(kMaxBugReportBytes);

  // A missing or unreadable file reads as empty, so the first report starts the file with no blank
  // line before it.
  std::string combined = ReadAll(AFileName);
  if (!combined.empty()) {
    if (combined.back() != '\n') combined += '\n';
    combined += '\n';  // a blank line between reports
  }
  combined += text;
  if (combined.size() > kMaxBugReportBytes) {
    // Whole reports go, oldest first; the newest always fits.
    const std::size_t excess = combined.size() - kMaxBugReportBytes;
    const std::string start = std::string("\n") + kDateField;
    // Searches for a report start at or after excess - 1, so erasing up to and including that
    // newline removes at least excess bytes. With the limit at 100000 and combined at 105001
    // bytes, excess is 5001, the search starts at 5000, and the file then begins with "date/time".
    // If no later start is found, everything before the new text goes.
    const auto next = combined.find(start, excess == 0 ? 0 : excess - 1);
    combined.erase(0, next == std::string::npos ? combined.size() - text.size() : next + 1);
  }
  // The whole file is rewritten with the trimmed text; nothing is appended in place.
  WriteFileAtomically(AFileName, combined);
}

TEnvioRelatorio TCrashReporter::EnviarRelatorio(const TCrashReport& AReport) {
  TEnvioRelatorio result;
  try {
    // The crc puts repeats of the same crash under one sub-type. The message is used only when the
    // report has no crc line.
    std::string subtipo = AReport.CallstackCrc();
    if (subtipo.empty()) subtipo = AReport.Mensagem();
    TLogManager::LogSincrono(eventos::kMadExcept, subtipo, AReport.Text());
    result.Ok = true;
    result.Texto = kEnviado;
  } catch (const std::exception& e) {
    // Any failure of the log call becomes a message for the user, with the error's text on a new
    // line after it.
    result.Texto = std::string(kErroEnvio) + "\r\n" + e.what();
  } catch (...) {
    result.Texto = kErroEnvio;
  }
  return result;
}

bool TCrashReporter::PrimeiraVez(const TCrashReport& AReport) {
  // Joins class, message and crc with newlines. An empty crc still forms a key, so reports without
  // one are told apart only by class and message.
  const std::string key = AReport.ClassName() + "\n" + AReport.Mensagem() + "\n" + AReport.CallstackCrc();
  std::lock_guard lock(SeenMutex());
  // insert(...).second is true only when the key is new. The mutex serializes callers on different
  // threads.
  return Seen().insert(key).second;
}

// ---- fatal signals ------------------------------------------------------------------------------------------

std::string TCrashReporter::PendingFileName() { return TConstantes::QuelvarDirectory() + "/bugreport-pendente.txt"; }

void TCrashReporter::InstallFatalSignalHandler() { InstallFatalSignalHandler(PendingFileName()); }

void TCrashReporter::InstallFatalSignalHandler(const std::string& APendingFileName) {
  // If the path and its terminator do not fit in gPendingPath, nothing is installed and no handler
  // is set.
  if (APendingFileName.size() >= sizeof gPendingPath) return;
  std::memcpy(gPendingPath, APendingFileName.c_str(), APendingFileName.size() + 1);
  const std::string fields = CommonFields();
  // Fields longer than the buffer are cut, and the handler writes only the first sizeof gFields
  // bytes.
  gFieldsLength = std::min(fields.size(), sizeof gFields);
  std::memcpy(gFields, fields.data(), gFieldsLength);
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  gUtcOffset = tm.tm_gmtoff;

  // The first backtrace loads the unwinder, which may allocate: not in the handler then.
  void* frames[4];
  ::backtrace(frames, 4);

  // Its own stack, so a stack overflow can still be reported.
  if (!gAltStackSet) {
    stack_t ss{};
    ss.ss_sp = gAltStack;
    ss.ss_size = sizeof gAltStack;
    gAltStackSet = ::sigaltstack(&ss, nullptr) == 0;
  }
  struct sigaction action {};
  action.sa_sigaction = FatalSignalHandler;
  // SA_ONSTACK runs the handler on the alternate stack when one is set. SA_RESETHAND restores the
  // default action on entry, so a fault inside the handler ends the program rather than
  // re-entering it.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGSEGV, &action, nullptr);
  ::sigaction(SIGABRT, &action, nullptr);
}

std::optional<TCrashReport> TCrashReporter::TakePendingReport() {
  return TakePendingReport(PendingFileName(), BugReportFileName());
}

std::optional<TCrashReport> TCrashReporter::TakePendingReport(const std::string& APendingFileName,
                                                               const std::string& ABugReportFileName) {
  std::error_code ec;
  // A missing file, or an error while checking for it, means there is no pending report.
  if (!std::filesystem::exists(APendingFileName, ec)) return std::nullopt;
  std::string text = ReadAll(APendingFileName);
  // The file is removed before the report is parsed or saved, so it is taken only once even if
  // saving fails.
  std::filesystem::remove(APendingFileName, ec);
  // An empty file gives no report.
  if (text.empty()) return std::nullopt;
  TCrashReport report = TCrashReport::FromText(std::move(text));
  try {
    SalvarRelatorio(report, ABugReportFileName);
  } catch (const std::exception&) {
    // The report is still offered.
  }
  return report;
}

}  // namespace quelvar
