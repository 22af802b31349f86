// Exception families of the XML layer. Every exception carries its finished message text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace vexo {

// Root of every exception the program raises on purpose.
class Exception : public std::runtime_error {
public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
  virtual std::string ClassName() const { return "Exception"; }
};

#define VEXO_DECLARE_EXCEPTION(Name, Base)                                    \
  class Name : public Base {                                                 \
  public:                                                                    \
    explicit Name(const std::string& message) : Base(message) {}             \
    std::string ClassName() const override { return #Name; }                 \
  }

// A cast of a node or binding to an interface it does not support.
VEXO_DECLARE_EXCEPTION(EInvalidCast, Exception);
// An index outside a list.
VEXO_DECLARE_EXCEPTION(EListIndexOutOfBounds, Exception);

namespace xml {

VEXO_DECLARE_EXCEPTION(EXmlException, Exception);
VEXO_DECLARE_EXCEPTION(EEmptyXml, EXmlException);
// A text that is not well formed (or not valid against the schemas it was checked with) asked for its
// document or tree. The message is the same for every text; the first finding's reason, line and column
// (UTF-16 units) travel with it, for a caller that tells where the text is broken.
class EInvalidXml : public EXmlException {
public:
  explicit EInvalidXml(const std::string& message) : EXmlException(message) {}
  EInvalidXml(const std::string& message, std::string reason, int64_t line, int64_t column)
      : EXmlException(message), FReason(std::move(reason)), FLine(line), FColumn(column) {}
  std::string ClassName() const override { return "EInvalidXml"; }
  // Empty, with line and column 0, when it was raised without a finding.
  const std::string& Reason() const { return FReason; }
  int64_t Line() const { return FLine; }
  int64_t Column() const { return FColumn; }

private:
  std::string FReason;
  int64_t FLine = 0;
  int64_t FColumn = 0;
};
VEXO_DECLARE_EXCEPTION(EXmlConversionError, EXmlException);
VEXO_DECLARE_EXCEPTION(EBindingException, EXmlException);
// A value read from or written to an element that the file's version lacks; Tag names it.
class EInexistentBinding : public EBindingException {
public:
  explicit EInexistentBinding(const std::string& ATag)
      : EBindingException("Binding \"" + ATag + "\" not exists."), FTag(ATag) {}
  std::string ClassName() const override { return "EInexistentBinding"; }
  const std::string& Tag() const { return FTag; }

private:
  std::string FTag;
};

// A text the reader refuses (not well formed, or holding what the program never reads): its reason,
// the byte offset where the reader stopped and that place as a 1-based line and UTF-16 column, for a
// caller that reports the refusal in its own words or as a finding.
class EXmlReaderError : public EBindingException {
public:
  EXmlReaderError(const std::string& message, std::string reason, size_t offset, int64_t line, int64_t column)
      : EBindingException(message), FReason(std::move(reason)), FOffset(offset), FLine(line), FColumn(column) {}
  const std::string& Reason() const { return FReason; }
  size_t Offset() const { return FOffset; }
  int64_t Line() const { return FLine; }
  int64_t Column() const { return FColumn; }

private:
  std::string FReason;
  size_t FOffset;
  int64_t FLine;
  int64_t FColumn;
};

// Stands alone, outside the XML family.
VEXO_DECLARE_EXCEPTION(EXmlWriterError, Exception);

}  // namespace xml
}  // namespace vexo
