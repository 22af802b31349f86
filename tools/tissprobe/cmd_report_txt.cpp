// tissprobe report-txt FILE [--schemas DIR] [--tuss DB] [--config FILE]: runs `check` on the file and prints
// the findings text report, byte for byte as the editor writes its file (Windows-1252, CR LF). Exit codes
// as `check`: 0 when the file is valid, 1 when it is not, 2 on a usage or input error.
#include <cstdio>

#include "app/core/mensagens.h"
#include "probe.h"
#include "validation_output.h"

namespace tissprobe {
namespace {

int RunReportTxt(const Args& args) {
  const ParsedArgs parsed = ParseArgs(args, {"--schemas", "--tuss", "--config"}, {});
  if (parsed.positional.size() != 1)
    throw UsageError("usage: report-txt FILE [--schemas DIR] [--tuss DB] [--config FILE]");
  const ControllerRun run = RunControllerWithOptions(parsed.positional[0], parsed);
  quelvar::TMensagensTable table;
  table.Preencher(run.findings);
  const std::string bytes = quelvar::MensagensTextReportBytes(parsed.positional[0], run.versaoTiss, table);
  WriteBytes(stdout, bytes);
  if (run.failure) std::rethrow_exception(run.failure);
  ExitWithoutTeardown(run.valid ? 0 : 1);
}

Registration reg("report-txt",
                 "report-txt FILE [--schemas DIR] [--tuss DB] [--config FILE]    the findings text report of `check`",
                 RunReportTxt);

}  // namespace
}  // namespace tissprobe
