// Fixtures and readers shared by the conversion tests.
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tiss/binding/factory.h"
#include "tiss/core/interfaces.h"
#include "tiss/validation/hash.h"
#include "xml/builder.h"
#include "xml/codec.h"
#include "xml/node.h"
#include "xml/schema.h"
#include "xml/xml.h"
#include "xml/xpath.h"

namespace conversion_test {

using vexo::tiss::IArquivoTiss;
using vexo::tiss::IMensagemTiss;

// "conversion/lote_sp_sadt_3_02_00.xml", "tiss/v3_05_00/lote_honorarios.xml": a fixture's text.
inline std::string Fixture(const std::string& name) {
  return vexo::xml::ReadAnsiFile(std::string(QUELVAR_FIXTURES_DIR "/") + name);
}

inline std::shared_ptr<IArquivoTiss> Bind(const std::string& text) {
  return vexo::tiss::TArquivoTissFactory().GetNewArquivoTiss(vexo::xml::TXml::Create(text));
}

inline std::shared_ptr<IMensagemTiss> BindMensagem(const std::string& text) {
  return std::dynamic_pointer_cast<IMensagemTiss>(Bind(text));
}

// The message schema of a version in the shared folder; empty when there is none (3.03.00).
inline std::string SchemaOf(std::string version) {
  for (char& c : version)
    if (c == '.') c = '_';
  const std::string path = std::string(QUELVAR_SHARED_DIR "/tiss-schemas/tissV") + version + ".xsd";
  return std::ifstream(path).good() ? path : std::string();
}

// The schema errors of a text against the message schema of a version, one reason each.
inline std::vector<std::string> SchemaErrors(const std::string& text, const std::string& version) {
  auto schemas = vexo::xml::TXmlSchemaCollection::Create();
  schemas->Add(SchemaOf(version));
  std::vector<std::string> reasons;
  for (const auto& error : schemas->Validate(text))
    reasons.push_back("line " + std::to_string(error.Line) + ": " + error.Reason);
  return reasons;
}

// Every element reached from the root element by a path of local names
// ("prestadorParaOperadora/loteGuias/.../conselho"), in document order.
inline std::vector<std::shared_ptr<vexo::xml::IXmlNode>> NodesAt(const std::shared_ptr<vexo::xml::IXmlNode>& root,
                                                                 const std::string& path) {
  std::vector<std::string> steps;
  for (size_t start = 0;;) {
    const size_t slash = path.find('/', start);
    steps.push_back(path.substr(start, slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  auto query = root->XPath(steps[0]);
  for (size_t i = 1; i < steps.size(); ++i) query->GetNodeName(steps[i]);
  return query->SelectNodes();
}

// The texts of those elements.
inline std::vector<std::string> Values(const std::string& text, const std::string& path) {
  auto document = vexo::xml::TXmlMappingBuilder().GetXml(text);
  std::vector<std::string> values;
  for (const auto& node : NodesAt(document->DocumentElement(), path)) values.push_back(node->Text());
  return values;
}

// The local names of the child elements of the first element at the path.
inline std::vector<std::string> ChildNames(const std::string& text, const std::string& path) {
  auto document = vexo::xml::TXmlMappingBuilder().GetXml(text);
  const auto nodes = NodesAt(document->DocumentElement(), path);
  std::vector<std::string> names;
  if (nodes.empty()) return names;
  for (const auto& child : nodes.front()->ChildNodes())
    if (child->IsTagNode()) names.push_back(child->LocalName());
  return names;
}

inline std::vector<std::string> Lote(const std::string& text, const std::string& path) {
  return Values(text, "prestadorParaOperadora/loteGuias/guiasTISS/" + path);
}

// Every element name (local) and value of the text, in document order, as "name=value" lines: what the
// hash digests, with the names, so that two texts compare value by value.
inline std::vector<std::string> Leaves(const std::string& text) {
  auto document = vexo::xml::TXmlMappingBuilder().GetXml(text);
  std::vector<std::string> leaves;
  for (auto node = document->NextNode(); node; node = node->NextNode()) {
    if (!node->IsTagNode() || node->HasChildNodes()) continue;
    leaves.push_back(node->LocalName() + "=" + node->Text());
  }
  return leaves;
}

// Whether the hash the text carries is the one computed for its content in ISO-8859-1.
inline bool HashMatches(const std::string& text) {
  auto arquivo = Bind(text);
  return arquivo->Hash().ValueOrDefault() ==
         vexo::tiss::validation::THashCalculator::Calculate(arquivo->Xml()->DocumentNode(),
                                                            vexo::xml::TTextEncoding::Ansi);
}

}  // namespace conversion_test
