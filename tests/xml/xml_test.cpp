/*
 * Exercises TXml, which checks a text for well-formedness through libxml2 and keeps its findings
 * in a single TXmlMessages list. On request it gives a libxml2 document, a mapping tree, or a
 * schema check against a TXmlSchemaCollection. Findings are compared by message, reason, line,
 * column and file position, counted in UTF-16 units, and by the source line they show. Several
 * tests require that a single pass, with the tree read during the check or with well-formedness
 * left to the schema stream and settled later, give the same findings and tree as separate steps.
 * The last group feeds texts built to exhaust memory, time or the stack, or to read outside files,
 * and expects one sound finding and nothing printed to stderr.
 */
#include "xml/xml.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <cstdio>
#include <string>

#include "xml/builder.h"
#include "xml/codec.h"
#include "xml/exceptions.h"
#include "xml/node.h"
#include "xml/schema.h"
#include "xml/utf16.h"

namespace vexo::xml {
namespace {

// Test input files live under this directory, which comes from a build macro.
const std::string kFixtures = QUELVAR_FIXTURES_DIR "/xml/";

// Where a finding is expected: its line, its 1-based column and file position, and the source text
// it shows.
struct Position {
  int32_t line, linePos, filePos;
  std::string srcText;
};

// The only finding of a text that must have exactly one.
std::shared_ptr<IXmlMessage> OnlyFinding(const std::string& text) {
  // When the count is not exactly one, the failure is recorded with up to the first 200 bytes of
  // the text. The first finding, or null, is still returned so the caller's ASSERT can stop.
  auto xml = TXml::Create(text);
  const auto& errors = xml->XmlErrors();
  EXPECT_EQ(errors.size(), 1u) << text.substr(0, 200);
  return errors.empty() ? nullptr : errors.front();
}

TEST(XmlWellFormed, MismatchedTagIsOneErrorOnItsLine) {
  auto f = OnlyFinding("<r>\n<a></b>\n</r>");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->MsgType(), mtError);
  EXPECT_EQ(f->Line(), 2);
  EXPECT_EQ(f->LinePos(), 8);
  EXPECT_EQ(f->FilePos(), 12);
  EXPECT_EQ(f->SrcText(), "<a></b>");
  EXPECT_NE(f->Reason().find("mismatch"), std::string::npos) << f->Reason();
  // Msg is the reason with the line number put in front.
  EXPECT_EQ(f->Msg(), "[Linha: 2] " + f->Reason());
}

TEST(XmlWellFormed, WellFormedTextHasNoFindingAndGivesItsDocument) {
  auto xml = TXml::Create("<?xml version=\"1.0\"?>\n<ans:r xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\"/>");
  EXPECT_TRUE(xml->XmlErrors().empty());
  auto doc = xml->XmlDocument();
  ASSERT_TRUE(doc);
  EXPECT_STREQ(reinterpret_cast<const char*>(xmlDocGetRootElement(doc.get())->name), "r");
  // While the first pointer is held, a second request returns that same document.
  EXPECT_EQ(xml->XmlDocument(), doc);
}

// Reading the tree while the text is checked must give what the two steps one after the other give:
// the same findings, and for a well-formed text the same tree (ids and positions included).
TEST(XmlWellFormed, ReadingTheTreeWhileCheckingGivesWhatTheTwoStepsGive) {
  // The texts cover a well-formed text, a tag mismatch, an unbound prefix, the empty text and an
  // internal entity, so both error paths and the tree path are compared.
  const std::string texts[] = {
      "<?xml version=\"1.0\"?>\r\n<r a=\"1\">\r\n  <b>x &amp; y</b>\r\n  <!-- c -->\r\n  <c/>\r\n</r>",
      "<r>\n<a></b>\n</r>",
      "<p:r xmlns:q=\"urn:q\"><p:a/></p:r>",  // unbound prefix: libxml2 refuses, the reader may not
      "",
      "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>",
  };
  for (const std::string& text : texts) {
    auto together = TXml::Create(text);
    together->ValidateReadingTree();
    auto apart = TXml::Create(text);
    apart->Validate();
    ASSERT_EQ(together->XmlErrors().size(), apart->XmlErrors().size()) << text;
    for (size_t i = 0; i < apart->XmlErrors().size(); ++i) {
      EXPECT_EQ(together->XmlErrors()[i]->Msg(), apart->XmlErrors()[i]->Msg()) << text;
      EXPECT_EQ(together->XmlErrors()[i]->FilePos(), apart->XmlErrors()[i]->FilePos()) << text;
    }
    if (!apart->XmlErrors().empty()) {
      // With findings present, the tree request must throw rather than yield a partial tree.
      EXPECT_ANY_THROW(together->DocumentNode()) << text;
      continue;
    }
    auto read = together->DocumentNode();
    auto expected = apart->DocumentNode();
    EXPECT_EQ(read->Xml(), expected->Xml()) << text;
    auto element = read->DocumentElement(), other = expected->DocumentElement();
    ASSERT_TRUE(element && other);
    // Node positions are compared as well, not only the written text, because the single pass
    // places nodes by itself.
    EXPECT_EQ(element->NodePosition().StartLine(), other->NodePosition().StartLine());
    EXPECT_EQ(element->NodePosition().FinishLinePos(), other->NodePosition().FinishLinePos());
    EXPECT_EQ(together->DocumentNode(), read) << "the tree read alongside is the one kept";
  }
}

TEST(XmlWellFormed, TheDocumentIsParsedOnRequestAndKeptOnlyWhileHeld) {
  auto xml = TXml::Create("<r><a>x</a></r>");
  EXPECT_TRUE(xml->XmlErrors().empty());
  // The returned shared_ptr is a temporary, so the weak_ptr expiring shows that TXml holds no
  // reference of its own. The next request builds the document again.
  std::weak_ptr<xmlDoc> first = xml->XmlDocument();
  EXPECT_TRUE(first.expired());
  auto again = xml->XmlDocument();
  ASSERT_TRUE(again);
  EXPECT_STREQ(reinterpret_cast<const char*>(xmlDocGetRootElement(again.get())->children->name), "a");
}

TEST(XmlWellFormed, XmlIdValuesAreCheckedAsTheTreeBuilderDoes) {
  // libxml2 checks xml:id values while building its tree; the check must keep finding them.
  struct Case {
    const char* text;
    bool wellFormed;
  };
  // The cases are a valid NCName, a value starting with a digit, and the same id used twice.
  const Case cases[] = {
      {"<r xml:id=\"a\"/>", true},
      {"<r xml:id=\"1a\"/>", false},
      {"<r><a xml:id=\"x\"/><b xml:id=\"x\"/></r>", false},
  };
  for (const auto& c : cases) EXPECT_EQ(TXml::Create(c.text)->XmlErrors().empty(), c.wellFormed) << c.text;
}

// A name or value of the text that the parser quotes is cut as the program cuts values, and the rest of
// the reason kept whole; also past 64000 bytes, where libxml2 leaves its own text as its first 149 bytes.
TEST(XmlWellFormed, ReasonQuotesLongNamesAndValuesCut) {
  struct Case {
    const char* name;
    std::string text;    // "@" stands for the long name or value
    std::string reason;  // "@" for it as shown
    const char* head = "";  // what the long part begins with, before its repeated letter
    char letter = 'a';
  };
  // libxml2's words for an attribute without a value, as it gives them of a short name.
  const auto semValor = OnlyFinding("<r a/>");
  ASSERT_TRUE(semValor);
  const std::string palavrasSemValor = semValor->Reason().substr(0, semValor->Reason().size() - 1);
  ASSERT_NE(palavrasSemValor.find(" mandates value for attribute "), std::string::npos) << palavrasSemValor;
  const Case cases[] = {
      {"tag mismatch", "<@></x>", "Opening and ending tag mismatch: @ line 1 and x"},
      {"end of data in a tag", "<r>\n<@>", "Premature end of data in tag @ line 2"},
      {"attribute twice", "<r @=\"1\" @=\"2\"/>", "Attribute @ redefined"},
      {"prefixed attribute twice", "<r xmlns:p=\"urn:p\" p:@=\"1\" p:@=\"2\"/>", "Attribute p:@ redefined"},
      {"attribute without a value", "<r @/>", palavrasSemValor + "@"},
      {"undefined entity", "<r>&@;</r>", "Entity '@' not defined"},
      {"undeclared prefix of an element", "<@:r/>", "Namespace prefix @ on r is not defined"},
      {"undeclared prefix of an attribute", "<r @:a=\"1\"/>", "Namespace prefix @ for a on r is not defined"},
      {"namespaced attribute twice", "<r xmlns:p=\"urn:x\" xmlns:q=\"urn:x\" p:@=\"1\" q:@=\"2\"/>",
       "Namespaced Attribute @ in 'urn:x' redefined"},
      {"empty namespace", "<r xmlns:@=\"\"/>", "xmlns:@: Empty XML namespace is not allowed"},
      {"namespace that is not a URI", "<r xmlns:p=\"@\"/>", "xmlns:p: '@' is not a valid URI", "a b"},
      {"default namespace that is not a URI", "<r xmlns=\"@\"/>", "xmlns: '@' is not a valid URI", "a b"},
      {"name after a lone colon", "<@/>", "Failed to parse QName '@'", ":"},
      {"prefix without a name", "<@:/>", "Failed to parse QName '@:'"},
      {"two colons", "<p:@:x/>", "Failed to parse QName 'p:@:'"},
      {"processing instruction without a blank", "<r><?@#?></r>", "ParsePI: PI @ space expected"},
      {"processing instruction never ended", "<r><?@ x", "ParsePI: PI @ never end ..."},
      {"colon in a processing instruction's name", "<r><?@?></r>", "colons are forbidden from PI names '@'", "a:"},
      {"version", "<?xml version=\"@\"?><r/>", "Unsupported version '@'", "1.", '0'},
      {"xml:id that is not a name", "<r xml:id=\"@\"/>", "xml:id : attribute value @ is not an NCName", "1"},
      {"xml:id twice", "<r><a xml:id=\"@\"/><b xml:id=\"@\"/></r>", "ID @ already defined"},
  };
  // Both lengths are expected to be cut to the same 200 units. 70000 also goes past the point
  // where libxml2 shortens its own text.
  for (size_t length : {300u, 70000u})
    for (const auto& c : cases) {
      const std::string head = c.head;
      const std::string value = head + std::string(length, c.letter);
      // Worked example: with head "a b" the shown part is "a b" plus 197 letters, 200 units,
      // followed by an ellipsis. With no head it is 200 letters.
      const std::string shown = head + std::string(200 - head.size(), c.letter) + "…";
      std::string text = c.text, reason = c.reason;
      // Every @ in the text becomes the value, and the search resumes past each inserted value. In
      // the reason only the first @ is replaced.
      for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + value.size()))
        text.replace(at, 1, value);
      reason.replace(reason.find('@'), 1, shown);
      auto f = OnlyFinding(text);
      ASSERT_TRUE(f) << c.name;
      EXPECT_EQ(f->Reason(), reason) << c.name << " " << length;
    }
}

