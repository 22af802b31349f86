// What the shapes of the version units share: how an operation names its element, and the few ways
// an operation answers (a value of its own element, a child block, a list, a value of the enclosing
// element, an adapter).
//
// A shape is the C++ class of one behaviour: it implements one model interface, and each of its
// operations reads the element that a names record of the shape gives for it. The names are data of
// the version unit, handed to the object by the descriptor's factory:
//
//   constexpr TGuiasTissNames kGuiasTissNames{.GuiasConsulta = "ans:guiaConsulta", ...};
//   constinit const xml::TXmlBindingClass kTGuiasTiss{"v3_00_00.TGuiasTiss", &xml::kTXmlBinding,
//       &MakeShape<TGuiasTissShape, kGuiasTissNames>, kTGuiasTissContent};
//
// So a later version whose schema renames an element, or lacks it, declares a class on the same shape
// with other names (and, when the whole model changes, a content table of its own): no code. A class
// that gives no factory inherits its parent's, names included.
#pragma once

#include <memory>
#include <string>

#include "tiss/core/interfaces.h"
#include "xml/binding.h"

namespace vexo::tiss {

// The element an operation reads in one version, prefix included ("ans:numeroLote"); null when the
// version's schema lacks it, and the operation then answers the absent handle named after itself.
// Names records have no defaults on purpose: a unit spells out every name, nullptr included, and the
// missing-initializer warning catches one it forgot.
using TElementName = const char*;

// Where a block that an interface asks for lives in a version: in a child element of its own, or
// flat in the enclosing element, presented by an adapter of the class given (made once and kept by
// the binding that asks).
struct TBlockSource {
  TElementName Element = nullptr;
  const xml::TXmlBindingClass* Adapter = nullptr;
};

// The factory of a class on Shape that reads the elements Names gives.
// The object and its count in one allocation (one control-block type per shape, not per class).
template <class Shape, const typename Shape::Names& Names>
std::shared_ptr<xml::TXmlBinding> MakeShape() {
  return std::make_shared<Shape>(Names);
}

namespace shape {

// A value of ABinding's own element AName; the absent handle named AOperation when AName is null.
template <class T>
xml::Node<T> Field(xml::TXmlBinding& ABinding, TElementName AName, const char* AOperation) {
  if (!AName) return xml::TXmlBinding::InexistentNode<T>(AOperation);
  return ABinding.BindingNode<T>(AName);
}

// A value of the enclosing element, read as if it were the binding's own. When the version lacks the
// element, or the enclosing binding is gone, the absent handle named AOperation.
template <class T>
xml::Node<T> ParentField(const std::shared_ptr<xml::IXmlBinding>& AParent, TElementName AName, const char* AOperation) {
  auto parent = std::dynamic_pointer_cast<xml::TXmlBinding>(AParent);
  if (!AName || !parent) return xml::TXmlBinding::InexistentNode<T>(AOperation);
  return parent->BindingNode<T>(AName);
}

// Raises EBindingException: the unit's names give a block operation of ABinding's class no source.
[[noreturn]] void ThrowNoSource(const xml::TXmlBinding& ABinding);

// The single child AName as interface I.
template <class I>
std::shared_ptr<I> Child(xml::TXmlBinding& ABinding, TElementName AName) {
  if (!AName) ThrowNoSource(ABinding);
  return xml::BindingAs<I>(ABinding.Binding(AName));
}

// The occurrences of the repeated child AName; an always empty list when AName is null.
template <class I>
TComplexList<I> List(xml::TXmlBinding& ABinding, TElementName AName) {
  if (!AName) return xml::TXmlBinding::InexistentComplexList<I>();
  return ABinding.BindingComplexList<I>(AName);
}

TSimpleList SimpleList(xml::TXmlBinding& ABinding, TElementName AName);

// An adapter of class AClass over ABinding: a binding of no element (HasNode false, nothing to
// create) whose parent binding, held weakly, is ABinding.
std::shared_ptr<xml::IXmlBinding> MakeAdapter(xml::TXmlBinding& ABinding, const xml::TXmlBindingClass& AClass);

// The block ASource describes, as interface I: the child element, or the adapter over ABinding kept
// in ACache (made at the first call; later calls give the same object).
template <class I>
std::shared_ptr<I> Block(xml::TXmlBinding& ABinding, const TBlockSource& ASource, std::shared_ptr<I>& ACache) {
  if (ASource.Element) return Child<I>(ABinding, ASource.Element);
  if (!ASource.Adapter) ThrowNoSource(ABinding);
  if (!ACache) ACache = xml::BindingAs<I>(MakeAdapter(ABinding, *ASource.Adapter));
  return ACache;
}

}  // namespace shape
}  // namespace vexo::tiss
