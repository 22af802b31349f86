// Reads XML text into the own node tree, giving every node the line and column (1-based, columns
// in UTF-16 units; CR LF, LF and CR each end a line) where it starts and ends.
//
// The text is UTF-8 whatever its declaration says. Reading stops after the root element. No DTD
// or external entity is ever loaded, and a document type declaration that declares entities is
// refused, so nothing can expand.
#pragma once

#include <memory>
#include <string>

#include "xml/node.h"

namespace vexo::xml {

class TXmlMappingBuilder {
public:
  // A fresh tree with its own context (ids from 1) and its own TXmlMappingWriter. A text the
  // reader rejects raises EBindingException with the reason, line, column and an excerpt.
  std::shared_ptr<IXmlDocumentNode> GetXml(const std::string& Xml);
  // The same for a text the caller has looked through already: it holds no NUL character, and
  // AHasCr says whether it holds a CR. The reader then does not look through it again.
  std::shared_ptr<IXmlDocumentNode> GetXmlOfScannedText(const std::string& Xml, bool AHasCr);
};

namespace detail {
// What a caller knows of a text before it is read (see GetXmlOfScannedText).
struct TScannedText {
  bool HasCr;
};
// Reads as GetXml does, on one thread, or with expat scanning on a second thread while this one builds
// the tree (GetXml chooses by the text's size and the cores the program may use).
std::shared_ptr<IXmlDocumentNode> ReadTree(const std::string& Xml, bool TwoThreads,
                                           const TScannedText* AScanned = nullptr);
}  // namespace detail

}  // namespace vexo::xml
