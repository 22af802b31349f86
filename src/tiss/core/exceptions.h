// Exceptions of the TISS layer. Every one of them ends a validation run and reaches the user as one
// error finding carrying its message.
#pragma once

#include "xml/exceptions.h"

namespace vexo::tiss {

VEXO_DECLARE_EXCEPTION(ETissException, Exception);
// A rule asked for something it cannot have: no TUSS database, a TUSS table without an entity.
VEXO_DECLARE_EXCEPTION(EValidationException, ETissException);

}  // namespace vexo::tiss
