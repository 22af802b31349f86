#include "xml/utils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "xml/exceptions.h"
#include "xml/expat_session.h"
#include "xml/formatter.h"
#include "xml/writer.h"

namespace vexo::xml {
namespace {

// ---------------------------------------------------------------------------------------------
// The fixed lexical forms of dates and times, read by hand: a file holds one for nearly every guide
// and item, and a general pattern matcher costs far more than these few character tests.

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Advances over `min` to `max` digits; false when fewer than `min` stand there.
bool SkipDigits(std::string_view text, size_t& i, size_t min, size_t max) {
  size_t n = 0;
  while (n < max && i + n < text.size() && IsDigit(text[i + n])) ++n;
  if (n < min) return false;
  i += n;
  return true;
}

bool SkipChar(std::string_view text, size_t& i, char c) {
  if (i >= text.size() || text[i] != c) return false;
  ++i;
  return true;
}

// A date-time with seconds and at most milliseconds, with or without a zone, the whole text: read as
// a date-time even when a date or a time is asked for. Its form: yyyy-m(m)-d(d)Thh:mm:ss, then
// "." and one to three digits, then "Z" at the very end or a sign ("-", "+" and, kept from the
// original form, "|") followed by anything up to the end without a line feed.
bool IsFullDateTime(std::string_view text) {
  size_t i = 0;
  if (!SkipDigits(text, i, 4, 4) || !SkipChar(text, i, '-') || !SkipDigits(text, i, 1, 2) ||
      !SkipChar(text, i, '-') || !SkipDigits(text, i, 1, 2) || !SkipChar(text, i, 'T') ||
      !SkipDigits(text, i, 2, 2) || !SkipChar(text, i, ':') || !SkipDigits(text, i, 2, 2) ||
      !SkipChar(text, i, ':') || !SkipDigits(text, i, 2, 2))
    return false;
  if (i + 1 < text.size() && text[i] == '.' && IsDigit(text[i + 1])) {
    ++i;
    SkipDigits(text, i, 1, 3);
  }
  if (i == text.size()) return true;
  if (text[i] == 'Z') return i + 1 == text.size();
  if (text[i] == '-' || text[i] == '+' || text[i] == '|')
    return text.find('\n', i + 1) == std::string_view::npos;
  return false;
}

// The parts of an ISO 8601 text (an absent part is an empty view): date, optional time (minutes or
// seconds, fraction with "." or ","), optional zone ("Z" or an offset in hours with optional
// minutes), the whole text and nothing else.
struct IsoParts {
  std::string_view year, month, day, hour, minute, second, fraction, zone, sign, zoneHour, zoneMinute;
};

bool ScanIso(std::string_view text, IsoParts& parts) {
  IsoParts p;
  size_t i = 0, from = 0;
  auto take = [&](std::string_view& part) { part = text.substr(from, i - from); };
  if (!SkipDigits(text, i, 4, 4)) return false;
  take(p.year);
  if (!SkipChar(text, i, '-')) return false;
  from = i;
  if (!SkipDigits(text, i, 1, 2)) return false;
  take(p.month);
  if (!SkipChar(text, i, '-')) return false;
  from = i;
  if (!SkipDigits(text, i, 1, 2)) return false;
  take(p.day);
  // The time is there only when "T", hours, ":" and minutes all are.
  size_t t = i;
  if (SkipChar(text, t, 'T') && t + 5 <= text.size() && IsDigit(text[t]) && IsDigit(text[t + 1]) &&
      text[t + 2] == ':' && IsDigit(text[t + 3]) && IsDigit(text[t + 4])) {
    p.hour = text.substr(t, 2);
    p.minute = text.substr(t + 3, 2);
    i = t + 5;
    if (i + 2 < text.size() && text[i] == ':' && IsDigit(text[i + 1]) && IsDigit(text[i + 2])) {
      p.second = text.substr(i + 1, 2);
      i += 3;
      if (i + 1 < text.size() && (text[i] == '.' || text[i] == ',') && IsDigit(text[i + 1])) {
        from = ++i;
        SkipDigits(text, i, 1, text.size());
        take(p.fraction);
      }
    }
  }
  if (i < text.size() && text[i] == 'Z') {
    p.zone = text.substr(i, 1);
    ++i;
  } else if (i + 2 < text.size() && (text[i] == '-' || text[i] == '+') && IsDigit(text[i + 1]) &&
             IsDigit(text[i + 2])) {
    from = i;
    p.sign = text.substr(i, 1);
    p.zoneHour = text.substr(i + 1, 2);
    i += 3;
    size_t m = i;
    SkipChar(text, m, ':');
    if (m + 1 < text.size() && IsDigit(text[m]) && IsDigit(text[m + 1])) {
      p.zoneMinute = text.substr(m, 2);
      i = m + 2;
    }
    take(p.zone);
  }
  if (i != text.size()) return false;
  parts = p;
  return true;
}

// ---------------------------------------------------------------------------------------------
// ISO 8601 reading

struct IsoValue {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  bool hasTime = false;
  bool hasZone = false;
  int offsetMinutes = 0;  // east of UTC
};

int ToInt(std::string_view digits) {
  int v = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), v);
  return v;
}

