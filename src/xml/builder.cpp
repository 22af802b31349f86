#include "xml/builder.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "xml/exceptions.h"
#include "xml/expat_session.h"
#include "xml/utf16.h"
#include "xml/writer.h"

namespace vexo::xml {
namespace {

// Line breaks inside text values follow the text's dominant style.
enum class BreakStyle { CrLf, Lf, Cr };

// `hasCr`: the text holds a CR (known to the caller, which saves a pass over a large text).
BreakStyle ChooseBreakStyle(const std::string& text, bool hasCr) {
  if (!hasCr) return text.find('\n') != std::string::npos ? BreakStyle::Lf : BreakStyle::CrLf;
  if (text.find("\r\n") != std::string::npos) return BreakStyle::CrLf;
  if (text.find('\n') != std::string::npos) return BreakStyle::Lf;
  if (text.find('\r') != std::string::npos) return BreakStyle::Cr;
  return BreakStyle::CrLf;
}

// Every line break (CR LF, CR, LF) of a text value in the chosen style.
void ApplyBreakStyle(std::string& s, BreakStyle style) {
  // The reader hands line breaks as LF, so in the common LF style one search settles most values.
  if (s.find('\r') == std::string::npos && (style == BreakStyle::Lf || s.find('\n') == std::string::npos)) return;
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
  PositionCounter(const std::string& text, bool hasCr) : text_(text), hasCr_(hasCr) {
    if (!hasCr_) nextLf_ = FindLf(0);
  }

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
  // One unit per character; a four-byte sequence is a surrogate pair. Eight bytes of ASCII at a
  // time are eight units: every byte of the text is counted here once, mostly tags and indentation.
  static int64_t Units(const unsigned char* p, size_t n) {
    int64_t units = 0;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      uint64_t word;
      std::memcpy(&word, p + i, sizeof word);
      if ((word & 0x8080808080808080ULL) == 0) {
        units += 8;
        continue;
      }
      for (size_t k = i; k < i + 8; ++k) units += ((p[k] & 0xC0) != 0x80) + (p[k] >= 0xF0);
    }
    for (; i < n; ++i) units += ((p[i] & 0xC0) != 0x80) + (p[i] >= 0xF0);
    return units;
  }

  // The offset of the first LF at or after `from`; the text's size when there is none.
  size_t FindLf(size_t from) const {
    const void* lf = std::memchr(text_.data() + from, '\n', text_.size() - from);
    return lf ? static_cast<size_t>(static_cast<const char*>(lf) - text_.data()) : text_.size();
  }

