#include "xml/builder.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "xml/exceptions.h"
#include "xml/expat_session.h"
#include "xml/utf16.h"
#include "xml/writer.h"

namespace vexo::xml {
namespace {

// Line breaks inside text values follow the text's dominant style.
enum class BreakStyle { CrLf, Lf, Cr };

BreakStyle ChooseBreakStyle(const std::string& text) {
  if (text.find("\r\n") != std::string::npos) return BreakStyle::CrLf;
  if (text.find('\n') != std::string::npos) return BreakStyle::Lf;
  if (text.find('\r') != std::string::npos) return BreakStyle::Cr;
  return BreakStyle::CrLf;
}

// Every line break (CR LF, CR, LF) of a text value in the chosen style.
void ApplyBreakStyle(std::string& s, BreakStyle style) {
  if (s.find('\r') == std::string::npos && s.find('\n') == std::string::npos) return;
  if (style == BreakStyle::Lf && s.find('\r') == std::string::npos) return;
  const char* brk = style == BreakStyle::CrLf ? "\r\n" : (style == BreakStyle::Lf ? "\n" : "\r");
  std::string out;
  out.reserve(s.size() + s.size() / 16);
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '\r') {
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
      out += brk;
    } else if (c == '\n') {
      out += brk;
    } else {
      out += c;
    }
  }
  s.swap(out);
}

// Running line and UTF-16 column over the text; offsets are asked for in increasing order.
class PositionCounter {
public:
  explicit PositionCounter(const std::string& text)
      : text_(text), hasCr_(text.find('\r') != std::string::npos) {}

  void MoveTo(size_t offset) {
    offset = std::min(offset, text_.size());
    if (offset <= offset_) return;
    if (hasCr_)
      Walk(offset);
    else
      Skip(offset);
    offset_ = offset;
  }
  int64_t Line() const { return line_; }
  int64_t Column() const { return column_; }

private:
  // One unit per character; a four-byte sequence is a surrogate pair.
  static int64_t Units(const unsigned char* p, size_t n) {
    int64_t units = 0;
    for (size_t i = 0; i < n; ++i) units += ((p[i] & 0xC0) != 0x80) + (p[i] >= 0xF0);
    return units;
  }

  // A text without CR: lines end at LF alone, so the span is cut at its line feeds.
  void Skip(size_t offset) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text_.data());
    size_t from = offset_;
    for (;;) {
      const void* lf = std::memchr(p + from, '\n', offset - from);
      if (!lf) break;
      ++line_;
      column_ = 1;
      from = static_cast<size_t>(static_cast<const unsigned char*>(lf) - p) + 1;
    }
    column_ += Units(p + from, offset - from);
  }

  // CR LF, CR and LF each end a line.
  void Walk(size_t offset) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text_.data());
    for (size_t i = offset_; i < offset; ++i) {
      unsigned char b = p[i];
      if (b == '\n') {
        if (!prevCr_) {
          ++line_;
          column_ = 1;
        }
        prevCr_ = false;
      } else if (b == '\r') {
        ++line_;
        column_ = 1;
        prevCr_ = true;
      } else {
        prevCr_ = false;
        column_ += ((b & 0xC0) != 0x80) + (b >= 0xF0);
      }
    }
  }

  const std::string& text_;
  bool hasCr_;
  size_t offset_ = 0;
  int64_t line_ = 1;
  int64_t column_ = 1;
  bool prevCr_ = false;
};

// What the builder saw since the current element's start tag closed with ">". Split: the content
// so far is text and CDATA pieces with comments or processing instructions among them, which makes
// a value of the pieces joined unless a child element follows.
enum class Content { AfterStartTag, InText, InCData, AfterCData, Split, Other };

// A text piece of a split value (or the CDATA section that came first, right after the start tag),
// kept until the end tag shows whether the element's content is a value: its node is made then, and
// goes before the child that stood at `childIndex` in the builder's stack of children. Should a child
// element follow instead, it is dropped as text beside elements is, and no node was made for it.
struct TextPiece {
  size_t childIndex;
  std::string text;
  TNodePosition position;
  bool cdata = false;
};

