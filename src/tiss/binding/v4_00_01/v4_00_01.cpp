// TISS 4.00.01: the classes of 4.00.00 under this unit's names, and their registration.
#include "tiss/binding/v4_00_01/v4_00_01.h"

namespace vexo::tiss {

template struct TUnitV4_00<v4_00_01::TUnitTraits>;

namespace {
const xml::TBindingClassRegistration kRegistration(v4_00_01::TUnit::kClasses);
}  // namespace

}  // namespace vexo::tiss
