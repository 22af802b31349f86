/*
 * Tests TXmlMappingScanner, which visits a start node and then its subtree in pre-order and calls
 * a proc with a stop flag for each node. Tree builds one fixed document that mixes elements with a
 * declaration, a comment, a processing instruction and a CDATA section. Walk records the name of
 * each node visited and can stop at a given name. The cases check that the order matches NextNode
 * and that the walk ends at the first node that sets the flag. They also check that the walk goes
 * on when the proc deletes part of the tree, and that very wide or very deep trees are walked.
 */
#include "xml/scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexo::xml {
namespace {

// #document > (declaration, comment, r > (a "1", b > (c "x", ?pi, d), ![CDATA, e))
struct Tree {
  std::shared_ptr<TXmlDocumentNode> doc;
  // The element nodes are kept by name so tests can start walks from them or cut them out of the
  // tree.
  std::shared_ptr<TXmlTagNode> r, a, b, c, d, e;

  // The order of children is what the tests expect: the processing instruction sits between c and
  // d inside b, and the CDATA sits between b and e inside r.
  Tree() {
    doc = TXmlDocumentNode::Create(TXmlMappingContext::Create(nullptr));
    doc->ChildNodes().Add(TXmlDeclaration::Create(doc));
    doc->ChildNodes().Add(TXmlComment::Create(doc, "top"));
    r = Add(doc, "ans:r");
    a = Add(r, "ans:a");
    a->SetText("1");
    b = Add(r, "b");
    c = Add(b, "c");
    c->SetText("x");
    b->ChildNodes().Add(TXmlProcessingInstruction::Create(b, "pi", "data"));
    d = Add(b, "d");
    r->ChildNodes().Add(TXmlCDataSection::Create(r, "raw"));
    e = Add(r, "e");
  }
  static std::shared_ptr<TXmlTagNode> Add(const std::shared_ptr<IXmlNode>& parent, const std::string& name) {
    auto node = TXmlTagNode::Create(parent, name);
    parent->ChildNodes().Add(node);
    return node;
  }
};

// Returns the names in visiting order. Once the node named stopAt is reached the flag is set, so
// that node is the last name recorded.
std::vector<std::string> Walk(const std::shared_ptr<IXmlNode>& from, const std::string& stopAt = "") {
  std::vector<std::string> names;
  TXmlMappingScanner::Scan(from, [&](const std::shared_ptr<IXmlNode>& node, bool& stop) {
    // The scanner must clear the flag before each call. Checking it here catches a value carried
    // over from the previous node.
    EXPECT_FALSE(stop) << "the flag starts cleared for every node";
    names.push_back(node->Name());
    stop = node->Name() == stopAt;
  });
  return names;
}

TEST(XmlMappingScanner, VisitsTheStartNodeThenItsSubtreeInDocumentOrder) {
  Tree t;
  EXPECT_EQ(Walk(t.doc), (std::vector<std::string>{"#document", "#xml-declaration", "#comment", "ans:r", "ans:a",
                                                   "b", "c", "pi", "d", "#cdata-section", "e"}));
  // Starting at b visits only b's subtree. The walk does not go on to e, which follows b in the
  // document.
  EXPECT_EQ(Walk(t.b), (std::vector<std::string>{"b", "c", "pi", "d"}));
  // A start node without children is visited alone, whatever follows it.
  EXPECT_EQ(Walk(t.a), (std::vector<std::string>{"ans:a"}));
  EXPECT_EQ(Walk(t.d), (std::vector<std::string>{"d"}));
  // A null start node gives no calls at all.
  EXPECT_TRUE(Walk(nullptr).empty());
}

TEST(XmlMappingScanner, FollowsTheSameOrderAsNextNode) {
  Tree t;
  for (const std::shared_ptr<IXmlNode>& start : {std::shared_ptr<IXmlNode>(t.doc), std::shared_ptr<IXmlNode>(t.r),
                                                  std::shared_ptr<IXmlNode>(t.b), std::shared_ptr<IXmlNode>(t.e)}) {
    std::vector<std::string> expected;
    // NextNode(start) gives the next node in pre-order bounded by start and null once the subtree
    // is done, so it builds the reference order for each start node.
    for (auto n = start; n; n = n->NextNode(start)) expected.push_back(n->Name());
    EXPECT_EQ(Walk(start), expected) << start->Name();
  }
}

TEST(XmlMappingScanner, StopsAtTheFirstNodeThatSetsTheFlag) {
  Tree t;
  EXPECT_EQ(Walk(t.doc, "c"), (std::vector<std::string>{"#document", "#xml-declaration", "#comment", "ans:r",
                                                         "ans:a", "b", "c"}));
  // Setting the flag on the very first node ends the walk after one call.
  EXPECT_EQ(Walk(t.doc, "#document").size(), 1u);
  // The instance form is built on a start node, then Scan takes only the proc. This proc sets the
  // flag on its second call, so exactly two calls happen.
  TXmlMappingScanner scanner(t.r);
  int calls = 0;
  scanner.Scan([&](const std::shared_ptr<IXmlNode>&, bool& stop) { stop = ++calls == 2; });
  EXPECT_EQ(calls, 2);
}

TEST(XmlMappingScanner, SurvivesAProcThatDropsTheRestOfTheTree) {
  Tree t;
  std::vector<std::string> names;
  TXmlMappingScanner::Scan(t.doc, [&](const std::shared_ptr<IXmlNode>& node, bool&) {
    names.push_back(node->Name());
    if (node->Name() == "c") {
      // Index 0 of r's children is ans:a, so deleting index 1 removes b while the walk is inside
      // b's child list. Resetting the Tree's pointers drops the test's own references to b, c and
      // d. The walk must still reach e, the last child of r.
      t.r->ChildNodes().Delete(1);  // b, which holds the list being walked
      t.b.reset();
      t.c.reset();
      t.d.reset();
    }
  });
  EXPECT_EQ(names.front(), "#document");
  EXPECT_EQ(names.back(), "e");
}

// 'wide' gets 30000 children under one node, and 'deep' becomes a chain of 30000 nested levels.
TEST(XmlMappingScanner, WalksWideAndDeepTreesQuickly) {
  constexpr int kCount = 30000;
  auto doc = TXmlDocumentNode::Create(TXmlMappingContext::Create(nullptr));
  auto wide = Tree::Add(doc, "wide");
  for (int i = 0; i < kCount; ++i) Tree::Add(wide, "g");
  std::shared_ptr<IXmlNode> deep = Tree::Add(doc, "deep");
  for (int i = 0; i < kCount; ++i) deep = Tree::Add(deep, "n");
  // Drops the local handle on the chain's last node, so only the tree holds the chain.
  deep.reset();
  size_t count = 0;
  TXmlMappingScanner::Scan(doc, [&](const std::shared_ptr<IXmlNode>&, bool&) { ++count; });
  // doc, wide and deep make 3 nodes, plus 30000 g nodes and 30000 n nodes.
  EXPECT_EQ(count, 3u + 2u * kCount);
}

}  // namespace
}  // namespace vexo::xml
