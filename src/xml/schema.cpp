#include "xml/schema.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/SAX2.h>
#include <libxml/uri.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>

#include "xml/libxml_error.h"
#include "xml/libxml_parse.h"
#include "xml/message.h"
#include "xml/utf16.h"

namespace fs = std::filesystem;

namespace vexo::xml {

// ---------------------------------------------------------------------------------------------
// Compiled schemas and their process-wide cache

class TCompiledSchema {
public:
  TCompiledSchema(xmlSchemaPtr schema, xmlDocPtr rootDoc, std::string targetNamespace)
      : schema_(schema), rootDoc_(rootDoc), targetNamespace_(std::move(targetNamespace)) {}
  ~TCompiledSchema() {
    xmlSchemaFree(schema_);
    xmlFreeDoc(rootDoc_);  // the compiled schema may point into it, so it goes last
  }
  TCompiledSchema(const TCompiledSchema&) = delete;
  TCompiledSchema& operator=(const TCompiledSchema&) = delete;

  xmlSchemaPtr Schema() const { return schema_; }
  const std::string& TargetNamespace() const { return targetNamespace_; }

private:
  xmlSchemaPtr schema_;
  xmlDocPtr rootDoc_;
  std::string targetNamespace_;
};

namespace {

std::atomic<uint64_t> gCompilations{0};

const char* const kSignatureFile = "tissAssinaturaDigital_v1.01.xsd";
const char* const kCompatFolder = "compat";

struct DocFree {
  void operator()(xmlDocPtr d) const { xmlFreeDoc(d); }
};
struct SchemaParserFree {
  void operator()(xmlSchemaParserCtxtPtr c) const { xmlSchemaFreeParserCtxt(c); }
};
struct ValidCtxtFree {
  void operator()(xmlSchemaValidCtxtPtr c) const { xmlSchemaFreeValidCtxt(c); }
};
struct XmlCharFree {
  void operator()(xmlChar* s) const { xmlFree(s); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;
using XmlString = std::unique_ptr<xmlChar, XmlCharFree>;

std::string ToString(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : ""; }

// What the entity loader needs to know about the compilation running on this thread.
struct TCompileState {
  fs::path folder;             // canonical folder of the root schema: nothing outside it is read
  bool legacySignature = false;  // the root predates the "Signature" generation of the signature schema
  std::string targetNamespace;   // of the root schema, for the empty stand-ins of absent includes
  std::vector<std::string> messages;
};

thread_local TCompileState* tCompile = nullptr;

// TISS 3.00.00 to 3.03.00, messages and monitoring, refer to the older "assinaturaDigital" type.
bool IsLegacySignatureRoot(const std::string& fileName) {
  int major = 0, minor = 0, patch = 0;
  char tail[8] = {};
  bool matched = false;
  for (const char* prefix : {"tissV", "tissMonitoramentoV"}) {
    size_t n = std::strlen(prefix);
    if (fileName.compare(0, n, prefix) != 0) continue;
    if (std::sscanf(fileName.c_str() + n, "%1d_%2d_%2d%7s", &major, &minor, &patch, tail) == 4 &&
        std::strcmp(tail, ".xsd") == 0) {
      matched = true;
    }
  }
  if (!matched) return false;
  int version = major * 10000 + minor * 100 + patch;
  return version >= 30000 && version <= 30300;
}

bool IsInside(const fs::path& path, const fs::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;  // a trailing separator
    if (p == path.end() || *p != *f) return false;
  }
  return p != path.end();
}

std::string Unescape(const std::string& s) {
  if (s.find('%') == std::string::npos) return s;
  XmlString out(reinterpret_cast<xmlChar*>(xmlURIUnescapeString(s.c_str(), 0, nullptr)));
  return out ? ToString(out.get()) : s;
}

// The local path a URL names, or nothing when it names something else (network, other schemes).
std::optional<std::string> LocalPathOf(const char* url) {
  if (url == nullptr || *url == '\0') return std::nullopt;
  std::string u = url;
  if (u.compare(0, 7, "file://") == 0) {
    std::string rest = u.substr(7);
    if (rest.compare(0, 10, "localhost/") == 0) rest = rest.substr(9);
    if (rest.empty() || rest[0] != '/') return std::nullopt;
    return Unescape(rest);
  }
  // Anything with a scheme ("http:", "ftp:", "urn:") is not a local file.
  size_t colon = u.find(':');
  size_t slash = u.find('/');
  if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) return std::nullopt;
  return Unescape(u);
}

xmlParserInputPtr InputFromBytes(xmlParserCtxtPtr ctxt, const std::string& bytes,
                                 const std::string& name) {
  if (bytes.size() > static_cast<size_t>(INT_MAX)) return nullptr;
  xmlParserInputBufferPtr buf =
      xmlParserInputBufferCreateMem(bytes.data(), static_cast<int>(bytes.size()), XML_CHAR_ENCODING_NONE);
  if (buf == nullptr) return nullptr;
  xmlParserInputPtr input = xmlNewIOInputStream(ctxt, buf, XML_CHAR_ENCODING_NONE);
  if (input == nullptr) {
    xmlFreeParserInputBuffer(buf);
    return nullptr;
  }
  input->filename = reinterpret_cast<char*>(xmlStrdup(reinterpret_cast<const xmlChar*>(name.c_str())));
  return input;
}

xmlParserInputPtr Refuse(const char* url, const std::string& why) {
  if (tCompile != nullptr) {
    tCompile->messages.push_back(std::string("refused to read \"") + (url ? url : "") + "\": " + why);
  }
  return nullptr;
}

// The one entity loader of the process: local files only, and during a schema compilation only
// files of the root schema's folder, with the two load-time resolutions of the ANS packages.
xmlParserInputPtr LoadLocalOnly(const char* url, xmlParserCtxtPtr ctxt) {
  std::optional<std::string> local = LocalPathOf(url);
  if (!local) return Refuse(url, "only local files are read");
  std::error_code ec;
  fs::path path = fs::weakly_canonical(fs::absolute(*local, ec), ec);
  if (ec) return Refuse(url, "not a usable file path");
  fs::path source = path;
  if (tCompile != nullptr) {
    if (!IsInside(path, tCompile->folder)) {
      return Refuse(url, "it lies outside the schema folder " + tCompile->folder.string());
    }
    if (tCompile->legacySignature && path.parent_path() == tCompile->folder &&
        path.filename() == kSignatureFile) {
      source = tCompile->folder / kCompatFolder / kSignatureFile;
    }
    if (!fs::exists(source, ec)) {
      // The ANS packages include a few files they do not ship; the root already includes what
      // they would have held, so an empty schema of the same namespace lets compilation go on.
      std::string note = "\"";
      note += path.filename().string();
      note += "\" is absent from the schema folder; read as an empty schema";
      tCompile->messages.push_back(std::move(note));
      std::string empty = "<schema xmlns=\"http://www.w3.org/2001/XMLSchema\"";
      if (!tCompile->targetNamespace.empty()) {
        XmlString escaped(xmlEncodeSpecialChars(
            nullptr, reinterpret_cast<const xmlChar*>(tCompile->targetNamespace.c_str())));
        empty += " targetNamespace=\"" + ToString(escaped.get()) + "\"";
      }
      empty += "/>";
      return InputFromBytes(ctxt, empty, path.string());
    }
  }
  if (!fs::is_regular_file(source, ec)) return Refuse(url, "no such file");
  std::ifstream in(source, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in.good() && !in.eof()) return Refuse(url, "the file cannot be read");
  // A stand-in keeps the name it stands for, so that its own relative references resolve in
  // the schema folder.
  return InputFromBytes(ctxt, bytes.str(), path.string());
}

// Called from C: nothing may be thrown through it.
xmlParserInputPtr LocalOnlyLoader(const char* url, const char* /*id*/, xmlParserCtxtPtr ctxt) {
  try {
    return LoadLocalOnly(url, ctxt);
  } catch (...) {
    return nullptr;
  }
}

void InstallLoaderOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    xmlSetExternalEntityLoader(LocalOnlyLoader);
  });
}

