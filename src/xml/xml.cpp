#include "xml/xml.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <climits>
#include <cstring>
#include <future>
#include <system_error>
#include <new>
#include <string_view>

#include "xml/builder.h"
#include "xml/exceptions.h"
#include "xml/expat_session.h"
#include "xml/libxml_error.h"
#include "xml/libxml_parse.h"
#include "xml/schema.h"
#include "xml/utf16.h"
#include "xml/writer.h"

namespace vexo::xml {
namespace {

// The markup declarations a text holds. Both begin with "<!", and "!" is rare in a TISS file, so
// one pass over the "!" finds them far sooner than a search for each word.
struct TDeclarations {
  bool documentType = false;
  bool entity = false;
};

TDeclarations DeclarationsIn(std::string_view text) {
  TDeclarations found;
  const char* begin = text.data();
  const char* end = begin + text.size();
  for (const char* p = begin + 1; p < end && !(found.documentType && found.entity);) {
    p = static_cast<const char*>(std::memchr(p, '!', static_cast<size_t>(end - p)));
    if (p == nullptr) break;
    if (p[-1] == '<') {
      const std::string_view rest(p + 1, static_cast<size_t>(end - p - 1));
      if (rest.compare(0, 7, "DOCTYPE") == 0) found.documentType = true;
      if (rest.compare(0, 6, "ENTITY") == 0) found.entity = true;
    }
    ++p;
  }
  return found;
}

// What the checks look for in the whole text before reading it, found in one pass. A large text
// is read from memory once instead of once per question; the few hits ("!", "x", the first CR)
// are looked at one by one.
struct TTextScan {
  bool nul = false;
  bool cr = false;
  bool xmlId = false;  // "xml:id" anywhere
  TDeclarations declarations;
};

TTextScan ScanText(std::string_view text) {
  TTextScan found;
  const char* p = text.data();
  const size_t n = text.size();
  auto visit = [&](size_t at) {
    switch (p[at]) {
      case '\0':
        found.nul = true;
        break;
      case '\r':
        found.cr = true;
        break;
      case '!':
        if (at > 0 && p[at - 1] == '<') {
          const std::string_view rest = text.substr(at + 1);
          if (rest.compare(0, 7, "DOCTYPE") == 0) found.declarations.documentType = true;
          if (rest.compare(0, 6, "ENTITY") == 0) found.declarations.entity = true;
        }
        break;
      case 'x':
        if (text.compare(at, 6, "xml:id") == 0) found.xmlId = true;
        break;
      default:
        break;
    }
  };
  size_t i = 0;
#ifdef __SSE2__
  const __m128i nul = _mm_setzero_si128();
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i bang = _mm_set1_epi8('!');
  const __m128i x = _mm_set1_epi8('x');
  const __m128i m = _mm_set1_epi8('m');
  for (; i + 17 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
    // An "x" counts only before an "m": a text of x's costs no more than any other.
    const __m128i xm = _mm_and_si128(_mm_cmpeq_epi8(v, x), _mm_cmpeq_epi8(next, m));
    __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, nul), _mm_cmpeq_epi8(v, bang)), xm);
    // A text with CR LF line ends has one a line: once one is seen, no more are looked at.
    if (!found.cr) hits = _mm_or_si128(hits, _mm_cmpeq_epi8(v, cr));
    for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits)); mask != 0; mask &= mask - 1)
      visit(i + static_cast<size_t>(__builtin_ctz(mask)));
  }
#endif
  for (; i < n; ++i)
    if (p[i] == '\0' || p[i] == '\r' || p[i] == '!' || (p[i] == 'x' && i + 1 < n && p[i + 1] == 'm')) visit(i);
  return found;
}

// libxml2 checks the attributes of a start tag against one another, and each namespace declaration
// against those in scope, pair by pair: a start tag with a million attributes keeps it busy for
// minutes. No TISS element has more than a handful, so a text whose start tag has more than this many
// is refused before libxml2 sees it, as entity declarations are.
constexpr size_t kMaxAttributes = 2048;

