// Spreadsheet number-format codes ("#,##0.00", "0.0000", "dd/mm/yyyy", "General") shown the Brazilian
// way: decimal comma, thousands dot, day before month. The machine's locale never takes part.
#pragma once

#include <string>

#include "report/variant.h"

namespace quelvar::report {

// The text a cell shows for a value under a format code. Supports "General", "@", digit placeholders
// (0 # , .), a percent sign, quoted or escaped literals, up to three sections (positive;negative;zero)
// and the date and time codes d dd ddd dddd m mm mmm mmmm yy yyyy h hh m mm s ss. Numbers are rounded
// half away from zero on their shortest decimal text, so 2.675 shows 2,68 with two decimals.
std::string FormatValue(const TVariant& value, const std::string& numberFormat);

// True when the code shows a date or a time (its first section holds d, m, y, h or s outside quotes).
bool IsDateFormat(const std::string& numberFormat);

// "yyyy-mm-dd" (optionally followed by "T" or a blank and "hh:mm" or "hh:mm:ss") or "dd/mm/yyyy"
// (optionally followed by a blank and a time), surrounding blanks ignored; false for anything else,
// including impossible dates such as 2024-02-30.
bool TryParseDateText(const std::string& text, vexo::xml::TDateTime& out);

// A number with the decimals and grouping asked, the Brazilian way: (1234.5, 2, true) -> "1.234,50".
std::string FormatNumberBr(double value, int decimals, bool grouping);

}  // namespace quelvar::report
