// tissprobe write [--indent] FILE: a file read into the node tree and written back.
#include "probe.h"
#include "xml/builder.h"
#include "xml/writer.h"

namespace {

int Write(const tissprobe::Args& args) {
  auto parsed = tissprobe::ParseArgs(args, {}, {"--indent"});
  if (parsed.positional.size() != 1) throw tissprobe::UsageError("usage: tissprobe write [--indent] FILE");
  std::string text = tissprobe::ReadInput(parsed.positional[0]);
  auto document = vexo::xml::TXmlMappingBuilder().GetXml(text);
  tissprobe::WriteOutput(vexo::xml::TXmlMappingWriter().Write(document, parsed.Has("--indent")));
  return 0;
}

const tissprobe::Registration reg("write", "write [--indent] FILE", Write);

}  // namespace