void CollectCompileMessage(void* data, xmlErrorPtr error) noexcept try {
  auto* state = static_cast<TCompileState*>(data);
  if (state == nullptr || error == nullptr) return;
  std::string text;
  if (error->file != nullptr) {
    text += fs::path(error->file).filename().string();
    if (error->line > 0) {
      text += ':';
      text += std::to_string(error->line);
    }
    text += ": ";
  }
  if (error->level == XML_ERR_WARNING) text += "warning: ";
  std::string message = ToString(reinterpret_cast<const xmlChar*>(error->message));
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  state->messages.push_back(text + message);
} catch (...) {
  // Called from C; a message lost for want of memory is the lesser harm.
}

void IgnoreGeneric(void*, const char*, ...) {}

// Routes this thread's libxml2 messages into the compilation state while it runs.
class TCompileScope {
public:
  explicit TCompileScope(TCompileState* state)
      : oldStructured_(xmlStructuredError), oldStructuredCtx_(xmlStructuredErrorContext),
        oldGeneric_(xmlGenericError), oldGenericCtx_(xmlGenericErrorContext) {
    tCompile = state;
    xmlSetStructuredErrorFunc(state, CollectCompileMessage);
    xmlSetGenericErrorFunc(nullptr, IgnoreGeneric);
  }
  ~TCompileScope() {
    xmlSetStructuredErrorFunc(oldStructuredCtx_, oldStructured_);
    xmlSetGenericErrorFunc(oldGenericCtx_, oldGeneric_);
    tCompile = nullptr;
  }
  TCompileScope(const TCompileScope&) = delete;
  TCompileScope& operator=(const TCompileScope&) = delete;

private:
  xmlStructuredErrorFunc oldStructured_;
  void* oldStructuredCtx_;
  xmlGenericErrorFunc oldGeneric_;
  void* oldGenericCtx_;
};

