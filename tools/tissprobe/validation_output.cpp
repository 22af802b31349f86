#include "validation_output.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string_view>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "app/core/atomicwrite.h"
#include "app/core/config.h"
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

// The finding as the class it exactly is, cheaply when it is that class: the cast from the interface
// would otherwise search the class graph twice per line of a listing of hundreds of thousands.
template <class T>
const T* AsExactly(const IValidationMessage& rule) {
  if (typeid(rule) == typeid(T)) return static_cast<const T*>(dynamic_cast<const void*>(&rule));
  return dynamic_cast<const T*>(&rule);
}

// The display text of the finding as a JSON string: its location prefix, the blank and the reason, the
// reason's part kept from the last line with the same reason (the findings of a rule share their
// constant reasons). False, with nothing appended, when the prefix or the reason is not valid UTF-8:
// the whole text then goes the common way, as a broken sequence may be read across the two.
bool AppendText(std::string& out, const TValidationMessage& finding, FindingLineCache& cache) {
  std::string& prefix = cache.prefix;
  prefix.clear();
  finding.AppendLocationPrefix(prefix);
  const std::string& reason = finding.Reason();
  const size_t start = out.size();
  out += '"';
  if (!AppendJsonText(out, prefix)) {
    out.resize(start);
    return false;
  }
  if (!prefix.empty()) out += ' ';
  if (!cache.hasReason || cache.reason != reason) {
    cache.hasReason = false;
    cache.reasonJson.clear();
    if (!AppendJsonText(cache.reasonJson, reason)) {
      out.resize(start);
      return false;
    }
    cache.reason = reason;
    cache.hasReason = true;
  }
  out += cache.reasonJson;
  out += '"';
  return true;
}

}  // namespace

void AppendFindingLine(std::string& out, const vexo::xml::IXmlMessage& finding, FindingLineCache& cache) {
  const std::string* guia = nullptr;
  const std::string* campo = nullptr;
  // A finding of these classes whose display text is its location prefix and its reason (see Text).
  const TValidationMessage* prefixed = nullptr;
  // The validation of a rule finding; "-" for any other finding, also for one that is a validation
  // finding without a validation (the controller's count of set-aside findings).
  std::string_view validation = "-";
  if (auto rule = AsValidationMessage(finding)) {
    if (auto lote = AsExactly<TLoteGuiasValidationMessage>(*rule)) {
      guia = &lote->NumeroGuia();
      prefixed = lote;
    } else if (auto monitoramento = AsExactly<TLoteGuiasMonitoramentoValidationMessage>(*rule)) {
      guia = &monitoramento->NumeroGuia();
      campo = &monitoramento->Campo();
      prefixed = monitoramento;
    } else if (typeid(*rule) == typeid(TValidationMessage)) {
      prefixed = AsExactly<TValidationMessage>(*rule);
    }
    try {
      const std::shared_ptr<IValidationIdentity> identity = rule->Validation();
      // Findings of one validation share its identity object: its name is asked for once per run.
      if (identity != cache.identity) {
        cache.identity = identity;
        cache.name = identity->Name();
      }
      validation = cache.name;
    } catch (const vexo::tiss::EValidationNotDefinedInMessageException&) {
    }
  }
  const std::string type = vexo::xml::MessageTypeName(finding.MsgType());
  // The guide's number as the display text shows it: cut when it is longer than any real one.
  std::string& guiaShown = cache.guia;
  guiaShown.clear();
  if (guia && !guia->empty()) vexo::xml::AppendShownValue(guiaShown, *guia);
  const std::string_view guiaText = guiaShown.empty() ? std::string_view("-") : std::string_view(guiaShown);
  const std::string_view campoText = campo && !campo->empty() ? std::string_view(*campo) : std::string_view("-");
  std::string& text = cache.text;
  text.clear();
  if (!prefixed || !AppendText(text, *prefixed, cache)) AppendJson(text, finding.Msg());
  char numbers[2 * 12 + 3];
  char* numbersEnd = numbers;
  *numbersEnd++ = '\t';
  numbersEnd = std::to_chars(numbersEnd, numbers + sizeof numbers, finding.Line()).ptr;
  *numbersEnd++ = '\t';
  numbersEnd = std::to_chars(numbersEnd, numbers + sizeof numbers, finding.LinePos()).ptr;
  *numbersEnd++ = '\t';
  char fixes[24];
  char* fixesEnd = fixes;
  *fixesEnd++ = '\t';
  fixesEnd = std::to_chars(fixesEnd, fixes + sizeof fixes, static_cast<long long>(finding.Solvers().size())).ptr;
  *fixesEnd++ = '\n';

  // The pieces copied into room made once: a listing has hundreds of thousands of lines.
  const std::string_view pieces[] = {type,     "\t",       validation, std::string_view(numbers, numbersEnd - numbers),
                                     guiaText, "\t",       campoText,  "\t",
                                     text,     std::string_view(fixes, fixesEnd - fixes)};
  size_t size = 0;
  for (std::string_view piece : pieces) size += piece.size();
  const size_t at = out.size();
  out.resize(at + size);
  char* to = out.data() + at;
  for (std::string_view piece : pieces) {
    std::memcpy(to, piece.data(), piece.size());
    to += piece.size();
  }
}

