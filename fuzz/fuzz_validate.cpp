// Detection and binding through the file factory, then the whole validator (the 4.01.00 schema, a
// tiny TUSS database). A run ends with findings or with an ETissException (one error finding for the
// user); any other exception would be a fatal failure. Validation leaves the document as it was (but
// for texts of blanks, see WithoutBlankTexts).
//
// An input whose first byte is below 0x80 is the text itself. Any other input edits a test fixture
// (the second byte picks it) by groups of an operation, an element number, a length and that many
// bytes: a new text for an element that holds text, an element removed, or an element doubled. So the
// rules meet every kind of value, missing blocks and repeated ones, in files that stay well formed.
#include <unistd.h>

#include <libxml/tree.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "fuzz_common.h"
#include "tiss/binding/factory.h"
#include "tiss/core/exceptions.h"
#include "tiss/validation/sqlite.h"
#include "tiss/validation/tuss_schema.h"
#include "tiss/validation/validator.h"
#include "xml/codec.h"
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

// The element after `node` in document order, without recursion; null after the last.
xmlNodePtr NextElement(xmlNodePtr node) {
  for (xmlNodePtr c = node->children; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE) return c;
  for (; node && node->type == XML_ELEMENT_NODE; node = node->parent)
    for (xmlNodePtr s = node->next; s; s = s->next)
      if (s->type == XML_ELEMENT_NODE) return s;
  return nullptr;
}

// An element that holds one text and nothing else.
bool IsLeaf(xmlNodePtr n) { return n->children && n->children->type == XML_TEXT_NODE && !n->children->next; }

std::vector<std::shared_ptr<xmlDoc>> fixtures;

void LoadFixtures() {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(QUELVAR_FIXTURES_DIR))
    if (entry.is_regular_file() && entry.path().extension() == ".xml") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    auto text = xml::TXml::Create(xml::ReadAnsiFile(file.string()));
    if (!text->XmlErrors().empty()) continue;
    fixtures.push_back(text->XmlDocument());
  }
}

// The fixture the input picks, with the values the input gives, as text.
std::string EditedFixture(const uint8_t* data, size_t size) {
  if (fixtures.empty() || size < 2) return "";
  std::shared_ptr<xmlDoc> doc(xmlCopyDoc(fixtures[data[1] % fixtures.size()].get(), 1), xmlFreeDoc);
  std::vector<xmlNodePtr> elements, leaves;
  auto collect = [&] {
    elements.clear();
    leaves.clear();
    for (xmlNodePtr n = xmlDocGetRootElement(doc.get()); n; n = NextElement(n)) {
      elements.push_back(n);
      if (IsLeaf(n)) leaves.push_back(n);
    }
  };
  collect();
  for (size_t at = 2; at + 3 <= size;) {
    const uint8_t op = data[at], which = data[at + 1];
    const size_t length = std::min<size_t>(data[at + 2], size - at - 3);
    const std::string value = fuzz::TextOf(data + at + 3, length);
    at += 3 + length;
    if (op % 4 < 2) {  // a new text for an element that holds text
      if (leaves.empty()) continue;
      xmlNodePtr node = leaves[which % leaves.size()];
      while (xmlNodePtr child = node->children) {
        xmlUnlinkNode(child);
        xmlFreeNode(child);
      }
      xmlNodeAddContentLen(node, reinterpret_cast<const xmlChar*>(value.data()), static_cast<int>(value.size()));
      continue;
    }
    if (elements.size() < 2) continue;
    xmlNodePtr node = elements[1 + which % (elements.size() - 1)];  // never the root
    if (op % 4 == 2) {  // the element goes, with everything inside
      xmlUnlinkNode(node);
      xmlFreeNode(node);
    } else if (elements.size() < 5000) {  // the element twice (doubling has to stop somewhere)
      xmlAddNextSibling(node, xmlDocCopyNode(node, doc.get(), 1));
    }
    collect();
  }
  xmlChar* out = nullptr;
  int length = 0;
  xmlDocDumpMemoryEnc(doc.get(), &out, &length, "UTF-8");
  std::string text(reinterpret_cast<const char*>(out), static_cast<size_t>(length));
  xmlFree(out);
  return text;
}

// The written text without texts of blanks between tags, and an element written with start and end
// tag and nothing between as an empty-element tag. A read through the bindings that creates a child
// (taken out of the written text while it stays implicit) drops its parent's text; in a file the
// schema accepts only a text of blanks can be so dropped.
std::string WithoutBlankTexts(const std::string& written) {
  std::string out;
  out.reserve(written.size());
  for (size_t i = 0; i < written.size(); ++i) {
    if (written[i] == '>') {
      size_t j = i + 1;
      while (j < written.size() && (written[j] == ' ' || written[j] == '\t' || written[j] == '\r' || written[j] == '\n'))
        ++j;
      if (j < written.size() && written[j] == '<') {
        out += '>';
        i = j - 1;
        continue;
      }
    }
    out += written[i];
  }
  std::string result;
  result.reserve(out.size());
  for (size_t i = 0; i < out.size(); ++i) {
    if (out.compare(i, 3, "></") == 0) {
      const size_t open = out.rfind('<', i);
      const size_t nameEnd = out.find_first_of(" />", open + 1);
      const std::string name = out.substr(open + 1, nameEnd - open - 1);
      if (out.compare(i + 3, name.size() + 1, name + ">") == 0) {
        result += "/>";
        i += 3 + name.size();
        continue;
      }
    }
    result += out[i];
  }
  return result;
}

std::string Written(const std::shared_ptr<xml::IXml>& text) {
  try {
    return WithoutBlankTexts(xml::TXmlMappingWriter().Write(text->DocumentNode(), false));
  } catch (const xml::EXmlWriterError& e) {
    return std::string("writer: ") + e.what();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  BuildTinyTuss();
  LoadFixtures();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  auto text = xml::TXml::Create(data[0] < 0x80 ? fuzz::TextOf(data, size) : EditedFixture(data, size));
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
