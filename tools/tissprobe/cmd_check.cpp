// tissprobe check FILE [--schemas DIR] [--tuss DB] [--config FILE]: the file loaded into a controller and
// validated as the program does it, with the enabled validations of a settings file (default: every
// validation enabled). Prints the findings the validate event delivers, one line each as `validate`
// prints them, then "N findings, E errors". Exit 0 when the file is valid, 1 when it is not, 2 on a
// usage or input error (also for a settings file that is not one).
#include <cstdio>

#include "probe.h"
#include "validation_output.h"

namespace tissprobe {
namespace {

int RunCheck(const Args& args) {
  const ParsedArgs parsed = ParseArgs(args, {"--schemas", "--tuss", "--config"}, {});
  if (parsed.positional.size() != 1)
    throw UsageError("usage: check FILE [--schemas DIR] [--tuss DB] [--config FILE]");
  const ControllerRun run = RunControllerWithOptions(parsed.positional[0], parsed);
  WriteCheckListing(run.findings, stdout);
  if (run.failure) std::rethrow_exception(run.failure);
  ExitWithoutTeardown(run.valid ? 0 : 1);
}

Registration reg("check", "check FILE [--schemas DIR] [--tuss DB] [--config FILE]    a controller's validation run",
                 RunCheck);

}  // namespace
}  // namespace tissprobe