TEST(XmlWellFormed, ReasonQuotesValuesUpToTheLimitWholeAndNeverSplitsACharacter) {
  struct Case {
    const char* name;
    std::string value;
    std::string shown;
  };
  // u199 is 199 UTF-16 units: three for "a b" and 196 letters.
  const std::string u199 = "a b" + std::string(196, 'u');
  std::string accents;
  while (accents.size() < 70000) accents += "é";
  // Worked examples: 200 units appear whole. 201 units show the first 200 plus an ellipsis. An
  // emoji needs two units at 199, which would split it at 200, so it is dropped. Each é is two
  // UTF-8 bytes but one unit, so 197 of them, 394 bytes, fill the 200.
  const Case cases[] = {
      {"200 units", "a b" + std::string(197, 'u'), "a b" + std::string(197, 'u')},
      {"201 units", "a b" + std::string(198, 'u'), "a b" + std::string(197, 'u') + "…"},
      {"a character outside the first plane at the limit", u199 + "😀", u199 + "…"},
      {"the same past libxml2's limit", u199 + "😀" + std::string(70000, 'u'), u199 + "…"},
      {"accents past libxml2's limit", "a b" + accents, "a b" + accents.substr(0, 197 * 2) + "…"},
  };
  for (const auto& c : cases) {
    auto f = OnlyFinding("<r xmlns:p=\"" + c.value + "\"/>");
    ASSERT_TRUE(f) << c.name;
    EXPECT_EQ(f->Reason(), "xmlns:p: '" + c.shown + "' is not a valid URI") << c.name;
  }
}

