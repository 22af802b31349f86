/*
 * Checks the core string helpers of TStringUtils and the free TextLineCount by pairing fixed
 * inputs with expected outputs. The cases cover padding with zeros, spaces or a chosen character,
 * digit extraction, capitalisation, accent replacement, stripping of characters outside a kept
 * set, and line counting.
 */
#include "app/core/stringutils.h"

#include <gtest/gtest.h>

namespace quelvar {
namespace {

// The padding helpers trim before padding, so " 4 " becomes "4" and then "004". They also never
// shorten a text longer than the width, which is why "1234" comes back whole.
TEST(TStringUtils, PadsTrimmedTextWithoutEverCutting) {
  EXPECT_EQ(TStringUtils::PreencheZeros("29", 3), "029");
  EXPECT_EQ(TStringUtils::PreencheZeros(" 4 ", 3), "004");
  EXPECT_EQ(TStringUtils::PreencheZeros("1234", 3), "1234");
  EXPECT_EQ(TStringUtils::PreencheZeros("", 2), "00");
  EXPECT_EQ(TStringUtils::PreencheZerosDireita("7", 3), "700");
  EXPECT_EQ(TStringUtils::PreencheEspacos("ab", 4), "  ab");
  // Characters, not bytes, are counted.
  EXPECT_EQ(TStringUtils::lpad("çã", 3, U'*'), "*çã");
  EXPECT_EQ(TStringUtils::rpad("\tx\n", 2, U'é'), "xé");
}

TEST(TStringUtils, DigitHelpers) {
  EXPECT_EQ(TStringUtils::getOnlyNumbers("R$ 1.234,50"), "123450");
  EXPECT_TRUE(TStringUtils::HaveNumber("abc9"));
  EXPECT_FALSE(TStringUtils::HaveNumber("abc"));
}

TEST(TStringUtils, CapitalisesEveryWordOfATrimmedLowerCasedText) {
  EXPECT_EQ(TStringUtils::PrimeiraLetraMaiuscula("  MARIA DA SILVA "), "Maria Da Silva");
  // Only a to z are raised; an accented first letter stays lower case.
  EXPECT_EQ(TStringUtils::PrimeiraLetraMaiuscula("ÉRICA ÁVILA costa"), "érica ávila Costa");
}

TEST(TStringUtils, ReplacesAccentedLettersAndKeepsTheRest) {
  EXPECT_EQ(TStringUtils::RemoveAccentedChars("Ação São João nº 1º ² Ÿ ž ß"), "Acao Sao Joao no 1o 2 Y z ß");
}

TEST(TStringUtils, StripNonAnsiCharsKeepsPrintableAsciiAndTheListedCharacters) {
  // With an empty list, carriage return, line feed and the accented letters are dropped, while
  // tilde and 0x7f are kept. In the second call "ç" survives because the list names it.
  EXPECT_EQ(TStringUtils::StripNonAnsiChars("a\r\nçé€~\x7f", ""), "a~\x7f");
  EXPECT_EQ(TStringUtils::StripNonAnsiChars("açé€", "ç€"), "aç");
  EXPECT_EQ(TStringUtils::BestFit("ção"), "ção");
}

// Both a bare CR and a CRLF end a line, and a final line ending adds no empty line: "a\r\n\r\n"
// counts 2 and "\r\n" counts 1.
TEST(TextLineCount, CountsLinesAsALineListDoes) {
  struct Case {
    const char* text;
    int64_t lines;
  } cases[] = {
      {"", 0},         {"a", 1},           {"a\r\n", 1},      {"a\r\nb", 2},  {"a\r\nb\r\n", 2},
      {"\r\n", 1},     {"a\nb\nc\n", 3},   {"a\rb\rc\rd", 4}, {"a\r\n\r\n", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(TextLineCount(c.text), c.lines) << c.text;
}

}  // namespace
}  // namespace quelvar
