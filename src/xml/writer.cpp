#include "xml/writer.h"

#include <cstdint>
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

namespace {

void AppendReference(std::string& out, char32_t cp) {
  static const char kHex[] = "0123456789ABCDEF";
  char digits[8];
  int n = 0;
  do {
    digits[n++] = kHex[cp & 0xF];
    cp >>= 4;
  } while (cp != 0);
  out += "&#x";
  while (n > 0) out += digits[--n];
  out += ';';
}

// Text or an attribute value with its markup escaped. A character the code page cannot hold is
// written as a character reference (unless the caller keeps characters as they are), so a text saved
// through the code page still holds it.
void AppendEscaped(std::string& out, std::string_view s, bool attribute, bool referenceForeign) {
  const char* what = attribute ? "an attribute value" : "text";
  size_t run = 0;  // start of the bytes not yet copied
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b >= 0x20 && b < 0x80 && b != '&' && b != '<' && b != '>' && (!attribute || b != '"')) {
      ++i;
      continue;
    }
    out.append(s.data() + run, i - run);
    if (b < 0x80) {
      switch (b) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\t': out += attribute ? "&#9;" : "\t"; break;
        case '\r':
          if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
          [[fallthrough]];
        case '\n': out += attribute ? "&#xA;" : "\n"; break;
        default: throw EXmlWriterError(std::string("Invalid character in ") + what + ".");
      }
      run = ++i;
      continue;
    }
    const size_t start = i;
    char32_t cp;
    if (!DecodeUtf8(s, i, cp) || !IsXmlChar(cp))
      throw EXmlWriterError(std::string("Invalid character in ") + what + ".");
    if (!referenceForeign || IsAnsiCharacter(cp))
      out.append(s.data() + start, i - start);
    else
      AppendReference(out, cp);
    run = i;
  }
  out.append(s.data() + run, s.size() - run);
}

}  // namespace

void AppendText(std::string& out, std::string_view text) { AppendEscaped(out, text, false, true); }

