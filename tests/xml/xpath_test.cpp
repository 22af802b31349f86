/*
 * Checks how an XML path query walks a node tree, using a small fixture tree and a few one-off
 * documents. Each test builds a query from a source node and adds steps with GetNodeName, each
 * with an optional predicate. It then selects with SelectNodes, SelectSingleNode or SelectNode and
 * compares the result with known nodes in document order. An optional scanner records every
 * candidate the walk visits, so tests can see which subtrees were entered. Every selection spends
 * the query's steps, so a query can be evaluated only once.
 */
#include "xml/xpath.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "xml/builder.h"
#include "xml/exceptions.h"

namespace vexo::xml {
namespace {

using NodePtr = std::shared_ptr<IXmlNode>;

// #document > ans:lote > (ans:guia#1 > (ans:item "1", ans:item "2", ans:obs "x"),
//                         <!--c-->,
//                         ans:guia#2 > (ans:item "3"),
//                         ans:guia#3 "only text",
//                         outro > (ans:item "4"))
struct Lote {
  std::shared_ptr<TXmlDocumentNode> doc;
  NodePtr lote, guia1, guia2, guia3, outro, comment;
  NodePtr item1, item2, obs, item3, item4;

  // Document order is the order of these calls, and every expected vector below depends on it. The
  // comment is appended by hand because Add only makes tag nodes.
  Lote() {
    doc = TXmlDocumentNode::Create(TXmlMappingContext::Create(nullptr));
    lote = Add(doc, "ans:lote");
    guia1 = Add(lote, "ans:guia");
    item1 = Add(guia1, "ans:item", "1");
    item2 = Add(guia1, "ans:item", "2");
    obs = Add(guia1, "ans:obs", "x");
    comment = TXmlComment::Create(lote, "c");
    lote->ChildNodes().Add(comment);
    guia2 = Add(lote, "ans:guia");
    item3 = Add(guia2, "ans:item", "3");
    guia3 = Add(lote, "ans:guia", "only text");
    outro = Add(lote, "outro");
    item4 = Add(outro, "ans:item", "4");
  }
  // A node given text here never gets children in this fixture, and that is what makes guia3 a
  // dead end for later steps.
  static NodePtr Add(const NodePtr& parent, const std::string& name, const char* text = nullptr) {
    auto node = TXmlTagNode::Create(parent, name);
    if (text) node->SetText(text);
    parent->ChildNodes().Add(node);
    return node;
  }
};

// Returns the query without evaluating it, so a test can attach a scanner before selecting.
std::shared_ptr<TXmlXPath> Query(const NodePtr& source, std::initializer_list<const char*> steps) {
  auto query = TXmlXPath::Create(source);
  for (const char* step : steps) query->GetNodeName(step);
  return query;
}

TEST(XPath, LaterStepsLookAtChildrenOfEveryEarlierMatchInDocumentOrder) {
  Lote t;
  // guia1 gives item1 and item2, and guia2 gives item3. item4 is left out because its parent outro
  // fails the first step, and guia3 adds nothing because it has no children.
  auto found = t.lote->XPath("ans:guia")->GetNodeName("ans:item")->SelectNodes();
  EXPECT_EQ(found, (std::vector<NodePtr>{t.item1, t.item2, t.item3}));
}

TEST(XPath, FirstStepExaminesTheSourcesChildren) {
  Lote t;
  // "lote" has no prefix, so it accepts the element named "ans:lote".
  EXPECT_EQ(t.doc->XPath("lote")->SelectNode(), t.lote);
  // The source itself is not a candidate when it has children.
  EXPECT_EQ(t.lote->XPath("lote")->SelectNode(), nullptr);
}

TEST(XPath, SourceWithoutChildrenIsTheOnlyCandidateAndItsSiblingsAreNeverSeen) {
  Lote t;
  std::vector<NodePtr> seen;
  auto scan = [&](const NodePtr& n) { seen.push_back(n); };

  // item1 has text but no children, so the first step tests item1 itself, and the name "item"
  // matches it.
  auto one = Query(t.item1, {"item"});
  one->SetInternalNodesScanner(scan);
  EXPECT_EQ(one->SelectNodes(), std::vector<NodePtr>{t.item1});
  EXPECT_EQ(seen, std::vector<NodePtr>{t.item1});

  seen.clear();
  // item1 passes the first step but offers no children to the second, so the result is empty and
  // the scanner saw one node.
  auto two = Query(t.item1, {"item", "item"});
  two->SetInternalNodesScanner(scan);
  EXPECT_TRUE(two->SelectNodes().empty());
  EXPECT_EQ(seen, std::vector<NodePtr>{t.item1});

  // A non-matching name does not make the scan wander to item2.
  seen.clear();
  auto other = Query(t.item1, {"obs"});
  other->SetInternalNodesScanner(scan);
  EXPECT_EQ(other->SelectNode(), nullptr);
  EXPECT_EQ(seen, std::vector<NodePtr>{t.item1});
}

TEST(XPath, AStepWithPrefixComparesThePrefixExactly) {
  struct Case {
    const char* step;
    const char* element;
    bool matches;
  };
  // Taken together: a prefix in the step must equal the element's prefix, case included. A step
  // without a colon accepts any prefix. A leading colon requires an empty prefix. Anything after a
  // second colon is ignored on both sides.
  const Case cases[] = {
      {"ans:cabecalho", "ans:cabecalho", true},   {"ans:cabecalho", "ansTISS:cabecalho", false},
      {"ans:cabecalho", "cabecalho", false},      {"cabecalho", "ans:cabecalho", true},
      {"cabecalho", "ansTISS:cabecalho", true},   {"cabecalho", "cabecalho", true},
      {"ANS:cabecalho", "ans:cabecalho", false},  {"ans:Cabecalho", "ans:cabecalho", false},
      {"Cabecalho", "cabecalho", false},          {":cabecalho", "cabecalho", true},
      {":cabecalho", "ans:cabecalho", false},     {"ans:cabecalho:x", "ans:cabecalho", true},
      {"ans:cabecalho:x", "ans:cabecalho:y", true},
  };
  for (const auto& c : cases) {
    // A fresh document per case keeps elements from earlier cases from matching.
    auto doc = TXmlDocumentNode::Create(TXmlMappingContext::Create(nullptr));
    auto root = TXmlTagNode::Create(doc, "root");
    doc->ChildNodes().Add(root);
    auto element = TXmlTagNode::Create(root, c.element);
    root->ChildNodes().Add(element);
    auto found = root->XPath(c.step)->SelectSingleNode();
    EXPECT_EQ(found != nullptr, c.matches) << c.step << " on " << c.element;
  }
}

TEST(XPath, StepsRecordWhatTheyTestAndTheirLevel) {
  auto doc = TXmlDocumentNode::Create(TXmlMappingContext::Create(nullptr));
  // Levels follow the order of GetNodeName calls, from 1. For "x:y:z" the namespace is x, the
  // local name is y, and z is dropped.
  auto query = Query(doc, {"ans:a", "b", "x:y:z"});
  auto& steps = query->Selectors();
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0]->Level(), 1);
  EXPECT_TRUE(steps[0]->CheckNamespaceName());
  EXPECT_EQ(steps[0]->NamespaceName(), "ans");
  EXPECT_EQ(steps[0]->LocalName(), "a");
  EXPECT_TRUE(steps[0]->CheckLocalName());
  EXPECT_FALSE(steps[0]->Predicate());
  EXPECT_EQ(steps[1]->Level(), 2);
  // Without a prefix the namespace is not checked, and it is stored as empty.
  EXPECT_FALSE(steps[1]->CheckNamespaceName());
  EXPECT_EQ(steps[1]->NamespaceName(), "");
  EXPECT_EQ(steps[1]->LocalName(), "b");
  EXPECT_EQ(steps[2]->Level(), 3);
  EXPECT_EQ(steps[2]->NamespaceName(), "x");
  EXPECT_EQ(steps[2]->LocalName(), "y");
}