TEST(XmlWellFormed, EmptyTextIsTheEmptyFindingAndRaisesEmptyXml) {
  auto xml = TXml::Create("");
  ASSERT_EQ(xml->XmlErrors().size(), 1u);
  // The empty text gets a single finding with an empty source and zero line, column and position,
  // unlike any parser finding.
  const auto& f = *xml->XmlErrors().front();
  EXPECT_EQ(f.MsgType(), mtError);
  EXPECT_EQ(f.Reason(), "Xml is empty");
  EXPECT_EQ(f.SrcText(), "");
  EXPECT_EQ(f.Line(), 0);
  EXPECT_EQ(f.LinePos(), 0);
  EXPECT_EQ(f.FilePos(), 0);
  try {
    xml->XmlDocument();
    FAIL() << "no exception";
  } catch (const EEmptyXml& e) {
    // The exception text ends with a full stop, which the finding's reason lacks.
    EXPECT_STREQ(e.what(), "Xml is empty.");
  }
}

TEST(XmlWellFormed, TextWithFindingsRaisesInvalidXml) {
  // A text of blanks only is not the empty text: it raises EInvalidXml, not EEmptyXml, as do an
  // unclosed root, two roots and an unbound prefix.
  for (const std::string text : {"<r>", "   \n ", "<r/><r/>", "<a:r/>"}) {
    auto xml = TXml::Create(text);
    try {
      xml->XmlDocument();
      FAIL() << "no exception for " << text;
    } catch (const EInvalidXml& e) {
      EXPECT_STREQ(e.what(), "Invalid Xml.");
    }
  }
}

TEST(XmlWellFormed, ChecksRunOnceAndTheListIsAlwaysTheSameObject) {
  auto xml = TXml::Create("<r><a></r>");
  // The list's address is taken before anything else runs, to prove that later calls never replace
  // it.
  const TXmlMessages* first = &xml->XmlErrors();
  xml->Validate();
  xml->Validate();
  EXPECT_EQ(&xml->XmlErrors(), first);
  ASSERT_EQ(first->size(), 1u);
  const std::string id = first->front()->Id();
  EXPECT_THROW(xml->XmlDocument(), EInvalidXml);
  // Neither the two Validate calls nor the throwing XmlDocument run the check again: the count and
  // the finding's Id stay the same.
  EXPECT_EQ(xml->XmlErrors().size(), 1u);
  EXPECT_EQ(xml->XmlErrors().front()->Id(), id);
}

TEST(XmlWellFormed, PositionsCountEveryLineBreakAndUtf16Units) {
  struct Case {
    const char* name;
    std::string text;
    Position expected;
  };
  // Worked examples: in "<r>\r<a>\r</b>" the third line starts at offset 8, so "</b>" ends with
  // column 5 and position 13; with CR LF, line three starts at 10, giving 15. "<a>João é</b>" is
  // 13 units, column 14, and the emoji counts two units. The leading byte-order mark adds one to
  // the file position but not to the column.
  const Case cases[] = {
      {"lone CR", "<r>\r<a>\r</b>\r</r>", {3, 5, 13, "</b>"}},
      {"CR LF", "<r>\r\n<a>\r\n</b>\r\n</r>", {3, 5, 15, "</b>"}},
      {"mixed", "<r>\n<a>\r\n<c/>\r</b>\n</r>", {4, 5, 19, "</b>"}},
      {"accents", "<r>\n<a>Jo\u00E3o \u00E9</b></r>", {2, 14, 18, "<a>Jo\u00E3o \u00E9</b></r>"}},
      {"astral", "<r>\n<a>\U0001F600</b></r>", {2, 10, 14, "<a>\U0001F600</b></r>"}},
      {"blanks trimmed", "<r>\n \t <a></b>\t \n</r>", {2, 11, 15, "<a></b>"}},
      {"byte-order mark", "\xEF\xBB\xBF<r>\n<a></b>\n</r>", {2, 8, 13, "<a></b>"}},
      {"truncated", "<r>\n  <a>", {2, 6, 10, "<a>"}},
      {"NUL byte", std::string("<r>a\0b</r>", 10), {1, 5, 5, std::string("<r>a\0b</r>", 10)}},
      {"unbound element prefix", "<r>\r<x:a/>\r</r>", {2, 5, 9, "<x:a/>"}},
      {"unbound attribute prefix", "<r x:b=\"1\"/>", {1, 11, 11, "<r x:b=\"1\"/>"}},
  };
  for (const auto& c : cases) {
    auto f = OnlyFinding(c.text);
    ASSERT_TRUE(f) << c.name;
    EXPECT_EQ(f->MsgType(), mtError) << c.name;
    EXPECT_EQ(f->Line(), c.expected.line) << c.name;
    EXPECT_EQ(f->LinePos(), c.expected.linePos) << c.name;
    EXPECT_EQ(f->FilePos(), c.expected.filePos) << c.name;
    EXPECT_EQ(f->SrcText(), c.expected.srcText) << c.name;
    EXPECT_FALSE(f->Reason().empty()) << c.name;
    // Reasons are taken without libxml2's trailing newline.
    EXPECT_NE(f->Reason().back(), '\n') << c.name;
  }
}

