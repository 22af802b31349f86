#include "validation_output.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/core/atomicwrite.h"
#include "app/core/controller.h"
#include "app/core/exceptions.h"
#include "app/core/schemaarchive.h"
#include "probe.h"
#include "resources/resources.h"
#include "tiss/core/exceptions.h"
#include "tiss/validation/validation.h"

namespace tissprobe {
namespace {

using namespace vexo::tiss::validation;

std::string OrDash(const std::string& text) { return text.empty() ? "-" : text; }

// The validation of a rule finding; "-" for any other finding, also for one that is a validation
// finding without a validation (the controller's count of set-aside findings).
std::string ValidationName(const vexo::xml::IXmlMessage& finding) {
  auto rule = dynamic_cast<const IValidationMessage*>(&finding);
  if (!rule) return "-";
  try {
    return rule->Validation()->Name();
  } catch (const vexo::tiss::EValidationNotDefinedInMessageException&) {
    return "-";
  }
}

}  // namespace

std::string FindingLine(const vexo::xml::IXmlMessage& finding) {
  std::string guia = "-", campo = "-";
  if (auto lote = dynamic_cast<const TLoteGuiasValidationMessage*>(&finding)) guia = OrDash(lote->NumeroGuia());
  if (auto monitoramento = dynamic_cast<const TLoteGuiasMonitoramentoValidationMessage*>(&finding)) {
    guia = OrDash(monitoramento->NumeroGuia());
    campo = OrDash(monitoramento->Campo());
  }
  return vexo::xml::MessageTypeName(finding.MsgType()) + '\t' + ValidationName(finding) + '\t' +
         std::to_string(finding.Line()) + '\t' + std::to_string(finding.LinePos()) + '\t' + guia + '\t' + campo +
         '\t' + Json(finding.Msg()) + '\t' + std::to_string(finding.Solvers().size()) + '\n';
}

std::string ProbeSchemaFolder() {
  namespace fs = std::filesystem;
  const fs::path product = fs::path(QUELVAR_BUILD_DIR) / "probe-product";
  const std::string_view archive = quelvar::resources::SchemaArchive();
  // The archive changes only with a rebuild: its size and digest tell whether the folder holds it.
  const std::string stamp = std::to_string(archive.size()) + ":" +
                            std::to_string(std::hash<std::string_view>()(archive));
  const fs::path stampFile = product / "schemas.stamp";
  std::ostringstream seen;
  if (std::ifstream in(stampFile); in) seen << in.rdbuf();
  if (seen.str() != stamp) {
    std::error_code ec;
    fs::create_directories(product, ec);
    quelvar::ExtractSchemas(product);
    quelvar::WriteFileAtomically(stampFile.string(), stamp);
  }
  return (product / "schemas" / "tiss").string() + "/";
}

ControllerRun RunController(const std::string& file, const std::string& schemas, const std::string& tuss,
                            const std::vector<std::string>& enabled) {
  auto controller = quelvar::TQuelvarController::Create();
  controller->SetSchemaTissPath(schemas);
  controller->SetTussDatabasePath(tuss);
  std::string text;
  controller->Events().OnFileOpen().Attach([&text](quelvar::TFileOpenArgs& args) { text = args.Content(); });
  ControllerRun run;
  controller->Events().OnValidate().Attach(
      [&run](quelvar::TValidateArgs& args) {
        run.findings = args.ValidationMessages();
        run.arquivo = args.ArquivoTiss();
      });
  try {
    controller->LoadFromFile(file);
  } catch (const vexo::Exception& e) {
    throw UsageError(e.Message());
  }
  try {
    controller->Validate(std::move(text), enabled);
  } catch (...) {
    run.failure = std::current_exception();
  }
  run.valid = controller->FileStateFlags().Contains(quelvar::sfValido);
  return run;
}

void ExitWithoutTeardown(int code) {
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(code);
}

void WriteCheckListing(const vexo::xml::TXmlMessages& findings, std::FILE* out) {
  constexpr size_t kBlock = 1 << 20;
  std::string block;
  block.reserve(kBlock + 4096);
  size_t errors = 0;
  for (const auto& finding : findings) {
    block += FindingLine(*finding);
    if (finding->MsgType() == vexo::xml::mtError || finding->MsgType() == vexo::xml::mtFatal) ++errors;
    if (block.size() >= kBlock) {
      std::fwrite(block.data(), 1, block.size(), out);
      block.clear();
    }
  }
  block += std::to_string(findings.size()) + " findings, " + std::to_string(errors) + " errors\n";
  std::fwrite(block.data(), 1, block.size(), out);
  std::fflush(out);
}

}  // namespace tissprobe
