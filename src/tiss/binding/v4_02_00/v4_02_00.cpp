// TISS 4.02.00: the classes of 4.00.00 under this unit's names, and their registration.
#include "tiss/binding/v4_02_00/v4_02_00.h"

namespace vexo::tiss {

template struct TUnitV4_00<v4_02_00::TUnitTraits>;

namespace {
const xml::TBindingClassRegistration kRegistration(v4_02_00::TUnit::kClasses);
}  // namespace

}  // namespace vexo::tiss