  // A text without CR: lines end at LF alone. The next LF is known ahead, so a span within one line
  // (most of them: a tag, a value) is counted without a search, and the text is searched once a line.
  void Skip(size_t offset) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text_.data());
    size_t from = offset_;
    while (nextLf_ < offset) {
      ++line_;
      column_ = 1;
      from = nextLf_ + 1;
      nextLf_ = FindLf(from);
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
  size_t nextLf_ = 0;  // without CR: the first LF at or after offset_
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

// ---- reading on two threads -------------------------------------------------------------------------
// Expat's own scanning is about half of reading a tree. On a machine with a core to spare, one
// thread scans and records the events with their places in the text while the other builds the tree
// from them, in the same order and with the same values the handlers would have seen.

enum class EventKind : uint8_t { XmlDecl, Start, End, Text, CDataStart, CDataEnd, Comment, PI };

struct Event {
  EventKind kind;
  // Start: the number of attribute names and values; End: 1 for an empty-element tag; XmlDecl: bit 0
  // version present, bit 1 encoding present, the rest standalone + 1; Text: kInSource when the text
  // is the source's own bytes from `start` on, not held in the arena.
  uint32_t count;
  size_t start;
  size_t end;
  size_t data;    // offset in the chunk's arena of the event's strings, each ended by a NUL
  size_t length;  // Text: its length in bytes
};

constexpr uint32_t kInSource = 1;

struct EventChunk {
  std::vector<Event> events;
  std::string arena;
  void Clear() {
    events.clear();
    arena.clear();
  }
  bool Full() const { return events.size() >= 4096 || arena.size() >= (size_t{1} << 18); }
};

// Chunks of events from the scanning thread to the building one. Bounded, so that a builder that
// falls behind does not let the recorded events grow with the text.
class EventQueue {
public:
  // Scanning side. False once the builder gave up: the scan stops.
  bool Push(std::unique_ptr<EventChunk> chunk) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return cancelled_ || full_.size() < kMaxChunks; });
    if (cancelled_) return false;
    full_.push_back(std::move(chunk));
    changed_.notify_all();
    return true;
  }
  std::unique_ptr<EventChunk> Spare() {
    std::lock_guard lock(mutex_);
    if (spare_.empty()) return std::make_unique<EventChunk>();
    std::unique_ptr<EventChunk> chunk = std::move(spare_.back());
    spare_.pop_back();
    return chunk;
  }
  void Finish(std::exception_ptr failure) {
    std::lock_guard lock(mutex_);
    failure_ = failure;
    finished_ = true;
    changed_.notify_all();
  }
  // Building side. Null when every chunk was taken and the scan has finished.
  std::unique_ptr<EventChunk> Pop() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return finished_ || !full_.empty(); });
    if (full_.empty()) return nullptr;
    std::unique_ptr<EventChunk> chunk = std::move(full_.front());
    full_.pop_front();
    changed_.notify_all();
    return chunk;
  }
  void Recycle(std::unique_ptr<EventChunk> chunk) {
    chunk->Clear();
    std::lock_guard lock(mutex_);
    spare_.push_back(std::move(chunk));
  }
  void Cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    changed_.notify_all();
  }
  // The scan's failure (the reader's refusal of the text), raised once the events before it were built.
  void RethrowFailure() {
    std::lock_guard lock(mutex_);
    if (failure_) std::rethrow_exception(failure_);
  }

private:
  static constexpr size_t kMaxChunks = 16;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::unique_ptr<EventChunk>> full_;
  std::vector<std::unique_ptr<EventChunk>> spare_;
  bool finished_ = false;
  bool cancelled_ = false;
  std::exception_ptr failure_;
};

// The scanning side: expat with the builder's handlers replaced by recording ones.
class EventRecorder : public detail::ExpatSession {
public:
  EventRecorder(const std::string& xml, EventQueue& queue, bool knownWithoutNul)
      : xml_(xml), queue_(queue), knownWithoutNul_(knownWithoutNul) {}

  void Run() {
    std::exception_ptr failure;
    try {
      chunk_ = queue_.Spare();
      Open();
      XML_SetXmlDeclHandler(parser_, &EventRecorder::OnXmlDecl);
      XML_SetElementHandler(parser_, &EventRecorder::OnStart, &EventRecorder::OnEnd);
      XML_SetCharacterDataHandler(parser_, &EventRecorder::OnText);
      XML_SetCdataSectionHandler(parser_, &EventRecorder::OnCDataStart, &EventRecorder::OnCDataEnd);
      XML_SetCommentHandler(parser_, &EventRecorder::OnComment);
      XML_SetProcessingInstructionHandler(parser_, &EventRecorder::OnPI);
      ParseAll(xml_, knownWithoutNul_);
    } catch (...) {
      failure = std::current_exception();
    }
    // The events read before a refusal are built before it is raised, as they would have been.
    if (chunk_ && !chunk_->events.empty() && !stopped_) queue_.Push(std::move(chunk_));
    queue_.Finish(stopped_ ? nullptr : failure);
  }

private:
  static EventRecorder& Self(void* data) { return static_cast<EventRecorder&>(From(data)); }

  Event& Add(EventKind kind, size_t start, size_t end) {
    lastWasText_ = false;
    lastInSource_ = false;
    afterEnd_ = false;
    chunk_->events.push_back(Event{kind, 0, start, end, chunk_->arena.size(), 0});
    return chunk_->events.back();
  }
  void AddString(const char* s) { chunk_->arena.append(s, std::strlen(s) + 1); }

