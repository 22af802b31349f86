/*
 * Formats numbers, dates and report variants the Brazilian way, with a comma for decimals, dots
 * for thousands and Portuguese month and day names, following spreadsheet-style format codes. It
 * also parses ISO and dd/mm/yyyy date texts. Numbers are rounded by ToDecimal on the digits of
 * their shortest round-trip text, so binary noise never shows. FormatValue splits a code into ';'
 * sections for positive, negative and zero values and picks one by the value's sign. It then sends
 * that section to the date or number formatter, falling back to the general forms. Dates are
 * TDateTime day counts with the time of day as the fraction.
 */
#include "report/numberformat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace quelvar::report {
namespace {

using vexo::xml::TDateTime;

// The decimal digits of |value| rounded half away from zero to `decimals`, taken from the shortest
// text that reads back as the same double.
struct Decimal {
  std::string intPart;
  std::string fracPart;
  // True when every rounded digit is zero; callers use it to print no "-" for a negative value
  // that rounds to zero.
  bool zero = true;
};

// Example: 2.675 with 2 decimals gives the text 2.675e+00, digits 2675, point 1, intPart 2 and
// fracPart 675. The dropped digit is 5, so the result rounds up to 2,68, although the double is
// slightly below 2.675.
Decimal ToDecimal(double value, int decimals) {
  char buf[64];
  // Works on the magnitude only; each caller adds the sign itself.
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
  std::string s(buf, res.ptr);
  auto e = s.find('e');
  std::string digits;
  for (size_t i = 0; i < e; ++i)
    if (s[i] != '.') digits += s[i];
  int exponent = std::atoi(s.c_str() + e + 1);
  // For 0.0015 the exponent is -3, so point is -2 and fracPart becomes 00 followed by 15; for
  // 12000 (1.2e+04) point is 5 and intPart gets three zeros appended.
  int point = exponent + 1;  // digits before the decimal point
  std::string intPart, fracPart;
  if (point <= 0) {
    intPart = "0";
    fracPart = std::string(-point, '0') + digits;
  } else if (point >= static_cast<int>(digits.size())) {
    intPart = digits + std::string(point - digits.size(), '0');
  } else {
    intPart = digits.substr(0, point);
    fracPart = digits.substr(point);
  }
  bool roundUp = false;
  if (static_cast<int>(fracPart.size()) > decimals) {
    // Only the first dropped digit decides the rounding, and it applies to the magnitude, which
    // gives half away from zero.
    roundUp = fracPart[decimals] >= '5';
    fracPart.resize(decimals);
  }
  // Pads short fractions with zeros up to exactly `decimals` digits.
  fracPart.resize(decimals, '0');
  if (roundUp) {
    std::string all = intPart + fracPart;
    int i = static_cast<int>(all.size()) - 1;
    while (i >= 0 && all[i] == '9') all[i--] = '0';
    if (i < 0)
      all.insert(all.begin(), '1');
    else
      ++all[i];
    intPart = all.substr(0, all.size() - decimals);
    fracPart = all.substr(all.size() - decimals);
  }
  size_t nz = intPart.find_first_not_of('0');
  // Strips leading zeros but keeps a lone 0.
  intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
  Decimal d;
  d.zero = intPart == "0" && fracPart.find_first_not_of('0') == std::string::npos;
  d.intPart = intPart;
  d.fracPart = fracPart;
  return d;
}

// Inserts a dot wherever the digits left to the right are a multiple of three: 1234567 becomes
// 1.234.567.
std::string Group(const std::string& digits) {
  std::string out;
  int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += '.';
    out += digits[i];
  }
  return out;
}

// A ';' inside quotes, or right after a backslash, does not split; quote marks and escapes stay in
// the section text. An empty code gives one empty section.
std::vector<std::string> SplitSections(const std::string& code) {
  std::vector<std::string> sections(1);
  bool quoted = false;
  for (size_t i = 0; i < code.size(); ++i) {
    char c = code[i];
    if (c == '"') quoted = !quoted;
    if (!quoted && c == '\\' && i + 1 < code.size()) {
      sections.back() += c;
      sections.back() += code[++i];
      continue;
    }
    if (!quoted && c == ';') {
      sections.emplace_back();
      continue;
    }
    sections.back() += c;
  }
  return sections;
}

