/*
 * Checks TFormatador's CNPJ and CPF masks and its digits-only filter. The masks keep only the
 * digits, cut them to 14 or 11, and insert separators only as far as the digits reach.
 */
#include "app/core/formatadorutils.h"

#include <gtest/gtest.h>

namespace quelvar {
namespace {

// Partial input is masked as far as it goes. "12345" under CNPJ becomes "12.345", with no slash
// group reached. CPF "1234" becomes "123.4", and extra digits beyond the length are dropped.
TEST(TFormatador, MasksCnpjAndCpfFromTheDigitsOfAnyText) {
  struct Case {
    std::string (*mask)(std::string_view);
    const char* input;
    const char* expected;
  } cases[] = {
      {TFormatador::CNPJ, "12345678000190", "12.345.678/0001-90"},
      {TFormatador::CNPJ, "12.345.678/0001-90", "12.345.678/0001-90"},
      {TFormatador::CNPJ, "1234567800019099", "12.345.678/0001-90"},
      {TFormatador::CNPJ, "12345", "12.345"},
      {TFormatador::CNPJ, "12", "12"},
      {TFormatador::CNPJ, "", ""},
      {TFormatador::CPF, "12345678901", "123.456.789-01"},
      {TFormatador::CPF, "123.456.789-01", "123.456.789-01"},
      {TFormatador::CPF, "1234567890123", "123.456.789-01"},
      {TFormatador::CPF, "1234", "123.4"},
      {TFormatador::CPF, "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.mask(c.input), c.expected) << c.input;
}

TEST(TFormatador, GetSomenteNumerosKeepsOnlyDigits) {
  EXPECT_EQ(TFormatador::GetSomenteNumeros("a1 b-2/3ç4"), "1234");
  EXPECT_EQ(TFormatador::GetSomenteNumeros("sem"), "");
}

}  // namespace
}  // namespace quelvar
