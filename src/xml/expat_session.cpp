#include "xml/expat_session.h"

#include <algorithm>

#include "xml/exceptions.h"
#include "xml/utf16.h"

namespace vexo::xml::detail {

ExpatSession::~ExpatSession() {
  if (parser_) XML_ParserFree(parser_);
}

void ExpatSession::Open() {
  // The text is UTF-8 already (files pass through the code page first); naming the encoding here
  // keeps a declared encoding from decoding it a second time.
  parser_ = XML_ParserCreate("UTF-8");
  if (!parser_) throw EBindingException("Out of memory creating the XML reader.");
  XML_SetUserData(parser_, this);
  XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
  XML_SetEntityDeclHandler(parser_, &ExpatSession::OnEntityDecl);
  XML_SetSkippedEntityHandler(parser_, &ExpatSession::OnSkippedEntity);
  XML_SetNotStandaloneHandler(parser_, &ExpatSession::OnNotStandalone);
  XML_SetDoctypeDeclHandler(parser_, &ExpatSession::OnDoctypeStart, &ExpatSession::OnDoctypeEnd);
}

void ExpatSession::ParseAll(const std::string& text, bool AKnownWithoutNul) {
  // Expat reads a text that starts like UTF-16 ("<" and a NUL, a NUL and "<", or a UTF-16 byte-order
  // mark) as UTF-16, whatever encoding it was told. A UTF-8 XML text never holds a NUL nor starts
  // with those bytes: refused here, before expat could read it as something else.
  const bool utf16Mark = text.size() >= 2 && ((text[0] == '\xFE' && text[1] == '\xFF') ||
                                              (text[0] == '\xFF' && text[1] == '\xFE'));
  const size_t nul = utf16Mark ? 0 : (AKnownWithoutNul ? std::string::npos : text.find('\0'));
  if (nul != std::string::npos) FailAt(text, nul, XML_ErrorString(XML_ERROR_INVALID_TOKEN));
  // Fed in slices so texts beyond the reader's int length work; the reader keeps partial tokens. The
  // reader copies each slice into a buffer of its own: a small slice keeps that copy small.
  constexpr size_t kSlice = size_t{1} << 20;
  size_t pos = 0;
  for (;;) {
    size_t len = std::min(kSlice, text.size() - pos);
    bool final = pos + len >= text.size();
    XML_Status status = XML_Parse(parser_, text.data() + pos, static_cast<int>(len), final);
    if (status != XML_STATUS_OK) {
      if (done_ && !readToEnd_ && XML_GetErrorCode(parser_) == XML_ERROR_ABORTED) return;
      Fail(text, refusal_.empty() ? XML_ErrorString(XML_GetErrorCode(parser_)) : refusal_);
    }
    pos += len;
    if (done_ && (!readToEnd_ || final)) return;
    if (final) Fail(text, XML_ErrorString(XML_ERROR_NO_ELEMENTS));
  }
}

void ExpatSession::EndOfRoot() {
  done_ = true;
  if (!readToEnd_) XML_StopParser(parser_, XML_FALSE);
}

void ExpatSession::Refuse(const std::string& reason) {
  if (refusal_.empty()) refusal_ = reason;
  XML_StopParser(parser_, XML_FALSE);
}

size_t ExpatSession::EventStart() const { return static_cast<size_t>(XML_GetCurrentByteIndex(parser_)); }

size_t ExpatSession::EventEnd() const {
  return EventStart() + static_cast<size_t>(XML_GetCurrentByteCount(parser_));
}

void ExpatSession::Fail(const std::string& text, const std::string& reason) {
  XML_Index index = XML_GetCurrentByteIndex(parser_);
  FailAt(text, index < 0 ? text.size() : std::min(static_cast<size_t>(index), text.size()), reason);
}

void ExpatSession::FailAt(const std::string& text, size_t offset, const std::string& reason) {
  LineIndex lines(text);
  int64_t line = lines.LineOf(offset);
  int64_t column = lines.ColumnOf(offset);
  // A short excerpt of the line around the position, control characters shown as blanks.
  std::string_view lineText = lines.LineText(line);
  size_t from = column > 41 ? Utf8OffsetOfUnit(lineText, static_cast<size_t>(column - 41)) : 0;
  std::string excerpt = Utf16Left(lineText.substr(from), 80);
  for (char& c : excerpt)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  throw EXmlReaderError(reason + " (line " + std::to_string(line) + ", column " + std::to_string(column) +
                            "): " + excerpt,
                        reason, offset, line, column);
}

// No entity is ever declared, so none can expand (nested entities could grow without bound).
void XMLCALL ExpatSession::OnEntityDecl(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                        const XML_Char*, const XML_Char*, const XML_Char*) {
  From(data).Refuse("Entity declarations are not allowed");
}

// An entity that might live in an external DTD, which is never read: it is undefined here.
void XMLCALL ExpatSession::OnSkippedEntity(void* data, const XML_Char*, int) {
  From(data).Refuse(XML_ErrorString(XML_ERROR_UNDEFINED_ENTITY));
}

// A document type with an external part (never read) would leave entity references in attribute
// values silently unexpanded: such documents are refused.
int XMLCALL ExpatSession::OnNotStandalone(void* data) {
  ExpatSession& s = From(data);
  if (s.refusal_.empty()) s.refusal_ = "External document type definitions are not read";
  return XML_STATUS_ERROR;
}

void XMLCALL ExpatSession::OnDoctypeStart(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  From(data).inDoctype_ = true;
}

void XMLCALL ExpatSession::OnDoctypeEnd(void* data) { From(data).inDoctype_ = false; }

}  // namespace vexo::xml::detail
