/*
 * Tests the node tree built from TXmlTagNode and its sibling kinds. It covers creation-order ids,
 * levels, parent and owner-document links, text read and written by node kind, and the element's
 * text node kept outside its child list. It checks typed reads that leave the variable alone on
 * failure, qualified names, forward and backward walks in document order, siblings found by
 * identity and InnerText. It also checks kind tests and casts, lists made on first ask, list
 * bounds, tree lifetime and implicit elements. Creating a node with a parent links it upward only;
 * Tree::Add also puts it in the parent's list, which walks and sibling lookups rely on.
 */
#include "xml/node.h"

#include <gtest/gtest.h>

#include <functional>

#include "xml/exceptions.h"

namespace vexo::xml {
namespace {

// A small tree built by hand: #document > (declaration, r > (a "1", b > (c, d), e)).
struct Tree {
  std::shared_ptr<TXmlDocumentNode> doc;
  std::shared_ptr<TXmlDeclaration> decl;
  std::shared_ptr<TXmlTagNode> r, a, b, c, d, e;

  Tree() {
    // Only the parentless document is given a context; every node below is created from its parent
    // alone.
    doc = TXmlDocumentNode::Create(TXmlMappingContext::Create(nullptr));
    decl = TXmlDeclaration::Create(doc);
    doc->ChildNodes().Add(decl);
    r = Add(doc, "ans:r");
    // This order fixes the ids: a gets its text node before b is made, so text nodes take ids
    // between elements.
    a = Add(r, "ans:a");
    a->SetText("1");
    b = Add(r, "b");
    c = Add(b, "c");
    c->SetText("x");
    d = Add(b, "d");
    d->SetText("y");
    e = Add(r, "e");
  }
  // Create only links the node to its parent, and adding it to the parent's list is a separate
  // step; the late and twin nodes in later tests skip that step.
  static std::shared_ptr<TXmlTagNode> Add(const std::shared_ptr<IXmlNode>& parent, const std::string& name) {
    auto node = TXmlTagNode::Create(parent, name);
    parent->ChildNodes().Add(node);
    return node;
  }
};

TEST(Node, NumbersNodesInOrderOfCreationFromOne) {
  Tree t;
  EXPECT_EQ(t.doc->Id(), 1);
  EXPECT_EQ(t.decl->Id(), 2);
  EXPECT_EQ(t.r->Id(), 3);
  EXPECT_EQ(t.a->Id(), 4);
  // a's text node took id 5 when SetText made it.
  EXPECT_EQ(t.a->TextNode()->Id(), 5);
  auto later = TXmlTagNode::Create(t.a, "late");
  // The ids after a's text are b 6, c 7 with text 8, d 9 with text 10 and e 11, so the next node
  // made gets 12. It is never added to a list, so creation alone takes the id.
  EXPECT_EQ(later->Id(), t.e->Id() + 1);
}

TEST(Node, KnowsItsLevelParentAndDocument) {
  Tree t;
  EXPECT_EQ(t.doc->Level(), 0);
  EXPECT_EQ(t.r->Level(), 1);
  // Level counts the steps up to the document: c sits under b under r, so it is 3.
  EXPECT_EQ(t.c->Level(), 3);
  EXPECT_EQ(t.c->Parent().get(), static_cast<IXmlNode*>(t.b.get()));
  EXPECT_EQ(t.doc->Parent(), nullptr);
  EXPECT_EQ(t.c->OwnerDocument().get(), static_cast<IXmlDocumentNode*>(t.doc.get()));
  EXPECT_EQ(t.doc->OwnerDocument().get(), static_cast<IXmlDocumentNode*>(t.doc.get()));
  // The element's text node reaches the document too, though it sits in no child list.
  EXPECT_EQ(t.a->TextNode()->OwnerDocument().get(), static_cast<IXmlDocumentNode*>(t.doc.get()));

  auto context = TXmlMappingContext::Create(nullptr);
  // A parentless node made with a context stands alone and has no owner document.
  auto lone = TXmlTagNode::Create(nullptr, "x", context);
  EXPECT_EQ(lone->OwnerDocument(), nullptr);
}

TEST(Node, NodeWithoutParentNeedsAContext) {
  // With no parent and no context there is nothing to take a context from, so creation throws.
  EXPECT_THROW(TXmlTagNode::Create(nullptr, "x"), EXmlException);
}

TEST(Node, ReadsAndWritesTextByKind) {
  Tree t;
  auto text = TXmlTextNode::Create(t.r, "t");
  auto comment = TXmlComment::Create(t.r, "note");
  auto cdata = TXmlCDataSection::Create(t.r, "<raw>");
  auto pi = TXmlProcessingInstruction::Create(t.r, "target", "content");
  struct Case {
    std::shared_ptr<IXmlNode> node;
    std::string before;
    std::string after;  // after SetText("new")
  };
  // Each node gets "new" in turn. Element b has children but no text node, so it reads empty
  // before and "new" after; the instruction, the document and the declaration ignore SetText.
  const Case cases[] = {
      {t.a, "1", "new"},       {text, "t", "new"},      {comment, "note", "new"}, {cdata, "<raw>", "new"},
      {pi, "", ""},            {t.doc, "", ""},         {t.decl, "", ""},         {t.b, "", "new"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.node->Name());
    EXPECT_EQ(c.node->Text(), c.before);
    c.node->SetText("new");
    EXPECT_EQ(c.node->Text(), c.after);
  }
  EXPECT_EQ(comment->Comment(), "new");
  EXPECT_EQ(cdata->CData(), "new");
  // SetText leaves the instruction's content unchanged, and its Text stays empty throughout.
  EXPECT_EQ(pi->ProcessingInstruction(), "content");
}

TEST(Node, SetTextOnElementMakesATextNodeOutsideTheChildList) {
  Tree t;
  EXPECT_EQ(t.e->TextNode(), nullptr);
  t.e->SetText("v");
  auto text = t.e->TextNode();
  ASSERT_NE(text, nullptr);
  // SetText makes a plain text node, not a CDATA one.
  EXPECT_FALSE(text->IsCDataSection());
  EXPECT_EQ(text->Value(), "v");
  EXPECT_EQ(text->Name(), "#text");
  EXPECT_EQ(text->Parent().get(), static_cast<IXmlNode*>(t.e.get()));
  // A node made by SetText was never read from a source, so its start line is 0.
  EXPECT_EQ(text->NodePosition().StartLine(), 0);
  // The text node does not count as a child.
  EXPECT_FALSE(t.e->HasChildNodes());
  // A second SetText reuses the text node.
  t.e->SetText("w");
  EXPECT_EQ(t.e->TextNode(), text);
  EXPECT_EQ(text->Value(), "w");
}

TEST(Node, AddingAChildDropsTheElementsText) {
  Tree t;
  ASSERT_NE(t.a->TextNode(), nullptr);
  Tree::Add(t.a, "child");
  // Adding a child element drops the text node entirely, so Text reads empty.
  EXPECT_EQ(t.a->TextNode(), nullptr);
  EXPECT_EQ(t.a->Text(), "");
  // Insert drops it too.
  t.e->SetText("z");
  t.e->ChildNodes().Insert(0, TXmlComment::Create(t.e, "c"));
  EXPECT_EQ(t.e->TextNode(), nullptr);
  // Text set on an element with children sits beside them.
  t.a->SetText("again");
  // Set again after the child was added, the text comes back and the child stays, so text and
  // children can coexist.
  EXPECT_EQ(t.a->Text(), "again");
  EXPECT_EQ(t.a->ChildNodes().Count(), 1);
}

TEST(Node, TryGetValueForTextByKind) {
  Tree t;
  struct Case {
    std::shared_ptr<IXmlNode> node;
    bool ok;
    std::string value;
  };
  const Case cases[] = {
      {t.a, true, "1"},
      {t.e, false, ""},  // element without text node
      {TXmlTextNode::Create(t.r, "t"), true, "t"},
      {TXmlComment::Create(t.r, "c"), true, "c"},
      {TXmlCDataSection::Create(t.r, "d"), true, "d"},
      {TXmlProcessingInstruction::Create(t.r, "p", "q"), true, ""},
      {t.doc, false, ""},
      {t.decl, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.node->Name());
    // The value starts stale so the test sees the out value written even on failure: a false
    // result clears it to empty.
    std::string value = "stale";
    EXPECT_EQ(c.node->TryGetValue(value), c.ok);
    EXPECT_EQ(value, c.value);
  }
}

TEST(Node, TypedTryGetValueFailsWithoutTouchingTheVariable) {
  Tree t;
  struct Case {
    std::string text;
    bool intOk;
    int32_t intValue;
    bool boolOk;
    bool boolValue;
  };
  // Integers allow a leading space and a sign but no fraction, letters or overflow past int32.
  // Booleans take true or false in any case, or a number: zero means false, and any other number
  // means true, even a fraction or a value past int32.
  const Case cases[] = {
      {"12", true, 12, true, true},      {"1a", false, 0, false, false},  {"-7", true, -7, true, true},
      {"0", true, 0, true, false},       {"TRUE", false, 0, true, true},  {"fAlSe", false, 0, true, false},
      {"1.5", false, 0, true, true},     {"", false, 0, false, false},    {" 1", true, 1, true, true},
      {"2147483648", false, 0, true, true}, {"yes", false, 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    t.a->SetText(c.text);
    int32_t i = 99;
    EXPECT_EQ(t.a->TryGetValue(i), c.intOk);
    EXPECT_EQ(i, c.intOk ? c.intValue : 99);
    bool b = true;
    // b starts opposite to the expected value, so a read that succeeds must visibly change it and
    // one that fails must leave it.
    bool bInit = !c.boolValue;
    b = bInit;
    EXPECT_EQ(t.a->TryGetValue(b), c.boolOk);
    EXPECT_EQ(b, c.boolOk ? c.boolValue : bInit);
  }
  // Without a text node every typed read fails.
  int32_t i = 5;
  double d = 5;
  // e has no text node, so even the double read fails and the variable keeps 5.
  EXPECT_FALSE(t.e->TryGetValue(i));
  EXPECT_FALSE(t.e->TryGetValue(d));
  EXPECT_EQ(i, 5);
}

TEST(Node, TypedTryGetValueReadsNumbersAndDates) {
  Tree t;
  double d = 0;
  t.a->SetText("1234.56");
  EXPECT_TRUE(t.a->TryGetValue(d));
  EXPECT_DOUBLE_EQ(d, 1234.56);
  t.a->SetText("1.234,56");
  // A comma decimal with dot grouping is rejected, and the earlier value stays.
  EXPECT_FALSE(t.a->TryGetValue(d));
  EXPECT_DOUBLE_EQ(d, 1234.56);

  TDate date = -1;
  t.a->SetText("2024-02-29");
  // 29 February is accepted in 2024, a leap year.
  EXPECT_TRUE(t.a->TryGetDate(date));
  EXPECT_DOUBLE_EQ(date, EncodeDate(2024, 2, 29));
  t.a->SetText("2024-13-01");
  // Month 13 fails, and the date keeps its earlier value.
  EXPECT_FALSE(t.a->TryGetDate(date));
  EXPECT_DOUBLE_EQ(date, EncodeDate(2024, 2, 29));

  TTime time = -1;
  t.a->SetText("10:30:00.250");
  EXPECT_TRUE(t.a->TryGetTime(time));
  // The time takes fractional seconds after a dot, here 250 ms.
  EXPECT_DOUBLE_EQ(time, EncodeTime(10, 30, 0, 250));

  TDateTime dt = -1;
  t.a->SetText("2024-05-06T10:30:00");
  EXPECT_TRUE(t.a->TryGetDateTime(dt));
  // A date-time reads as the sum of its encoded date and its encoded time.
  EXPECT_DOUBLE_EQ(dt, EncodeDate(2024, 5, 6) + EncodeTime(10, 30, 0, 0));
}

TEST(Node, SplitsQualifiedNames) {
  struct Case {
    std::string name, local, prefix, newPrefix, renamed;
  };
  // For "a:b:c" the prefix is the text before the first colon and the local name the text between
  // the first and second colons, so the rename gives "y:b". An empty or blank new prefix drops the
  // prefix, but " p " is kept untrimmed.
  const Case cases[] = {
      {"ans:a", "a", "ans", "x", "x:a"},  {"ans:a", "a", "ans", " ", "a"},   {"ans:a", "a", "ans", "", "a"},
      {"a", "a", "", "x", "x:a"},         {"a:b:c", "b", "a", "y", "y:b"},   {"ans:a", "a", "ans", " p ", " p :a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " / " + c.newPrefix);
    Tree t;
    auto node = Tree::Add(t.r, c.name);
    EXPECT_EQ(node->LocalName(), c.local);
    EXPECT_EQ(node->Prefix(), c.prefix);
    node->SetPrefix(c.newPrefix);
    EXPECT_EQ(node->Name(), c.renamed);
  }
}

TEST(Node, WalksTheDocumentInOrder) {
  Tree t;
  std::vector<std::string> names;
  // NextNode walks in document order from the document; a's text node is not visited, since it
  // lies outside the child list.
  for (std::shared_ptr<IXmlNode> n = t.doc; n; n = n->NextNode()) names.push_back(n->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"#document", "#xml-declaration", "ans:r", "ans:a", "b", "c", "d", "e"}));

  // Bounded by b: its subtree only, even though e follows.
  names.clear();
  // With b passed as the bound, the walk stops where it would leave b's subtree.
  for (std::shared_ptr<IXmlNode> n = t.b; n; n = n->NextNode(t.b)) names.push_back(n->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"b", "c", "d"}));
  EXPECT_EQ(t.d->NextNode(t.b), nullptr);
  // Without a bound, d's next node climbs to b's next sibling, e.
  EXPECT_EQ(t.d->NextNode().get(), static_cast<IXmlNode*>(t.e.get()));
  EXPECT_EQ(t.e->NextNode(), nullptr);
}

