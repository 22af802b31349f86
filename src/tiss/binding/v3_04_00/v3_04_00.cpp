// TISS 3.04.00: the family's classes under this unit's names, and their registration.
#include "tiss/binding/v3_04_00/v3_04_00.h"

namespace vexo::tiss {

template struct TUnitV3_04<v3_04_00::TUnitTraits>;

namespace {
const xml::TBindingClassRegistration kRegistration(v3_04_00::TUnit::kClasses);
}  // namespace

}  // namespace vexo::tiss
