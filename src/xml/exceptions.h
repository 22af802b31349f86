// Exception families of the XML layer. Every exception carries its finished message text.
#pragma once

#include <stdexcept>
#include <string>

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
VEXO_DECLARE_EXCEPTION(EInvalidXml, EXmlException);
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

// Stands alone, outside the XML family.
VEXO_DECLARE_EXCEPTION(EXmlWriterError, Exception);

}  // namespace xml
}  // namespace vexo