bool IsXmlBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The attributes of the start tag at `start` (its "<"), counted until the tag ends, the count passes
// kMaxAttributes, or the text stops looking like a start tag (libxml2 then reports what is wrong).
size_t AttributesOfTagAt(std::string_view text, size_t start) {
  size_t i = start + 1;
  if (i >= text.size() || text[i] == '/' || text[i] == '!' || text[i] == '?') return 0;
  while (i < text.size() && !IsXmlBlank(text[i]) && text[i] != '>' && text[i] != '/' && text[i] != '<') ++i;
  size_t count = 0;
  for (;;) {
    while (i < text.size() && IsXmlBlank(text[i])) ++i;
    if (i >= text.size() || text[i] == '>' || text[i] == '/' || text[i] == '<') return count;
    while (i < text.size() && !IsXmlBlank(text[i]) && text[i] != '=' && text[i] != '>' && text[i] != '<') ++i;
    while (i < text.size() && IsXmlBlank(text[i])) ++i;
    if (i >= text.size() || text[i] != '=') return count;
    ++i;
    while (i < text.size() && IsXmlBlank(text[i])) ++i;
    if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) return count;
    const size_t close = text.find(text[i], i + 1);
    if (close == std::string_view::npos) return count;
    i = close + 1;
    if (++count > kMaxAttributes) return count;
  }
}

// The offset of the "<" of the first start tag with more than kMaxAttributes attributes; npos when
// there is none. A start tag holds no "<", and every attribute takes at least five characters, so such
// a tag spans whole blocks without any "<": only the tag before such a block is counted, and the text
// is otherwise looked at once per block.
size_t FirstCrowdedStartTag(std::string_view text) {
  constexpr size_t kBlock = kMaxAttributes;  // a crowded tag spans at least four whole blocks
  bool previousEmpty = false;
  for (size_t block = 0; block < text.size(); block += kBlock) {
    const size_t length = std::min(kBlock, text.size() - block);
    if (std::memchr(text.data() + block, '<', length) != nullptr) {
      previousEmpty = false;
      continue;
    }
    // The blocks after it up to the next "<" lie in the same construct as this one.
    if (previousEmpty || block == 0) {
      previousEmpty = true;
      continue;
    }
    previousEmpty = true;
    const void* open = memrchr(text.data() + block - kBlock, '<', kBlock);
    if (open == nullptr) continue;
    const size_t start = static_cast<size_t>(static_cast<const char*>(open) - text.data());
    if (AttributesOfTagAt(text, start) > kMaxAttributes) return start;
  }
  return std::string_view::npos;
}

// libxml2 skips its entity-amplification guard under XML_PARSE_HUGE. Every entity declaration needs
// the literal "<!ENTITY" in the text (no external subset is read), so a text without it can keep
// the raised limits and a text with it is parsed with the guard on.
void IgnoreEndElement(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}
void IgnoreText(void*, const xmlChar*, int) {}
void IgnoreName(void*, const xmlChar*) {}
void IgnoreInstruction(void*, const xmlChar*, const xmlChar*) {}

struct FirstError {
  // Context that reads our text; the contents of entities are parsed in contexts of their own.
  xmlParserCtxtPtr document = nullptr;
  bool found = false;
  std::string reason;
  bool hasOffset = false;
  size_t offset = 0;  // bytes into our text
  bool offsetAfterBom = true;  // libxml2 counts from after a byte-order mark
  int line = 0;       // as libxml2 counts, for when there is no offset
  int column = 0;
  bool needsTree = false;  // the text holds what only the tree builder checks
};

