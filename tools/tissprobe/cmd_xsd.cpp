// tissprobe xsd FILE SCHEMA.xsd: the findings of a file checked against one schema file.
#include "cmd_wf.h"
#include "probe.h"
#include "xml/schema.h"
#include "xml/xml.h"

namespace tissprobe {
namespace {

int RunXsd(const Args& args) {
  if (args.size() != 2) throw UsageError("usage: xsd FILE SCHEMA.xsd");
  auto schemas = vexo::xml::TXmlSchemaCollection::Create();
  schemas->Add(args[1]);
  auto xml = vexo::xml::TXml::Create(ReadInput(args[0]));
  xml->Validate(schemas);
  WriteReport(FindingLines(xml->XmlErrors()));
  return 0;
}

Registration reg("xsd", "xsd FILE SCHEMA.xsd    well-formedness and schema findings, one per line", RunXsd);

}  // namespace
}  // namespace tissprobe
