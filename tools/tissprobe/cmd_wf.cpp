// tissprobe wf FILE: the well-formedness findings of a file.
#include "cmd_wf.h"

#include "probe.h"
#include "xml/xml.h"

namespace tissprobe {

// An empty finding list gives an empty string, so the command prints nothing.
std::string FindingLines(const vexo::xml::TXmlMessages& findings) {
  std::string out;
  for (const auto& f : findings) {
    out += vexo::xml::MessageTypeName(f->MsgType()) + '\t' + std::to_string(f->Line()) + '\t' +
           std::to_string(f->LinePos()) + '\t' + std::to_string(f->FilePos()) + '\t' + Json(f->Reason()) + '\t' +
           Json(f->SrcText()) + '\n';
  }
  return out;
}

namespace {

// Exits 0 whether or not there are findings; only a usage error or a failed write to stdout
// changes the status.
int RunWf(const Args& args) {
  if (args.size() != 1) throw UsageError("usage: wf FILE");
  auto xml = vexo::xml::TXml::Create(ReadInput(args[0]));
  // XmlErrors is read only after Validate has run on the text.
  xml->Validate();
  WriteReport(FindingLines(xml->XmlErrors()));
  return 0;
}

Registration reg("wf", "wf FILE    well-formedness findings, one per line", RunWf);

}  // namespace
}  // namespace tissprobe