// An empty code counts as general, and so does either word in any letter case.
bool IsGeneral(const std::string& code) {
  if (code.empty()) return true;
  std::string lower;
  for (char c : code) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "general" || lower == "geral";
}

// The section with quoted texts, escapes and bracketed parts removed: what is left are the codes.
std::string CodesOnly(const std::string& section) {
  std::string out;
  bool quoted = false;
  for (size_t i = 0; i < section.size(); ++i) {
    char c = section[i];
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (quoted) continue;
    // The character after a backslash, underscore or asterisk is dropped together with it.
    if ((c == '\\' || c == '_' || c == '*') && i + 1 < section.size()) {
      ++i;
      continue;
    }
    if (c == '[') {
      auto end = section.find(']', i);
      // An unclosed bracket drops the rest of the section.
      if (end == std::string::npos) break;
      i = end;
      continue;
    }
    out += c;
  }
  return out;
}

// Any d, m, y, h or s left in the codes makes the whole section a date, whatever digit
// placeholders it also has.
bool SectionIsDate(const std::string& section) {
  for (char c : CodesOnly(section)) {
    char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (l == 'd' || l == 'm' || l == 'y' || l == 'h' || l == 's') return true;
  }
  return false;
}

std::string GeneralNumber(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  double a = std::fabs(value);
  // Nonzero magnitudes of at least 1e11 or below 1e-9 use scientific form. For example, 1.5e12
  // prints 1.50000e+12, which is trimmed to 1,5E+12, with the exponent padded to two digits.
  if (a != 0 && (a >= 1e11 || a < 1e-9)) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 5);
    std::string s(buf, res.ptr);
    auto e = s.find('e');
    std::string mant = s.substr(0, e);
    while (!mant.empty() && mant.back() == '0') mant.pop_back();
    if (!mant.empty() && mant.back() == '.') mant.pop_back();
    for (auto& c : mant)
      if (c == '.') c = ',';
    int exp = std::atoi(s.c_str() + e + 1);
    std::string expText = std::to_string(std::abs(exp));
    if (expText.size() < 2) expText = "0" + expText;
    return mant + "E" + (exp < 0 ? "-" : "+") + expText;
  }
  // Keeps about ten significant digits: 123.456 has 3 integer digits, so it gets 7 decimals. Any
  // value below 1 gets 9 decimals, and trailing zeros are removed afterwards, so 2.5 prints 2,5.
  int intDigits = a < 1 ? 1 : static_cast<int>(std::floor(std::log10(a))) + 1;
  Decimal d = ToDecimal(value, std::max(0, 10 - intDigits));
  std::string frac = d.fracPart;
  while (!frac.empty() && frac.back() == '0') frac.pop_back();
  std::string out = (value < 0 && !d.zero ? "-" : "") + d.intPart;
  if (!frac.empty()) out += "," + frac;
  return out;
}