void CollectFirstError(void* userData, xmlErrorPtr error) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(userData);
  if (ctxt == nullptr || ctxt->_private == nullptr || error == nullptr) return;
  auto* first = static_cast<FirstError*>(ctxt->_private);
  // Warnings (relative namespace URIs and the like) do not make a text ill-formed; an unbound
  // prefix comes as an error of the namespace domain and does.
  if (first->found || error->level < XML_ERR_ERROR) return;
  first->found = true;
  first->line = error->line;
  first->column = error->int2;
  xmlParserCtxtPtr doc = first->document;
  if (doc != nullptr && doc->inputNr > 0 && doc->inputTab[0] != nullptr && doc->inputTab[0]->base != nullptr &&
      doc->inputTab[0]->cur != nullptr) {
    const xmlParserInputPtr in = doc->inputTab[0];
    first->offset = static_cast<size_t>(in->consumed) + static_cast<size_t>(in->cur - in->base);
    first->hasOffset = true;
  }
  try {  // no exception may cross libxml2's frames; an empty reason is filled in afterwards
    first->reason = TrimControls(detail::ShownErrorText(*error));
  } catch (...) {
  }
}

// The well-formedness check builds no tree: the parser makes every check of the text itself.
// libxml2's tree builder adds a few of its own (xml:id values, and what it does with document
// types, entities and the limits lifted by HUGE), so a text that uses any of those is parsed to a
// tree after all, freed at once; no TISS file does. An xml:id attribute shows only while reading:
// the parse stops there and starts again with a tree.
void NoteXmlId(void* data, const xmlChar*, const xmlChar*, const xmlChar*, int, const xmlChar**, int nbAttributes,
               int, const xmlChar** attributes) {
  for (int i = 0; i < nbAttributes; ++i) {
    const xmlChar* prefix = attributes[5 * i + 1];
    if (prefix == nullptr || !xmlStrEqual(prefix, BAD_CAST "xml") || !xmlStrEqual(attributes[5 * i], BAD_CAST "id"))
      continue;
    auto* ctxt = static_cast<xmlParserCtxtPtr>(data);
    static_cast<FirstError*>(ctxt->_private)->needsTree = true;
    xmlStopParser(ctxt);
    return;
  }
}

void BuildNoTree(xmlSAXHandler& sax) {
  sax.startElementNs = NoteXmlId;
  sax.endElementNs = IgnoreEndElement;
  // The same function for both, so that the parser never asks the tree whether blanks matter.
  sax.characters = IgnoreText;
  sax.ignorableWhitespace = IgnoreText;
  sax.cdataBlock = IgnoreText;
  sax.comment = IgnoreName;
  sax.reference = IgnoreName;
  sax.processingInstruction = IgnoreInstruction;
}

void IgnoreGenericError(void*, const char*, ...) {}
void IgnoreStructuredError(void*, xmlErrorPtr) {}

// The few messages libxml2 sends past the structured handler must not reach stderr either.
class SilentGenericErrors {
public:
  SilentGenericErrors() : func_(xmlGenericError), context_(xmlGenericErrorContext) {
    xmlSetGenericErrorFunc(nullptr, IgnoreGenericError);
  }
  ~SilentGenericErrors() { xmlSetGenericErrorFunc(context_, func_); }
  SilentGenericErrors(const SilentGenericErrors&) = delete;
  SilentGenericErrors& operator=(const SilentGenericErrors&) = delete;

private:
  xmlGenericErrorFunc func_;
  void* context_;
};

// One parse of the text (lone CRs already read as LF), with the options its declarations call for.
xmlDocPtr ReadText(xmlParserCtxtPtr ctxt, const std::string& input, const TDeclarations& declarations) {
  SilentGenericErrors silence;
  return xmlCtxtReadMemory(ctxt, input.data(), static_cast<int>(input.size()), nullptr, "UTF-8",
                           detail::TextParseOptions(declarations.entity));
}

// libxml2 counts only LF as a line break. To an XML parser a lone CR means the same as LF, so
// handing it LF instead keeps every byte offset and makes the line numbers that libxml2 writes into
// its reasons and nodes agree with the editor's. Empty when the text has no lone CR.
std::string WithLoneCrAsLf(const std::string& text) {
  std::string out;
  for (size_t i = text.find('\r'); i != std::string::npos; i = text.find('\r', i + 1)) {
    if (i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (out.empty()) out = text;
    out[i] = '\n';
  }
  return out;
}

int32_t ToInt32(int64_t value) { return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value); }

