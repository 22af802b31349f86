// What the shapes of TISS 2.01.03 to 2.02.03 add to shape.h. Those versions keep many values that
// the model interfaces place in one block one or two blocks deeper (the guide header's number, the
// council of a professional), in the enclosing element (the SP/SADT form's main guide number), or in
// whichever of two blocks the enclosing form has (its header, its OPM block).
#pragma once

#include <memory>

#include "tiss/binding/shapes/shape.h"

namespace vexo::tiss {

// A value read through up to two single blocks: Field of the block Blocks[1] of the block Blocks[0]
// of the binding. With no blocks it is the binding's own element; with a null Field the version lacks
// the value and the operation answers the absent handle named after itself. Reading through a missing
// block inserts it, as reading through the blocks' own operations does.
struct TDelegation {
  TElementName Blocks[2] = {};
  TElementName Field = nullptr;
};

// The two names under which the forms that share a block class register the block it reads through
// (the SP/SADT form "identificacaoGuiaSADTSP", the summary "identificacaoGuiaInternacao"). The first
// one the enclosing form registers wins. ByLocalName asks the form for it by its local name alone, as
// 2.02.01 to 2.02.03 do; a block that the request creates still takes the form's prefix.
struct TAlternative {
  TElementName First = nullptr, Second = nullptr;
  bool ByLocalName = false;
};

namespace shape {

// The last block of ADelegation seen from ABinding (ABinding itself when it names no block).
std::shared_ptr<xml::TXmlBinding> Through(xml::TXmlBinding& ABinding, const TDelegation& ADelegation);

// Whether every block of ADelegation exists, tested level by level: nothing is inserted.
bool BlocksExist(xml::TXmlBinding& ABinding, const TDelegation& ADelegation);

template <class T>
xml::Node<T> Delegated(xml::TXmlBinding& ABinding, const TDelegation& ADelegation, const char* AOperation) {
  if (!ADelegation.Field) return xml::TXmlBinding::InexistentNode<T>(AOperation);
  return Through(ABinding, ADelegation)->BindingNode<T>(ADelegation.Field);
}

// The list of the repeated element Field of the last block.
template <class I>
TComplexList<I> DelegatedList(xml::TXmlBinding& ABinding, const TDelegation& ADelegation) {
  if (!ADelegation.Field) return xml::TXmlBinding::InexistentComplexList<I>();
  return Through(ABinding, ADelegation)->BindingComplexList<I>(ADelegation.Field);
}

// The block of the enclosing form AForm that AAlternative names; null when the form registers neither
// name, or is gone.
std::shared_ptr<xml::TXmlBinding> Alternative(const std::shared_ptr<xml::IXmlBinding>& AForm,
                                              const TAlternative& AAlternative);

// Field of the alternative block; the absent handle named AOperation when there is no such block.
template <class T>
xml::Node<T> AlternativeField(const std::shared_ptr<xml::IXmlBinding>& AForm, const TAlternative& AAlternative,
                              TElementName AField, const char* AOperation) {
  std::shared_ptr<xml::TXmlBinding> block = Alternative(AForm, AAlternative);
  if (!block || !AField) return xml::TXmlBinding::InexistentNode<T>(AOperation);
  return block->BindingNode<T>(AField);
}

// An adapter of class AClass that stands over nothing: every operation of it answers absent. Made
// anew at each call.
std::shared_ptr<xml::IXmlBinding> MakeAbsentAdapter(const xml::TXmlBindingClass& AClass);

}  // namespace shape
}  // namespace vexo::tiss
