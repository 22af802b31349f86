// Hostile inputs made from the test fixtures and in memory. Everything random comes from a fixed seed,
// so a failing case fails again on every run and on every machine.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <libxml/tree.h>

#include "tiss/validation/hash.h"
#include "xml/schema.h"
#include "xml/xml.h"

namespace robustness {

// The raw bytes of a file, as the disk has them (before the code page).
inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Fixture {
  std::string Name;   // relative to the fixtures folder
  std::string Bytes;
};

// Every XML file below the fixtures folder, in name order.
inline std::vector<Fixture> XmlFixtures() {
  namespace fs = std::filesystem;
  const fs::path root(QUELVAR_FIXTURES_DIR);
  std::vector<Fixture> out;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file() && entry.path().extension() == ".xml")
      out.push_back({fs::relative(entry.path(), root).string(), ReadBytes(entry.path())});
  std::sort(out.begin(), out.end(), [](const Fixture& a, const Fixture& b) { return a.Name < b.Name; });
  return out;
}

// The same numbers on every standard library: only the engine's raw output is used, never a
// distribution (whose algorithm each library chooses).
class Random {
public:
  explicit Random(uint64_t seed) : engine_(seed) {}
  size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(engine_() % n); }
  unsigned char Byte() { return static_cast<unsigned char>(engine_() & 0xFF); }

private:
  std::mt19937_64 engine_;
};

// Cut points of a text of `size` bytes: the edges and `count` points drawn at random, each once.
inline std::vector<size_t> TruncationPoints(size_t size, Random& rng, size_t count) {
  std::vector<size_t> points = {0, 1, size / 2};
  if (size > 1) points.push_back(size - 1);
  for (size_t i = 0; i < count; ++i) points.push_back(rng.Below(size));
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  return points;
}

// The text with `flips` bytes at random places set to random values.
inline std::string Flipped(std::string bytes, Random& rng, size_t flips) {
  if (bytes.empty()) return bytes;
  for (size_t i = 0; i < flips; ++i) bytes[rng.Below(bytes.size())] = static_cast<char>(rng.Byte());
  return bytes;
}

// `text` with `insert` put right before the first `before`; the text unchanged when there is none.
inline std::string InsertBefore(std::string text, const std::string& before, const std::string& insert) {
  const size_t at = text.find(before);
  if (at != std::string::npos) text.insert(at, insert);
  return text;
}

// `text` with every occurrence of `from` replaced by `to`.
inline std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// `depth` nested `name` elements, `inner` in the innermost.
inline std::string Nested(const std::string& name, size_t depth, const std::string& inner = "") {
  const std::string open = "<" + name + ">", close = "</" + name + ">";
  std::string out;
  out.reserve(depth * (open.size() + close.size()) + inner.size());
  for (size_t i = 0; i < depth; ++i) out += open;
  out += inner;
  for (size_t i = 0; i < depth; ++i) out += close;
  return out;
}

// The classic entity bomb: `levels` entities each ten times the one before, `body` after the DOCTYPE.
inline std::string EntityBomb(const std::string& rootName, int levels, const std::string& body) {
  std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE " + rootName + " [\n <!ENTITY lol0 \"lol\">\n";
  for (int i = 1; i <= levels; ++i) {
    text += " <!ENTITY lol" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) text += "&lol" + std::to_string(i - 1) + ";";
    text += "\">\n";
  }
  return text + "]>\n" + body;
}

// ---- texts that pass every check but the hostile change ---------------------------------------------

// The text with its stored hash replaced by the hash of its content, so that a case's findings come
// from what the case changed. The text is returned unchanged when it has no hash element.
inline std::string WithRightHash(std::string text) {
  const size_t tag = text.find(":hash>");
  if (tag == std::string::npos) return text;
  const size_t from = tag + 6, to = text.find("</", from);
  if (to == std::string::npos) return text;
  auto xml = vexo::xml::TXml::Create(text);
  const std::string hash = vexo::tiss::validation::THashCalculator::Calculate(xml->DocumentNode(),
                                                                             vexo::xml::TTextEncoding::Ansi);
  return text.replace(from, to - from, hash);
}

