// The XSD schema check: the file's text against the schema of its kind and version, one finding
// per schema error, each naming the claim form it lies in when the file is a batch of them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tiss/core/enums.h"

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

}  // namespace vexo::tiss::validation
