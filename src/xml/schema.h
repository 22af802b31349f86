// XSD schema collections on libxml2. A schema file is compiled once per process and shared by
// every collection and thread that adds it; each validation runs in its own libxml2 context.
// Compiling never reads anything but local files of the schema's own folder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xml/exceptions.h"

namespace vexo::xml {

// A schema file that is missing, unreadable or does not compile. The message carries the
// compiler's own messages, one per line.
VEXO_DECLARE_EXCEPTION(ESchemaCompileError, EXmlException);

// One schema error of a validated text.
struct TSchemaError {
  std::string Reason;   // the validator's text, without its final line break
  int64_t Line = 0;     // 1-based; 0 when the validator gave no position
  int64_t LinePos = 0;  // 1-based column, in UTF-16 units, of the start tag of the element at fault
  int64_t FilePos = 0;  // 1-based position of that same point, in UTF-16 units from the start of the text
  std::string SrcText;  // the text of that line, untrimmed; for a very long line, an excerpt that
                        // begins at the element's start tag
};

class TCompiledSchema;

class TXmlSchemaCollection {
public:
  TXmlSchemaCollection();
  ~TXmlSchemaCollection();
  static std::shared_ptr<TXmlSchemaCollection> Create();

  // Adds the schema file at `path`, compiling it unless this process compiled it before.
  // A schema with the target namespace of one already added replaces it. Raises
  // ESchemaCompileError when the file is missing or does not compile.
  void Add(const std::string& path);
  size_t Count() const;

  // Every schema error of a UTF-8 text, in the validator's order, found while the text is read
  // (no document is built). The text is read as UTF-8 whatever its XML declaration says. Raises EInvalidXml "Invalid Xml." when the text is not
  // well formed and EXmlException when the collection is empty.
  // AWholeTextRead, when given, tells whether the parser read the text to its end (so that it is
  // well formed) rather than being stopped on the way.
  std::vector<TSchemaError> Validate(std::string_view text, bool* AWholeTextRead = nullptr) const;

  // Number of schema compilations this process has run, failed ones included.
  static uint64_t CompilationCount();

private:
  std::vector<std::shared_ptr<const TCompiledSchema>> schemas_;
};

using TXmlSchemaCollectionPtr = std::shared_ptr<TXmlSchemaCollection>;

// Installs the process's one libxml2 entity loader, which reads local files only (during a schema
// compilation, only files of the root schema's folder). The first schema compilation or
// validation installs it; a program may install it earlier, before it starts other threads.
void InstallEntityLoader();

}  // namespace vexo::xml
