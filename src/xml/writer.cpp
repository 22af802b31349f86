#include "xml/writer.h"

#include <vector>

#include "xml/codec.h"
#include "xml/exceptions.h"
#include "xml/utf16.h"

namespace vexo::xml {

namespace markup {
namespace {

bool IsNameStart(char32_t c) {
  return c == ':' || (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z') || (c >= 0xC0 && c <= 0xD6) ||
         (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
         (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
         (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
         (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(char32_t c) {
  return IsNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

bool IsXmlChar(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// Every character allowed in XML 1.0 and the UTF-8 well formed.
void CheckChars(std::string_view s, const char* what) {
  for (size_t i = 0; i < s.size();) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    if (b >= 0x20 && b < 0x80) {
      ++i;
      continue;
    }
    char32_t cp;
    if (!DecodeUtf8(s, i, cp) || !IsXmlChar(cp))
      throw EXmlWriterError(std::string("Invalid character in ") + what + ".");
  }
}

}  // namespace

void CheckName(const std::string& name) {
  bool ok = !name.empty();
  size_t i = 0;
  bool first = true;
  while (ok && i < name.size()) {
    char32_t cp;
    ok = DecodeUtf8(name, i, cp) && (first ? IsNameStart(cp) : IsNameChar(cp));
    first = false;
  }
  if (!ok) throw EXmlWriterError("Invalid XML name \"" + name + "\".");
}

void AppendText(std::string& out, std::string_view text) {
  CheckChars(text, "text");
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\r':
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        out += '\n';
        break;
      default: out += c;
    }
  }
}

void AppendAttribute(std::string& out, const std::string& name, const std::string& value) {
  CheckName(name);
  CheckChars(value, "an attribute value");
  out += ' ';
  out += name;
  out += "=\"";
  for (size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\t': out += "&#9;"; break;
      case '\r':
        if (i + 1 < value.size() && value[i + 1] == '\n') ++i;
        out += "&#xA;";
        break;
      case '\n': out += "&#xA;"; break;
      default: out += c;
    }
  }
  out += '"';
}

void AppendCData(std::string& out, std::string_view content) {
  CheckChars(content, "a CDATA section");
  if (content.find("]]>") != std::string::npos)
    throw EXmlWriterError("A CDATA section cannot contain \"]]>\".");
  out += "<![CDATA[";
  out += content;
  out += "]]>";
}

void AppendComment(std::string& out, const std::string& content) {
  CheckChars(content, "a comment");
  if (content.find("--") != std::string::npos || (!content.empty() && content.back() == '-'))
    throw EXmlWriterError("A comment cannot contain \"--\" or end in \"-\".");
  out += "<!--";
  out += content;
  out += "-->";
}

void AppendProcessingInstruction(std::string& out, const std::string& target, const std::string& content) {
  CheckName(target);
  CheckChars(content, "a processing instruction");
  if (content.find("?>") != std::string::npos)
    throw EXmlWriterError("A processing instruction cannot contain \"?>\".");
  out += "<?";
  out += target;
  if (!target.empty() && !content.empty()) out += ' ';
  out += content;
  out += "?>";
}

void IndentBudget::Spend(size_t blanks, size_t outputSize) {
  spent_ += blanks;
  constexpr size_t kFloor = size_t{64} << 20;
  size_t rest = outputSize > spent_ ? outputSize - spent_ : 0;
  if (spent_ > kFloor && spent_ / 16 > rest)
    throw EXmlWriterError("The text is nested too deeply to be indented.");
}

}  // namespace markup

namespace {

TXmlNode& Own(const std::shared_ptr<IXmlNode>& node) {
  TXmlNode* own = node ? node->OwnNode() : nullptr;
  if (!own) throw EXmlWriterError("AObj must be an TXmlNode.");
  return *own;
}

bool IsHiddenElement(const IXmlNode& node) { return node.IsImplicit() && node.IsTagNode(); }

// Children the writer writes: an implicit element and a text node in a child list are skipped.
bool HasWrittenChildren(const TXmlNode& node) {
  if (const TXmlNodeList* kids = node.ChildList())
    for (const auto& child : *kids)
      if (!IsHiddenElement(*child) && !child->IsTextNode()) return true;
  return false;
}

class Walk {
public:
  Walk(bool indented, const std::string& forceEncoding) : indented_(indented), force_(forceEncoding) {}

  std::string Run(const std::shared_ptr<IXmlNode>& start) {
    TXmlNode& root = Own(start);
    if (root.IsDocumentNode()) {
      // Top-level nodes start at column 1; the first one starts the text.
      if (const TXmlNodeList* kids = root.ChildList()) Descend(*kids, 0, nullptr);
    } else {
      Visit(start, 0);
    }
    // Climb out of the open elements, writing their end tags.
    while (!stack_.empty()) {
      Frame& top = stack_.back();
      if (top.next < top.list->Count()) {
        const auto& node = top.list->Get(top.next++);
        Visit(node, top.indent);
        continue;
      }
      const TXmlNode* owner = top.owner;
      int indent = top.indent;
      stack_.pop_back();
      if (owner) {
        Break(indent - 2);
        out_ += "</";
        out_ += owner->NameRef();
        out_ += '>';
      }
    }
    return std::move(out_);
  }

private:
  struct Frame {
    const TXmlNodeList* list;
    int next;
    int indent;
    const TXmlNode* owner;  // the element whose end tag closes the frame; null for the document
  };

  void Break(int indent) {
    if (!indented_) return;
    out_ += "\r\n";
    out_.append(static_cast<size_t>(indent), ' ');
    budget_.Spend(static_cast<size_t>(indent), out_.size());
  }

  // A line break before a construct, except before the first thing written (the node the walk
  // started with, or the first top-level node of a document).
  void BreakBefore(int indent) {
    if (!out_.empty()) Break(indent);
  }

  void Descend(const TXmlNodeList& list, int indent, const TXmlNode* owner) {
    stack_.push_back({&list, 0, indent, owner});
  }

  void Visit(const std::shared_ptr<IXmlNode>& node, int indent) {
    TXmlNode& own = Own(node);
    if (own.IsTagNode()) {
      if (own.IsImplicit()) return;
      BreakBefore(indent);
      markup::CheckName(own.NameRef());
      out_ += '<';
      out_ += own.NameRef();
      WriteAttributes(own, false);
      auto* tag = dynamic_cast<TXmlTagNode*>(&own);
      bool children = HasWrittenChildren(own);
      bool cdata = false;
      std::string_view ownValue;
      const bool hasOwnValue = tag && tag->TextRef(ownValue, cdata);
      auto text = tag && !hasOwnValue ? tag->TextNode() : nullptr;
      if ((hasOwnValue || text) && !children) {
        out_ += '>';
        std::string foreign;
        if (!hasOwnValue) {
          foreign = text->Value();
          cdata = text->IsCDataSection();
        }
        const std::string_view value = hasOwnValue ? ownValue : std::string_view(foreign);
        if (cdata)
          markup::AppendCData(out_, value);
        else
          markup::AppendText(out_, value);
        out_ += "</";
        out_ += own.NameRef();
        out_ += '>';
      } else if (children) {
        out_ += '>';
        Descend(*own.ChildList(), indent + 2, &own);
      } else {
        out_ += "/>";
      }
    } else if (auto* decl = dynamic_cast<TXmlDeclaration*>(&own)) {
      out_ += "<?xml";
      WriteAttributes(*decl, true);
      if (!force_.empty() && !decl->HasEncoding()) markup::AppendAttribute(out_, "encoding", force_);
      out_ += "?>";
    } else if (own.IsCommentNode()) {
      BreakBefore(indent);
      markup::AppendComment(out_, own.Text());
    } else if (own.IsCDataSectionNode()) {
      BreakBefore(indent);
      markup::AppendCData(out_, own.Text());
    } else if (auto* pi = dynamic_cast<TXmlProcessingInstruction*>(&own)) {
      BreakBefore(indent);
      markup::AppendProcessingInstruction(out_, pi->Target(), pi->ProcessingInstruction());
    }
    // Text nodes in a child list, and document nodes, are not written.
  }

  void WriteAttributes(TXmlNode& node, bool declaration) {
    const TXmlAttributeList* attrs = node.AttributeList();
    if (!attrs) return;
    for (const auto& a : *attrs) {
      std::string name = a->Name();
      if (declaration && !force_.empty() && IsEncoding(name))
        markup::AppendAttribute(out_, name, force_);
      else
        markup::AppendAttribute(out_, name, a->Value());
    }
  }

  static bool IsEncoding(const std::string& name) {
    static const char kWord[] = "encoding";
    if (name.size() != sizeof(kWord) - 1) return false;
    for (size_t i = 0; i < name.size(); ++i) {
      char c = name[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != kWord[i]) return false;
    }
    return true;
  }

  bool indented_;
  const std::string& force_;
  std::string out_;
  std::vector<Frame> stack_;
  markup::IndentBudget budget_;
};

}  // namespace

std::string TXmlMappingWriter::Write(const std::shared_ptr<IXmlNode>& ANode) { return Write(ANode, false, ""); }

std::string TXmlMappingWriter::Write(const std::shared_ptr<IXmlNode>& ANode, bool AIndented) {
  return Write(ANode, AIndented, "");
}

std::string TXmlMappingWriter::Write(const std::shared_ptr<IXmlNode>& ANode, bool AIndented,
                                     const std::string& AForceEncoding) {
  if (!ANode) throw EXmlWriterError("AObj must be an TXmlNode.");
  Walk walk(AIndented, AForceEncoding);
  return AnsiRoundTrip(walk.Run(ANode));
}

}  // namespace vexo::xml
