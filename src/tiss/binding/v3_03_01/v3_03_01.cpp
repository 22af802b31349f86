// TISS 3.03.01: the classes of 3.03.00 under this unit's names, and their registration.
#include "tiss/binding/v3_03_01/v3_03_01.h"

namespace vexo::tiss {

template struct TUnitV3_03<v3_03_01::TUnitTraits>;

namespace {
const xml::TBindingClassRegistration kRegistration(v3_03_01::TUnit::kClasses);
}  // namespace

}  // namespace vexo::tiss
