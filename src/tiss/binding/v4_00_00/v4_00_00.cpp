// TISS 4.00.00: the family's classes under this unit's names, and their registration.
#include "tiss/binding/v4_00_00/v4_00_00.h"

namespace vexo::tiss {

template struct TUnitV4_00<v4_00_00::TUnitTraits>;

namespace {
const xml::TBindingClassRegistration kRegistration(v4_00_00::TUnit::kClasses);
}  // namespace

}  // namespace vexo::tiss
