#include "xml/schema.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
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

std::string QualifiedName(const xmlChar* name, const xmlNs* ns) {
  std::string qname = ToString(name);
  if (ns != nullptr && ns->prefix != nullptr) qname = ToString(ns->prefix) + ":" + qname;
  return qname;
}
std::string QualifiedName(const xmlNode* n) { return QualifiedName(n->name, n->ns); }

// Finds the start tags of a document's elements in the text it was parsed from. It walks the
// tree in document order alongside the start tags of the text, forwards only, counting lines and
// UTF-16 units as it goes, so that any number of errors costs one pass over the text. It keeps
// the open ancestors of the last element it reached, for the errors that the validator reports
// when it leaves an element.
class TStartTagLocator {
public:
  TStartTagLocator(xmlDocPtr doc, std::string_view text)
      : doc_(doc), text_(text), next_(xmlDocGetRootElement(doc)) {}

  bool Locate(const xmlNode* element, TTextPosition& out) {
    if (element == nullptr || element->type != XML_ELEMENT_NODE) return false;
    for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
      if (it->first == element) {
        out = it->second;
        return true;
      }
    }
    if (lost_ || !InDocumentTree(element)) return false;
    State saved = state_;
    auto savedOpen = open_;
    const xmlNode* savedNext = next_;
    while (next_ != nullptr) {
      size_t at = 0;
      if (!NextStartTag(at)) break;
      AdvanceTo(at);
      std::string name = QualifiedName(next_);
      if (at + 1 + name.size() >= text_.size() || text_.compare(at + 1, name.size(), name) != 0 ||
          !IsNameEnd(text_[at + 1 + name.size()])) {
        lost_ = true;  // the text and the tree disagree: stop trusting the walk
        return false;
      }
      TTextPosition pos{at, state_.lineStart, state_.line, state_.units + 1, state_.totalUnits + 1};
      while (!open_.empty() && open_.back().first != next_->parent) open_.pop_back();
      open_.emplace_back(next_, pos);
      const xmlNode* reached = next_;
      next_ = NextElement(reached);
      if (reached == element) {
        out = pos;
        return true;
      }
    }
    // Behind the walk and not an open ancestor (the validator does not report so, but a walk
    // to the end found nothing): leave the walk where it was, and give up after a few.
    state_ = saved;
    open_ = std::move(savedOpen);
    next_ = savedNext;
    if (++missedPasses_ >= 3) lost_ = true;
    return false;
  }

private:
  struct State {
    size_t scan = 0;     // where the search for the next start tag goes on
    size_t counted = 0;  // bytes before this offset are counted below
    size_t lineStart = 0;
    int64_t line = 1;
    int64_t units = 0;       // UTF-16 units from the line start to `counted`
    int64_t totalUnits = 0;  // UTF-16 units from the start of the text to `counted`
  };

  bool InDocumentTree(const xmlNode* n) const {
    while (n != nullptr && n->type == XML_ELEMENT_NODE) n = n->parent;
    return n == reinterpret_cast<const xmlNode*>(doc_);
  }

  static const xmlNode* FirstElement(const xmlNode* n) {
    while (n != nullptr && n->type != XML_ELEMENT_NODE) n = n->next;
    return n;
  }

  // The element after `n` in document order; elements inside entity references are not in the
  // text as tags, so the walk does not enter them.
  static const xmlNode* NextElement(const xmlNode* n) {
    if (const xmlNode* child = FirstElement(n->children)) return child;
    while (n != nullptr && n->type == XML_ELEMENT_NODE) {
      if (const xmlNode* sibling = FirstElement(n->next)) return sibling;
      n = n->parent;
    }
    return nullptr;
  }

  size_t SkipDeclaration(size_t p) const {
    int depth = 0;
    char quote = 0;
    for (size_t i = p + 2; i < text_.size(); ++i) {
      char c = text_[i];
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (c == '<' && text_.compare(i, 4, "<!--") == 0) {
        size_t end = text_.find("-->", i + 4);
        if (end == std::string_view::npos) return text_.size();
        i = end + 2;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '[') {
        ++depth;
      } else if (c == ']') {
        --depth;
      } else if (c == '>' && depth <= 0) {
        return i + 1;
      }
    }
    return text_.size();
  }

  size_t SkipPast(size_t from, const char* terminator) const {
    size_t end = text_.find(terminator, from);
    return end == std::string_view::npos ? text_.size() : end + std::strlen(terminator);
  }

  bool NextStartTag(size_t& at) {
    size_t p = state_.scan;
    while (p < text_.size()) {
      const void* hit = std::memchr(text_.data() + p, '<', text_.size() - p);
      if (hit == nullptr) break;
      p = static_cast<size_t>(static_cast<const char*>(hit) - text_.data());
      if (p + 1 >= text_.size()) break;
      char c = text_[p + 1];
      if (c == '/') {
        p += 2;
      } else if (c == '?') {
        p = SkipPast(p + 2, "?>");
      } else if (c == '!') {
        if (text_.compare(p, 4, "<!--") == 0) {
          p = SkipPast(p + 4, "-->");
        } else if (text_.compare(p, 9, "<![CDATA[") == 0) {
          p = SkipPast(p + 9, "]]>");
        } else {
          p = SkipDeclaration(p);
        }
      } else {
        at = p;
        state_.scan = p + 1;
        return true;
      }
    }
    state_.scan = text_.size();
    return false;
  }

  // Counts lines and UTF-16 units up to `offset`. CR LF, a lone LF and a lone CR each end a line.
  void AdvanceTo(size_t offset) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text_.data());
    for (size_t i = state_.counted; i < offset; ++i) {
      unsigned char c = bytes[i];
      if (c == '\n' || c == '\r') {
        if (!(c == '\n' && i > 0 && bytes[i - 1] == '\r')) ++state_.line;
        state_.lineStart = i + 1;
        state_.units = 0;
        ++state_.totalUnits;
      } else if ((c & 0xC0) != 0x80) {
        int w = c >= 0xF0 ? 2 : 1;
        state_.units += w;
        state_.totalUnits += w;
      }
    }
    state_.counted = std::max(state_.counted, offset);
  }

  xmlDocPtr doc_;
  std::string_view text_;
  const xmlNode* next_;
  State state_;
  std::vector<std::pair<const xmlNode*, TTextPosition>> open_;
  bool lost_ = false;
  int missedPasses_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Turning the validator's errors into positioned errors

