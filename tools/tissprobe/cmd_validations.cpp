// tissprobe validations [--direct]: the validations of the program, one per line: dotted name, R for a
// required validation or - for one the user may switch off, and caption, separated by tabs. Every
// validation in tree order by default; with --direct each root followed by its direct children.
#include "probe.h"
#include "tiss/validation/validator.h"

namespace tissprobe {
namespace {

int RunValidations(const Args& args) {
  const ParsedArgs parsed = ParseArgs(args, {}, {"--direct"});
  if (!parsed.positional.empty()) throw UsageError("usage: validations [--direct]");
  const bool recursive = !parsed.Has("--direct");
  std::string out;
  for (const auto& identity : vexo::tiss::validation::TTissValidator::ValidationIdentities(recursive))
    out += identity->Name() + '\t' + (identity->Required() ? "R" : "-") + '\t' + identity->Description() + '\n';
  WriteReport(out);
  return 0;
}

Registration reg("validations", "validations [--direct]    name, R or -, caption of every validation", RunValidations);

}  // namespace
}  // namespace tissprobe