void AppendAttribute(std::string& out, const std::string& name, const std::string& value,
                     bool AReferenceForeign) {
  CheckName(name);
  out += ' ';
  out += name;
  out += "=\"";
  AppendEscaped(out, value, true, AReferenceForeign);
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

// What an element's child list holds for the writer: elements it writes, and the other constructs it
// writes (comments, CDATA sections, processing instructions). Implicit elements do not count, nor do
// text nodes, which are written only as the pieces of a value read in pieces (and such a value always
// has one of the other constructs among them).
struct TChildKinds {
  bool elements = false;
  bool others = false;
};

TChildKinds ChildKindsOf(const TXmlNode& node) {
  TChildKinds kinds;
  if (const TXmlNodeList* kids = node.ChildList())
    for (const auto& child : *kids) {
      if (child->IsTagNode()) {
        if (!child->IsImplicit()) {
          kinds.elements = true;
          break;
        }
      } else if (!child->IsTextNode()) {
        kinds.others = true;
      }
    }
  return kinds;
}

// The text and CDATA pieces of an element's child list joined: the value they stand for.
std::string JoinedPieces(const TXmlNodeList& kids) {
  std::string joined;
  for (const auto& child : kids) {
    const TXmlNode* own = child->OwnNode();
    if (!own) continue;
    if (auto* text = dynamic_cast<const TXmlTextNode*>(own))
      joined += text->ValueRef();
    else if (auto* cdata = dynamic_cast<const TXmlCDataSection*>(own))
      joined += cdata->CData();
  }
  return joined;
}

class Walk {
public:
  Walk(bool indented, const std::string& forceEncoding) : indented_(indented), force_(forceEncoding) {}

  std::string Run(const std::shared_ptr<IXmlNode>& start) {
    TXmlNode& root = Own(start);
    if (root.IsDocumentNode()) {
      // Room for twice the text the tree was read from, at once: only what is written takes memory,
      // and the text written indented can outgrow the one read (elements it held several to a line get
      // a line each, and edits add elements), which a string grown by doubling would copy whole.
      if (auto* context = dynamic_cast<const TXmlMappingContext*>(root.Context().get()); context && indented_)
        out_.reserve(context->SourceSize() * 2);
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
      CheckNameOnce(own.NameRef());
      out_ += '<';
      out_ += own.NameRef();
      WriteAttributes(own);
      auto* tag = dynamic_cast<TXmlTagNode*>(&own);
      const TChildKinds kinds = ChildKindsOf(own);
      bool cdata = false;
      std::string_view ownValue;
      const bool hasOwnValue = tag && tag->TextRef(ownValue, cdata);
      auto text = tag && !hasOwnValue ? tag->TextNode() : nullptr;
      if ((hasOwnValue || text) && !kinds.elements) {
        out_ += '>';
        std::string foreign;
        if (!hasOwnValue) {
          foreign = text->Value();
          cdata = text->IsCDataSection();
        }
        const std::string_view value = hasOwnValue ? ownValue : std::string_view(foreign);
        if (kinds.others)
          WriteValueWithPieces(*own.ChildList(), value, cdata);
        else
          WriteValue(value, cdata);
        out_ += "</";
        out_ += own.NameRef();
        out_ += '>';
      } else if (kinds.elements || kinds.others) {
        out_ += '>';
        Descend(*own.ChildList(), indent + 2, &own);
      } else {
        out_ += "/>";
      }
    } else if (auto* decl = dynamic_cast<TXmlDeclaration*>(&own)) {
      out_ += "<?xml";
      WriteDeclarationAttributes(*decl);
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

  void WriteValue(std::string_view value, bool cdata) {
    if (cdata)
      markup::AppendCData(out_, value);
    else
      markup::AppendText(out_, value);
  }

  // An element whose value was read in pieces, with comments or processing instructions among them,
  // writes back on one line as it was read. Once its value was changed, the new value is written
  // whole, followed by the comments and processing instructions.
  void WriteValueWithPieces(const TXmlNodeList& kids, std::string_view value, bool cdata) {
    const bool asRead = JoinedPieces(kids) == value;
    if (!asRead) WriteValue(value, cdata);
    for (const auto& child : kids) {
      TXmlNode& piece = Own(child);
      if (piece.IsTagNode()) continue;  // implicit
      if (auto* textPiece = dynamic_cast<TXmlTextNode*>(&piece)) {
        if (asRead) markup::AppendText(out_, textPiece->ValueRef());
      } else if (piece.IsCDataSectionNode()) {
        if (asRead) markup::AppendCData(out_, piece.Text());
      } else if (piece.IsCommentNode()) {
        markup::AppendComment(out_, piece.Text());
      } else if (auto* pi = dynamic_cast<TXmlProcessingInstruction*>(&piece)) {
        markup::AppendProcessingInstruction(out_, pi->Target(), pi->ProcessingInstruction());
      }
    }
  }

  void WriteAttributes(TXmlNode& node) {
    const TXmlAttributeList* attrs = node.AttributeList();
    if (!attrs) return;
    for (const auto& a : *attrs) markup::AppendAttribute(out_, a->Name(), a->Value());
  }

  // A forced encoding replaces the declaration's own; one the declaration lacks goes right after the
  // version, where XML has it (before standalone).
  void WriteDeclarationAttributes(TXmlDeclaration& decl) {
    bool pending = !force_.empty() && !decl.HasEncoding();
    if (const TXmlAttributeList* attrs = decl.AttributeList()) {
      for (const auto& a : *attrs) {
        const std::string name = a->Name();
        if (pending && name != "version") {
          markup::AppendAttribute(out_, "encoding", force_);
          pending = false;
        }
        markup::AppendAttribute(out_, name, !force_.empty() && IsEncoding(name) ? force_ : a->Value());
      }
    }
    if (pending) markup::AppendAttribute(out_, "encoding", force_);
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
  // Element names are the tree's interned copies: a name is checked once per walk, not once per
  // element (a batch repeats a few dozen names hundreds of thousands of times).
  void CheckNameOnce(const std::string& name) {
    const size_t slot = (reinterpret_cast<uintptr_t>(&name) >> 5) % kCheckedSlots;
    if (checked_[slot] == &name) return;
    markup::CheckName(name);
    checked_[slot] = &name;
  }

  static constexpr size_t kCheckedSlots = 251;
  std::vector<Frame> stack_;
  markup::IndentBudget budget_;
  const std::string* checked_[kCheckedSlots] = {};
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
  return walk.Run(ANode);
}

}  // namespace vexo::xml
