// tissprobe fix FILE FINDING SOLVER [--schemas DIR] [--tuss DB]: runs `check` (its listing goes to
// stderr), applies fix number SOLVER (from 1) of finding number FINDING (from 1, in the listing's order)
// and prints the corrected text through the code page. Exit 0 when the fix was applied, 2 on a usage or
// input error, also when the corrected text holds a character the code page cannot hold.
#include <cstdio>

#include "probe.h"
#include "validation_output.h"
#include "xml/codec.h"

namespace tissprobe {
namespace {

size_t Number(const std::string& text, const char* what) {
  size_t value = 0;
  if (text.empty() || text.size() > 9) throw UsageError(std::string(what) + " must be a number from 1");
  for (char c : text) {
    if (c < '0' || c > '9') throw UsageError(std::string(what) + " must be a number from 1");
    value = value * 10 + static_cast<size_t>(c - '0');
  }
  if (value == 0) throw UsageError(std::string(what) + " must be a number from 1");
  return value;
}

int RunFix(const Args& args) {
  const ParsedArgs parsed = ParseArgs(args, {"--schemas", "--tuss"}, {});
  if (parsed.positional.size() != 3) throw UsageError("usage: fix FILE FINDING SOLVER [--schemas DIR] [--tuss DB]");
  const size_t findingNumber = Number(parsed.positional[1], "FINDING");
  const size_t solverNumber = Number(parsed.positional[2], "SOLVER");

  // fix takes no --config: every validation is enabled.
  const ControllerRun run = RunControllerWithOptions(parsed.positional[0], parsed);
  WriteCheckListing(run.findings, stderr);
  if (run.failure) std::rethrow_exception(run.failure);

  if (findingNumber > run.findings.size())
    throw UsageError("there is no finding " + std::to_string(findingNumber) + " (the run has " +
                     std::to_string(run.findings.size()) + ")");
  const auto& solvers = run.findings[findingNumber - 1]->Solvers();
  if (solverNumber > solvers.size())
    throw UsageError("finding " + std::to_string(findingNumber) + " has no fix " + std::to_string(solverNumber) +
                     " (it has " + std::to_string(solvers.size()) + ")");
  const std::string solved = solvers[solverNumber - 1]->SolvedXml();

  bool replaced = false;
  const std::string bytes = vexo::xml::Utf8ToAnsi(solved, &replaced);
  if (replaced) throw UsageError("the corrected text holds characters Windows-1252 cannot hold; nothing printed");
  WriteBytes(stdout, bytes);
  // As `check`: the tree, bindings and findings of a large file are left to the system to free.
  ExitWithoutTeardown(0);
}

Registration reg("fix", "fix FILE FINDING SOLVER [--schemas DIR] [--tuss DB]    the text a fix of a finding gives",
                 RunFix);

}  // namespace
}  // namespace tissprobe
