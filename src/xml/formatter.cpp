#include "xml/formatter.h"

#include <string_view>
#include <vector>

#include "xml/expat_session.h"
#include "xml/writer.h"

namespace vexo::xml {
namespace {

// What followed the last start tag's ">": the text (or one CDATA section) kept until the next
// token shows whether it is the element's whole content. Split: text and CDATA pieces with comments
// or instructions among them, kept until the end tag shows whether they are the element's value.
enum class Held { Nothing, AfterOpen, Text, CData, AfterCData, LooseText, LooseCData, Split };

// A construct of a split value, as read.
struct Piece {
  enum class Kind { Text, CData, Comment, Instruction } kind;
  std::string content;
  std::string target;  // of an instruction
};

bool IsBlank(std::string_view text) {
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}

class Formatter : public detail::ExpatSession {
public:
  explicit Formatter(const std::string& forceEncoding) : force_(forceEncoding) {}

  std::string Run(const std::string& xml) {
    Open();
    // A text with more than its root is refused, as the well-formedness check refuses it, rather than
    // cut after the first root. Comments and instructions after the root are dropped.
    ReadToTheEnd();
    XML_SetXmlDeclHandler(parser_, &Formatter::OnXmlDecl);
    XML_SetElementHandler(parser_, &Formatter::OnStart, &Formatter::OnEnd);
    XML_SetCharacterDataHandler(parser_, &Formatter::OnText);
    XML_SetCdataSectionHandler(parser_, &Formatter::OnCDataStart, &Formatter::OnCDataEnd);
    XML_SetCommentHandler(parser_, &Formatter::OnComment);
    XML_SetProcessingInstructionHandler(parser_, &Formatter::OnPI);
    out_.reserve(xml.size() + xml.size() / 4);
    ParseAll(xml);
    return std::move(out_);
  }

private:
  static Formatter& Self(void* data) { return static_cast<Formatter&>(From(data)); }

  void WriteIndent(int blanks) {
    size_t n = static_cast<size_t>(blanks > 0 ? blanks : 0);
    out_.append(n, ' ');
    budget_.Spend(n, out_.size());
  }

  // A token other than text arrived: settle what was held. Text or CDATA right after ">" is
  // written only when the token is the end tag; text met elsewhere is written when the last
  // element construct was a start tag.
  void Settle(bool isEndTag) {
    switch (held_) {
      case Held::Text:
        if (isEndTag) markup::AppendText(out_, pending_);
        break;
      case Held::AfterCData:
        if (isEndTag) markup::AppendCData(out_, pending_);
        break;
      case Held::LooseText:
        if (lastIsOpenElement_) markup::AppendText(out_, pending_);
        break;
      default:
        break;
    }
    held_ = Held::Nothing;
    pending_.clear();
  }

  // A comment, processing instruction or CDATA section outside an element's sole content.
  void BeginConstruct() {
    out_ += "\r\n";
    WriteIndent(lastIsOpenElement_ ? indent_ + 2 : indent_);
  }

  void* Data() { return static_cast<detail::ExpatSession*>(this); }

  // A comment, instruction or CDATA section, or a text after the element's first CDATA section, met
  // while the element held nothing but its text: from here on its content is kept as pieces.
  bool BeginSplit() {
    if (replaying_) return false;
    switch (held_) {
      case Held::AfterOpen:
        break;
      case Held::Text:
        pieces_.push_back({Piece::Kind::Text, std::move(pending_), {}});
        break;
      case Held::AfterCData:
        pieces_.push_back({Piece::Kind::CData, std::move(pending_), {}});
        break;
      default:
        return false;
    }
    pending_.clear();
    held_ = Held::Split;
    return true;
  }