std::string CompileFailure(const std::string& what, const std::vector<std::string>& messages) {
  const size_t kMaxMessages = 50;
  std::string text = what;
  for (size_t i = 0; i < messages.size() && i < kMaxMessages; ++i) text += "\n" + messages[i];
  if (messages.size() > kMaxMessages) {
    text += "\n(" + std::to_string(messages.size() - kMaxMessages) + " more messages)";
  }
  return text;
}

std::shared_ptr<const TCompiledSchema> Compile(const fs::path& path) {
  InstallLoaderOnce();
  ++gCompilations;
  TCompileState state;
  state.folder = path.parent_path();
  state.legacySignature = IsLegacySignatureRoot(path.filename().string());
  TCompileScope scope(&state);

  // Through the loader like every other file; it wants URIs, as libxml2 builds them for includes.
  XmlString uri(xmlPathToURI(reinterpret_cast<const xmlChar*>(path.c_str())));
  DocPtr doc(xmlReadFile(reinterpret_cast<const char*>(uri.get()), nullptr, XML_PARSE_NONET));
  if (!doc) {
    throw ESchemaCompileError(CompileFailure("Schema \"" + path.string() + "\" cannot be read:", state.messages));
  }
  xmlNodePtr root = xmlDocGetRootElement(doc.get());
  if (root != nullptr) {
    XmlString tns(xmlGetProp(root, reinterpret_cast<const xmlChar*>("targetNamespace")));
    state.targetNamespace = ToString(tns.get());
  }
  std::unique_ptr<xmlSchemaParserCtxt, SchemaParserFree> parser(xmlSchemaNewDocParserCtxt(doc.get()));
  if (!parser) throw ESchemaCompileError("Schema \"" + path.string() + "\": out of memory");
  xmlSchemaSetParserStructuredErrors(parser.get(), CollectCompileMessage, &state);
  xmlSchemaPtr schema = xmlSchemaParse(parser.get());
  if (schema == nullptr) {
    throw ESchemaCompileError(
        CompileFailure("Schema \"" + path.string() + "\" does not compile:", state.messages));
  }
  return std::make_shared<const TCompiledSchema>(schema, doc.release(), state.targetNamespace);
}

struct TCacheEntry {
  std::mutex mutex;
  std::shared_ptr<const TCompiledSchema> schema;
};

std::shared_ptr<const TCompiledSchema> CompiledSchemaOf(const std::string& givenPath) {
  std::error_code ec;
  fs::path path = fs::weakly_canonical(fs::absolute(givenPath, ec), ec);
  if (ec || !fs::is_regular_file(path, ec)) {
    throw ESchemaCompileError("Schema file " + givenPath + " not found");
  }
  static std::mutex cacheMutex;
  static std::map<std::string, std::shared_ptr<TCacheEntry>> cache;
  std::shared_ptr<TCacheEntry> entry;
  {
    std::lock_guard<std::mutex> lock(cacheMutex);
    auto& slot = cache[path.string()];
    if (!slot) slot = std::make_shared<TCacheEntry>();
    entry = slot;
  }
  // Compiling takes a while: only those who want this very file wait for it.
  std::lock_guard<std::mutex> lock(entry->mutex);
  if (!entry->schema) entry->schema = Compile(path);
  return entry->schema;
}

// ---------------------------------------------------------------------------------------------
// Positions of elements in the text

struct TTextPosition {
  size_t offset = 0;     // byte offset of the '<' of the start tag
  size_t lineStart = 0;  // byte offset where its line starts
  int64_t line = 0;
  int64_t column = 0;
  int64_t filePos = 0;
};

bool IsNameEnd(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>';
}

// Moves a position forward to `offset`, counting lines and UTF-16 units on the way. CR LF, a lone
// LF and a lone CR each end a line.
void MoveForward(std::string_view text, size_t offset, TTextPosition& pos) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (size_t i = pos.offset; i < offset; ++i) {
    const unsigned char c = bytes[i];
    if (c == '\n' || c == '\r') {
      if (!(c == '\n' && i > 0 && bytes[i - 1] == '\r')) ++pos.line;
      pos.lineStart = i + 1;
      pos.column = 1;
      ++pos.filePos;
    } else if ((c & 0xC0) != 0x80) {
      const int w = c >= 0xF0 ? 2 : 1;
      pos.column += w;
      pos.filePos += w;
    }
  }
  pos.offset = offset;
}

// ---------------------------------------------------------------------------------------------
// The source text of an error

// Source lines can be a whole file long (files written on one line): keep an excerpt then.
const size_t kMaxSourceUnits = 256;

bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

std::string SourceText(std::string_view text, size_t lineStart, size_t offset) {
  const size_t limit = kMaxSourceUnits * 4;
  size_t end = lineStart;
  size_t stop = std::min(text.size(), lineStart + limit);
  while (end < stop && !IsLineBreak(text[end])) ++end;
  if (end < stop || end == text.size()) {
    std::string_view line = text.substr(lineStart, end - lineStart);
    if (Utf16Length(line) <= kMaxSourceUnits) return std::string(line);
  }
  size_t from = std::max(offset, lineStart);
  end = from;
  stop = std::min(text.size(), from + limit);
  while (end < stop && !IsLineBreak(text[end])) ++end;
  return Utf16Left(text.substr(from, end - from), kMaxSourceUnits);
}

