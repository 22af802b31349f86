/*
 * Pins the text formats of the TISS number helpers. MoneyText uses a point and no grouping.
 * DecimalTextBr and CurrencyTextBr use the Brazilian comma with point grouping, and CountText
 * groups 64-bit counts. The expected texts show several rules: ties round half away from zero on
 * the decimal text, no sign remains when nothing is left after rounding, large values keep every
 * integer digit, and NaN and infinities get the XML Schema words. One test switches both the C++
 * global and the C locale to a decimal comma and restores them through LocaleGuard. SameAmount and
 * CompareVersion are each checked with both argument orders.
 */
#include "tiss/core/numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <locale>
#include <limits>

namespace vexo::tiss {
namespace {

// The infinities and NaN feed both the money table and the SameAmount table.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One input and the expected text from each of the three money helpers; the money text also labels
// a failing row.
struct MoneyCase {
  double value;
  const char* money;     // "#,0.00", "." and no grouping
  const char* decimal;   // Brazilian "#,0.00"
  const char* currency;  // "R$ #,0.00"
};

// 999.995 carries through every integer digit and into a new thousands group, giving 1.000,00. The
// double nearest 2.675 lies slightly below it, so rounding that binary value would give 2.67. The
// expected 2.68 requires rounding on the decimal text. The literal -9007199254740993.0 cannot be
// held exactly and becomes -9007199254740992, which is what its texts show.
const MoneyCase kMoneyCases[] = {
    {0, "0.00", "0,00", "R$ 0,00"},
    {12.5, "12.50", "12,50", "R$ 12,50"},
    {1234.5, "1234.50", "1.234,50", "R$ 1.234,50"},
    {1234567.8, "1234567.80", "1.234.567,80", "R$ 1.234.567,80"},
    {-3, "-3.00", "-3,00", "-R$ 3,00"},
    {-1234.5, "-1234.50", "-1.234,50", "-R$ 1.234,50"},
    {999.995, "1000.00", "1.000,00", "R$ 1.000,00"},
    {100, "100.00", "100,00", "R$ 100,00"},
    {123456, "123456.00", "123.456,00", "R$ 123.456,00"},
    // Ties round away from zero on the decimal text, not on the double just below or above it.
    {2.675, "2.68", "2,68", "R$ 2,68"},
    {2.665, "2.67", "2,67", "R$ 2,67"},
    {-2.675, "-2.68", "-2,68", "-R$ 2,68"},
    {1.005, "1.01", "1,01", "R$ 1,01"},
    {0.125, "0.13", "0,13", "R$ 0,13"},
    {0.005, "0.01", "0,01", "R$ 0,01"},
    {-0.005, "-0.01", "-0,01", "-R$ 0,01"},
    {1.234951, "1.23", "1,23", "R$ 1,23"},
    {1.2349999, "1.23", "1,23", "R$ 1,23"},
    {0.1 + 0.2, "0.30", "0,30", "R$ 0,30"},
    {9.995, "10.00", "10,00", "R$ 10,00"},
    {99.999, "100.00", "100,00", "R$ 100,00"},
    // Nothing left after rounding: no minus sign.
    {-0.0, "0.00", "0,00", "R$ 0,00"},
    {-0.004, "0.00", "0,00", "R$ 0,00"},
    {-1e-300, "0.00", "0,00", "R$ 0,00"},
    {std::numeric_limits<double>::denorm_min(), "0.00", "0,00", "R$ 0,00"},
    // Large values keep every integer digit.
    {1e15, "1000000000000000.00", "1.000.000.000.000.000,00", "R$ 1.000.000.000.000.000,00"},
    {123456789012.34, "123456789012.34", "123.456.789.012,34", "R$ 123.456.789.012,34"},
    {1e21, "1000000000000000000000.00", "1.000.000.000.000.000.000.000,00",
     "R$ 1.000.000.000.000.000.000.000,00"},
    {-9007199254740993.0, "-9007199254740992.00", "-9.007.199.254.740.992,00",
     "-R$ 9.007.199.254.740.992,00"},
    // Values that are not numbers get the XML Schema words, never digits.
    {kNaN, "NaN", "NaN", "R$ NaN"},
    {kInf, "INF", "INF", "R$ INF"},
    {-kInf, "-INF", "-INF", "-R$ INF"},
};

TEST(Numbers, MoneyTextsRoundHalfAwayOnTheDecimalText) {
  // Every row goes through all three helpers, so they must agree on one rounding rule.
  for (const auto& c : kMoneyCases) {
    EXPECT_EQ(MoneyText(c.value), c.money) << c.money;
    EXPECT_EQ(DecimalTextBr(c.value), c.decimal) << c.money;
    EXPECT_EQ(CurrencyTextBr(c.value), c.currency) << c.money;
  }
}

// The second argument sets the number of places. At four places, 0.00005 rounds half away to
// 0,0001, while -0.00004 rounds to zero and loses its sign. At zero places, 2.5 gives 3 with no
// comma.
TEST(Numbers, DecimalTextBrTakesAnyNumberOfPlaces) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {1234.5, 4, "1.234,5000"},   {0.00005, 4, "0,0001"},  {-0.00004, 4, "0,0000"},
      {2.5, 0, "3"},               {1234567.49, 0, "1.234.567"}, {1.5, 2, "1,50"},
      {1.23456789, 4, "1,2346"},   {-1000.125, 4, "-1.000,1250"},
  };
  for (const auto& c : cases) EXPECT_EQ(DecimalTextBr(c.value, c.decimals), c.text) << c.value;
}