bool ReadIso(std::string_view text, IsoValue& out) {
  IsoParts parts;
  if (!ScanIso(text, parts)) return false;
  const std::string_view g[12] = {text,          parts.year,   parts.month,    parts.day,
                                  parts.hour,    parts.minute, parts.second,   parts.fraction,
                                  parts.zone,    parts.sign,   parts.zoneHour, parts.zoneMinute};
  IsoValue v;
  v.year = ToInt(g[1]);
  v.month = ToInt(g[2]);
  v.day = ToInt(g[3]);
  TDate date;
  if (!TryEncodeDate(v.year, v.month, v.day, date)) return false;
  v.hasTime = !g[4].empty();
  if (v.hasTime) {
    v.hour = ToInt(g[4]);
    v.minute = ToInt(g[5]);
    v.second = g[6].empty() ? 0 : ToInt(g[6]);
    // Milliseconds: the first three digits of the fraction; finer digits are cut off.
    std::string ms(g[7].substr(0, 3));
    ms.resize(3, '0');
    v.millisecond = g[7].empty() ? 0 : ToInt(ms);
    TTime time;
    if (!TryEncodeTime(v.hour, v.minute, v.second, v.millisecond, time)) return false;
  }
  v.hasZone = !g[8].empty();
  if (!g[9].empty()) {
    const int h = ToInt(g[10]);
    const int m = g[11].empty() ? 0 : ToInt(g[11]);
    if (h > 23 || m > 59) return false;
    v.offsetMinutes = (h * 60 + m) * (g[9] == "-" ? -1 : 1);
  }
  out = v;
  return true;
}

// Days between 1899-12-30 and 1970-01-01.
constexpr int64_t kUnixEpochDays = 25569;

// Moves a value written at a UTC offset to the machine's local time, by the C library's zone rules.
bool ToLocalTime(IsoValue& v) {
  TDate date;
  if (!TryEncodeDate(v.year, v.month, v.day, date)) return false;
  const int64_t utc = (static_cast<int64_t>(date) - kUnixEpochDays) * 86400 + v.hour * 3600 + v.minute * 60 +
                      v.second - static_cast<int64_t>(v.offsetMinutes) * 60;
  const std::time_t t = static_cast<std::time_t>(utc);
  tzset();  // follow the zone the process runs in now
  std::tm local{};
  if (!localtime_r(&t, &local)) return false;
  v.year = local.tm_year + 1900;
  v.month = local.tm_mon + 1;
  v.day = local.tm_mday;
  v.hour = local.tm_hour;
  v.minute = local.tm_min;
  v.second = local.tm_sec > 59 ? 59 : local.tm_sec;
  v.hasZone = false;
  return TryEncodeDate(v.year, v.month, v.day, date);
}

// A date-time with a zone is an instant: shown in local time. A date alone names a calendar day,
// which a zone does not move; without a zone everything is taken as written.
bool Resolve(IsoValue& v) {
  if (v.hasTime && v.hasZone) return ToLocalTime(v);
  return true;
}

// Date and time joined the way the day count does it: before the zero date the time of day is
// subtracted, so the whole part stays the date and the fraction's magnitude the time.
TDateTime Compose(TDate date, TTime time) { return date < 0 ? date - time : date + time; }

TDateTime ToDateTime(const IsoValue& v) {
  return Compose(EncodeDate(v.year, v.month, v.day), EncodeTime(v.hour, v.minute, v.second, v.millisecond));
}