// ---------------------------------------------------------------------------------------------
// Validating while the text is read: no document is ever built. Our callbacks run before the
// validator's for the same event (the plug chains them so), which is what ties each error to the
// element it concerns: one raised while the validator takes a start tag belongs to that element,
// one raised while it takes an end tag (missing children, simple values) belongs to the element
// being closed, and one raised on text belongs to the element holding it. The exception: a start
// tag inside an element that may hold no elements is the fault of that outer element.

// Every error reaches the placer through the structured handler only.
// Whether the text holds "<!ENTITY". "<" is everywhere in a text and "!" rare, so the "!" are
// looked for: one pass over the text instead of a search restarted at every "<".
bool HoldsEntityDeclaration(std::string_view text) {
  for (size_t at = text.find('!', 1); at != std::string_view::npos; at = text.find('!', at + 1))
    if (text[at - 1] == '<' && text.compare(at + 1, 6, "ENTITY") == 0) return true;
  return false;
}

int StreamOptionsFor(std::string_view text) {
  return detail::TextParseOptions(HoldsEntityDeclaration(text)) | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
}

const size_t kNoOffset = static_cast<size_t>(-1);

struct TStreamError {
  std::string message;        // as a finding shows it
  size_t offset = kNoOffset;  // of the '<' of the start tag of the element at fault
};

// What every callback's data starts with: the parser, for the document type callbacks.
struct TParserUser {
  xmlParserCtxtPtr parser = nullptr;
};

struct TStreamState : TParserUser {
  // An open element: where the parser stood after its start tag, and its name. The offset of its
  // start tag is found only when an error asks for it (most elements never are).
  struct TOpen {
    size_t at;  // kNoOffset: in an entity's content, placed as the element holding the reference
    const xmlChar* localName;
    const xmlChar* prefix;
    size_t offset = kPending;
  };
  static constexpr size_t kPending = static_cast<size_t>(-2);

  std::string_view text;
  size_t skipped = 0;      // the byte-order mark the parser was not given
  std::vector<TOpen> open;  // the open elements
  bool closing = false;    // the top element has ended; it leaves at the next event
  bool starting = false;   // the last event was the start tag of the top element
  std::vector<TStreamError> errors;
  bool lost = false;

  // The validator handles an end tag after us: the element leaves the stack only when the next
  // event comes.
  void Settle() {
    if (closing && !open.empty()) open.pop_back();
    closing = false;
  }

  // Where the parser stands past the name and attributes of the start tag it reports.
  size_t ParserPlace() const {
    const xmlParserInputPtr in = parser->input;
    if (parser->inputNr != 1 || in == nullptr || in->base == nullptr || in->cur == nullptr) return kNoOffset;
    size_t at = skipped + static_cast<size_t>(in->consumed) + static_cast<size_t>(in->cur - in->base);
    return at > text.size() ? text.size() : at;
  }

  // The offset of the start tag of the open element at `index` (the names the parser gave live as
  // long as it). Those below it that were never asked are placed first, from the outermost in.
  size_t StartTagOffset(size_t index) {
    size_t from = index;
    while (from > 0 && open[from - 1].offset == kPending) --from;
    for (size_t i = from; i <= index; ++i)
      if (open[i].offset == kPending) open[i].offset = Place(open[i], i == 0 ? kNoOffset : open[i - 1].offset);
    return open[index].offset;
  }

  // A start tag holds no '<', so the last one before the parser's place is its own. An element of an
  // entity's content has no tag in the text: it takes the place of the element holding the
  // reference (`outer`).
  size_t Place(const TOpen& element, size_t outer) const {
    if (element.at == kNoOffset) return outer;
    const void* found = memrchr(text.data(), '<', element.at);
    if (found == nullptr) return outer;
    const size_t lt = static_cast<size_t>(static_cast<const char*>(found) - text.data());
    size_t p = lt + 1;
    for (const xmlChar* part : {element.prefix, element.localName}) {
      if (part == nullptr) continue;
      const std::string_view name(reinterpret_cast<const char*>(part));
      if (text.compare(p, name.size(), name) != 0) return outer;
      p += name.size();
      if (part == element.prefix) {
        if (p >= text.size() || text[p] != ':') return outer;
        ++p;
      }
    }
    return p < text.size() && IsNameEnd(text[p]) ? lt : outer;
  }
};

void OnStartElement(void* data, const xmlChar* localName, const xmlChar* prefix, const xmlChar*, int, const xmlChar**,
                    int, int, const xmlChar**) noexcept {
  auto* state = static_cast<TStreamState*>(data);
  try {
    state->Settle();
    state->open.push_back({state->ParserPlace(), localName, prefix});
    state->starting = true;
  } catch (...) {
    state->lost = true;
    xmlStopParser(state->parser);
  }
}

