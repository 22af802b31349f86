/*
 * Tests TXmlSanitizer, which cleans text for XML output. StripAccents folds accented Latin letters
 * to their base letters and turns every other non-ASCII character, or any byte that is not valid
 * UTF-8, into '?'. SanitizeNodeValue adds to that: it drops control characters, turns line breaks
 * into blanks and trims the ends. Sanitize applies this cleaning to the element texts of one
 * subtree, and SanitizeXml applies it to a whole document and writes the result back indented. The
 * cases fix exactly which node kinds are touched: element text only, never attributes, comments or
 * CDATA.
 */
#include "xml/sanitizer.h"

#include <gtest/gtest.h>

#include "xml/exceptions.h"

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
  // Worked case: '  a\tb\r\nçã É  ' loses the tab, has its CR LF joined into one blank, is folded
  // to ASCII and is trimmed, giving 'ab ca E'. A lone CR or LF gives one blank, so two LFs give
  // two blanks. Runs of blanks inside the text are kept, and DEL (0x7f) is not removed.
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
  // An embedded NUL counts as a control character too. The three-argument constructor is needed so
  // the NUL is kept in the string and not taken as its end.
  EXPECT_EQ(sanitizer.SanitizeNodeValue(std::string("a\0b", 3)), "ab");
}

TEST(XmlSanitizer, SanitizesElementTextsOfTheSubtreeOnly) {
  auto doc = TXmlDocumentNode::Create(TXmlMappingContext::Create(nullptr));
  // Appends a new element under parent and sets its text only when text is not empty, so elements
  // built with "" have no text node at all.
  auto add = [](const std::shared_ptr<IXmlNode>& parent, const std::string& name, const std::string& text) {
    auto node = TXmlTagNode::Create(parent, name);
    parent->ChildNodes().Add(node);
    if (!text.empty()) node->SetText(text);
    return node;
  };
  auto root = add(doc, "ans:r", "");
  root->Attributes().Add("nome", " José\t");
  auto name = add(root, "ans:nome", "  José\r\nda Silva ");
  root->ChildNodes().Add(TXmlComment::Create(root, " comentário "));
  root->ChildNodes().Add(TXmlCDataSection::Create(root, " ação "));
  auto inner = add(root, "ans:b", "");
  auto deep = add(inner, "ans:c", "\tçã\x01");
  auto other = add(doc, "ans:x", " não ");  // outside the subtree walked below

  // Only root's subtree is walked. Its element texts are cleaned, its attribute, comment and CDATA
  // keep their blanks and accents, and the sibling 'other' stays as it was.
  TXmlSanitizer().Sanitize(root);
  EXPECT_EQ(name->Text(), "Jose da Silva");
  EXPECT_EQ(deep->Text(), "ca");
  EXPECT_EQ(root->Attributes().Find("nome")->Value(), " José\t");
  // Index 0 is ans:nome, so indexes 1 and 2 are the comment and the CDATA added after it.
  EXPECT_EQ(root->ChildNodes().Get(1)->Text(), " comentário ");
  EXPECT_EQ(root->ChildNodes().Get(2)->Text(), " ação ");
  EXPECT_EQ(other->Text(), " não ");
  EXPECT_EQ(inner->TextNode(), nullptr);  // no text node is made where there was none

  // The start node's own text counts.
  TXmlSanitizer().Sanitize(other);
  EXPECT_EQ(other->Text(), "nao");
}

TEST(XmlSanitizer, SanitizesAWholeTextAndWritesItIndented) {
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
      "<ans:m xmlns:ans=\"urn:tiss\" obs=\" São \"><ans:nome>  João\r\nConceição\t</ans:nome>"
      "<!-- comentário --><ans:vazio></ans:vazio><ans:b><ans:c>\xC3\x89 </ans:c></ans:b></ans:m>";
  // The output uses two-space indentation and CR LF breaks with no break after the last tag. The
  // declaration, the attribute and the comment keep their accents, and the empty element stays as
  // a start and end tag pair.
  EXPECT_EQ(TXmlSanitizer().SanitizeXml(xml),
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
            "<ans:m xmlns:ans=\"urn:tiss\" obs=\" São \">\r\n"
            "  <ans:nome>Joao Conceicao</ans:nome>\r\n"
            "  <!-- comentário -->\r\n"
            "  <ans:vazio></ans:vazio>\r\n"
            "  <ans:b>\r\n"
            "    <ans:c>E</ans:c>\r\n"
            "  </ans:b>\r\n"
            "</ans:m>");
  // An unclosed tag does not parse, and the failure comes out as EBindingException.
  EXPECT_THROW(TXmlSanitizer().SanitizeXml("<r>"), EBindingException);
}

}  // namespace
}  // namespace vexo::xml
