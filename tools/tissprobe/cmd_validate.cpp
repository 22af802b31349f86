// tissprobe validate FILE [--schemas DIR] [--tuss DB]: one validation run as the program makes it. A
// text that is not well formed gives its well-formedness findings; otherwise the file factory binds it
// and the validator runs on it with the schema file of its kind and version in DIR and the TUSS database
// DB (defaults: the program's schemas extracted under the build tree, the database built with the
// program). One line per finding, in order (see FindingLine). Exit 0 without error findings, 1 with.
#include "probe.h"
#include "tiss/binding/factory.h"
#include "tiss/core/exceptions.h"
#include "tiss/validation/schema.h"
#include "tiss/validation/validator.h"
#include "validation_output.h"
#include "xml/xml.h"

namespace tissprobe {
namespace {

using namespace vexo::tiss;
using namespace vexo::tiss::validation;

// The one finding of a run that ended with an exception: no position, no validation.
int ReportException(vexo::xml::TMessageType type, const std::string& text) {
  WriteReport(FindingLine(vexo::xml::TXmlMessage(type, text, "", 0, 0, 0)));
  return 1;
}

int RunValidate(const Args& args) {
  const ParsedArgs parsed = ParseArgs(args, {"--schemas", "--tuss"}, {});
  if (parsed.positional.size() != 1) throw UsageError("usage: validate FILE [--schemas DIR] [--tuss DB]");
  const std::string schemas = parsed.Has("--schemas") ? parsed.Get("--schemas") : ProbeSchemaFolder();
  const std::string tuss = parsed.Get("--tuss", QUELVAR_TUSS_DB);

  auto xml = vexo::xml::TXml::Create(ReadInput(parsed.positional[0]));
  xml->Validate();
  if (!xml->XmlErrors().empty()) {
    std::string out;
    for (const auto& finding : xml->XmlErrors()) out += FindingLine(*finding);
    WriteReport(out);
    return 1;
  }
  try {
    std::shared_ptr<IArquivoTiss> arquivo = TArquivoTissFactory().GetNewArquivoTiss(xml);
    TTissValidator validator(arquivo, SchemaFileName(schemas, arquivo->TipoArquivo(), arquivo->Versao()),
                             std::make_shared<TTussDatabase>(tuss));
    auto findings = validator.Validate();
    std::string out;
    for (const auto& finding : *findings) out += FindingLine(*finding);
    WriteReport(out);
    return findings->HasErrors() ? 1 : 0;
  } catch (const ETissException& e) {
    return ReportException(vexo::xml::mtError, e.Message());
  } catch (const std::exception& e) {
    return ReportException(vexo::xml::mtFatal, e.what());
  }
}

Registration reg("validate", "validate FILE [--schemas DIR] [--tuss DB]    findings of a validation run",
                 RunValidate);

}  // namespace
}  // namespace tissprobe
