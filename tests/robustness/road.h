// The read-and-validate road as a validation run takes it: the well-formedness check, the file factory
// and the validator with the schema of the file's kind and version and the TUSS database. A case hands
// it a text and gets back what the run delivered, how long it took and whether an exception left it.
#pragma once

#include <chrono>
#include <exception>
#include <memory>
#include <string>

#include "tiss/binding/factory.h"
#include "tiss/core/exceptions.h"
#include "tiss/validation/validator.h"
#include "xml/exceptions.h"
#include "xml/message.h"
#include "xml/xml.h"

namespace robustness {

struct Outcome {
  vexo::xml::TXmlMessages Findings;
  bool ValidXml = false;
  bool Bound = false;         // the factory gave a bound file
  bool Escaped = false;       // an exception left the run
  std::string EscapedWhat;
  std::chrono::milliseconds Elapsed{0};
};

inline std::string SchemaFolder() { return std::string(QUELVAR_SHARED_DIR) + "/tiss-schemas"; }

// The XSD of a kind and version, as a run picks it.
inline std::string SchemaFileFor(vexo::tiss::TEnumTipoArquivoTiss tipo, std::string versao) {
  for (char& c : versao)
    if (c == '.') c = '_';
  switch (tipo) {
    case vexo::tiss::taMensagemTISS: return SchemaFolder() + "/tissV" + versao + ".xsd";
    case vexo::tiss::taMonitoramento: return SchemaFolder() + "/tissMonitoramentoV" + versao + ".xsd";
    case vexo::tiss::taMonitoramentoQualidade:
      return SchemaFolder() + "/tissMonitoramentoQualidadeV" + versao + ".xsd";
  }
  return "";
}

class Road {
public:
  // One run on a UTF-8 text, the editor's text of a file.
  Outcome Validate(const std::string& text) {
    Outcome out;
    const auto start = std::chrono::steady_clock::now();
    try {
      Run(text, out);
    } catch (const std::exception& e) {
      out.Escaped = true;
      out.EscapedWhat = e.what();
    } catch (...) {
      out.Escaped = true;
      out.EscapedWhat = "(not a std::exception)";
    }
    out.Elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    return out;
  }

private:
  static void Run(const std::string& text, Outcome& out) {
    using namespace vexo;
    auto xml = xml::TXml::Create(text);
    if (!xml->XmlErrors().empty()) {
      out.Findings = xml->XmlErrors();
      return;
    }
    out.ValidXml = true;
    try {
      auto arquivo = tiss::TArquivoTissFactory().GetNewArquivoTiss(xml);
      out.Bound = true;
      tiss::validation::TTissValidator validator(
          arquivo, SchemaFileFor(arquivo->TipoArquivo(), arquivo->Versao()),
          std::make_shared<tiss::validation::TTussDatabase>(QUELVAR_TUSS_DB));
      const auto findings = validator.Validate();
      for (const auto& f : *findings) out.Findings.push_back(f);
    } catch (const tiss::ETissException& e) {
      out.Findings = {xml::TXmlMessage::Create(xml::mtError, e.Message(), "", 0, 0, 0)};
      return;
    } catch (const std::exception& e) {
      // A run reports an unexpected failure as a fatal finding and lets it go on to its caller.
      out.Findings = {xml::TXmlMessage::Create(xml::mtFatal, e.what(), "", 0, 0, 0)};
      throw;
    }
    bool errors = false;
    for (const auto& f : out.Findings) errors = errors || f->MsgType() == xml::mtError || f->MsgType() == xml::mtFatal;
    if (!errors)
      out.Findings.push_back(xml::TXmlMessage::Create(
          xml::mtSuccess, "Arquivo válido!\r\nNenhum erro foi encontrado no arquivo.", "", 0, 0, 0));
  }
};

}  // namespace robustness
