#include "xml/sanitizer.h"

#include <gtest/gtest.h>

namespace vexo::xml {
namespace {

TEST(XmlSanitizer, StripsAccentsAndMarksOtherCharacters) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"Ação São José", "Acao Sao Jose"},
      {"ÉÍÓÚÂÊÔÀÇÜÑ", "EIOUAEOACUN"},
      {"çãáéíóúâêôàüñ", "caaeiouaeoaun"},
      {"ŁódźŠťŽőŸ", "LodzStZoY"},
      {"ß Æ œ € – 日本", "? ? ? ? ? ??"},
      {"😀", "?"},
      {"a\xCC\x81o", "ao"},  // a letter followed by a combining accent
      {"bad\xFF", "bad?"},
      {"plain ASCII ~!@#$%^&*()", "plain ASCII ~!@#$%^&*()"},
      {"", ""},
  };
  TXmlSanitizer sanitizer;
  for (const auto& c : cases) EXPECT_EQ(sanitizer.StripAccents(c.text), c.expected) << c.text;
}

TEST(XmlSanitizer, CleansNodeValues) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"  a\tb\r\nçã É  ", "ab ca E"},
      {"a\rb", "a b"},
      {"a\nb", "a b"},
      {"a\n\nb", "a  b"},
      {"a\r\x01\nb", "a b"},  // control characters go before the line breaks are joined
      {"\x0b\x0c\x1f x \x7f", "x \x7f"},
      {"\r\n\t  \r\n", ""},
      {"NOME  DO  PACIENTE", "NOME  DO  PACIENTE"},
  };
  TXmlSanitizer sanitizer;
  for (const auto& c : cases) EXPECT_EQ(sanitizer.SanitizeNodeValue(c.text), c.expected) << c.text;
  EXPECT_EQ(sanitizer.SanitizeNodeValue(std::string("a\0b", 3)), "ab");
}

}  // namespace
}  // namespace vexo::xml