TEST(XmlWellFormed, LoneCrFileReportsTheEditorsLineAlsoInsideTheReason) {
  const std::string text = ReadAnsiFile(kFixtures + "lone_cr_line_ends.xml");
  // The test file must hold only lone CRs; without that the test would not cover this case.
  ASSERT_EQ(text.find('\n'), std::string::npos) << "the fixture must keep its lone CR line ends";
  auto f = OnlyFinding(text);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Line(), 5);
  EXPECT_EQ(f->SrcText(), "<guia>Ana</guiaX>");
  // The line number quoted inside the reason must agree with Line, not only the finding's field.
  EXPECT_NE(f->Reason().find("guia line 5"), std::string::npos) << f->Reason();
}

TEST(XmlWellFormed, DeclaredEncodingIsIgnoredForOurUtf8Text) {
  auto xml = TXml::Create("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>Jo\u00E3o</a>");
  ASSERT_TRUE(xml->XmlErrors().empty());
  // The declared ISO-8859-1 is not applied: the UTF-8 bytes for ã come back unchanged.
  xmlChar* content = xmlNodeGetContent(xmlDocGetRootElement(xml->XmlDocument().get()));
  EXPECT_STREQ(reinterpret_cast<const char*>(content), "Jo\u00E3o");
  xmlFree(content);
}

TEST(XmlWellFormed, NamespaceWarningsAreNotFindings) {
  // A relative namespace URI draws only a warning from libxml2, and warnings are not kept as
  // findings.
  EXPECT_TRUE(TXml::Create("<r xmlns:a=\"relativo\"><a:b/></r>")->XmlErrors().empty());
}

TEST(XmlWellFormed, PositionStaysRightDeepIntoALargeText) {
  std::string text = "<r>\n";
  for (int i = 0; i < 100000; ++i) text += "<a>\u00E9\u00E9 \u20AC</a>\r";
  text += "<b x=\"1\" x=\"2\"/>\n</r>";
  auto f = OnlyFinding(text);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Line(), 100002);
  EXPECT_EQ(f->SrcText(), "<b x=\"1\" x=\"2\"/>");
  EXPECT_GE(f->LinePos(), 10);
  EXPECT_LE(f->LinePos(), 15);
}

std::shared_ptr<TXmlSchemaCollection> Tiss401() {
  auto schemas = TXmlSchemaCollection::Create();
  schemas->Add(QUELVAR_SHARED_DIR "/tiss-schemas/tissV4_01_00.xsd");
  return schemas;
}

