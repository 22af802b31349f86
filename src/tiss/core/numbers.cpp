#include "tiss/core/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "xml/utf16.h"

namespace vexo::tiss {
namespace {

// Groups of three integer digits from the right, joined by `separator` (nothing when it is empty).
std::string Group(std::string_view digits, std::string_view separator) {
  if (separator.empty() || digits.size() <= 3) return std::string(digits);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 * separator.size());
  const size_t head = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
  out.append(digits.substr(0, head));
  for (size_t i = head; i < digits.size(); i += 3) {
    out.append(separator);
    out.append(digits.substr(i, 3));
  }
  return out;
}

// |value| rounded half away from zero to `decimals` places, as the decimal digits of the scaled
// integer (|value| * 10^decimals), without leading zeros ("0" for zero).
//
// The rounding works on the shortest decimal text that reads back as the same double, not on the
// binary value: amounts come from decimal texts, and 2.675 must round as the 2.675 it was written as.
std::string ScaledDigits(double magnitude, int decimals) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific);
  // Shortest scientific form: d[.ddd]e±xx
  const std::string_view text(buf, static_cast<size_t>(res.ptr - buf));
  const size_t e_pos = text.find('e');
  std::string digits;
  for (char c : text.substr(0, e_pos))
    if (c != '.') digits.push_back(c);
  int exponent = 0;
  const std::string_view exp_text = text.substr(e_pos + 1);
  const char* exp_begin = exp_text.data() + (exp_text.front() == '+' ? 1 : 0);
  std::from_chars(exp_begin, exp_text.data() + exp_text.size(), exponent);

  // Digits kept: those before the point plus `decimals` after it.
  const long keep = static_cast<long>(exponent) + 1 + decimals;
  if (keep < 0) return "0";
  std::string kept = digits.substr(0, std::min<size_t>(static_cast<size_t>(keep), digits.size()));
  kept.resize(static_cast<size_t>(keep), '0');
  const char next = static_cast<size_t>(keep) < digits.size() ? digits[static_cast<size_t>(keep)] : '0';
  if (next >= '5') {
    // Add one unit of the last kept place, carrying to the left.
    size_t i = kept.size();
    while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
    if (i == 0)
      kept.insert(kept.begin(), '1');
    else
      ++kept[i - 1];
  }
  const size_t first = kept.find_first_not_of('0');
  return first == std::string::npos ? "0" : kept.substr(first);
}

std::string FixedText(double value, int decimals, std::string_view decimalSep, std::string_view groupSep,
                      std::string_view prefix) {
  if (std::isnan(value)) return std::string(prefix) + "NaN";
  if (std::isinf(value)) return (value < 0 ? "-" : "") + std::string(prefix) + "INF";
  std::string digits = ScaledDigits(std::fabs(value), decimals);
  // A value that rounds to zero loses its sign.
  const bool negative = std::signbit(value) && digits != "0";
  if (digits.size() < static_cast<size_t>(decimals) + 1)
    digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
  const std::string_view all(digits);
  const size_t int_len = digits.size() - static_cast<size_t>(decimals);
  std::string out = negative ? "-" : "";
  out.append(prefix);
  out.append(Group(all.substr(0, int_len), groupSep));
  if (decimals > 0) {
    out.append(decimalSep);
    out.append(all.substr(int_len));
  }
  return out;
}

}  // namespace

std::string MoneyText(double value) { return FixedText(value, 2, ".", "", ""); }

std::string DecimalTextBr(double value) { return FixedText(value, 2, ",", ".", ""); }

std::string DecimalTextBr(double value, int decimals) {
  return FixedText(value, std::clamp(decimals, 0, 15), ",", ".", "");
}

std::string CurrencyTextBr(double value) { return FixedText(value, 2, ",", ".", "R$ "); }

std::string CountText(int64_t value) {
  // The magnitude as unsigned, so that the most negative value has one too.
  const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  const std::string digits = std::to_string(magnitude);
  return (value < 0 ? "-" : "") + Group(digits, ".");
}

bool SameAmount(double a, double b) {
  if (a == b) return true;  // also equal infinities, where a - b would be NaN
  // Past here an infinity would make the tolerance infinite and match anything; NaN matches nothing.
  if (!std::isfinite(a) || !std::isfinite(b)) return false;
  const double epsilon = std::max(std::min(std::fabs(a), std::fabs(b)) * 1e-12, 1e-12);
  return std::fabs(a - b) <= epsilon;
}

int CompareVersion(std::string_view a, std::string_view b) {
  // UTF-8 byte order is code point order, which differs from UTF-16 unit order above U+FFFF; compare
  // the UTF-16 forms so that every text orders as the rules expect.
  const std::u16string ua = xml::Utf8ToUtf16(a);
  const std::u16string ub = xml::Utf8ToUtf16(b);
  const int cmp = ua.compare(ub);
  return cmp < 0 ? -1 : (cmp > 0 ? 1 : 0);
}

bool IsVersionAtLeast(std::string_view version, std::string_view bound) {
  return CompareVersion(version, bound) >= 0;
}

}  // namespace vexo::tiss
