// Decimal rounding of money values and sums before the rules compare them.
#pragma once

namespace vexo::xml {

class TMathUtils {
public:
  // Rounds AValue to a multiple of 10^ADigit (ADigit -2: two decimals), halves away from zero.
  // The value is judged by its decimal digits as written with 15 significant digits, so binary
  // noise neither makes nor breaks a half: 2.675 gives 2.68 although its double lies just below
  // the half, and a sum that lands a hair below 2.675 rounds the same way. A result of zero is
  // always +0. ADigit must lie in -4..14; NaN and infinities come back unchanged.
  static double RoundTo(double AValue, int ADigit);
  // RoundTo(AValue, -2), bit for bit, without its decimal text for the values at or within a
  // millionth of a cent of a whole cent (below 10^7), which most amounts are.
  static double RoundToCents(double AValue);
};

}  // namespace vexo::xml
