/*
 * Converts between civil dates and the day count since 1899-12-30, through the day count since
 * 1970-01-01 moved by kEpochShift. Times are milliseconds over a 86400000-millisecond day.
 * Encoders check their ranges, with the Try forms returning false and the plain forms throwing
 * EXmlConversionError. Decoders split a double into its whole days and its fraction.
 */
#include "xml/datetime.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "xml/exceptions.h"

namespace vexo::xml {
namespace {

// Days from 0001-01-01 (day 1) to 1899-12-30.
constexpr int64_t kDeltaDays = 693594;

// Counts years from March, so a leap day falls last and months use the 153/5 rule; 1970-01-01
// gives y=1969, era 4, doe 135080, and 584388+135080-719468 = 0.
constexpr int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;  // days since 1970-01-01
}

// The inverse of DaysFromCivil: it shifts to 0000-03-01 and splits into 400-year eras, then finds
// the year, day of year and month.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

// 1899-12-30 counted from 1970-01-01. Constant-initialised: dates encoded while other files are
// initialised (a test's constant date) must not see it still 0.
constexpr int64_t kEpochShift = DaysFromCivil(1899, 12, 30);

}  // namespace

// 1900 is no leap year, and 2000 is one.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDate& out) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
    return false;
  // 1899-12-30 gives 0 and 1900-01-01 gives 2.
  out = static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
                            kEpochShift);
  return true;
}

TDate EncodeDate(int year, int month, int day) {
  TDate out;
  if (!TryEncodeDate(year, month, day, out)) throw EXmlConversionError("Invalid argument to date encode");
  return out;
}

void DecodeDate(TDate date, int& year, int& month, int& day) {
  // The small margin lets a value just under a whole day, left so by rounding, count as that day.
  // Negative dates floor down, so -0.5 falls on 1899-12-29.
  int64_t days = static_cast<int64_t>(std::floor(date + 1e-9));
  CivilFromDays(days + kEpochShift, year, month, day);
}

bool TryEncodeTime(int hour, int minute, int second, int millisecond, TTime& out) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999)
    return false;
  out = (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + millisecond) / 86400000.0;
  return true;
}

TTime EncodeTime(int hour, int minute, int second, int millisecond) {
  TTime out;
  if (!TryEncodeTime(hour, minute, second, millisecond, out))
    throw EXmlConversionError("Invalid argument to time encode");
  return out;
}

void DecodeTime(TTime time, int& hour, int& minute, int& second, int& millisecond) {
  // Only the fraction counts, taken without its sign: -1.25 and 1.25 both give 06:00.
  double frac = std::fabs(time - std::trunc(time));
  int64_t ms = std::llround(frac * 86400000.0);
  // Rounding can reach a whole day; it is held at 23:59:59.999 rather than rolling to hour 24.
  if (ms >= 86400000) ms = 86399999;
  hour = static_cast<int>(ms / 3600000);
  minute = static_cast<int>(ms / 60000 % 60);
  second = static_cast<int>(ms / 1000 % 60);
  millisecond = static_cast<int>(ms % 1000);
}

TDateTime Now() {
  std::timespec ts;
  std::timespec_get(&ts, TIME_UTC);
  std::tm local{};
  localtime_r(&ts.tv_sec, &local);
  // tm_sec can be 60 in a leap second, which EncodeTime would refuse.
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         EncodeTime(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec,
                    static_cast<int>(ts.tv_nsec / 1000000));
}

TDate Today() { return std::floor(Now()); }

std::string FormatDateBr(TDate date) {
  int y, m, d;
  DecodeDate(date, y, m, d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d, m, y);
  return buf;
}

std::string FormatDateIso(TDate date) {
  int y, m, d;
  DecodeDate(date, y, m, d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  return buf;
}

}  // namespace vexo::xml