namespace detail {

inline std::string LocalName(xmlNodePtr node) { return reinterpret_cast<const char*>(node->name); }

// A claim form of a lote (a child of guiasTISS, or of guiaFaturamento in 2.x) or a monitoring guide.
inline bool IsGuide(xmlNodePtr node) {
  if (node->type != XML_ELEMENT_NODE) return false;
  if (LocalName(node) == "guiaMonitoramento") return true;
  return node->parent && node->parent->type == XML_ELEMENT_NODE &&
         (LocalName(node->parent) == "guiasTISS" || LocalName(node->parent) == "guiaFaturamento");
}

inline std::string Dump(xmlDocPtr doc) {
  xmlChar* out = nullptr;
  int size = 0;
  xmlDocDumpMemoryEnc(doc, &out, &size, "UTF-8");
  std::string text(reinterpret_cast<const char*>(out), static_cast<size_t>(size));
  xmlFree(out);
  return text;
}

}  // namespace detail

// Every guide of the text, found in document order.
inline std::vector<xmlNodePtr> Guides(xmlDocPtr doc) {
  std::vector<xmlNodePtr> guides, walk = {xmlDocGetRootElement(doc)};
  while (!walk.empty()) {
    xmlNodePtr node = walk.back();
    walk.pop_back();
    if (detail::IsGuide(node)) guides.push_back(node);
    for (xmlNodePtr child = node->last; child; child = child->prev)
      if (child->type == XML_ELEMENT_NODE) walk.push_back(child);
  }
  return guides;
}

// The text with the content of every guide removed, and its hash put right.
inline std::string WithEmptyGuides(const std::string& text) {
  auto xml = vexo::xml::TXml::Create(text);
  std::shared_ptr<xmlDoc> doc(xmlCopyDoc(xml->XmlDocument().get(), 1), xmlFreeDoc);
  for (xmlNodePtr guide : Guides(doc.get())) {
    while (xmlNodePtr child = guide->children) {
      xmlUnlinkNode(child);
      xmlFreeNode(child);
    }
  }
  return WithRightHash(detail::Dump(doc.get()));
}

// The text with every element inside its guides removed that the schema lets go: each guide keeps only
// what its schema requires. Elements are tried from the guide down, so a whole optional block goes at
// once and only the blocks that must stay are looked into. Empty when the text does not pass the schema
// as it is, or has no guide.
inline std::string WithoutOptionalBlocks(const std::string& text, const vexo::xml::TXmlSchemaCollection& schema) {
  auto valid = [&](xmlDocPtr doc) { return schema.Validate(detail::Dump(doc)).empty(); };
  auto xml = vexo::xml::TXml::Create(text);
  if (!xml->XmlErrors().empty()) return "";
  std::shared_ptr<xmlDoc> doc(xmlCopyDoc(xml->XmlDocument().get(), 1), xmlFreeDoc);
  if (!valid(doc.get())) return "";

  const std::vector<xmlNodePtr> guides = Guides(doc.get());
  if (guides.empty()) return "";

  for (xmlNodePtr guide : guides) {
    std::vector<xmlNodePtr> pending;
    for (xmlNodePtr child = guide->last; child; child = child->prev)
      if (child->type == XML_ELEMENT_NODE) pending.push_back(child);
    while (!pending.empty()) {
      xmlNodePtr node = pending.back();
      pending.pop_back();
      xmlNodePtr parent = node->parent, next = node->next;
      xmlUnlinkNode(node);
      if (valid(doc.get())) {
        xmlFreeNode(node);
        continue;
      }
      if (next)
        xmlAddPrevSibling(next, node);
      else
        xmlAddChild(parent, node);
      for (xmlNodePtr child = node->last; child; child = child->prev)
        if (child->type == XML_ELEMENT_NODE) pending.push_back(child);
    }
  }
  return WithRightHash(detail::Dump(doc.get()));
}

}  // namespace robustness
