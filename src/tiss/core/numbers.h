// Number texts of findings, fixes and summaries, written the same on every machine whatever its
// locale, and the two comparisons the rules make on amounts and on version texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vexo::tiss {

// Money in finding texts and in the values fixes write ("#,0.00" with "." and no grouping):
// 1234.5 -> "1234.50", -3 -> "-3.00". Rounded half away from zero on the shortest decimal text that
// reads back as the same double, so 2.675 -> "2.68" although the double lies just below the half.
// A value that rounds to zero never shows a minus sign. NaN -> "NaN", infinities -> "INF" / "-INF".
std::string MoneyText(double value);

// A count with Brazilian digit grouping ("#,0"): 10001 -> "10.001", -1234 -> "-1.234".
std::string CountText(int64_t value);

// A decimal in Brazilian form ("#,0.00"): 1234.5 -> "1.234,50"; rounding, zero and non-finite values
// as in MoneyText.
std::string DecimalTextBr(double value);
// The same with `decimals` places (0 to 15): ("#,0.0000") 1234.5 -> "1.234,5000"; 0 places give "#,0".
std::string DecimalTextBr(double value, int decimals);

// An amount in reais ("R$ #,0.00"): 1234.5 -> "R$ 1.234,50"; the minus sign comes first:
// -1234.5 -> "-R$ 1.234,50".
std::string CurrencyTextBr(double value);

// Two amounts are the same when |a - b| <= max(min(|a|, |b|) * 1e-12, 1e-12). Equal infinities are
// the same; NaN is the same as nothing.
bool SameAmount(double a, double b);

// Version texts ("3.04.00") compare as plain texts, UTF-16 unit by unit, a proper prefix being the
// smaller: negative, zero or positive as a is below, equal to or above b.
int CompareVersion(std::string_view a, std::string_view b);

// The version bounds of the rules: true when `version` is not below `bound`.
bool IsVersionAtLeast(std::string_view version, std::string_view bound);

}  // namespace vexo::tiss
