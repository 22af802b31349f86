/*
 * Walks and tests the delegation blocks of shape_v2.h, picks the form block registered under one
 * of two names, and makes adapters that stand over nothing.
 */
#include "tiss/binding/shapes/shape_v2.h"

#include <string>

namespace vexo::tiss::shape {

std::shared_ptr<xml::TXmlBinding> Through(xml::TXmlBinding& ABinding, const TDelegation& ADelegation) {
  std::shared_ptr<xml::TXmlBinding> block = ABinding.shared_from_this();
  // Null names are skipped, so Blocks {nullptr, "ans:x"} goes one block deep, and each Binding
  // call inserts a missing element.
  for (TElementName name : ADelegation.Blocks)
    if (name) block = xml::BindingAs<xml::TXmlBinding>(block->Binding(name));
  return block;
}

bool BlocksExist(xml::TXmlBinding& ABinding, const TDelegation& ADelegation) {
  std::shared_ptr<xml::TXmlBinding> block = ABinding.shared_from_this();
  // An absent binding has no children to ask for, so the test fails before any step.
  if (!block->HasNode()) return false;
  for (TElementName name : ADelegation.Blocks) {
    if (!name) continue;
    // Asking an existing element for a child binding inserts nothing.
    block = xml::BindingAs<xml::TXmlBinding>(block->Binding(name));
    if (!block->HasNode()) return false;
  }
  return true;
}

std::shared_ptr<xml::TXmlBinding> Alternative(const std::shared_ptr<xml::IXmlBinding>& AForm,
                                              const TAlternative& AAlternative) {
  auto form = std::dynamic_pointer_cast<xml::TXmlBinding>(AForm);
  if (!form) return nullptr;
  TElementName name = nullptr;
  // First is tested before Second, so a form that registers both reads the First block.
  if (AAlternative.First && form->ContainBinding(AAlternative.First))
    name = AAlternative.First;
  else if (AAlternative.Second && form->ContainBinding(AAlternative.Second))
    name = AAlternative.Second;
  if (!name) return nullptr;
  // With ByLocalName set, a name such as "ans:identificacaoGuiaSADTSP" is asked as
  // "identificacaoGuiaSADTSP".
  const std::string asked = AAlternative.ByLocalName ? std::string(xml::LocalPartOf(name)) : std::string(name);
  return xml::BindingAs<xml::TXmlBinding>(form->Binding(asked));
}

std::shared_ptr<xml::IXmlBinding> MakeAbsentAdapter(const xml::TXmlBindingClass& AClass) {
  // Neither a parent element nor a parent binding: absent for good.
  return xml::TXmlBinding::CreateAbsent(AClass, "", nullptr, nullptr);
}

}  // namespace vexo::tiss::shape
