/*
 * Tests the XML binding layer against the small model in binding_model.h, mostly by parsing a tree
 * in the compact notation, binding a model class to it, then asking for children, creating
 * elements, re-pointing classes or writing, and checking the tree with Dump or the writer. The
 * expectations show that child names are matched by local part, so every prefix spelling reaches
 * one cached binding. They also show that absent children are bound without touching the tree
 * until Node() or a write asks for the element, which is then inserted where TOrderOfTags says.
 * Each test parses its own Doc, but the class registry and the static counters of the model are
 * shared by the whole test binary.
 */
#include "xml/binding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "binding_model.h"
#include "xml/builder.h"
#include "xml/writer.h"

namespace vexo::xml {
namespace {

using namespace testmodel;

// Runs f and returns the what() text of an exception of type E, so error texts can be compared
// with EXPECT_EQ. An exception of any other type escapes and fails the test.
template <class E, class F>
std::string MessageOf(F&& f) {
  try {
    f();
  } catch (const E& e) {
    return e.what();
  }
  // This marker matches none of the expected messages, so a call that stops raising fails the
  // comparison with a readable value.
  return "(nothing raised)";
}

// Index of child among all of parent's children, comments included, since Parse adds comments to
// the same list. For "ans:cabecalho #c ans:prestadorParaOperadora", a created
// operadoraParaPrestador is expected at 2, after cabecalho (0) and the comment (1).
int IndexIn(const std::shared_ptr<IXmlNode>& parent, const std::shared_ptr<IXmlNode>& child) {
  return parent->ChildNodes().IndexOf(child);
}

// ---- names ---------------------------------------------------------------------------------------

TEST(BindingNames, RegisteredNameAnswersByLocalNameExactly) {
  // One row per comparison: the name in the model, the name a caller asks for, and whether the two
  // should match.
  struct Case {
    const char* registered;
    const char* requested;
    bool answers;
  };
  // The prefix of either side is ignored, but the local parts must match exactly and with the same
  // case. "ansTISS:cabecalho" matches "ans:cabecalho", while "Cabecalho", "ans:cabecalh" and
  // "cabecalhos" do not. "a:x:y" matches "ans:x" because its local part is "x" (see below).
  const Case cases[] = {
      {"ans:cabecalho", "cabecalho", true},        {"ans:cabecalho", "ans:cabecalho", true},
      {"ans:cabecalho", "ansTISS:cabecalho", true}, {"ans:cabecalho", "Cabecalho", false},
      {"ans:cabecalho", "ans:cabecalh", false},     {"ans:cabecalho", "ans:abecalho", false},
      {"cabecalho", "cabecalho", true},             {"cabecalho", "x:cabecalho", true},
      {"cabecalho", "cabecalhos", false},           {"ans:x", "a:x:y", true},
  };
  // Streaming both names labels which row failed.
  for (const auto& c : cases)
    EXPECT_EQ(NameAnswers(c.registered, c.requested), c.answers) << c.registered << " / " << c.requested;
  // The local part runs from after the first colon up to the next colon: "a:b:c" gives "b". A name
  // without a colon is its own local part.
  EXPECT_EQ(LocalPartOf("a:b:c"), "b");
  EXPECT_EQ(LocalPartOf("plain"), "plain");
}

TEST(BindingNames, EverySpellingOfAChildGivesTheSameBinding) {
  Doc d = Parse("ans:mensagem( ans:cabecalho )");
  auto m = Bind(kMensagem, d);
  // The first lookup, by bare name, creates and caches the child binding; the prefixed spellings
  // below must return that same pointer.
  auto a = m->Binding("cabecalho");
  EXPECT_EQ(m->Binding("ans:cabecalho"), a);
  EXPECT_EQ(m->Binding("ansTISS:cabecalho"), a);
  // The file holds an ans:cabecalho element, so this binding is attached to it at once.
  EXPECT_TRUE(a->HasNode());
  // The message quotes the name as asked and the parent's local name; the case mismatch is enough
  // to fail the lookup.
  EXPECT_EQ(MessageOf<EBindingException>([&] { m->Binding("Cabecalho"); }),
            "Node \"Cabecalho\" of \"mensagem\" not registered");
  // ContainBinding answers the same question without raising, with the same prefix-blind and
  // case-sensitive rule.
  EXPECT_TRUE(m->ContainBinding("ansTISS:epilogo"));
  EXPECT_FALSE(m->ContainBinding("Epilogo"));
}

TEST(BindingNames, FileWithAnotherPrefixBindsCompletely) {
  // Every element here carries the prefix "ansTISS", while the model registers every name under
  // "ans"; all reads below must still reach the file's elements.
  Doc d = Parse(
      "ansTISS:mensagem( ansTISS:cabecalho( ansTISS:versao=2.02.02 ) ansTISS:prestadorParaOperadora( ansTISS:guia( "
      "ansTISS:numero=7 ) ) ansTISS:epilogo( ansTISS:hash=abc ) )");
  auto m = Bind(kMensagem, d);
  auto cab = Child<TOpenBinding>(m, "ans:cabecalho");
  EXPECT_EQ(cab->BindingNode<std::string>("ans:versao").Value(), "2.02.02");
  auto bloco = Child<TOpenBinding>(m, "ans:prestadorParaOperadora");
  // A repeated element is read through a typed list; a single Binding call on "ans:guia" yields
  // null (see BindingErrors below).
  auto guias = bloco->BindingComplexList<IGuia>("ans:guia");
  ASSERT_EQ(guias->Count(), 1);
  EXPECT_EQ(guias->GetItem(0)->Numero().Value(), "7");
  // BindingAs casts the generic child binding to the interface its shape class implements.
  EXPECT_EQ(BindingAs<IEpilogo>(m->Binding("ans:epilogo"))->Hash().Value(), "abc");
}

TEST(BindingNames, NameRegisteredTwiceAnswersWithTheFirstRegistration) {
  // Two alternatives of a choice with one name: a lookup is expected to take the first row, kGuia,
  // and never reach kEpilogo.
  static constexpr TContentEntry twice[] = {
      content::Choice(), content::Complex("ans:x", &kGuia), content::Complex("ans:x", &kEpilogo), content::End(),
  };
  // Factory<TXmlBinding> builds a plain binding; only the content table gives it children.
  static const TXmlBindingClass kTwice{"t.TTwice", &kTXmlBinding, &Factory<TXmlBinding>, twice};
  Doc d = Parse("ans:r( ans:x )");
  auto r = TXmlBinding::Create(kTwice, d.doc);
  auto x = std::dynamic_pointer_cast<TXmlBinding>(r->Binding("x"));
  // The class of the created child tells which of the two rows answered.
  EXPECT_STREQ(x->ClassName(), "v1.TGuia");
}

TEST(BindingNames, ChildrenAskedInAnyOrderAreTheFirstOfTheirName) {
  // Children out of schema order, a name twice, a comment and an element the model does not know.
  const char* file = "ans:cabecalho( ans:hora=1 #c ans:outro=x ans:valor=2 ans:versao=3 ans:hora=4 ans:data=5 )";
  // Three orders of asking, one of them with mixed prefixes, must give the same values, so a
  // result cannot depend on which child was scanned first.
  const std::vector<std::vector<const char*>> orders = {
      {"versao", "hora", "data", "valor"},
      {"data", "valor", "hora", "versao"},
      {"ans:hora", "ansTISS:valor", "versao", "data"},
  };
  // Keyed by local part; "hora" expects 1, the first of the two hora elements, not the later 4.
  const std::map<std::string, std::string> expected = {{"versao", "3"}, {"hora", "1"}, {"data", "5"}, {"valor", "2"}};
  for (const auto& order : orders) {
    // A fresh tree and binding per order, so no cached child carries over from the previous order.
    Doc d = Parse(file);
    auto cab = Bind(kCabecalho, d);
    for (const char* name : order)
      EXPECT_EQ(cab->BindingNode<std::string>(name).Value(), expected.at(std::string(LocalPartOf(name)))) << name;
    // quantidade is absent from the file; BindingNode on it must not create it.
    EXPECT_FALSE(cab->BindingNode<std::string>("ans:quantidade").HasNode());
  }
}

TEST(BindingNames, ChildrenAskedAfterTheTreeChangedAreFoundInTheChangedTree) {
  // The binding scans children lazily; after a read, the test edits the tree behind its back and
  // checks that later reads follow the edited tree.
  Doc d = Parse("ans:cabecalho( ans:versao=1 ans:data=2 ans:hora=3 ans:valor=4 )");
  auto cab = Bind(kCabecalho, d);
  // Reading the last child records the ones before it.
  EXPECT_EQ(cab->BindingNode<std::string>("ans:valor").Value(), "4");
  TXmlNodeList& children = d.root->ChildNodes();
  // A new "hora" before the one read, and "data" gone.
  auto hora = TXmlTagNode::Create(d.root, "ans:hora");
  hora->SetText("9");
  children.Insert(0, hora);
  children.Delete(2);
  // The inserted hora is now the first of its name, so it wins over hora=3.
  EXPECT_EQ(cab->BindingNode<std::string>("ans:hora").Value(), "9");
  EXPECT_FALSE(cab->BindingNode<std::string>("ans:data").HasNode());
  // Creating an element shifts the others; a later read still finds its own.
  cab->BindingNode<std::string>("ans:quantidade").SetValue("7");
  EXPECT_EQ(cab->BindingNode<std::string>("ans:versao").Value(), "1");
  EXPECT_EQ(Dump(d.root), "ans:cabecalho(ans:hora=9 ans:versao=1 ans:hora=3 ans:quantidade=7 ans:valor=4)");
}

// ---- order of tags -------------------------------------------------------------------------------

TEST(OrderOfTags, CountsChildrenAndPlacesNewElementsAsInTheWorkedExample) {
  // Children of mensagem, the expected name/Order entries right after binding, the child then
  // created, and the index it should land at.
  struct Case {
    const char* children;
    std::vector<std::pair<std::string, int>> entries;
    const char* created;
    int index;
  };
  // Each Order is the child index where a new element of that name is inserted. Reading a child,
  // or creating one, raises the Order of its entry and of every entry after it by one. In the
  // third row the trailing #d raises the shared "#comment" entry from 2 to 3 and the later entries
  // from 2/3 to 3/4. An unknown name gets its own entry after the node before it, or at the front
  // when it comes first.
  const Case cases[] = {
      {"ans:cabecalho ans:prestadorParaOperadora",
       {{"ans:cabecalho", 1}, {"ans:operadoraParaPrestador", 1}, {"ans:prestadorParaOperadora", 2}, {"ans:epilogo", 2}},
       "ans:epilogo",
       2},
      {"ans:cabecalho #c ans:prestadorParaOperadora",
       {{"ans:cabecalho", 1},
        {"#comment", 2},
        {"ans:operadoraParaPrestador", 2},
        {"ans:prestadorParaOperadora", 3},
        {"ans:epilogo", 3}},
       "ans:operadoraParaPrestador",
       2},
      {"ans:cabecalho #c ans:prestadorParaOperadora #d",
       {{"ans:cabecalho", 1},
        {"#comment", 3},
        {"ans:operadoraParaPrestador", 3},
        {"ans:prestadorParaOperadora", 4},
        {"ans:epilogo", 4}},
       "ans:operadoraParaPrestador",
       3},
      {"ans:cabecalho #c ans:prestadorParaOperadora #d",
       {{"ans:cabecalho", 1},
        {"#comment", 3},
        {"ans:operadoraParaPrestador", 3},
        {"ans:prestadorParaOperadora", 4},
        {"ans:epilogo", 4}},
       "ans:epilogo",
       4},
      // An element of another version gets its entry after the node before it.
      {"ans:cabecalho ans:outro ans:epilogo",
       {{"ans:cabecalho", 1},
        {"ans:outro", 2},
        {"ans:operadoraParaPrestador", 2},
        {"ans:prestadorParaOperadora", 2},
        {"ans:epilogo", 3}},
       "ans:prestadorParaOperadora",
       2},
      // Unknown first child: entry at the front.
      {"#c ans:epilogo",
       {{"#comment", 1},
        {"ans:cabecalho", 1},
        {"ans:operadoraParaPrestador", 1},
        {"ans:prestadorParaOperadora", 1},
        {"ans:epilogo", 2}},
       "ans:cabecalho",
       1},
  };
  for (const auto& c : cases) {
    // A fresh tree per row, since creating the element changes the tree and the entries.
    Doc d = Parse(std::string("ans:mensagem( ") + c.children + " )");
    auto m = Bind(kMensagem, d);
    std::vector<std::pair<std::string, int>> entries;
    for (const auto& e : m->GetOrderOfTags().Entries()) entries.emplace_back(e.Name, e.Order);
    EXPECT_EQ(entries, c.entries) << c.children;
    // Node() on the absent child is what inserts the element; IndexIn then checks that it landed
    // at the predicted Order.
    auto created = m->Binding(c.created)->Node();
    EXPECT_EQ(IndexIn(d.root, created), c.index) << c.children << " + " << c.created;
  }
}

TEST(OrderOfTags, WorkedExampleStepByStep) {
  Doc d = Parse("ans:mensagem( ans:cabecalho ans:prestadorParaOperadora )");
  auto m = Bind(kMensagem, d);
  auto orders = [&] {
    std::vector<int> o;
    for (const auto& e : m->GetOrderOfTags().Entries()) o.push_back(e.Order);
    return o;
  };
  // Worked example: cabecalho 1, operadoraParaPrestador 1, prestadorParaOperadora 2, epilogo 2.
  EXPECT_EQ(orders(), (std::vector<int>{1, 1, 2, 2}));
  // epilogo goes in at index 2, so only its entry rises to 3.
  m->Binding("ans:epilogo")->Node();
  EXPECT_EQ(orders(), (std::vector<int>{1, 1, 2, 3}));
  // Nothing enforces the choice: the second alternative goes between header and the first one.
  m->Binding("ans:operadoraParaPrestador")->Node();
  // operadoraParaPrestador goes in at index 1; its entry and every entry after it rise by one.
  EXPECT_EQ(orders(), (std::vector<int>{1, 2, 3, 4}));
  // A trailing "?" marks the two elements created here as implicit, unlike those parsed from the
  // text.
  EXPECT_EQ(Dump(d.root),
            "ans:mensagem(ans:cabecalho ans:operadoraParaPrestador? ans:prestadorParaOperadora ans:epilogo?)");
}

TEST(OrderOfTags, UnknownNameGoesAfterAllChildrenAndCountsMoveBothWays) {
  Doc d = Parse("ans:r( ans:a ans:b )");
  // Built directly over the root's children with an explicit name list, without any binding.
  TOrderOfTags order(d.root, {"ans:a", "ans:b"});
  // A name missing from the list gets a new entry at the end, with Order equal to the child count
  // (2 here).
  EXPECT_EQ(order.NextOrder("x"), 2);
  ASSERT_EQ(order.Entries().size(), 3u);
  EXPECT_EQ(order.Entries().back().Name, "x");
  // Raises "ans:a" and every later entry: a 2, b 3, x 3. The bare-name lookups below find the
  // prefixed entries.
  order.UpdateNextOrder("ans:a");
  EXPECT_EQ(order.NextOrder("a"), 2);
  EXPECT_EQ(order.NextOrder("b"), 3);
  // Lowers b and the entries after it, leaving a at 2.
  order.DecreaseOrder("b");
  EXPECT_EQ(order.NextOrder("a"), 2);
  EXPECT_EQ(order.NextOrder("b"), 2);
  // An unknown name is ignored here and adds no entry.
  order.DecreaseOrder("nobody");
  EXPECT_EQ(order.NextOrder("b"), 2);
}

// ---- creating elements ---------------------------------------------------------------------------

TEST(BindingCreation, CreatedElementLandsAtSchemaPosition) {
  // The starting file, the child to create, and the expected dump afterwards.
  struct Case {
    const char* file;
    const char* created;
    const char* after;
  };
  // Each created child lands at its place in the sequence of mensagem, between whatever siblings
  // the file has.
  const Case cases[] = {
      {"ans:mensagem", "ans:cabecalho", "ans:mensagem(ans:cabecalho?)"},
      {"ans:mensagem( ans:epilogo )", "ans:cabecalho", "ans:mensagem(ans:cabecalho? ans:epilogo)"},
      {"ans:mensagem( ans:cabecalho )", "ans:epilogo", "ans:mensagem(ans:cabecalho ans:epilogo?)"},
      {"ans:mensagem( ans:cabecalho ans:epilogo )", "ans:prestadorParaOperadora",
       "ans:mensagem(ans:cabecalho ans:prestadorParaOperadora? ans:epilogo)"},
      // Asked by its bare name, it still takes the parent's prefix.
      {"ans:mensagem( ans:cabecalho )", "epilogo", "ans:mensagem(ans:cabecalho ans:epilogo?)"},
  };
  for (const auto& c : cases) {
    Doc d = Parse(c.file);
    auto m = Bind(kMensagem, d);
    // Saved to show that taking the binding alone leaves the tree untouched.
    std::string original = Dump(d.root);
    auto child = m->Binding(c.created);
    EXPECT_FALSE(child->HasNode());
    EXPECT_EQ(Dump(d.root), original) << "the binding alone creates nothing";
    // Node() is the step that inserts the element.
    child->Node();
    EXPECT_TRUE(child->HasNode());
    EXPECT_EQ(Dump(d.root), c.after) << c.file;
  }
}

TEST(BindingCreation, CreatedElementTakesThePrefixOfItsParentElement) {
  // The model registers every name under "ans:"; the file decides the prefix of what is created.
  struct Case {
    const char* file;
    const char* asked;
    const char* after;
  };
  // The created element copies the prefix of its parent element, whatever spelling was asked:
  // "ans:epilogo" under ansTISS:mensagem becomes ansTISS:epilogo. Under an unprefixed parent it
  // has no prefix.
  const Case cases[] = {
      {"ansTISS:mensagem( ansTISS:cabecalho )", "ans:epilogo", "ansTISS:mensagem(ansTISS:cabecalho ansTISS:epilogo?)"},
      {"ansTISS:mensagem( ansTISS:cabecalho )", "epilogo", "ansTISS:mensagem(ansTISS:cabecalho ansTISS:epilogo?)"},
      {"ans:mensagem( ans:cabecalho )", "ansTISS:epilogo", "ans:mensagem(ans:cabecalho ans:epilogo?)"},
      {"mensagem( cabecalho )", "ans:epilogo", "mensagem(cabecalho epilogo?)"},
      {"x:mensagem( x:cabecalho )", "epilogo", "x:mensagem(x:cabecalho x:epilogo?)"},
  };
  for (const auto& c : cases) {
    Doc d = Parse(c.file);
    auto m = Bind(kMensagem, d);
    m->Binding(c.asked)->Node();
    EXPECT_EQ(Dump(d.root), c.after) << c.file << " / " << c.asked;
  }
}

TEST(BindingCreation, ElementsCreatedDownAChainFollowTheFirstExistingAncestor) {
  Doc d = Parse("ansTISS:mensagem( ansTISS:cabecalho )");
  auto m = Bind(kMensagem, d);
  auto bloco = Child<TOpenBinding>(m, "ans:prestadorParaOperadora");
  // Writing lote creates the absent block first and then lote inside it, both with the prefix
  // taken from mensagem.
  bloco->BindingNode<std::string>("ans:lote").SetValue("12");
  // Add on the list of an existing block appends a guia, and writing numero fills it; the dump
  // shows the whole written chain without "?".
  bloco->BindingComplexList<IGuia>("guia")->Add()->Numero().SetValue("7");
  EXPECT_EQ(Dump(d.root),
            "ansTISS:mensagem(ansTISS:cabecalho ansTISS:prestadorParaOperadora(ansTISS:lote=12 "
            "ansTISS:guia(ansTISS:numero=7)))");
}

TEST(BindingCreation, NavigatingThroughAnAbsentElementCreatesItButNotTheLastOne) {
  Doc d = Parse("ans:mensagem( ans:cabecalho )");
  auto m = Bind(kMensagem, d);
  auto bloco = Child<TOpenBinding>(m, "ans:prestadorParaOperadora");
  EXPECT_FALSE(bloco->HasNode());
  EXPECT_EQ(Dump(d.root), "ans:mensagem(ans:cabecalho)");
  // Asking a child of an absent binding creates that binding's own element (implicit) but leaves
  // the child itself uncreated.
  auto lote = bloco->Binding("ans:lote");
  EXPECT_TRUE(bloco->HasNode());
  EXPECT_FALSE(lote->HasNode());
  EXPECT_EQ(Dump(d.root), "ans:mensagem(ans:cabecalho ans:prestadorParaOperadora?)");
  // Asking again returns the cached binding and creates nothing more.
  EXPECT_EQ(bloco->Binding("lote"), lote);
  // Only now does lote get an element, implicit inside the implicit block.
  lote->Node();
  EXPECT_EQ(Dump(d.root), "ans:mensagem(ans:cabecalho ans:prestadorParaOperadora?(ans:lote?))");
}

TEST(BindingCreation, ReleasedChildrenAreBoundAnewToTheSameElementsAndNeverMadeTwice) {
  Doc d = Parse("ans:mensagem( ans:cabecalho ans:prestadorParaOperadora( ans:lote=3 ) )");
  auto m = Bind(kMensagem, d);
  auto cabecalho = Child<TOpenBinding>(m, "ans:cabecalho");
  auto bloco = Child<TOpenBinding>(m, "ans:prestadorParaOperadora");
  // Bound while absent; the tree has no epilogo yet.
  auto epilogo = m->Binding("ans:epilogo");  // absent
  // Asked before the release; the file's block has no guia, so the list is empty.
  auto guias = bloco->BindingComplexList<IGuia>("guia");
  EXPECT_EQ(guias->Count(), 0);
  // Re-points one child class on this object only, before the cached children are dropped.
  m->SetBindingClass("operadoraParaPrestador", kBlocoV2);
  // Drops the cached child bindings; later lookups build new ones against the same elements.
  m->ReleaseChildBindings();

  // Present children: new objects on the same elements, with what was read still there.
  auto cabecalhoAgain = Child<TOpenBinding>(m, "ans:cabecalho");
  EXPECT_NE(cabecalhoAgain, cabecalho);
  EXPECT_EQ(cabecalhoAgain->Node(), cabecalho->Node());
  // The value is read again from the file's element through a newly made block binding.
  EXPECT_EQ(Child<TOpenBinding>(m, "ans:prestadorParaOperadora")->BindingNode<std::string>("ans:lote").Value(), "3");
  // A class re-pointed on the object is its own and stays.
  EXPECT_STREQ(Child<TXmlBinding>(m, "ans:operadoraParaPrestador")->ClassName(), "v2.TBloco");

  // An absent child that an old binding creates afterwards is found by the new one, and the other way
  // round: the element is made once.
  auto epilogoAgain = m->Binding("ans:epilogo");
  EXPECT_NE(epilogoAgain, epilogo);
  EXPECT_FALSE(epilogoAgain->HasNode());
  // The old binding creates the element; the new one, still without a node, is expected to find it
  // rather than make a second one.
  epilogo->Node();
  EXPECT_EQ(epilogoAgain->Node(), epilogo->Node());
  m->ReleaseChildBindings();
  // Two bindings for the same absent operadoraParaPrestador, taken either side of a release.
  auto blocoVelho = Child<TOpenBinding>(m, "ans:operadoraParaPrestador");
  m->ReleaseChildBindings();
  auto blocoNovo = Child<TOpenBinding>(m, "ans:operadoraParaPrestador");
  // The newer binding writes first and creates the element; the older one then finds that element
  // and overwrites lote, so one element holds 8.
  blocoNovo->BindingNode<std::string>("ans:lote").SetValue("9");
  blocoVelho->BindingNode<std::string>("ans:lote").SetValue("8");
  EXPECT_EQ(Dump(d.root),
            "ans:mensagem(ans:cabecalho ans:operadoraParaPrestador(ans:lote=8) ans:prestadorParaOperadora(ans:lote=3) "
            "ans:epilogo?)");
}

TEST(BindingCreation, WritingMakesTheCreatedChainExplicit) {
  Doc d = Parse("ans:mensagem( ans:epilogo )");
  auto m = Bind(kMensagem, d);
  auto cab = Child<TOpenBinding>(m, "ans:cabecalho");
  // The data binding is only taken, not read, so no data element appears in the dump below.
  cab->BindingNode<std::string>("ans:data");  // creates the header, implicit
  // Writing a value turns the implicit header into an explicit one, so it shows without "?".
  cab->BindingNode<std::string>("ans:versao").SetValue("4.01.00");
  EXPECT_EQ(Dump(d.root), "ans:mensagem(ans:cabecalho(ans:versao=4.01.00) ans:epilogo)");
}

TEST(BindingCreation, ChildlessElementNamedLikeItsChildIsNotTakenAsThatChild) {
  // The epilogue registers "ans:hash"; here the bound element itself is called hash.
  Doc d = Parse("ans:hash");
  // CreateAs binds kEpilogo to the root and returns it as IEpilogo directly.
  auto e = TXmlBinding::CreateAs<IEpilogo>(kEpilogo, d.doc);
  auto hash = e->Hash();
  EXPECT_FALSE(hash.HasNode());
  // Node() is called only when a node exists, so this line creates nothing. It checks that the
  // root, although named like the child, is not taken as that child.
  EXPECT_NE(hash.Binding()->HasNode() ? hash.Binding()->Node() : nullptr, d.root);
  hash.SetValue("x");
  // Writing creates a real hash child inside the hash root.
  EXPECT_EQ(Dump(d.root), "ans:hash(ans:hash=x)");
}

TEST(BindingCreation, ElementKeepsItsTextUntilSomethingIsWrittenIntoACreatedChild) {
  Doc d = Parse("ans:mensagem=texto");
  auto m = Bind(kMensagem, d);
  EXPECT_EQ(d.root->Text(), "texto");
  // A read through the absent child creates it implicit: the text stays and is what writes back.
  auto cab = Child<TOpenBinding>(m, "ans:cabecalho");
  // Reading through the absent header creates the header implicit, with no versao, and yields the
  // empty default.
  EXPECT_EQ(cab->BindingNode<std::string>("ans:versao").ValueOrDefault(), "");
  cab->Node();
  EXPECT_EQ(d.root->Text(), "texto");
  // The implicit child sits next to the root's text, and Xml() below still writes the text alone.
  EXPECT_EQ(Dump(d.root), "ans:mensagem=texto(ans:cabecalho?)");
  EXPECT_EQ(d.doc->Xml(), "<ans:mensagem>texto</ans:mensagem>");
  // Writing into it shows it, and the element then holds a child instead of its text.
  cab->BindingNode<std::string>("ans:versao").SetValue("4.01.00");
  // Writing into the child gives the root an explicit child, and its text is then gone.
  EXPECT_EQ(d.root->Text(), "");
  EXPECT_EQ(Dump(d.root), "ans:mensagem(ans:cabecalho(ans:versao=4.01.00))");
}

TEST(BindingCreation, HasNodeAndImplicitValuesNeverCreate) {
  Doc d = Parse("ans:mensagem( ans:cabecalho )");
  auto m = Bind(kMensagem, d);
  auto cab = Child<TOpenBinding>(m, "ans:cabecalho");
  auto versao = cab->BindingNode<std::string>("ans:versao");
  auto valor = cab->BindingNode<TDoubleKind>("ans:valor");
  EXPECT_FALSE(versao.HasNode());
  EXPECT_EQ(versao.ValueOrDefault(), "");
  // Converting an absent TDoubleKind gives 0.0; the string conversion below gives "" in the same
  // way, and neither creates anything.
  EXPECT_EQ(static_cast<double>(valor), 0.0);
  std::string implicit = versao;
  EXPECT_EQ(implicit, "");
  EXPECT_FALSE(m->Binding("ans:epilogo")->HasNode());
  EXPECT_EQ(Dump(d.root), "ans:mensagem(ans:cabecalho)");
}

TEST(BindingCreation, ReadThroughABindingWhoseParentIsGoneRaises) {
  Doc d = Parse("ans:mensagem( ans:cabecalho )");
  auto m = Bind(kMensagem, d);
  auto present = Child<TOpenBinding>(m, "ans:cabecalho");
  auto absent = m->Binding("ans:epilogo");
  // Dropping the last reference to the parent binding leaves the absent child with nothing to
  // create its element under.
  m.reset();
  EXPECT_FALSE(absent->HasNode());
  // Both Node() and a read through it raise, and the tree is left as parsed.
  EXPECT_THROW(absent->Node(), EBindingException);
  EXPECT_THROW(BindingAs<IEpilogo>(absent)->Hash().Value(), EBindingException);
  EXPECT_EQ(Dump(d.root), "ans:mensagem(ans:cabecalho)");
  // A binding whose element exists still reads and writes.
  present->BindingNode<std::string>("ans:versao").SetValue("1");
  EXPECT_EQ(Dump(d.root), "ans:mensagem(ans:cabecalho(ans:versao=1))");
}

TEST(BindingCreation, AbsentBindingMadeDirectlyFollowsItsParentsOrderOrGoesLast) {
  Doc d = Parse("ans:mensagem( ans:cabecalho ans:epilogo )");
  auto m = Bind(kMensagem, d);
  // Given the parent binding, the absent block uses its parent's tag order and lands between
  // cabecalho and epilogo.
  auto placed = TXmlBinding::CreateAbsent(kBloco, "ans:prestadorParaOperadora", d.root, m);
  placed->Node();
  // Without a parent binding the element goes after all existing children.
  auto alone = TXmlBinding::CreateAbsent(kBloco, "ans:operadoraParaPrestador", d.root);
  alone->Node();
  EXPECT_EQ(Dump(d.root),
            "ans:mensagem(ans:cabecalho ans:prestadorParaOperadora? ans:epilogo ans:operadoraParaPrestador?)");
}

// ---- errors --------------------------------------------------------------------------------------

TEST(BindingErrors, TextsNameTheElement) {
  Doc d = Parse("ans:mensagem( ans:prestadorParaOperadora )");
  auto m = Bind(kMensagem, d);
  // A binding of the base class has no content model, so any child lookup on it fails.
  auto plain = TXmlBinding::Create(kTXmlBinding, Parse("ans:x").doc);
  // A document whose only child is a comment, so there is no element to bind.
  Doc onlyComment = Parse("#c");
  struct Case {
    std::function<void()> call;
    std::string text;
  };
  // Each call with the exact text it must raise. Whether the parent name keeps its prefix differs
  // from call to call, as these texts show.
  const Case cases[] = {
      {[&] { plain->Binding("y"); }, "Content of \"x\" node not registered"},
      {[&] { m->Binding("nada"); }, "Node \"nada\" of \"mensagem\" not registered"},
      {[&] { m->SetBindingClass("nada", kGuia); }, "Node \"nada\" of \"mensagem\" not registered"},
      {[&] { std::static_pointer_cast<TOpenBinding>(plain)->SetBindingClass("y", kGuia); },
       "Content of \"x\" node not registered"},
      {[&] { TXmlBinding::Create(kMensagem, nullptr); }, "ANode can not be nil"},
      {[&] { TXmlBinding::Create(kMensagem, onlyComment.doc); }, "ANode must be or contain an IXmlTagNode"},
      {[&] { plain->BindingComplexList<IGuia>("y"); }, "Content of \"ans:x\" node not registered"},
      {[&] { Child<TOpenBinding>(m, "ans:prestadorParaOperadora")->BindingComplexList<IGuia>("nada"); },
       "Node \"nada\" of \"ans:prestadorParaOperadora\" not registered"},
      {[&] { Child<TOpenBinding>(m, "ans:prestadorParaOperadora")->BindingNode<std::string>("ans:guia"); },
       "Node \"ans:guia\" of \"prestadorParaOperadora\" is a repeated element"},
      {[&] { m->BindingComplexList<IGuia>("ans:epilogo"); },
       "Node \"ans:epilogo\" of \"ans:mensagem\" is not a repeated element"},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageOf<EBindingException>(c.call), c.text);
}

TEST(BindingErrors, RepeatedNameThroughBindingIsNullAndCachesNothing) {
  Doc d = Parse("ans:bloco( ans:guia ans:guia )");
  auto b = Bind(kBloco, d);
  // A repeated name asked through the single-child Binding returns null.
  EXPECT_EQ(b->Binding("ans:guia"), nullptr);
  // The content entry for guia is a list entry, and the failed lookup above left no instances in
  // it.
  auto* entry = dynamic_cast<TBindingElementList*>(b->ContentList()->BindingElement("guia"));
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->BindingInstances().empty());
}

TEST(BindingErrors, FailedCastRaisesInvalidCast) {
  Doc d = Parse("ans:mensagem( ans:epilogo )");
  auto m = Bind(kMensagem, d);
  // The epilogue binding does not implement INothing; the message names its class.
  auto text = MessageOf<EInvalidCast>([&] { BindingAs<INothing>(m->Binding("ans:epilogo")); });
  EXPECT_NE(text.find("v1.TEpilogo"), std::string::npos) << text;
  // A null binding casts to null without raising.
  EXPECT_EQ(BindingAs<INothing>(nullptr), nullptr);
}

// ---- classes -------------------------------------------------------------------------------------

TEST(BindingClasses, RepointingByDescriptorChangesTheChildClass) {
  Doc d = Parse(
      "ans:mensagem( ans:operadoraParaPrestador( ans:guia ) ans:prestadorParaOperadora( ans:guia( ans:numero=1 ) ) )");
  // kMensagemV2 re-points "prestadorParaOperadora" to kBlocoV2, which in turn re-points "ans:guia"
  // to kGuiaV2. operadoraParaPrestador keeps kBloco.
  auto m = Bind(kMensagemV2, d);
  EXPECT_STREQ(m->ClassName(), "v2.TMensagem");
  auto pp = Child<TXmlBinding>(m, "ans:prestadorParaOperadora");
  auto op = Child<TXmlBinding>(m, "ans:operadoraParaPrestador");
  EXPECT_STREQ(pp->ClassName(), "v2.TBloco");
  EXPECT_STREQ(op->ClassName(), "v1.TBloco");
  auto guia = pp->BindingComplexList<IGuia>("ans:guia")->GetItem(0);
  EXPECT_STREQ(std::dynamic_pointer_cast<TXmlBinding>(guia)->ClassName(), "v2.TGuia");
  EXPECT_EQ(guia->Numero().Value(), "1");
  // The untouched block still builds v1 guides; the list is typed only as IXmlBinding.
  auto oldGuia = op->BindingComplexList<IXmlBinding>("ans:guia")->GetItem(0);
  EXPECT_STREQ(std::dynamic_pointer_cast<TXmlBinding>(oldGuia)->ClassName(), "v1.TGuia");
}

TEST(BindingClasses, TwoVersionsShareOneShapeUnderDistinctClasses) {
  Doc d = Parse("ans:guia( ans:numero=5 )");
  // All three classes build TGuiaShape; only the descriptor differs, and each object reports its
  // own.
  for (const TXmlBindingClass* cls : {&kGuia, &kGuiaV2, &kGuiaOtherVersion}) {
    auto g = TXmlBinding::Create(*cls, d.doc);
    ASSERT_NE(std::dynamic_pointer_cast<TGuiaShape>(g), nullptr) << cls->Name;
    EXPECT_STREQ(g->ClassName(), cls->Name);
    EXPECT_EQ(&g->BindingClass(), cls);
    EXPECT_EQ(BindingAs<IGuia>(g)->Numero().Value(), "5");
  }
  // InheritsFrom follows the parent chain given in the descriptor: kGuiaOtherVersion names the
  // base directly, so it does not inherit from kGuia.
  EXPECT_TRUE(kGuiaV2.InheritsFrom(kGuia));
  EXPECT_TRUE(kGuiaV2.InheritsFrom(kTXmlBinding));
  EXPECT_FALSE(kGuiaOtherVersion.InheritsFrom(kGuia));
  EXPECT_FALSE(kGuia.InheritsFrom(kGuiaV2));
  // kGuiaV2 passed no factory and gets kGuia's.
  EXPECT_EQ(kGuiaV2.Factory(), kGuia.Factory());
}

TEST(BindingClasses, RegistryFindsClassesByQualifiedName) {
  EXPECT_EQ(TXmlBindingClassRegistry::Find("v2.TGuia"), &kGuiaV2);
  EXPECT_EQ(TXmlBindingClassRegistry::Find("xml.TXmlTagNodeBinding"), &kTXmlTagNodeBinding);
  // Lookup is exact and case-sensitive.
  EXPECT_EQ(TXmlBindingClassRegistry::Find("v2.tguia"), nullptr);
  // Registering the same descriptor again is accepted, but a different descriptor under a taken
  // name raises and leaves the first one registered.
  TXmlBindingClassRegistry::Register(kGuiaV2);  // again: harmless
  static const TXmlBindingClass impostor{"v2.TGuia", &kGuia};
  EXPECT_THROW(TXmlBindingClassRegistry::Register(impostor), EBindingException);
  EXPECT_EQ(TXmlBindingClassRegistry::Find("v2.TGuia"), &kGuiaV2);
  auto all = TXmlBindingClassRegistry::Classes();
  EXPECT_NE(std::find(all.begin(), all.end(), &kMensagemV2), all.end());
}

TEST(BindingClasses, AfterConstructionRunsOnceOnTheBoundObject) {
  // The counter is static and shared by the whole binary, so it is reset before counting.
  TCountingShape::builds = 0;
  Doc d = Parse("ans:epilogo");
  auto e = TXmlBinding::Create(kCounting, d.doc);
  EXPECT_EQ(TCountingShape::builds, 1);
  EXPECT_TRUE(TCountingShape::boundWhenBuilt);
  // kCounting reuses the epilogue table, so hash is a known child.
  EXPECT_TRUE(e->ContainBinding("hash"));
}

TEST(BindingClasses, ComputedModelAndTableModelBuildTheSameKindOfTree) {
  Doc d = Parse("ans:r");
  auto r = TXmlBinding::Create(kComputed, d.doc);
  // The name list flattens the groups, so "ans:b" inside the choice is listed in order with the
  // rest.
  EXPECT_EQ(r->ContentList()->ElementNameList(), (std::vector<std::string>{"ans:a", "ans:b", "ans:c", "ans:d"}));
  EXPECT_NE(dynamic_cast<TSequenceContent*>(r->ContentList()), nullptr);
  EXPECT_NE(dynamic_cast<TChoiceContent*>(&r->ContentList()->GetItem(1)), nullptr);
  EXPECT_NE(dynamic_cast<TComplexElementList*>(&r->ContentList()->GetItem(2)), nullptr);
  EXPECT_NE(dynamic_cast<TSimpleElementList*>(&r->ContentList()->GetItem(3)), nullptr);
  // Index 4 is one past the four items and raises.
  EXPECT_THROW(r->ContentList()->GetItem(4), EListIndexOutOfBounds);
  EXPECT_STREQ(Child<TXmlBinding>(r, "b")->ClassName(), "v1.TGuia");

  // The table-built model gives the same node types; the top row of kMensagemContent makes the
  // root a sequence.
  auto m = TXmlBinding::Create(kMensagem, Parse("ans:m").doc);
  EXPECT_NE(dynamic_cast<TSequenceContent*>(m->ContentList()), nullptr);
  EXPECT_EQ(m->ContentList()->ElementNameList(),
            (std::vector<std::string>{"ans:cabecalho", "ans:operadoraParaPrestador", "ans:prestadorParaOperadora",
                                      "ans:epilogo"}));
  // Rows outside a group form one sequence.
  EXPECT_EQ(TXmlBinding::ContentFromTable(kGuiaContent)->Items().size(), 2u);
}

TEST(BindingClasses, UnbalancedContentTableIsRefused) {
  // Too many End rows, a Sequence left open, and a complex element without a class must each be
  // refused.
  static constexpr TContentEntry closesTooMuch[] = {content::Simple("a"), content::End()};
  static constexpr TContentEntry leavesOpen[] = {content::Sequence(), content::Simple("a")};
  static constexpr TContentEntry noClass[] = {content::Complex("a", nullptr)};
  EXPECT_THROW(TXmlBinding::ContentFromTable(closesTooMuch), EBindingException);
  EXPECT_THROW(TXmlBinding::ContentFromTable(leavesOpen), EBindingException);
  EXPECT_THROW(TXmlBinding::ContentFromTable(noClass), EBindingException);
}

TEST(BindingClasses, ReassignedClassOnlyAffectsChildrenMadeLater) {
  Doc d = Parse("ans:mensagem( ans:epilogo ans:cabecalho )");
  auto m = Bind(kMensagem, d);
  auto before = Child<TXmlBinding>(m, "ans:epilogo");
  // Both re-points take effect only for children bound later. epilogo is already cached, so it
  // keeps its object and class.
  m->SetBindingClass("epilogo", kGuia);
  m->SetBindingClass("cabecalho", kGuia);
  EXPECT_STREQ(before->ClassName(), "v1.TEpilogo");
  EXPECT_EQ(Child<TXmlBinding>(m, "ans:epilogo"), before);
  // cabecalho had not been asked yet, so it is built from kGuia.
  EXPECT_STREQ(Child<TXmlBinding>(m, "ans:cabecalho")->ClassName(), "v1.TGuia");
}

TEST(BindingClasses, InexistentBindingIsAbsentForGood) {
  // A binding that has no element, and the repeated HasNode check shows that asking for its node
  // does not give it one.
  auto b = TInexistentNodeBinding::Create("CoberturaEspecial");
  EXPECT_FALSE(b->HasNode());
  // Node() returns null rather than creating an element.
  EXPECT_EQ(b->Node(), nullptr);
  EXPECT_FALSE(b->HasNode());
  EXPECT_STREQ(b->ClassName(), "xml.TInexistentNodeBinding");
}

// ---- documents and writing back ------------------------------------------------------------------

TEST(BindingDocument, NewDocumentBindsItsElement) {
  // Creates a document and its root element together and binds the root.
  auto m = TXmlBinding::CreateDocument(kMensagem, "ans:mensagem");
  ASSERT_TRUE(m->HasNode());
  EXPECT_EQ(m->Node()->Name(), "ans:mensagem");
  ASSERT_NE(m->Node()->Parent(), nullptr);
  EXPECT_TRUE(m->Node()->Parent()->IsDocumentNode());
  // The root binding has no parent binding; a child binding points back to it.
  EXPECT_EQ(std::dynamic_pointer_cast<TOpenBinding>(m)->ParentBinding(), nullptr);
  EXPECT_EQ(Child<TOpenBinding>(m, "ans:cabecalho")->ParentBinding(), m);
  // Writing hash creates the epilogue and its hash inside the new document.
  BindingAs<IEpilogo>(m->Binding("ans:epilogo"))->Hash().SetValue("h");
  std::string text = TXmlMappingWriter().Write(m->Node()->OwnerDocument(), false);
  EXPECT_NE(text.find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), std::string::npos) << text;
  EXPECT_NE(text.find("<ans:mensagem><ans:epilogo><ans:hash>h</ans:hash></ans:epilogo></ans:mensagem>"),
            std::string::npos)
      << text;
}

