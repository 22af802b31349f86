// Re-indents XML text straight from the reader's tokens, without building a tree: one construct
// per line, two blanks per level, CR LF between lines, text-only elements on one line.
#pragma once

#include <string>

namespace vexo::xml {

class TXmlFormatter {
public:
  // AForceEncoding (empty for none) replaces or adds the declaration's encoding. A text without
  // declaration gets none. Comments and instructions after the root element and the document type
  // disappear; an element holding text and children loses the text. A text the reader rejects (one
  // that is not well formed, also with content after its root element) raises EXmlReaderError with the
  // reader's reason, line and column; invalid names or contents raise EXmlWriterError. Characters the ANSI code
  // page cannot hold are written as the tree writer writes them (character references in text and
  // attribute values).
  std::string Indent(const std::string& Xml, const std::string& AForceEncoding);
};

}  // namespace vexo::xml