// One numeric section: literal text around a run of digit placeholders.
std::string FormatNumberSection(double value, const std::string& section, bool withSign) {
  std::string prefix, suffix;
  int minInt = 0, minFrac = 0, maxFrac = 0;
  bool grouping = false, percent = false, seenDigit = false, inFrac = false;
  for (size_t i = 0; i < section.size(); ++i) {
    char c = section[i];
    std::string literal;
    bool isLiteral = true;
    if (c == '"') {
      auto end = section.find('"', i + 1);
      if (end == std::string::npos) end = section.size();
      literal = section.substr(i + 1, end - i - 1);
      i = end;
    } else if (c == '\\' && i + 1 < section.size()) {
      literal = section.substr(++i, 1);
    } else if (c == '_' && i + 1 < section.size()) {
      literal = " ";
      ++i;
    } else if (c == '*' && i + 1 < section.size()) {
      ++i;
    } else if (c == '[') {
      auto end = section.find(']', i);
      i = end == std::string::npos ? section.size() : end;
    } else if (c == '0' || c == '#' || c == '?') {
      isLiteral = false;
      seenDigit = true;
      if (inFrac) {
        ++maxFrac;
        if (c == '0') ++minFrac;
      } else if (c == '0') {
        ++minInt;
      }
    } else if (c == ',' && seenDigit && !inFrac) {
      isLiteral = false;
      grouping = true;
    } else if (c == '.' && !inFrac && (seenDigit || (i + 1 < section.size() && (section[i + 1] == '0' || section[i + 1] == '#')))) {
      isLiteral = false;
      inFrac = true;
      seenDigit = true;
    } else if (c == '%') {
      percent = true;
      literal = "%";
    } else {
      literal = std::string(1, c);
    }
    // Literals before the first placeholder form the prefix, and all later literals, even ones
    // between placeholders, form the suffix.
    if (isLiteral) (seenDigit ? suffix : prefix) += literal;
  }
  // A section with no placeholder prints only its literal text and ignores the value.
  if (!seenDigit) return prefix + suffix;
  if (percent) value *= 100;
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  Decimal d = ToDecimal(value, maxFrac);
  std::string frac = d.fracPart;
  while (static_cast<int>(frac.size()) > minFrac && frac.back() == '0') frac.pop_back();
  std::string integer = d.intPart;
  // With no required integer digit, a zero integer part vanishes: "#.00" of 0.5 gives ,50.
  if (integer == "0" && minInt == 0) integer.clear();
  while (static_cast<int>(integer.size()) < minInt) integer = "0" + integer;
  if (grouping) integer = Group(integer);
  std::string out = integer;
  if (!frac.empty()) out += "," + frac;
  // "#" of 0 would otherwise print nothing, so a bare 0 is used.
  if (out.empty()) out = "0";
  // The sign goes before the prefix. withSign is false when the negative section was chosen, since
  // that section's literals carry the sign.
  bool negative = withSign && value < 0 && !d.zero;
  return (negative ? "-" : "") + prefix + out + suffix;
}

// Indexed by month minus one; the day tables are indexed from Sunday at 0.
const char* const kMonths[] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho",
                              "julho", "agosto", "setembro", "outubro", "novembro", "dezembro"};
const char* const kMonthsShort[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                   "jul", "ago", "set", "out", "nov", "dez"};
const char* const kDays[] = {"domingo", "segunda-feira", "terça-feira", "quarta-feira",
                            "quinta-feira", "sexta-feira", "sábado"};
const char* const kDaysShort[] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};

std::string Two(int n) {
  std::string s = std::to_string(n);
  return s.size() < 2 ? "0" + s : s;
}