// Splits a day count into the date and the milliseconds of the day, rounding to the millisecond
// first so that 23:59:59.9996 is the next midnight and never "24:00:00".
void Split(TDateTime value, TDate& date, int64_t& msOfDay) {
  if (!std::isfinite(value) || std::fabs(value) > 3.0e6)
    throw EXmlConversionError("Invalid argument to date decode");
  const int64_t total = std::llround(value * 86400000.0);
  date = static_cast<double>(total / 86400000);
  msOfDay = (total < 0 ? -total : total) % 86400000;
}

std::string TwoDigits(int64_t v) {
  std::string s = std::to_string(v);
  return s.size() < 2 ? "0" + s : s;
}

std::string TimeText(int64_t msOfDay, bool withMilliseconds) {
  std::string s = TwoDigits(msOfDay / 3600000) + ":" + TwoDigits(msOfDay / 60000 % 60) + ":" +
                  TwoDigits(msOfDay / 1000 % 60);
  const int64_t ms = msOfDay % 1000;
  if (withMilliseconds && ms != 0) {
    std::string z = std::to_string(ms);
    s += "." + std::string(3 - z.size(), '0') + z;
  }
  return s;
}

EXmlConversionError ConversionError(const std::string& value, const char* kind) {
  return EXmlConversionError("Erro ao converter o texto \"" + value + "\" para " + kind + ".");
}

// ---------------------------------------------------------------------------------------------
// Numbers

// The value of a decimal or hexadecimal digit; -1 for anything else.
int DigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Whether a well-formed unsigned decimal text (digits, optional point, optional exponent) lies
// below 1 in magnitude, to tell an underflow from an overflow.
bool IsBelowOne(std::string_view s) {
  const size_t e = s.find_first_of("eE");
  const std::string_view mantissa = s.substr(0, e);
  int64_t exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view x = s.substr(e + 1);
    const bool negative = !x.empty() && x[0] == '-';
    if (!x.empty() && (x[0] == '+' || x[0] == '-')) x.remove_prefix(1);
    for (char c : x) exponent = std::min<int64_t>(exponent * 10 + (c - '0'), 1000000000);
    if (negative) exponent = -exponent;
  }
  // Decimal magnitude of the mantissa: digits before the point from the first non-zero one, or
  // minus the zeros between the point and the first non-zero digit.
  const size_t point = mantissa.find('.');
  const std::string_view whole = mantissa.substr(0, point);
  const size_t firstWhole = whole.find_first_not_of('0');
  int64_t magnitude;
  if (firstWhole != std::string_view::npos) {
    magnitude = static_cast<int64_t>(whole.size() - firstWhole);
  } else {
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
    const size_t firstFraction = fraction.find_first_not_of('0');
    if (firstFraction == std::string_view::npos) return true;  // zero
    magnitude = -static_cast<int64_t>(firstFraction);
  }
  return magnitude + exponent <= 0;
}

// [blanks] [sign] digits [. digits] [e [sign] digits] [blanks], with digits on at least one side
// of the point. Only the blank (code 32) surrounds the number.
bool ReadDecimal(std::string_view s, double& out) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  s = s.substr(b, e - b);
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  const size_t start = i;
  size_t mantissaDigits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t exponentDigits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  if (i != s.size()) return false;

  // The text is now known to be plain decimal, so from_chars reads neither "inf", "nan" nor hex.
  std::string body(s.substr(start));
  if (body.front() == '.') body.insert(0, "0");
  double v = 0;
  const auto r = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    if (!IsBelowOne(body)) return false;  // too large for a double
    v = 0;                                // too small: zero
  } else if (r.ec != std::errc() || r.ptr != body.data() + body.size()) {
    return false;
  }
  if (!std::isfinite(v)) return false;
  out = negative && v != 0 ? -v : v;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Prefix removal

// The part after the first ":" and before any second one, or the whole name.
std::string LocalPart(std::string_view name) {
  const size_t colon = name.find(':');
  if (colon == std::string_view::npos) return std::string(name);
  std::string_view rest = name.substr(colon + 1);
  return std::string(rest.substr(0, rest.find(':')));
}

// Text as this writer emits it: & < > escaped, every line break as CR LF.
void AppendTextCrLf(std::string& out, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\r':
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        [[fallthrough]];
      case '\n': out += "\r\n"; break;
      default: out += c;
    }
  }
}