void OnEndElement(void* data, const xmlChar*, const xmlChar*, const xmlChar*) noexcept {
  auto* state = static_cast<TStreamState*>(data);
  state->Settle();
  state->closing = true;
  state->starting = false;
}

void OnText(void* data, const xmlChar*, int) noexcept {
  auto* state = static_cast<TStreamState*>(data);
  state->Settle();
  state->starting = false;
}

// What the validator says of an element that a child element must not be in; it names that
// element, not the child whose start tag it was taking.
bool IsFaultOfTheOuterElement(const std::string& message) {
  static const char* const kReasons[] = {
      "Element content is not allowed, because the content type is empty",
      "Element content is not allowed, because the content type is a simple type definition",
      "Element content is not allowed, because the type definition is simple",
      "Neither character nor element content is allowed, because the element was 'nilled'",
  };
  for (const char* reason : kReasons)
    if (message.find(reason) != std::string::npos) return true;
  return false;
}

void IgnoreStructured(void*, xmlErrorPtr) {}

void CollectStreamError(void* data, xmlErrorPtr error) noexcept {
  auto* state = static_cast<TStreamState*>(data);
  try {
    if (error == nullptr || error->level == XML_ERR_WARNING) return;
    TStreamError raw;
    raw.message = detail::ShownErrorText(*error);
    while (!raw.message.empty() && (raw.message.back() == '\n' || raw.message.back() == '\r' ||
                                    raw.message.back() == ' ')) {
      raw.message.pop_back();
    }
    const size_t depth = state->open.size();
    if (state->starting && depth >= 2 && IsFaultOfTheOuterElement(raw.message))
      raw.offset = state->StartTagOffset(depth - 2);
    else
      raw.offset = depth == 0 ? kNoOffset : state->StartTagOffset(depth - 1);
    state->errors.push_back(std::move(raw));
  } catch (...) {
    state->lost = true;  // called from C: report it once back in C++
  }
}

using ParserPtr = detail::TParserContext;

struct SaxPlugFree {
  void operator()(xmlSchemaSAXPlugPtr p) const { xmlSchemaSAXUnplug(p); }
};

// A parser context to be fed the text a window at a time (ParseInWindows): libxml2 then keeps only
// the part it has not consumed yet, where a parser over the whole text would first copy all of it.
ParserPtr StreamParser(std::string_view text, xmlSAXHandler* sax, void* userData) {
  ParserPtr parser(xmlCreatePushParserCtxt(sax, sax != nullptr ? userData : nullptr, nullptr, 0, nullptr));
  if (!parser) throw EXmlException("Out of memory while validating.");
  xmlCtxtUseOptions(parser.get(), StreamOptionsFor(text));
  // Read as UTF-8 whatever the declaration says (the options make the parser ignore it).
  xmlSwitchEncoding(parser.get(), XML_CHAR_ENCODING_UTF8);
  return parser;
}

// A UTF-8 byte-order mark: a parser fed piece by piece would take it for content.
size_t ByteOrderMarkOf(std::string_view text) { return text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0; }

// Feeds the whole text after its byte-order mark, stopping early when a callback stopped the parser.
void ParseInWindows(xmlParserCtxtPtr parser, std::string_view text) {
  text.remove_prefix(ByteOrderMarkOf(text));
  constexpr size_t kWindow = 256 * 1024;
  size_t at = 0;
  do {
    const size_t length = std::min(kWindow, text.size() - at);
    const bool last = at + length >= text.size();
    xmlParseChunk(parser, text.data() + at, static_cast<int>(length), last ? 1 : 0);
    at += length;
    if (parser->instate == XML_PARSER_EOF) break;
  } while (at < text.size());
}

// The validator appends each piece of an element's text to what it holds of it with a scan of all that
// (xmlStrncat), and the parser hands a long text over in pieces (a window, or 300 bytes where the text is
// not ASCII): a text of megabytes took time that grew with its square. Past a length no real value
// reaches, the pieces of a text are kept here and handed over together, each time as much as was handed
// before (so the scans add up to about twice the text), and the rest when the text ends (at the next
// event of any other kind). Shorter texts go through piece by piece as they come, so that the findings
// of real files stay exactly as they were.
class TTextCoalescer {
public:
  // Put between the parser and the schema validator plugged into it, for the parse on this thread of a
  // text of ATextSize bytes; to be gone before the validator is unplugged.
  TTextCoalescer(xmlParserCtxtPtr parser, size_t ATextSize)
      : plugged_(*parser->sax), mine_(*parser->sax), textSize_(ATextSize) {
    if (plugged_.characters) mine_.characters = OnCharacters;
    if (plugged_.startElementNs) mine_.startElementNs = OnStartElementNs;
    if (plugged_.endElementNs) mine_.endElementNs = OnEndElementNs;
    if (plugged_.cdataBlock) mine_.cdataBlock = OnCData;
    // The parser tells blanks from text only when the two handlers differ: as plugged, so here.
    if (plugged_.ignorableWhitespace == plugged_.characters)
      mine_.ignorableWhitespace = mine_.characters;
    else if (plugged_.ignorableWhitespace)
      mine_.ignorableWhitespace = OnIgnorableWhitespace;
    if (plugged_.reference) mine_.reference = OnReference;
    if (plugged_.comment) mine_.comment = OnComment;
    if (plugged_.processingInstruction) mine_.processingInstruction = OnProcessingInstruction;
    if (plugged_.endDocument) mine_.endDocument = OnEndDocument;
    parser->sax = &mine_;
    current_ = this;
  }
  ~TTextCoalescer() { current_ = nullptr; }
  TTextCoalescer(const TTextCoalescer&) = delete;
  TTextCoalescer& operator=(const TTextCoalescer&) = delete;

private:
  static constexpr size_t kPassedThrough = size_t{1} << 16;

