/*
 * Tests TXmlMappingBuilder, which reads a text through an expat session into a tree of nodes, each
 * with an id, a level, a parent and a span from start line:column to finish line:column. The
 * helpers render spans as "line:col-line:col" and fetch children and text nodes. The cases cover
 * how columns count UTF-16 units and lines count CR, LF and CR LF breaks, and when an element's
 * content becomes its text node. They also check that values keep the document's line-break style,
 * that only the prolog and root are read, and which inputs are refused with a message giving the
 * line. The last test compares detail::ReadTree on one thread and on two threads through a full
 * dump of each tree or refusal.
 */
#include "xml/builder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "xml/exceptions.h"
#include "xml/expat_session.h"

namespace vexo::xml {
namespace {

// Uses a new builder for each read, so every tree starts numbering its ids afresh.
std::shared_ptr<IXmlDocumentNode> Read(const std::string& text) { return TXmlMappingBuilder().GetXml(text); }

std::string Span(const std::shared_ptr<IXmlNode>& node) {
  auto& p = node->NodePosition();
  return std::to_string(p.StartLine()) + ":" + std::to_string(p.StartLinePos()) + "-" +
         std::to_string(p.FinishLine()) + ":" + std::to_string(p.FinishLinePos());
}

std::shared_ptr<IXmlNode> Child(const std::shared_ptr<IXmlNode>& node, int index) {
  return node->ChildNodes().Get(index);
}

// Yields null when the element's content holds another element, or when the element is an empty
// tag.
std::shared_ptr<IXmlTextNode> TextOf(const std::shared_ptr<IXmlNode>& node) { return node->AsTagNode()->TextNode(); }

TEST(Builder, PlacesNodesOfACrLfText) {
  auto doc = Read("<r>\r\n  <a>1</a>\r\n</r>");
  ASSERT_EQ(doc->ChildNodes().Count(), 1);
  auto r = doc->DocumentElement();
  ASSERT_EQ(r->ChildNodes().Count(), 1);
  EXPECT_EQ(TextOf(r), nullptr);
  auto a = Child(r, 0);
  // The root finishes at column 5 of "</r>", one past its ">". Its blank, CR LF-separated content
  // is neither a child nor a text node.
  EXPECT_EQ(Span(r), "1:1-3:5");
  EXPECT_EQ(Span(a), "2:3-2:11");
  ASSERT_NE(TextOf(a), nullptr);
  EXPECT_EQ(TextOf(a)->Value(), "1");
  // The text "1" of a occupies column 6 alone, so its span is 2:6-2:7.
  EXPECT_EQ(Span(TextOf(a)), "2:6-2:7");
  EXPECT_EQ(Span(doc), "1:1-3:5");
}

TEST(Builder, CountsColumnsInUtf16UnitsAndLinesByAnyBreak) {
  struct Case {
    std::string text;
    std::string spanOfA;
  };
  // For example, in the first case "<r>" fills columns 1 to 3 and é takes column 4, so "<a/>"
  // spans columns 5 to 9. In the long run case, 8 + 1 + 7 + 2 + 8 = 26 units follow "<r>", so a
  // starts at column 30.
  const Case cases[] = {
      {"<r>\xC3\xA9<a/></r>", "1:5-1:9"},              // é is one unit
      {"<r>\xF0\x9D\x84\x9E<a/></r>", "1:6-1:10"},     // a character beyond the BMP is two
      {"<r>\t<a/></r>", "1:5-1:9"},                    // a tab is one column
      {"<r>\r<a/></r>", "2:1-2:5"},                    // lone CR
      {"<r>\n<a/></r>", "2:1-2:5"},                    // lone LF
      {"<r>\xC3\xA9\n\xC3\xA9\n\t\xC3\xA9<a/></r>", "3:3-3:7"},  // columns restart after each LF
      {"<r>\r\n<a/></r>", "2:1-2:5"},                  // CR LF is one break
      {"<r>\r\r\n\n<a/></r>", "4:1-4:5"},              // CR, CR LF, LF
      {"<r\r\nx='1'>\r<a\n/></r>", "3:1-4:3"},         // breaks inside tags
      // long runs, counted eight bytes at a time where they are ASCII
      {"<r>abcdefgh\xC3\xA9ijklmno\xF0\x9D\x84\x9Epqrstuvw<a/></r>", "1:30-1:34"},
      {"<r>abcdefg\xC3\xA9hijklmnop<a/></r>", "1:21-1:25"},  // é across two words
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto r = Read(c.text)->DocumentElement();
    EXPECT_EQ(Span(Child(r, 0)), c.spanOfA);
  }
}

TEST(Builder, TextBecomesTheTextNodeWhenTheContentHoldsNoElement) {
  struct Case {
    std::string text;
    bool hasText;
    std::string value;
    bool cdata;
    int children;
  };
  // The fields are whether a text node exists, its value, whether it is a CDATA section, and the
  // element's child count. A text node of the root element has level 2.
  const Case cases[] = {
      {"<a>  </a>", true, "  ", false, 0},
      {"<a></a>", true, "", false, 0},
      {"<a/>", false, "", false, 0},
      {"<a>x<b/></a>", false, "", false, 1},
      {"<a><b/>x</a>", false, "", false, 1},
      {"<a>x&amp;y&#65;&lt;</a>", true, "x&yA<", false, 0},
      {"<a><![CDATA[<b>]]></a>", true, "<b>", true, 0},
      // A value split by comments, instructions or CDATA sections is its pieces joined; the pieces
      // stay children, in their places.
      {"<a>x<!--c-->y</a>", true, "xy", false, 3},
      {"<a>250<!--x-->.00</a>", true, "250.00", false, 3},
      {"<a><!--c-->x<?p?></a>", true, "x", false, 3},
      {"<a>x<![CDATA[c]]></a>", true, "xc", false, 2},
      {"<a><![CDATA[c]]>x</a>", true, "cx", false, 2},
      {"<a><![CDATA[c]]><![CDATA[d]]></a>", true, "cd", false, 2},
      // Beside an element the text is dropped; a section after the text stays a child, one right after
      // the start tag goes as the text does.
      {"<a>x<![CDATA[c]]><b/></a>", false, "", false, 2},
      {"<a><![CDATA[c]]><!--x--><b/></a>", false, "", false, 2},
      // Blanks around comments are layout, not a value.
      {"<a>\n  <!--c-->\n</a>", false, "", false, 1},
      {"<a><?p d?></a>", false, "", false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto a = Read(c.text)->DocumentElement();
    auto text = TextOf(a);
    EXPECT_EQ(text != nullptr, c.hasText);
    if (text) {
      EXPECT_EQ(text->Value(), c.value);
      EXPECT_EQ(text->IsCDataSection(), c.cdata);
      EXPECT_EQ(text->Level(), 2);
    }
    EXPECT_EQ(a->HasChildNodes() ? a->ChildNodes().Count() : 0, c.children);
  }
}

TEST(Builder, PiecesOfASplitValueKeepTheirPlaces) {
  auto v = Read("<r><v>250<!--x-->.00</v></r>")->DocumentElement()->ChildNodes().First();
  // The text node spans the whole value from after "<v>" (column 7) to before "</v>" (column 21),
  // while the pieces keep their own spans.
  EXPECT_EQ(Span(TextOf(v)), "1:7-1:21");  // the whole value, as a sole text would be
  ASSERT_EQ(v->ChildNodes().Count(), 3);
  EXPECT_EQ(Child(v, 0)->Text(), "250");
  EXPECT_EQ(Span(Child(v, 0)), "1:7-1:10");
  EXPECT_TRUE(Child(v, 1)->IsCommentNode());
  EXPECT_EQ(Span(Child(v, 1)), "1:10-1:18");
  EXPECT_EQ(Child(v, 2)->Text(), ".00");
  EXPECT_EQ(Span(Child(v, 2)), "1:18-1:21");
  double value = 0;
  // The joined value "250.00" is what a typed read converts.
  EXPECT_TRUE(v->TryGetValue(value));
  EXPECT_DOUBLE_EQ(value, 250);
  // Line breaks inside the pieces follow the text's style, as in any value.
  auto w = Read("<w>a\r\nb<![CDATA[c\rd]]></w>\r\n")->DocumentElement();
  // The document uses CR LF, so the lone CR inside the CDATA section is turned into CR LF as well.
  EXPECT_EQ(w->Text(), "a\r\nbc\r\nd");
}

TEST(Builder, EmptyElementTextNodeSitsAfterTheStartTag) {
  auto r = Read("<r><a>\n</a><b></b></r>")->DocumentElement();
  EXPECT_EQ(Span(TextOf(Child(r, 1))), "2:8-2:8");
  // Start tag directly followed by its end tag: both columns after ">", lines of ">" and "</".
  auto spread = Read("<r><a\n></a></r>")->DocumentElement();
  EXPECT_EQ(Span(TextOf(Child(spread, 0))), "2:2-2:2");
  EXPECT_EQ(Span(TextOf(Child(r, 0))), "1:7-2:1");
}

TEST(Builder, TextValuesKeepTheDocumentsLineBreakStyle) {
  struct Case {
    std::string text;
    std::string value;
  };
  // If a text has any CR LF, every break in its values becomes CR LF; otherwise a value keeps the
  // only style the text uses. A text with no break at all gives CR LF, even for a break written as
  // a character reference.
  const Case cases[] = {
      {"<r>\r\n<a>x\r\ny\nz\rw</a></r>", "x\r\ny\r\nz\r\nw"},  // CR LF present: everything CR LF
      {"<r>\n<a>x\ny</a></r>", "x\ny"},                        // only LF
      {"<r>\r<a>x\ry</a></r>", "x\ry"},                        // only CR
      {"<r><a>x&#10;y</a></r>", "x\r\ny"},                     // no break in the text: CR LF
      {"<r>\n<a>x&#13;y</a></r>", "x\ny"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto a = Child(Read(c.text)->DocumentElement(), 0);
    EXPECT_EQ(a->Text(), c.value);
  }
}

TEST(Builder, ReadsTheDeclarationAndWhatPrecedesTheRootOnly) {
  auto doc = Read("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"no\"?>\r\n<!--before-->"
                  "<?pi x?><r xmlns:ans=\"u\" ans:k=\"v\"><ans:a>\xC3\xA9</ans:a></r><!--after--><x/>");
  // Four children: the declaration, the comment, the instruction and the root. The comment and the
  // element after the root are not read and raise no error.
  ASSERT_EQ(doc->ChildNodes().Count(), 4);
  auto decl = Child(doc, 0);
  EXPECT_NE(dynamic_cast<TXmlDeclaration*>(decl.get()), nullptr);
  ASSERT_EQ(decl->Attributes().Count(), 3);
  EXPECT_EQ(decl->Attributes()[0]->Name(), "version");
  EXPECT_EQ(decl->Attributes()[1]->Value(), "ISO-8859-1");
  EXPECT_EQ(decl->Attributes()[2]->Value(), "no");
  // The declaration is 59 characters long, so it finishes at column 60.
  EXPECT_EQ(Span(decl), "1:1-1:60");
  EXPECT_TRUE(Child(doc, 1)->IsCommentNode());
  EXPECT_EQ(Child(doc, 1)->Text(), "before");
  EXPECT_EQ(Span(Child(doc, 1)), "2:1-2:14");
  EXPECT_EQ(Child(doc, 2)->Name(), "pi");
  auto r = Child(doc, 3);
  EXPECT_EQ(doc->DocumentElement(), r);
  EXPECT_EQ(r->Attributes().Count(), 2);
  EXPECT_EQ(r->Attributes()[0]->Name(), "xmlns:ans");
  EXPECT_EQ(r->Attributes()[1]->Name(), "ans:k");
  // The declared encoding does not decode the (UTF-8) text again.
  EXPECT_EQ(Child(r, 0)->Name(), "ans:a");
  EXPECT_EQ(Child(r, 0)->Text(), "\xC3\xA9");
  // The document ends after the root element's ">".
  EXPECT_EQ(doc->NodePosition().FinishLine(), 2);
  EXPECT_EQ(doc->NodePosition().FinishLinePos(), r->NodePosition().FinishLinePos());
}

TEST(Builder, DropsTheDocumentTypeWithWhatItHolds) {
  auto doc = Read("<!DOCTYPE r [<!--in--><?p in?><!ELEMENT r ANY><!ATTLIST r d CDATA \"def\">]><!--out--><r/>");
  // Neither the comment nor the instruction inside the document type becomes a node, and the
  // document type itself is dropped; only the comment after it and the root remain.
  ASSERT_EQ(doc->ChildNodes().Count(), 2);
  EXPECT_EQ(Child(doc, 0)->Text(), "out");
  // Attribute defaults a document type declares are not the file's content.
  EXPECT_FALSE(doc->DocumentElement()->HasAttributes());
}

TEST(Builder, EachReadNumbersItsTreeFromOne) {
  TXmlMappingBuilder builder;
  auto first = builder.GetXml("<r><a>1</a></r>");
  auto second = builder.GetXml("<r><a>1</a></r>");
  EXPECT_EQ(first->Id(), 1);
  EXPECT_EQ(second->Id(), 1);
  EXPECT_EQ(second->DocumentElement()->Id(), 2);
  // Each read gets its own context, with a writer, so ids restart at 1 for the document and 2 for
  // the root.
  EXPECT_NE(first->Context(), second->Context());
  ASSERT_NE(first->Context()->Writer(), nullptr);
  // Serialising indents by two spaces and separates lines with CR LF.
  EXPECT_EQ(first->Xml(), "<r>\r\n  <a>1</a>\r\n</r>");
}

TEST(Builder, TextNodesAskedInAnyOrderKeepTheIdsAndPlacesOfReading) {
  auto doc = Read("<r><a>1</a>\n<b><![CDATA[x<y]]></b><c>3</c></r>");
  auto root = doc->DocumentElement();
  auto a = Child(root, 0), b = Child(root, 1), c = Child(root, 2);
  auto textC = TextOf(c);
  auto textA = TextOf(a);
  // Ids are given at read time in document order: a's text takes the id after a, and b the one
  // after that. This holds even though c's text was asked for first.
  EXPECT_EQ(textA->Id(), a->Id() + 1);
  EXPECT_EQ(b->Id(), a->Id() + 2);
  EXPECT_EQ(textC->Id(), c->Id() + 1);
  EXPECT_EQ(TextOf(c), textC);  // the same node every time
  EXPECT_EQ(Span(textA), "1:7-1:8");
  EXPECT_EQ(textA->Parent(), a);
  EXPECT_EQ(textA->Level(), a->Level() + 1);
  EXPECT_TRUE(TextOf(b)->IsCDataSection());
  EXPECT_EQ(TextOf(b)->Value(), "x<y");
}

TEST(Builder, ReadTextChangedBeforeItsNodeIsAskedShowsTheChange) {
  auto doc = Read("<r><a>1</a><b>2</b><c>3</c></r>");
  auto root = doc->DocumentElement();
  // Changing a's text before its text node is asked for is seen by the node when it is asked for
  // later.
  Child(root, 0)->SetText("9");
  EXPECT_EQ(Child(root, 0)->Text(), "9");
  EXPECT_EQ(TextOf(Child(root, 0))->Value(), "9");
  Child(root, 1)->ChildNodes().Add(TXmlTagNode::Create(Child(root, 1), "d"));
  // Adding an element to b removes b's text node, so InnerText joins only "9" and "3".
  EXPECT_EQ(TextOf(Child(root, 1)), nullptr);
  EXPECT_EQ(root->InnerText(), "93");
  EXPECT_EQ(doc->Xml(), "<r>\r\n  <a>9</a>\r\n  <b>\r\n    <d/>\r\n  </b>\r\n  <c>3</c>\r\n</r>");
}

TEST(Builder, ChildrenOfEveryKindKeepTheirOrderParentAndLevel) {
  auto doc = Read("<r><a><b/><!--c--><?p x?><d>t</d></a>x<![CDATA[y]]><e/><f>1</f></r>");
  auto r = doc->DocumentElement();
  std::string seen;
  // NextNode(r) walks r's subtree depth-first in document order and stops at the end of r. Text
  // nodes are not part of the walk, and the text "x" beside e was dropped while the CDATA after it
  // stays a child.
  for (std::shared_ptr<IXmlNode> n = r->NextNode(r); n; n = n->NextNode(r))
    seen += n->Name() + "@" + std::to_string(n->Level()) + "<" + n->Parent()->Name() + " ";
  EXPECT_EQ(seen,
            "a@2<r b@3<a #comment@3<a p@3<a d@3<a #cdata-section@2<r e@2<r f@2<r ");
  EXPECT_EQ(Child(Child(r, 0), 3)->Text(), "t");
  EXPECT_EQ(Child(r, 3)->Text(), "1");
}

TEST(Builder, KeepsEveryReadTextWhateverItsLength) {
  // Enough texts to fill several blocks of the context's text store, some longer than a block.
  std::string text = "<r>";
  std::vector<std::string> values;
  // Every 500th value, starting at 7, is over 70000 characters, and every 97th, starting at 3, is
  // empty. Only odd indices also check the text node.
  for (int i = 0; i < 3000; ++i) {
    std::string value = i % 500 == 7 ? std::string(70000 + i, static_cast<char>('a' + i % 26))
                                     : std::to_string(i) + std::string(static_cast<size_t>(i % 40), 'x');
    if (i % 97 == 3) value.clear();
    values.push_back(value);
    text += "<v>" + value + "</v>";
  }
  text += "</r>";
  auto doc = Read(text);
  auto r = doc->DocumentElement();
  ASSERT_EQ(r->ChildNodes().Count(), 3000);
  for (int i = 0; i < 3000; ++i) {
    SCOPED_TRACE(i);
    auto v = Child(r, i);
    EXPECT_EQ(v->Text(), values[static_cast<size_t>(i)]);
    if (i % 2) EXPECT_EQ(TextOf(v)->Value(), values[static_cast<size_t>(i)]);
  }
  // The texts stay readable after the document node is gone, as long as an element is held.
  auto last = Child(r, 2998);
  doc.reset();
  r.reset();
  EXPECT_EQ(last->Text(), values[2998]);
}

TEST(Builder, ReadNodesAreExplicit) {
  auto doc = Read("<r><a>1</a><b/></r>");
  // Walks every node of the document, prolog included, and none may be implicit.
  for (std::shared_ptr<IXmlNode> n = doc; n; n = n->NextNode()) EXPECT_FALSE(n->IsImplicit()) << n->Name();
}

TEST(Builder, RejectsTextsThatAreNotWellFormedOrUnsafe) {
  struct Case {
    std::string name;
    std::string text;
    std::string reason;
  };
  // Each refusal must quote its reason and a "(line " position. Entity declarations are refused
  // whatever they hold, and an external document type definition is refused before it is read.
  const Case cases[] = {
      {"empty", "", "no element found"},
      {"no element", "<?xml version=\"1.0\"?>", "no element found"},
      {"truncated", "<r><a>1</a>", "no element found"},
      {"truncated tag", "<r><a", "unclosed token"},
      {"mismatched", "<r><a></b></r>", "mismatched tag"},
      {"undeclared entity", "<r>&nbsp;</r>", "undefined entity"},
      {"undeclared entity in attribute", "<r a='&x;'/>", "undefined entity"},
      {"NUL byte", std::string("<r>a\0b</r>", 10), "not well-formed"},
      {"junk before root", "x<r/>", "not well-formed"},
      {"billion laughs",
       "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
       "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]><r>&d;</r>",
       "Entity declarations are not allowed"},
      {"parameter entity", "<!DOCTYPE r [<!ENTITY % p \"<!ENTITY x 'y'>\"> %p;]><r>&x;</r>",
       "Entity declarations are not allowed"},
      {"external DTD", "<!DOCTYPE r SYSTEM \"r.dtd\"><r>&x;</r>",
       "External document type definitions are not read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      Read(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const EBindingException& e) {
      std::string message = e.what();
      EXPECT_NE(message.find(c.reason), std::string::npos) << message;
      EXPECT_NE(message.find("(line "), std::string::npos) << message;
    }
  }
}

TEST(Builder, ReportsTheLineAndColumnOfAnError) {
  try {
    Read("<r>\r\n  <a>\xC3\xA9</b>\r\n</r>");
    FAIL() << "accepted";
  } catch (const EBindingException& e) {
    // The message is the reason, its line and column, and then the text of the offending line
    // without its CR LF.
    EXPECT_STREQ(e.what(), "mismatched tag (line 2, column 9):   <a>\xC3\xA9</b>");
  }
}

TEST(Builder, NeverLoadsAnExternalEntity) {
  const std::string secret = "secret-content-4711";
  std::string path = ::testing::TempDir() + "builder_external_entity.txt";
  {
    std::ofstream f(path);
    f << secret;
  }
  const std::string texts[] = {
      "<!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + path + "\">]><r>&x;</r>",
      "<!DOCTYPE r [<!ENTITY x SYSTEM \"" + path + "\">]><r>&x;</r>",
      "<!DOCTYPE r SYSTEM \"" + path + "\"><r/>",
      "<!DOCTYPE r [<!ENTITY % x SYSTEM \"" + path + "\"> %x;]><r/>",
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(text);
    try {
      auto doc = Read(text);
      ADD_FAILURE() << "accepted";
      // Acceptance already counts as a failure; the check adds that the marker must not reach the
      // tree either.
      EXPECT_EQ(doc->DocumentElement()->InnerText().find(secret), std::string::npos);
    } catch (const EBindingException& e) {
      // A refusal must not quote the file's content.
      EXPECT_EQ(std::string(e.what()).find(secret), std::string::npos);
    }
  }
  std::remove(path.c_str());
}

TEST(Builder, ReadsDeeplyNestedElements) {
  // One hundred thousand nested elements, read and then walked down their first children to the
  // innermost x.
  const int depth = 100000;
  std::string text;
  text.reserve(depth * 8);
  for (int i = 0; i < depth; ++i) text += "<n>";
  text += "x";
  for (int i = 0; i < depth; ++i) text += "</n>";
  auto doc = Read(text);
  std::shared_ptr<IXmlNode> node = doc->DocumentElement();
  int levels = 1;
  while (node->HasChildNodes()) {
    node = node->ChildNodes().First();
    ++levels;
  }
  EXPECT_EQ(levels, depth);
  EXPECT_EQ(node->Text(), "x");
  EXPECT_EQ(node->Level(), depth);
  // The whole text is on one line, so the document finishes one column past its last character.
  EXPECT_EQ(doc->NodePosition().FinishLinePos(), static_cast<int64_t>(text.size()) + 1);
}

// Everything a read gives: each node in document order with its id, level, name, place, attributes
// and text node, or the refusal with its offset.
std::string Dump(const std::string& text, bool twoThreads) {
  std::shared_ptr<IXmlDocumentNode> doc;
  try {
    // ReadTree takes the thread mode directly. Reader errors are caught first so their byte offset
    // goes into the output; other refusals print only their message.
    doc = detail::ReadTree(text, twoThreads);
  } catch (const detail::EXmlReaderError& e) {
    return std::string("refused at ") + std::to_string(e.Offset()) + ": " + e.what();
  } catch (const EBindingException& e) {
    return std::string("refused: ") + e.what();
  }
  std::string out = Span(doc) + "\n";
  // Walks every node in document order, so two equal dumps mean equal ids, levels, names, spans,
  // attributes and texts.
  for (std::shared_ptr<IXmlNode> n = doc->NextNode(); n; n = n->NextNode()) {
    out += std::to_string(n->Id()) + " " + std::to_string(n->Level()) + " " + n->Name() + " " + Span(n);
    for (int i = 0; i < n->Attributes().Count(); ++i)
      out += " " + n->Attributes().Get(i)->Name() + "=" + n->Attributes().Get(i)->Value();
    if (auto tag = std::dynamic_pointer_cast<IXmlTagNode>(n))
      if (auto textNode = tag->TextNode()) out += " [" + textNode->Value() + "] " + Span(textNode);
    out += "\n";
  }
  return out;
}

TEST(Builder, ReadingOnTwoThreadsGivesTheSameTreeOrRefusal) {
  // The mixed text covers the declaration, comments and instructions on both sides of the root, a
  // document type, references in attributes and texts, CDATA sections, mixed content, and
  // characters beyond the BMP.
  const std::string mixed =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<!--before-->\r\n<?pi before?>\r\n"
      "<!DOCTYPE r [<!--inside--><?pi inside?><!ELEMENT r ANY>]>\r\n"
      "<r a=\"1\" b='&amp;&#233;'>\r\n  <t>one &lt;\r\n two</t>\r\n  <e/>\r\n  <f></f>\r\n"
      "  <s>x<!--c-->y<?p q?>z</s>\r\n  <b>  <!--only blanks-->  </b>\r\n"
      "  <c><![CDATA[<raw>\r\n]]></c>\r\n  <d><![CDATA[a]]>b<![CDATA[c]]></d>\r\n"
      "  <m>t<![CDATA[u]]><k/>v<![CDATA[w]]>x</m>\r\n  <u>\xC3\xA9\xF0\x9F\x98\x80</u>\r\n"
      "</r>\r\n<!--after-->";
  std::vector<std::string> texts = {mixed, "<r/>", "<r>\rcr\r</r>", "<r>\nlf\n</r>"};
  // Long enough for the events and their texts to fill many of the chunks handed between threads.
  std::string many = "<r>\n";
  for (int i = 0; i < 8000; ++i)
    many += "  <g n=\"" + std::to_string(i) + "\"><v>" + std::string(static_cast<size_t>(i % 50), 'x') +
            "</v><w/><!--" + std::to_string(i) + "--></g>\n";
  many += "  <big>" + std::string(300000, 'b') + "</big>\n</r>";
  texts.push_back(many);
  // The halved text ends in the middle of the content; with the mismatched end tag appended, it is
  // refused only near its end.
  texts.push_back(many.substr(0, many.size() / 2));                       // cut in the middle
  texts.push_back(many.substr(0, many.size() / 2) + "</nope>" + "</r>");  // refused late
  // Every cut of the mixed text: all the ways a text ends too early or turns bad.
  for (size_t n = 0; n < mixed.size(); ++n) texts.push_back(mixed.substr(0, n));
  texts.push_back(std::string("<r>a\0b</r>", 10));
  texts.push_back("<!DOCTYPE r [<!ENTITY a \"x\">]><r>&a;</r>");
  texts.push_back("<r>&x;</r>");
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    // Both modes must give identical dumps, refusal offsets and messages included.
    EXPECT_EQ(Dump(texts[i], true), Dump(texts[i], false));
  }
}

}  // namespace
}  // namespace vexo::xml
