/*
 * Checks the report's value formatting. FormatValue is expected to show numbers with comma
 * decimals and dot thousands whatever the format code, to lay out dates in day-first order, and to
 * pass texts, booleans and empties through in their own way. IsDateFormat tells date codes from
 * number codes. TryParseDateText accepts only complete and valid date texts. DateFromText keeps
 * any text it cannot read as text. Each test is a table of cases compared against exact expected
 * strings or values.
 */
#include <gtest/gtest.h>

#include "report/numberformat.h"
#include "xml/datetime.h"

namespace quelvar::report {
namespace {

TEST(NumberFormat, ShowsValuesTheBrazilianWayWhateverTheFormatCode) {
  // One serial value holds both a day and a time of day, so the same value exercises the date, the
  // time and the combined formats below.
  const double date = vexo::xml::EncodeDate(2024, 3, 5) + vexo::xml::EncodeTime(14, 7, 9, 0);
  struct Case {
    TVariant value;
    std::string format;
    std::string shown;
  } cases[] = {
      {1234.5, "#,##0.00", "1.234,50"},
      {-1234.5, "#,##0.00", "-1.234,50"},
      {1234567.891, "#,##0.00", "1.234.567,89"},
      {2.675, "#,##0.00", "2,68"},  // rounded on the decimal text, not the binary value
      {-0.001, "#,##0.00", "0,00"},  // no "-0,00"
      {0.5, "0.00", "0,50"},
      {3, "#,##0.0000", "3,0000"},
      {12.34567, "0.0000", "12,3457"},
      {999.999, "0.00", "1000,00"},
      {7, "0", "7"},
      {0.25, "0%", "25%"},
      {1500, "\"R$ \"#,##0.00", "R$ 1.500,00"},
      {-5, "#,##0.00;(#,##0.00)", "(5,00)"},
      {0, "#,##0.00;-#,##0.00;\"zero\"", "zero"},
      {1234.5, "General", "1234,5"},
      {0.1 + 0.2, "General", "0,3"},
      {1e12, "General", "1E+12"},
      {TVariant::Date(date), "dd/mm/yyyy", "05/03/2024"},
      {TVariant::Date(date), "hh:mm:ss", "14:07:09"},
      {TVariant::Date(date), "dd/mm/yyyy hh:mm", "05/03/2024 14:07"},
      {TVariant::Date(date), "d \"de\" mmmm \"de\" yyyy", "5 de março de 2024"},
      {TVariant::Date(date), "General", "05/03/2024 14:07:09"},
      {TVariant::Date(vexo::xml::EncodeDate(2024, 3, 5)), "General", "05/03/2024"},
      {TVariant("texto"), "#,##0.00", "texto"},
      {TVariant("2024-13-01"), "dd/mm/yyyy", "2024-13-01"},  // a text stays a text
      {TVariant(true), "General", "VERDADEIRO"},
      {TVariant(), "0.00", ""},
  };
  // The loop has no index, so the format code and the value's text are streamed into the failure
  // message to name the row that failed.
  for (const auto& c : cases) EXPECT_EQ(FormatValue(c.value, c.format), c.shown) << c.format << " " << c.value.ToString();
}

TEST(NumberFormat, TellsDateFormatsFromNumberFormats) {
  EXPECT_TRUE(IsDateFormat("dd/mm/yyyy"));
  EXPECT_TRUE(IsDateFormat("hh:mm"));
  // A bracketed locale prefix ahead of the date code must not hide that it is a date format.
  EXPECT_TRUE(IsDateFormat("[$-416]d/m/yy"));
  EXPECT_FALSE(IsDateFormat("General"));
  EXPECT_FALSE(IsDateFormat("#,##0.00"));
  // Letters inside quotes are literal text, so this code counts as a number format.
  EXPECT_FALSE(IsDateFormat("\"dias\" 0"));
  EXPECT_FALSE(IsDateFormat(""));
}

TEST(NumberFormat, ReadsDatesOnlyFromDateTexts) {
  struct Case {
    std::string text;
    bool ok;
    // The fields default to zero, so rejected cases need to give only the text and false.
    int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0;
  } cases[] = {
      {"2024-03-05", true, 2024, 3, 5, 0, 0, 0},
      {" 2024-03-05 ", true, 2024, 3, 5, 0, 0, 0},
      {"2024-03-05T08:30:15", true, 2024, 3, 5, 8, 30, 15},
      {"2024-03-05 08:30", true, 2024, 3, 5, 8, 30, 0},
      {"05/03/2024", true, 2024, 3, 5, 0, 0, 0},
      {"2024-02-30", false},
      {"2023-02-29", false},
      {"2024-03-05X", false},
      {"2024-3-5", false},
      {"", false},
      {"abc", false},
      {"2024-03-05T25:00", false},
  };
  for (const auto& c : cases) {
    // The value starts at -1, which matches none of the expected dates, so a success that left it
    // unwritten would fail the comparison.
    vexo::xml::TDateTime value = -1;
    ASSERT_EQ(TryParseDateText(c.text, value), c.ok) << c.text;
    if (!c.ok) continue;
    double expected = vexo::xml::EncodeDate(c.y, c.m, c.d) + vexo::xml::EncodeTime(c.h, c.mi, c.s, 0);
    // Adding the time fraction to the day count is floating-point, so values are compared within
    // 1e-9 of a day (about 86 microseconds) rather than exactly.
    EXPECT_NEAR(value, expected, 1e-9) << c.text;
  }
}

TEST(NumberFormat, AnUnreadableDateStaysItsOwnTextNeverTheZeroDate) {
  EXPECT_EQ(TVariant::DateFromText("2024-03-05").GetKind(), TVariant::Kind::Date);
  // A two-digit year is not read as a date; the result equals the plain text variant.
  EXPECT_EQ(TVariant::DateFromText("05/03/24"), TVariant("05/03/24"));
  EXPECT_EQ(TVariant::DateFromText("").GetKind(), TVariant::Kind::Empty);
  // The unreadable text prints as itself under a date code, not as a formatted date.
  EXPECT_EQ(FormatValue(TVariant::DateFromText("00/00/0000"), "dd/mm/yyyy"), "00/00/0000");
}

}  // namespace
}  // namespace quelvar::report
