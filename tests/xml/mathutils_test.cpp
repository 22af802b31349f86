/*
 * Tests TMathUtils::RoundTo(value, digit), which rounds to a multiple of 10 to the power digit. A
 * half goes away from zero, judged on the decimal digits as written rather than on the binary
 * double just below them. The result is never negative zero, NaN and infinities pass through
 * unchanged, and digits of -5 or 15 throw while -4 and 14 work.
 */
#include "xml/mathutils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "xml/exceptions.h"

namespace vexo::xml {
namespace {

TEST(MathUtilsRoundTo, HalvesGoAwayFromZeroOnTheDigitsAsWritten) {
  struct Case {
    double value;
    int digit;
    double expected;
  };
  // A digit of -2 keeps hundredths and a digit of 2 rounds to hundreds, so 1250 gives 1300 and
  // 1249 gives 1200. At 14, 5e13 is a half and rounds up to 1e14.
  const Case cases[] = {
      {2.675, -2, 2.68},  // the double lies just below the half
      {2.665, -2, 2.67},
      {-2.675, -2, -2.68},
      {1.005, -2, 1.01},
      {-0.005, -2, -0.01},
      {0.005, -2, 0.01},
      {10, -2, 10},
      {10.0049, -2, 10},
      {1.234951, -2, 1.23},  // below the half is below the half, for either sign
      {-1.234951, -2, -1.23},
      {1.23499999, -2, 1.23},
      {0.1 + 0.2, -2, 0.3},
      {std::nextafter(2.675, 0.0), -2, 2.68},  // a sum landing a hair below the half
      {123456789012.345, -2, 123456789012.35},
      {1e20, -2, 1e20},
      {0.0001, -2, 0},
      {0.00005, -4, 0.0001},
      {-0.7, 0, -1},
      {0.5, 0, 1},
      {-0.5, 0, -1},
      {1234.5, 0, 1235},
      {1250, 2, 1300},
      {1249, 2, 1200},
      {-1250, 2, -1300},
      {4e14, 14, 4e14},
      {5e13, 14, 1e14},
      {0, -2, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TMathUtils::RoundTo(c.value, c.digit), c.expected) << c.value << " to " << c.digit;
}

// Values such as -0.004 round to zero at two places, and that zero must be positive, not -0.
TEST(MathUtilsRoundTo, NeverGivesNegativeZero) {
  for (double v : {-0.004, -0.0, -0.0049999, -1e-300})
    EXPECT_FALSE(std::signbit(TMathUtils::RoundTo(v, -2))) << v;
  EXPECT_FALSE(std::signbit(TMathUtils::RoundTo(-0.4, 0)));
}

TEST(MathUtilsRoundTo, KeepsNonFiniteValuesAndRefusesDigitsOutOfRange) {
  EXPECT_TRUE(std::isnan(TMathUtils::RoundTo(std::numeric_limits<double>::quiet_NaN(), -2)));
  EXPECT_EQ(TMathUtils::RoundTo(-std::numeric_limits<double>::infinity(), -2),
            -std::numeric_limits<double>::infinity());
  EXPECT_THROW(TMathUtils::RoundTo(1, -5), Exception);
  EXPECT_THROW(TMathUtils::RoundTo(1, 15), Exception);
  // The fifth decimal of 1.23456 is 6, so four places give 1.2346.
  EXPECT_EQ(TMathUtils::RoundTo(1.23456, -4), 1.2346);
}

}  // namespace
}  // namespace vexo::xml
