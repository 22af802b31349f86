// Bound fixture files for the guide list, guide dialog and guide command tests, and a flat view of a
// node tree that shows exactly which elements a command changed.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tiss/binding/factory.h"
#include "tiss/core/interfaces.h"
#include "xml/codec.h"
#include "xml/node.h"
#include "xml/xml.h"

namespace quelvar::test {

inline std::string FixturePath(const std::string& relative) { return QUELVAR_FIXTURES_DIR "/" + relative; }

struct BoundFile {
  std::shared_ptr<vexo::xml::IXml> xml;
  std::shared_ptr<vexo::tiss::IArquivoTiss> arquivo;

  std::shared_ptr<vexo::xml::IXmlDocumentNode> Document() const { return xml->DocumentNode(); }
  // The document as the program writes it.
  std::string Written() const { return Document()->Xml(); }
};

inline BoundFile BindText(const std::string& text) {
  BoundFile b;
  b.xml = vexo::xml::TXml::Create(text);
  b.arquivo = vexo::tiss::TArquivoTissFactory().GetNewArquivoTiss(b.xml);
  return b;
}

// `relative` is below tests/fixtures ("app/x.xml").
inline BoundFile Bind(const std::string& relative) {
  return BindText(vexo::xml::ReadAnsiFile(FixturePath(relative)));
}

// Every element of the tree as "path=text" ("?" marks an element that reading created), the path
// giving each element's position among its parent's children of its name, so that an added, removed
// or changed element shows as one line (and its same-named siblings after it).
inline std::vector<std::string> Elements(const std::shared_ptr<vexo::xml::IXmlNode>& ANode,
                                         const std::string& APath = "") {
  std::vector<std::string> out;
  if (!ANode->HasChildNodes()) return out;
  const auto& kids = ANode->ChildNodes();
  std::map<std::string, int> positions;
  for (int i = 0; i < kids.Count(); ++i) {
    const auto& kid = kids[i];
    if (!kid->IsTagNode()) continue;
    const std::string name = kid->LocalName();
    const std::string path = APath + "/" + name + "[" + std::to_string(++positions[name]) + "]";
    std::string line = path + (kid->IsImplicit() ? "?" : "");
    if (kid->AsTagNode()->TextNode()) line += "=" + kid->Text();
    out.push_back(line);
    for (auto& below : Elements(kid, path)) out.push_back(std::move(below));
  }
  return out;
}

// The lines of `after` that `before` lacks ("+ ...") and those of `before` that `after` lacks ("- ...").
inline std::vector<std::string> Changes(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  std::multiset<std::string> b(before.begin(), before.end()), a(after.begin(), after.end());
  std::vector<std::string> out;
  for (const auto& line : before)
    if (auto it = a.find(line); it != a.end()) a.erase(it);
    else out.push_back("- " + line);
  for (const auto& line : after)
    if (auto it = b.find(line); it != b.end()) b.erase(it);
    else out.push_back("+ " + line);
  return out;
}

// Every fixture file below tests/fixtures/<folder>, in a fixed order.
inline std::vector<std::string> FixtureFiles(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(FixturePath(folder)))
    if (entry.is_regular_file() && entry.path().extension() == ".xml") files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace quelvar::test