// Copies the tokens of the text with element names cut to their local names, on the same reader
// as the tree builder: nothing outside the text is loaded and no declared entity expands.
class NamespaceRemover : public detail::ExpatSession {
public:
  std::string Run(const std::string& xml) {
    Open();
    XML_SetElementHandler(parser_, &NamespaceRemover::OnStart, &NamespaceRemover::OnEnd);
    XML_SetCharacterDataHandler(parser_, &NamespaceRemover::OnText);
    XML_SetCdataSectionHandler(parser_, &NamespaceRemover::OnCDataStart, &NamespaceRemover::OnCDataEnd);
    XML_SetCommentHandler(parser_, &NamespaceRemover::OnComment);
    XML_SetProcessingInstructionHandler(parser_, &NamespaceRemover::OnPI);
    out_ = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    out_.reserve(xml.size() + 64);
    ParseAll(xml);
    return std::move(out_);
  }

private:
  static NamespaceRemover& Self(void* data) { return static_cast<NamespaceRemover&>(From(data)); }

  // Whether a start tag ends in ">" or "/>" shows with the next event.
  void CloseStartTag() {
    if (startTagOpen_) out_ += '>';
    startTagOpen_ = false;
  }

  void FlushText() {
    if (!text_.empty()) AppendTextCrLf(out_, text_);
    text_.clear();
  }

  void WriteName(const XML_Char* qualified) {
    const std::string local = LocalPart(qualified);
    markup::CheckName(local);
    out_ += local;
  }

  static void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** atts) {
    NamespaceRemover& r = Self(data);
    r.CloseStartTag();
    r.FlushText();
    r.out_ += '<';
    r.WriteName(name);
    const int specified = XML_GetSpecifiedAttributeCount(r.parser_);
    // Characters stay as they are: this text is not bound for the code page.
    for (int i = 0; atts[i] && i < specified; i += 2)
      markup::AppendAttribute(r.out_, atts[i], atts[i + 1], false);
    r.startTagOpen_ = true;
    ++r.depth_;
  }

  static void XMLCALL OnEnd(void* data, const XML_Char* name) {
    NamespaceRemover& r = Self(data);
    if (r.startTagOpen_ && XML_GetCurrentByteCount(r.parser_) == 0) {
      // An empty-element tag: the reader reports its end with no text of its own.
      r.startTagOpen_ = false;
      r.out_ += "/>";
    } else {
      r.CloseStartTag();
      r.FlushText();
      r.out_ += "</";
      r.WriteName(name);
      r.out_ += '>';
    }
    if (--r.depth_ == 0) r.EndOfRoot();
  }

  static void XMLCALL OnText(void* data, const XML_Char* s, int len) {
    NamespaceRemover& r = Self(data);
    if (r.depth_ == 0) return;
    r.CloseStartTag();
    r.text_.append(s, static_cast<size_t>(len));
  }

  static void XMLCALL OnCDataStart(void* data) {
    NamespaceRemover& r = Self(data);
    r.CloseStartTag();
    r.FlushText();
  }

  static void XMLCALL OnCDataEnd(void* data) {
    NamespaceRemover& r = Self(data);
    std::string content = std::move(r.text_);
    r.text_.clear();
    markup::AppendCData(r.out_, content);
  }

  static void XMLCALL OnComment(void* data, const XML_Char* text) {
    NamespaceRemover& r = Self(data);
    if (r.InDoctype()) return;
    r.CloseStartTag();
    r.FlushText();
    markup::AppendComment(r.out_, text);
  }

  static void XMLCALL OnPI(void* data, const XML_Char* target, const XML_Char* content) {
    NamespaceRemover& r = Self(data);
    if (r.InDoctype()) return;
    r.CloseStartTag();
    r.FlushText();
    markup::AppendProcessingInstruction(r.out_, target, content ? content : "");
  }

  std::string out_;
  std::string text_;
  int depth_ = 0;
  bool startTagOpen_ = false;
};

// ---------------------------------------------------------------------------------------------
// Walks over a libxml2 tree

bool IsContainer(xmlNodePtr n) {
  return n->type == XML_ELEMENT_NODE || n->type == XML_DOCUMENT_NODE || n->type == XML_HTML_DOCUMENT_NODE ||
         n->type == XML_DOCUMENT_FRAG_NODE;
}

