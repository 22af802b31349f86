#include "xml/sanitizer.h"

#include <string_view>

#include "xml/builder.h"
#include "xml/scanner.h"
#include "xml/utf16.h"
#include "xml/writer.h"

namespace vexo::xml {
namespace {

// Base letters of U+00C0..U+017F; "?" where the character is no accented Latin letter
// (ligatures, thorn, sharp s, signs).
constexpr std::string_view kBaseLetters =
    "AAAAAA?CEEEEIIIIDNOOOOO?OUUUUY??aaaaaa?ceeeeiiiidnooooo?ouuuuy?y"  // U+00C0
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi??JjKk?LlLlLlL"  // U+0100
    "lLlNnNnNn???OoOoOo??RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZz?";  // U+0140

constexpr char32_t kFirstMapped = 0xC0;

}  // namespace

std::string TXmlSanitizer::StripAccents(const std::string& aStr) const {
  static_assert(kBaseLetters.size() == 0x180 - 0xC0);
  std::string out;
  out.reserve(aStr.size());
  size_t i = 0;
  while (i < aStr.size()) {
    char32_t cp;
    const bool ok = DecodeUtf8(aStr, i, cp);
    if (ok && cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (ok && cp >= 0x300 && cp <= 0x36F) {
      // A combining accent written apart from its letter goes with the accent of a composed one.
    } else if (ok && cp >= kFirstMapped && cp < kFirstMapped + kBaseLetters.size()) {
      out += kBaseLetters[cp - kFirstMapped];
    } else {
      out += '?';
    }
  }
  return out;
}

std::string TXmlSanitizer::SanitizeNodeValue(const std::string& NodeValue) const {
  // Control characters go first, so a CR and a LF kept apart only by them still make one break.
  std::string kept;
  kept.reserve(NodeValue.size());
  for (char ch : NodeValue) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 32 || c == '\r' || c == '\n') kept += ch;
  }
  std::string joined;
  joined.reserve(kept.size());
  for (size_t i = 0; i < kept.size(); ++i) {
    if (kept[i] == '\r' && i + 1 < kept.size() && kept[i + 1] == '\n') ++i;
    joined += kept[i] == '\r' || kept[i] == '\n' ? ' ' : kept[i];
  }
  size_t b = 0, e = joined.size();
  while (b < e && static_cast<unsigned char>(joined[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(joined[e - 1]) <= 32) --e;
  return StripAccents(joined.substr(b, e - b));
}

void TXmlSanitizer::Sanitize(const std::shared_ptr<IXmlNode>& ANode) const {
  TXmlMappingScanner::Scan(ANode, [this](const std::shared_ptr<IXmlNode>& node, bool&) {
    auto tag = std::dynamic_pointer_cast<IXmlTagNode>(node);
    if (!tag) return;
    if (auto text = tag->TextNode()) text->SetValue(SanitizeNodeValue(text->Value()));
  });
}

std::string TXmlSanitizer::SanitizeXml(const std::string& Xml) const {
  std::shared_ptr<IXmlNode> document = TXmlMappingBuilder().GetXml(Xml);
  Sanitize(document);
  return TXmlMappingWriter().Write(document, true);
}

}  // namespace vexo::xml
