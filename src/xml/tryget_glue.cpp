// TEMPORARY GLUE: minimal strict text conversions for the node's typed TryGetValue readers, used
// until the XML utilities' StrToInt / StrToFloat / StrToDate / StrToDateTime / StrToTime take
// over. Then this file goes away. Nothing here depends on the machine's locale.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "xml/datetime.h"
#include "xml/exceptions.h"

namespace vexo::xml::glue {
namespace {

[[noreturn]] void FailNumber(const std::string& v) {
  throw EXmlConversionError("Erro ao converter o texto \"" + v + "\" para valor numérico.");
}

[[noreturn]] void FailDate(const std::string& v) {
  throw EXmlConversionError("Erro ao converter o texto \"" + v + "\" para data/hora.");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Exactly `n` digits at `pos`.
bool Digits(const std::string& s, size_t pos, size_t n, int& out) {
  if (pos + n > s.size()) return false;
  out = 0;
  for (size_t i = pos; i < pos + n; ++i) {
    if (!IsDigit(s[i])) return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

// "hh:nn:ss" with an optional ".f", ".ff" or ".fff" from `pos` to the end.
bool ParseTime(const std::string& s, size_t pos, TTime& out) {
  int h, n, sec, ms = 0;
  if (!Digits(s, pos, 2, h) || s.size() < pos + 8 || s[pos + 2] != ':' || !Digits(s, pos + 3, 2, n) ||
      s[pos + 5] != ':' || !Digits(s, pos + 6, 2, sec))
    return false;
  size_t i = pos + 8;
  if (i < s.size()) {
    if (s[i] != '.') return false;
    size_t count = s.size() - i - 1;
    if (count < 1 || count > 3 || !Digits(s, i + 1, count, ms)) return false;
    for (size_t k = count; k < 3; ++k) ms *= 10;
  }
  return TryEncodeTime(h, n, sec, ms, out);
}

bool ParseDate(const std::string& s, TDate& out) {
  int y, m, d;
  if (s.size() < 10 || !Digits(s, 0, 4, y) || s[4] != '-' || !Digits(s, 5, 2, m) || s[7] != '-' ||
      !Digits(s, 8, 2, d))
    return false;
  return TryEncodeDate(y, m, d, out);
}

}  // namespace

int32_t StrToInt(const std::string& value) {
  size_t i = 0;
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
  if (i >= value.size()) FailNumber(value);
  int64_t result = 0;
  for (; i < value.size(); ++i) {
    if (!IsDigit(value[i])) FailNumber(value);
    result = result * 10 + (value[i] - '0');
    if (result > int64_t{INT32_MAX} + 1) FailNumber(value);
  }
  if (negative) result = -result;
  if (result > INT32_MAX || result < INT32_MIN) FailNumber(value);
  return static_cast<int32_t>(result);
}

double StrToFloat(const std::string& value) {
  // [sign] digits [. digits] [e [sign] digits], at least one digit in the mantissa.
  size_t i = 0;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) ++i;
  size_t digits = 0;
  while (i < value.size() && IsDigit(value[i])) ++i, ++digits;
  if (i < value.size() && value[i] == '.') {
    ++i;
    while (i < value.size() && IsDigit(value[i])) ++i, ++digits;
  }
  if (digits == 0) FailNumber(value);
  if (i < value.size() && (value[i] == 'e' || value[i] == 'E')) {
    ++i;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) ++i;
    size_t exp = 0;
    while (i < value.size() && IsDigit(value[i])) ++i, ++exp;
    if (exp == 0) FailNumber(value);
  }
  if (i != value.size()) FailNumber(value);
  // from_chars ignores the locale and rejects a leading "+", which the check above allowed.
  const char* first = value.data() + (value[0] == '+' ? 1 : 0);
  double result = 0;
  auto [ptr, ec] = std::from_chars(first, value.data() + value.size(), result);
  if (ec != std::errc() || ptr != value.data() + value.size() || !std::isfinite(result)) FailNumber(value);
  return result;
}

TDateTime StrToDateTime(const std::string& value) {
  TDate date;
  TTime time;
  if (value.size() < 19 || value[10] != 'T' || !ParseDate(value.substr(0, 10), date) ||
      !ParseTime(value, 11, time))
    FailDate(value);
  return date + time;
}

TDate StrToDate(const std::string& value) {
  TDate date;
  if (value.size() == 10 && ParseDate(value, date)) return date;
  if (value.size() > 10 && value[10] == 'T') return std::floor(StrToDateTime(value));
  throw EXmlConversionError("Erro ao converter o texto \"" + value + "\" para data.");
}

TTime StrToTime(const std::string& value) {
  TTime time;
  if (value.size() > 10 && value[10] == 'T') {
    TDateTime dt = StrToDateTime(value);
    return dt - std::floor(dt);
  }
  if (ParseTime(value, 0, time)) return time;
  throw EXmlConversionError("Erro ao converter o texto \"" + value + "\" para hora.");
}

}  // namespace vexo::xml::glue
