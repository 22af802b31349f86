#include "xml/mathutils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "xml/exceptions.h"

namespace vexo::xml {

double TMathUtils::RoundTo(double AValue, int ADigit) {
  if (ADigit < -4 || ADigit > 14) throw Exception("RoundTo: digit " + std::to_string(ADigit) + " out of range -4..14");
  if (!std::isfinite(AValue)) return AValue;
  if (AValue == 0) return 0.0;

  // Fifteen significant digits: "d.dddddddddddddde±x". Worked in buffers of its own: money values
  // are rounded several times per item of a guide.
  char sci[64];
  const auto res = std::to_chars(sci, sci + sizeof sci, std::fabs(AValue), std::chars_format::scientific, 14);
  const char* e = std::find(sci, res.ptr, 'e');
  char digits[64];
  size_t count = 0;
  digits[count++] = sci[0];
  for (const char* p = sci + 2; p < e; ++p) digits[count++] = *p;
  const bool negativeExponent = e + 1 < res.ptr && e[1] == '-';
  int exponent = 0;
  std::from_chars(e + 2, res.ptr, exponent);
  if (negativeExponent) exponent = -exponent;

  // Digit i weighs 10^(exponent - i); the ones weighing at least 10^ADigit are kept.
  const int kept = exponent - ADigit + 1;
  if (kept >= static_cast<int>(count)) return AValue;  // nothing below the rounding place
  int64_t units = 0;
  for (int i = 0; i < kept; ++i) units = units * 10 + (digits[static_cast<size_t>(i)] - '0');
  if (kept >= 0 && digits[static_cast<size_t>(kept)] >= '5') ++units;
  if (units == 0) return 0.0;

  // Back through decimal text, so the result is the double nearest to the rounded decimal.
  char text[64];
  char* end = std::to_chars(text, text + 32, units).ptr;  // at most 16 digits
  *end++ = 'e';
  end = std::to_chars(end, text + sizeof text, ADigit).ptr;
  double out = 0;
  std::from_chars(text, end, out);
  return AValue < 0 ? -out : out;
}

double TMathUtils::RoundToCents(double AValue) {
  // A value whose cents lie within a millionth of a whole number (below 10^9 cents) rounds to that
  // number whatever its fifteen digits are, and the double nearest to it, which RoundTo gives, is
  // what dividing the whole number by 100 gives (both round correctly); +0 for none, as RoundTo
  // gives. Anything else, far from a cent or too large for the product to tell, goes through RoundTo.
  const double cents = std::fabs(AValue) * 100;
  if (cents < 1e9) {
    const double whole = std::nearbyint(cents);
    if (std::fabs(cents - whole) <= 1e-6) {
      if (whole == 0) return 0.0;
      const double value = whole / 100;
      return AValue < 0 ? -value : value;
    }
  }
  return RoundTo(AValue, -2);
}

}  // namespace vexo::xml