// The finding of a parse error, placed over our own text.
std::shared_ptr<TXmlError> PlacedError(const FirstError& first, const std::string& text) {
  int64_t line = first.line, column = first.column;
  const LineIndex lines(text);
  if (first.hasOffset) {
    // libxml2 counts code points as columns; the editor counts UTF-16 units.
    size_t offset = first.offset;
    if (first.offsetAfterBom && text.compare(0, 3, "\xEF\xBB\xBF") == 0) offset += 3;
    if (offset > text.size()) offset = text.size();
    line = lines.LineOf(offset);
    column = lines.ColumnOf(offset);
  }
  std::string srcText;
  int32_t filePos = 0;
  if (line > 0) {
    srcText = TrimControls(lines.LineText(line));
    // 1-based, so that 0 keeps meaning "no position".
    const size_t offset = lines.OffsetOf(line, column);
    filePos = ToInt32(static_cast<int64_t>(Utf16Length(std::string_view(text).substr(0, offset))) + 1);
  }
  return TXmlError::Create(first.reason, srcText, ToInt32(line), ToInt32(column), filePos);
}

}  // namespace

TXml::TXml(std::string xml) : FText(std::make_shared<const std::string>(std::move(xml))) {}

TXml::TXml(std::shared_ptr<const std::string> xml) : FText(std::move(xml)) {}

std::shared_ptr<TXml> TXml::Create(std::string xml) { return std::make_shared<TXml>(std::move(xml)); }

std::shared_ptr<TXml> TXml::Create(std::shared_ptr<const std::string> xml) {
  return std::make_shared<TXml>(std::move(xml));
}

const std::string& TXml::Text() const {
  static const std::string kNone;
  return FText ? *FText : kNone;
}

std::shared_ptr<TXml> TXml::CreateOfTree(std::shared_ptr<IXmlDocumentNode> ATree) {
  if (!ATree) throw EEmptyXml("Xml is empty.");
  auto xml = std::make_shared<TXml>(std::string());
  xml->FValidated = true;
  xml->FDocumentNode = std::move(ATree);
  xml->FTextReleased.store(true, std::memory_order_release);
  return xml;
}

void TXml::Validate() { Validate(nullptr); }

void TXml::ValidateReadingTree() {
  if (FValidated) return;
  FXmlErrors.clear();
  FValidated = true;
  CheckWellFormed(true);
}

void TXml::ValidateDeferringWellFormedness() {
  if (FValidated) return;
  const bool sized = !Text().empty() && Text().size() <= static_cast<size_t>(INT_MAX);
  const TTextScan scan = sized ? ScanText(Text()) : TTextScan();
  const bool judgedByStream = sized && !scan.nul && !scan.xmlId && !scan.declarations.documentType &&
                              !scan.declarations.entity && FirstCrowdedStartTag(Text()) == std::string_view::npos;
  if (!judgedByStream) {
    ValidateReadingTree();
    return;
  }
  std::shared_ptr<IXmlDocumentNode> tree;
  try {
    tree = TXmlMappingBuilder().GetXmlOfScannedText(Text(), scan.cr);
  } catch (...) {
    // The reader's refusal is libxml2's to judge first, as when both read the text side by side.
    ValidateReadingTree();
    return;
  }
  FXmlErrors.clear();
  FValidated = true;
  FDocumentNode = std::move(tree);
  FTreeBeforeStream = true;
  FWellFormednessPending.store(true, std::memory_order_release);
}

void TXml::NoteWellFormedByStream() {
  FWellFormednessPending.store(false, std::memory_order_release);
  // The stream is done with the text and the tree holds what the run reads: nothing reads the text
  // again but XmlDocument, which can do with the tree written back.
  if (FReleaseText && FTreeBeforeStream && !FTextReleased.load(std::memory_order_acquire)) {
    FText.reset();
    FTextReleased.store(true, std::memory_order_release);
  }
}

