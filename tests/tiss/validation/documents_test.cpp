#include "tiss/validation/documents.h"

#include <gtest/gtest.h>

namespace vexo::tiss::validation {
namespace {

struct Case {
  const char* text;
  bool valid;
};

TEST(Documents, CnpjCheckDigits) {
  const Case cases[] = {
      {"11222333000181", true},
      {"11222333000182", false},    // wrong second digit
      {"11222333000191", false},    // wrong first digit
      {"11222333000181XYZ", true},  // characters after the fourteenth are not read
      {"11.222.333/0001-81", false},
      {"1122233300018", false},  // short
      {"00000000000000", false},  // passes the arithmetic, rejected as repeated
      {"11111111111111", false},
      {"00000000000001", false},  // every character before the last repeats the first
      {"1122233300018a", false},
      {"", false},
      {"1", false},
      {"11222333000181 ", true},
      {" 11222333000181", false},
      {"١١٢٢٢٣٣٣٠٠٠١٨١", false},  // digits of another script are not decimal digits here
  };
  for (const auto& c : cases) EXPECT_EQ(TDocumentsValidation::IsValidCnpj(c.text), c.valid) << c.text;
}

TEST(Documents, CpfCheckDigits) {
  const Case cases[] = {
      {"52998224725", true},
      {"52998224726", false},
      {"52998224715", false},
      {"11111111111", false},  // passes the arithmetic, rejected as repeated
      {"00000000000", false},
      {"5299822472", false},  // ten digits
      {"529.982.247-25", false},
      {"52998224725-00", true},  // characters after the eleventh are not read
      {"", false},
      {"11111111111é", false},  // repeated digits with one trailing letter still count as repeated
      {"5299822472x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(TDocumentsValidation::IsValidCpf(c.text), c.valid) << c.text;
}

TEST(Documents, CnsCheckDigits) {
  const Case cases[] = {
      // Definitive cards: eleven digits, "000" and the check digit.
      {"123456789010000", true},
      {"200000000010009", true},
      {"200000000010008", false},
      {"100000000080000", true},
      // A check digit of 10 gives "001" and the digit from the sum plus 2.
      {"100000000060018", true},
      {"100000000060010", false},
      {"1000000000600180", false},  // one character more than the expected number
      {"20000000001000", false},    // one less
      {"2000000000100090", false},
      {"200000000010009 ", false},
      {"1234567890", false},
      // Provisional cards (7, 8, 9): the weighted sum of fifteen digits is a multiple of 11.
      {"700000000000005", true},
      {"700000000000004", false},
      {"898000000000002", true},
      {"980000000000006", true},
      {"980000000000007", false},
      {"700000000000005XX", true},  // characters after the fifteenth are not read
      {"70000000000000", false},
      {"7000000000000O5", false},  // a letter O where a digit belongs
      {"", false},
      {"A00000000000000", false},
  };
  for (const auto& c : cases) EXPECT_EQ(TDocumentsValidation::IsValidCNS(c.text), c.valid) << c.text;
}

}  // namespace
}  // namespace vexo::tiss::validation