TEST(Node, WalksBackwardsToTheDeepestLastDescendant) {
  Tree t;
  // The previous node of a first child is its parent.
  EXPECT_EQ(t.c->PreviousNode().get(), static_cast<IXmlNode*>(t.b.get()));  // first child: the parent
  // Otherwise the previous node is the deepest last descendant of the previous sibling, here b's
  // last child d.
  EXPECT_EQ(t.e->PreviousNode().get(), static_cast<IXmlNode*>(t.d.get()));
  EXPECT_EQ(t.doc->PreviousNode(), nullptr);
  // Removed from its parent's list: no previous node, no siblings, parent link kept.
  t.r->ChildNodes().Remove(t.b);
  EXPECT_EQ(t.b->PreviousNode(), nullptr);
  EXPECT_EQ(t.b->NextSibling(), nullptr);
  EXPECT_EQ(t.b->PreviousSibling(), nullptr);
  // The parent link survives removal; siblings and the previous node are looked up in the parent's
  // list, where b no longer is.
  EXPECT_EQ(t.b->Parent().get(), static_cast<IXmlNode*>(t.r.get()));
}

TEST(Node, FindsSiblingsByIdentity) {
  Tree t;
  EXPECT_EQ(t.a->NextSibling().get(), static_cast<IXmlNode*>(t.b.get()));
  EXPECT_EQ(t.b->PreviousSibling().get(), static_cast<IXmlNode*>(t.a.get()));
  EXPECT_EQ(t.a->PreviousSibling(), nullptr);
  EXPECT_EQ(t.e->NextSibling(), nullptr);
  EXPECT_EQ(t.doc->NextSibling(), nullptr);
  // A look-alike (same name, same parent) is a different node.
  auto twin = TXmlTagNode::Create(t.r, "b");
  // The twin names r as its parent but was never added, so it is not found in r's list and has no
  // siblings.
  EXPECT_EQ(twin->NextSibling(), nullptr);
}