// The node after `node` in document order within `root`'s subtree, descending only into elements
// (never into a DTD or the shared content of an entity reference). Iterative: depth costs nothing.
xmlNodePtr NextInside(xmlNodePtr node, xmlNodePtr root) {
  if ((node == root ? IsContainer(node) : node->type == XML_ELEMENT_NODE) && node->children) return node->children;
  while (node && node != root) {
    if (node->next) return node->next;
    node = node->parent;
  }
  return nullptr;
}

template <typename Match>
xmlNodePtr FindFirst(xmlNodePtr root, Match match) {
  xmlNodePtr found = nullptr;
  TXmlUtils::NodesScan(root, [&](xmlNodePtr node, bool& stop) {
    if (match(TXmlUtils::QualifiedName(node))) {
      found = node;
      stop = true;
    }
  });
  return found;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

TDateTime TXmlUtils::StrToDateTime(const std::string& Value) {
  IsoValue v;
  if (!ReadIso(Value, v) || !Resolve(v)) throw ConversionError(Value, "data/hora");
  return ToDateTime(v);
}

TDate TXmlUtils::StrToDate(const std::string& Value) {
  // The common form, "yyyy-mm-dd" and nothing else, read at once: no time and no zone, so what the
  // reading below makes of it is that day, or the error for a day that does not exist.
  if (Value.size() == 10 && Value[4] == '-' && Value[7] == '-' && IsDigit(Value[0]) && IsDigit(Value[1]) &&
      IsDigit(Value[2]) && IsDigit(Value[3]) && IsDigit(Value[5]) && IsDigit(Value[6]) && IsDigit(Value[8]) &&
      IsDigit(Value[9])) {
    const auto digit = [&Value](size_t i) { return Value[i] - '0'; };
    TDate date;
    if (!TryEncodeDate(digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3), digit(5) * 10 + digit(6),
                       digit(8) * 10 + digit(9), date))
      throw ConversionError(Value, "data");
    return date;
  }
  if (IsFullDateTime(Value)) {
    TDate date;
    int64_t ms;
    Split(StrToDateTime(Value), date, ms);
    return date;
  }
  IsoValue v;
  if (!ReadIso(Value, v)) throw ConversionError(Value, "data");
  // The other date-times (without seconds, or with a longer fraction) are read in local mode, where
  // a time without zone is taken as UTC.
  if (v.hasTime && !v.hasZone) {
    v.hasZone = true;
    v.offsetMinutes = 0;
  }
  if (!Resolve(v)) throw ConversionError(Value, "data");
  return EncodeDate(v.year, v.month, v.day);
}

TTime TXmlUtils::StrToTime(const std::string& Value) {
  if (IsFullDateTime(Value)) {
    TDate date;
    int64_t ms;
    Split(StrToDateTime(Value), date, ms);
    return static_cast<double>(ms) / 86400000.0;
  }
  // A bare time is read as a time of today, so that a zone converts by today's rules.
  IsoValue v;
  if (!ReadIso(FormatDateIso(Today()) + "T" + Value, v) || !Resolve(v)) throw ConversionError(Value, "hora");
  return EncodeTime(v.hour, v.minute, v.second, v.millisecond);
}

double TXmlUtils::StrToFloat(const std::string& Value) {
  double v;
  if (!ReadDecimal(Value, v)) throw ConversionError(Value, "valor numérico");
  return v;
}

int32_t TXmlUtils::StrToInt(const std::string& Value) {
  std::string_view s(Value);
  const size_t start = s.find_first_not_of(' ');  // leading blanks only, as the classic reader
  if (start == std::string_view::npos) throw ConversionError(Value, "valor numérico");
  s.remove_prefix(start);
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  // Hexadecimal after "$" or "0x", as the classic reader takes it; decimal otherwise.
  int base = 10;
  if (!s.empty() && s[0] == '$') {
    base = 16;
    s.remove_prefix(1);
  } else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  }
  if (s.empty()) throw ConversionError(Value, "valor numérico");
  int64_t v = 0;
  for (char c : s) {
    const int digit = DigitValue(c);
    if (digit < 0 || digit >= base) throw ConversionError(Value, "valor numérico");
    v = v * base + digit;
    if (v > 2147483648LL) throw ConversionError(Value, "valor numérico");
  }
  if (negative) v = -v;
  if (v > 2147483647LL) throw ConversionError(Value, "valor numérico");
  return static_cast<int32_t>(v);
}

