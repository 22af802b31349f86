// The XML reader under the tree builder and the formatter: expat, fed the text as UTF-8 whatever
// its declaration says, with every way to load or expand outside content shut.
#pragma once

#include <expat.h>

#include <string>

#include "xml/exceptions.h"

namespace vexo::xml::detail {

using EXmlReaderError = vexo::xml::EXmlReaderError;

// Derive from it and register the content handlers after Open(); the parser's user data is the
// session, so handlers recover the derived object with static_cast from From(data).
class ExpatSession {
public:
  ExpatSession() = default;
  ExpatSession(const ExpatSession&) = delete;
  ExpatSession& operator=(const ExpatSession&) = delete;
  virtual ~ExpatSession();

  static ExpatSession& From(void* data) { return *static_cast<ExpatSession*>(data); }

protected:
  // Creates the parser: no parameter entities, no external entity loading, entity declarations
  // refused (so nothing can expand), undefined entities and external DTDs refused.
  void Open();
  // Parses the whole text; returns when the root element has ended (see EndOfRoot) or raises
  // EXmlReaderError with the reason, line, column and an excerpt of the line.
  void ParseAll(const std::string& text) { ParseAll(text, false); }
  // The same for a text known to hold no NUL character, which is then not looked for again.
  void ParseAll(const std::string& text, bool AKnownWithoutNul);
  // Called by the end-tag handler when the root element closes: the rest of the text is not read,
  // unless ReadToTheEnd was asked for.
  void EndOfRoot();
  // Reads on after the root element, so that a text with anything but comments, instructions and
  // blanks after it is refused as the reader refuses it: for a reader that must not take the first
  // root of such a text for the whole. The handlers then see what follows the root too.
  void ReadToTheEnd() { readToEnd_ = true; }
  // The root element has closed.
  bool RootEnded() const { return done_; }
  // Stops reading with a reason of our own.
  void Refuse(const std::string& reason);
  size_t EventStart() const;
  size_t EventEnd() const;
  // Inside the document type declaration, whose comments and instructions are not content.
  bool InDoctype() const { return inDoctype_; }

  XML_Parser parser_ = nullptr;

private:
  [[noreturn]] void Fail(const std::string& text, const std::string& reason);
  [[noreturn]] void FailAt(const std::string& text, size_t offset, const std::string& reason);
  static void XMLCALL OnEntityDecl(void*, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                   const XML_Char*, const XML_Char*, const XML_Char*);
  static void XMLCALL OnSkippedEntity(void*, const XML_Char*, int);
  static int XMLCALL OnNotStandalone(void*);
  static void XMLCALL OnDoctypeStart(void*, const XML_Char*, const XML_Char*, const XML_Char*, int);
  static void XMLCALL OnDoctypeEnd(void*);

  std::string refusal_;
  bool done_ = false;
  bool readToEnd_ = false;
  bool inDoctype_ = false;
};

}  // namespace vexo::xml::detail