TEST(Node, InnerTextConcatenatesTheTextsOfTheSubtree) {
  Tree t;
  // Texts are joined in document order with no separator: a's "1", then c's "x" and d's "y".
  EXPECT_EQ(t.r->InnerText(), "1xy");
  EXPECT_EQ(t.b->InnerText(), "xy");
  EXPECT_EQ(t.c->InnerText(), "x");
  // The document's InnerText is that of its whole tree.
  EXPECT_EQ(t.doc->InnerText(), "1xy");
}

TEST(Node, KindTestsAndCasts) {
  Tree t;
  auto pi = TXmlProcessingInstruction::Create(t.r, "target", "x");
  auto text = TXmlTextNode::Create(t.r, "t");
  auto comment = TXmlComment::Create(t.r, "c");
  auto cdata = TXmlCDataSection::Create(t.r, "d");
  struct Case {
    std::shared_ptr<IXmlNode> node;
    bool doc, comment, cdata, text, tag;
  };
  const Case cases[] = {
      {t.doc, true, false, false, false, false},   {t.r, false, false, false, false, true},
      {text, false, false, false, true, false},    {comment, false, true, false, false, false},
      {cdata, false, false, true, false, false},   {pi, false, false, false, false, false},
      {t.decl, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.node->Name());
    EXPECT_EQ(c.node->IsDocumentNode(), c.doc);
    EXPECT_EQ(c.node->IsCommentNode(), c.comment);
    EXPECT_EQ(c.node->IsCDataSectionNode(), c.cdata);
    EXPECT_EQ(c.node->IsTextNode(), c.text);
    EXPECT_EQ(c.node->IsTagNode(), c.tag);
    // AsTagNode is called only for tag nodes, where it must give a non-null pointer.
    EXPECT_EQ(c.tag, static_cast<bool>(c.tag ? c.node->AsTagNode() : nullptr));
  }
  // The cast gives the same object, seen through the IXmlTagNode interface.
  EXPECT_EQ(t.r->AsTagNode().get(), static_cast<IXmlTagNode*>(t.r.get()));
  try {
    pi->AsTagNode();
    FAIL() << "no exception";
  } catch (const EInvalidCast& e) {
    // The instruction is named in the message by its target.
    EXPECT_STREQ(e.what(), "Node \"target\" not support IXmlTagNode interface.");
  }
  struct Cast {
    std::function<void()> call;
    std::string text;
  };
  // Each As cast on the wrong kind throws EInvalidCast, naming the node and the interface asked
  // for.
  const Cast casts[] = {
      {[&] { t.r->AsDocumentNode(); }, "Node \"ans:r\" not support IXmlDocumentNode interface."},
      {[&] { t.r->AsCommentNode(); }, "Node \"ans:r\" not support IXmlCommentNode interface."},
      {[&] { t.r->AsCDataSectionNode(); }, "Node \"ans:r\" not support IXmlCDataSectionNode interface."},
      {[&] { t.r->AsTextNode(); }, "Node \"ans:r\" not support IXmlTextNode interface."},
      {[&] { t.doc->AsTagNode(); }, "Node \"#document\" not support IXmlTagNode interface."},
  };
  for (const auto& c : casts) {
    try {
      c.call();
      ADD_FAILURE() << "no exception for " << c.text;
    } catch (const EInvalidCast& e) {
      EXPECT_EQ(e.what(), c.text);
    }
  }
}