void TXml::ReleaseTextOfTree() {
  if (!FDocumentNode || !FXmlErrors.empty() || WellFormednessPending() || TextReleased()) return;
  FText.reset();
  FTextReleased.store(true, std::memory_order_release);
}

void TXml::SettleWellFormedness() {
  if (!WellFormednessPending()) return;
  FWellFormednessPending.store(false, std::memory_order_release);
  CheckWellFormed(false);
  if (!FXmlErrors.empty()) FDocumentNode.reset();
}

void TXml::Validate(const std::shared_ptr<TXmlSchemaCollection>& Schema) {
  if (!FValidated) {
    FXmlErrors.clear();
    FValidated = true;
    CheckWellFormed(false);
  }
  // Kept apart from the run-once rule above: an earlier check without a schema must not leave a
  // text that was never checked against one looking valid.
  if (Schema && !FSchemaValidated && FXmlErrors.empty()) CheckSchema(*Schema);
}

const TXmlMessages& TXml::XmlErrors() {
  Validate();
  return FXmlErrors;
}

std::shared_ptr<IXmlDocumentNode> TXml::DocumentNode() {
  Validate();
  CheckAccess();
  if (!FDocumentNode) FDocumentNode = TXmlMappingBuilder().GetXml(Text());
  return FDocumentNode;
}

std::shared_ptr<xmlDoc> TXml::XmlDocument() {
  Validate();
  SettleWellFormedness();
  CheckAccess();
  if (std::shared_ptr<xmlDoc> held = FXmlDocument.lock()) return held;
  detail::TParserContext ctxt(xmlNewParserCtxt());
  if (!ctxt) throw std::bad_alloc();
  ctxt->sax->serror = IgnoreStructuredError;
  const std::string written = TextReleased() ? TXmlMappingWriter().Write(FDocumentNode, false) : std::string();
  const std::string& text = TextReleased() ? written : Text();
  const std::string normalised = WithLoneCrAsLf(text);
  const std::string& input = normalised.empty() ? text : normalised;
  xmlDocPtr parsed = ReadText(ctxt.get(), input, DeclarationsIn(input));
  // The text passed the same parse when it was checked; only memory can fail it now.
  if (parsed == nullptr) throw std::bad_alloc();
  std::shared_ptr<xmlDoc> doc(parsed, xmlFreeDoc);
  FXmlDocument = doc;
  return doc;
}

void TXml::CheckAccess() const {
  if (FXmlErrors.size() == 1 && FXmlErrors.front()->Reason().find("Xml is empty") != std::string::npos)
    throw EEmptyXml("Xml is empty.");
  if (!FXmlErrors.empty()) {
    const IXmlMessage& first = *FXmlErrors.front();
    throw EInvalidXml("Invalid Xml.", first.Reason(), first.Line(), first.LinePos());
  }
}

void TXml::CheckSchema(const TXmlSchemaCollection& schema) {
  // Only a schema stream that read the whole text lets it go: a check asked for afterwards is the
  // owner's mistake, and must not pass an empty text.
  if (TextReleased()) throw EXmlException("The text was released after its checks.");
  const auto errors = schema.Validate(Text());
  // Marked only once the check has run, so that a failing collection leaves it to be run again.
  FSchemaValidated = true;
  for (const auto& e : errors)
    FXmlErrors.push_back(
        TXmlError::Create(e.Reason, e.SrcText, ToInt32(e.Line), ToInt32(e.LinePos), ToInt32(e.FilePos)));
}

