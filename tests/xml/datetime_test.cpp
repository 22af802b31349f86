/*
 * Checks the date and time helpers, which count whole days from 30 December 1899 as day zero and
 * convert both ways. Impossible dates and times are refused, either by a false return from the Try
 * forms or by an exception from EncodeDate.
 */
#include "xml/datetime.h"

#include <gtest/gtest.h>

#include "xml/exceptions.h"

namespace vexo::xml {
namespace {

TEST(DateTime, CountsDaysFromTheZeroDate) {
  struct Case {
    int y, m, d;
    double days;
  };
  // 1900 is not a leap year, so 1 March 1900 is 2 + 31 + 28 = 61. Dates before the zero date count
  // negative.
  const Case cases[] = {{1899, 12, 30, 0}, {1899, 12, 31, 1}, {1900, 1, 1, 2}, {1900, 3, 1, 61},
                        {2000, 1, 1, 36526}, {2024, 2, 29, 45351}, {1, 1, 1, -693593}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(EncodeDate(c.y, c.m, c.d), c.days) << c.y << "-" << c.m << "-" << c.d;
    int y, m, d;
    DecodeDate(c.days, y, m, d);
    // Packing year, month and day into one number makes a failure show all three fields at once.
    EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d);
  }
  EXPECT_EQ(FormatDateBr(0), "30/12/1899");
  EXPECT_EQ(FormatDateIso(EncodeDate(2024, 2, 29)), "2024-02-29");
}

TEST(DateTime, RejectsImpossibleDatesAndTimes) {
  TDate d;
  EXPECT_FALSE(TryEncodeDate(2023, 2, 29, d));
  EXPECT_FALSE(TryEncodeDate(2024, 13, 1, d));
  EXPECT_FALSE(TryEncodeDate(0, 1, 1, d));
  EXPECT_THROW(EncodeDate(2024, 4, 31), EXmlConversionError);
  TTime t;
  EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, t));
  EXPECT_TRUE(TryEncodeTime(23, 59, 59, 999, t));
  int h, mi, s, ms;
  // The whole days added by the date must not disturb the time decoded from the fraction;
  // 13:45:07.250 packs to 134507250.
  DecodeTime(EncodeDate(2024, 1, 1) + EncodeTime(13, 45, 7, 250), h, mi, s, ms);
  EXPECT_EQ(h * 10000000 + mi * 100000 + s * 1000 + ms, 134507250);
}

}  // namespace
}  // namespace vexo::xml
