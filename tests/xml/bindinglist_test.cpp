/*
 * Tests the binding handles and lists that sit over a parsed document: typed handles for single
 * elements, complex lists of child bindings, simple lists of string handles, and the absent
 * variants that stand for a missing element or list. Most tests build a fixed message with
 * Message, take a handle or list from its prestadorParaOperadora block, act on it and compare the
 * dump of the block. In the dump, "=" shows an element's text and "?" marks an element that exists
 * only implicitly. Several tests check that a change followed by its undo restores the tree, the
 * order of tags and the registry of instances exactly.
 */
#include "xml/bindinglist.h"

#include <gtest/gtest.h>

#include "binding_model.h"

namespace vexo::xml {
namespace {

using namespace testmodel;

// Parses a mensagem with a header, a block holding the given content and an epilogue, then binds
// it with kMensagem. The document and the root binding are kept as fields so the block binding
// stays usable; one test releases them on purpose.
struct Message {
  Doc d;
  std::shared_ptr<TOpenBinding> m;
  std::shared_ptr<TOpenBinding> bloco;
  explicit Message(const std::string& blockContent) {
    d = Parse("ans:mensagem( ans:cabecalho ans:prestadorParaOperadora( " + blockContent + " ) ans:epilogo )");
    m = Bind(kMensagem, d);
    bloco = Child<TOpenBinding>(m, "ans:prestadorParaOperadora");
  }
  // Dumps only the block element, so expectations leave out the header and the epilogue.
  std::string Block() const { return Dump(bloco->Node()); }
};

// Collects the Order of each tag-order entry in sequence, so snapshots of the order compare as
// plain vectors.
std::vector<int> Orders(TOrderOfTags& order) {
  std::vector<int> o;
  for (const auto& e : order.Entries()) o.push_back(e.Order);
  return o;
}

// ---- handles -------------------------------------------------------------------------------------

TEST(NodeHandle, AbsentElementReadsAsDefaultUntilValueCreatesIt) {
  Message t("ans:lote=1");
  auto obs = t.bloco->BindingNode<std::string>("ans:observacao");
  // Taking a handle does not create the element, and reading a default through ValueOrDefault or
  // the string conversion leaves the tree untouched, as the next dump shows.
  EXPECT_FALSE(obs.HasNode());
  EXPECT_EQ(obs.ValueOrDefault(), "");
  EXPECT_EQ(std::string(obs), "");
  EXPECT_EQ(t.Block(), "ans:prestadorParaOperadora(ans:lote=1)");
  // Value, unlike ValueOrDefault, creates the missing element implicitly. SetValue then makes it
  // explicit and gives it text.
  EXPECT_EQ(obs.Value(), "");
  EXPECT_TRUE(obs.HasNode());
  EXPECT_EQ(t.Block(), "ans:prestadorParaOperadora(ans:lote=1 ans:observacao?)");
  obs.SetValue("nota");
  EXPECT_EQ(t.Block(), "ans:prestadorParaOperadora(ans:lote=1 ans:observacao=nota)");
  EXPECT_EQ(obs.Name(), "ans:observacao");
}

TEST(NodeHandle, NameAskedWithAPassingStringIsKeptByTheHandle) {
  Message t("ans:lote=1");
  std::string name = "ansTISS:lote";
  auto lote = t.bloco->BindingNode<std::string>(name);
  auto same = t.bloco->BindingNode<std::string>("ansTISS:lote");
  name.assign(40, 'x');  // the handle does not look at the caller's string again
  EXPECT_EQ(lote.Name(), "ansTISS:lote");
  EXPECT_EQ(same.Name(), "ansTISS:lote");
  EXPECT_EQ(lote.Value(), "1");
  // Both spellings resolve to one shared binding object.
  EXPECT_EQ(lote.Binding(), same.Binding());
  std::string missing = "Missing";
  auto absent = TXmlBinding::InexistentNode<std::string>(missing);
  missing.clear();
  EXPECT_EQ(absent.Name(), "Missing");
  // A handle made by InexistentNode also copies its name, and reading its value throws rather than
  // giving a default.
  EXPECT_THROW(absent.Value(), EInexistentBinding);
}

// A shape derived from the absent binding stays absent for reads even over an existing element.
class TAbsentShape : public TInexistentNodeBinding {};
// Registers the test shape with the absent binding class as its parent, so a binding created from
// it is treated as absent whatever node it holds.
inline constinit const TXmlBindingClass kAbsentShape{"t.TAbsentShape", &kTInexistentNodeBinding,
                                                     &Factory<TAbsentShape>};

TEST(NodeHandle, ReadsInPlaceAnExistingElementButNotThroughAnAbsentShape) {
  Message t("ans:lote=12");
  auto lote = t.bloco->BindingNode<int32_t>("ans:lote");
  EXPECT_EQ(lote.Value(), 12);
  EXPECT_EQ(lote.GetNode()->Text(), "12");
  // Binds the existing lote element with the absent shape. The handle reports a node, yet both
  // reads and writes throw, because the class decides and not the node.
  auto bound = TXmlBinding::Create(kAbsentShape, lote.GetNode());
  xml::Node<int32_t> handle(bound, "ans:lote");
  EXPECT_TRUE(handle.HasNode());
  EXPECT_THROW(handle.Value(), EInexistentBinding);
  EXPECT_THROW(handle.SetValue(1), EInexistentBinding);
}

TEST(NodeHandle, ElementTheVersionLacksRaisesOnValueButReadsDefaultImplicitly) {
  Message t("ans:lote=1");
  // Snapshot used at the end to show that no failed write through an absent handle touched the
  // document.
  std::string before = Dump(t.d.root);
  auto s = TXmlBinding::InexistentNode<std::string>("CoberturaEspecial");
  auto n = TXmlBinding::InexistentNode<int32_t>("Quantidade");
  auto dt = TXmlBinding::InexistentNode<TDateKind>("DataEmissao");
  auto b = TXmlBinding::InexistentNode<bool>("AtendimentoRN");
  EXPECT_FALSE(s.HasNode());
  EXPECT_EQ(s.GetNode(), nullptr);
  // Implicit conversions of absent handles never throw. They give the type's zero: an empty
  // string, 0, a date of 0.0 and false.
  EXPECT_EQ(std::string(s), "");
  EXPECT_EQ(static_cast<int32_t>(n), 0);
  EXPECT_EQ(static_cast<TDate>(dt), 0.0);
  EXPECT_FALSE(static_cast<bool>(b));
  try {
    s.Value();
    FAIL() << "Value raised nothing";
  } catch (const EInexistentBinding& e) {
    // The message quotes the tag, and Tag returns it unchanged.
    EXPECT_STREQ(e.what(), "Binding \"CoberturaEspecial\" not exists.");
    EXPECT_EQ(e.Tag(), "CoberturaEspecial");
  }
  EXPECT_THROW(s.SetValue("x"), EInexistentBinding);
  EXPECT_THROW(n.SetValue(1), EInexistentBinding);
  EXPECT_THROW(dt.Value(), EInexistentBinding);
  EXPECT_EQ(Dump(t.d.root), before);
  // A default-made handle behaves the same and never dereferences null.
  xml::Node<std::string> empty;
  // A default-constructed handle has neither a node nor a binding, and it takes the same throwing
  // path as an absent one.
  EXPECT_FALSE(empty.HasNode());
  EXPECT_EQ(empty.GetNode(), nullptr);
  EXPECT_THROW(empty.Value(), EInexistentBinding);
}

TEST(NodeHandle, TypedReadsTakeWhatTheTypeKeepsAndDefaultWhenTheTextDoesNotConvert) {
  Doc d = Parse(
      "ans:cabecalho( ans:versao=3.02.00 ans:data=2021-03-04T10:20:30 ans:hora=2021-03-04T10:20:30 "
      "ans:quantidade=42 ans:valor=12.5 ans:ativo=true )");
  auto c = Bind(kCabecalho, d);
  EXPECT_EQ(c->BindingNode<std::string>("ans:versao").Value(), "3.02.00");
  EXPECT_EQ(c->BindingNode<TDateKind>("ans:data").Value(), EncodeDate(2021, 3, 4));
  EXPECT_EQ(c->BindingNode<TTimeKind>("ans:hora").Value(), EncodeTime(10, 20, 30, 0));
  EXPECT_EQ(c->BindingNode<int32_t>("ans:quantidade").Value(), 42);
  EXPECT_EQ(c->BindingNode<TDoubleKind>("ans:valor").Value(), 12.5);
  EXPECT_TRUE(c->BindingNode<bool>("ans:ativo").Value());

  // Texts that do not convert (a word for a date or time, "x" for an integer, "1,5" with a comma,
  // "talvez" for a bool) read as the type's zero or false instead of throwing. Read as a string,
  // the raw text is still there.
  Doc bad = Parse("ans:cabecalho( ans:data=ontem ans:hora=cedo ans:quantidade=x ans:valor=1,5 ans:ativo=talvez )");
  auto b = Bind(kCabecalho, bad);
  EXPECT_EQ(b->BindingNode<TDateKind>("ans:data").Value(), 0.0);
  EXPECT_EQ(b->BindingNode<TTimeKind>("ans:hora").Value(), 0.0);
  EXPECT_EQ(b->BindingNode<int32_t>("ans:quantidade").Value(), 0);
  EXPECT_EQ(b->BindingNode<TDoubleKind>("ans:valor").Value(), 0.0);
  EXPECT_FALSE(b->BindingNode<bool>("ans:ativo").Value());
  EXPECT_EQ(b->BindingNode<std::string>("ans:valor").Value(), "1,5");
}

TEST(NodeHandle, WrittenValuesUseTheFileFormats) {
  Doc d = Parse("ans:cabecalho");
  auto c = Bind(kCabecalho, d);
  // Elements are created in kCabecalho's schema order, not in the order they are written: versao
  // is written third but ends up first. Dates are written as yyyy-mm-dd, times as hh:mm:ss, and
  // bools as true/false.
  c->BindingNode<TDateKind>("ans:data").SetValue(EncodeDate(2020, 1, 9));
  c->BindingNode<int32_t>("ans:quantidade").SetValue(-7);
  c->BindingNode<std::string>("ans:versao").SetValue("4.00.01");
  c->BindingNode<TTimeKind>("ans:hora").SetValue(EncodeTime(8, 5, 0, 0));
  c->BindingNode<TDoubleKind>("ans:valor").SetValue(1234.5);
  c->BindingNode<bool>("ans:ativo").SetValue(false);
  EXPECT_EQ(Dump(d.root),
            "ans:cabecalho(ans:versao=4.00.01 ans:data=2020-01-09 ans:hora=08:05:00 ans:quantidade=-7 ans:valor=1234.5 "
            "ans:ativo=false)");
  // Lookups by local name, without a prefix, find the elements that were written with the ans
  // prefix.
  EXPECT_EQ(c->BindingNode<TDoubleKind>("valor").Value(), 1234.5);
  EXPECT_FALSE(c->BindingNode<bool>("ativo").Value());
  EXPECT_EQ(c->BindingNode<TDateKind>("data").Value(), EncodeDate(2020, 1, 9));
}

TEST(NodeHandle, HandleSeesTheElementOnceItExists) {
  Message t("");
  // Both handles are taken before any lote exists. They share one binding, so the element created
  // through b is seen through a.
  auto a = t.bloco->BindingNode<std::string>("ans:lote");
  auto b = t.bloco->BindingNode<std::string>("lote");
  EXPECT_EQ(a.Binding(), b.Binding());
  b.SetValue("9");
  EXPECT_TRUE(a.HasNode());
  EXPECT_EQ(a.Value(), "9");
}

// ---- complex lists -------------------------------------------------------------------------------

TEST(ComplexList, OneListPerElementWhateverTheSpelling) {
  // Unprefixed, ans and ansTISS spellings of the same element name give the same list object.
  Message t("ans:guia( ans:numero=1 )");
  auto a = t.bloco->BindingComplexList<IGuia>("ans:guia");
  auto b = t.bloco->BindingComplexList<IGuia>("guia");
  auto c = t.bloco->BindingComplexList<IGuia>("ansTISS:guia");
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, c);
  // Another view type shares the items.
  auto raw = t.bloco->BindingComplexList<IXmlBinding>("guia");
  a->Add();
  EXPECT_EQ(raw->Count(), 2);
  raw->Delete(0);
  EXPECT_EQ(a->Count(), 1);
  // The guia that held numero=1 was deleted, and only the empty one from Add remains.
  EXPECT_EQ(t.Block(), "ans:prestadorParaOperadora(ans:guia)");
}

TEST(ComplexList, AddPlacesTheNewOccurrenceAfterTheLastOrAtTheSchemaPosition) {
  struct Case {
    const char* block;
    const char* after;
  };
  // A new guia follows the last existing guia whatever its prefix, and stays before a following
  // comment (#c). With no guia present, it takes its schema place between lote and observacao.
  const Case cases[] = {
      {"ans:lote=1 ans:guia=a ans:guia=b ans:observacao=o",
       "ans:prestadorParaOperadora(ans:lote=1 ans:guia=a ans:guia=b ans:guia ans:observacao=o)"},
      {"ans:lote=1 ans:observacao=o", "ans:prestadorParaOperadora(ans:lote=1 ans:guia ans:observacao=o)"},
      {"ans:observacao=o", "ans:prestadorParaOperadora(ans:guia ans:observacao=o)"},
      {"ans:lote=1", "ans:prestadorParaOperadora(ans:lote=1 ans:guia)"},
      {"", "ans:prestadorParaOperadora(ans:guia)"},
      {"ansTISS:guia=a #c ansTISS:diagnostico=d",
       "ans:prestadorParaOperadora(ansTISS:guia=a ans:guia #c ansTISS:diagnostico=d)"},
  };
  for (const auto& c : cases) {
    Message t(c.block);
    auto guias = t.bloco->BindingComplexList<IGuia>("ans:guia");
    int before = guias->Count();
    auto added = guias->Add();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(guias->Count(), before + 1);
    // The new item sits at the index equal to the old count and is the same object that Add
    // returned.
    EXPECT_EQ(guias->GetItem(before), added);
    EXPECT_EQ(t.Block(), c.after) << c.block;
  }
}

TEST(ComplexList, AddThenDeleteLeavesEverythingAsItWas) {
  Message t("ans:lote=1 ans:guia=a ans:diagnostico=d");
  auto guias = t.bloco->BindingComplexList<IGuia>("ans:guia");
  auto& order = t.bloco->GetOrderOfTags();
  std::string tree = Dump(t.d.root);
  std::vector<int> orders = Orders(order);
  // The cast reaches the list entry for guia, which records the binding instances created for it.
  // The registry is snapshotted with the tree, the tag order and the items.
  auto* entry = dynamic_cast<TBindingElementList*>(t.bloco->ContentList()->BindingElement("guia"));
  ASSERT_NE(entry, nullptr);
  auto registry = entry->BindingInstances();
  auto items = guias->AsReadOnlyList();

  guias->Add();
  // The registry grows from 1 to 2 with the new item, and the Delete of that item must shrink it
  // back.
  EXPECT_EQ(entry->BindingInstances().size(), 2u);
  guias->Delete(guias->Count() - 1);

  EXPECT_EQ(Dump(t.d.root), tree);
  EXPECT_EQ(Orders(order), orders);
  EXPECT_EQ(entry->BindingInstances(), registry);
  auto now = guias->AsReadOnlyList();
  EXPECT_EQ(now, items);
}

TEST(ComplexList, AddedElementIsExplicitAndSoAreItsAncestors) {
  Doc d = Parse("ans:mensagem( ans:cabecalho )");
  auto m = Bind(kMensagem, d);
  auto bloco = Child<TOpenBinding>(m, "ans:prestadorParaOperadora");
  // Asking for the list created the missing block implicitly, as the dump shows.
  auto guias = bloco->BindingComplexList<IGuia>("ans:guia");
  // The list request created the block, implicitly.
  EXPECT_EQ(Dump(d.root), "ans:mensagem(ans:cabecalho ans:prestadorParaOperadora?)");
  EXPECT_EQ(guias->Count(), 0);
  auto g = guias->Add();
  // Add makes the new guia explicit and makes its implicit ancestor, the block, explicit with it.
  EXPECT_EQ(Dump(d.root), "ans:mensagem(ans:cabecalho ans:prestadorParaOperadora(ans:guia))");
  g->Numero().SetValue("12");
  EXPECT_EQ(Dump(d.root), "ans:mensagem(ans:cabecalho ans:prestadorParaOperadora(ans:guia(ans:numero=12)))");
}

TEST(ComplexList, RemoveAndDeleteKeepTheTreeInStep) {
  Message t("ans:guia=a ans:guia=b ans:guia=c ans:observacao=o");
  auto guias = t.bloco->BindingComplexList<IGuia>("ans:guia");
  auto& order = t.bloco->GetOrderOfTags();
  guias->Remove(guias->GetItem(1));
  EXPECT_EQ(t.Block(), "ans:prestadorParaOperadora(ans:guia=a ans:guia=c ans:observacao=o)");
  guias->Delete(0);
  EXPECT_EQ(t.Block(), "ans:prestadorParaOperadora(ans:guia=c ans:observacao=o)");
  // After two of the three guias are gone, the tag order reports 1 for guia and 2 for observacao.
  // The Add below still lands between the surviving guia and observacao.
  EXPECT_EQ(order.NextOrder("ans:guia"), 1);
  EXPECT_EQ(order.NextOrder("ans:observacao"), 2);
  guias->Add();
  EXPECT_EQ(t.Block(), "ans:prestadorParaOperadora(ans:guia=c ans:guia ans:observacao=o)");
}

TEST(ComplexList, StaleItemsDoNotCorruptTheInsertionOrder) {
  Message t("ans:lote=1 ans:guia=a ans:guia=b ans:observacao=o");
  auto guias = t.bloco->BindingComplexList<IGuia>("ans:guia");
  auto& order = t.bloco->GetOrderOfTags();
  auto first = guias->GetItem(0);
  auto second = guias->GetItem(1);
  std::vector<int> orders = Orders(order);

  // Removed twice: the second time nothing is left to remove.
  guias->Remove(first);
  std::vector<int> afterOne = Orders(order);
  guias->Remove(first);
  EXPECT_EQ(Orders(order), afterOne);
  // The first removal lowers the entry at index 1 by one.
  EXPECT_EQ(afterOne[1], orders[1] - 1);

  // An element taken out of the tree by other means: the list forgets it, the order stays.
  t.bloco->Node()->ChildNodes().Remove(second->Node());
  guias->Delete(0);
  EXPECT_EQ(guias->Count(), 0);
  EXPECT_EQ(Orders(order), afterOne);
  EXPECT_EQ(t.Block(), "ans:prestadorParaOperadora(ans:lote=1 ans:observacao=o)");
}

TEST(ComplexList, OutOfRangeIndexRaises) {
  Message t("ans:guia=a");
  auto guias = t.bloco->BindingComplexList<IGuia>("ans:guia");
  // Covers a negative index, the index equal to Count, and one far past it. A failed Delete
  // removes nothing.
  for (int index : {-1, 1, 100}) {
    EXPECT_THROW(guias->GetItem(index), EListIndexOutOfBounds) << index;
    EXPECT_THROW(guias->Delete(index), EListIndexOutOfBounds) << index;
  }
  EXPECT_EQ(guias->Count(), 1);
}

TEST(ComplexList, ItemWithoutTheInterfaceRaisesInvalidCast) {
  Message t("ans:guia=a");
  // The items exist but do not implement INothing: Count still works, while GetItem and
  // AsReadOnlyList raise EInvalidCast.
  auto nothing = t.bloco->BindingComplexList<INothing>("ans:guia");
  EXPECT_EQ(nothing->Count(), 1);
  EXPECT_THROW(nothing->GetItem(0), EInvalidCast);
  EXPECT_THROW(nothing->AsReadOnlyList(), EInvalidCast);
}

TEST(ComplexList, ListWhoseParentBindingIsGoneRaisesOnChange) {
  Message t("ans:guia=a");
  auto guias = t.bloco->BindingComplexList<IGuia>("ans:guia");
  auto kept = guias->GetItem(0);
  // Releasing the block and root bindings leaves the list able to read its items, but Add and
  // Delete then raise EBindingException and change nothing.
  t.bloco.reset();
  t.m.reset();
  EXPECT_EQ(guias->Count(), 1);
  EXPECT_EQ(guias->GetItem(0), kept);
  EXPECT_THROW(guias->Add(), EBindingException);
  EXPECT_THROW(guias->Delete(0), EBindingException);
  EXPECT_EQ(guias->Count(), 1);
}

TEST(ComplexList, ReadOnlyCopyDoesNotFollowLaterChanges) {
  Message t("ans:guia=a");
  auto guias = t.bloco->BindingComplexList<IGuia>("ans:guia");
  // AsReadOnlyList returns a snapshot vector, so the later Add does not grow it.
  auto copy = guias->AsReadOnlyList();
  guias->Add();
  EXPECT_EQ(copy.size(), 1u);
  EXPECT_EQ(guias->AsReadOnlyList().size(), 2u);
}

TEST(ComplexList, ItemsReadAgainFollowChangesMadeThroughAnotherView) {
  Message t("ans:guia=a ans:guia=b");
  auto guias = t.bloco->BindingComplexList<IGuia>("ans:guia");
  auto raw = t.bloco->BindingComplexList<IXmlBinding>("guia");
  ASSERT_EQ(guias->AsReadOnlyList().size(), 2u);
  raw->Delete(0);
  // The IGuia list re-reads its items on each request, so deletes, adds and removes made through
  // the raw view are reflected.
  auto after = guias->AsReadOnlyList();
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0], guias->GetItem(0));
  raw->Add();
  raw->Add();
  EXPECT_EQ(guias->AsReadOnlyList().size(), 3u);
  raw->Remove(raw->GetItem(2));
  EXPECT_EQ(guias->AsReadOnlyList().size(), 2u);
}