  // After each event: a full chunk goes to the builder. When the builder has given up, reading stops
  // as it does after the root element.
  void Done() {
    if (!chunk_->Full()) return;
    lastWasText_ = false;
    lastInSource_ = false;
    if (!queue_.Push(std::move(chunk_))) {
      stopped_ = true;
      EndOfRoot();
      return;
    }
    chunk_ = queue_.Spare();
  }

  static void XMLCALL OnXmlDecl(void* data, const XML_Char* version, const XML_Char* encoding, int standalone) {
    EventRecorder& r = Self(data);
    if (r.stopped_) return;
    Event& e = r.Add(EventKind::XmlDecl, r.EventStart(), r.EventEnd());
    e.count = (version ? 1u : 0u) | (encoding ? 2u : 0u) | (static_cast<uint32_t>(standalone + 1) << 2);
    if (version) r.AddString(version);
    if (encoding) r.AddString(encoding);
    r.Done();
  }
  static void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** atts) {
    EventRecorder& r = Self(data);
    if (r.stopped_) return;
    ++r.depth_;
    const int specified = XML_GetSpecifiedAttributeCount(r.parser_);
    Event& e = r.Add(EventKind::Start, r.EventStart(), r.EventEnd());
    r.AddString(name);
    uint32_t count = 0;
    for (int i = 0; atts[i] && i < specified; i += 2, count += 2) {
      r.AddString(atts[i]);
      r.AddString(atts[i + 1]);
    }
    e.count = count;
    r.Done();
  }
  static void XMLCALL OnEnd(void* data, const XML_Char*) {
    EventRecorder& r = Self(data);
    if (r.stopped_) return;
    Event& e = r.Add(EventKind::End, r.EventStart(), r.EventEnd());
    e.count = XML_GetCurrentByteCount(r.parser_) == 0 ? 1 : 0;
    r.afterEnd_ = true;
    if (--r.depth_ == 0) {
      r.EndOfRoot();
      return;
    }
    r.Done();
  }
  // Expat hands a text in several pieces (at line breaks, at references); the builder takes a run of
  // them as one piece starting where the first did. A text right after an end tag is never content
  // (the builder drops it: no CDATA section can be open there), so it is not recorded.
  static void XMLCALL OnText(void* data, const XML_Char* s, int len) {
    EventRecorder& r = Self(data);
    if (r.stopped_ || r.afterEnd_) return;
    // A long piece that is the source's own bytes (no reference, no line break made over) is recorded
    // as its place in the source, which the builder reads: a text of megabytes is not copied twice.
    constexpr size_t kInSourceFrom = 4096;
    const size_t length = static_cast<size_t>(len);
    if (length >= kInSourceFrom) {
      const size_t at = r.EventStart();
      if (at <= r.xml_.size() && length <= r.xml_.size() - at && std::memcmp(r.xml_.data() + at, s, length) == 0) {
        Event* last = r.lastInSource_ ? &r.chunk_->events.back() : nullptr;
        if (last && last->start + last->length == at) {
          last->length += length;
        } else {
          Event& e = r.Add(EventKind::Text, at, 0);
          e.count = kInSource;
          e.length = length;
          r.lastInSource_ = true;
        }
        r.Done();
        return;
      }
    }
    if (r.lastWasText_) {
      r.chunk_->arena.append(s, static_cast<size_t>(len));
      r.chunk_->events.back().length += static_cast<size_t>(len);
    } else {
      Event& e = r.Add(EventKind::Text, r.EventStart(), 0);
      r.chunk_->arena.append(s, static_cast<size_t>(len));
      e.length = static_cast<size_t>(len);
      r.lastWasText_ = true;
    }
    r.Done();
  }
  static void XMLCALL OnCDataStart(void* data) {
    EventRecorder& r = Self(data);
    if (r.stopped_) return;
    r.Add(EventKind::CDataStart, r.EventStart(), 0);
    r.Done();
  }
  static void XMLCALL OnCDataEnd(void* data) {
    EventRecorder& r = Self(data);
    if (r.stopped_) return;
    r.Add(EventKind::CDataEnd, 0, r.EventEnd());
    r.Done();
  }
  static void XMLCALL OnComment(void* data, const XML_Char* text) {
    EventRecorder& r = Self(data);
    if (r.stopped_ || r.InDoctype()) return;
    r.Add(EventKind::Comment, r.EventStart(), r.EventEnd());
    r.AddString(text);
    r.Done();
  }
  static void XMLCALL OnPI(void* data, const XML_Char* target, const XML_Char* content) {
    EventRecorder& r = Self(data);
    if (r.stopped_ || r.InDoctype()) return;
    r.Add(EventKind::PI, r.EventStart(), r.EventEnd());
    r.AddString(target);
    r.AddString(content ? content : "");
    r.Done();
  }

  const std::string& xml_;
  EventQueue& queue_;
  bool knownWithoutNul_;
  std::unique_ptr<EventChunk> chunk_;
  int64_t depth_ = 0;
  bool lastWasText_ = false;   // the last event is a text in the arena
  bool lastInSource_ = false;  // the last event is a text in the source
  bool afterEnd_ = false;  // no event but text since the last end tag
  bool stopped_ = false;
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
  Reader(const std::string& xml, const detail::TScannedText* scanned)
      : xml_(xml),
        scanned_(scanned != nullptr),
        hasCr_(scanned ? scanned->HasCr : xml.find('\r') != std::string::npos),
        counter_(xml, hasCr_),
        style_(ChooseBreakStyle(xml, hasCr_)) {}

  // Reads the text with expat's events handled here as they come.
  std::shared_ptr<IXmlDocumentNode> Run() {
    Begin();
    Open();
    XML_SetXmlDeclHandler(parser_, &Reader::OnXmlDecl);
    XML_SetElementHandler(parser_, &Reader::OnStart, &Reader::OnEnd);
    XML_SetCharacterDataHandler(parser_, &Reader::OnText);
    XML_SetCdataSectionHandler(parser_, &Reader::OnCDataStart, &Reader::OnCDataEnd);
    XML_SetCommentHandler(parser_, &Reader::OnComment);
    XML_SetProcessingInstructionHandler(parser_, &Reader::OnPI);
    ParseAll(xml_, scanned_);
    return Finish();
  }

  // Builds the tree from events another thread records (see EventRecorder), in their order.
  std::shared_ptr<IXmlDocumentNode> Replay(EventQueue& queue) {
    Begin();
    std::vector<const XML_Char*> atts;
    while (std::unique_ptr<EventChunk> chunk = queue.Pop()) {
      const char* arena = chunk->arena.data();
      for (const Event& e : chunk->events) {
        const char* data = arena + e.data;
        switch (e.kind) {
          case EventKind::XmlDecl: {
            const char* version = (e.count & 1) ? data : nullptr;
            if (version) data += std::strlen(data) + 1;
            const char* encoding = (e.count & 2) ? data : nullptr;
            DoXmlDecl(version, encoding, static_cast<int>(e.count >> 2) - 1, e.start, e.end);
            break;
          }
          case EventKind::Start: {
            atts.clear();
            const char* name = data;
            data += std::strlen(data) + 1;
            for (uint32_t i = 0; i < e.count; ++i) {
              atts.push_back(data);
              data += std::strlen(data) + 1;
            }
            atts.push_back(nullptr);
            DoStart(name, atts.data(), static_cast<int>(e.count), e.start, e.end);
            break;
          }
          case EventKind::End:
            DoEnd(e.start, e.end, e.count != 0);
            break;
          case EventKind::Text:
            DoText(e.count == kInSource ? xml_.data() + e.start : data, e.length, e.start);
            break;
          case EventKind::CDataStart:
            DoCDataStart(e.start);
            break;
          case EventKind::CDataEnd:
            DoCDataEnd(e.end);
            break;
          case EventKind::Comment:
            DoComment(data, e.start, e.end);
            break;
          case EventKind::PI:
            DoPI(data, data + std::strlen(data) + 1, e.start, e.end);
            break;
        }
      }
      queue.Recycle(std::move(chunk));
    }
    queue.RethrowFailure();
    return Finish();
  }

