// tissprobe validate FILE [--schemas DIR] [--tuss DB]: one validation run as the program makes it. A
// text that is not well formed gives its well-formedness findings; otherwise the file factory binds it
// and the validator runs on it with the schema file of its kind and version in DIR and the TUSS database
// DB (default: the one built with the program). One line per finding, in order, tab-separated: type,
// validation name, line, column, guide number, field number (each "-" when it has none), the display
// text as a JSON string, and the number of fixes. Exit 0 without error findings, 1 with.
#include "probe.h"
#include "tiss/binding/factory.h"
#include "tiss/core/exceptions.h"
#include "tiss/validation/schema.h"
#include "tiss/validation/validator.h"
#include "xml/xml.h"

namespace tissprobe {
namespace {

using namespace vexo::tiss;
using namespace vexo::tiss::validation;

std::string OrDash(const std::string& text) { return text.empty() ? "-" : text; }

std::string FindingLine(const vexo::xml::IXmlMessage& finding) {
  std::string validation = "-", guia = "-", campo = "-";
  if (auto rule = dynamic_cast<const IValidationMessage*>(&finding)) validation = rule->Validation()->Name();
  if (auto lote = dynamic_cast<const TLoteGuiasValidationMessage*>(&finding)) guia = OrDash(lote->NumeroGuia());
  if (auto monitoramento = dynamic_cast<const TLoteGuiasMonitoramentoValidationMessage*>(&finding)) {
    guia = OrDash(monitoramento->NumeroGuia());
    campo = OrDash(monitoramento->Campo());
  }
  return vexo::xml::MessageTypeName(finding.MsgType()) + '\t' + validation + '\t' + std::to_string(finding.Line()) +
         '\t' + std::to_string(finding.LinePos()) + '\t' + guia + '\t' + campo + '\t' + Json(finding.Msg()) + '\t' +
         std::to_string(finding.Solvers().size()) + '\n';
}

// The one finding of a run that ended with an exception: no position, no validation.
int ReportException(vexo::xml::TMessageType type, const std::string& text) {
  WriteReport(FindingLine(vexo::xml::TXmlMessage(type, text, "", 0, 0, 0)));
  return 1;
}

int RunValidate(const Args& args) {
  const ParsedArgs parsed = ParseArgs(args, {"--schemas", "--tuss"}, {});
  if (parsed.positional.size() != 1) throw UsageError("usage: validate FILE [--schemas DIR] [--tuss DB]");
  // The program's own schema folder is not written yet: without --schemas the name is looked for in a
  // folder of the build tree that need not hold it, and the schema check says so.
  const std::string schemas = parsed.Get("--schemas", std::string(QUELVAR_BUILD_DIR) + "/schemas/tiss");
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