TEST(XPath, PredicateFiltersCandidates) {
  Lote t;
  auto textIs = [](const char* want) {
    return [want](const NodePtr& n) { return n->Text() == want; };
  };
  // The predicate sits on the last step, so of item1, item2 and item3 only item2, whose text is
  // "2", survives.
  EXPECT_EQ(t.lote->XPath("guia")->GetNodeName("item", textIs("2"))->SelectNodes(), std::vector<NodePtr>{t.item2});
  // At the final step a text-only node is still a candidate, unlike at a middle step.
  EXPECT_EQ(TXmlXPath::Create(t.lote)->GetNodeName("guia", textIs("only text"))->SelectNodes(), std::vector<NodePtr>{t.guia3});
}

TEST(XPath, MiddleStepWithoutMatchEndsTheQueryBeforeLaterSteps) {
  Lote t;
  int lastStepCalls = 0;
  std::vector<NodePtr> seen;
  auto query = TXmlXPath::Create(t.doc);
  query->GetNodeName("lote")
      ->GetNodeName("guia", [](const NodePtr&) { return false; })
      ->GetNodeName("item", [&](const NodePtr&) {
        ++lastStepCalls;
        return true;
      });
  query->SetInternalNodesScanner([&](const NodePtr& n) { seen.push_back(n); });
  // guia fails for every candidate, so the walk stops there and item's predicate is never called.
  EXPECT_TRUE(query->SelectNodes().empty());
  EXPECT_EQ(lastStepCalls, 0);
  // Only the document's and the lote's children were visited.
  EXPECT_EQ(seen, (std::vector<NodePtr>{t.lote, t.guia1, t.comment, t.guia2, t.guia3, t.outro}));
  // The steps are spent even though evaluation ended before the last step.
  EXPECT_TRUE(query->Selectors().empty());
}

