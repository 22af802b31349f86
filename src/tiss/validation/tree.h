// The validation trees as data: every validation of the program, its dotted name, caption, required
// flag and class, in the order the validations run and are listed. The dotted names are the keys of the
// settings and of the findings, so they never change.
#pragma once

#include <span>

#include "tiss/validation/rules.h"

namespace vexo::tiss::validation {

// The three roots in the validator's order: "tiss.mensagem", "tiss.monitoramento", "tiss.qualidade".
std::span<const TRuleRow> TissValidatorRoots();

}  // namespace vexo::tiss::validation
