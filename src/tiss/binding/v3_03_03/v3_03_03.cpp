// TISS 3.03.03: the classes of 3.03.00 under this unit's names, and their registration.
#include "tiss/binding/v3_03_03/v3_03_03.h"

namespace vexo::tiss {

template struct TUnitV3_03<v3_03_03::TUnitTraits>;

namespace {
const xml::TBindingClassRegistration kRegistration(v3_03_03::TUnit::kClasses);
}  // namespace

}  // namespace vexo::tiss
