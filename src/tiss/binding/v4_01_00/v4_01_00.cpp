// TISS 4.01.00: the classes of 4.00.00 under this unit's names, and their registration.
#include "tiss/binding/v4_01_00/v4_01_00.h"

namespace vexo::tiss {

template struct TUnitV4_00<v4_01_00::TUnitTraits>;

namespace {
const xml::TBindingClassRegistration kRegistration(v4_01_00::TUnit::kClasses);
}  // namespace

}  // namespace vexo::tiss