TEST(XPath, ElementHoldingOnlyTextCannotLeadFurther) {
  Lote t;
  // guia3 has a text, not children: it is no context for the next step, so its predicate never sees it.
  std::vector<NodePtr> tested;
  auto found = TXmlXPath::Create(t.lote)
                   ->GetNodeName("guia", [&](const NodePtr& n) {
                        tested.push_back(n);
                        return true;
                      })
                   ->GetNodeName("item")
                   ->SelectNodes();
  // guia3 never reaches the predicate because it has no children. outro is absent because it fails
  // the name test first.
  EXPECT_EQ(tested, (std::vector<NodePtr>{t.guia1, t.guia2}));
  // item1 and item2 come from guia1, and item3 comes from guia2.
  EXPECT_EQ(found.size(), 3u);
}

TEST(XPath, SingleSelectionGivesTheFirstMatchInDocumentOrderOrNull) {
  Lote t;
  // item1 comes first in document order, ahead of item2 and item3.
  EXPECT_EQ(t.lote->XPath("guia")->GetNodeName("item")->SelectSingleNode(), t.item1);
  EXPECT_EQ(t.lote->XPath("guia")->GetNodeName("item")->SelectNode(), t.item1);
  EXPECT_EQ(t.lote->XPath("outro")->GetNodeName("item")->SelectNode(), t.item4);
  EXPECT_EQ(t.lote->XPath("guia")->GetNodeName("nada")->SelectSingleNode(), nullptr);
  EXPECT_EQ(t.lote->XPath("guia")->GetNodeName("nada")->SelectNode(), nullptr);
  EXPECT_TRUE(t.lote->XPath("guia")->GetNodeName("nada")->SelectNodes().empty());
}

TEST(XPath, EverySelectionSpendsTheSteps) {
  Lote t;
  using Select = std::function<void(IXmlXPath&)>;
  const Select selects[] = {
      [](IXmlXPath& q) { q.SelectNodes(); },
      [](IXmlXPath& q) { q.SelectSingleNode(); },
      [](IXmlXPath& q) { q.SelectNode(); },
  };
  for (const auto& select : selects) {
    // "nada" matches nothing, so the steps are spent by a selection that found no node.
    for (const char* name : {"guia", "nada"}) {  // with and without a match
      auto query = t.lote->XPath(name)->GetNodeName("item");
      select(*query);
      EXPECT_TRUE(query->Selectors().empty());
      // With no steps left, a further selection throws instead of returning an empty result.
      EXPECT_THROW(query->SelectNodes(), EXmlException);
      EXPECT_THROW(query->SelectSingleNode(), EXmlException);
    }
  }
  // A query that never had steps throws on its first selection.
  EXPECT_THROW(TXmlXPath::Create(t.lote)->SelectNode(), EXmlException);
}

TEST(XPath, ExceptionOfAPredicateReachesTheCallerAndSpendsTheSteps) {
  Lote t;
  auto query = TXmlXPath::Create(t.lote)
                   ->GetNodeName("guia", [](const NodePtr&) -> bool { throw std::runtime_error("boom"); })
                   ->GetNodeName("item");
  // The predicate's own exception type reaches the caller, so it is not wrapped in EXmlException.
  EXPECT_THROW(query->SelectNodes(), std::runtime_error);
  EXPECT_TRUE(query->Selectors().empty());
}