bool IsBlank(std::string_view text) {
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}

struct OpenElement {
  TXmlTagNode* node;
  size_t firstChild;     // where its children start in Reader::children_
  int64_t afterTagLine;  // line and column right after the start tag's ">"
  int64_t afterTagColumn;
};

class Reader : public detail::ExpatSession {
public:
  explicit Reader(const std::string& xml) : xml_(xml), counter_(xml), style_(ChooseBreakStyle(xml)) {}

  std::shared_ptr<IXmlDocumentNode> Run() {
    auto context = TXmlMappingContext::Create(TXmlMappingWriter::Create());
    context_ = context.get();
    context->SetSourceSize(xml_.size());
    document_ = TXmlDocumentNode::Create(context);
    documentNode_ = document_.get();
    document_->NodePosition().SetStartLine(1);
    document_->NodePosition().SetStartLinePos(1);

    Open();
    XML_SetXmlDeclHandler(parser_, &Reader::OnXmlDecl);
    XML_SetElementHandler(parser_, &Reader::OnStart, &Reader::OnEnd);
    XML_SetCharacterDataHandler(parser_, &Reader::OnText);
    XML_SetCdataSectionHandler(parser_, &Reader::OnCDataStart, &Reader::OnCDataEnd);
    XML_SetCommentHandler(parser_, &Reader::OnComment);
    XML_SetProcessingInstructionHandler(parser_, &Reader::OnPI);
    ParseAll(xml_);
    document_->NodePosition().SetFinishLine(endLine_);
    document_->NodePosition().SetFinishLinePos(endColumn_);
    return document_;
  }

private:
  static Reader& Self(void* data) { return static_cast<Reader&>(From(data)); }

  void SetStart(TXmlNode& node, size_t offset) {
    counter_.MoveTo(offset);
    node.NodePosition().SetStartLine(counter_.Line());
    node.NodePosition().SetStartLinePos(counter_.Column());
  }
  void SetFinish(TXmlNode& node, size_t offset) {
    counter_.MoveTo(offset);
    node.NodePosition().SetFinishLine(counter_.Line());
    node.NodePosition().SetFinishLinePos(counter_.Column());
  }

  // The node that takes children now: the open element, or the document before the root.
  TXmlNode& Container() const {
    if (!open_.empty()) return *open_.back().node;
    return *documentNode_;
  }

  // A new child of the container. An open element's children wait in one stack shared by all open
  // elements and become its child list at its end tag, in one allocation of the right size.
  void AddChild(TXmlNode* node) {
    if (open_.empty())
      document_->ChildNodes().Add(document_->Tree().Handle(static_cast<IXmlNode*>(node)));
    else
      children_.push_back(node);
  }

  // A construct other than text ends the "only text" content of the open element.
  void Interrupt() {
    if (content_ == Content::Split) ClearSplit();
    content_ = Content::Other;
    pending_.clear();
  }

  // A comment or processing instruction: inside an element that holds only text so far, the text
  // goes on around it as a split value; elsewhere it interrupts as any construct does.
  void SplitOrInterrupt() {
    BeginSplit();
    if (content_ == Content::Split)
      CloseTextPiece();
    else
      Interrupt();
  }

  void ClearSplit() {
    pieces_.clear();
    joined_.clear();
    splitHasCData_ = false;
    pieceOpen_ = false;
  }

  // A comment, processing instruction or CDATA section, or a text after a CDATA section, met while
  // the element held nothing but text so far: what it held becomes the first piece of a split value.
  // Other states are left as they are.
  void BeginSplit() {
    switch (content_) {
      case Content::AfterStartTag:
        break;
      case Content::InText:
        pieceStart_ = 0;  // the piece starts right after the start tag
        pieceOpen_ = true;
        CloseTextPiece();
        break;
      case Content::AfterCData: {
        TextPiece piece{children_.size(), std::move(pending_), {}, true};
        pending_.clear();
        SetPosition(piece.position, cdataStart_, cdataEnd_);
        ApplyBreakStyle(piece.text, style_);
        joined_ += piece.text;
        splitHasCData_ = true;
        pieces_.push_back(std::move(piece));
        break;
      }
      default:
        return;
    }
    content_ = Content::Split;
  }

