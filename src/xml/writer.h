// Writes a node of the own tree and its subtree as XML text, on one line or indented by two blanks
// per level with CR LF between lines. Elements marked implicit (created by reads through the
// bindings and never written into) are left out.
#pragma once

#include <string>

#include "xml/node.h"

namespace vexo::xml {

class TXmlMappingWriter : public IXmlWriter {
public:
  static std::shared_ptr<TXmlMappingWriter> Create() { return std::make_shared<TXmlMappingWriter>(); }

  std::string Write(const std::shared_ptr<IXmlNode>& ANode) override;
  std::string Write(const std::shared_ptr<IXmlNode>& ANode, bool AIndented) override;
  // A document node is written from its first child on; any other node as its own subtree.
  // AForceEncoding (empty for none) replaces or adds the declaration's encoding.
  // Raises EXmlWriterError "AObj must be an TXmlNode." for a node of another implementation and
  // EXmlWriterError for a name or content XML does not allow; nothing is returned then.
  // The text comes back through the ANSI code page.
  std::string Write(const std::shared_ptr<IXmlNode>& ANode, bool AIndented,
                    const std::string& AForceEncoding) override;
};

// Markup helpers shared with the formatter. Each raises EXmlWriterError on content XML does not
// allow.
namespace markup {
void CheckName(const std::string& name);
// Text content: & < > escaped, every line break (CR LF, CR, LF) written as LF.
void AppendText(std::string& out, std::string_view text);
// Attribute value: & < > " escaped, tab as &#9;, every line break as &#xA;.
void AppendAttribute(std::string& out, const std::string& name, const std::string& value);
void AppendCData(std::string& out, std::string_view content);
void AppendComment(std::string& out, const std::string& content);
void AppendProcessingInstruction(std::string& out, const std::string& target, const std::string& content);

// Indentation grows with the square of the nesting depth: a hostile text nested a hundred
// thousand levels deep would indent into gigabytes. Raises EXmlWriterError once the blanks
// written pass 64 MB and sixteen times the rest of the output.
class IndentBudget {
public:
  void Spend(size_t blanks, size_t outputSize);

private:
  size_t spent_ = 0;
};
}  // namespace markup

}  // namespace vexo::xml