TEST(XPath, ObserverSeesEveryCandidateOnceBeforeItsTests) {
  Lote t;
  std::vector<NodePtr> seen;
  std::vector<NodePtr> tested;
  auto query = TXmlXPath::Create(t.lote);
  query->GetNodeName("ans:guia")->GetNodeName("ans:item", [&](const NodePtr& n) {
    // The observer has already seen the node the predicate is asked about.
    EXPECT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), n);
    tested.push_back(n);
    return true;
  });
  query->SetInternalNodesScanner([&](const NodePtr& n) { seen.push_back(n); });
  query->SelectNodes();
  // Step 1 visits all five children of lote, the comment included. Step 2 visits only the children
  // of guia1 and guia2, which are the nodes that passed step 1 and have children.
  EXPECT_EQ(seen, (std::vector<NodePtr>{t.guia1, t.comment, t.guia2, t.guia3, t.outro,  // step 1
                                        t.item1, t.item2, t.obs, t.item3}));             // step 2
  EXPECT_EQ(tested, (std::vector<NodePtr>{t.item1, t.item2, t.item3}));
}

TEST(XPath, CommentsAreCandidatesThatFailTheNameTest) {
  Lote t;
  // A comment's name is "#comment", and its text "c" is never compared as a name.
  EXPECT_EQ(t.lote->XPath("#comment")->SelectNodes(), std::vector<NodePtr>{t.comment});
  EXPECT_EQ(t.lote->XPath("c")->SelectNodes(), std::vector<NodePtr>{});
}

TEST(XPath, FindsElementsOfAReadFileUnderTheirOwnPrefix) {
  auto doc = TXmlMappingBuilder().GetXml(
      "<?xml version=\"1.0\"?>\r\n"
      "<ans:mensagemTISS xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\">\r\n"
      "  <ans:cabecalho><ans:Padrao>2.01.03</ans:Padrao></ans:cabecalho>\r\n"
      "  <!-- comentario -->\r\n"
      "  <ans:epilogo><ans:hash>abc</ans:hash></ans:epilogo>\r\n"
      "</ans:mensagemTISS>");
  // "Padrao" has no prefix, so it matches "ans:Padrao". Its capital P must still match exactly.
  auto padrao = doc->XPath("ans:mensagemTISS")->GetNodeName("ans:cabecalho")->GetNodeName("Padrao")->SelectNode();
  ASSERT_NE(padrao, nullptr);
  EXPECT_EQ(padrao->Text(), "2.01.03");
  // The element is on the third line of the parsed text, so line positions count from 1.
  EXPECT_EQ(padrao->NodePosition().StartLine(), 3);
  // The document uses the prefix "ans", so the prefix "ansTISS" finds nothing.
  EXPECT_EQ(doc->DocumentElement()->XPath("ansTISS:epilogo")->SelectNode(), nullptr);
  EXPECT_EQ(doc->DocumentElement()->XPath("epilogo")->GetNodeName("hash")->SelectNode()->Text(), "abc");
}

TEST(XPath, QueryDoesNotKeepItsSourceAlive) {
  auto doc = TXmlDocumentNode::Create(TXmlMappingContext::Create(nullptr));
  auto root = TXmlTagNode::Create(doc, "r");
  doc->ChildNodes().Add(root);
  // The weak pointer expires only if the query holds no strong reference to its source.
  std::weak_ptr<IXmlNode> watch = doc;
  auto query = doc->XPath("r");
  root.reset();
  doc.reset();
  EXPECT_TRUE(watch.expired());
  // Once the source has expired, selecting yields an empty result rather than throwing, and the
  // steps are still spent.
  EXPECT_TRUE(query->SelectNodes().empty());
  EXPECT_TRUE(query->Selectors().empty());
}

TEST(XPath, DeepChainIsWalkedWithoutRecursion) {
  // A long chain of nested elements and a query with a step per level: evaluation must not use
  // the stack per level (the sanitizer build would overflow on a recursive walk).
  const int depth = 20000;
  auto doc = TXmlDocumentNode::Create(TXmlMappingContext::Create(nullptr));
  NodePtr parent = doc;
  NodePtr last;
  for (int i = 0; i < depth; ++i) {
    auto node = TXmlTagNode::Create(parent, "n");
    parent->ChildNodes().Add(node);
    parent = last = node;
  }
  last->SetText("fim");
  auto query = TXmlXPath::Create(doc);
  // One step per level, so the last step can only match the deepest node.
  for (int i = 0; i < depth; ++i) query->GetNodeName("n");
  EXPECT_EQ(query->SelectSingleNode(), last);
}

}  // namespace
}  // namespace vexo::xml
