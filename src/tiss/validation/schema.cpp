/*
 * Runs the XSD check of a TISS file and turns the schema errors into findings. SchemaErrorsOf
 * compiles the schema file and validates the raw text; it reads only the text and the schema, so
 * it can run on another thread. SchemaFindingsOf then clamps each position to 32 bits and strips
 * the braced namespace from each reason. For a batch of claim forms, it also attaches the number
 * of the form that the error falls in. TXmlSchemaValidation takes the result a Prefetch started
 * for the same text, or otherwise checks during its visit, and reports one success finding when it
 * found no error.
 */
#include "tiss/validation/schema.h"

#include <filesystem>
#include <system_error>

#include "tiss/core/exceptions.h"
#include "tiss/core/interfaces.h"
#include "tiss/validation/guia.h"
#include "tiss/validation/itens.h"
#include "tiss/validation/namespace.h"
#include "xml/schema.h"
#include "xml/xml.h"

namespace vexo::tiss::validation {
namespace {

int32_t ToInt32(int64_t value) {
  // Clamps instead of truncating: a 64-bit position beyond the int32 range becomes INT32_MAX or
  // INT32_MIN rather than wrapping around.
  return value > INT32_MAX ? INT32_MAX : (value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value));
}

// The batch of a message that sends one with its list of claim forms, or null. Each step is taken
// only from an element that exists, since asking an absent block for its parts would create it.
std::shared_ptr<ILoteGuias> LoteGuiasOf(const std::shared_ptr<IArquivoTiss>& arquivo) {
  auto mensagem = std::dynamic_pointer_cast<IMensagemTiss>(arquivo);
  if (!mensagem) return nullptr;
  std::shared_ptr<IPrestadorParaOperadora> prestador = mensagem->PrestadorParaOperadora();
  if (!prestador || !prestador->HasNode()) return nullptr;
  std::shared_ptr<ILoteGuias> lote = prestador->LoteGuias();
  if (!lote || !lote->HasNode()) return nullptr;
  std::shared_ptr<IGuiasTiss> guias = lote->GuiasTiss();
  // A batch that has no list of forms gives null, so no error gets placed in a form.
  return guias && guias->HasNode() ? lote : nullptr;
}

}  // namespace

std::string SchemaFileName(const std::string& ASchemaFolder, TEnumTipoArquivoTiss ATipo, const std::string& AVersao) {
  std::string stem;
  switch (ATipo) {
    case taMensagemTISS:
      stem = "tissV";
      break;
    case taMonitoramento:
      stem = "tissMonitoramentoV";
      break;
    case taMonitoramentoQualidade:
      stem = "tissMonitoramentoQualidadeV";
      break;
    // Any other kind of file has no schema. If the empty name reaches SchemaErrorsOf, it raises
    // ESchemaNotFound.
    default:
      return std::string();
  }
  std::string versao = AVersao;
  // Only the dots change. For example, "3.05.00" becomes "3_05_00", and every other character is
  // kept.
  for (char& c : versao)
    if (c == '.') c = '_';
  std::string name = stem + versao + ".xsd";
  if (ASchemaFolder.empty()) return name;
  // The folder "schemas" gives "schemas/<name>", and the folder "schemas/" does not get a doubled
  // separator.
  return ASchemaFolder.back() == '/' ? ASchemaFolder + name : ASchemaFolder + "/" + name;
}

std::string SchemaErrorReason(const std::string& AReason) {
  const std::string braced = std::string("{") + kTissNamespace + "}";
  std::string reason = AReason;
  // The search resumes at the erased position, so every occurrence is removed, including adjacent
  // ones. For example, "{ns}a {ns}b" becomes "a b".
  for (size_t at = reason.find(braced); at != std::string::npos; at = reason.find(braced, at))
    reason.erase(at, braced.size());
  return reason;
}

std::string SchemaValidoText(const std::string& AVersao) {
  return "O XML está de acordo com o schema XSD da versão " + AVersao + " do componente de comunicação.";
}

std::vector<xml::TSchemaError> SchemaErrorsOf(const std::shared_ptr<xml::IXml>& AText,
                                              const std::string& ASchemaFilename) {
  std::error_code ec;
  // With the error code, an unreadable path counts as not found instead of throwing from
  // is_regular_file.
  if (ASchemaFilename.empty() || !std::filesystem::is_regular_file(ASchemaFilename, ec))
    throw ESchemaNotFound(ASchemaFilename);
  auto collection = xml::TXmlSchemaCollection::Create();
  try {
    collection->Add(ASchemaFilename);
  } catch (const xml::ESchemaCompileError& e) {
    // A schema of the program's own folder that does not compile is not the user's fault and must not
    // end as a crash report: it becomes one error finding like a missing schema.
    throw EInvalidSchema(e.Message());
  }
  bool wholeTextRead = false;
  std::vector<xml::TSchemaError> errors = collection->Validate(AText->Xml(), &wholeTextRead);
  // The stream refuses a text that is not well formed: one it read to the end needs no other check.
  if (wholeTextRead)
    if (auto* text = dynamic_cast<xml::TXml*>(AText.get())) text->NoteWellFormedByStream();
  return errors;
}

