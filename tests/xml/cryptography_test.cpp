#include "xml/cryptography.h"

#include <gtest/gtest.h>

namespace vexo::xml {
namespace {

TEST(Cryptography, MD5MatchesTheRfcVectorsInLowerCaseHex) {
  struct Case {
    const char* text;
    const char* digest;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
  };
  for (const auto& c : cases)
    for (TTextEncoding encoding : {TTextEncoding::Ansi, TTextEncoding::Utf8})
      EXPECT_EQ(TCryptography::MD5(c.text, encoding), c.digest) << '"' << c.text << '"';
}

TEST(Cryptography, AccentedTextDigestsItsBytesInTheChosenEncoding) {
  struct Case {
    const char* text;
    TTextEncoding encoding;
    const char* digest;
  };
  const Case cases[] = {
      // "José Conceição" as Windows-1252 bytes, and as UTF-8 bytes.
      {"José Conceição", TTextEncoding::Ansi, "92273c4cada5bec2bde9758560df0440"},
      {"José Conceição", TTextEncoding::Utf8, "d284ffb8a4403442034d03696bf9cc55"},
      // The euro sign is byte 0x80 of the code page, not a character ISO-8859-1 lacks.
      {"€", TTextEncoding::Ansi, "8d39dd7eef115ea6975446ef4082951f"},
      {"€", TTextEncoding::Utf8, "bca53fde466a76b7bee3e18997e94a7a"},
      // A character the code page cannot hold is digested as "?", as the file writer would store it.
      {"\xE2\x88\x9A", TTextEncoding::Ansi, "d1457b72c3fb323a2671125aef3eab5d"},
  };
  for (const auto& c : cases) EXPECT_EQ(TCryptography::MD5(c.text, c.encoding), c.digest) << c.text;
}

TEST(Cryptography, EncodeTextGivesNoByteOrderMark) {
  EXPECT_EQ(EncodeText("ç", TTextEncoding::Ansi), "\xE7");
  EXPECT_EQ(EncodeText("ç", TTextEncoding::Utf8), "\xC3\xA7");
}

}  // namespace
}  // namespace vexo::xml
