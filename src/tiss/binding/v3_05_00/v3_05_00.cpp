// TISS 3.05.00: the classes of 3.04.00 under this unit's names, and their registration.
#include "tiss/binding/v3_05_00/v3_05_00.h"

namespace vexo::tiss {

template struct TUnitV3_04<v3_05_00::TUnitTraits>;

namespace {
const xml::TBindingClassRegistration kRegistration(v3_05_00::TUnit::kClasses);
}  // namespace

}  // namespace vexo::tiss
