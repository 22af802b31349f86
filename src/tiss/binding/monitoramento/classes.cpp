/*
 * Keeps a process-wide list of monitoring class sets, filled as each TMonitoramentoRegistration is
 * constructed, and finds the set a binding class belongs to by checking where its address falls. A
 * class can then reach a sibling class of its own unit by slot through SameUnit. A set can only be
 * found after its registration has run, which also passes its classes to the binding class
 * registry.
 */
#include "tiss/binding/monitoramento/classes.h"

#include <functional>
#include <string>
#include <vector>

#include "xml/exceptions.h"

namespace vexo::tiss {
namespace {

// A function-local static is built on first use, so registrations run from static initialisers in
// other files always find the vector ready.
std::vector<const TMonitoramentoClasses*>& Registered() {
  static std::vector<const TMonitoramentoClasses*> sets;
  return sets;
}

}  // namespace

TMonitoramentoRegistration::TMonitoramentoRegistration(const TMonitoramentoClasses& AClasses) {
  xml::TXmlBindingClassRegistry::Register(AClasses.Classes());
  Registered().push_back(&AClasses);
}

const TMonitoramentoClasses* TMonitoramentoClasses::Of(const xml::TXmlBindingClass& AClass) {
  // std::less orders pointers into different objects, which the built-in comparison does not.
  std::less<const xml::TXmlBindingClass*> before;
  for (const TMonitoramentoClasses* set : Registered())
    if (!before(&AClass, set->FClasses) && before(&AClass, set->FClasses + kSlotCount)) return set;
  return nullptr;
}

const xml::TXmlBindingClass& TMonitoramentoClasses::SameUnit(const xml::TXmlBindingClass& AOwner,
                                                             TMonitoramentoSlot ASlot) {
  const TMonitoramentoClasses* set = Of(AOwner);
  if (!set || !set->Declares(ASlot))
    throw xml::EBindingException(std::string("No monitoring class of slot ") + std::to_string(ASlot) + " beside \"" +
                                 AOwner.Name + "\"");
  return *set->Class(ASlot);
}

}  // namespace vexo::tiss