  // The text piece being read ends where the next construct starts.
  void CloseTextPiece() {
    if (!pieceOpen_) return;
    pieceOpen_ = false;
    const OpenElement& top = open_.back();
    TextPiece piece{children_.size(), std::move(pending_), {}};
    pending_.clear();
    if (pieceStart_ == 0) {
      piece.position.SetStartLine(top.afterTagLine);
      piece.position.SetStartLinePos(top.afterTagColumn);
      counter_.MoveTo(EventStart());
      piece.position.SetFinishLine(counter_.Line());
      piece.position.SetFinishLinePos(counter_.Column());
    } else {
      SetPosition(piece.position, pieceStart_, EventStart());
    }
    ApplyBreakStyle(piece.text, style_);
    joined_ += piece.text;
    pieces_.push_back(std::move(piece));
  }

  void SetPosition(TNodePosition& position, size_t start, size_t end) {
    counter_.MoveTo(start);
    position.SetStartLine(counter_.Line());
    position.SetStartLinePos(counter_.Column());
    counter_.MoveTo(end);
    position.SetFinishLine(counter_.Line());
    position.SetFinishLinePos(counter_.Column());
  }

  void AddCDataPiece(std::string content, size_t start, size_t end) {
    ApplyBreakStyle(content, style_);
    joined_ += content;
    splitHasCData_ = true;
    auto* node = TXmlCDataSection::MakeUnder(Container(), std::move(content));
    AddChild(node);
    SetStart(*node, start);
    SetFinish(*node, end);
  }

  // At the end tag of an element read in the Split state. Pieces that are only blanks around
  // comments are layout, dropped as the text of an element with children is; anything else is the
  // element's value, its pieces kept as children in their places so that the element writes back
  // as it was read.
  void FinishSplit(OpenElement& top, size_t endTagStart) {
    CloseTextPiece();
    bool value = splitHasCData_;
    for (const TextPiece& piece : pieces_) value = value || piece.cdata || !IsBlank(piece.text);
    if (value && !pieces_.empty()) {
      std::vector<TXmlNode*> merged;
      merged.reserve(children_.size() - top.firstChild + pieces_.size());
      size_t next = 0;
      for (size_t k = top.firstChild; k <= children_.size(); ++k) {
        for (; next < pieces_.size() && pieces_[next].childIndex == k; ++next) {
          TextPiece& piece = pieces_[next];
          TXmlNode* node;
          if (piece.cdata)
            node = TXmlCDataSection::MakeUnder(*top.node, std::move(piece.text));
          else
            node = TXmlTextNode::MakeUnder(*top.node, std::move(piece.text));
          node->NodePosition() = piece.position;
          merged.push_back(node);
        }
        if (k < children_.size()) merged.push_back(children_[k]);
      }
      children_.resize(top.firstChild);
      children_.insert(children_.end(), merged.begin(), merged.end());
    }
    if (value) {
      TXmlTextNode* text = TXmlTextNode::MakeUnder(*top.node, std::move(joined_));
      TNodePosition& position = text->NodePosition();
      position.SetStartLine(top.afterTagLine);
      position.SetStartLinePos(top.afterTagColumn);
      counter_.MoveTo(endTagStart);
      position.SetFinishLine(counter_.Line());
      position.SetFinishLinePos(counter_.Column());
      top.node->SetTextNode(document_->Tree().Handle(static_cast<IXmlTextNode*>(text)));
    }
    ClearSplit();
  }

