/*
 * Builds date variants, reads dates from text, and prints and compares values; printing goes
 * through the general number format.
 */
#include "report/variant.h"

#include "report/numberformat.h"

namespace quelvar::report {

TVariant TVariant::Date(vexo::xml::TDateTime value) {
  TVariant v;
  v.FKind = Kind::Date;
  v.FNumber = value;
  return v;
}

TVariant TVariant::DateFromText(const std::string& text) {
  vexo::xml::TDateTime value = 0;
  if (TryParseDateText(text, value)) return Date(value);
  // Reached only after parsing fails, so an empty text becomes Empty rather than an empty Text.
  if (text.empty()) return {};
  return TVariant(text);
}

std::string TVariant::ToString() const { return FormatValue(*this, "General"); }

bool TVariant::operator==(const TVariant& other) const {
  return FKind == other.FKind && FText == other.FText && FNumber == other.FNumber;
}

}  // namespace quelvar::report
