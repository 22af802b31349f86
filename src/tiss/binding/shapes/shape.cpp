#include "tiss/binding/shapes/shape.h"

#include "xml/exceptions.h"

namespace vexo::tiss::shape {

TSimpleList SimpleList(xml::TXmlBinding& ABinding, TElementName AName) {
  if (!AName) return xml::TXmlBinding::InexistentSimpleList();
  return ABinding.BindingSimpleList(AName);
}

void ThrowNoSource(const xml::TXmlBinding& ABinding) {
  throw xml::EBindingException(std::string("Binding class \"") + ABinding.ClassName() +
                               "\" names no element for a block it answers");
}

std::shared_ptr<xml::IXmlBinding> MakeAdapter(xml::TXmlBinding& ABinding, const xml::TXmlBindingClass& AClass) {
  // No parent element: the adapter can never create an element of its own.
  return xml::TXmlBinding::CreateAbsent(AClass, "", nullptr, ABinding.shared_from_this());
}

}  // namespace vexo::tiss::shape
