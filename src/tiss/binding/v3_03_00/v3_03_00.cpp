// TISS 3.03.00: the family's classes under this unit's names, and their registration.
#include "tiss/binding/v3_03_00/v3_03_00.h"

namespace vexo::tiss {

template struct TUnitV3_03<v3_03_00::TUnitTraits>;

namespace {
const xml::TBindingClassRegistration kRegistration(v3_03_00::TUnit::kClasses);
}  // namespace

}  // namespace vexo::tiss
