// The value conversions: every reader either gives a value or raises EXmlConversionError; a value read
// and written reads back to itself; numbers are never NaN or infinite; rounding and sanitising take
// any value.
#include <cmath>
#include <cstring>

#include "fuzz_common.h"
#include "xml/exceptions.h"
#include "xml/mathutils.h"
#include "xml/sanitizer.h"
#include "xml/utils.h"

namespace {

using namespace vexo::xml;

// True when f finishes; a conversion error means the text was refused. Any other exception escapes
// and is recorded as a crash.
template <class F>
bool Reads(F f) {
  try {
    f();
    return true;
  } catch (const EXmlConversionError&) {
    return false;
  }
}

void Conversions(const std::string& s) {
  int32_t i = 0;
  if (Reads([&] { i = TXmlUtils::StrToInt(s); })) {
    int32_t back = 0;
    if (!Reads([&] { back = TXmlUtils::StrToInt(TXmlUtils::IntToStr(i)); }) || back != i)
      fuzz::Broken("an integer reads back", s);
  }
  double d = 0;
  if (Reads([&] { d = TXmlUtils::StrToFloat(s); })) {
    if (!std::isfinite(d)) fuzz::Broken("a number is finite", s);
    const std::string written = TXmlUtils::FloatToStr(d);
    double back = 0;
    if (!Reads([&] { back = TXmlUtils::StrToFloat(written); })) fuzz::Broken("a written number reads", written);
    // The tolerance is relative, 1e-14 of d, so for d equal to 0 any nonzero value read back
    // fails.
    if (std::fabs(back - d) > std::fabs(d) * 1e-14) fuzz::Broken("a number reads back", s + " -> " + written);
  }
  TDate date = 0;
  if (Reads([&] { date = TXmlUtils::StrToDate(s); })) {
    const std::string written = TXmlUtils::DateToStr(date);
    TDate back = 0;
    if (!Reads([&] { back = TXmlUtils::StrToDate(written); }) || back != date)
      fuzz::Broken("a date reads back", s + " -> " + written);
  }
  TTime time = 0;
  if (Reads([&] { time = TXmlUtils::StrToTime(s); })) {
    const std::string written = TXmlUtils::TimeToStr(time);
    TTime back = 0;
    // Times are fractions of a day; times 86400000 turns the difference into milliseconds, so more
    // than 1 ms fails. Below, times 86400 gives seconds.
    if (!Reads([&] { back = TXmlUtils::StrToTime(written); }) || std::fabs(back - time) * 86400000.0 > 1.0)
      fuzz::Broken("a time reads back", s + " -> " + written);
  }
  TDateTime dateTime = 0;
  if (Reads([&] { dateTime = TXmlUtils::StrToDateTime(s); })) {
    const std::string written = TXmlUtils::DateTimeToStr(dateTime);
    TDateTime back = 0;
    if (!Reads([&] { back = TXmlUtils::StrToDateTime(written); }) || std::fabs(back - dateTime) * 86400.0 > 1.0)
      fuzz::Broken("a date-time reads back to the second", s + " -> " + written);
  }
}

void Sanitising(const std::string& s) {
  const TXmlSanitizer sanitizer;
  const std::string clean = sanitizer.SanitizeNodeValue(s);
  // Tab, CR and LF count as control characters too.
  for (char c : clean)
    if (static_cast<unsigned char>(c) < 32) fuzz::Broken("a sanitised value has no control character", s);
  // Trimmed; for a text with accents only before they are stripped (a mark that goes can bare a blank).
  bool ascii = true;
  for (char c : s) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  // Only all-ASCII inputs are checked for trimming.
  if (ascii && !clean.empty() &&
      (static_cast<unsigned char>(clean.front()) <= 32 || static_cast<unsigned char>(clean.back()) <= 32))
    fuzz::Broken("a sanitised value is trimmed", s);
  (void)sanitizer.StripAccents(s);
}

void Rounding(const uint8_t* data, size_t size) {
  // Needs eight bytes for the double and one more for the digit count.
  if (size < sizeof(double) + 1) return;
  double value;
  std::memcpy(&value, data, sizeof value);
  // A byte of 200 gives 200 % 19 = 10, minus 4, which is 6 digits.
  const int digit = static_cast<int>(data[sizeof value] % 19) - 4;  // -4..14
  const double rounded = TMathUtils::RoundTo(value, digit);
  // Only finite values below 1e15 in magnitude must round to a finite value.
  if (std::isfinite(value) && std::fabs(value) < 1e15 && !std::isfinite(rounded))
    fuzz::Broken("rounding a finite value gives a finite one", std::to_string(value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte picks the check, for example 7 % 3 = 1 for sanitising; the rest is the input.
  // Rounding takes the raw bytes, not the decoded text.
  if (size == 0) return 0;
  const std::string text = fuzz::TextOf(data + 1, size - 1);
  switch (data[0] % 3) {
    case 0: Conversions(text); break;
    case 1: Sanitising(text); break;
    case 2: Rounding(data + 1, size - 1); break;
  }
  return 0;
}
