/*
 * Tests ReadBackInPlace, which either turns a read and possibly edited tree into what writing it
 * and reading the text back would give and returns true, or returns false with the tree left as it
 * was. Each case reads a text, applies an optional edit and compares the tree with a true
 * read-back. The comparison uses both Dump, a text form of what the program reads from a tree, and
 * the writer's output. A second call must change nothing further.
 */
#include "xml/readback.h"

#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

#include "xml/builder.h"
#include "xml/writer.h"

namespace vexo::xml {
namespace {

std::shared_ptr<IXmlDocumentNode> Read(const std::string& text) { return TXmlMappingBuilder().GetXml(text); }

// Shows CR, LF and tab as escapes, so trees that differ only in line breaks give visibly different
// dumps.
std::string Visible(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '\t') out += "\\t";
    else out += c;
  }
  return out;
}

// Everything of a tree that the program reads, but positions and ids: kinds and names in order, the
// attributes, each element's value (and whether it has one, and as CDATA), comment and instruction texts,
// and which elements are implicit.
std::string Dump(const std::shared_ptr<IXmlNode>& node, int depth = 0) {
  std::string out(static_cast<size_t>(depth) * 2, ' ');
  // Processing instructions answer false to every kind test below, so they are found by a cast of
  // the node's own object.
  TXmlNode* own = node->OwnNode();
  if (auto* pi = dynamic_cast<TXmlProcessingInstruction*>(own)) {
    out += "<?" + pi->Target() + " " + Visible(pi->ProcessingInstruction()) + "?>\n";
    return out;
  }
  // For comments, CDATA and text nodes only the text is dumped.
  if (node->IsCommentNode()) return out + "<!--" + Visible(node->Text()) + "-->\n";
  if (node->IsCDataSectionNode()) return out + "CDATA[" + Visible(node->Text()) + "]\n";
  if (node->IsTextNode()) return out + "TEXT[" + Visible(node->Text()) + "]\n";
  // Positions and ids are left out, since a read-back tree gets its own.
  out += node->Name();
  if (node->IsImplicit()) out += " (implicit)";
  if (node->HasAttributes())
    for (const auto& a : node->Attributes()) out += " " + a->Name() + "=\"" + Visible(a->Value()) + "\"";
  if (node->IsTagNode()) {
    // The element's value comes from its text node, kept outside the child list, so a missing node
    // dumps differently from an empty value.
    if (auto text = node->AsTagNode()->TextNode())
      out += (text->IsCDataSection() ? " cdata=[" : " value=[") + Visible(text->Value()) + "]";
  }
  out += "\n";
  if (node->HasChildNodes())
    for (const auto& child : node->ChildNodes()) out += Dump(child, depth + 1);
  return out;
}

// An element a read through the bindings made: implicit, added to its parent as they add it.
std::shared_ptr<TXmlTagNode> AddImplicit(const std::shared_ptr<IXmlNode>& parent, const std::string& name, int at) {
  auto element = TXmlTagNode::Create(parent, name);
  element->SetImplicit(true);
  // Inserting at a given position, rather than adding, lets a case place the element among
  // existing children.
  parent->ChildNodes().Insert(at, element);
  return element;
}

std::shared_ptr<IXmlNode> Child(const std::shared_ptr<IXmlNode>& node, int index) {
  return node->ChildNodes().Get(index);
}

using TEdit = std::function<void(const std::shared_ptr<IXmlDocumentNode>&)>;