std::vector<TSchemaFinding> SchemaFindingsOf(const std::shared_ptr<IArquivoTiss>& ArquivoTiss,
                                             const std::vector<xml::TSchemaError>& AErrors,
                                             TLeiturasGuia* ALeituras) {
  std::vector<TSchemaFinding> findings;
  findings.reserve(AErrors.size());
  std::shared_ptr<ILoteGuias> lote;
  const bool loteGuias = ArquivoTiss->TipoTransacao() == tmEnvioLoteGuias;
  // The batch is looked up only when there are errors to place, so a valid file does not walk its
  // message.
  if (loteGuias && !AErrors.empty()) lote = LoteGuiasOf(ArquivoTiss);
  // The errors come in document order: those of one form follow one another.
  std::shared_ptr<xml::IXmlNode> lastGuide;
  xml::TSharedText lastNumber;
  for (const auto& error : AErrors) {
    TSchemaFinding finding;
    finding.Reason = SchemaErrorReason(error.Reason);
    finding.SrcText = TrimControls(error.SrcText);
    finding.Line = ToInt32(error.Line);
    finding.LinePos = ToInt32(error.LinePos);
    finding.FilePos = ToInt32(error.FilePos);
    finding.LoteGuias = loteGuias;
    if (lote)
      if (std::shared_ptr<IGuiaTiss> guia = lote->GuiaTissByPosition(error.Line, error.LinePos)) {
        std::shared_ptr<xml::IXmlNode> node = guia->Node();
        // The number is read once per form. Consecutive errors in the same form node reuse
        // lastNumber, while a form without a node reads its number each time.
        if (!node || node != lastGuide) {
          lastGuide = std::move(node);
          // With the run's readings, the number is the shared text the other rules use; otherwise
          // it is the form's own shared number.
          lastNumber = ALeituras ? ALeituras->NumeroGuia(*guia) : guia->NumeroGuiaCompartilhado();
        }
        finding.NumeroGuia = lastNumber;
      }
    findings.push_back(std::move(finding));
  }
  return findings;
}

std::vector<TSchemaFinding> CheckSchema(const std::shared_ptr<IArquivoTiss>& ArquivoTiss,
                                        const std::string& ASchemaFilename) {
  // Called with no readings, so the form numbers come straight from the forms.
  return SchemaFindingsOf(ArquivoTiss, SchemaErrorsOf(ArquivoTiss->Xml(), ASchemaFilename));
}

TXmlSchemaValidation::TXmlSchemaValidation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TNamedValidation(ARow), FSchemaFilename(AContext.SchemaFilename), FLeituras(AContext.Leituras) {}

void TXmlSchemaValidation::Visit(const std::shared_ptr<IMensagemTiss>& MensagemTiss) { Check(MensagemTiss); }

void TXmlSchemaValidation::Visit(const std::shared_ptr<IMonitoramento>& Monitoramento) { Check(Monitoramento); }

void TXmlSchemaValidation::Visit(const std::shared_ptr<IMonitoramentoQualidade>& MonitoramentoQualidade) {
  Check(MonitoramentoQualidade);
}

void TXmlSchemaValidation::Check(const std::shared_ptr<IArquivoTiss>& F) {
  // Findings of an earlier visit are dropped first, so a validation reused across files reports
  // only the file in hand.
  ClearMessages();
  SetValidated();
  if (!F) return;
  std::vector<xml::TSchemaError> errors;
  // The prefetched result is taken only for the very text object the prefetch read. get() rethrows
  // whatever the thread raised, such as ESchemaNotFound or EInvalidSchema.
  if (FPrefetch.valid() && FPrefetched == F->Xml().get()) {
    FPrefetched = nullptr;
    errors = FPrefetch.get();
  } else {
    errors = SchemaErrorsOf(F->Xml(), FSchemaFilename);
  }
  for (TSchemaFinding& found : SchemaFindingsOf(F, errors, FLeituras.get())) {
    // In a batch of claim forms, the finding carries the form's number; any other file gets a
    // plain error.
    if (found.LoteGuias)
      AddValidationMessage(TLoteGuiasValidationMessage::Create(this, xml::mtError, std::move(found.NumeroGuia),
                                                               std::move(found.Reason), std::move(found.SrcText),
                                                               found.Line, found.LinePos, found.FilePos));
    else
      AddValidationMessage(TValidationMessage::CreateError(this, std::move(found.Reason), std::move(found.SrcText),
                                                           found.Line, found.LinePos, found.FilePos));
  }
  // Success is reported only when this visit added no error, since the list was cleared at the
  // start.
  if (ValidationMessages()->Empty())
    AddValidationMessage(TValidationMessage::CreateSuccess(this, SchemaValidoText(F->Versao()), "", 0, 0, 0));
}

void TXmlSchemaValidation::Prefetch(const std::shared_ptr<IArquivoTiss>& F) {
  if (!F) return;
  std::shared_ptr<xml::IXml> text = F->Xml();
  if (!text) return;
  // A check still running for an earlier file ends before this one starts.
  if (FPrefetch.valid()) FPrefetch.wait();
  try {
    // The lambda holds its own copy of the text's shared pointer, which keeps the text alive while
    // the thread reads it. It also takes a copy of the file name, so the thread reads none of the
    // validation's members.
    FPrefetch = std::async(std::launch::async,
                           [text, schema = FSchemaFilename] { return SchemaErrorsOf(text, schema); });
    // This is set only after std::async has succeeded, so a failure leaves no address recorded
    // without a pending check.
    FPrefetched = text.get();
  } catch (const std::system_error&) {
    // no thread to spare: the visit checks in its turn
    FPrefetch = {};
    FPrefetched = nullptr;
  }
}

void PrefetchSchemaChecks(const TValidationList& AValidations, const std::shared_ptr<IArquivoTiss>& F) {
  // Only the entries of this list are looked at, not their children; each schema check found among
  // them starts its own prefetch of F.
  for (const auto& validation : AValidations)
    if (auto* schema = dynamic_cast<TXmlSchemaValidation*>(validation.get())) schema->Prefetch(F);
}

}  // namespace vexo::tiss::validation