  // A value split by comments, instructions or CDATA sections is written on one line as it was read,
  // so that re-indenting loses none of it. Pieces that are only blanks around comments are layout;
  // they, and the pieces of an element that turns out to hold a child element, are handled one by
  // one as any such construct.
  void EndSplit(bool isEndTag) {
    if (held_ != Held::Split) return;
    std::vector<Piece> pieces = std::move(pieces_);
    pieces_.clear();
    held_ = Held::Nothing;
    bool value = false;
    for (const Piece& piece : pieces)
      value = value || piece.kind == Piece::Kind::CData || (piece.kind == Piece::Kind::Text && !IsBlank(piece.content));
    if (isEndTag && value) {
      for (const Piece& piece : pieces) {
        switch (piece.kind) {
          case Piece::Kind::Text: markup::AppendText(out_, piece.content); break;
          case Piece::Kind::CData: markup::AppendCData(out_, piece.content); break;
          case Piece::Kind::Comment: markup::AppendComment(out_, piece.content); break;
          case Piece::Kind::Instruction:
            markup::AppendProcessingInstruction(out_, piece.target, piece.content);
            break;
        }
      }
      return;
    }
    held_ = Held::AfterOpen;
    replaying_ = true;
    for (const Piece& piece : pieces) {
      switch (piece.kind) {
        case Piece::Kind::Text:
          OnText(Data(), piece.content.data(), static_cast<int>(piece.content.size()));
          break;
        case Piece::Kind::CData:
          OnCDataStart(Data());
          OnText(Data(), piece.content.data(), static_cast<int>(piece.content.size()));
          OnCDataEnd(Data());
          break;
        case Piece::Kind::Comment: OnComment(Data(), piece.content.c_str()); break;
        case Piece::Kind::Instruction: OnPI(Data(), piece.target.c_str(), piece.content.c_str()); break;
      }
    }
    replaying_ = false;
  }

  static void XMLCALL OnXmlDecl(void* data, const XML_Char* version, const XML_Char* encoding, int standalone) {
    Formatter& f = Self(data);
    f.out_ += "<?xml";
    f.beginOfXml_ = false;
    if (version) markup::AppendAttribute(f.out_, "version", version);
    // XML has the encoding right after the version, before standalone: a forced encoding the
    // declaration lacks goes there too.
    if (encoding) f.hasEncodingDeclaration_ = true;
    if (encoding || !f.force_.empty())
      markup::AppendAttribute(f.out_, "encoding", f.force_.empty() ? std::string(encoding) : f.force_);
    if (standalone >= 0) markup::AppendAttribute(f.out_, "standalone", standalone ? "yes" : "no");
    f.out_ += "?>";
  }

  static void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** atts) {
    Formatter& f = Self(data);
    f.CloseStartTag();
    f.EndSplit(false);
    f.Settle(false);
    if (f.beginOfXml_)
      f.beginOfXml_ = false;
    else
      f.out_ += "\r\n";
    if (f.lastIsOpenElement_) f.indent_ += 2;
    f.WriteIndent(f.indent_);
    markup::CheckName(name);
    f.out_ += '<';
    f.out_ += name;
    f.breakNextLine_ = false;
    int specified = XML_GetSpecifiedAttributeCount(f.parser_);
    for (int i = 0; atts[i] && i < specified; i += 2) markup::AppendAttribute(f.out_, atts[i], atts[i + 1]);
    // Whether the tag ends in ">" or "/>" shows with the next event.
    f.startTagOpen_ = true;
    ++f.depth_;
  }

  void CloseStartTag() {
    if (!startTagOpen_) return;
    startTagOpen_ = false;
    out_ += '>';
    lastIsOpenElement_ = true;
    held_ = Held::AfterOpen;
  }

  static void XMLCALL OnEnd(void* data, const XML_Char* name) {
    Formatter& f = Self(data);
    if (f.startTagOpen_ && XML_GetCurrentByteCount(f.parser_) == 0) {
      // An empty-element tag: the reader reports its end with no text of its own.
      f.startTagOpen_ = false;
      f.out_ += "/>";
      f.lastIsOpenElement_ = false;
      f.breakNextLine_ = true;
    } else {
      f.CloseStartTag();
      f.EndSplit(true);
      f.Settle(true);
      if (f.breakNextLine_) {
        f.out_ += "\r\n";
        f.indent_ -= 2;
        f.WriteIndent(f.indent_);
      }
      f.out_ += "</";
      f.out_ += name;
      f.out_ += '>';
      f.lastIsOpenElement_ = false;
      f.breakNextLine_ = true;
    }
    if (--f.depth_ == 0) f.EndOfRoot();
  }