  void HandOver(void* ctx) {
    if (kept_.empty()) return;
    plugged_.characters(ctx, reinterpret_cast<const xmlChar*>(kept_.data()), static_cast<int>(kept_.size()));
    kept_.clear();
  }

  // The coalescer of this thread's parse, with the text in hand handed over.
  static const xmlSAXHandler& Settled(void* ctx) {
    TTextCoalescer& self = *current_;
    self.HandOver(ctx);
    self.run_ = 0;
    return self.plugged_;
  }

  static void OnCharacters(void* ctx, const xmlChar* ch, int len) {
    TTextCoalescer& self = *current_;
    if (len <= 0) return;
    self.run_ += static_cast<size_t>(len);
    if (self.run_ <= kPassedThrough) {
      self.plugged_.characters(ctx, ch, len);
      return;
    }
    // Room for the longest text the document can hold, taken at once: only what is written is ever
    // touched, and the pieces are never copied to grow.
    if (self.kept_.capacity() < self.textSize_) self.kept_.reserve(self.textSize_);
    self.kept_.append(reinterpret_cast<const char*>(ch), static_cast<size_t>(len));
    if (self.kept_.size() >= self.run_ - self.kept_.size()) self.HandOver(ctx);
  }
  static void OnStartElementNs(void* ctx, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                               int namespaces, const xmlChar** namespaceList, int attributes, int defaulted,
                               const xmlChar** attributeList) {
    Settled(ctx).startElementNs(ctx, localName, prefix, uri, namespaces, namespaceList, attributes, defaulted,
                                attributeList);
  }
  static void OnEndElementNs(void* ctx, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri) {
    Settled(ctx).endElementNs(ctx, localName, prefix, uri);
  }
  static void OnCData(void* ctx, const xmlChar* value, int len) { Settled(ctx).cdataBlock(ctx, value, len); }
  static void OnIgnorableWhitespace(void* ctx, const xmlChar* ch, int len) {
    Settled(ctx).ignorableWhitespace(ctx, ch, len);
  }
  static void OnReference(void* ctx, const xmlChar* name) { Settled(ctx).reference(ctx, name); }
  static void OnComment(void* ctx, const xmlChar* value) { Settled(ctx).comment(ctx, value); }
  static void OnProcessingInstruction(void* ctx, const xmlChar* target, const xmlChar* data) {
    Settled(ctx).processingInstruction(ctx, target, data);
  }
  static void OnEndDocument(void* ctx) { Settled(ctx).endDocument(ctx); }

  static thread_local TTextCoalescer* current_;
  const xmlSAXHandler plugged_;  // the validator's handlers, as plugged
  xmlSAXHandler mine_;
  size_t textSize_;
  size_t run_ = 0;    // length of the text in hand
  std::string kept_;  // its pieces past kPassedThrough
};

thread_local TTextCoalescer* TTextCoalescer::current_ = nullptr;

// The document type is read as the tree builder reads it (its declarations go into a document
// without content), so that the references to its entities are understood.
xmlParserCtxtPtr ParserOf(void* data) { return static_cast<TParserUser*>(data)->parser; }
void OnStartDocument(void* data) { xmlSAX2StartDocument(ParserOf(data)); }
void OnEndDocument(void* data) { xmlSAX2EndDocument(ParserOf(data)); }
void OnInternalSubset(void* data, const xmlChar* name, const xmlChar* externalId, const xmlChar* systemId) {
  xmlSAX2InternalSubset(ParserOf(data), name, externalId, systemId);
}
void OnExternalSubset(void* data, const xmlChar* name, const xmlChar* externalId, const xmlChar* systemId) {
  xmlSAX2ExternalSubset(ParserOf(data), name, externalId, systemId);
}
xmlEntityPtr OnGetEntity(void* data, const xmlChar* name) { return xmlSAX2GetEntity(ParserOf(data), name); }
xmlEntityPtr OnGetParameterEntity(void* data, const xmlChar* name) {
  return xmlSAX2GetParameterEntity(ParserOf(data), name);
}
void OnEntityDecl(void* data, const xmlChar* name, int type, const xmlChar* publicId, const xmlChar* systemId,
                  xmlChar* content) {
  xmlSAX2EntityDecl(ParserOf(data), name, type, publicId, systemId, content);
}
void OnAttributeDecl(void* data, const xmlChar* element, const xmlChar* name, int type, int def,
                     const xmlChar* defaultValue, xmlEnumerationPtr tree) {
  xmlSAX2AttributeDecl(ParserOf(data), element, name, type, def, defaultValue, tree);
}
void OnElementDecl(void* data, const xmlChar* name, int type, xmlElementContentPtr content) {
  xmlSAX2ElementDecl(ParserOf(data), name, type, content);
}
void OnNotationDecl(void* data, const xmlChar* name, const xmlChar* publicId, const xmlChar* systemId) {
  xmlSAX2NotationDecl(ParserOf(data), name, publicId, systemId);
}
void OnUnparsedEntityDecl(void* data, const xmlChar* name, const xmlChar* publicId, const xmlChar* systemId,
                          const xmlChar* notationName) {
  xmlSAX2UnparsedEntityDecl(ParserOf(data), name, publicId, systemId, notationName);
}

