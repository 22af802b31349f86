/*
 * Turns table rows into validations, with a placeholder for any row that has no class. It also
 * gives each named validation an identity taken from its row.
 */
#include "tiss/validation/rules.h"

namespace vexo::tiss::validation {

std::shared_ptr<IValidation> BuildRule(const TRuleRow& ARow, const TRuleContext& AContext) {
  if (!ARow.Make) return TValidation::Create<TPlaceholderValidation>(ARow, AContext);
  return ARow.Make(ARow, AContext);
}

void TNamedValidation::RegisterRows(const TRuleContext& AContext) {
  for (const TRuleRow& row : FRow->Children) AddValidation(BuildRule(row, AContext));
}

std::shared_ptr<IValidationIdentity> TNamedValidation::Identity() const {
  const bool required = Required();
  // Required can be overridden to differ from the row; the schema and namespace checks always
  // answer true. A snapshot whose flag disagrees with it is therefore replaced.
  if (!FRowIdentity || FRowIdentity->Required() != required)
    FRowIdentity = TValidationIdentity::Create(FRow->Name, FRow->Description, required);
  return FRowIdentity;
}

}  // namespace vexo::tiss::validation