std::string FormatDateSection(TDateTime value, const std::string& section) {
  double days = std::floor(value);
  // Round to the second so 23:59:59.9996 does not show as 23:59:59 of the wrong day.
  long long secs = std::llround((value - days) * 86400.0);
  if (secs >= 86400) {
    days += 1;
    secs -= 86400;
  }
  int y = 1899, mo = 12, d = 30;
  vexo::xml::DecodeDate(days, y, mo, d);
  // The hours come out 0–23; 0.75 of a day is 64800 s, which gives 18:00:00.
  int h = static_cast<int>(secs / 3600), mi = static_cast<int>(secs / 60 % 60), s = static_cast<int>(secs % 60);
  // Day 0 gives index 6, Saturday, and day 1 gives 0, Sunday. Adding 7 turns the negative
  // remainders of earlier days into valid indexes.
  int weekday = static_cast<int>(((static_cast<long long>(days) % 7) + 7 + 6) % 7);  // 30/12/1899 was a Saturday

  struct Token {
    char code;  // 'd','m','y','h','s' or 0 for a literal
    int count;
    std::string literal;
  };
  std::vector<Token> tokens;
  // A run of one code letter, in any case, becomes one token with its length, so dd/mm/yyyy gives
  // d×2, '/', m×2, '/', y×4.
  for (size_t i = 0; i < section.size(); ++i) {
    char c = section[i];
    char l = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c == '"') {
      auto end = section.find('"', i + 1);
      if (end == std::string::npos) end = section.size();
      tokens.push_back({0, 0, section.substr(i + 1, end - i - 1)});
      i = end;
    } else if (c == '\\' && i + 1 < section.size()) {
      tokens.push_back({0, 0, section.substr(++i, 1)});
    } else if (c == '[') {
      auto end = section.find(']', i);
      i = end == std::string::npos ? section.size() : end;
    } else if (l == 'd' || l == 'm' || l == 'y' || l == 'h' || l == 's') {
      size_t j = i;
      while (j < section.size() && std::tolower(static_cast<unsigned char>(section[j])) == l) ++j;
      tokens.push_back({l, static_cast<int>(j - i), {}});
      i = j - 1;
    } else {
      tokens.push_back({0, 0, std::string(1, c)});
    }
  }
  // An "m" right after an hour or right before a second is minutes.
  std::vector<bool> minutes(tokens.size(), false);
  // Only m and mm can be minutes, since mmm and longer always name a month. The nearest
  // non-literal token before is checked first, then the nearest one after: hh:mm and mm:ss are
  // minutes, while dd/mm is a month.
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].code != 'm' || tokens[i].count > 2) continue;
    for (size_t j = i; j-- > 0;) {
      if (tokens[j].code == 0) continue;
      minutes[i] = tokens[j].code == 'h';
      break;
    }
    for (size_t j = i + 1; j < tokens.size() && !minutes[i]; ++j) {
      if (tokens[j].code == 0) continue;
      minutes[i] = tokens[j].code == 's';
      break;
    }
  }
  std::string out;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    switch (t.code) {
      case 0: out += t.literal; break;
      // Three letters print the short weekday name and four or more the full one.
      case 'd':
        if (t.count == 1) out += std::to_string(d);
        else if (t.count == 2) out += Two(d);
        else if (t.count == 3) out += kDaysShort[weekday];
        else out += kDays[weekday];
        break;
      case 'm':
        if (minutes[i]) out += t.count == 1 ? std::to_string(mi) : Two(mi);
        else if (t.count == 1) out += std::to_string(mo);
        else if (t.count == 2) out += Two(mo);
        else if (t.count == 3) out += kMonthsShort[mo - 1];
        else out += kMonths[mo - 1];
        break;
      // One or two letters print the last two digits of the year; three or more print the full
      // year.
      case 'y': out += t.count <= 2 ? Two(y % 100) : std::to_string(y); break;
      case 'h': out += t.count == 1 ? std::to_string(h) : Two(h); break;
      case 's': out += t.count == 1 ? std::to_string(s) : Two(s); break;
    }
  }
  return out;
}

std::string GeneralDate(TDateTime value) {
  double frac = value - std::floor(value);
  // The time is shown only when the value has a nonzero fraction of a day.
  return FormatDateSection(value, frac != 0 ? "dd/mm/yyyy hh:mm:ss" : "dd/mm/yyyy");
}

// Requires exactly `digits` decimal digits; on failure pos and out are left untouched.
bool ReadInt(const std::string& s, size_t& pos, int digits, int& out) {
  if (pos + digits > s.size()) return false;
  int v = 0;
  for (int i = 0; i < digits; ++i) {
    char c = s[pos + i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  pos += digits;
  out = v;
  return true;
}

}  // namespace

std::string FormatNumberBr(double value, int decimals, bool grouping) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  Decimal d = ToDecimal(value, decimals);
  // Example: 1234.5 with 2 decimals and grouping gives 1.234,50; -0.004 with 2 decimals gives
  // 0,00, with no sign.
  std::string out = (value < 0 && !d.zero ? "-" : "") + (grouping ? Group(d.intPart) : d.intPart);
  if (decimals > 0) out += "," + d.fracPart;
  return out;
}

