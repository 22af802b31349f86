#include "tiss/validation/documents.h"

#include <string_view>

#include "xml/utf16.h"

namespace vexo::tiss::validation {
namespace {

// Characters are counted as UTF-16 units, so a text with a letter outside ASCII is read as the same
// number of characters the user sees.
using Chars = std::u16string;

Chars CharsOf(const std::string& text) noexcept {
  try {
    return xml::Utf8ToUtf16(text);
  } catch (...) {
    return {};
  }
}

// Reads the first n characters as digits; false when there are fewer or one is not a decimal digit.
bool ReadDigits(const Chars& s, size_t n, int* digits) {
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (s[i] < u'0' || s[i] > u'9') return false;
    digits[i] = s[i] - u'0';
  }
  return true;
}

// "00000000000000", "11111111111" and the like pass the digit arithmetic; the last character is left
// out of the comparison.
bool AllRepeated(const Chars& s) {
  if (s.size() < 2) return false;
  for (size_t i = 1; i + 1 < s.size(); ++i)
    if (s[i] != s[0]) return false;
  return true;
}

int CheckDigit(int sum) {
  const int c = 11 - sum % 11;
  return c > 9 ? 0 : c;
}

}  // namespace

bool TDocumentsValidation::IsValidCnpj(const std::string& ACnpj) {
  const Chars s = CharsOf(ACnpj);
  if (s.empty() || AllRepeated(s)) return false;
  int d[14];
  if (!ReadDigits(s, 14, d)) return false;
  static const int w1[12] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  static const int w2[12] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3};
  int s1 = 0, s2 = 0;
  for (int i = 0; i < 12; ++i) {
    s1 += w1[i] * d[i];
    s2 += w2[i] * d[i];
  }
  const int c1 = CheckDigit(s1);
  const int c2 = CheckDigit(s2 + 2 * c1);
  return d[12] == c1 && d[13] == c2;
}

bool TDocumentsValidation::IsValidCpf(const std::string& ACpf) {
  const Chars s = CharsOf(ACpf);
  if (s.empty() || AllRepeated(s)) return false;
  int d[11];
  if (!ReadDigits(s, 11, d)) return false;
  int s1 = 0, s2 = 0;
  for (int i = 0; i < 9; ++i) {
    s1 += (10 - i) * d[i];
    s2 += (11 - i) * d[i];
  }
  const int c1 = CheckDigit(s1);
  const int c2 = CheckDigit(s2 + 2 * c1);
  return d[9] == c1 && d[10] == c2;
}

bool TDocumentsValidation::IsValidCNS(const std::string& ACns) {
  const Chars s = CharsOf(ACns);
  if (s.empty()) return false;

  if (s[0] == u'7' || s[0] == u'8' || s[0] == u'9') {
    // Provisional card: the weighted sum of all fifteen digits is a multiple of 11.
    int d[15];
    if (!ReadDigits(s, 15, d)) return false;
    int sum = 0;
    for (int k = 0; k < 15; ++k) sum += d[k] * (15 - k);
    return sum % 11 == 0;
  }

  // Definitive card: eleven digits, then "000" or "001" and the check digit; the whole text must be that.
  int p[11];
  if (!ReadDigits(s, 11, p)) return false;
  int sum = 0;
  for (int k = 0; k < 11; ++k) sum += p[k] * (15 - k);
  const int r = sum % 11;
  const int dv = r == 0 ? 0 : 11 - r;
  std::u16string expected = s.substr(0, 11);
  std::string tail;
  if (dv == 10) {
    const int r2 = (sum + 2) % 11;
    tail = "001" + std::to_string(11 - r2);
  } else {
    tail = "000" + std::to_string(dv);
  }
  for (char c : tail) expected.push_back(static_cast<char16_t>(c));
  return s == expected;
}

}  // namespace vexo::tiss::validation