TEST(Numbers, MoneyTextOfTheLargestDoubleHasAllItsDigits) {
  const std::string text = MoneyText(std::numeric_limits<double>::max());
  // The largest double is about 1.7976931348623157e308, so its integer part has 309 digits; with
  // ".00" the text has 312 characters.
  EXPECT_EQ(text.size(), 309u + 3u);
  EXPECT_EQ(text.substr(0, 17), "17976931348623157");
  EXPECT_EQ(text.substr(text.size() - 4), "0.00");
  // For the negative end, only the leading sign is checked.
  EXPECT_EQ(MoneyText(-std::numeric_limits<double>::max())[0], '-');
}

// Decimal comma and grouping point in the C++ global locale, as a Brazilian desktop would have them.
struct CommaPunct : std::numpunct<char> {
  // These std::numpunct overrides make the comma the decimal point and the point the thousands
  // separator; the grouping "\3" makes groups of three digits.
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

// Saves the C++ global locale and the C locale name on construction and restores both on
// destruction, so the change made by a test does not reach later tests.
class LocaleGuard {
public:
  // setlocale with nullptr only queries the current name. The name is copied into a std::string
  // because a later setlocale call may overwrite the buffer it returned.
  LocaleGuard() : cpp_(std::locale()), c_(std::setlocale(LC_ALL, nullptr)) {}
  ~LocaleGuard() {
    std::locale::global(cpp_);
    std::setlocale(LC_ALL, c_.c_str());
  }

private:
  std::locale cpp_;
  std::string c_;
};

TEST(Numbers, TextsAreTheSameUnderAnyLocale) {
  // The guard is built before any change, so it captures the original locales.
  LocaleGuard guard;
  // The new std::locale takes ownership of the CommaPunct facet.
  std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
  // The C locale too, where the machine has one with a decimal comma.
  if (std::setlocale(LC_ALL, "pt_BR.UTF-8") == nullptr) std::setlocale(LC_ALL, "de_DE.UTF-8");
  // If neither named C locale exists, the C locale stays as it was and only the C++ global locale
  // differs for these checks.
  EXPECT_EQ(MoneyText(1234.5), "1234.50");
  // -0.125 is a tie and rounds away from zero to -0.13, with a point whatever the locale.
  EXPECT_EQ(MoneyText(-0.125), "-0.13");
  EXPECT_EQ(CurrencyTextBr(1234.5), "R$ 1.234,50");
  EXPECT_EQ(CountText(1234567), "1.234.567");
}

TEST(Numbers, CountsAreGroupedByThousandsWithAPoint) {
  struct Case {
    int64_t value;
    const char* text;
  };
  // The int64 extremes check grouping at 19 digits. The minimum, whose magnitude does not fit in
  // int64_t, must still get its full text.
  const Case cases[] = {
      {0, "0"},
      {7, "7"},
      {100, "100"},
      {101, "101"},
      {999, "999"},
      {1000, "1.000"},
      {10000, "10.000"},
      {10001, "10.001"},
      {123456, "123.456"},
      {1234567, "1.234.567"},
      {-1, "-1"},
      {-1234, "-1.234"},
      {-123456, "-123.456"},
      {std::numeric_limits<int64_t>::max(), "9.223.372.036.854.775.807"},
      {std::numeric_limits<int64_t>::min(), "-9.223.372.036.854.775.808"},
  };
  for (const auto& c : cases) EXPECT_EQ(CountText(c.value), c.text);
}

TEST(Numbers, AmountsAreTheSameWithinTheRelativeTolerance) {
  struct Case {
    double a, b;
    bool same;
  };
  // The rows bracket the tolerance from both sides. At zero, 1e-12 apart counts as the same and
  // 2e-12 does not. At a million, 1e-7 apart counts as the same and 1e-5 does not. NaN is never
  // the same as anything, itself included, while equal infinities are.
  const Case cases[] = {
      {0, 0, true},
      {0, -0.0, true},
      {100.10, 100.1, true},
      {0.1 + 0.2, 0.3, true},
      {10.00, 10.01, false},
      {0, 1e-12, true},
      {0, 2e-12, false},
      {1e6, 1e6 + 1e-7, true},
      {1e6, 1e6 + 1e-5, false},
      {-5.5, -5.5, true},
      {-5.5, 5.5, false},
      {kInf, kInf, true},
      {-kInf, -kInf, true},
      {kInf, -kInf, false},
      {kInf, 1e308, false},
      {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(), false},
      {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), true},
      {kNaN, kNaN, false},
      {kNaN, 0, false},
      {0, kNaN, false},
  };
  // Each pair is checked in both orders, so SameAmount must be symmetric.
  for (const auto& c : cases) {
    EXPECT_EQ(SameAmount(c.a, c.b), c.same) << c.a << " vs " << c.b;
    EXPECT_EQ(SameAmount(c.b, c.a), c.same) << c.b << " vs " << c.a;
  }
}

