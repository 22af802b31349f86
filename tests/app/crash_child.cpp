// Installs the fatal-signal handler and dies by the named signal, for the crash report tests:
//   quelvar_crash_child <pending report file> SIGSEGV|SIGABRT
#include <signal.h>

#include <cstring>

#include "app/core/crashreport.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  quelvar::TCrashReporter::InstallFatalSignalHandler(argv[1]);
  // raise(), not a real fault: the sanitizers would take a real one first.
  ::raise(std::strcmp(argv[2], "SIGABRT") == 0 ? SIGABRT : SIGSEGV);
  return 3;
}