  static void XMLCALL OnText(void* data, const XML_Char* s, int len) {
    Formatter& f = Self(data);
    if (f.RootEnded()) return;
    f.CloseStartTag();
    if (f.held_ == Held::AfterCData) f.BeginSplit();
    if (f.held_ == Held::Split) {
      if (f.inSplitCData_) {
        f.pending_.append(s, static_cast<size_t>(len));
      } else {
        if (f.pieces_.empty() || f.pieces_.back().kind != Piece::Kind::Text)
          f.pieces_.push_back({Piece::Kind::Text, {}, {}});
        f.pieces_.back().content.append(s, static_cast<size_t>(len));
      }
      return;
    }
    switch (f.held_) {
      case Held::AfterOpen:
        f.held_ = Held::Text;
        [[fallthrough]];
      case Held::Text:
      case Held::CData:
      case Held::LooseText:
      case Held::LooseCData:
        f.pending_.append(s, static_cast<size_t>(len));
        break;
      case Held::AfterCData:
        // Text after the kept CDATA section (met again when split pieces are handled one by one):
        // the section is dropped, the text handled as loose.
        f.held_ = Held::LooseText;
        f.pending_.assign(s, static_cast<size_t>(len));
        break;
      case Held::Nothing:
        if (f.depth_ > 0) {
          f.held_ = Held::LooseText;
          f.pending_.assign(s, static_cast<size_t>(len));
        }
        break;
      case Held::Split:
        break;  // taken above
    }
  }

  static void XMLCALL OnCDataStart(void* data) {
    Formatter& f = Self(data);
    if (f.RootEnded()) return;
    f.CloseStartTag();
    if (f.held_ == Held::Text || f.held_ == Held::AfterCData) f.BeginSplit();
    if (f.held_ == Held::Split) {
      f.inSplitCData_ = true;
      f.pending_.clear();
      return;
    }
    if (f.held_ == Held::AfterOpen) {
      f.held_ = Held::CData;
      return;
    }
    f.Settle(false);
    f.held_ = Held::LooseCData;
  }

  static void XMLCALL OnCDataEnd(void* data) {
    Formatter& f = Self(data);
    if (f.RootEnded()) return;
    if (f.held_ == Held::Split) {
      f.inSplitCData_ = false;
      f.pieces_.push_back({Piece::Kind::CData, std::move(f.pending_), {}});
      f.pending_.clear();
      return;
    }
    if (f.held_ == Held::CData) {
      f.held_ = Held::AfterCData;
      return;
    }
    std::string content = std::move(f.pending_);
    f.pending_.clear();
    f.held_ = Held::Nothing;
    f.BeginConstruct();
    markup::AppendCData(f.out_, content);
  }

  static void XMLCALL OnComment(void* data, const XML_Char* text) {
    Formatter& f = Self(data);
    if (f.InDoctype() || f.RootEnded()) return;
    f.CloseStartTag();
    if (f.held_ == Held::Split || f.BeginSplit()) {
      f.pieces_.push_back({Piece::Kind::Comment, text, {}});
      return;
    }
    f.Settle(false);
    f.BeginConstruct();
    markup::AppendComment(f.out_, text);
  }

  static void XMLCALL OnPI(void* data, const XML_Char* target, const XML_Char* content) {
    Formatter& f = Self(data);
    if (f.InDoctype() || f.RootEnded()) return;
    f.CloseStartTag();
    if (f.held_ == Held::Split || f.BeginSplit()) {
      f.pieces_.push_back({Piece::Kind::Instruction, content ? content : "", target});
      return;
    }
    f.Settle(false);
    f.BeginConstruct();
    markup::AppendProcessingInstruction(f.out_, target, content ? content : "");
  }

  const std::string& force_;
  markup::IndentBudget budget_;
  std::string out_;
  std::string pending_;
  Held held_ = Held::Nothing;
  int indent_ = 0;
  int depth_ = 0;
  bool lastIsOpenElement_ = false;
  bool beginOfXml_ = true;
  bool breakNextLine_ = false;
  bool hasEncodingDeclaration_ = false;
  bool startTagOpen_ = false;
  std::vector<Piece> pieces_;
  bool inSplitCData_ = false;
  bool replaying_ = false;
};

}  // namespace

std::string TXmlFormatter::Indent(const std::string& Xml, const std::string& AForceEncoding) {
  Formatter formatter(AForceEncoding);
  return formatter.Run(Xml);
}

}  // namespace vexo::xml
