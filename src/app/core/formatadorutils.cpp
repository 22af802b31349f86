/*
 * Masks CNPJ and CPF numbers for display: only the digits of the text are kept, and they are
 * copied one by one, with a mark put before each digit whose position a table names.
 */
#include "app/core/formatadorutils.h"

namespace quelvar {
namespace {

struct Mark {
  size_t position;  // 1-based position of the digit the mark goes before
  char mark;
};

template <size_t N>
std::string Mask(std::string_view text, const Mark (&marks)[N], size_t maxDigits) {
  const std::string digits = TFormatador::GetSomenteNumeros(text);
  std::string result;
  // Digits past maxDigits are dropped, and a mark whose position is past the last digit is never
  // written.
  for (size_t i = 0; i < digits.size() && i < maxDigits; ++i) {
    for (const Mark& m : marks)
      if (m.position == i + 1) result += m.mark;
    result += digits[i];
  }
  return result;
}

}  // namespace

std::string TFormatador::GetSomenteNumeros(std::string_view Str) {
  std::string digits;
  for (char c : Str)
    if (c >= '0' && c <= '9') digits += c;
  return digits;
}

std::string TFormatador::CNPJ(std::string_view Str) {
  // For "12345678901234" the marks go before digits 3, 6, 9 and 13, giving "12.345.678/9012-34".
  static const Mark marks[] = {{3, '.'}, {6, '.'}, {9, '/'}, {13, '-'}};
  return Mask(Str, marks, 14);
}

std::string TFormatador::CPF(std::string_view Str) {
  static const Mark marks[] = {{4, '.'}, {7, '.'}, {10, '-'}};
  return Mask(Str, marks, 11);
}

}  // namespace quelvar
