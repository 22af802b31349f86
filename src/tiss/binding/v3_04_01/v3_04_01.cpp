// TISS 3.04.01: the classes of 3.04.00 under this unit's names, and their registration.
#include "tiss/binding/v3_04_01/v3_04_01.h"

namespace vexo::tiss {

template struct TUnitV3_04<v3_04_01::TUnitTraits>;

namespace {
const xml::TBindingClassRegistration kRegistration(v3_04_01::TUnit::kClasses);
}  // namespace

}  // namespace vexo::tiss