TEST(Node, ListsAreCreatedOnlyWhenAskedFor) {
  Tree t;
  EXPECT_FALSE(t.c->HasChildNodes());
  EXPECT_FALSE(t.c->HasAttributes());
  // Both lists stay null until first asked for.
  EXPECT_EQ(t.c->ChildList(), nullptr);
  EXPECT_EQ(t.c->AttributeList(), nullptr);
  // Asking for ChildNodes creates the empty list, yet HasChildNodes still reports false for it.
  EXPECT_EQ(t.c->ChildNodes().Count(), 0);
  EXPECT_NE(t.c->ChildList(), nullptr);
  EXPECT_FALSE(t.c->HasChildNodes());
  // Adding through Attributes() creates the attribute list.
  t.c->Attributes().Add("xmlns:ans", "http://www.ans.gov.br/padroes/tiss/schemas");
  EXPECT_TRUE(t.c->HasAttributes());
  EXPECT_EQ(t.c->Attributes()[0]->Name(), "xmlns:ans");
}

TEST(Node, ChildListOffersIndexedAccessAndChecksBounds) {
  Tree t;
  TXmlNodeList& list = t.r->ChildNodes();
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.First().get(), static_cast<IXmlNode*>(t.a.get()));
  EXPECT_EQ(list.Last().get(), static_cast<IXmlNode*>(t.e.get()));
  EXPECT_EQ(list.IndexOf(t.b), 1);
  auto n = TXmlTagNode::Create(t.r, "n");
  // Inserting at Count appends, while one past Count throws.
  list.Insert(3, n);
  EXPECT_EQ(list.Last(), n);
  EXPECT_THROW(list.Insert(5, n), EListIndexOutOfBounds);
  EXPECT_THROW(list.Get(-1), EListIndexOutOfBounds);
  // After the insert Count is 4, so index 4 is out of bounds.
  EXPECT_THROW(list.Delete(4), EListIndexOutOfBounds);
  list.Delete(3);
  // Remove returns -1 for a node not in the list; n was deleted just above.
  EXPECT_EQ(list.Remove(n), -1);
  EXPECT_EQ(list.Count(), 3);
  // Add and Insert reject a null node and leave the count unchanged.
  EXPECT_THROW(list.Add(nullptr), EXmlException);
  EXPECT_THROW(list.Insert(0, nullptr), EXmlException);
  EXPECT_EQ(list.Count(), 3);
  TXmlNodeList empty;
  // A default-built list is empty, and First and Last give null rather than throwing.
  EXPECT_EQ(empty.First(), nullptr);
  EXPECT_EQ(empty.Last(), nullptr);
}

