// Detection and binding through the file factory, then the whole validator (the 4.01.00 schema, a
// tiny TUSS database). A run ends with findings or with an ETissException (one error finding for the
// user); any other exception would be a fatal failure. Validation leaves the document as it was.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz_common.h"
#include "tiss/binding/factory.h"
#include "tiss/core/exceptions.h"
#include "tiss/validation/sqlite.h"
#include "tiss/validation/tuss_schema.h"
#include "tiss/validation/validator.h"
#include "xml/node.h"
#include "xml/writer.h"
#include "xml/xml.h"

namespace {

using namespace vexo;

const std::string kSchema = std::string(QUELVAR_SCHEMA_DIR) + "/tissV4_01_00.xsd";
std::string tussPath;

// The real tables with the few rows of the look-up tests, in a folder of this process.
void BuildTinyTuss() {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("quelvar_fuzz_tuss_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  tussPath = (dir / "tuss.db").string();
  fs::remove(tussPath);
  std::ifstream rows(std::string(QUELVAR_FIXTURES_DIR) + "/validation/tuss_lookups.sql", std::ios::binary);
  std::ostringstream sql;
  sql << rows.rdbuf();
  db::TConnection connection(tussPath, db::TOpenMode::ReadWriteCreate);
  connection.Execute(tiss::validation::kTussSchemaSql);
  connection.Execute(sql.str());
}

std::string Written(const std::shared_ptr<xml::IXml>& text) {
  try {
    return xml::TXmlMappingWriter().Write(text->DocumentNode(), false);
  } catch (const xml::EXmlWriterError& e) {
    return std::string("writer: ") + e.what();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  BuildTinyTuss();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto text = xml::TXml::Create(fuzz::TextOf(data, size));
  if (!text->XmlErrors().empty()) return 0;
  try {
    std::shared_ptr<tiss::IArquivoTiss> arquivo = tiss::TArquivoTissFactory().GetNewArquivoTiss(text);
    const std::string before = Written(text);
    tiss::validation::TTissValidator validator(arquivo, kSchema,
                                               std::make_shared<tiss::validation::TTussDatabase>(tussPath));
    const auto findings = validator.Validate();
    for (const auto& f : *findings) {
      if (f->Reason().empty()) fuzz::Broken("a finding has a reason", f->Msg());
      if (f->Line() < 0 || f->LinePos() < 0 || f->FilePos() < 0)
        fuzz::Broken("positions are never negative", f->Msg());
      (void)f->Validation()->Name();
    }
    const std::string after = Written(text);
    if (after != before) fuzz::Broken("validation leaves the document as it was", before + "\n----\n" + after);
  } catch (const tiss::ETissException&) {
    // The one error finding of a file the program cannot take as a TISS file.
  } catch (const std::exception& e) {
    fuzz::Broken("only an ETissException ends a run early", std::string(typeid(e).name()) + ": " + e.what());
  }
  return 0;
}