struct TRawError {
  std::string message;
  const xmlNode* node = nullptr;
  int line = 0;
};

struct TRawErrors {
  std::vector<TRawError> list;
  bool lost = false;
};

void CollectValidationError(void* data, xmlErrorPtr error) noexcept {
  auto* errors = static_cast<TRawErrors*>(data);
  try {
    if (error == nullptr || error->level == XML_ERR_WARNING) return;
    TRawError raw;
    raw.message = ToString(reinterpret_cast<const xmlChar*>(error->message));
    while (!raw.message.empty() && (raw.message.back() == '\n' || raw.message.back() == '\r' ||
                                    raw.message.back() == ' ')) {
      raw.message.pop_back();
    }
    raw.node = static_cast<const xmlNode*>(error->node);
    raw.line = error->line;
    errors->list.push_back(std::move(raw));
  } catch (...) {
    errors->lost = true;  // called from C: report it once back in C++
  }
}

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

class TErrorPlacer {
public:
  TErrorPlacer(xmlDocPtr doc, std::string_view text) : text_(text), locator_(doc, text) {}

  TSchemaError Place(const TRawError& raw) {
    TSchemaError error;
    error.Reason = raw.message;
    const xmlNode* node = raw.node;
    std::string attribute;
    if (node != nullptr && node->type == XML_ATTRIBUTE_NODE) {
      attribute = ToString(node->name);
      node = node->parent;
    } else if (node != nullptr && node->type != XML_ELEMENT_NODE) {
      node = node->parent;
    } else {
      attribute = AttributeOfMessage(raw.message);
    }
    TTextPosition pos;
    if (locator_.Locate(node, pos)) {
      if (!attribute.empty()) MoveToAttribute(node, attribute, pos);
      error.Line = pos.line;
      error.LinePos = pos.column;
      error.FilePos = pos.filePos;
      error.SrcText = SourceText(text_, pos.lineStart, pos.offset);
      return error;
    }
    PlaceByLine(node, raw.line, error);
    return error;
  }

private:
  // The validator names the attribute at fault only in its text:
  // "Element '{ns}name', attribute '{ns}name': ...". Its local name, or empty.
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

  // Within the element's start tag, the attribute of that local name.
  void MoveToAttribute(const xmlNode* element, const std::string& localName, TTextPosition& pos) {
    size_t p = pos.offset + 1 + QualifiedName(element).size();
    size_t found = std::string_view::npos;
    while (p < text_.size() && found == std::string_view::npos) {
      while (p < text_.size() && IsBlank(text_[p])) ++p;
      if (p >= text_.size() || text_[p] == '>' || text_[p] == '/') return;
      size_t nameStart = p;
      while (p < text_.size() && !IsBlank(text_[p]) && text_[p] != '=' && text_[p] != '>') ++p;
      std::string_view name = text_.substr(nameStart, p - nameStart);
      size_t colon = name.find(':');
      if ((colon == std::string_view::npos ? name : name.substr(colon + 1)) == localName) found = nameStart;
      while (p < text_.size() && (IsBlank(text_[p]) || text_[p] == '=')) ++p;
      if (p >= text_.size() || (text_[p] != '"' && text_[p] != '\'')) return;
      size_t end = text_.find(text_[p], p + 1);
      if (end == std::string_view::npos) return;
      p = end + 1;
    }
    if (found == std::string_view::npos) return;
    // Count forward from the element's start tag: lines may break inside a tag.
    for (size_t i = pos.offset; i < found; ++i) {
      unsigned char c = static_cast<unsigned char>(text_[i]);
      if (c == '\n' || c == '\r') {
        if (!(c == '\n' && i > 0 && text_[i - 1] == '\r')) ++pos.line;
        pos.lineStart = i + 1;
        pos.column = 1;
        ++pos.filePos;
      } else if ((c & 0xC0) != 0x80) {
        int w = c >= 0xF0 ? 2 : 1;
        pos.column += w;
        pos.filePos += w;
      }
    }
    pos.offset = found;
  }