TEST(Node, DeclarationFindsEncodingInAnyCase) {
  Tree t;
  EXPECT_FALSE(t.decl->HasEncoding());
  t.decl->Attributes().Add("version", "1.0");
  // A version attribute alone is not an encoding.
  EXPECT_FALSE(t.decl->HasEncoding());
  t.decl->Attributes().Add("ENCODING", "ISO-8859-1");
  // The attribute name is matched regardless of case.
  EXPECT_TRUE(t.decl->HasEncoding());
}

TEST(Node, DroppingTheDocumentFreesTheTree) {
  std::weak_ptr<TXmlTagNode> leaf;
  {
    Tree t;
    leaf = t.d;
  }
  // Leaving the scope drops the only handles, so the whole tree, leaf included, is freed.
  EXPECT_TRUE(leaf.expired());
  // A node held elsewhere keeps its whole tree: its parent and its document stay, and go with the
  // last handle to any node of the tree.
  std::shared_ptr<TXmlTagNode> kept;
  std::weak_ptr<IXmlDocumentNode> document;
  {
    Tree t;
    kept = t.b;
    document = t.doc;
  }
  // b alone keeps its parent r and the document alive after the Tree is gone.
  ASSERT_NE(kept->Parent(), nullptr);
  EXPECT_EQ(kept->Parent()->Name(), "ans:r");
  EXPECT_FALSE(document.expired());
  EXPECT_EQ(kept->OwnerDocument(), document.lock());
  // b's children are kept as well.
  EXPECT_EQ(kept->ChildNodes().Count(), 2);
  kept.reset();
  // Dropping the last handle into the tree frees the document too.
  EXPECT_TRUE(document.expired());
}

