/*
 * Tests TXmlUtils: reading and writing dates, times and numbers as text, RemoveNamespaces and
 * IndentXML, and searches over a libxml2 tree. The date and time tests set the process time zone
 * through ZoneGuard, so zone conversions are checked against a known offset, and ErrorOf turns
 * each failed conversion into its exact message text for comparison. The number tests pin the
 * accepted forms, the rejected ones and the written form regardless of the machine locale. The
 * search tests parse kMessage or build trees by hand and check visiting order, stopping, matching
 * rules, text gathering and a 100000-level tree.
 */
#include "xml/utils.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "xml/datetime.h"
#include "xml/exceptions.h"

namespace vexo::xml {
namespace {

// Runs a test in a chosen time zone and puts the previous one back.
class ZoneGuard {
public:
  // Saves the current TZ, if any, so the destructor can put it back; tzset makes the C library
  // reread TZ at once instead of keeping the zone it already loaded.
  explicit ZoneGuard(const char* tz) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ZoneGuard() {
    // Without TZ set before, it is removed rather than left set, so later tests see the machine's
    // own zone again.
    if (old_)
      setenv("TZ", old_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

private:
  std::optional<std::string> old_;
};

// Brasília time without daylight saving: three hours behind UTC.
constexpr const char* kUtcMinus3 = "<-03>3";

// A TDateTime is the day number from 1899-12-30 plus the fraction of the day, so At(2024, 5, 6,
// 12) is EncodeDate(2024, 5, 6) + 0.5.
TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return EncodeDate(y, mo, d) + EncodeTime(h, mi, s, ms);
}

// Returns what() of an EXmlConversionError, or "no error" when the call succeeds; any other
// exception escapes and fails the test.
std::string ErrorOf(void (*call)(const std::string&), const std::string& text) {
  try {
    call(text);
  } catch (const EXmlConversionError& e) {
    return e.what();
  }
  return "no error";
}

// Wrappers that drop the result so each parser fits the one function pointer type ErrorOf takes.
void CallStrToDate(const std::string& t) { TXmlUtils::StrToDate(t); }
void CallStrToDateTime(const std::string& t) { TXmlUtils::StrToDateTime(t); }
void CallStrToTime(const std::string& t) { TXmlUtils::StrToTime(t); }
void CallStrToFloat(const std::string& t) { TXmlUtils::StrToFloat(t); }
void CallStrToInt(const std::string& t) { TXmlUtils::StrToInt(t); }

// The messages are compared character for character, so these must match what the parsers throw.
std::string DateMessage(const std::string& t) { return "Erro ao converter o texto \"" + t + "\" para data."; }
std::string DateTimeMessage(const std::string& t) { return "Erro ao converter o texto \"" + t + "\" para data/hora."; }
std::string TimeMessage(const std::string& t) { return "Erro ao converter o texto \"" + t + "\" para hora."; }
std::string NumberMessage(const std::string& t) {
  return "Erro ao converter o texto \"" + t + "\" para valor numérico.";
}

// ---------------------------------------------------------------------------------------------
// Dates

TEST(XmlUtilsDates, DateTextsGiveTheirCalendarDay) {
  ZoneGuard zone(kUtcMinus3);
  struct Case {
    const char* text;
    TDate expected;
  };
  // In UTC-3: "2024-02-29T01:00" lacks seconds, so it is 01:00 UTC and 22:00 local on the 28th,
  // while "2024-02-29T03:00" is 00:00 local on the 29th. "2024-03-01T01:00:00Z" is 22:00 local on
  // the 29th.
  const Case cases[] = {
      {"2024-02-29", EncodeDate(2024, 2, 29)},
      {"2024-2-9", EncodeDate(2024, 2, 9)},
      {"1899-12-30", 0},
      {"2024-02-29T10:11:12", EncodeDate(2024, 2, 29)},
      {"2024-02-29T23:59:59.999", EncodeDate(2024, 2, 29)},
      // A date alone names a day: its zone must not move it, whatever the machine's offset.
      {"2024-02-29Z", EncodeDate(2024, 2, 29)},
      {"2024-02-29-03:00", EncodeDate(2024, 2, 29)},
      {"2024-02-29+14:00", EncodeDate(2024, 2, 29)},
      {"2024-02-29-0300", EncodeDate(2024, 2, 29)},
      // A date-time of the strict form without zone is taken as written; the other forms (without
      // seconds, a comma or a longer fraction) take a time without zone as UTC, shown in local time.
      {"2024-02-29T01:00:00", EncodeDate(2024, 2, 29)},
      {"2024-02-29T01:00", EncodeDate(2024, 2, 28)},
      {"2024-02-29T01:00:00,5", EncodeDate(2024, 2, 28)},
      {"2024-02-29T01:00:00.1234", EncodeDate(2024, 2, 28)},
      {"2024-02-29T03:00", EncodeDate(2024, 2, 29)},
      // A date-time with a zone is an instant, shown in local time.
      {"2024-03-01T01:00:00Z", EncodeDate(2024, 2, 29)},
      {"2024-03-01T01:00Z", EncodeDate(2024, 2, 29)},
      {"2024-02-29T22:00:00-03:00", EncodeDate(2024, 2, 29)},
  };
  for (const auto& c : cases) EXPECT_EQ(TXmlUtils::StrToDate(c.text), c.expected) << c.text;
}

TEST(XmlUtilsDates, DateTextsThatAreNoDatesFailWithTheRightText) {
  struct Case {
    const char* text;
    // Chooses the expected message: date-time texts of the full form give the date-time one, all
    // others the date one.
    bool asDateTime;  // texts of the full date-time form fail as date-times
  };
  const Case cases[] = {
      {"2024-13-01", false}, {"2023-02-29", false},          {"29/02/2024", false},
      {"", false},           {" 2024-02-29", false},         {"2024-02-29 ", false},
      {"20240229", false},   {"2024-02-29T", false},         {"2024-02-29T10", false},
      {"0000-01-01", false}, {"2024-02-29\n", false},        {"2024-02-29Z+01:00", false},
      {"2024-02-30T10:00:00", true},                         {"2024-02-29T25:00:00", true},
      {"2024-02-29T10:00:00-abc", true},                     {"2024-02-29T10:00:00|03:00", true},
      // One character past each part of the forms.
      {"2024-002-09", false},                                {"12024-02-29", false},
      {"2024-02-29T10:00:00-03:0", true},                    {"2024-02-29T10:00+03:", false},
      {"2024-02-29T10:00:00.", false},                       {"2024-02-29T10:00:00-03:00\n", false},
  };
  for (const auto& c : cases) {
    const std::string expected = c.asDateTime ? DateTimeMessage(c.text) : DateMessage(c.text);
    EXPECT_EQ(ErrorOf(CallStrToDate, c.text), expected) << c.text;
  }
}

TEST(XmlUtilsDates, DateTimeWithZoneMovesToLocalTimeAndWithoutStaysAsWritten) {
  ZoneGuard zone(kUtcMinus3);
  struct Case {
    const char* text;
    TDateTime expected;
  };
  const Case cases[] = {
      {"2024-05-06T10:30:00", At(2024, 5, 6, 10, 30)},
      {"2024-05-06T10:30:00Z", At(2024, 5, 6, 7, 30)},
      {"2024-05-06T10:30:00+00:00", At(2024, 5, 6, 7, 30)},
      {"2024-05-06T10:30:00-03:00", At(2024, 5, 6, 10, 30)},
      {"2024-05-06T10:30:00+02:00", At(2024, 5, 6, 5, 30)},
      {"2024-05-06T10:30:00+0530", At(2024, 5, 6, 2, 0)},
      {"2024-01-01T01:00:00+01:00", At(2023, 12, 31, 21, 0)},
      {"2024-05-06T10:30:00.250", At(2024, 5, 6, 10, 30, 0, 250)},
      {"2024-05-06T10:30:00,5", At(2024, 5, 6, 10, 30, 0, 500)},
      {"2024-05-06T10:30:00.9999", At(2024, 5, 6, 10, 30, 0, 999)},
      {"2024-05-06T10:30", At(2024, 5, 6, 10, 30)},
      {"2024-05-06", At(2024, 5, 6)},
      {"2024-05-06Z", At(2024, 5, 6)},
      {"2024-05-06-03:00", At(2024, 5, 6)},
      {"2024-05-06+09:00", At(2024, 5, 6)},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(TXmlUtils::StrToDateTime(c.text), c.expected) << c.text;

  // Rejected: hour 24, a space in place of T, an offset of 25 hours, second 60, a time alone, a
  // doubled Z.
  for (const char* bad : {"2024-05-06T24:00:00", "2024-05-06 10:30:00", "2024-05-06T10:30:00+25:00",
                          "2024-05-06T10:30:60", "10:30:00", "abc", "2024-05-06T10:30:00ZZ"})
    EXPECT_EQ(ErrorOf(CallStrToDateTime, bad), DateTimeMessage(bad)) << bad;
}

TEST(XmlUtilsDates, ZoneConversionFollowsTheMachineRulesOfThatDay) {
  // Skipped where the time zone database is absent, since the expected results depend on its
  // historical rules.
  if (!std::filesystem::exists("/usr/share/zoneinfo/America/Sao_Paulo")) GTEST_SKIP() << "no zone data";
  ZoneGuard zone("America/Sao_Paulo");
  // January 2018 still had daylight saving time in São Paulo (UTC-2); 2024 has none (UTC-3).
  EXPECT_DOUBLE_EQ(TXmlUtils::StrToDateTime("2018-01-15T12:00:00Z"), At(2018, 1, 15, 10, 0));
  EXPECT_DOUBLE_EQ(TXmlUtils::StrToDateTime("2024-01-15T12:00:00Z"), At(2024, 1, 15, 9, 0));
  // A date read from a date-time of the other forms: its time without zone is UTC.
  EXPECT_EQ(TXmlUtils::StrToDate("2024-02-29T00:30"), EncodeDate(2024, 2, 28));
  // 01:30 UTC on the 15th is 23:30 local on the 14th; 02:30 UTC is 00:30 local on the 15th.
  EXPECT_EQ(TXmlUtils::StrToDate("2018-01-15T01:30"), EncodeDate(2018, 1, 14));
  EXPECT_EQ(TXmlUtils::StrToDate("2018-01-15T02:30"), EncodeDate(2018, 1, 15));  // UTC-2 then
  // The strict form with seconds and no zone is not shifted, so the day stays the 29th.
  EXPECT_EQ(TXmlUtils::StrToDate("2024-02-29T00:30:00"), EncodeDate(2024, 2, 29));
}

TEST(XmlUtilsDates, TimesKeepOnlyTheTimeOfDay) {
  ZoneGuard zone(kUtcMinus3);
  struct Case {
    const char* text;
    TTime expected;
  };
  // Zoned times move to local time and keep only the time of day: 01:30 UTC becomes 22:30 of the
  // day before, and a date-time text gives its time part.
  const Case cases[] = {
      {"10:30:00", EncodeTime(10, 30, 0, 0)},
      {"10:30:00.250", EncodeTime(10, 30, 0, 250)},
      {"10:30:00,25", EncodeTime(10, 30, 0, 250)},
      {"10:30", EncodeTime(10, 30, 0, 0)},
      {"00:00:00", 0},
      {"23:59:59.999", EncodeTime(23, 59, 59, 999)},
      {"10:30:00Z", EncodeTime(7, 30, 0, 0)},
      {"01:30:00+00:00", EncodeTime(22, 30, 0, 0)},
      {"10:30:00-03:00", EncodeTime(10, 30, 0, 0)},
      {"2024-05-06T10:30:00", EncodeTime(10, 30, 0, 0)},
      {"2024-05-06T10:30:00.050Z", EncodeTime(7, 30, 0, 50)},
  };
  // A time is a fraction of a day, which is seldom exact in binary, hence the tolerance.
  for (const auto& c : cases) EXPECT_NEAR(TXmlUtils::StrToTime(c.text), c.expected, 1e-12) << c.text;

  for (const char* bad : {"25:00:00", "10:30:00x", "2024-05-06", "", "1030", "10:60:00", "T10:30:00"})
    EXPECT_EQ(ErrorOf(CallStrToTime, bad), TimeMessage(bad)) << bad;
  // The full date-time form fails as a date-time.
  EXPECT_EQ(ErrorOf(CallStrToTime, "2024-02-30T10:30:00"), DateTimeMessage("2024-02-30T10:30:00"));
}

TEST(XmlUtilsDates, WritesIsoTextsWithFixedSeparators) {
  // Years are padded to four digits, so year 5 is written 0005.
  EXPECT_EQ(TXmlUtils::DateToStr(EncodeDate(2024, 2, 29)), "2024-02-29");
  EXPECT_EQ(TXmlUtils::DateToStr(0), "1899-12-30");
  EXPECT_EQ(TXmlUtils::DateToStr(EncodeDate(5, 1, 2)), "0005-01-02");
  EXPECT_EQ(TXmlUtils::DateTimeToStr(At(2024, 5, 6, 10, 30, 5)), "2024-05-06T10:30:05");
  // Milliseconds are dropped, not rounded up: 999 ms still writes second 05.
  EXPECT_EQ(TXmlUtils::DateTimeToStr(At(2024, 5, 6, 10, 30, 5, 999)), "2024-05-06T10:30:05");
  // Within half a millisecond of midnight is midnight of the next day, never "24:00:00".
  EXPECT_EQ(TXmlUtils::DateTimeToStr(EncodeDate(2024, 5, 6) + (86400000.0 - 0.4) / 86400000.0),
            "2024-05-07T00:00:00");
  EXPECT_EQ(TXmlUtils::TimeToStr(EncodeTime(10, 30, 0, 50)), "10:30:00.050");
  // Milliseconds appear only when not zero.
  EXPECT_EQ(TXmlUtils::TimeToStr(EncodeTime(10, 30, 0, 0)), "10:30:00");
  // Only the time of day is written; the date part of the value is ignored.
  EXPECT_EQ(TXmlUtils::TimeToStr(At(2024, 5, 6, 23, 59, 59, 999)), "23:59:59.999");
}

TEST(XmlUtilsDates, DaysBeforeTheZeroDateRoundTrip) {
  const TDateTime dt = TXmlUtils::StrToDateTime("1899-12-29T06:00:00");
  // Before day zero the value is the day number plus a time counted forward: day -1, 1899-12-29,
  // with 0.25 of a day, 06:00, makes -1.25.
  EXPECT_DOUBLE_EQ(dt, -1.25);
  EXPECT_EQ(TXmlUtils::DateTimeToStr(dt), "1899-12-29T06:00:00");
  EXPECT_EQ(TXmlUtils::DateToStr(TXmlUtils::StrToDate("1899-12-29T06:00:00")), "1899-12-29");
  EXPECT_EQ(TXmlUtils::TimeToStr(TXmlUtils::StrToTime("1899-12-29T06:00:00")), "06:00:00");
}

// Set to UTC-3 so that a strict date-time without zone would show any zone shift as a changed
// text.
TEST(XmlUtilsDates, DatesRoundTripThroughText) {
  ZoneGuard zone(kUtcMinus3);
  // Reaches both ends of the range, year 1 and year 9999.
  for (const char* text : {"2024-02-29T00:00:00", "0001-01-01T00:00:01", "9999-12-31T23:59:59", "2000-03-01T12:34:56"})
    EXPECT_EQ(TXmlUtils::DateTimeToStr(TXmlUtils::StrToDateTime(text)), text);
  for (const char* text : {"2024-02-29", "0001-01-01", "9999-12-31"})
    EXPECT_EQ(TXmlUtils::DateToStr(TXmlUtils::StrToDate(text)), text);
}

// ---------------------------------------------------------------------------------------------
// Numbers

TEST(XmlUtilsNumbers, ReadsPlainDecimals) {
  struct Case {
    const char* text;
    double expected;
  };
  // Accepted: a sign, a dot at either end, an exponent, spaces around the text and leading zeros.
  // 1e-400 underflows to 0 instead of failing.
  const Case cases[] = {
      {"1234.56", 1234.56}, {"-1.5", -1.5}, {"+2", 2},         {".5", 0.5},       {"5.", 5},
      {"1e3", 1000},        {"1E-2", 0.01}, {"2.5e+1", 25},    {" 12.5 ", 12.5},  {"0", 0},
      {"00012", 12},        {"0.1", 0.1},   {"1e-400", 0},     {"0.000000000000000000000000001", 1e-27},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(TXmlUtils::StrToFloat(c.text), c.expected) << c.text;
  // Negative zero, written or from underflow, comes back as positive zero.
  EXPECT_FALSE(std::signbit(TXmlUtils::StrToFloat("-0")));
  EXPECT_FALSE(std::signbit(TXmlUtils::StrToFloat("-1e-400")));
}

TEST(XmlUtilsNumbers, TextsThatAreNoNumbersFailAndNeverBecomeNanInfinityOrHex) {
  // Rejected: a decimal comma, NaN and infinity words, hexadecimal forms, overflow of the double
  // range (the last text is an integer over 300 digits long), a bare sign, dot or exponent, a tab
  // or newline though spaces are allowed, digit separators and fullwidth digits.
  const char* cases[] = {"1.234,56", "1,5",  "",       " ",     "nan",  "NaN",   "NAN",      "inf",
                         "INF",      "-inf", "Infinity", "-Infinity", "0x1A", "0X1a", "0x1p3", "$1A",
                         "1e400",    "-1e400", "1e",   "e5",    ".",    "-",     "+",        "1.2.3",
                         "12abc",    "1 2",  "\t12",   "12\n",  "1_000", "1'000", "１２",     "1e5.5",
                         "999" "99999999999999999999999999999999999999999999999999999999999999999999999999"
                         "99999999999999999999999999999999999999999999999999999999999999999999999999999999"
                         "99999999999999999999999999999999999999999999999999999999999999999999999999999999"
                         "99999999999999999999999999999999999999999999999999999999999999999999999999999999"};
  for (const char* text : cases) {
    EXPECT_EQ(ErrorOf(CallStrToFloat, text), NumberMessage(text)) << text;
  }
}

TEST(XmlUtilsNumbers, ReadsDecimalIntegersAndHexadecimalAfterDollarOr0x) {
  struct Case {
    const char* text;
    int32_t expected;
  };
  // Hexadecimal is read after $ or 0x in either case, with the sign before the prefix, and both
  // ends of the 32-bit range are reached.
  const Case cases[] = {{"12", 12},        {"-2147483648", INT32_MIN}, {"2147483647", INT32_MAX},
                        {"+7", 7},         {" 7", 7},                  {"007", 7},
                        {"-0", 0},         {"0x10", 16},               {"$10", 16},
                        {"0X1f", 31},      {"$aB", 171},               {"-$10", -16},
                        {" +0x7FFFFFFF", INT32_MAX}, {"-0x80000000", INT32_MIN}, {"0x0", 0}};
  for (const auto& c : cases) EXPECT_EQ(TXmlUtils::StrToInt(c.text), c.expected) << c.text;

  // Rejected besides: one past either end of the range, a trailing space though a leading one is
  // accepted, 0x80000000 without a minus sign, a sign after the prefix, non-ASCII digits and a
  // binary prefix.
  for (const char* text : {"1.0", "2147483648", "-2147483649", "x10", "", "7 ", "1e3", "99999999999999999999",
                           "- 7", "+", "1,000", "١٢", "0x", "$", "0x80000000", "$1G", "1a", "0x-1", "$ 1", "00x1",
                           "0b1"})
    EXPECT_EQ(ErrorOf(CallStrToInt, text), NumberMessage(text)) << text;
}

TEST(XmlUtilsNumbers, WritesDecimalsInGeneralForm) {
  struct Case {
    double value;
    const char* expected;
  };
  // At most 15 significant digits are written, so 0.1 + 0.2 gives 0.3 and 1/3 fifteen threes;
  // 999999999999999.9 rounds up to 1E15. From 1E15 up and below 0.0001 the exponent form is used,
  // with uppercase E and no plus sign or padding.
  const Case cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {1234.56, "1234.56"},
      {100, "100"},
      {1234567, "1234567"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {2.675, "2.675"},
      {123456789012345, "123456789012345"},
      {1e15, "1E15"},
      {999999999999999.9, "1E15"},
      {1e100, "1E100"},
      {-1.5e20, "-1.5E20"},
      {0.0001, "0.0001"},
      {0.00012, "0.00012"},
      {0.00001, "1E-5"},
      {1.5e-7, "1.5E-7"},
  };
  for (const auto& c : cases) EXPECT_EQ(TXmlUtils::FloatToStr(c.value), c.expected) << c.value;
  EXPECT_EQ(TXmlUtils::IntToStr(INT32_MIN), "-2147483648");
  EXPECT_EQ(TXmlUtils::IntToStr(0), "0");
  EXPECT_EQ(TXmlUtils::IntToStr(12), "12");
}

TEST(XmlUtilsNumbers, TextsIgnoreTheMachineLocale) {
  // The first locale with a decimal comma found on the machine is used; where none exists the test
  // is skipped.
  const char* chosen = nullptr;
  for (const char* name : {"pt_BR.UTF-8", "pt_BR.utf8", "de_DE.UTF-8", "fr_FR.UTF-8"})
    if (std::setlocale(LC_ALL, name)) {
      chosen = name;
      break;
    }
  if (!chosen) GTEST_SKIP() << "no locale with a decimal comma installed";
  EXPECT_EQ(TXmlUtils::FloatToStr(1234.5), "1234.5");
  EXPECT_DOUBLE_EQ(TXmlUtils::StrToFloat("1234.5"), 1234.5);
  EXPECT_EQ(TXmlUtils::DateTimeToStr(At(2024, 5, 6, 10, 30)), "2024-05-06T10:30:00");
  // Puts back the C locale, which later tests rely on when they read numbers.
  std::setlocale(LC_ALL, "C");
}

// ---------------------------------------------------------------------------------------------
// Prefix removal

TEST(XmlUtilsRemoveNamespaces, KeepsLocalNamesAndEverythingElse) {
  struct Case {
    std::string xml;
    std::string expected;
  };
  const std::string decl = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
  // Output starts with a UTF-8 declaration whatever the input declared. Only element names lose
  // their prefix, keeping the last part after any colon, while xmlns and prefixed attributes stay.
  // Line breaks in text become CRLF, a newline in an attribute becomes &#xA;, comments after the
  // root and the DOCTYPE with its internal subset are dropped.
  const Case cases[] = {
      {"<?xml version=\"1.0\" encoding=\"windows-1252\"?><ans:a xmlns:ans=\"urn:x\" ans:id=\"1\">"
       "<ans:b>t&amp;&lt;</ans:b><ans:c/><ans:d></ans:d><!--k--><?p d?><![CDATA[x<y]]></ans:a>",
       decl + "<a xmlns:ans=\"urn:x\" ans:id=\"1\"><b>t&amp;&lt;</b><c/><d></d><!--k--><?p d?><![CDATA[x<y]]></a>"},
      {"<a:b:c/>", decl + "<b/>"},
      {"<r>x\ny\r\nz</r>", decl + "<r>x\r\ny\r\nz</r>"},
      {"<r a=\"1&#10;2&#9;&quot;'\"/>", decl + "<r a=\"1&#xA;2&#9;&quot;'\"/>"},
      {"<!--before--><r/><!--after-->", decl + "<!--before--><r/>"},
      {"<!DOCTYPE r><r>\xC3\xA7</r>", decl + "<r>\xC3\xA7</r>"},
      {"<r><a>1</a>\n  <b>2</b>\n</r>", decl + "<r><a>1</a>\r\n  <b>2</b>\r\n</r>"},
      {"<!DOCTYPE r [<!-- inside --><?pi inside?>]><r/>", decl + "<r/>"},
  };
  for (const auto& c : cases) EXPECT_EQ(TXmlUtils::RemoveNamespaces(c.xml), c.expected) << c.xml;
}

TEST(XmlUtilsRemoveNamespaces, RefusesBrokenTextsEntityDeclarationsAndBadNames) {
  // A file that an entity could pull into the output, so the test can also check that its content
  // never appears in an error message.
  const std::string secret = std::filesystem::temp_directory_path() / "values_entity_secret.txt";
  {
    std::ofstream(secret) << "TOP-SECRET-CONTENT";
  }
  // Each text must raise EBindingException: unclosed tags, an undeclared entity, an empty text, an
  // embedded NUL, any entity declaration, even one that only expands to x, a nested expansion and
  // a system entity or external DTD naming the file.
  const std::string unreadable[] = {
      "<r><a></r>",
      "<r>&undeclared;</r>",
      "",
      std::string("<r>\0</r>", 8),
      "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>",
      "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><r>&b;</r>",
      "<!DOCTYPE r [<!ENTITY s SYSTEM \"file://" + secret + "\">]><r>&s;</r>",
      "<!DOCTYPE r SYSTEM \"file://" + secret + "\"><r>&s;</r>",
  };
  for (const auto& xml : unreadable) {
    try {
      const std::string out = TXmlUtils::RemoveNamespaces(xml);
      ADD_FAILURE() << "accepted: " << xml << " -> " << out;
    } catch (const EBindingException& e) {
      EXPECT_EQ(std::string(e.what()).find("TOP-SECRET"), std::string::npos);
    }
  }
  // Names whose local part XML does not allow.
  for (const char* xml : {"<a:1b/>", "<a:/>", "<a::b/>"})
    EXPECT_THROW(TXmlUtils::RemoveNamespaces(xml), EXmlWriterError) << xml;
  std::filesystem::remove(secret);
}

TEST(XmlUtilsIndentXML, ReindentsWithoutForcingAnEncoding) {
  // The input's declaration is kept as given and none is added when absent; output uses CRLF and
  // two-space indentation.
  EXPECT_EQ(TXmlUtils::IndentXML("<?xml version=\"1.0\" encoding=\"utf-8\"?><r><a>1</a><b/></r>"),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<r>\r\n  <a>1</a>\r\n  <b/>\r\n</r>");
  EXPECT_EQ(TXmlUtils::IndentXML("<r><a>1</a></r>"), "<r>\r\n  <a>1</a>\r\n</r>");
  // Unclosed input raises the same exception type as RemoveNamespaces.
  EXPECT_THROW(TXmlUtils::IndentXML("<r>"), EBindingException);
}

// ---------------------------------------------------------------------------------------------
// Searches over a libxml2 document

using DocPtr = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

DocPtr Parse(const std::string& xml) {
  // XML_PARSE_NONET stops network fetches during parsing; the result is null when parsing fails.
  return DocPtr(xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "t.xml", "UTF-8", XML_PARSE_NONET),
                xmlFreeDoc);
}

const char* kMessage =
    "<ans:mensagemTISS xmlns:ans=\"urn:tiss\">"
    "<ans:cabecalho><ans:identificacaoTransacao><ans:tipoTransacao>ENVIO_LOTE_GUIAS</ans:tipoTransacao>"
    "<ans:sequencialTransacao>12</ans:sequencialTransacao></ans:identificacaoTransacao>"
    "<ans:Padrao>3.02.00</ans:Padrao></ans:cabecalho>"
    "<ans:epilogo><ans:hash>abc</ans:hash></ans:epilogo></ans:mensagemTISS>";

// Records every node NodesScan passes and sets stop on the node named stopAt. Each call must see
// stop false, so after a stop the callback is not called again.
std::vector<std::string> Visited(xmlNodePtr from, const std::string& stopAt = "") {
  std::vector<std::string> names;
  TXmlUtils::NodesScan(from, [&](xmlNodePtr node, bool& stop) {
    EXPECT_FALSE(stop);
    names.push_back(TXmlUtils::QualifiedName(node));
    stop = names.back() == stopAt;
  });
  return names;
}

TEST(XmlUtilsSearches, ScanVisitsDescendantElementsInOrderUntilStopped) {
  auto doc = Parse(kMessage);
  ASSERT_TRUE(doc);
  xmlNodePtr root = xmlDocGetRootElement(doc.get());
  EXPECT_EQ(Visited(root), (std::vector<std::string>{"ans:cabecalho", "ans:identificacaoTransacao",
                                                     "ans:tipoTransacao", "ans:sequencialTransacao", "ans:Padrao",
                                                     "ans:epilogo", "ans:hash"}));
  // Stopping at tipoTransacao gives cabecalho, identificacaoTransacao and tipoTransacao.
  EXPECT_EQ(Visited(root, "ans:tipoTransacao").size(), 3u);
  // From the document node the root element is itself a descendant, so it is visited first.
  EXPECT_EQ(Visited(reinterpret_cast<xmlNodePtr>(doc.get())).front(), "ans:mensagemTISS");
  EXPECT_TRUE(Visited(nullptr).empty());
  // A leaf has no descendants, and the walk never leaves the subtree it started in.
  xmlNodePtr hash = TXmlUtils::FindFirstNode(root, "ans:hash");
  EXPECT_TRUE(Visited(hash).empty());
  xmlNodePtr header = TXmlUtils::FindFirstNode(root, "ans:cabecalho");
  EXPECT_EQ(Visited(header).back(), "ans:Padrao");
}

TEST(XmlUtilsSearches, FindsTheFirstDescendantByQualifiedName) {
  auto doc = Parse(kMessage);
  ASSERT_TRUE(doc);
  xmlNodePtr root = xmlDocGetRootElement(doc.get());
  struct Case {
    // A function pointer, so the three search functions share one table of cases.
    xmlNodePtr (*find)(xmlNodePtr, const std::string&);
    const char* name;
    const char* expected;  // nullptr: no match
  };
  // FindFirstNode matches the whole qualified name with case; FindFirstLikeNode matches any part
  // of it with case; FindFirstNodeEndsWith matches its end. An empty text matches the first
  // descendant, and the start node is never a match.
  const Case cases[] = {
      {TXmlUtils::FindFirstNode, "ans:hash", "ans:hash"},
      {TXmlUtils::FindFirstNode, "hash", nullptr},
      {TXmlUtils::FindFirstNode, "ANS:HASH", nullptr},
      {TXmlUtils::FindFirstNode, "ans:mensagemTISS", nullptr},  // never the start node itself
      {TXmlUtils::FindFirstLikeNode, "Transacao", "ans:identificacaoTransacao"},
      {TXmlUtils::FindFirstLikeNode, "transacao", nullptr},
      {TXmlUtils::FindFirstLikeNode, "", "ans:cabecalho"},
      {TXmlUtils::FindFirstNodeEndsWith, "Padrao", "ans:Padrao"},
      {TXmlUtils::FindFirstNodeEndsWith, "sequencialTransacao", "ans:sequencialTransacao"},
      {TXmlUtils::FindFirstNodeEndsWith, "Transacao", "ans:identificacaoTransacao"},
      {TXmlUtils::FindFirstNodeEndsWith, "", "ans:cabecalho"},
      {TXmlUtils::FindFirstNodeEndsWith, "ans:mensagemTISS", nullptr},
      {TXmlUtils::FindFirstNodeEndsWith, "xans:hash", nullptr},
  };
  for (const auto& c : cases) {
    xmlNodePtr found = c.find(root, c.name);
    if (c.expected)
      EXPECT_EQ(TXmlUtils::QualifiedName(found), c.expected) << c.name;
    else
      EXPECT_EQ(found, nullptr) << c.name;
  }
  EXPECT_EQ(TXmlUtils::FindFirstNode(nullptr, "ans:hash"), nullptr);
}

TEST(XmlUtilsSearches, ConcatenatesTheFirstTextOfEveryDescendant) {
  struct Case {
    const char* xml;
    const char* expected;
  };
  // Each descendant element gives its first text or CDATA child only. In the second case the
  // root's own text, the z after b and the empty e add nothing. In kMessage only the leaves hold
  // text: ENVIO_LOTE_GUIAS, 12, 3.02.00 and abc.
  const Case cases[] = {
      {kMessage, "ENVIO_LOTE_GUIAS123.02.00abc"},
      {"<r>own<a>x<b>y</b>z</a><c><![CDATA[<d>]]></c><e/></r>", "xy<d>"},
      {"<r><a>1</a><a>2</a></r>", "12"},
  };
  for (const auto& c : cases) {
    auto doc = Parse(c.xml);
    ASSERT_TRUE(doc) << c.xml;
    EXPECT_EQ(TXmlUtils::ConcatenateNodesValues(xmlDocGetRootElement(doc.get())), c.expected) << c.xml;
  }
  EXPECT_EQ(TXmlUtils::ConcatenateNodesValues(nullptr), "");
}

TEST(XmlUtilsSearches, DeepDocumentsAreWalkedWithoutRecursion) {
  DocPtr doc(xmlNewDoc(BAD_CAST "1.0"), xmlFreeDoc);
  xmlNodePtr node = xmlNewDocNode(doc.get(), nullptr, BAD_CAST "r", nullptr);
  xmlDocSetRootElement(doc.get(), node);
  // Deep enough that a walk recursing once per level would risk the call stack.
  constexpr int kDepth = 100000;
  for (int i = 0; i < kDepth; ++i) node = xmlNewChild(node, nullptr, BAD_CAST "n", nullptr);
  xmlNodeSetContent(node, BAD_CAST "deep");
  size_t count = 0;
  TXmlUtils::NodesScan(xmlDocGetRootElement(doc.get()), [&](xmlNodePtr, bool&) { ++count; });
  // The start node is not counted, so the count is the number of levels below the root.
  EXPECT_EQ(count, static_cast<size_t>(kDepth));
  EXPECT_EQ(TXmlUtils::ConcatenateNodesValues(xmlDocGetRootElement(doc.get())), "deep");
}

TEST(XmlUtilsSearches, PlatformDocumentIsTheLibxml2Document) {
  // The shared pointer takes over the parsed document from the unique one, so it is freed once.
  std::shared_ptr<xmlDoc> doc(Parse("<r/>").release(), xmlFreeDoc);
  EXPECT_EQ(TXmlUtils::XmlDocumentToDOMDocument60(doc).get(), doc.get());
  // A null document throws EInvalidCast instead of returning null.
  EXPECT_THROW(TXmlUtils::XmlDocumentToDOMDocument60(nullptr), EInvalidCast);
}

}  // namespace
}  // namespace vexo::xml