std::string TXmlUtils::DateToStr(TDate Value) {
  TDate date;
  int64_t ms;
  Split(Value, date, ms);
  return FormatDateIso(date);
}

std::string TXmlUtils::DateTimeToStr(TDateTime Value) {
  TDate date;
  int64_t ms;
  Split(Value, date, ms);
  return FormatDateIso(date) + "T" + TimeText(ms, false);
}

std::string TXmlUtils::TimeToStr(TTime Value) {
  TDate date;
  int64_t ms;
  Split(Value, date, ms);
  return TimeText(ms, true);
}

std::string TXmlUtils::FloatToStr(double Value) {
  if (std::isnan(Value)) return "NAN";
  if (std::isinf(Value)) return Value < 0 ? "-INF" : "INF";
  if (Value == 0) return "0";

  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(Value), std::chars_format::scientific, 14);
  const std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
  const size_t e = sci.find('e');
  std::string digits = std::string(sci.substr(0, 1)) + std::string(sci.substr(2, e - 2));
  int exponent = 0;
  std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+'), sci.data() + sci.size(), exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = Value < 0 ? "-" : "";
  if (exponent + 1 > 15 || exponent + 1 < -3) {
    out += digits[0];
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += "E" + std::to_string(exponent);
  } else if (exponent >= 0) {
    const size_t whole = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      out += digits + std::string(whole - digits.size(), '0');
    } else {
      out += digits.substr(0, whole) + "." + digits.substr(whole);
    }
  } else {
    out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  }
  return out;
}

std::string TXmlUtils::IntToStr(int32_t Value) { return std::to_string(Value); }

std::string TXmlUtils::IndentXML(const std::string& Xml) { return TXmlFormatter().Indent(Xml, ""); }

std::string TXmlUtils::RemoveNamespaces(const std::string& Xml) { return NamespaceRemover().Run(Xml); }

void TXmlUtils::NodesScan(xmlNodePtr XmlNode, const TNodesScanProc& Proc) {
  if (!XmlNode) return;
  for (xmlNodePtr n = NextInside(XmlNode, XmlNode); n; n = NextInside(n, XmlNode)) {
    if (n->type != XML_ELEMENT_NODE) continue;
    bool stop = false;
    Proc(n, stop);
    if (stop) return;
  }
}

void TXmlUtils::NodesScan(xmlDocPtr XmlDocument, const TNodesScanProc& Proc) {
  NodesScan(reinterpret_cast<xmlNodePtr>(XmlDocument), Proc);
}

std::string TXmlUtils::ConcatenateNodesValues(xmlNodePtr XmlNode) {
  std::string out;
  NodesScan(XmlNode, [&](xmlNodePtr node, bool&) {
    for (xmlNodePtr c = node->children; c; c = c->next) {
      if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
        if (c->content) out += reinterpret_cast<const char*>(c->content);
        break;
      }
    }
  });
  return out;
}

xmlNodePtr TXmlUtils::FindFirstNode(xmlNodePtr XmlNode, const std::string& NodeName) {
  return FindFirst(XmlNode, [&](const std::string& name) { return name == NodeName; });
}

xmlNodePtr TXmlUtils::FindFirstLikeNode(xmlNodePtr XmlNode, const std::string& NodeName) {
  return FindFirst(XmlNode, [&](const std::string& name) { return name.find(NodeName) != std::string::npos; });
}

xmlNodePtr TXmlUtils::FindFirstNodeEndsWith(xmlNodePtr XmlNode, const std::string& NodeName) {
  return FindFirst(XmlNode, [&](const std::string& name) {
    return name.size() >= NodeName.size() && name.compare(name.size() - NodeName.size(), NodeName.size(), NodeName) == 0;
  });
}

std::shared_ptr<xmlDoc> TXmlUtils::XmlDocumentToDOMDocument60(const std::shared_ptr<xmlDoc>& XmlDocument) {
  if (!XmlDocument) throw EInvalidCast("Interface not supported");
  return XmlDocument;
}

std::string TXmlUtils::QualifiedName(xmlNodePtr node) {
  if (!node || !node->name) return std::string();
  std::string name = reinterpret_cast<const char*>(node->name);
  if ((node->type == XML_ELEMENT_NODE || node->type == XML_ATTRIBUTE_NODE) && node->ns && node->ns->prefix)
    return reinterpret_cast<const char*>(node->ns->prefix) + (":" + name);
  return name;
}

}  // namespace vexo::xml