TEST(Node, ANodeOfAnotherTreeIsHeldByTheListItJoins) {
  Tree t;
  std::weak_ptr<IXmlNode> watch;
  {
    auto other = TXmlDocumentNode::Create(TXmlMappingContext::Create(nullptr));
    auto moved = TXmlTagNode::Create(other, "m");
    other->ChildNodes().Add(moved);
    watch = moved;
    t.r->ChildNodes().Add(moved);
  }
  // The other document's handles are gone at the end of the block, and moved survives as a member
  // of r's list.
  ASSERT_FALSE(watch.expired());
  EXPECT_EQ(t.r->ChildNodes().Last()->Name(), "m");
  EXPECT_EQ(t.r->ChildNodes().Last(), watch.lock());
  t.r->ChildNodes().Delete(t.r->ChildNodes().Count() - 1);
  // Deleting it from r's list drops the last hold on it.
  EXPECT_TRUE(watch.expired());
}

TEST(Node, DeepTreesAreWalkedAndFreedWithoutRecursion) {
  auto doc = TXmlDocumentNode::Create(TXmlMappingContext::Create(nullptr));
  std::shared_ptr<IXmlNode> node = doc;
  // A chain 100000 elements deep: a walk or destruction that recursed once per level would need a
  // call stack that deep.
  for (int i = 0; i < 100000; ++i) {
    auto child = TXmlTagNode::Create(node, "n");
    node->ChildNodes().Add(child);
    node = child;
  }
  node->SetText("end");
  // Level counts all 100000 steps up to the document.
  EXPECT_EQ(node->Level(), 100000);
  EXPECT_EQ(node->OwnerDocument().get(), static_cast<IXmlDocumentNode*>(doc.get()));
  EXPECT_EQ(doc->InnerText(), "end");
  // The deepest node is last in document order.
  EXPECT_EQ(node->NextNode(), nullptr);
  std::weak_ptr<IXmlNode> last = node;
  node.reset();
  doc.reset();
  // Dropping both handles frees the whole chain.
  EXPECT_TRUE(last.expired());
}