// ---- simple lists --------------------------------------------------------------------------------

TEST(SimpleList, ItemsAreHandlesNamedAfterTheirElements) {
  Message t("ans:diagnostico=A01 ansTISS:diagnostico=B02");
  auto list = t.bloco->BindingSimpleList("ans:diagnostico");
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->GetItem(0).Value(), "A01");
  // Each item is named after its actual element, prefix included. Add uses the name the list was
  // asked with and appends after the last item.
  EXPECT_EQ(list->GetItem(1).Name(), "ansTISS:diagnostico");
  auto added = list->Add();
  added.SetValue("C03");
  EXPECT_EQ(added.Name(), "ans:diagnostico");
  EXPECT_EQ(t.Block(), "ans:prestadorParaOperadora(ans:diagnostico=A01 ansTISS:diagnostico=B02 ans:diagnostico=C03)");
  // A new wrapper at each request over the same items.
  auto again = t.bloco->BindingSimpleList("diagnostico");
  EXPECT_NE(again, list);
  EXPECT_EQ(again->Count(), 3);
  auto all = again->AsReadOnlyList();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[2].Value(), "C03");
}

TEST(SimpleList, RemoveTakesTheItemOfTheSameElementAndIgnoresOthers) {
  Message t("ans:lote=1 ans:diagnostico=A01 ans:diagnostico=B02");
  auto list = t.bloco->BindingSimpleList("ans:diagnostico");
  std::string before = Dump(t.d.root);
  // Remove ignores a handle of another element and an absent handle, leaving the tree and the
  // count unchanged.
  list->Remove(t.bloco->BindingNode<std::string>("ans:lote"));
  list->Remove(TXmlBinding::InexistentNode<std::string>("Diagnostico"));
  EXPECT_EQ(Dump(t.d.root), before);
  EXPECT_EQ(list->Count(), 2);
  list->Remove(list->GetItem(0));
  EXPECT_EQ(t.Block(), "ans:prestadorParaOperadora(ans:lote=1 ans:diagnostico=B02)");
  list->Delete(0);
  EXPECT_EQ(t.Block(), "ans:prestadorParaOperadora(ans:lote=1)");
  EXPECT_THROW(list->GetItem(0), EListIndexOutOfBounds);
}