// A handler that builds nothing and says nothing; the data of its callbacks is a TParserUser.
xmlSAXHandler QuietHandler() {
  xmlSAXHandler sax;
  std::memset(&sax, 0, sizeof sax);
  sax.initialized = XML_SAX2_MAGIC;
  sax.serror = IgnoreStructured;
  sax.startDocument = OnStartDocument;
  sax.endDocument = OnEndDocument;
  sax.internalSubset = OnInternalSubset;
  sax.externalSubset = OnExternalSubset;
  sax.getEntity = OnGetEntity;
  sax.getParameterEntity = OnGetParameterEntity;
  sax.entityDecl = OnEntityDecl;
  sax.attributeDecl = OnAttributeDecl;
  sax.elementDecl = OnElementDecl;
  sax.notationDecl = OnNotationDecl;
  sax.unparsedEntityDecl = OnUnparsedEntityDecl;
  return sax;
}

struct TRootNamespace : TParserUser {
  std::string name;
  bool found = false;
};

void OnRootElement(void* data, const xmlChar*, const xmlChar*, const xmlChar* uri, int, const xmlChar**, int, int,
                   const xmlChar**) noexcept {
  auto* root = static_cast<TRootNamespace*>(data);
  try {
    root->name = ToString(uri);
  } catch (...) {
  }
  root->found = true;
  xmlStopParser(root->parser);
}

// The namespace of the root element, read from the first start tag alone.
std::string RootNamespaceOf(std::string_view text) {
  xmlSAXHandler sax = QuietHandler();
  sax.startElementNs = OnRootElement;
  TRootNamespace root;
  ParserPtr parser = StreamParser(text, &sax, &root);
  root.parser = parser.get();
  ParseInWindows(parser.get(), text);
  return root.name;
}

// Turns the offsets of the errors into lines, columns and file positions with one pass over the
// text up to the last of them, whatever their order.
class TOffsetPlacer {
public:
  explicit TOffsetPlacer(std::string_view text) : text_(text) {}

  std::vector<TSchemaError> Place(const std::vector<TStreamError>& raw) {
    std::vector<size_t> order(raw.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return raw[a].offset < raw[b].offset; });
    std::vector<TTextPosition> positions(raw.size());
    for (size_t i : order)
      if (raw[i].offset != kNoOffset) positions[i] = PositionOf(raw[i].offset);
    std::vector<TSchemaError> errors;
    errors.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
      TSchemaError error;
      error.Reason = raw[i].message;
      if (raw[i].offset != kNoOffset) {
        TTextPosition pos = positions[i];
        const std::string attribute = AttributeOfMessage(raw[i].message);
        if (!attribute.empty()) MoveToAttribute(attribute, pos);
        error.Line = pos.line;
        error.LinePos = pos.column;
        error.FilePos = pos.filePos;
        error.SrcText = SourceText(text_, pos.lineStart, pos.offset);
      }
      errors.push_back(std::move(error));
    }
    return errors;
  }