// Only the first occurrence is replaced. When `from` is missing, a failure is recorded and the
// text is returned unchanged.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A check left to the schema stream gives libxml2's verdict as the check of its own would: the stream
// reads a well-formed text to its end and refuses any other, and settling a pending verdict gives the
// same findings as checking at once. Texts the stream does not judge the same way are checked at once.
TEST(XmlSchemaCheck, WellFormednessLeftToTheStreamGivesTheSameVerdict) {
  struct Case {
    const char* name;
    std::string text;
    bool pending;  // left to the stream
  };
  // Pending cases are those the stream is expected to judge as libxml2 does. A document type, an
  // xml:id, a NUL or a tag mismatch makes the check run at once, even when it lies far into the
  // text.
  const Case cases[] = {
      {"well formed", "<?xml version=\"1.0\"?>\r\n<r a=\"1\">\r\n  <b>x &amp; y</b>\r\n  <c/>\r\n</r>", true},
      {"an unbound prefix the tree reader takes", "<r>\n  <p:a/>\n</r>", true},
      {"an attribute twice through two prefixes", "<r xmlns:p=\"urn:x\" xmlns:q=\"urn:x\" p:a=\"1\" q:a=\"2\"/>", true},
      {"a byte-order mark", "\xEF\xBB\xBF<r/>", true},
      {"mismatched tags", "<r>\n<a></b>\n</r>", false},
      {"empty", "", false},
      {"a document type", "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>", false},
      {"a NUL after the root", std::string("<r/>\0", 5), false},
      {"an xml:id", "<r xml:id=\"1a\"/>", false},
      {"a NUL far into the text", std::string("<r>\n  <a>1</a>\n  <b>2</b>\n</r>\n\n\n\n\n\n\n\n\n") + '\0', false},
      {"an xml:id far into the text", "<r>\n  <a>1</a>\n  <b>2</b>\n  <c xml:id=\"x1\"/>\n</r>", false},
      {"a document type after the declaration",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>", false},
  };
  const auto schemas = Tiss401();
  for (const Case& c : cases) {
    auto apart = TXml::Create(c.text);
    apart->Validate();
    auto deferred = TXml::Create(c.text);
    deferred->ValidateDeferringWellFormedness();
    EXPECT_EQ(deferred->WellFormednessPending(), c.pending) << c.name;
    if (c.pending) {
      EXPECT_TRUE(deferred->XmlErrors().empty()) << c.name;
      bool wholeTextRead = false;
      try {
        // Only wholeTextRead matters here, so an EInvalidXml from the stream is ignored. A full
        // read must match a text without findings.
        schemas->Validate(c.text, &wholeTextRead);
      } catch (const EInvalidXml&) {
      }
      EXPECT_EQ(wholeTextRead, apart->XmlErrors().empty()) << c.name;
    }
    // Settling is called even when nothing was pending, and must leave the findings exactly as a
    // direct check would.
    deferred->SettleWellFormedness();
    EXPECT_FALSE(deferred->WellFormednessPending()) << c.name;
    ASSERT_EQ(deferred->XmlErrors().size(), apart->XmlErrors().size()) << c.name;
    for (size_t i = 0; i < apart->XmlErrors().size(); ++i) {
      EXPECT_EQ(deferred->XmlErrors()[i]->Msg(), apart->XmlErrors()[i]->Msg()) << c.name;
      EXPECT_EQ(deferred->XmlErrors()[i]->FilePos(), apart->XmlErrors()[i]->FilePos()) << c.name;
    }
    if (apart->XmlErrors().empty())
      EXPECT_EQ(deferred->DocumentNode()->Xml(), apart->DocumentNode()->Xml()) << c.name;
    else
      EXPECT_THROW(deferred->DocumentNode(), EXmlException) << c.name;
  }
}

// Every node of a tree with its place: name, start and finish, and those of an element's text.
std::string PlacedNodes(const std::shared_ptr<IXmlNode>& node) {
  const TNodePosition& at = node->NodePosition();
  std::string out = node->Name() + " " + std::to_string(at.StartLine()) + ":" + std::to_string(at.StartLinePos()) +
                    "-" + std::to_string(at.FinishLine()) + ":" + std::to_string(at.FinishLinePos());
  // For a tag node, the text node's value and its own place are appended in brackets.
  if (node->IsTagNode())
    if (auto text = node->AsTagNode()->TextNode()) {
      const TNodePosition& t = text->NodePosition();
      out += " [" + text->Value() + " " + std::to_string(t.StartLine()) + ":" + std::to_string(t.StartLinePos()) +
             "-" + std::to_string(t.FinishLine()) + ":" + std::to_string(t.FinishLinePos()) + "]";
    }
  out += "\n";
  if (node->HasChildNodes())
    for (const auto& child : node->ChildNodes()) out += PlacedNodes(child);
  return out;
}

// The check looks through the text once and tells the tree reader what it found there (a CR, no
// NUL): the tree it reads is placed and valued exactly as one read on its own, whatever the line
// ends and wherever the first CR lies.
TEST(XmlWellFormedness, TreeReadAfterTheChecksScanIsPlacedAsOneReadAlone) {
  const std::string lf = "<?xml version=\"1.0\"?>\n<r a=\"1\">\n  <b>x\ny</b>\n  <c>\n    <d>\xC3\xA9</d>\n  </c>\n</r>";
  std::string crlf;
  // Each LF becomes CR LF, so node places must come out the same whichever line ends the text
  // uses.
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const std::string texts[] = {
      lf,
      crlf,
      "<r>\n  <a>1</a>\n  <b>2</b>\n  <c>3</c>\n  <d>x\r\ny</d>\n</r>",  // the first CR past the first blocks
      "<r>\r  <a>1</a>\r  <b>x\ry</b>\r</r>",
  };
  for (const std::string& text : texts) {
    auto xml = TXml::Create(text);
    xml->ValidateDeferringWellFormedness();
    ASSERT_TRUE(xml->WellFormednessPending()) << text;
    // The tree built alongside the check must match one the builder reads from the text with
    // nothing before it.
    EXPECT_EQ(PlacedNodes(xml->DocumentNode()), PlacedNodes(TXmlMappingBuilder().GetXml(text))) << text;
  }
}

TEST(XmlWellFormedness, ReleasedTextLeavesTheTreeAndADocumentOfTheSameValues) {
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<!-- lote -->\r\n"
      "<r xmlns:p=\"urn:x\" a=\"1 &amp; 2\">\r\n  <p:b>x &lt; y \xC3\xA9</p:b>\r\n  <c/>\r\n</r>";
  auto xml = TXml::Create(text);
  // Release is granted before the check, and takes effect only once the stream confirms the text.
  xml->ReleaseTextOnceRead();
  xml->ValidateDeferringWellFormedness();
  ASSERT_TRUE(xml->WellFormednessPending());
  const std::string tree = xml->DocumentNode()->Xml();
  // Kept while the verdict is pending: the text may still be needed to settle it.
  EXPECT_EQ(xml->Xml(), text);
  // Only this confirmation of a pending verdict empties the text; the tree and the libxml2
  // document remain usable.
  xml->NoteWellFormedByStream();
  EXPECT_TRUE(xml->TextReleased());
  EXPECT_TRUE(xml->Xml().empty());
  EXPECT_TRUE(xml->XmlErrors().empty());
  EXPECT_EQ(xml->DocumentNode()->Xml(), tree);
  auto document = xml->XmlDocument();
  xmlNodePtr root = xmlDocGetRootElement(document.get());
  ASSERT_NE(root, nullptr);
  xmlChar* a = xmlGetProp(root, BAD_CAST "a");
  // The libxml2 document still holds the decoded attribute value, with the entity resolved.
  EXPECT_STREQ(reinterpret_cast<const char*>(a), "1 & 2");
  xmlFree(a);
  xmlChar* content = xmlNodeGetContent(root);
  EXPECT_NE(std::string(reinterpret_cast<const char*>(content)).find("x < y \xC3\xA9"), std::string::npos);
  xmlFree(content);
  // A schema check asked for afterwards cannot pass an empty text.
  EXPECT_THROW(xml->Validate(Tiss401()), EXmlException);

  // Without the owner's consent, or with a verdict that was never pending, the text stays.
  auto kept = TXml::Create(text);
  kept->ValidateDeferringWellFormedness();
  // Without consent the text stays, even after the stream's confirmation.
  kept->NoteWellFormedByStream();
  EXPECT_EQ(kept->Xml(), text);
  auto checkedFirst = TXml::Create(text);
  checkedFirst->ReleaseTextOnceRead();
  // Here the check ran at once, so the later confirmation releases nothing.
  checkedFirst->Validate();
  checkedFirst->NoteWellFormedByStream();
  EXPECT_EQ(checkedFirst->Xml(), text);
}

TEST(XmlSchemaCheck, ValidMessageHasNoFinding) {
  auto xml = TXml::Create(ReadAnsiFile(kFixtures + "schema_valid_4_01_00.xml"));
  xml->Validate(Tiss401());
  EXPECT_TRUE(xml->XmlErrors().empty());
  EXPECT_TRUE(xml->DocumentNode());
}

TEST(XmlSchemaCheck, EveryFaultIsOneErrorOnItsLineWithItsUntrimmedSourceLine) {
  const std::string text = ReadAnsiFile(kFixtures + "schema_four_faults_4_01_00.xml");
  // LineIndex gives each line of the source text, to compare with what findings show.
  const LineIndex source(text);
  auto xml = TXml::Create(text);
  xml->Validate(Tiss401());
  const auto& errors = xml->XmlErrors();
  const int32_t lines[] = {26, 32, 56, 71};
  ASSERT_EQ(errors.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(errors[i]->MsgType(), mtError);
    EXPECT_EQ(errors[i]->Line(), lines[i]);
    EXPECT_GT(errors[i]->LinePos(), 0);
    EXPECT_GT(errors[i]->FilePos(), 0);
    // A schema finding shows its whole source line, leading blanks included, unlike the trimmed
    // text of a well-formedness finding.
    EXPECT_EQ(errors[i]->SrcText(), source.LineText(lines[i]));
    EXPECT_EQ(errors[i]->SrcText().front(), ' ');
  }
  EXPECT_THROW(xml->XmlDocument(), EInvalidXml);
  EXPECT_THROW(xml->DocumentNode(), EInvalidXml);
}

// A schema collection that arrives after a check without one still gets its check, whatever ran
// the first check; the check itself runs once.
TEST(XmlSchemaCheck, LateSchemaCollectionStillChecksTheText) {
  const std::string text = ReadAnsiFile(kFixtures + "schema_four_faults_4_01_00.xml");
  auto schemas = Tiss401();
  struct Case {
    const char* name;
    void (*before)(IXml&, const std::shared_ptr<TXmlSchemaCollection>&);
  };
  // Each entry runs one call before the schema arrives. The first check, with or without schemas,
  // must not stop the later schema check.
  const Case cases[] = {
      {"nothing", [](IXml&, const std::shared_ptr<TXmlSchemaCollection>&) {}},
      {"Validate", [](IXml& x, const std::shared_ptr<TXmlSchemaCollection>&) { x.Validate(); }},
      {"XmlErrors", [](IXml& x, const std::shared_ptr<TXmlSchemaCollection>&) { x.XmlErrors(); }},
      {"XmlDocument", [](IXml& x, const std::shared_ptr<TXmlSchemaCollection>&) { x.XmlDocument(); }},
      {"DocumentNode", [](IXml& x, const std::shared_ptr<TXmlSchemaCollection>&) { x.DocumentNode(); }},
      {"Validate(nullptr)", [](IXml& x, const std::shared_ptr<TXmlSchemaCollection>&) { x.Validate(nullptr); }},
      {"Validate(schema)", [](IXml& x, const std::shared_ptr<TXmlSchemaCollection>& s) { x.Validate(s); }},
  };
  for (const auto& c : cases) {
    auto xml = TXml::Create(text);
    c.before(*xml, schemas);
    // The list's address is taken before the schema check, to show the check adds to this list
    // rather than replacing it.
    const TXmlMessages* list = &xml->XmlErrors();
    xml->Validate(schemas);
    xml->Validate(schemas);
    xml->Validate();
    // Four findings after two Validate(schemas) calls and one plain call show the schema check ran
    // exactly once.
    EXPECT_EQ(xml->XmlErrors().size(), 4u) << c.name;
    EXPECT_EQ(&xml->XmlErrors(), list) << c.name;
  }
}

TEST(XmlSchemaCheck, TextThatIsNotWellFormedGetsNoSchemaCheck) {
  // Breaking one closing tag makes the text not well formed. The schema check is then skipped and
  // only the mismatch is reported.
  auto xml = TXml::Create(Replaced(ReadAnsiFile(kFixtures + "schema_four_faults_4_01_00.xml"), "</ans:cabecalho>",
                                   "</ans:cabecalhoX>"));
  xml->Validate();
  xml->Validate(Tiss401());
  ASSERT_EQ(xml->XmlErrors().size(), 1u);
  EXPECT_NE(xml->XmlErrors()[0]->Reason().find("mismatch"), std::string::npos);
  EXPECT_TRUE(TXml::Create("")->XmlErrors().size() == 1);
  auto empty = TXml::Create("");
  empty->Validate(Tiss401());
  ASSERT_EQ(empty->XmlErrors().size(), 1u);
  // The empty text likewise keeps its single empty finding and gets no schema finding.
  EXPECT_EQ(empty->XmlErrors()[0]->Reason(), "Xml is empty");
}

TEST(XmlSchemaCheck, LengthsCountCharactersNotBytes) {
  const std::string valid = ReadAnsiFile(kFixtures + "schema_valid_4_01_00.xml");
  const std::string twenty = "\u00C1\u00C9\u00CD\u00D3\u00DA\u00C2\u00CA\u00D4\u00C3\u00D5"
                             "\u00C7\u00E1\u00E9\u00ED\u00F3\u00FA\u00E2\u00EA\u00F4\u00E3";
  // Twenty accented letters are 20 UTF-16 units but 40 UTF-8 bytes.
  ASSERT_EQ(Utf16Length(twenty), 20u);
  const std::string field = "<ans:numeroCarteira>0001<";
  auto fits = TXml::Create(Replaced(valid, field, "<ans:numeroCarteira>" + twenty + "<"));
  fits->Validate(Tiss401());
  EXPECT_TRUE(fits->XmlErrors().empty());
  // One more character gives one finding, so the limit is counted in characters.
  auto tooLong = TXml::Create(Replaced(valid, field, "<ans:numeroCarteira>" + twenty + "\u00E7<"));
  tooLong->Validate(Tiss401());
  EXPECT_EQ(tooLong->XmlErrors().size(), 1u);
}

TEST(XmlSchemaCheck, LoneCrLinesAgreeWithTheEditor) {
  std::string text = ReadAnsiFile(kFixtures + "schema_four_faults_4_01_00.xml");
  // Every LF becomes a lone CR; the schema findings must keep their line numbers.
  for (auto& c : text)
    if (c == '\n') c = '\r';
  auto xml = TXml::Create(text);
  xml->Validate(Tiss401());
  ASSERT_EQ(xml->XmlErrors().size(), 4u);
  EXPECT_EQ(xml->XmlErrors()[0]->Line(), 26);
  EXPECT_EQ(xml->XmlErrors()[3]->Line(), 71);
}

TEST(XmlDocumentNode, IsReadOnceAndGuardedLikeTheDocument) {
  auto xml = TXml::Create("<r>\n  <a>1</a>\n</r>");
  auto tree = xml->DocumentNode();
  ASSERT_TRUE(tree);
  auto root = tree->DocumentElement();
  ASSERT_TRUE(root);
  const int64_t id = root->Id();
  EXPECT_EQ(root->NodePosition().StartLine(), 1);
  // A second request returns the same tree object with the same node ids, so the tree is read
  // once.
  EXPECT_EQ(xml->DocumentNode(), tree);
  EXPECT_EQ(xml->DocumentNode()->DocumentElement()->Id(), id);

  EXPECT_THROW(TXml::Create("")->DocumentNode(), EEmptyXml);
  EXPECT_THROW(TXml::Create("<r>")->DocumentNode(), EInvalidXml);
}

TEST(XmlDocumentNode, DocumentTypeTheReaderRefusesIsNotWellFormed) {
  // Well formed to libxml2, but the reader refuses entity declarations and external document types:
  // the check says so with the reader's reason, rather than the tree failing later.
  struct Case {
    std::string text, reason;
    int32_t line;
  } cases[] = {
      {"<!DOCTYPE r [\n<!ENTITY x \"abc\">]><r>&x;</r>", "Entity declarations are not allowed", 2},
      {"<!DOCTYPE r [<!ENTITY % p \"abc\">]>\n<r/>", "Entity declarations are not allowed", 1},
      {"<!DOCTYPE r SYSTEM \"r.dtd\">\n<r/>", "External document type definitions are not read", 1},
  };
  // Each text is well formed to libxml2, yet it must end with one finding on the given line, and
  // the tree request must throw.
  for (const auto& c : cases) {
    auto xml = TXml::Create(c.text);
    ASSERT_EQ(xml->XmlErrors().size(), 1u) << c.text;
    EXPECT_EQ(xml->XmlErrors()[0]->Reason(), c.reason);
    EXPECT_EQ(xml->XmlErrors()[0]->Line(), c.line) << c.text;
    EXPECT_THROW(xml->DocumentNode(), EInvalidXml);
  }
  // A document type that declares no entity and names no outside file is read, and dropped.
  auto plain = TXml::Create("<!DOCTYPE r [<!ELEMENT r ANY>]><r>1</r>");
  EXPECT_TRUE(plain->XmlErrors().empty());
  ASSERT_TRUE(plain->DocumentNode());
  // The root is read as usual, and only the document type is lost.
  EXPECT_EQ(plain->DocumentNode()->DocumentElement()->LocalName(), "r");
}

// Hostile texts: each must end silently and with a sound result (how fast is the benches' to measure; a
// hang is the test's time limit's to catch).
class HostileXml : public ::testing::Test {
protected:
  // Anything libxml2 or the code prints to stderr during a test fails it in TearDown.
  void SetUp() override { ::testing::internal::CaptureStderr(); }
  void TearDown() override { EXPECT_EQ(::testing::internal::GetCapturedStderr(), ""); }
};

// lol1 holds ten &lol;, and each lolN holds ten of lol(N-1), so &lol9; would expand to a billion
// copies of "lol".
std::string BillionLaughs(const std::string& body) {
  std::string text = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n <!ENTITY lol \"lol\">\n";
  for (int i = 1; i <= 9; ++i) {
    text += " <!ENTITY lol" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) text += "&lol" + (i == 1 ? std::string() : std::to_string(i - 1)) + ";";
    text += "\">\n";
  }
  return text + "]>\n" + body;
}