  // When the walk cannot place an element (it lies in an entity's content), the validator's line
  // and the first start tag of that name on it.
  void PlaceByLine(const xmlNode* node, int rawLine, TSchemaError& error) {
    int64_t line = node != nullptr ? xmlGetLineNo(const_cast<xmlNode*>(node)) : rawLine;
    if (line <= 0) line = rawLine;
    if (line <= 0) return;
    if (!lines_) lines_.emplace(text_);
    if (line > lines_->LineCount()) return;
    size_t lineStart = lines_->LineStart(line);
    std::string_view lineText = lines_->LineText(line);
    size_t offset = lineStart;
    if (node != nullptr) {
      std::string tag = "<";
      tag += QualifiedName(node);
      size_t found = lineText.find(tag);
      if (found != std::string_view::npos) offset = lineStart + found;
    }
    error.Line = line;
    error.LinePos = lines_->ColumnOf(offset);
    error.FilePos = UnitsBefore(offset) + 1;
    error.SrcText = SourceText(text_, lineStart, offset);
  }

  int64_t UnitsBefore(size_t offset) {
    if (offset < unitsAt_) {
      unitsAt_ = 0;
      units_ = 0;
    }
    units_ += static_cast<int64_t>(Utf16Length(text_.substr(unitsAt_, offset - unitsAt_)));
    unitsAt_ = offset;
    return units_;
  }

  std::string_view text_;
  TStartTagLocator locator_;
  std::optional<LineIndex> lines_;
  size_t unitsAt_ = 0;
  int64_t units_ = 0;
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

std::vector<TSchemaError> TXmlSchemaCollection::Validate(std::string_view text) const {
  InstallLoaderOnce();
  if (text.size() > static_cast<size_t>(INT_MAX)) throw EInvalidXml("Invalid Xml.");
  DocPtr doc(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8",
                           XML_PARSE_NONET | XML_PARSE_BIG_LINES | XML_PARSE_HUGE | XML_PARSE_IGNORE_ENC |
                               XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!doc || xmlDocGetRootElement(doc.get()) == nullptr) throw EInvalidXml("Invalid Xml.");
  return Validate(doc.get(), text);
}

std::vector<TSchemaError> TXmlSchemaCollection::Validate(xmlDocPtr doc, std::string_view text) const {
  if (schemas_.empty()) throw EXmlException("The schema collection is empty.");
  if (doc == nullptr) throw EInvalidXml("Invalid Xml.");
  InstallLoaderOnce();
  // The schema of the root element's namespace; failing that, the first one, whose validator
  // then says that the root element is not declared.
  const TCompiledSchema* schema = schemas_.front().get();
  xmlNodePtr root = xmlDocGetRootElement(doc);
  std::string rootNamespace = root != nullptr && root->ns != nullptr ? ToString(root->ns->href) : "";
  for (const auto& held : schemas_) {
    if (held->TargetNamespace() == rootNamespace) {
      schema = held.get();
      break;
    }
  }
  TRawErrors raw;
  std::unique_ptr<xmlSchemaValidCtxt, ValidCtxtFree> ctxt(xmlSchemaNewValidCtxt(schema->Schema()));
  if (!ctxt) throw EXmlException("Out of memory while validating.");
  xmlSchemaSetValidStructuredErrors(ctxt.get(), CollectValidationError, &raw);
  int rc = xmlSchemaValidateDoc(ctxt.get(), doc);
  if (raw.lost) throw EXmlException("Out of memory while collecting schema errors.");
  // Never a failed run without a word.
  if (rc != 0 && raw.list.empty()) raw.list.push_back({"Internal error of the schema validator.", nullptr, 0});

  std::vector<TSchemaError> errors;
  errors.reserve(raw.list.size());
  TErrorPlacer placer(doc, text);
  for (const auto& r : raw.list) errors.push_back(placer.Place(r));
  return errors;
}

}  // namespace vexo::xml
