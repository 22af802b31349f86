// Cleaning of element texts before a file's hash is recomputed: no control characters, no line
// breaks, no blanks at the ends, no accents.
#pragma once

#include <memory>
#include <string>

#include "xml/node.h"

namespace vexo::xml {

class TXmlSanitizer {
public:
  // Accented Latin letters become their base letters ("ç" -> "c", "É" -> "E"); any other
  // character outside ASCII becomes "?"; ASCII stays.
  std::string StripAccents(const std::string& aStr) const;
  // Control characters dropped (CR and LF aside), each line break one blank, ends trimmed of
  // characters up to the blank, accents stripped.
  std::string SanitizeNodeValue(const std::string& NodeValue) const;
  // Sanitises the text of every element of ANode's subtree (ANode included); attribute values,
  // comments and CDATA sections stay as they are.
  void Sanitize(const std::shared_ptr<IXmlNode>& ANode) const;
  // The text read into a tree, sanitised and written back indented. Reader and writer errors
  // reach the caller.
  std::string SanitizeXml(const std::string& Xml) const;
};

}  // namespace vexo::xml