TEST_F(HostileXml, BillionLaughsIsRefusedWithOneFinding) {
  for (const std::string body : {"<lolz>&lol9;</lolz>", "<lolz a=\"&lol9;\"/>", "<lolz a=\"&lol9;\">&lol9;</lolz>"}) {
    auto f = OnlyFinding(BillionLaughs(body));
    ASSERT_TRUE(f) << body;
    EXPECT_EQ(f->Line(), 14) << body;
  }
}

TEST_F(HostileXml, ExternalEntityIsNeverRead) {
  const std::string target = kFixtures + "external_entity_target.txt";
  const std::string marker = "QUELVAR-SECRET-7f3a";
  // The target file must hold the marker, or its absence below would prove nothing.
  ASSERT_NE(ReadAnsiFile(target).find(marker), std::string::npos);
  const std::string doctype = "<!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + target + "\">]>";
  const std::string texts[] = {
      doctype + "<r>&x;</r>",
      doctype + "<r a=\"&x;\"/>",
      doctype + "<r>&x;<a></b></r>",
      "<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + target + "\"> %p;]><r/>",
      "<!DOCTYPE r SYSTEM \"" + target + "\"><r>&undeclared;</r>",
  };
  // Each text must keep the file's content out of every finding's reason and source and, when
  // accepted, out of the serialised document.
  for (const auto& text : texts) {
    auto xml = TXml::Create(text);
    for (const auto& f : xml->XmlErrors()) {
      EXPECT_EQ(f->Reason().find(marker), std::string::npos) << f->Reason();
      EXPECT_EQ(f->SrcText().find(marker), std::string::npos) << f->SrcText();
    }
    if (xml->XmlErrors().empty()) {
      xmlChar* dump = nullptr;
      int size = 0;
      xmlDocDumpMemory(xml->XmlDocument().get(), &dump, &size);
      EXPECT_EQ(std::string(reinterpret_cast<char*>(dump), size).find(marker), std::string::npos) << text;
      xmlFree(dump);
    }
  }
}