TEST(BindingDocument, ReadsLeaveNothingInTheWrittenFileButTheValueSet) {
  const std::string original =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<ans:mensagem xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\">\n"
      "  <ans:cabecalho><ans:versao>3.05.00</ans:versao></ans:cabecalho>\n"
      "  <!-- lote -->\n"
      "  <ans:prestadorParaOperadora>\n"
      "    <ans:lote>12</ans:lote>\n"
      "    <ans:guia><ans:numero>1</ans:numero></ans:guia>\n"
      "    <ans:guia><ans:numero>2</ans:numero><ans:valor>3.5</ans:valor></ans:guia>\n"
      "  </ans:prestadorParaOperadora>\n"
      "  <ans:epilogo><ans:hash>abc</ans:hash></ans:epilogo>\n"
      "</ans:mensagem>\n";
  // A real XML text, parsed with its whitespace and comment, so the comparison below covers them.
  auto document = TXmlMappingBuilder().GetXml(original);
  auto m = TXmlBinding::Create(kMensagem, document);

  // Reads through absent elements at several depths, each creating elements on the way.
  auto cab = Child<TOpenBinding>(m, "ans:cabecalho");
  // Reads through absent elements at several depths; each read creates implicit elements, which
  // the writer must leave out.
  EXPECT_EQ(cab->BindingNode<TDateKind>("ans:data").Value(), 0.0);
  EXPECT_EQ(cab->BindingNode<std::string>("ans:hora").Value(), "");
  auto op = Child<TOpenBinding>(m, "ans:operadoraParaPrestador");
  EXPECT_EQ(op->BindingNode<std::string>("ans:lote").Value(), "");
  EXPECT_EQ(op->BindingComplexList<IGuia>("ans:guia")->Count(), 0);
  auto bloco = Child<TOpenBinding>(m, "ans:prestadorParaOperadora");
  // Reads valor of each guia; the first guia has none.
  for (const auto& guia : bloco->BindingComplexList<IGuia>("ans:guia")->AsReadOnlyList()) guia->Valor().Value();
  EXPECT_EQ(bloco->BindingSimpleList("ans:diagnostico")->Count(), 0);
  EXPECT_EQ(bloco->BindingNode<std::string>("ans:observacao").Value(), "");
  // InexistentNode makes a binding without any element, and reading its value raises.
  EXPECT_THROW(TXmlBinding::InexistentNode<std::string>("CoberturaEspecial").Value(), EInexistentBinding);
  // The read above created operadoraParaPrestador, implicit, which is why the writer's output
  // below must still equal the original.
  EXPECT_TRUE(op->HasNode());

  // One fix elsewhere.
  BindingAs<IEpilogo>(m->Binding("ans:epilogo"))->Hash().SetValue("def");

  std::string written = TXmlMappingWriter().Write(document, true);
  // The expected text is the original parsed and written the same way, with only the hash text
  // replaced.
  std::string expected = TXmlMappingWriter().Write(TXmlMappingBuilder().GetXml(original), true);
  // Locates the hash text; at + 1 skips the '>' and 3 is the length of "abc".
  size_t at = expected.find(">abc<");
  ASSERT_NE(at, std::string::npos);
  expected.replace(at + 1, 3, "def");
  EXPECT_EQ(written, expected);
}

