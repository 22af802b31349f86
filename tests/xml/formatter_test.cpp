/*
 * Tests TXmlFormatter::Indent, reached through the local Indent helper. It parses a text and lays
 * it out again with one construct per line, CR LF line ends and two spaces per level. It drops the
 * doctype and anything after the root, and can force the encoding of the declaration. It must
 * agree with the indenting writer and give the same result when run again on its own output. It
 * throws on text the reader rejects, on content after the root (with line and column) and on very
 * deep nesting.
 */
#include "xml/formatter.h"

#include <gtest/gtest.h>

#include "xml/builder.h"
#include "xml/exceptions.h"
#include "xml/writer.h"
#include "xml/xml.h"

namespace vexo::xml {
namespace {

// An empty force leaves the declaration's encoding as read.
std::string Indent(const std::string& text, const std::string& force = "") {
  return TXmlFormatter().Indent(text, force);
}

TEST(Formatter, PutsOneConstructPerLine) {
  struct Case {
    std::string name;
    std::string text;
    std::string expected;
  };
  // Text mixed with child elements is dropped, and comments alone stay inline before the end tag.
  // A CR LF inside text becomes LF, and &#10; in an attribute comes out as &#xA;. A leading
  // comment with no declaration gives a blank first line.
  const Case cases[] = {
      {"one line", "<?xml version=\"1.0\"?><r><a>1</a><b/><c></c></r>",
       "<?xml version=\"1.0\"?>\r\n<r>\r\n  <a>1</a>\r\n  <b/>\r\n  <c></c>\r\n</r>"},
      {"nested", "<r><a><b>x</b></a><c/></r>",
       "<r>\r\n  <a>\r\n    <b>x</b>\r\n  </a>\r\n  <c/>\r\n</r>"},
      {"already indented", "<r>\r\n  <a>\r\n    <b>x</b>\r\n  </a>\r\n</r>",
       "<r>\r\n  <a>\r\n    <b>x</b>\r\n  </a>\r\n</r>"},
      {"doctype and what may follow the root dropped", "<!DOCTYPE r><r><a>1</a></r>\r\n<!--after--><?p i?>\r\n",
       "<r>\r\n  <a>1</a>\r\n</r>"},
      {"doctype with comments", "<?xml version=\"1.0\"?><!DOCTYPE r [<!--c--><!ELEMENT r ANY>]><r/>",
       "<?xml version=\"1.0\"?>\r\n<r/>"},
      {"text beside a child is lost", "<r><a>x<b/>y</a></r>", "<r>\r\n  <a>\r\n    <b/>\r\n  </a>\r\n</r>"},
      {"leading comment without declaration", "<!--c--><r/>", "\r\n<!--c--><r/>"},
      {"comment after declaration", "<?xml version=\"1.0\"?><!--c--><r/>",
       "<?xml version=\"1.0\"?>\r\n<!--c-->\r\n<r/>"},
      {"comments only", "<r><a><!--x--><!--y--></a></r>",
       "<r>\r\n  <a>\r\n    <!--x-->\r\n    <!--y--></a>\r\n</r>"},
      // A value split by comments, instructions or CDATA sections stays on one line, as read; blanks
      // around comments are layout.
      {"text after a comment", "<r><!--x-->t</r>", "<r><!--x-->t</r>"},
      {"value split by a comment", "<r>\n  <v>250<!--x-->.00</v>\n</r>", "<r>\r\n  <v>250<!--x-->.00</v>\r\n</r>"},
      {"value split by CDATA and an instruction", "<r><v><![CDATA[<a>]]>b<?p q?>&amp;</v></r>",
       "<r>\r\n  <v><![CDATA[<a>]]>b<?p q?>&amp;</v>\r\n</r>"},
      {"split text beside a child is lost", "<r><a>x<!--c-->y<b/></a></r>",
       "<r>\r\n  <a>\r\n    <!--c-->y\r\n    <b/>\r\n  </a>\r\n</r>"},
      {"CDATA content", "<r><a><![CDATA[<x>]]></a></r>", "<r>\r\n  <a><![CDATA[<x>]]></a>\r\n</r>"},
      {"CDATA among children", "<r><a/><![CDATA[c]]></r>", "<r>\r\n  <a/>\r\n  <![CDATA[c]]>\r\n</r>"},
      {"processing instruction", "<r><?t d?></r>", "<r>\r\n  <?t d?></r>"},
      {"escaping", "<r a=\"&quot;&#9;&#10;\">&lt;&amp;&gt;\r\nx</r>", "<r a=\"&quot;&#9;&#xA;\">&lt;&amp;&gt;\nx</r>"},
      {"whitespace-only element", "<r>\n  <a>  </a>\n</r>", "<r>\r\n  <a>  </a>\r\n</r>"},
      {"standalone", "<?xml version='1.0' standalone='yes'?><r/>",
       "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<r/>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Indent(c.text), c.expected);
  }
}

TEST(Formatter, AgreesWithTheIndentedWriterOnPlainDocuments) {
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><ans:m xmlns:ans=\"u\"><ans:c><ans:t>1</ans:t>"
      "<ans:v>2</ans:v></ans:c><ans:e/><ans:f></ans:f></ans:m>";
  // The same text goes through the mapping builder and the indenting writer, so both paths must
  // give identical output.
  auto doc = TXmlMappingBuilder().GetXml(text);
  EXPECT_EQ(Indent(text), TXmlMappingWriter().Write(doc, true));
  // Indenting is idempotent: its output, indented again, does not change.
  EXPECT_EQ(Indent(Indent(text)), Indent(text));
}

TEST(Formatter, ForcesTheEncodingOfTheDeclaration) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><r/>", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<r/>"},
      {"<?xml version=\"1.0\"?><r/>", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<r/>"},
      // The encoding goes right after the version, where XML has it (found by fuzzing: after
      // standalone the text no longer read).
      {"<?xml version=\"1.0\" standalone=\"yes\"?><a/>",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\r\n<a/>"},
      {"<r/>", "<r/>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The forced encoding goes right after the version, or is added to a declaration that lacks
    // one. A text without a declaration gets none.
    const std::string indented = Indent(c.text, "ISO-8859-1");
    EXPECT_EQ(indented, c.expected);
    // Forcing again on the output must not insert the encoding a second time.
    EXPECT_EQ(Indent(indented, "ISO-8859-1"), indented);
    // The result must still parse with no reader errors.
    EXPECT_TRUE(TXml::Create(indented)->XmlErrors().empty());
  }
  EXPECT_EQ(Indent("<?xml version=\"1.0\" encoding=\"UTF-8\"?><r/>"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r/>");
}

TEST(Formatter, RejectsWhatTheReaderRejects) {
  // The cases are empty text, a mismatched tag, an undefined entity, a nested entity expansion and
  // an embedded NUL. The NUL case uses the length constructor because a plain literal would end at
  // the NUL.
  const std::string texts[] = {
      "",
      "<r><a></r>",
      "<r>&x;</r>",
      "<!DOCTYPE r [<!ENTITY a \"aa\"><!ENTITY b \"&a;&a;\">]><r>&b;</r>",
      std::string("<r>\0</r>", 8),
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(text);
    EXPECT_THROW(Indent(text), EBindingException);
  }
}

// Only one root: a text with content after it is not well formed, and is refused with the reader's
// reason and place rather than cut to its first root.
TEST(Formatter, RefusesContentAfterTheRootWithItsLineAndColumn) {
  struct Case {
    std::string name, text;
    int64_t line, column;
  };
  // Columns count from 1. In "<r/><!--c--><s/>" the second root starts after 4 + 8 characters, at
  // column 13. In "<r></r></r>" the "/" sits at column 9.
  const Case cases[] = {
      {"a second root", "<r><a>1</a></r>\r\n<r><a>2</a></r>", 2, 1},
      {"text", "<r/>\r\n  x", 2, 3},
      {"a second root after a comment", "<?xml version=\"1.0\"?>\r\n<r/><!--c--><s/>", 2, 13},
      // The reader stops on the "/" of a tag that cannot start there.
      {"an end tag", "<r></r></r>", 1, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      const std::string out = Indent(c.text);
      // Reaching this line means no exception was thrown, so the output is reported as a failure.
      ADD_FAILURE() << out;
    } catch (const EXmlReaderError& e) {
      EXPECT_EQ(e.Line(), c.line);
      EXPECT_EQ(e.Column(), c.column);
      EXPECT_FALSE(e.Reason().empty());
      // The message text itself must carry the place, not only the Line and Column accessors.
      EXPECT_NE(std::string(e.what()).find("(line " + std::to_string(c.line) + ", column " + std::to_string(c.column)),
                std::string::npos)
          << e.what();
    }
  }
}

TEST(Formatter, RefusesToIndentAbsurdNesting) {
  // 100000 levels must be refused with a writer error rather than exhaust the stack while
  // indenting.
  const int depth = 100000;
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<n>";
  for (int i = 0; i < depth; ++i) text += "</n>";
  EXPECT_THROW(Indent(text), EXmlWriterError);
  // Moderate depth indents as usual.
  std::string shallow;
  for (int i = 0; i < 50; ++i) shallow += "<n>";
  for (int i = 0; i < 50; ++i) shallow += "</n>";
  // The innermost of 50 levels is at depth 49, so it is indented by 49 × 2 = 98 spaces.
  EXPECT_NE(Indent(shallow).find(std::string(98, ' ') + "<n></n>"), std::string::npos);
}

TEST(Formatter, KeepsCharactersTheCodePageCannotHoldAsReferences) {
  // A character outside the code page becomes a hex reference in attributes and text, while
  // c-cedilla stays literal. An existing reference is kept, and comment content stays raw because
  // references are not recognised inside comments.
  EXPECT_EQ(Indent("<r a=\"\u0101\">\u00E7\u0101&#x1F600;<!--\u0101--></r>"),
            "<r a=\"&#x101;\">\u00E7&#x101;&#x1F600;<!--\u0101--></r>");
}

}  // namespace
}  // namespace vexo::xml