TEST_F(HostileXml, DeepNestingEndsWithoutBlowingTheStack) {
  const int depth = 100000;
  std::string text;
  text.reserve(depth * 7);
  for (int i = 0; i < depth; ++i) text += "<a>";
  for (int i = 0; i < depth; ++i) text += "</a>";
  auto xml = TXml::Create(text);
  // The check must return at most one finding rather than crash, whatever libxml2 decides about
  // the depth.
  EXPECT_LE(xml->XmlErrors().size(), 1u);
  std::string truncated = text.substr(0, text.size() / 2);
  auto f = OnlyFinding(truncated);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Line(), 1);
}

// libxml2 compares a start tag's attributes pair by pair: with hundreds of thousands of them a check
// took seconds, with a million namespace declarations minutes. More than any TISS file holds is
// refused with one finding, before libxml2 sees the text.
TEST_F(HostileXml, StartTagWithThousandsOfAttributesIsOneFinding) {
  // The lambda repeats one printf form count times with i as the number; every form used fits the
  // 48-byte buffer.
  const auto attributes = [](const char* form, int count) {
    std::string out;
    char one[48];
    for (int i = 0; i < count; ++i) {
      std::snprintf(one, sizeof one, form, i);
      out += one;
    }
    return out;
  };
  struct Case {
    std::string what, text;
  } cases[] = {
      {"plain attributes", "<r>\n  <a" + attributes(" a%d=\"v\"", 200000) + "/>\n</r>"},
      {"namespace declarations", "<r>\n  <a" + attributes(" xmlns:p%d=\"urn:x\"", 1000000) + "/>\n</r>"},
      {"blanks around", "<r>\n  <a" + attributes("\n a%d = 'v>' ", 2049) + ">x</a>\n</r>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto f = OnlyFinding(c.text);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Reason(), "Element has more than 2048 attributes");
    EXPECT_EQ(f->Line(), 2);
    EXPECT_EQ(f->LinePos(), 3);
    EXPECT_EQ(f->SrcText().substr(0, 2), "<a");
  }
  // Up to the limit, and any number spread over many elements, is read as usual.
  EXPECT_TRUE(TXml::Create("<r><a" + attributes(" a%d='v'", 2048) + "/></r>")->XmlErrors().empty());
  std::string many = "<r>";
  for (int i = 0; i < 100; ++i) many += "<a" + attributes(" a%d=\"v\"", 2000) + "/>";
  EXPECT_TRUE(TXml::Create(many + "</r>")->XmlErrors().empty());
  // Long values and long texts are no attributes.
  EXPECT_TRUE(TXml::Create("<r a=\"" + std::string(1 << 20, '=') + "\">" + std::string(1 << 20, ' ') + "</r>")
                  ->XmlErrors()
                  .empty());
}

TEST_F(HostileXml, NulAfterTheRootIsOneFinding) {
  // libxml2 alone would end the text at the NUL and pass over what follows it.
  auto f = OnlyFinding(std::string("<r/>\n\0<<garbage", 15));
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Reason(), "Char 0x0 out of allowed range");
  EXPECT_EQ(f->Line(), 2);
  EXPECT_EQ(f->LinePos(), 1);
}

TEST_F(HostileXml, BrokenUtf8IsOneFinding) {
  // \xC3 starts a two-byte sequence, but '(' follows instead of a continuation byte.
  auto f = OnlyFinding("<r>\n<a>\xC3\x28</a></r>");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Line(), 2);
}

}  // namespace
}  // namespace vexo::xml