TEST(Node, ImplicitElementsBecomeExplicitWhenWrittenInto) {
  Tree t;
  // An implicit chain r > p > q, as reading through the bindings creates it.
  auto p = TXmlTagNode::Create(t.r, "p");
  p->SetImplicit(true);
  t.r->ChildNodes().Add(p);
  auto q = TXmlTagNode::Create(p, "q");
  q->SetImplicit(true);
  p->ChildNodes().Add(q);
  EXPECT_TRUE(p->IsImplicit());
  EXPECT_TRUE(q->IsImplicit());
  EXPECT_FALSE(t.r->IsImplicit());

  // Writing text into q makes it explicit, and its implicit parent p with it.
  q->SetText("v");
  EXPECT_FALSE(q->IsImplicit());
  EXPECT_FALSE(p->IsImplicit());

  // Adding an explicit child marks the chain; adding an implicit one does not.
  auto p2 = TXmlTagNode::Create(t.r, "p2");
  p2->SetImplicit(true);
  t.r->ChildNodes().Add(p2);
  auto hidden = TXmlTagNode::Create(p2, "h");
  hidden->SetImplicit(true);
  p2->ChildNodes().Add(hidden);
  EXPECT_TRUE(p2->IsImplicit());
  // Inserting an explicit child makes p2 explicit, while the implicit child already under it stays
  // implicit.
  p2->ChildNodes().Insert(0, TXmlTagNode::Create(p2, "shown"));
  EXPECT_FALSE(p2->IsImplicit());
  EXPECT_TRUE(hidden->IsImplicit());

  // An attribute is explicit content too.
  auto p3 = TXmlTagNode::Create(t.r, "p3");
  p3->SetImplicit(true);
  t.r->ChildNodes().Add(p3);
  // Adding an attribute makes p3 explicit.
  p3->Attributes().Add("k", "v");
  EXPECT_FALSE(p3->IsImplicit());

  // An implicit child leaves the element's text in place; an explicit one drops it.
  auto holder = TXmlTagNode::Create(t.r, "holder");
  t.r->ChildNodes().Add(holder);
  holder->SetText("");
  auto probe = TXmlTagNode::Create(holder, "probe");
  probe->SetImplicit(true);
  holder->ChildNodes().Add(probe);
  // The implicit probe left holder's empty text node in place.
  EXPECT_NE(holder->TextNode(), nullptr);
  holder->ChildNodes().Add(TXmlTagNode::Create(holder, "real"));
  // The explicit child drops it.
  EXPECT_EQ(holder->TextNode(), nullptr);

  // MarkExplicit climbs only through implicit ancestors.
  auto x = TXmlTagNode::Create(t.e, "x");
  x->SetImplicit(true);
  t.e->ChildNodes().Add(x);
  // Only x is changed: e is explicit, so the climb stops at once.
  x->MarkExplicit();
  EXPECT_FALSE(x->IsImplicit());
}

}  // namespace
}  // namespace vexo::xml
