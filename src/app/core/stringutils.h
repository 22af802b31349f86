// Padding and filtering of short texts. Lengths count characters as the windows do (UTF-16 units).
#pragma once

#include <string>
#include <string_view>

namespace quelvar {

class TStringUtils {
public:
  TStringUtils() = delete;

  // Str without leading and trailing characters up to U+0020, then caractere put in front until it has
  // qtd characters; a longer text is returned whole, never cut.
  static std::string lpad(std::string_view Str, int qtd, char32_t caractere);
  // The same with caractere appended at the end.
  static std::string rpad(std::string_view Str, int qtd, char32_t caractere);
  static std::string PreencheZeros(std::string_view Str, int qtd) { return lpad(Str, qtd, U'0'); }
  static std::string PreencheZerosDireita(std::string_view Str, int qtd) { return rpad(Str, qtd, U'0'); }
  static std::string PreencheEspacos(std::string_view Str, int qtd) { return lpad(Str, qtd, U' '); }

  // The digits "0" to "9" of the text; whether it has at least one.
  static std::string getOnlyNumbers(std::string_view AString);
  static bool HaveNumber(std::string_view AString);

  // Trimmed and lower-cased, then the first character and every character after a blank upper-cased when
  // it is one of the letters a to z.
  static std::string PrimeiraLetraMaiuscula(std::string_view Str);
  // Accented Latin letters (and ª, °, º, ¹, ², ³) replaced by their plain letter or digit.
  static std::string RemoveAccentedChars(std::string_view AInput);
  // Only the characters of codes 32 to 127 and those listed in AIgnoreChars (codes up to 255); line
  // breaks are dropped too.
  static std::string StripNonAnsiChars(std::string_view AStr, std::string_view AIgnoreChars);
  // The text as it is.
  static std::string BestFit(std::string_view AInput) { return std::string(AInput); }
};

// The number of lines of a text as a line list counts them: CR LF, a lone CR and a lone LF each end a
// line, and a break at the very end opens no new line ("a\r\n" is one line, "" none).
int64_t TextLineCount(std::string_view AText);

}  // namespace quelvar
