// tissprobe format FILE: a file re-indented from the reader's tokens.
#include "probe.h"
#include "xml/formatter.h"

namespace {

int Format(const tissprobe::Args& args) {
  auto parsed = tissprobe::ParseArgs(args, {}, {});
  if (parsed.positional.size() != 1) throw tissprobe::UsageError("usage: tissprobe format FILE");
  std::string text = tissprobe::ReadInput(parsed.positional[0]);
  tissprobe::WriteOutput(vexo::xml::TXmlFormatter().Indent(text, ""));
  return 0;
}

const tissprobe::Registration reg("format", "format FILE", Format);

}  // namespace
