#include "xml/mathutils.h"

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

  // Fifteen significant digits: "d.dddddddddddddde±x".
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(AValue), std::chars_format::scientific, 14);
  const std::string sci(buf, res.ptr);
  const size_t e = sci.find('e');
  std::string digits = sci.substr(0, 1) + sci.substr(2, e - 2);
  const int exponent = std::stoi(sci.substr(e + 1));

  // Digit i weighs 10^(exponent - i); the ones weighing at least 10^ADigit are kept.
  const int kept = exponent - ADigit + 1;
  if (kept >= static_cast<int>(digits.size())) return AValue;  // nothing below the rounding place
  int64_t units = 0;
  for (int i = 0; i < kept; ++i) units = units * 10 + (digits[static_cast<size_t>(i)] - '0');
  if (kept >= 0 && digits[static_cast<size_t>(kept)] >= '5') ++units;
  if (units == 0) return 0.0;

  // Back through decimal text, so the result is the double nearest to the rounded decimal.
  const std::string text = std::to_string(units) + "e" + std::to_string(ADigit);
  double out = 0;
  std::from_chars(text.data(), text.data() + text.size(), out);
  return AValue < 0 ? -out : out;
}

}  // namespace vexo::xml
