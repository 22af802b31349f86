/*
 * Checks how TXmlMappingWriter turns a node tree back into text. A document read by
 * TXmlMappingBuilder is written either on one line, or indented with CR LF and two blanks per
 * level, and the indented form must equal what the nodes answer to Xml. Further cases cover
 * writing a single subtree, escaping, empty-element tags, forcing the declaration's encoding,
 * refusing names and contents XML forbids, leaving out implicit elements, refusing nodes of
 * another IXmlNode implementation, character references for what the code page lacks, and very
 * deep trees. Each test builds its own tree, so no state passes between tests.
 */
#include "xml/writer.h"

#include <gtest/gtest.h>

#include <functional>

#include "xml/builder.h"
#include "xml/exceptions.h"

namespace vexo::xml {
namespace {

// Each call uses a temporary builder, so every text is read into an independent tree.
std::shared_ptr<IXmlDocumentNode> Read(const std::string& text) { return TXmlMappingBuilder().GetXml(text); }

// An empty force keeps the declaration as read; a non-empty one names the encoding to write into
// it.
std::string Write(const std::shared_ptr<IXmlNode>& node, bool indented, const std::string& force = "") {
  return TXmlMappingWriter().Write(node, indented, force);
}

TEST(Writer, WritesADocumentOnOneLineOrIndented) {
  struct Case {
    std::string text;
    std::string oneLine;
    std::string indented;
  };
  // The one-line form drops blank text between elements: in the fourth case the newline and blank
  // after <r> vanish. The indented form puts each child on its own line, two blanks per level, so
  // <c/> at depth three gets six. An element holding only text, CDATA or a mixed value stays on
  // one line.
  const Case cases[] = {
      {"<?xml version=\"1.0\"?><r><a>1</a></r>", "<?xml version=\"1.0\"?><r><a>1</a></r>",
       "<?xml version=\"1.0\"?>\r\n<r>\r\n  <a>1</a>\r\n</r>"},
      {"<?xml version=\"1.0\"?><r><a>1</a><b/><c></c></r>", "<?xml version=\"1.0\"?><r><a>1</a><b/><c></c></r>",
       "<?xml version=\"1.0\"?>\r\n<r>\r\n  <a>1</a>\r\n  <b/>\r\n  <c></c>\r\n</r>"},
      {"<r/>", "<r/>", "<r/>"},
      {"<!--c--><r>\n <a><b><c/></b></a>\n</r>", "<!--c--><r><a><b><c/></b></a></r>",
       "<!--c-->\r\n<r>\r\n  <a>\r\n    <b>\r\n      <c/>\r\n    </b>\r\n  </a>\r\n</r>"},
      {"<r><!--only--></r>", "<r><!--only--></r>", "<r>\r\n  <!--only-->\r\n</r>"},
      {"<r><a><![CDATA[<x>]]></a><?t?><?t d?></r>", "<r><a><![CDATA[<x>]]></a><?t?><?t d?></r>",
       "<r>\r\n  <a><![CDATA[<x>]]></a>\r\n  <?t?>\r\n  <?t d?>\r\n</r>"},
      // A value read in pieces writes back as it was read, on one line.
      {"<r><a>x<![CDATA[c]]></a></r>", "<r><a>x<![CDATA[c]]></a></r>", "<r>\r\n  <a>x<![CDATA[c]]></a>\r\n</r>"},
      {"<r><v>250<!--x-->.00</v></r>", "<r><v>250<!--x-->.00</v></r>", "<r>\r\n  <v>250<!--x-->.00</v>\r\n</r>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // All three checks share this one tree, so neither writing may change it.
    auto doc = Read(c.text);
    EXPECT_EQ(Write(doc, false), c.oneLine);
    EXPECT_EQ(Write(doc, true), c.indented);
    // What the tree's nodes answer to Xml is the indented text.
    EXPECT_EQ(doc->Xml(), c.indented);
  }
}

TEST(Writer, NodesOfAContextWithoutWriterStillWriteThemselves) {
  // A context created from nullptr has no writer to ask, yet Xml must still produce the one-line
  // text instead of failing.
  auto doc = TXmlDocumentNode::Create(TXmlMappingContext::Create(nullptr));
  auto r = TXmlTagNode::Create(doc, "r");
  doc->ChildNodes().Add(r);
  r->SetText("1");
  EXPECT_EQ(doc->Xml(), "<r>1</r>");
}

TEST(Writer, WritesExactlyTheSubtreeOfANode) {
  auto doc = Read("<r><a><b>1</b><c/></a><d/></r>");
  // The first child of <r> is <a>, so the written text begins at <a> and leaves out both <r> and
  // the sibling <d/>.
  auto a = doc->DocumentElement()->ChildNodes().First();
  EXPECT_EQ(Write(a, true), "<a>\r\n  <b>1</b>\r\n  <c/>\r\n</a>");
  EXPECT_EQ(Write(a, false), "<a><b>1</b><c/></a>");
  // <b> holds only text, so even the indented form adds no line break.
  EXPECT_EQ(Write(a->ChildNodes().First(), true), "<b>1</b>");
  // Given only the node, Write produces the same text as Write(a, false).
  EXPECT_EQ(TXmlMappingWriter().Write(a), "<a><b>1</b><c/></a>");
}

TEST(Writer, EscapesTextAndAttributeValues) {
  auto doc = Read("<r/>");
  auto r = doc->DocumentElement();
  // Per the expected text: &, <, > and " become entities in an attribute, the apostrophe stays, a
  // tab becomes &#9;, and CR LF, a lone CR and LF each become one &#xA;.
  r->Attributes().Add("a", "&<>\"'\t\r\nx\ry\nz");
  // In text only &, < and > are escaped, quotes and the tab stay, and CR LF and a lone CR both
  // become a plain LF, giving l1\nl2\nl3\nl4.
  r->SetText("&<>\"'\tl1\r\nl2\rl3\nl4");
  EXPECT_EQ(Write(doc, false),
            "<r a=\"&amp;&lt;&gt;&quot;'&#9;&#xA;x&#xA;y&#xA;z\">&amp;&lt;&gt;\"'\tl1\nl2\nl3\nl4</r>");
}

TEST(Writer, ElementWithoutTextOrChildrenIsAnEmptyElementTag) {
  auto doc = Read("<r><a></a><b>x</b></r>");
  auto r = doc->DocumentElement();
  EXPECT_EQ(Write(doc, false), "<r><a></a><b>x</b></r>");
  // Once <a> loses its text node it is written as <a/>, so the <a></a> form read from the text
  // lasts only while that node exists.
  r->ChildNodes().Get(0)->AsTagNode()->SetTextNode(nullptr);
  EXPECT_EQ(Write(doc, false), "<r><a/><b>x</b></r>");
  // Text set beside children is not written: the children are.
  r->SetText("ignored");
  EXPECT_EQ(Write(doc, false), "<r><a/><b>x</b></r>");
  // A text node found in a child list is skipped.
  r->ChildNodes().Add(TXmlTextNode::Create(r, "loose"));
  EXPECT_EQ(Write(doc, false), "<r><a/><b>x</b></r>");
}

TEST(Writer, ForcesTheEncodingOfTheDeclaration) {
  struct Case {
    std::string text;
    std::string force;
    std::string expected;
  };
  // In order, the cases cover: an existing encoding replaced; one added when absent; one placed
  // before standalone; an empty force leaving the declaration untouched; and a text without a
  // declaration getting none.
  const Case cases[] = {
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><r/>", "ISO-8859-1",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>"},
      {"<?xml version=\"1.0\"?><r/>", "ISO-8859-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>"},
      // The encoding goes right after the version, where XML has it.
      {"<?xml version=\"1.0\" standalone=\"yes\"?><r/>", "ISO-8859-1",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?><r/>"},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><r/>", "", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r/>"},
      {"<r/>", "ISO-8859-1", "<r/>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " / " + c.force);
    EXPECT_EQ(Write(Read(c.text), false, c.force), c.expected);
  }
  // A pseudo-attribute named in other letter case is replaced too.
  auto doc = Read("<r/>");
  // This declaration is built by hand with ENCODING in capitals. Forcing UTF-8 replaces its value
  // and keeps the name as it was written.
  auto decl = TXmlDeclaration::Create(doc);
  decl->Attributes().Add("version", "1.0");
  decl->Attributes().Add("ENCODING", "x");
  doc->ChildNodes().Insert(0, decl);
  EXPECT_EQ(Write(doc, true, "UTF-8"), "<?xml version=\"1.0\" ENCODING=\"UTF-8\"?>\r\n<r/>");
}

TEST(Writer, RefusesNamesAndContentsXmlDoesNotAllow) {
  struct Case {
    std::string what;
    std::function<void(const std::shared_ptr<IXmlNode>&)> spoil;
  };
  // Each case breaks one rule inside <r><ok/></r>. "a\xC3" ends in a UTF-8 lead byte with no
  // continuation, and a comment ending in "-" would close as "--->".
  const Case cases[] = {
      {"element name", [](auto r) { r->ChildNodes().Add(TXmlTagNode::Create(r, "1a")); }},
      {"blank in name", [](auto r) { r->ChildNodes().Add(TXmlTagNode::Create(r, "a b")); }},
      {"empty name", [](auto r) { r->ChildNodes().Add(TXmlTagNode::Create(r, "")); }},
      {"attribute name", [](auto r) { r->Attributes().Add("x y", "v"); }},
      {"control character in text", [](auto r) { r->ChildNodes().First()->SetText("a\x01"); }},
      {"control character in attribute", [](auto r) { r->Attributes().Add("k", std::string("a\0b", 3)); }},
      {"broken UTF-8", [](auto r) { r->ChildNodes().First()->SetText("a\xC3"); }},
      {"comment with --", [](auto r) { r->ChildNodes().Add(TXmlComment::Create(r, "a--b")); }},
      {"comment ending in -", [](auto r) { r->ChildNodes().Add(TXmlComment::Create(r, "a-")); }},
      {"CDATA with ]]>", [](auto r) { r->ChildNodes().Add(TXmlCDataSection::Create(r, "a]]>b")); }},
      {"instruction with ?>",
       [](auto r) { r->ChildNodes().Add(TXmlProcessingInstruction::Create(r, "t", "a?>b")); }},
      {"instruction target", [](auto r) { r->ChildNodes().Add(TXmlProcessingInstruction::Create(r, "1", "")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh document, because the spoil changes the tree.
    auto doc = Read("<r><ok/></r>");
    // In the text cases, ChildNodes().First() of the root is the <ok/> element.
    c.spoil(doc->DocumentElement());
    // Both forms must throw, not only the indented one.
    EXPECT_THROW(Write(doc, true), EXmlWriterError);
    EXPECT_THROW(Write(doc, false), EXmlWriterError);
  }
}

TEST(Writer, LeavesOutImplicitElements) {
  auto doc = Read("<r><a>1</a><c></c></r>");
  auto r = doc->DocumentElement();
  // Reads through the bindings create elements like these.
  auto b = TXmlTagNode::Create(r, "b");
  b->SetImplicit(true);
  r->ChildNodes().Insert(1, b);
  auto deep = TXmlTagNode::Create(b, "deep");
  deep->SetImplicit(true);
  b->ChildNodes().Add(deep);
  // Index 2 is <c>, because <b> was inserted at index 1.
  auto c = r->ChildNodes().Get(2);
  auto under = TXmlTagNode::Create(c, "under");
  under->SetImplicit(true);
  c->ChildNodes().Add(under);
  // The implicit <b> and its implicit <deep> vanish, and <c> with only an implicit child is
  // written as it was read, as <c></c>.
  const std::string original = "<r>\r\n  <a>1</a>\r\n  <c></c>\r\n</r>";
  EXPECT_EQ(Write(doc, true), original);
  EXPECT_EQ(Write(doc, false), "<r><a>1</a><c></c></r>");
  // Written on its own, an implicit node gives an empty string, not an empty-element tag.
  EXPECT_EQ(Write(b, true), "");

  // Writing a value below makes the chain explicit and it is written.
  deep->SetText("v");
  // <deep> now has text and <b> has a child that is written, so <b> is indented over three lines.
  EXPECT_EQ(Write(doc, true), "<r>\r\n  <a>1</a>\r\n  <b>\r\n    <deep>v</deep>\r\n  </b>\r\n  <c></c>\r\n</r>");
}

// A node of another implementation.
class ForeignNode : public IXmlNode {
public:
  bool TryGetValue(std::string&) override { return false; }
  bool TryGetValue(int32_t&) override { return false; }
  bool TryGetValue(double&) override { return false; }
  bool TryGetValue(bool&) override { return false; }
  bool TryGetDate(TDate&) override { return false; }
  bool TryGetDateTime(TDateTime&) override { return false; }
  bool TryGetTime(TTime&) override { return false; }
  bool IsDocumentNode() const override { return false; }
  bool IsCommentNode() const override { return false; }
  bool IsCDataSectionNode() const override { return false; }
  bool IsTextNode() const override { return false; }
  // This answers IsTagNode with true, while AsTagNode below returns null; the writer must refuse
  // the node all the same.
  bool IsTagNode() const override { return true; }
  std::shared_ptr<IXmlDocumentNode> AsDocumentNode() override { return nullptr; }
  std::shared_ptr<IXmlCommentNode> AsCommentNode() override { return nullptr; }
  std::shared_ptr<IXmlCDataSectionNode> AsCDataSectionNode() override { return nullptr; }
  std::shared_ptr<IXmlTextNode> AsTextNode() override { return nullptr; }
  std::shared_ptr<IXmlTagNode> AsTagNode() override { return nullptr; }
  int64_t Id() const override { return 0; }
  std::shared_ptr<IXmlMappingContext> Context() const override { return nullptr; }
  std::shared_ptr<IXmlDocumentNode> OwnerDocument() override { return nullptr; }
  int32_t Level() const override { return 0; }
  std::shared_ptr<IXmlNode> Parent() const override { return nullptr; }
  TNodePosition& NodePosition() override { return position_; }
  std::string Name() const override { return "foreign"; }
  std::string Text() override { return ""; }
  std::string InnerText() override { return ""; }
  std::string Xml() override { return ""; }
  std::shared_ptr<IXmlNode> NextNode() override { return nullptr; }
  std::shared_ptr<IXmlNode> NextNode(const std::shared_ptr<IXmlNode>&) override { return nullptr; }
  std::shared_ptr<IXmlNode> PreviousNode() override { return nullptr; }
  std::shared_ptr<IXmlNode> NextSibling() override { return nullptr; }
  std::shared_ptr<IXmlNode> PreviousSibling() override { return nullptr; }
  bool HasChildNodes() const override { return false; }
  bool HasAttributes() const override { return false; }
  std::string LocalName() const override { return "foreign"; }
  TXmlAttributeList& Attributes() override { return attributes_; }
  TXmlNodeList& ChildNodes() override { return children_; }
  std::string Prefix() const override { return ""; }
  std::shared_ptr<IXmlXPath> XPath(const std::string&) override { return nullptr; }
  void SetText(const std::string&) override {}
  void SetPrefix(const std::string&) override {}
  bool IsImplicit() const override { return false; }
  void SetImplicit(bool) override {}
  void MarkExplicit() override {}

private:
  // These back the references that NodePosition, Attributes and ChildNodes return.
  TNodePosition position_;
  TXmlAttributeList attributes_;
  TXmlNodeList children_;
};

TEST(Writer, RefusesNodesOfAnotherImplementation) {
  auto foreign = std::make_shared<ForeignNode>();
  auto doc = Read("<r/>");
  doc->DocumentElement()->ChildNodes().Add(foreign);
  // The same message is expected whether the foreign node is written directly or is reached as a
  // child inside a real document.
  for (auto node : {std::shared_ptr<IXmlNode>(foreign), std::shared_ptr<IXmlNode>(doc)}) {
    try {
      Write(node, true);
      ADD_FAILURE() << "written";
    } catch (const EXmlWriterError& e) {
      // The message is compared exactly, wording included.
      EXPECT_STREQ(e.what(), "AObj must be an TXmlNode.");
    }
  }
}

TEST(Writer, KeepsCharactersTheCodePageCannotHoldAsReferences) {
  struct Case {
    std::string text;
    std::string written;  // one line
  };
  // Each case is written on one line, read back, and written again; both the written text and the
  // element's inner text must survive the round trip.
  const Case cases[] = {
      // In the code page (ç, €, the undefined byte 0x81 as U+0081): written as they are.
      {"<r>\u00E7\u20AC\u0081</r>", "<r>\u00E7\u20AC\u0081</r>"},
      {"<r a=\"\u00E7\u20AC\"/>", "<r a=\"\u00E7\u20AC\"/>"},
      // Outside it (a CJK letter, an emoji beyond the BMP, ā, a C1 control the code page lacks):
      // character references, in text and attribute values alike.
      {"<r>&#x4E2D;&#x1F600;</r>", "<r>&#x4E2D;&#x1F600;</r>"},
      {"<r>a\u0101b\u0080</r>", "<r>a&#x101;b&#x80;</r>"},
      {"<r a=\"\u4E2D&amp;\U0001F600\"/>", "<r a=\"&#x4E2D;&amp;&#x1F600;\"/>"},
      {"<r><v>250<!--x-->\u4E2D</v></r>", "<r><v>250<!--x-->&#x4E2D;</v></r>"},
      // Where no reference can stand (a comment, an instruction, a CDATA section, a name) the
      // character stays as it is: saving the text refuses it, nothing replaces it.
      {"<r><!--\u4E2D--></r>", "<r><!--\u4E2D--></r>"},
      {"<r><?p \u4E2D?></r>", "<r><?p \u4E2D?></r>"},
      {"<r><![CDATA[\u4E2D]]></r>", "<r><![CDATA[\u4E2D]]></r>"},
      {"<\u4E2D/>", "<\u4E2D/>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto doc = Read(c.text);
    const std::string written = Write(doc, false);
    EXPECT_EQ(written, c.written);
    // Read back, the text is the tree it was written from.
    EXPECT_EQ(Write(Read(written), false), written);
    // The references decode to the same characters the original tree held.
    EXPECT_EQ(Read(written)->DocumentElement()->InnerText(), doc->DocumentElement()->InnerText());
  }
  // A value set by a fix, in text and attribute.
  auto doc = Read("<r/>");
  doc->DocumentElement()->SetText("\u00E7\u4E2D");
  doc->DocumentElement()->Attributes().Add("a", "\u0101");
  EXPECT_EQ(Write(doc, false), "<r a=\"&#x101;\">\u00E7&#x4E2D;</r>");
}

TEST(Writer, WritesDeepTreesWithoutRecursion) {
  // At this depth, one machine call per level could exhaust the stack.
  const int depth = 100000;
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<n>";
  for (int i = 0; i < depth; ++i) text += "</n>";
  auto doc = Read(text);
  std::string expected;
  // The innermost element keeps its <n></n> form as read, while each of the outer ones holds one
  // child.
  for (int i = 0; i < depth - 1; ++i) expected += "<n>";
  expected += "<n></n>";
  for (int i = 0; i < depth - 1; ++i) expected += "</n>";
  EXPECT_EQ(Write(doc, false), expected);
  // Indented, the blanks would grow with the square of the depth: refused instead.
  EXPECT_THROW(Write(doc, true), EXmlWriterError);
}

}  // namespace
}  // namespace vexo::xml