// ---- absent lists --------------------------------------------------------------------------------

TEST(AbsentList, IsEmptyAndInert) {
  // An absent complex list is empty: Add returns nullptr, Delete and Remove do nothing even with
  // index 0 or null, and only GetItem throws.
  auto complex = TXmlBinding::InexistentComplexList<IGuia>();
  EXPECT_EQ(complex->Count(), 0);
  EXPECT_TRUE(complex->AsReadOnlyList().empty());
  EXPECT_EQ(complex->Add(), nullptr);
  EXPECT_EQ(complex->Count(), 0);
  complex->Delete(0);
  complex->Remove(nullptr);
  EXPECT_THROW(complex->GetItem(0), EListIndexOutOfBounds);

  auto simple = TXmlBinding::InexistentSimpleList();
  EXPECT_EQ(simple->Count(), 0);
  EXPECT_TRUE(simple->AsReadOnlyList().empty());
  simple->Delete(0);
  simple->Remove(xml::Node<std::string>());
  EXPECT_THROW(simple->GetItem(0), EListIndexOutOfBounds);
  // Add on an absent simple list returns an absent handle, so a write through it throws and the
  // count stays 0.
  auto added = simple->Add();
  EXPECT_FALSE(added.HasNode());
  EXPECT_THROW(added.SetValue("x"), EInexistentBinding);
  EXPECT_EQ(simple->Count(), 0);
  // Each call makes a new absent simple list object.
  EXPECT_NE(TXmlBinding::InexistentSimpleList(), simple);
}

}  // namespace
}  // namespace vexo::xml
