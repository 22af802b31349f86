/*
 * Tests the finding type TXmlMessage and the identifiers and shared texts it uses. It covers the
 * display text, built from a line prefix and the reason, and the cut of long values for display.
 * It checks what each factory stores, the fixed type ordinals and names, and solvers attached
 * after creation. It checks sequential identifiers whose first twelve hex digits carry the local
 * creation time, source text written from a node on first ask, and constant reasons shared by
 * content. Several identifier tests sleep a few milliseconds so that two findings fall in
 * different milliseconds of the stamp.
 */
#include "xml/message.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <regex>
#include <set>
#include <thread>

#include "xml/builder.h"
#include "xml/datetime.h"

namespace vexo::xml {
namespace {

TEST(XmlMessage, DisplayTextCarriesLinePrefixOnlyWhenThereIsALine) {
  EXPECT_EQ(TXmlMessage::CreateError("Falhou", "<a/>", 0, 3, 9)->Msg(), "Falhou");
  EXPECT_EQ(TXmlMessage::CreateError("Falhou", "<a/>", 7, 3, 9)->Msg(), "[Linha: 7] Falhou");
  // With a line and an empty reason, the prefix and its separating space still appear, which
  // leaves a trailing space.
  EXPECT_EQ(TXmlMessage::CreateInfo("", "", 12, 0, 0)->Msg(), "[Linha: 12] ");
  // A negative line still counts as a line and gets the prefix.
  EXPECT_EQ(TXmlMessage::CreateWarn("x", "", -1, 0, 0)->Msg(), "[Linha: -1] x");
}

// Overrides the prefix hook to check that Msg builds from MsgPrefix rather than from the line
// directly.
class TGuideMessage : public TXmlMessage {
public:
  TGuideMessage() : TXmlMessage(mtError, "Valor errado", "", 0, 0, 0) {}

protected:
  std::string MsgPrefix() const override {
    std::string prefix = TXmlMessage::MsgPrefix();
    return prefix + (prefix.empty() ? "" : " ") + "[Guia: 12]";
  }
};

TEST(XmlMessage, SubclassPrefixIsWhatTheDisplayTextUses) {
  // Msg joins the overridden prefix and the reason with one space.
  EXPECT_EQ(TGuideMessage().Msg(), "[Guia: 12] Valor errado");
}

// A value of megabytes would be copied into every finding that names it: past any real value's length
// it is shown cut, in UTF-16 units as the editor counts, never inside a character.
TEST(XmlMessage, AValueIsShownWholeUpToTwoHundredUnitsAndCutWithAnEllipsisAfter) {
  const std::string acento = "\xC3\xA7";       // U+00E7, one unit in two bytes
  const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600, two units in four bytes
  // Each case is also run through AppendShownValue, which must add the same shown text after
  // whatever the buffer already holds.
  struct Case {
    std::string name, value, shown;
  } cases[] = {
      {"empty", "", ""},
      {"a real guide number", "S-402", "S-402"},
      {"200 units", std::string(200, '9'), std::string(200, '9')},
      {"201 units", std::string(201, '9'), std::string(200, '9') + "…"},
      {"a megabyte", std::string(1 << 20, '9'), std::string(200, '9') + "…"},
      {"200 letters of two bytes", [&] { std::string s; for (int i = 0; i < 200; ++i) s += acento; return s; }(),
       [&] { std::string s; for (int i = 0; i < 200; ++i) s += acento; return s; }()},
      {"a pair that would be cut in two", std::string(199, '9') + emoji + "x", std::string(199, '9') + "…"},
      {"a pair that ends the room", std::string(198, '9') + emoji + "x", std::string(198, '9') + emoji + "…"},
  };
  // Traced: 199 digits plus the emoji make 201 units, so the emoji is dropped whole and the
  // ellipsis follows the digits. With 198 digits the emoji ends exactly at 200 units, and only the
  // trailing "x" is cut. The 200 two-byte letters are 400 bytes but only 200 units, so they are
  // shown whole.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShownValue(c.value), c.shown);
    // The buffer starts with "[" to show that the append keeps existing content rather than
    // replacing it.
    std::string out = "[";
    AppendShownValue(out, c.value);
    EXPECT_EQ(out, "[" + c.shown);
  }
}

TEST(XmlMessage, ConstructorsSetTypeAndKeepEveryValue) {
  struct Case {
    std::shared_ptr<TXmlMessage> message;
    TMessageType type;
  };
  // TXmlError::Create sits beside the TXmlMessage factories: it yields an error-type finding
  // holding the same values.
  const Case cases[] = {
      {TXmlMessage::Create(mtFatal, "r", "s", 1, 2, 3), mtFatal},
      {TXmlMessage::CreateError("r", "s", 1, 2, 3), mtError},
      {TXmlMessage::CreateInfo("r", "s", 1, 2, 3), mtInformation},
      {TXmlMessage::CreateSuccess("r", "s", 1, 2, 3), mtSuccess},
      {TXmlMessage::CreateWarn("r", "s", 1, 2, 3), mtWarning},
      {TXmlError::Create("r", "s", 1, 2, 3), mtError},
  };
  for (const auto& c : cases) {
    const IXmlMessage& m = *c.message;
    // MessageTypeName labels a failure with the expected type.
    EXPECT_EQ(m.MsgType(), c.type) << MessageTypeName(c.type);
    EXPECT_EQ(m.Reason(), "r");
    EXPECT_EQ(m.SrcText(), "s");
    EXPECT_EQ(m.Line(), 1);
    EXPECT_EQ(m.LinePos(), 2);
    EXPECT_EQ(m.FilePos(), 3);
    // None of these factories attaches solvers, so each list starts empty.
    EXPECT_TRUE(m.Solvers().empty());
  }
}

TEST(XmlMessage, TypeOrdinalsAndNamesAreFixed) {
  const std::pair<TMessageType, const char*> cases[] = {
      {mtInformation, "mtInformation"}, {mtWarning, "mtWarning"}, {mtError, "mtError"},
      {mtFatal, "mtFatal"},             {mtSuccess, "mtSuccess"},
  };
  // Ordinals run from 0 to 4 in this order, so the array order is the expected enum order.
  int ordinal = 0;
  for (const auto& [type, name] : cases) {
    EXPECT_EQ(static_cast<int>(type), ordinal++);
    EXPECT_EQ(MessageTypeName(type), name);
  }
}

// A minimal ISolver whose methods return fixed values, enough to be stored in a finding's list and
// read back.
class TFakeSolver : public ISolver {
public:
  std::string Id() const override { return "{1}"; }
  std::string Name() const override { return "TFakeSolver"; }
  std::string Description() const override { return "Corrigir"; }
  void Solve() override {}
  std::string SolvedXml() override { return "<a/>"; }
};

TEST(XmlMessage, ProducersAttachSolversAfterCreation) {
  auto message = TXmlMessage::CreateError("r", "", 0, 0, 0);
  auto solver = std::make_shared<TFakeSolver>();
  // Solvers() hands out the list itself, so producers append to it directly; the same solver
  // pushed twice is kept twice.
  message->Solvers().push_back(solver);
  message->Solvers().push_back(solver);
  ASSERT_EQ(message->Solvers().size(), 2u);
  EXPECT_EQ(message->Solvers()[1]->Description(), "Corrigir");
  // A new finding gets its own empty list, not one shared with earlier findings.
  EXPECT_TRUE(TXmlMessage::CreateError("r", "", 0, 0, 0)->Solvers().empty());
}

// Milliseconds since 1 January of year 1 (day 1), local time, low 48 bits.
uint64_t LocalStampNow() {
  // Now() gives a day count with the time of day as its fraction; the fraction is rounded to whole
  // milliseconds.
  const double now = Now();
  const double day = std::floor(now);
  const auto ms = static_cast<uint64_t>(std::llround((now - day) * 86400000.0));
  // The mask keeps the low 48 bits, the width of the twelve hex digits that the identifier
  // carries.
  return ((static_cast<uint64_t>(day) + 693594) * 86400000 + ms) & 0xFFFFFFFFFFFFull;
}

TEST(SequentialId, HasRegistryFormOfARandomGuid) {
  // Uppercase hex in braces, with version digit 4 and variant digit 8 to B: the registry layout of
  // a random GUID.
  const std::regex form("\\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\\}");
  for (int i = 0; i < 50; ++i) {
    const std::string id = TXmlMessage::CreateInfo("r", "", 0, 0, 0)->Id();
    // 38 characters: 32 hex digits, four dashes and two braces.
    EXPECT_EQ(id.size(), 38u);
    EXPECT_TRUE(std::regex_match(id, form)) << id;
  }
}

TEST(SequentialId, FirstTwelveDigitsAreTheLocalCreationTime) {
  const uint64_t before = LocalStampNow();
  const std::string id = NewSequentialId();
  const uint64_t after = LocalStampNow();
  // Characters 1 to 8 and 10 to 13 are the first two groups with the dash at 9 skipped; together
  // they are the twelve digits of the stamp.
  const uint64_t stamp = std::stoull(id.substr(1, 8) + id.substr(10, 4), nullptr, 16);
  EXPECT_GE(stamp + 1, before) << id;  // Now() rounds to the millisecond
  EXPECT_LE(stamp, after + 1) << id;
}

// The local time of a second is looked up once: identifiers made on both sides of a change of second
// still carry their own creation time.
TEST(SequentialId, IdentifiersAcrossAChangeOfSecondCarryTheirOwnTime) {
  using namespace std::chrono;
  // Waits until 990 ms into the current second, so the twenty identifiers, made about a
  // millisecond apart, straddle the next second.
  const auto intoSecond = duration_cast<milliseconds>(system_clock::now().time_since_epoch()) % 1000;
  if (intoSecond < milliseconds(990)) std::this_thread::sleep_for(milliseconds(990) - intoSecond);
  for (int i = 0; i < 20; ++i) {
    const uint64_t before = LocalStampNow();
    const std::string id = NewSequentialId();
    const uint64_t after = LocalStampNow();
    const uint64_t stamp = std::stoull(id.substr(1, 8) + id.substr(10, 4), nullptr, 16);
    EXPECT_GE(stamp + 1, before) << id;
    EXPECT_LE(stamp, after + 1) << id;
    std::this_thread::sleep_for(milliseconds(1));
  }
}

TEST(SequentialId, LaterFindingsSortAfterEarlierOnesAndNoneRepeat) {
  const std::string first = TXmlMessage::CreateError("a", "", 0, 0, 0)->Id();
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  const std::string second = TXmlMessage::CreateError("b", "", 0, 0, 0)->Id();
  // The first 14 characters are the brace and the stamp's twelve digits with their dash; made 3 ms
  // apart, they must differ.
  EXPECT_NE(first.substr(0, 14), second.substr(0, 14));
  // Fixed-width uppercase hex makes text order follow stamp order, so later findings sort after
  // earlier ones.
  EXPECT_LT(first, second);

  std::set<std::string> ids;
  // Many of these fall in the same millisecond, so the digits after the stamp are what must keep
  // them apart.
  for (int i = 0; i < 2000; ++i) ids.insert(NewSequentialId());
  EXPECT_EQ(ids.size(), 2000u);
}

TEST(SequentialId, TheTextAskedLateStillCarriesTheCreationTime) {
  const auto first = TXmlMessage::CreateError("a", "", 0, 0, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  const auto second = TXmlMessage::CreateError("b", "", 0, 0, 0);
  // The later finding's Id is asked for first; if the stamp were taken at the first ask, the
  // earlier finding would sort after it.
  const std::string secondId = second->Id();
  EXPECT_LT(first->Id(), secondId);
  // Both calls give the same address, so Id returns a reference to one stored text.
  EXPECT_EQ(&first->Id(), &first->Id());  // written once
}

TEST(SequentialId, TextOfTheBytesIsTheBracedUpperCaseForm) {
  TSequentialId bytes;
  // Byte i is i*17+10, so byte 0 is 0x0A, byte 1 is 0x1B, byte 6 is 0x70 and byte 7 is 0x81; the
  // text shows the bytes in order, grouped 4-2-2-2-6.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 17 + 10);
  EXPECT_EQ(SequentialIdText(bytes), "{0A1B2C3D-4E5F-7081-92A3-B4C5D6E7F809}");
}

// A finding placed on an element writes the element's text when first asked: the same text an eager
// finding held, for an element with text, one with children, an empty one; a null node keeps the text
// given; the text survives the tree it came from.
TEST(XmlMessage, SourceTextOfAnElementIsWrittenOnFirstAskAsWhenMade) {
  const std::string xml = "<r>\n  <a k=\"v\">1</a>\n  <b>\n    <c>x</c>\n  </b>\n  <d/>\n</r>";
  auto document = TXmlMappingBuilder().GetXml(xml);
  auto root = document->DocumentElement();
  std::vector<std::shared_ptr<TXmlMessage>> findings;
  std::vector<std::string> eager;
  // The three children are a, b and d; the whitespace between them is not kept as child nodes, as
  // the count of 3 below confirms.
  for (const auto& child : root->ChildNodes()) {
    auto finding = TXmlMessage::CreateSuccess("ok", "", 1, 1, 0);
    // Placing the finding on the node stands in for the empty source text given at creation.
    finding->SetSrcNode(child);
    findings.push_back(finding);
    // The eager form trims control characters from the element's Xml, and the lazy text must match
    // it.
    eager.push_back(TrimControls(child->Xml()));
  }
  ASSERT_EQ(findings.size(), 3u);
  EXPECT_EQ(eager[0], "<a k=\"v\">1</a>");
  EXPECT_EQ(eager[2], "<d/>");

  auto unplaced = TXmlMessage::CreateError("x", "  given  ", 0, 0, 0);
  // A null node leaves the given text untouched, surrounding spaces included.
  unplaced->SetSrcNode(nullptr);
  EXPECT_EQ(unplaced->SrcText(), "  given  ");

  // One finding is asked before the tree is dropped and the rest after, so both orders are
  // compared with the eager text.
  EXPECT_EQ(findings[0]->SrcText(), eager[0]);
  root.reset();
  document.reset();
  // With root and document dropped, every finding still answers with its element's text.
  for (size_t i = 0; i < findings.size(); ++i) EXPECT_EQ(findings[i]->SrcText(), eager[i]) << i;
}

TEST(XmlMessage, SourceTextOnceWrittenDoesNotFollowLaterEdits) {
  auto document = TXmlMappingBuilder().GetXml("<r><a>1</a></r>");
  auto a = document->DocumentElement()->ChildNodes().Get(0);
  auto finding = TXmlMessage::CreateError("x", "", 1, 1, 0);
  finding->SetSrcNode(a);
  EXPECT_EQ(finding->SrcText(), "<a>1</a>");
  // Editing the element after the first ask must not change what the finding holds.
  a->SetText("2");
  EXPECT_EQ(finding->SrcText(), "<a>1</a>");
}

// The program's constant reason texts are shared by the findings that report them; a text is known by
// its content, so a buffer that later holds another text gets that other text.
TEST(XmlMessage, AConstantReasonIsSharedAndReadAsGiven) {
  const TSharedText first = SharedText("A quantidade está válida.");
  EXPECT_EQ(*first, "A quantidade está válida.");
  char buffer[] = "texto um";
  const TSharedText one = SharedText(buffer);
  // The same content gives the same shared pointer.
  EXPECT_EQ(SharedText(buffer).get(), one.get());
  // Rewrites the buffer in place to "texto no": the address stays the same while the content
  // changes.
  buffer[6] = 'n';
  buffer[7] = 'o';
  // A lookup by address would return the old text here; a lookup by content gives a new one, and
  // the earlier text stays as it was.
  const TSharedText other = SharedText(buffer);
  EXPECT_EQ(*other, "texto no");
  EXPECT_EQ(*one, "texto um");

  auto finding = TXmlMessage::CreateSuccess("", "", 3, 1, 0);
  finding->ShareReason(first);
  // ShareReason puts in the shared text itself, not a copy, in place of the empty reason given at
  // creation, as the address check shows.
  EXPECT_EQ(&finding->Reason(), first.get());
  EXPECT_EQ(finding->Msg(), "[Linha: 3] A quantidade está válida.");
}

}  // namespace
}  // namespace vexo::xml