private:
  void Begin() {
    auto context = TXmlMappingContext::Create(TXmlMappingWriter::Create());
    context_ = context.get();
    context->SetSourceSize(xml_.size());
    document_ = TXmlDocumentNode::Create(context);
    documentNode_ = document_.get();
    document_->NodePosition().SetStartLine(1);
    document_->NodePosition().SetStartLinePos(1);
  }

  std::shared_ptr<IXmlDocumentNode> Finish() {
    document_->NodePosition().SetFinishLine(endLine_);
    document_->NodePosition().SetFinishLinePos(endColumn_);
    return document_;
  }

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

  // The context's copy of an element name. A file repeats a few hundred names: the last one met
  // under each of a few hundred short keys answers most look-ups with one comparison, and the
  // context's table is asked only for the rest.
  const std::string& InternedName(const char* name) {
    const size_t length = std::strlen(name);
    size_t key = length;
    for (size_t i = length > 8 ? length - 8 : 0; i < length; ++i) key = key * 31 + static_cast<unsigned char>(name[i]);
    const std::string*& slot = names_[(key ^ (key >> 9)) % kNameSlots];
    if (slot == nullptr || slot->size() != length || std::memcmp(slot->data(), name, length) != 0)
      slot = &context_->InternName(std::string_view(name, length));
    return *slot;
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
  void SplitOrInterrupt(size_t at) {
    BeginSplit(at);
    if (content_ == Content::Split)
      CloseTextPiece(at);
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
  void BeginSplit(size_t at) {
    switch (content_) {
      case Content::AfterStartTag:
        break;
      case Content::InText:
        pieceStart_ = 0;  // the piece starts right after the start tag
        pieceOpen_ = true;
        CloseTextPiece(at);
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
  void CloseTextPiece(size_t at) {
    if (!pieceOpen_) return;
    pieceOpen_ = false;
    const OpenElement& top = open_.back();
    TextPiece piece{children_.size(), std::move(pending_), {}};
    pending_.clear();
    if (pieceStart_ == 0) {
      piece.position.SetStartLine(top.afterTagLine);
      piece.position.SetStartLinePos(top.afterTagColumn);
      counter_.MoveTo(at);
      piece.position.SetFinishLine(counter_.Line());
      piece.position.SetFinishLinePos(counter_.Column());
    } else {
      SetPosition(piece.position, pieceStart_, at);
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
    CloseTextPiece(endTagStart);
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

  // Expat's handlers: the event's place in the text is asked of the parser.
  static void XMLCALL OnXmlDecl(void* data, const XML_Char* version, const XML_Char* encoding, int standalone) {
    Reader& r = Self(data);
    r.DoXmlDecl(version, encoding, standalone, r.EventStart(), r.EventEnd());
  }
  static void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** atts) {
    Reader& r = Self(data);
    r.DoStart(name, atts, XML_GetSpecifiedAttributeCount(r.parser_), r.EventStart(), r.EventEnd());
  }
  static void XMLCALL OnEnd(void* data, const XML_Char*) {
    Reader& r = Self(data);
    if (r.DoEnd(r.EventStart(), r.EventEnd(), XML_GetCurrentByteCount(r.parser_) == 0)) r.EndOfRoot();
  }
  static void XMLCALL OnText(void* data, const XML_Char* s, int len) {
    Reader& r = Self(data);
    r.DoText(s, static_cast<size_t>(len), r.EventStart());
  }
  static void XMLCALL OnCDataStart(void* data) {
    Reader& r = Self(data);
    r.DoCDataStart(r.EventStart());
  }
  static void XMLCALL OnCDataEnd(void* data) {
    Reader& r = Self(data);
    r.DoCDataEnd(r.EventEnd());
  }
  static void XMLCALL OnComment(void* data, const XML_Char* text) {
    Reader& r = Self(data);
    if (r.InDoctype()) return;
    r.DoComment(text, r.EventStart(), r.EventEnd());
  }
  static void XMLCALL OnPI(void* data, const XML_Char* target, const XML_Char* content) {
    Reader& r = Self(data);
    if (r.InDoctype()) return;
    r.DoPI(target, content ? content : "", r.EventStart(), r.EventEnd());
  }

  void DoXmlDecl(const char* version, const char* encoding, int standalone, size_t start, size_t end) {
    auto* decl = TXmlDeclaration::MakeUnder(*documentNode_);
    AddChild(decl);
    SetStart(*decl, start);
    if (version) decl->Attributes().Add("version", version);
    if (encoding) decl->Attributes().Add("encoding", encoding);
    if (standalone >= 0) decl->Attributes().Add("standalone", standalone ? "yes" : "no");
    SetFinish(*decl, end);
  }

  // `specified`: how many of the attribute names and values are written in the text; defaults a DTD
  // would add are not the file's content.
  void DoStart(const char* name, const char** atts, int specified, size_t start, size_t end) {
    Interrupt();
    const std::string& interned = InternedName(name);
    TXmlTagNode* element = TXmlTagNode::MakeUnderInterned(Container(), interned, context_->GetNewNodeId());
    AddChild(element);
    SetStart(*element, start);
    for (int i = 0; atts[i] && i < specified; i += 2) element->Attributes().Add(atts[i], atts[i + 1]);
    counter_.MoveTo(end);
    open_.push_back({element, children_.size(), counter_.Line(), counter_.Column()});
    content_ = Content::AfterStartTag;
  }

  // True when the root element closed: nothing after it is read.
  bool DoEnd(size_t tagStart, size_t end, bool emptyElementTag) {
    OpenElement& top = open_.back();
    TXmlTagNode& element = *top.node;
    if (!emptyElementTag) {
      if (content_ == Content::AfterStartTag || content_ == Content::InText || content_ == Content::AfterCData) {
        ApplyPendingText(top, tagStart);
      } else if (content_ == Content::Split) {
        FinishSplit(top, tagStart);
      }
    }
    if (children_.size() > top.firstChild) {
      element.ChildNodes().AdoptRead(children_.cbegin() + static_cast<std::ptrdiff_t>(top.firstChild),
                                     children_.cend());
      children_.resize(top.firstChild);
    }
    SetFinish(element, end);
    endLine_ = element.NodePosition().FinishLine();
    endColumn_ = element.NodePosition().FinishLinePos();
    open_.pop_back();
    Interrupt();
    return open_.empty();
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
    top.node->SetReadText(context_->KeepText(std::move(pending_)), cdata, position);
    pending_.clear();
  }

  // A text past a megabyte gets room, once, for the longest it can still be (its part read so far and
  // the rest of the source): its pieces are then never copied to grow.
  void MakeRoom(size_t len, size_t start) {
    constexpr size_t kLongText = size_t{1} << 20;
    const size_t need = pending_.size() + len;
    if (need <= pending_.capacity() || need < kLongText) return;
    pending_.reserve(std::max(need, pending_.size() + (xml_.size() > start ? xml_.size() - start : 0)));
  }

  void DoText(const char* s, size_t len, size_t start) {
    if (content_ != Content::Other) MakeRoom(len, start);
    switch (content_) {
      case Content::AfterStartTag:
      case Content::InText:
        content_ = Content::InText;
        pending_.append(s, len);
        break;
      case Content::InCData:
        pending_.append(s, len);
        break;
      case Content::AfterCData:
        BeginSplit(start);  // a CDATA section followed by text: both are pieces of the value
        [[fallthrough]];
      case Content::Split:
        if (inLooseCData_) {
          looseCData_.append(s, len);
        } else {
          if (!pieceOpen_) {
            pieceOpen_ = true;
            pieceStart_ = start;
          }
          pending_.append(s, len);
        }
        break;
      case Content::Other:
        if (inLooseCData_) looseCData_.append(s, len);
        break;
    }
  }

  void DoCDataStart(size_t start) {
    if (content_ == Content::AfterStartTag) {
      cdataStart_ = start;
      content_ = Content::InCData;
      return;
    }
    BeginSplit(start);
    CloseTextPiece(start);
    if (content_ != Content::Split) Interrupt();
    cdataStart_ = start;
    inLooseCData_ = true;
    looseCData_.clear();
  }

  void DoCDataEnd(size_t end) {
    if (content_ == Content::InCData) {
      content_ = Content::AfterCData;
      cdataEnd_ = end;
      return;
    }
    inLooseCData_ = false;
    if (content_ == Content::Split) {
      AddCDataPiece(std::move(looseCData_), cdataStart_, end);
      looseCData_.clear();
      return;
    }
    // A CDATA section that is not the whole content of its element becomes a node of its own.
    ApplyBreakStyle(looseCData_, style_);
    auto* node = TXmlCDataSection::MakeUnder(Container(), std::move(looseCData_));
    looseCData_.clear();
    AddChild(node);
    SetStart(*node, cdataStart_);
    SetFinish(*node, end);
  }

  void DoComment(const char* text, size_t start, size_t end) {
    SplitOrInterrupt(start);
    std::string comment(text);
    ApplyBreakStyle(comment, style_);
    auto* node = TXmlComment::MakeUnder(Container(), std::move(comment));
    AddChild(node);
    SetStart(*node, start);
    SetFinish(*node, end);
  }

  void DoPI(const char* target, const char* content, size_t start, size_t end) {
    SplitOrInterrupt(start);
    std::string instruction(content);
    ApplyBreakStyle(instruction, style_);
    auto* node = TXmlProcessingInstruction::MakeUnder(Container(), target, std::move(instruction));
    AddChild(node);
    SetStart(*node, start);
    SetFinish(*node, end);
  }

  const std::string& xml_;
  bool scanned_;  // the caller looked through the text: it holds no NUL
  bool hasCr_;
  PositionCounter counter_;
  BreakStyle style_;
  TXmlMappingContext* context_ = nullptr;  // the document's, which keeps it
  static constexpr size_t kNameSlots = 512;
  const std::string* names_[kNameSlots] = {};  // see InternedName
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

namespace {

// Below this size a second thread costs more than it saves.
constexpr size_t kTwoThreadsFrom = size_t{1} << 22;

bool CoreToSpare() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return false;
  return CPU_COUNT(&set) > 1;
}

bool TwoThreadsFor(const std::string& Xml) {
  static const bool coreToSpare = CoreToSpare();
  return coreToSpare && Xml.size() >= kTwoThreadsFrom;
}

}  // namespace

std::shared_ptr<IXmlDocumentNode> TXmlMappingBuilder::GetXml(const std::string& Xml) {
  return detail::ReadTree(Xml, TwoThreadsFor(Xml));
}

std::shared_ptr<IXmlDocumentNode> TXmlMappingBuilder::GetXmlOfScannedText(const std::string& Xml, bool AHasCr) {
  const detail::TScannedText scanned{AHasCr};
  return detail::ReadTree(Xml, TwoThreadsFor(Xml), &scanned);
}

namespace detail {

std::shared_ptr<IXmlDocumentNode> ReadTree(const std::string& Xml, bool TwoThreads, const TScannedText* AScanned) {
  Reader reader(Xml, AScanned);
  if (!TwoThreads) return reader.Run();
  EventQueue queue;
  std::thread scanner;
  const bool knownWithoutNul = AScanned != nullptr;
  try {
    scanner = std::thread([&Xml, &queue, knownWithoutNul] { EventRecorder(Xml, queue, knownWithoutNul).Run(); });
  } catch (const std::system_error&) {
    return reader.Run();  // no thread to spare
  }
  struct TJoin {
    EventQueue& queue;
    std::thread& thread;
    // On the way out, also when building failed: the scan is told to stop before it is waited for.
    ~TJoin() {
      queue.Cancel();
      thread.join();
    }
  } join{queue, scanner};
  return reader.Replay(queue);
}

}  // namespace detail

}  // namespace vexo::xml