// ---- shared content models -------------------------------------------------------------------------

TEST(BindingSharedModel, ClassReassignedOnOneObjectLeavesItsSiblingsOfTheSameClassAlone) {
  Doc d = Parse("ans:mensagem( ans:epilogo )");
  // Two objects of one class on one tree: re-pointing a child class on the first must leave the
  // second, and any new object, with the class's own table.
  auto first = Bind(kMensagem, d);
  auto second = TXmlBinding::Create(kMensagem, d.doc);
  first->SetBindingClass("ans:epilogo", kGuia);
  EXPECT_STREQ(Child<TXmlBinding>(first, "epilogo")->ClassName(), "v1.TGuia");
  EXPECT_STREQ(Child<TXmlBinding>(second, "ans:epilogo")->ClassName(), "v1.TEpilogo");
  EXPECT_STREQ(Child<TXmlBinding>(TXmlBinding::Create(kMensagem, d.doc), "epilogo")->ClassName(), "v1.TEpilogo");
}

TEST(BindingSharedModel, OwnTreeAskedAfterNavigationKeepsWhatWasMadeAndStaysInStep) {
  Doc d = Parse("ans:mensagem( ans:prestadorParaOperadora( ans:guia ) ans:epilogo )");
  auto m = std::static_pointer_cast<TOpenBinding>(Bind(kMensagemV2, d));
  auto epilogo = m->Binding("ans:epilogo");
  // Re-points cabecalho on this object before its content tree is asked for.
  m->SetBindingClass("cabecalho", kGuia);
  auto bloco = Child<TXmlBinding>(m, "prestadorParaOperadora");
  auto guias = bloco->BindingComplexList<IGuia>("guia");

  // The object's own tree shows the child made, the re-points of the class and of the object.
  auto* tree = m->ContentList();
  ASSERT_NE(tree, nullptr);
  auto* ep = dynamic_cast<TBindingSingleElement*>(tree->BindingElement("epilogo"));
  ASSERT_NE(ep, nullptr);
  EXPECT_EQ(ep->BindingInstance(), epilogo);
  EXPECT_EQ(tree->BindingElement("prestadorParaOperadora")->BindingClass(), &kBlocoV2);
  EXPECT_EQ(tree->BindingElement("operadoraParaPrestador")->BindingClass(), &kBloco);
  EXPECT_EQ(tree->BindingElement("cabecalho")->BindingClass(), &kGuia);
  // Asking again returns the same tree, and the cached child is still in it.
  EXPECT_EQ(m->ContentList(), tree);
  EXPECT_EQ(m->Binding("epilogo"), epilogo);
  EXPECT_STREQ(Child<TXmlBinding>(m, "ans:cabecalho")->ClassName(), "v1.TGuia");

  // A list asked before the tree is the tree's list, through Add and Delete alike.
  auto* entry = dynamic_cast<TBindingElementList*>(bloco->ContentList()->BindingElement("ans:guia"));
  ASSERT_NE(entry, nullptr);
  guias->Add();
  EXPECT_EQ(entry->BindingInstances().size(), 2u);
  guias->Delete(0);
  EXPECT_EQ(entry->BindingInstances().size(), 1u);
  EXPECT_EQ(bloco->BindingComplexList<IGuia>("ans:guia")->Count(), 1);
  // After the Add and Delete one guia element remains.
  EXPECT_EQ(Dump(d.root), "ans:mensagem(ans:prestadorParaOperadora(ans:guia) ans:epilogo)");
}

TEST(BindingSharedModel, ObjectsOfOneClassKeepTheirOwnChildren) {
  Doc d = Parse("ans:bloco( ans:guia( ans:numero=1 ) ans:guia( ans:numero=2 ) )");
  auto b = Bind(kBloco, d);
  auto guias = b->BindingComplexList<IGuia>("ans:guia");
  ASSERT_EQ(guias->Count(), 2);
  EXPECT_EQ(guias->GetItem(0)->Numero().Value(), "1");
  EXPECT_EQ(guias->GetItem(1)->Numero().Value(), "2");
  // Each guide has its own numero binding although both come from one class.
  EXPECT_NE(guias->GetItem(0)->Numero().Binding(), guias->GetItem(1)->Numero().Binding());
  // Asked without prefix, with the version's and with another: one binding.
  EXPECT_EQ(guias->GetItem(1)->Numero().Binding(),
            std::dynamic_pointer_cast<TXmlBinding>(guias->GetItem(1))->Binding("numero"));
  EXPECT_EQ(guias->GetItem(1)->Numero().Binding(),
            std::dynamic_pointer_cast<TXmlBinding>(guias->GetItem(1))->Binding("x:numero"));
}

}  // namespace
}  // namespace vexo::xml