TEST(ReadBackInPlace, MakesTheTreeWhatItsTextReadsBackAs) {
  struct Case {
    const char* what;
    std::string text;
    TEdit edit;
  };
  const Case cases[] = {
      {"lines ending in CR LF", "<?xml version=\"1.0\"?>\r\n<r>\r\n  <a>1</a>\r\n  <b/>\r\n  <c></c>\r\n</r>", nullptr},
      {"values, comments and instructions with LF breaks",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n<!-- um\ndois -->\n<?pi a\nb?>\n"
       "<r>\n  <!-- tres\n-->\n  <a>x\ny\n</a>\n  <b>\n</b>\n  <?pi\tc\nd?>\n</r>\n",
       nullptr},
      {"lines ending in lone CR", "<r>\r  <a>x\ry</a>\r  <!--c\rd-->\r</r>", nullptr},
      {"a mix of breaks in one value", "<r><a>1\r\n2\n3\r4</a></r>", nullptr},
      {"values kept as they are",
       "<r><a>  </a><b>\t&amp;&lt;&gt;\"'</b><c>&#x101; &#x1F600; &#x4E2D; \xC3\xA9</c><d><![CDATA[<x>\n&]]></d>"
       "<e><![CDATA[]]></e></r>",
       nullptr},
      {"namespaces and attributes",
       "<ans:r xmlns:ans=\"urn:a\" xmlns=\"urn:d\" xmlns:xsi=\"urn:x\" xsi:schemaLocation=\"a b\">"
       "<ans:a k=\"v&#10;w&#9;z &amp; &quot;\" xml:lang=\"pt\"><b xmlns:z=\"urn:z\"><z:c z:k=\"1\"/></b></ans:a></ans:r>",
       nullptr},
      {"elements a read made, with what they hold", "<r><a>1</a><b><c>2</c></b><d>x</d></r>",
       [](const std::shared_ptr<IXmlDocumentNode>& document) {
         auto r = document->DocumentElement();
         // r holds a, b and d; m goes in at 1, so b and d move to 2 and 3, which the next lines
         // use.
         auto made = AddImplicit(r, "m", 1);
         AddImplicit(made, "n", 0);
         AddImplicit(Child(r, 2), "o", 1);
         // An implicit child leaves its parent's text alone.
         AddImplicit(Child(r, 3), "p", 0);
       }},
      {"edits: written, removed, emptied",
       "<r>\n<a>1</a>\n<b><c>2</c><d>3</d></b>\n<e>x</e>\n</r>",
       [](const std::shared_ptr<IXmlDocumentNode>& document) {
         auto r = document->DocumentElement();
         auto made = AddImplicit(r, "m", 1);
         made->SetText("novo\nvalor");  // written into: explicit, with its implicit parents
         auto b = Child(r, 2);
         // Removing index 0 twice takes c and then d.
         b->ChildNodes().Remove(Child(b, 0));
         b->ChildNodes().Remove(Child(b, 0));  // left with no children: an empty element
         // After m went in at 1, index 3 is e, given an empty value, and index 0 is a.
         Child(r, 3)->SetText("");
         Child(r, 0)->SetText("a\nb");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto document = Read(c.text);
    if (c.edit) c.edit(document);
    // The reference tree comes from writing the document before ReadBackInPlace touches it.
    const auto readBack = Read(TXmlMappingWriter().Write(document, true));
    ASSERT_TRUE(ReadBackInPlace(*document));
    EXPECT_EQ(Dump(document), Dump(readBack));
    // Written, it is the text the tree read back writes; reading back again changes nothing more.
    EXPECT_EQ(TXmlMappingWriter().Write(document, true), TXmlMappingWriter().Write(readBack, true));
    // A second call on the already read-back tree must leave the same dump.
    ASSERT_TRUE(ReadBackInPlace(*document));
    EXPECT_EQ(Dump(document), Dump(readBack));
  }
}

TEST(ReadBackInPlace, LeavesToTheTextWhatItCannotAnswerFor) {
  struct Case {
    const char* what;
    std::string text;
    TEdit edit;
  };
  const Case cases[] = {
      {"a value read in pieces", "<r><a>1<!--c-->2</a><b>x\n</b></r>", nullptr},
      {"a CDATA section beside elements", "<r><a><b/><![CDATA[x\n]]></a></r>", nullptr},
      {"text beside child elements", "<r><a><b/></a></r>",
       [](const std::shared_ptr<IXmlDocumentNode>& document) {
         // The text goes beside b, an existing child of a, which the reader cannot give back in
         // the same shape.
         Child(document->DocumentElement(), 0)->SetText("x\n");
       }},
      {"a root without elements", "<r>\n</r>", nullptr},
      {"a root holding a comment only", "<!--a\nb--><r><!--c--></r>", nullptr},
      {"an attribute value holding a CR", "<r a=\"x&#13;y\"><b>\n</b></r>", nullptr},
      {"an element of an undeclared prefix", "<r xmlns:a=\"urn:a\"><a:b>\n</a:b></r>",
       [](const std::shared_ptr<IXmlDocumentNode>& document) {
         auto r = document->DocumentElement();
         r->ChildNodes().Add(TXmlTagNode::Create(r, "z:c"));
       }},
      {"a declaration of a prefix taken away", "<r xmlns:a=\"urn:a\"><a:b>\n</a:b></r>",
       [](const std::shared_ptr<IXmlDocumentNode>& document) {
         document->DocumentElement()->Attributes().Delete(0);
       }},
      {"an attribute repeated", "<r><b k=\"1\">\n</b></r>",
       [](const std::shared_ptr<IXmlDocumentNode>& document) {
         Child(document->DocumentElement(), 0)->Attributes().Add("k", "2");
       }},
      {"a declaration the reader does not make", "<?xml version=\"1.0\"?><r><b>\n</b></r>",
       [](const std::shared_ptr<IXmlDocumentNode>& document) {
         // Child 0 of the document is the XML declaration, and it gets an attribute the reader
         // would not produce.
         Child(document, 0)->Attributes().Add("x", "1");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto document = Read(c.text);
    if (c.edit) c.edit(document);
    const std::string before = Dump(document);
    // before is taken after the edit, so the check is that a false result leaves the edited tree
    // untouched, not that it restores what was read.
    EXPECT_FALSE(ReadBackInPlace(*document));
    EXPECT_EQ(Dump(document), before);
  }
}

}  // namespace
}  // namespace vexo::xml