void TXml::CheckWellFormed(bool AReadTree) {
  if (Text().empty()) {
    FXmlErrors.push_back(TXmlError::Create("Xml is empty", "", 0, 0, 0));
    return;
  }
  if (Text().size() > static_cast<size_t>(INT_MAX)) {
    FXmlErrors.push_back(TXmlError::Create("Xml is too large", "", 0, 0, 0));
    return;
  }

  static const bool initialised = (xmlInitParser(), true);
  (void)initialised;
  const std::string normalised = WithLoneCrAsLf(Text());
  const std::string& input = normalised.empty() ? Text() : normalised;
  const TDeclarations declarations = DeclarationsIn(input);

  const size_t crowded = FirstCrowdedStartTag(input);
  if (crowded != std::string_view::npos) {
    FirstError refusal;
    refusal.found = true;
    refusal.reason = "Element has more than " + std::to_string(kMaxAttributes) + " attributes";
    refusal.hasOffset = true;
    refusal.offset = crowded;
    refusal.offsetAfterBom = false;
    FXmlErrors.push_back(PlacedError(refusal, Text()));
    return;
  }

  // A text with a document type is read below, after the check, for the reader's own refusals.
  std::future<std::shared_ptr<IXmlDocumentNode>> tree;
  if (AReadTree && !declarations.documentType) {
    try {
      tree = std::async(std::launch::async, [this] { return TXmlMappingBuilder().GetXml(Text()); });
    } catch (const std::system_error&) {
      // no thread to spare: DocumentNode reads the tree when asked
    }
  }

  detail::TParserContext ctxt;
  FirstError first;
  std::shared_ptr<xmlDoc> doc;
  for (bool tree = declarations.documentType || declarations.entity;; tree = true) {
    ctxt.reset(xmlNewParserCtxt());
    if (!ctxt) throw std::bad_alloc();
    first = FirstError();
    first.document = ctxt.get();
    ctxt->_private = &first;
    ctxt->sax->serror = CollectFirstError;
    if (!tree) BuildNoTree(*ctxt->sax);
    xmlDocPtr parsed = ReadText(ctxt.get(), input, declarations);
    doc.reset();
    if (parsed != nullptr) doc.reset(parsed, xmlFreeDoc);
    if (!first.needsTree || tree) break;
  }

  if (!first.found && (!doc || !ctxt->wellFormed || !ctxt->nsWellFormed)) {
    // Not expected from libxml2, but a text it refused must not pass as well formed.
    const xmlError* last = xmlCtxtGetLastError(ctxt.get());
    first.found = true;
    if (last != nullptr && last->message != nullptr) first.reason = TrimControls(detail::ShownErrorText(*last));
  }
  if (first.found && first.reason.empty()) first.reason = "Invalid Xml";
  if (!first.found) {
    // libxml2 takes a NUL after the root element for the end of the text and ignores whatever
    // follows; no XML text may hold one anywhere.
    const size_t nul = Text().find('\0');
    if (nul != std::string::npos) {
      first.found = true;
      first.reason = "Char 0x0 out of allowed range";
      first.hasOffset = true;
      first.offset = nul;
      first.offsetAfterBom = false;
    }
  }
  if (!first.found && declarations.documentType) {
    // The reader refuses what no TISS file needs and what could make it read or expand content from
    // elsewhere (entity declarations, external document types). Such a text is not well formed for
    // this program: it is refused here, with the reader's reason and position, rather than failing
    // later when its tree is asked for. The tree read here is the one DocumentNode hands out.
    try {
      FDocumentNode = TXmlMappingBuilder().GetXml(Text());
    } catch (const detail::EXmlReaderError& e) {
      first.found = true;
      first.reason = e.Reason();
      first.hasOffset = true;
      first.offset = e.Offset();
      first.offsetAfterBom = false;
    }
  }
  if (tree.valid()) {
    // Kept only for a well-formed text; when the reader failed where libxml2 did not, DocumentNode
    // reads again and raises the reader's error as it always has.
    std::shared_ptr<IXmlDocumentNode> read;
    try {
      read = tree.get();
    } catch (...) {
    }
    if (!first.found) FDocumentNode = std::move(read);
  }
  if (!first.found) return;

  FXmlErrors.push_back(PlacedError(first, Text()));
}

}  // namespace vexo::xml