TEST(Numbers, VersionTextsCompareAsPlainTexts) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  };
  // Texts compare character by character. "3.10.00" is above "3.04.00" because '1' follows '0',
  // and " 4.00.00" is below "3.00.00" because a space orders before the digits.
  const Case cases[] = {
      {"3.04.00", "3.04.00", 0},
      {"3.03.03", "3.04.00", -1},
      {"2.02.03", "3.00.00", -1},
      {"4.01.00", "3.04.00", 1},
      {"3.10.00", "3.04.00", 1},
      {"1.06.00", "3.00.00", -1},
      {"3.04", "3.04.00", -1},  // a proper prefix is the smaller
      {"", "3.00.00", -1},
      {"", "", 0},
      {" 4.00.00", "3.00.00", -1},  // no trimming
      {"4.00.00a", "4.00.00", 1},
      // Above U+FFFF a character is two UTF-16 units that order below U+E000..U+FFFF.
      {"3.\xF0\x9F\x98\x80", "3.\xEF\xBC\x90", -1},
  };
  // Results must be exactly -1, 0 or 1. Swapping the arguments must flip the sign.
  // IsVersionAtLeast must be true exactly when the first text orders at or above the second.
  for (const auto& c : cases) {
    EXPECT_EQ(CompareVersion(c.a, c.b), c.order) << c.a << " vs " << c.b;
    EXPECT_EQ(CompareVersion(c.b, c.a), -c.order) << c.b << " vs " << c.a;
    EXPECT_EQ(IsVersionAtLeast(c.a, c.b), c.order >= 0) << c.a << " vs " << c.b;
  }
}

}  // namespace
}  // namespace vexo::tiss