std::string FindingLine(const vexo::xml::IXmlMessage& finding) {
  std::string line;
  FindingLineCache cache;
  AppendFindingLine(line, finding, cache);
  return line;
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

std::vector<std::string> EnabledValidationsOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw UsageError("cannot read settings file " + path);
  std::ostringstream text;
  text << in.rdbuf();
  const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  const auto member = doc.is_object() ? doc.find("EnabledValidations") : doc.end();
  if (!doc.is_object() || member == doc.end() || !member->is_array())
    throw UsageError("settings file " + path + " has no \"EnabledValidations\" list");
  std::vector<std::string> names;
  for (const auto& item : *member) {
    if (!item.is_string()) throw UsageError("settings file " + path + " lists a name that is not a text");
    names.push_back(item.get<std::string>());
  }
  return names;
}

std::vector<std::string> EnabledValidationsOption(const ParsedArgs& parsed) {
  if (parsed.Has("--config")) return EnabledValidationsOf(parsed.Get("--config"));
  quelvar::TConfig defaults;
  defaults.SetDefaultInitialConfig();
  return defaults.EnabledValidations();
}

ControllerRun RunController(const std::string& file, const std::string& schemas, const std::string& tuss,
                            const std::vector<std::string>& enabled) {
  auto controller = quelvar::TQuelvarController::Create();
  controller->SetSchemaTissPath(schemas);
  controller->SetTussDatabasePath(tuss);
  std::string text;
  // The probe is the only observer: it takes the text the program's editor would copy.
  controller->Events().OnFileOpen().Attach([&text](quelvar::TFileOpenArgs& args) { text = args.TakeContent(); });
  ControllerRun run;
  controller->Events().OnValidate().Attach(
      [&run](quelvar::TValidateArgs& args) {
        run.findings = args.TakeValidationMessages();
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
  run.versaoTiss = controller->VersaoTiss();
  return run;
}

ControllerRun RunControllerWithOptions(const std::string& file, const ParsedArgs& parsed) {
  const std::vector<std::string> enabled = EnabledValidationsOption(parsed);
  const std::string schemas = parsed.Has("--schemas") ? parsed.Get("--schemas") : ProbeSchemaFolder();
  return RunController(file, schemas, parsed.Get("--tuss", QUELVAR_TUSS_DB), enabled);
}

void ExitWithoutTeardown(int code) {
  code = FinishOutput(code);
  std::fflush(stderr);
  std::_Exit(code);
}

void WriteCheckListing(const vexo::xml::TXmlMessages& findings, std::FILE* out) {
  constexpr size_t kBlock = 1 << 20;
  std::string block;
  block.reserve(kBlock + 4096);
  size_t errors = 0;
  FindingLineCache cache;
  for (const auto& finding : findings) {
    AppendFindingLine(block, *finding, cache);
    if (finding->MsgType() == vexo::xml::mtError || finding->MsgType() == vexo::xml::mtFatal) ++errors;
    if (block.size() >= kBlock) {
      WriteBytes(out, block);
      block.clear();
    }
  }
  block += std::to_string(findings.size()) + " findings, " + std::to_string(errors) + " errors\n";
  WriteBytes(out, block);
  FlushOutput(out);
}

}  // namespace tissprobe
