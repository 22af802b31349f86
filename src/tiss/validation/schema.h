// The XSD schema check: the file's text against the schema of its kind and version, one finding
// per schema error, each naming the claim form it lies in when the file is a batch of them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tiss/core/enums.h"
#include "tiss/validation/rules.h"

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
  // The file is a batch of claim forms: the finding names a form, by NumeroGuia (empty when the
  // error lies in none).
  bool LoteGuias = false;
  std::string NumeroGuia;
};

// Validates the text the file was bound from against the schema at ASchemaFilename. Raises
// ESchemaNotFound "Schema file <path> not found" when there is no such file, and
// xml::ESchemaCompileError when it does not compile. The schema is compiled once per process.
std::vector<TSchemaFinding> CheckSchema(const std::shared_ptr<IArquivoTiss>& ArquivoTiss,
                                        const std::string& ASchemaFilename);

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

private:
  void Check(const std::shared_ptr<IArquivoTiss>& F);

  std::string FSchemaFilename;
};

}  // namespace vexo::tiss::validation
