// The XSD schema check: the file's text against the schema of its kind and version, one finding
// per schema error, each naming the claim form it lies in when the file is a batch of them.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "tiss/core/enums.h"
#include "tiss/validation/rules.h"
#include "xml/schema.h"
#include "xml/xml.h"

namespace vexo::tiss {
class IArquivoTiss;
}

namespace vexo::tiss::validation {

// The schema file of a kind and version in a folder: "tissV3_05_00.xsd" for a 3.05.00 message,
// "tissMonitoramentoV1_04_01.xsd", "tissMonitoramentoQualidadeV3_03_01.xsd". The folder is joined
// with a separator when it has none at its end; an empty folder gives the bare file name.
std::string SchemaFileName(const std::string& ASchemaFolder, TEnumTipoArquivoTiss ATipo, const std::string& AVersao);

// A schema error's text without the braced TISS namespace the validator writes before every
// element name.
std::string SchemaErrorReason(const std::string& AReason);

// One schema error of a file, placed, before it becomes a validation's finding.
struct TSchemaFinding {
  std::string Reason;
  std::string SrcText;
  int32_t Line = 0;
  int32_t LinePos = 0;
  int32_t FilePos = 0;
  // The file is a batch of claim forms: the finding names a form, by NumeroGuia (null when the
  // error lies in none or the form has no number). The errors of one form share its number's text.
  bool LoteGuias = false;
  xml::TSharedText NumeroGuia;
};

// Validates the text the file was bound from against the schema at ASchemaFilename. Raises
// ESchemaNotFound "Schema file <path> not found" when there is no such file, and
// xml::ESchemaCompileError when it does not compile. The schema is compiled once per process.
std::vector<TSchemaFinding> CheckSchema(const std::shared_ptr<IArquivoTiss>& ArquivoTiss,
                                        const std::string& ASchemaFilename);
// The same in two steps: the errors of the text alone (the step that may run on another thread: it
// only reads the text and the schema), then their findings, placed in the file's claim forms.
std::vector<xml::TSchemaError> SchemaErrorsOf(const std::shared_ptr<xml::IXml>& AText, const std::string& ASchemaFilename);
// ALeituras, when given, are the readings of the run, whose guide numbers the findings share.
std::vector<TSchemaFinding> SchemaFindingsOf(const std::shared_ptr<IArquivoTiss>& ArquivoTiss,
                                             const std::vector<xml::TSchemaError>& AErrors,
                                             TLeiturasGuia* ALeituras = nullptr);

// The success text for a file of version AVersao.
std::string SchemaValidoText(const std::string& AVersao);

// The schema check, the second child of each root, against the schema file of the run's context;
// required whatever its row says. One error finding per schema error, in the validator's order (with
// the number of the claim form it lies in, for a batch of claim forms), or one success finding.
// ESchemaNotFound and the compiler's errors end the run.
class TXmlSchemaValidation : public TNamedValidation {
public:
  TXmlSchemaValidation(const TRuleRow& ARow, const TRuleContext& AContext);
  using TNamedValidation::Visit;
  void Visit(const std::shared_ptr<IMensagemTiss>& MensagemTiss) override;
  void Visit(const std::shared_ptr<IMonitoramento>& Monitoramento) override;
  void Visit(const std::shared_ptr<IMonitoramentoQualidade>& MonitoramentoQualidade) override;
  bool Required() const override { return true; }

  const std::string& SchemaFilename() const { return FSchemaFilename; }
  // Starts the check of F's text on another thread, so that it runs while the checks before it and
  // after it do; the visit of F then takes its result (or its exception) in its turn.
  void Prefetch(const std::shared_ptr<IArquivoTiss>& F);
  bool VisitLast() const override { return FPrefetch.valid(); }

private:
  void Check(const std::shared_ptr<IArquivoTiss>& F);

  std::string FSchemaFilename;
  std::shared_ptr<TLeiturasGuia> FLeituras;
  // The text the pending check reads; the pending check holds it, so no other text takes its address.
  const xml::IXml* FPrefetched = nullptr;
  std::future<std::vector<xml::TSchemaError>> FPrefetch;
};

// Prefetch of the schema checks among AValidations, for the file their visit is about to check.
void PrefetchSchemaChecks(const TValidationList& AValidations, const std::shared_ptr<IArquivoTiss>& F);

}  // namespace vexo::tiss::validation