  static void XMLCALL OnXmlDecl(void* data, const XML_Char* version, const XML_Char* encoding, int standalone) {
    Reader& r = Self(data);
    auto* decl = TXmlDeclaration::MakeUnder(*r.documentNode_);
    r.AddChild(decl);
    r.SetStart(*decl, r.EventStart());
    if (version) decl->Attributes().Add("version", version);
    if (encoding) decl->Attributes().Add("encoding", encoding);
    if (standalone >= 0) decl->Attributes().Add("standalone", standalone ? "yes" : "no");
    r.SetFinish(*decl, r.EventEnd());
  }

  static void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** atts) {
    Reader& r = Self(data);
    r.Interrupt();
    TXmlTagNode* element = TXmlTagNode::MakeUnder(r.Container(), name);
    r.AddChild(element);
    r.SetStart(*element, r.EventStart());
    // Only attributes written in the text; defaults a DTD would add are not the file's content.
    int specified = XML_GetSpecifiedAttributeCount(r.parser_);
    for (int i = 0; atts[i] && i < specified; i += 2) element->Attributes().Add(atts[i], atts[i + 1]);
    r.counter_.MoveTo(r.EventEnd());
    r.open_.push_back({element, r.children_.size(), r.counter_.Line(), r.counter_.Column()});
    r.content_ = Content::AfterStartTag;
  }

  static void XMLCALL OnEnd(void* data, const XML_Char*) {
    Reader& r = Self(data);
    OpenElement& top = r.open_.back();
    TXmlTagNode& element = *top.node;
    size_t tagStart = r.EventStart();
    bool emptyElementTag = XML_GetCurrentByteCount(r.parser_) == 0;
    if (!emptyElementTag) {
      if (r.content_ == Content::AfterStartTag || r.content_ == Content::InText ||
          r.content_ == Content::AfterCData) {
        r.ApplyPendingText(top, tagStart);
      } else if (r.content_ == Content::Split) {
        r.FinishSplit(top, tagStart);
      }
    }
    if (r.children_.size() > top.firstChild) {
      element.ChildNodes().AdoptRead(r.children_.cbegin() + static_cast<std::ptrdiff_t>(top.firstChild),
                                     r.children_.cend());
      r.children_.resize(top.firstChild);
    }
    r.SetFinish(element, r.EventEnd());
    r.endLine_ = element.NodePosition().FinishLine();
    r.endColumn_ = element.NodePosition().FinishLinePos();
    r.open_.pop_back();
    r.Interrupt();
    if (r.open_.empty()) r.EndOfRoot();
  }

  void ApplyPendingText(OpenElement& top, size_t endTagStart) {
    bool cdata = content_ == Content::AfterCData;
    ApplyBreakStyle(pending_, style_);
    // The text node is made only when asked for; its id (the element's next) is taken now, in
    // reading order.
    context_->GetNewNodeId();
    TNodePosition position;
    position.SetStartLine(top.afterTagLine);
    position.SetStartLinePos(top.afterTagColumn);
    counter_.MoveTo(endTagStart);
    position.SetFinishLine(counter_.Line());
    // An empty element's text node ends where it starts, on the end tag's line.
    position.SetFinishLinePos(content_ == Content::AfterStartTag ? top.afterTagColumn : counter_.Column());
    top.node->SetReadText(context_->KeepText(pending_), cdata, position);
    pending_.clear();
  }

  static void XMLCALL OnText(void* data, const XML_Char* s, int len) {
    Reader& r = Self(data);
    switch (r.content_) {
      case Content::AfterStartTag:
      case Content::InText:
        r.content_ = Content::InText;
        r.pending_.append(s, static_cast<size_t>(len));
        break;
      case Content::InCData:
        r.pending_.append(s, static_cast<size_t>(len));
        break;
      case Content::AfterCData:
        r.BeginSplit();  // a CDATA section followed by text: both are pieces of the value
        [[fallthrough]];
      case Content::Split:
        if (r.inLooseCData_) {
          r.looseCData_.append(s, static_cast<size_t>(len));
        } else {
          if (!r.pieceOpen_) {
            r.pieceOpen_ = true;
            r.pieceStart_ = r.EventStart();
          }
          r.pending_.append(s, static_cast<size_t>(len));
        }
        break;
      case Content::Other:
        if (r.inLooseCData_) r.looseCData_.append(s, static_cast<size_t>(len));
        break;
    }
  }

  static void XMLCALL OnCDataStart(void* data) {
    Reader& r = Self(data);
    if (r.content_ == Content::AfterStartTag) {
      r.cdataStart_ = r.EventStart();
      r.content_ = Content::InCData;
      return;
    }
    r.BeginSplit();
    r.CloseTextPiece();
    if (r.content_ != Content::Split) r.Interrupt();
    r.cdataStart_ = r.EventStart();
    r.inLooseCData_ = true;
    r.looseCData_.clear();
  }

  static void XMLCALL OnCDataEnd(void* data) {
    Reader& r = Self(data);
    if (r.content_ == Content::InCData) {
      r.content_ = Content::AfterCData;
      r.cdataEnd_ = r.EventEnd();
      return;
    }
    r.inLooseCData_ = false;
    if (r.content_ == Content::Split) {
      r.AddCDataPiece(std::move(r.looseCData_), r.cdataStart_, r.EventEnd());
      r.looseCData_.clear();
      return;
    }
    // A CDATA section that is not the whole content of its element becomes a node of its own.
    ApplyBreakStyle(r.looseCData_, r.style_);
    auto* node = TXmlCDataSection::MakeUnder(r.Container(), std::move(r.looseCData_));
    r.looseCData_.clear();
    r.AddChild(node);
    r.SetStart(*node, r.cdataStart_);
    r.SetFinish(*node, r.EventEnd());
  }

  static void XMLCALL OnComment(void* data, const XML_Char* text) {
    Reader& r = Self(data);
    if (r.InDoctype()) return;
    r.SplitOrInterrupt();
    std::string comment(text);
    ApplyBreakStyle(comment, r.style_);
    auto* node = TXmlComment::MakeUnder(r.Container(), std::move(comment));
    r.AddChild(node);
    r.SetStart(*node, r.EventStart());
    r.SetFinish(*node, r.EventEnd());
  }

  static void XMLCALL OnPI(void* data, const XML_Char* target, const XML_Char* content) {
    Reader& r = Self(data);
    if (r.InDoctype()) return;
    r.SplitOrInterrupt();
    std::string instruction(content ? content : "");
    ApplyBreakStyle(instruction, r.style_);
    auto* node = TXmlProcessingInstruction::MakeUnder(r.Container(), target, std::move(instruction));
    r.AddChild(node);
    r.SetStart(*node, r.EventStart());
    r.SetFinish(*node, r.EventEnd());
  }

  const std::string& xml_;
  PositionCounter counter_;
  BreakStyle style_;
  TXmlMappingContext* context_ = nullptr;  // the document's, which keeps it
  std::shared_ptr<TXmlDocumentNode> document_;
  TXmlNode* documentNode_ = nullptr;
  std::vector<OpenElement> open_;
  std::vector<TXmlNode*> children_;
  Content content_ = Content::Other;
  std::string pending_;
  std::string looseCData_;
  bool inLooseCData_ = false;
  size_t cdataStart_ = 0;
  size_t cdataEnd_ = 0;
  // The split value of the open element (Content::Split).
  std::vector<TextPiece> pieces_;
  std::string joined_;
  bool splitHasCData_ = false;
  bool pieceOpen_ = false;  // pending_ holds a text piece that started at pieceStart_
  size_t pieceStart_ = 0;
  int64_t endLine_ = 0;
  int64_t endColumn_ = 0;
};

}  // namespace

std::shared_ptr<IXmlDocumentNode> TXmlMappingBuilder::GetXml(const std::string& Xml) {
  Reader reader(Xml);
  return reader.Run();
}

}  // namespace vexo::xml