bool IsDateFormat(const std::string& numberFormat) {
  if (IsGeneral(numberFormat)) return false;
  // Only the first section decides, so a code whose later sections are dates still counts as a
  // number format.
  return SectionIsDate(SplitSections(numberFormat).front());
}

std::string FormatValue(const TVariant& value, const std::string& numberFormat) {
  using Kind = TVariant::Kind;
  switch (value.GetKind()) {
    case Kind::Empty: return {};
    // Text is returned as it is, whatever the format; only dates and numbers reach the format
    // code.
    case Kind::Text: return value.Text();
    case Kind::Boolean: return value.Boolean() ? "VERDADEIRO" : "FALSO";
    default: break;
  }
  double number = value.Number();
  if (IsGeneral(numberFormat) || numberFormat == "@")
    return value.GetKind() == Kind::Date ? GeneralDate(number) : GeneralNumber(number);
  auto sections = SplitSections(numberFormat);
  const std::string* section = &sections[0];
  bool withSign = true;
  // A negative value uses the second section only when that section is present and nonempty. The
  // value is then made positive and printed unsigned: "0;(0)" of -5 gives (5).
  if (number < 0 && sections.size() >= 2 && !sections[1].empty()) {
    section = &sections[1];
    withSign = false;
    number = -number;
  } else if (number == 0 && sections.size() >= 3) {
    section = &sections[2];
  }
  if (SectionIsDate(*section)) {
    // NaN and infinities cannot be read as dates, so they print as NaN, INF or -INF.
    if (!std::isfinite(number)) return GeneralNumber(number);
    return FormatDateSection(number, *section);
  }
  if (IsGeneral(*section)) return GeneralNumber(withSign ? number : number);
  return FormatNumberSection(number, *section, withSign);
}

// Accepts yyyy-mm-dd or dd/mm/yyyy after trimming spaces, optionally followed by 'T' or a space
// and hh:mm or hh:mm:ss.
bool TryParseDateText(const std::string& text, TDateTime& out) {
  size_t b = text.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return false;
  size_t e = text.find_last_not_of(" \t\r\n");
  std::string s = text.substr(b, e - b + 1);
  size_t pos = 0;
  int y = 0, mo = 0, d = 0;
  // At least ten characters are required before the separator positions are read, so those index
  // checks stay inside the text.
  if (s.size() >= 10 && s[4] == '-' && s[7] == '-') {
    if (!ReadInt(s, pos, 4, y) || s[pos++] != '-' || !ReadInt(s, pos, 2, mo) || s[pos++] != '-' ||
        !ReadInt(s, pos, 2, d))
      return false;
  } else if (s.size() >= 10 && s[2] == '/' && s[5] == '/') {
    if (!ReadInt(s, pos, 2, d) || s[pos++] != '/' || !ReadInt(s, pos, 2, mo) || s[pos++] != '/' ||
        !ReadInt(s, pos, 4, y))
      return false;
  } else {
    return false;
  }
  double date = 0;
  // Impossible calendar values fail here when TryEncodeDate refuses them.
  if (!vexo::xml::TryEncodeDate(y, mo, d, date)) return false;
  double time = 0;
  if (pos < s.size()) {
    if (s[pos] != 'T' && s[pos] != ' ') return false;
    ++pos;
    int h = 0, mi = 0, sec = 0;
    if (!ReadInt(s, pos, 2, h) || pos >= s.size() || s[pos++] != ':' || !ReadInt(s, pos, 2, mi)) return false;
    if (pos < s.size()) {
      if (s[pos++] != ':' || !ReadInt(s, pos, 2, sec)) return false;
    }
    // Anything left after the seconds, such as fractional seconds or a time zone, rejects the
    // whole text.
    if (pos != s.size()) return false;
    if (!vexo::xml::TryEncodeTime(h, mi, sec, 0, time)) return false;
  }
  // out is written only on success; every false return leaves it as the caller had it.
  out = date + time;
  return true;
}

}  // namespace quelvar::report
