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
  // A character of a text or an attribute value that the ANSI code page cannot hold is written as a
  // character reference ("&#x4E2D;"), so the text keeps it when it is saved through the code page.
  // Elsewhere (a comment, a processing instruction, a CDATA section, a name) no reference can stand
  // for it: it is written as it is, and saving the text then refuses it as the save does any such
  // character.
  std::string Write(const std::shared_ptr<IXmlNode>& ANode, bool AIndented,
                    const std::string& AForceEncoding) override;
};

// Markup helpers shared with the formatter. Each raises EXmlWriterError on content XML does not
// allow. Text and attribute values write a character the code page cannot hold as a character
// reference.
namespace markup {
void CheckName(const std::string& name);
// Text content: & < > escaped, every line break (CR LF, CR, LF) written as LF.
void AppendText(std::string& out, std::string_view text);
// Attribute value: & < > " escaped, tab as &#9;, every line break as &#xA;. With AReferenceForeign
// false, characters the code page cannot hold are written as they are.
void AppendAttribute(std::string& out, const std::string& name, const std::string& value,
                     bool AReferenceForeign = true);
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