private:
  // The position of `offset`, which never lies behind the last one asked.
  TTextPosition PositionOf(size_t offset) {
    if (offset > cursor_.offset) MoveForward(text_, offset, cursor_);
    TTextPosition pos = cursor_;
    pos.offset = offset;
    return pos;
  }

  // The validator names the attribute at fault only in its text:
  // "Element '{ns}name', attribute '{ns}name': ...". Its local name as the text shows it, or empty.
  static std::string AttributeOfMessage(const std::string& message) {
    if (message.compare(0, 9, "Element '") != 0) return "";
    size_t close = message.find('\'', 9);
    const std::string marker = "', attribute '";
    if (close == std::string::npos || message.compare(close, marker.size(), marker) != 0) return "";
    size_t from = close + marker.size();
    size_t to = message.find('\'', from);
    if (to == std::string::npos) return "";
    std::string name = message.substr(from, to - from);
    size_t brace = name.find('}');
    return brace == std::string::npos ? name : name.substr(brace + 1);
  }

  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

  // Within the element's start tag, the attribute of that local name (cut, when long, as the text of
  // the error shows it).
  void MoveToAttribute(const std::string& localName, TTextPosition& pos) const {
    size_t p = pos.offset + 1;
    while (p < text_.size() && !IsNameEnd(text_[p])) ++p;
    size_t found = std::string_view::npos;
    while (p < text_.size() && found == std::string_view::npos) {
      while (p < text_.size() && IsBlank(text_[p])) ++p;
      if (p >= text_.size() || text_[p] == '>' || text_[p] == '/') return;
      size_t nameStart = p;
      while (p < text_.size() && !IsBlank(text_[p]) && text_[p] != '=' && text_[p] != '>') ++p;
      std::string_view name = text_.substr(nameStart, p - nameStart);
      size_t colon = name.find(':');
      const std::string_view local = colon == std::string_view::npos ? name : name.substr(colon + 1);
      if (local == localName || (local.size() > kShownValueUnits && ShownValue(local) == localName)) found = nameStart;
      while (p < text_.size() && (IsBlank(text_[p]) || text_[p] == '=')) ++p;
      if (p >= text_.size() || (text_[p] != '"' && text_[p] != '\'')) return;
      size_t end = text_.find(text_[p], p + 1);
      if (end == std::string_view::npos) return;
      p = end + 1;
    }
    if (found == std::string_view::npos) return;
    // Count forward from the element's start tag: lines may break inside a tag.
    MoveForward(text_, found, pos);
  }

  std::string_view text_;
  TTextPosition cursor_{0, 0, 1, 1, 1};
};

}  // namespace

// ---------------------------------------------------------------------------------------------

void InstallEntityLoader() { InstallLoaderOnce(); }

TXmlSchemaCollection::TXmlSchemaCollection() = default;
TXmlSchemaCollection::~TXmlSchemaCollection() = default;

std::shared_ptr<TXmlSchemaCollection> TXmlSchemaCollection::Create() {
  return std::make_shared<TXmlSchemaCollection>();
}

void TXmlSchemaCollection::Add(const std::string& path) {
  std::shared_ptr<const TCompiledSchema> schema = CompiledSchemaOf(path);
  const std::string& tns = schema->TargetNamespace();
  for (auto& held : schemas_) {
    if (held->TargetNamespace() == tns) {
      held = schema;
      return;
    }
  }
  schemas_.push_back(std::move(schema));
}

size_t TXmlSchemaCollection::Count() const { return schemas_.size(); }

uint64_t TXmlSchemaCollection::CompilationCount() { return gCompilations.load(); }

std::vector<TSchemaError> TXmlSchemaCollection::Validate(std::string_view text, bool* AWholeTextRead) const {
  if (AWholeTextRead != nullptr) *AWholeTextRead = false;
  if (schemas_.empty()) throw EXmlException("The schema collection is empty.");
  if (text.empty() || text.size() > static_cast<size_t>(INT_MAX)) throw EInvalidXml("Invalid Xml.");
  InstallLoaderOnce();
  // The schema of the root element's namespace; failing that, the first one, whose validator
  // then says that the root element is not declared.
  const TCompiledSchema* schema = schemas_.front().get();
  if (schemas_.size() > 1) {
    const std::string rootNamespace = RootNamespaceOf(text);
    for (const auto& held : schemas_) {
      if (held->TargetNamespace() == rootNamespace) {
        schema = held.get();
        break;
      }
    }
  }
  std::unique_ptr<xmlSchemaValidCtxt, ValidCtxtFree> ctxt(xmlSchemaNewValidCtxt(schema->Schema()));
  if (!ctxt) throw EXmlException("Out of memory while validating.");
  TStreamState state;
  state.text = text;
  state.skipped = ByteOrderMarkOf(text);
  xmlSchemaSetValidStructuredErrors(ctxt.get(), CollectStreamError, &state);

  xmlSAXHandler sax = QuietHandler();
  sax.startElementNs = OnStartElement;
  sax.endElementNs = OnEndElement;
  sax.characters = OnText;
  sax.ignorableWhitespace = OnText;
  sax.cdataBlock = OnText;
  ParserPtr parser = StreamParser(text, &sax, &state);
  state.parser = parser.get();
  bool valid;
  {
    std::unique_ptr<xmlSchemaSAXPlugStruct, SaxPlugFree> plug(
        xmlSchemaSAXPlug(ctxt.get(), &parser->sax, &parser->userData));
    if (!plug) throw EXmlException("Out of memory while validating.");
    TTextCoalescer coalescer(parser.get(), text.size());
    ParseInWindows(parser.get(), text);
    valid = xmlSchemaIsValid(ctxt.get()) == 1;
  }
  if (state.lost) throw EXmlException("Out of memory while collecting schema errors.");
  if (!parser->wellFormed || !parser->nsWellFormed) throw EInvalidXml("Invalid Xml.");
  if (AWholeTextRead != nullptr) *AWholeTextRead = parser->errNo != XML_ERR_USER_STOP;
  // Never a failed run without a word.
  if (!valid && state.errors.empty()) state.errors.push_back({"Internal error of the schema validator.", kNoOffset});
  return TOffsetPlacer(text).Place(state.errors);
}

}  // namespace vexo::xml
