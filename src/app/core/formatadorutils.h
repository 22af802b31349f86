// Display masks of CNPJ and CPF numbers.
#pragma once

#include <string>
#include <string_view>

namespace quelvar {

class TFormatador {
public:
  TFormatador() = delete;

  // The digits "0" to "9" of Str, in order.
  static std::string GetSomenteNumeros(std::string_view Str);
  // The digits of Str masked as 00.000.000/0000-00; a shorter number gives a partial mask ("12345" gives
  // "12.345") and digits after the 14th are dropped.
  static std::string CNPJ(std::string_view Str);
  // The digits of Str masked as 000.000.000-00, partially for a shorter number, at most 11 digits.
  static std::string CPF(std::string_view Str);
};

}  // namespace quelvar
