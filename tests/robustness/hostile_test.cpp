// Hostile input on the whole road a file takes when it is validated. Whatever the text, a run ends with
// findings: never a crash, a hang, an exception that leaves the run, a fatal finding (an unexpected
// failure), or a broken text passed as valid. A hang is the test's time limit's to catch; how fast the
// large cases end is measured by the benches, not here.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "hostile.h"
#include "road.h"
#include "tiss/binding/factory.h"
#include "xml/codec.h"
#include "xml/exceptions.h"
#include "xml/utils.h"

namespace robustness {
namespace {

using vexo::xml::AnsiToUtf8;

enum class Expect {
  Findings,  // any sound outcome
  Error,     // the text is broken: an error finding, never the success
};

bool IsSuccess(const vexo::xml::IXmlMessage& f) { return f.Reason().rfind("Arquivo válido!", 0) == 0; }

// What every run must give, whatever its input.
void ExpectSound(const Outcome& out, Expect expect, const std::string& label) {
  SCOPED_TRACE(label);
  EXPECT_FALSE(out.Escaped) << out.EscapedWhat.substr(0, 500);
  ASSERT_FALSE(out.Findings.empty());
  bool error = false, success = false;
  for (const auto& f : out.Findings) {
    EXPECT_NE(f->MsgType(), vexo::xml::mtFatal) << f->Reason().substr(0, 500);
    EXPECT_FALSE(f->Reason().empty());
    EXPECT_GE(f->Line(), 0);
    EXPECT_GE(f->LinePos(), 0);
    EXPECT_GE(f->FilePos(), 0);
    error = error || f->MsgType() == vexo::xml::mtError || f->MsgType() == vexo::xml::mtFatal;
    success = success || IsSuccess(*f);
  }
  EXPECT_NE(error, success) << "a run ends with errors or with the success, never both nor neither";
  if (expect == Expect::Error) {
    EXPECT_TRUE(error);
  }
  EXPECT_EQ(out.Notifications, 1);
  EXPECT_FALSE(out.Flags.Contains(quelvar::sfValidando));
  EXPECT_TRUE(out.Flags.Contains(quelvar::sfValidado));
  EXPECT_EQ(out.Flags.Contains(quelvar::sfInvalido), error);
  EXPECT_EQ(out.Flags.Contains(quelvar::sfValido), !error);
}

// ---- the fixtures, cut and damaged -----------------------------------------------------------------

TEST(HostileFixtures, EveryFixtureCutShortEndsInAnError) {
  Road road;
  Random rng(20240611);
  size_t runs = 0;
  for (const auto& fixture : XmlFixtures()) {
    // What follows the root's end tag (a line break) may go without harm.
    const size_t rootEnd = fixture.Bytes.rfind('>') + 1;
    for (size_t cut : TruncationPoints(rootEnd, rng, 10)) {
      ExpectSound(road.ValidateFile(fixture.Bytes.substr(0, cut)), Expect::Error,
                  fixture.Name + " cut at " + std::to_string(cut));
      ++runs;
    }
  }
  EXPECT_GT(runs, 100u);
}

TEST(HostileFixtures, EveryFixtureWithBytesFlippedEndsSoundly) {
  Road road;
  Random rng(7);
  for (const auto& fixture : XmlFixtures()) {
    for (size_t flips : {1, 1, 1, 2, 2, 3, 8, 32}) {
      const std::string damaged = Flipped(fixture.Bytes, rng, flips);
      ExpectSound(road.ValidateFile(damaged), Expect::Findings,
                  fixture.Name + " with " + std::to_string(flips) + " bytes flipped");
    }
  }
}

TEST(HostileFixtures, GuidesWithoutTheirOptionalBlocksEndSoundly) {
  Road road;
  size_t stripped = 0;
  for (const auto& fixture : XmlFixtures()) {
    const std::string text = WithRightHash(AnsiToUtf8(fixture.Bytes));
    std::string schemaFile;
    try {
      auto arquivo = vexo::tiss::TArquivoTissFactory().GetNewArquivoTiss(vexo::xml::TXml::Create(text));
      schemaFile = SchemaFileFor(arquivo->TipoArquivo(), arquivo->Versao());
    } catch (const vexo::Exception&) {
      continue;  // no TISS file: nothing to strip
    }
    if (!std::filesystem::exists(schemaFile)) continue;
    auto schema = vexo::xml::TXmlSchemaCollection::Create();
    try {
      schema->Add(schemaFile);
    } catch (const vexo::xml::ESchemaCompileError&) {
      continue;
    }
    const std::string minimal = WithoutOptionalBlocks(text, *schema);
    if (minimal.empty()) continue;
    ++stripped;
    EXPECT_LT(minimal.size(), text.size()) << fixture.Name;
    ExpectSound(road.Validate(minimal), Expect::Findings, fixture.Name + " without optional blocks");
    ExpectSound(road.Validate(WithEmptyGuides(text)), Expect::Error, fixture.Name + " with empty guides");
  }
  EXPECT_GE(stripped, 20u);
}

// ---- texts made in memory -------------------------------------------------------------------------

const std::string kAns = "xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\"";

const std::string kBaseFile = std::string(QUELVAR_FIXTURES_DIR) + "/tiss/v4_01_00/lote_consulta.xml";

// A 4.01.00 lote of one consultation that passes every check, the base of the cases below: whatever
// error a case gets comes from what the case changed.
std::string Base() { return WithRightHash(AnsiToUtf8(ReadBytes(kBaseFile))); }

struct Case {
  std::string Label;
  std::string Text;  // UTF-8, as the editor hands it over
  Expect Expected;
};

void RunTable(const std::vector<Case>& cases) {
  Road road;
  for (const auto& c : cases) ExpectSound(road.Validate(c.Text), c.Expected, c.Label);
}

TEST(HostileTexts, BaseFilePassesEveryCheck) {
  const Outcome out = Road().Validate(Base());
  EXPECT_TRUE(out.Bound);
  ExpectSound(out, Expect::Findings, "base");
  for (const auto& f : out.Findings) EXPECT_NE(f->MsgType(), vexo::xml::mtError) << f->Msg();
}

TEST(HostileTexts, EmptyAndBlankFilesAreErrors) {
  Road road;
  ExpectSound(road.ValidateFile(""), Expect::Error, "file of 0 bytes");
  ExpectSound(road.ValidateFile(" \r\n"), Expect::Error, "file of blanks");
  RunTable({
      {"0 bytes", "", Expect::Error},
      {"blanks", " \r\n\t ", Expect::Error},
      {"byte-order mark alone", "\xEF\xBB\xBF", Expect::Error},
      {"declaration alone", "<?xml version=\"1.0\"?>", Expect::Error},
      {"comment alone", "<!-- x -->", Expect::Error},
  });
}

TEST(HostileTexts, NulByteAnywhereIsAnError) {
  const std::string base = Base();
  const std::string nul(1, '\0');
  ExpectSound(Road().ValidateFile(vexo::xml::Utf8ToAnsi(base) + nul), Expect::Error, "file ending in NUL");
  RunTable({
      {"NUL alone", nul, Expect::Error},
      {"NUL first", nul + base, Expect::Error},
      {"NUL in a value", ReplaceAll(base, ">C-401<", ">C-4" + nul + "01<"), Expect::Error},
      {"NUL in a name", ReplaceAll(base, "ans:numeroLote", "ans:numero" + nul + "Lote"), Expect::Error},
      {"NUL in an attribute", InsertBefore(base, " xmlns:ans", " a=\"" + nul + "\""), Expect::Error},
      {"NUL after the root", base + nul, Expect::Error},
  });
}

TEST(HostileTexts, UndefinedWindows1252BytesEndSoundly) {
  // The five bytes the code page leaves undefined still become characters; in a name they are errors.
  const std::string base = vexo::xml::Utf8ToAnsi(Base());
  struct ByteCase {
    std::string Label, Bytes;
    Expect Expected;
  };
  std::vector<ByteCase> cases;
  for (const char byte : {'\x81', '\x8D', '\x8F', '\x90', '\x9D'}) {
    const std::string b(1, byte), hex = std::to_string(static_cast<unsigned char>(byte));
    cases.push_back({"byte " + hex + " alone", b, Expect::Error});
    cases.push_back({"byte " + hex + " in a value", ReplaceAll(base, "Dra Ana", "Dra " + b + "Ana"), Expect::Findings});
    cases.push_back({"byte " + hex + " in a version", ReplaceAll(base, ">4.01.00<", ">4.01.00" + b + "<"), Expect::Error});
    cases.push_back({"byte " + hex + " in a name", ReplaceAll(base, "ans:numeroLote", "ans:numero" + b + "Lote"),
                     Expect::Error});
    cases.push_back({"byte " + hex + " in a comment", InsertBefore(base, "<ans:cabecalho>", "<!--" + b + "-->"),
                     Expect::Findings});
  }
  Road road;
  for (const auto& c : cases) ExpectSound(road.ValidateFile(c.Bytes), c.Expected, c.Label);
}

// Texts libxml2 alone would pass but the reader of the tree refuses: they must stop at the
// well-formedness check, never fail when the tree is read.
TEST(HostileTexts, TextsTheReaderRefusesAreErrors) {
  const std::string base = Base();
  const std::string caret = "\xCB\x86";  // U+02C6, a name letter only from XML 1.0's fifth edition on
  RunTable({
      {"fifth-edition letter in an element name", ReplaceAll(base, "ans:numeroLote", "ans:numero" + caret + "Lote"),
       Expect::Error},
      {"fifth-edition letter in an attribute name", InsertBefore(base, " xmlns:ans", " a" + caret + "=\"1\""),
       Expect::Error},
      {"fifth-edition letter in an instruction target",
       InsertBefore(base, "<ans:mensagemTISS", "<?x" + caret + "n a=\"1\"?>"), Expect::Error},
      {"internal entity declared", "<!DOCTYPE ans:mensagemTISS [<!ENTITY e \"x\">]>" + base.substr(base.find("<ans:m")),
       Expect::Error},
  });
}

TEST(HostileTexts, RootOfEveryUnknownKindIsAnError) {
  const std::string body = "<ans:cabecalho><ans:Padrao>4.01.00</ans:Padrao></ans:cabecalho>";
  auto root = [&](const std::string& name, const std::string& inner = "") {
    return "<" + name + " " + kAns + ">" + inner + "</" + name + ">";
  };
  auto envio = [&](const std::string& transacao) {
    return root("ans:mensagemEnvioANS", "<ans:cabecalho><ans:identificacaoTransacao><ans:tipoTransacao>" + transacao +
                                            "</ans:tipoTransacao></ans:identificacaoTransacao>"
                                            "<ans:versaoPadrao>1.04.01</ans:versaoPadrao></ans:cabecalho>");
  };
  RunTable({
      {"plain unknown root", "<foo/>", Expect::Error},
      {"unknown root in the TISS namespace", root("ans:foo", body), Expect::Error},
      {"root named in another case", root("ans:MensagemTISS", body), Expect::Error},
      {"root name with a suffix", root("ans:mensagemTISSx", body), Expect::Error},
      {"header as root", root("ans:cabecalho", "<ans:Padrao>4.01.00</ans:Padrao>"), Expect::Error},
      {"guide as root", root("ans:guiaConsulta", body), Expect::Error},
      {"epilogue as root", root("ans:epilogo", "<ans:hash>0</ans:hash>"), Expect::Error},
      {"message root without content", root("ans:mensagemTISS"), Expect::Error},
      {"message root without namespace", "<mensagemTISS><cabecalho><Padrao>4.01.00</Padrao></cabecalho></mensagemTISS>",
       Expect::Error},
      {"message root in another namespace",
       "<x:mensagemTISS xmlns:x=\"urn:other\"><x:cabecalho><x:Padrao>4.01.00</x:Padrao></x:cabecalho></x:mensagemTISS>",
       Expect::Error},
      {"unbound prefix", "<ans:mensagemTISS>" + body + "</ans:mensagemTISS>", Expect::Error},
      {"two colons", "<a:b:c xmlns:a=\"urn:a\"/>", Expect::Error},
      {"sending without transaction", root("ans:mensagemEnvioANS", "<ans:cabecalho/>"), Expect::Error},
      {"sending of an empty transaction", envio(""), Expect::Error},
      {"sending of a lower-case transaction", envio("monitoramento"), Expect::Error},
      {"sending of a padded transaction", envio(" MONITORAMENTO"), Expect::Error},
      {"sending of an unknown transaction", envio("ENVIO_LOTE_GUIAS"), Expect::Error},
      {"monitoring file without content", envio("MONITORAMENTO"), Expect::Error},
      {"quality file without content", envio("QUALIDADE"), Expect::Error},
  });
}

TEST(HostileTexts, UnknownVersionTextsAreErrors) {
  const std::string base = Base();
  auto version = [&](const std::string& text) { return ReplaceAll(base, ">4.01.00<", ">" + text + "<"); };
  std::string dotted;
  while (dotted.size() < 10000) dotted += "4.01.00.";
  RunTable({
      {"version of 10,000 characters", version(std::string(10000, '9')), Expect::Error},
      {"version of 10,000 dotted characters", version(dotted.substr(0, 10000)), Expect::Error},
      {"version with a blank", version(" 4.01.00"), Expect::Error},
      {"empty version", version(""), Expect::Error},
      {"version as a child element", version("<ans:x>4.01.00</ans:x>"), Expect::Error},
      {"version of another kind", version("1.04.01"), Expect::Error},
  });
}

TEST(HostileTexts, EntityBombIsAnError) {
  const std::string base = Base();
  const std::string body = base.substr(base.find("<ans:mensagemTISS"));
  auto bomb = [&](const std::string& at) {
    return EntityBomb("ans:mensagemTISS", 9, ReplaceAll(body, ">Dra Ana Lima<", ">" + at + "<"));
  };
  RunTable({
      {"bomb in a value", bomb("&lol9;"), Expect::Error},
      {"bomb in an attribute", EntityBomb("ans:mensagemTISS", 9, InsertBefore(body, " xmlns:ans", " a=\"&lol9;\"")),
       Expect::Error},
      // No entity is declared in a file this program reads, however small.
      {"bomb declared, not used", bomb("Dra Ana Lima"), Expect::Error},
      {"small entity used", EntityBomb("ans:mensagemTISS", 1, ReplaceAll(body, ">Dra Ana Lima<", ">&lol1;<")),
       Expect::Error},
  });
}

TEST(HostileTexts, ExternalEntityIsNeverRead) {
  const std::string target = std::string(QUELVAR_FIXTURES_DIR) + "/xml/external_entity_target.txt";
  const std::string marker = "QUELVAR-SECRET-7f3a";
  ASSERT_NE(ReadBytes(target).find(marker), std::string::npos);
  const std::string base = Base();
  const std::string body = base.substr(base.find("<ans:mensagemTISS"));
  const std::string general = "<!DOCTYPE ans:mensagemTISS [<!ENTITY x SYSTEM \"file://" + target + "\">]>";
  const std::vector<Case> cases = {
      {"external entity in a value", general + ReplaceAll(body, ">Dra Ana Lima<", ">&x;<"), Expect::Error},
      {"external entity in an attribute", general + InsertBefore(body, " xmlns:ans", " a=\"&x;\""), Expect::Error},
      {"external entity declared only", general + body, Expect::Error},
      {"external parameter entity",
       "<!DOCTYPE ans:mensagemTISS [<!ENTITY % p SYSTEM \"" + target + "\"> %p;]>" + body, Expect::Error},
      {"external subset", "<!DOCTYPE ans:mensagemTISS SYSTEM \"" + target + "\">" + body, Expect::Error},
      // Standalone: the outside part could change nothing, so it is simply never read.
      {"external subset, standalone",
       "<?xml version=\"1.0\" standalone=\"yes\"?><!DOCTYPE ans:mensagemTISS SYSTEM \"" + target + "\">" + body,
       Expect::Findings},
      {"external subset with an undeclared entity",
       "<!DOCTYPE ans:mensagemTISS SYSTEM \"" + target + "\">" + ReplaceAll(body, ">Dra Ana Lima<", ">&y;<"),
       Expect::Error},
  };
  Road road;
  for (const auto& c : cases) {
    const Outcome out = road.Validate(c.Text);
    ExpectSound(out, c.Expected, c.Label);
    for (const auto& f : out.Findings) {
      EXPECT_EQ(f->Msg().find(marker), std::string::npos) << c.Label << ": " << f->Msg();
      EXPECT_EQ(f->SrcText().find(marker), std::string::npos) << c.Label << ": " << f->SrcText();
    }
  }
}

// ---- re-indenting -----------------------------------------------------------------------------------

// A file of at most three lines is re-indented when it is opened, before its first run: the formatter
// must give a text or refuse with the reader's or the writer's error, never read the text as something
// it is not.
TEST(HostileFormatting, IndentEndsWithTextOrRefusal) {
  const std::string nul(1, '\0');
  struct IndentCase {
    std::string Label, Text;
    bool Refused;
  };
  const std::vector<IndentCase> cases = {
      {"'<' and NUL, read by expat as UTF-16 otherwise", "<" + nul + "a" + nul + "/" + nul + ">" + nul, true},
      {"NUL and '<'", nul + "<" + nul + "a" + nul + "/" + nul + ">", true},
      {"UTF-16 byte-order mark", "\xFF\xFE<\x00a\x00/\x00>\x00", true},
      {"NUL inside", "<a>" + nul + "</a>", true},
      {"100,000 deep on one line", Nested("a", 100000), true},
      {"2,000 deep on one line", Nested("a", 2000), false},
      {"entity bomb", EntityBomb("r", 9, "<r>&lol9;</r>"), true},
  };
  for (const auto& c : cases) {
    bool refused = false;
    std::string out;
    try {
      out = vexo::xml::TXmlUtils::IndentXML(c.Text);
    } catch (const vexo::xml::EBindingException&) {
      refused = true;
    } catch (const vexo::xml::EXmlWriterError&) {
      refused = true;
    }
    EXPECT_EQ(refused, c.Refused) << c.Label << ": " << out.substr(0, 200);
  }
}

// ---- big texts -------------------------------------------------------------------------------------

long PeakMemoryMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

TEST(HostileSizes, DeepNestingEnds) {
  const std::string base = Base();
  RunTable({
      {"100,000 deep alone", Nested("a", 100000), Expect::Error},
      {"100,000 deep in the header", InsertBefore(base, "</ans:cabecalho>", Nested("ans:x", 100000)), Expect::Error},
      {"100,000 deep cut short", InsertBefore(base, "</ans:cabecalho>", Nested("ans:x", 100000).substr(0, 500000)),
       Expect::Error},
      // As deep as the well-formedness check lets a text through.
      {"2,000 deep in the header", InsertBefore(base, "</ans:cabecalho>", Nested("ans:x", 2000)), Expect::Error},
      {"2,000 deep in a guide", InsertBefore(base, "</ans:guiaConsulta>", Nested("ans:x", 2000)), Expect::Error},
  });
}

// Under the sanitizers a run holds the text several times over (the text, the parsed document, the
// tree, the code-page copy of the hash); a bound well above that catches a copy per finding or per node.
constexpr long kPeakMemoryLimitMb = 3000;

TEST(HostileSizes, AttributeOf50MegabytesEnds) {
  const std::string text = InsertBefore(Base(), " xmlns:ans", " a=\"" + std::string(50u << 20, 'x') + "\"");
  RunTable({{"attribute of 50 MB", text, Expect::Error}});
  std::cout << "peak memory " << PeakMemoryMb() << " MB\n";
  EXPECT_LT(PeakMemoryMb(), kPeakMemoryLimitMb);
}

// In the guide number, which every finding about the guide names.
TEST(HostileSizes, TextOf100MegabytesEnds) {
  const std::string text = ReplaceAll(Base(), ">C-401<", ">" + std::string(100u << 20, 'x') + "<");
  RunTable({{"text of 100 MB", text, Expect::Error}});
  std::cout << "peak memory " << PeakMemoryMb() << " MB\n";
  EXPECT_LT(PeakMemoryMb(), kPeakMemoryLimitMb);
}

}  // namespace
}  // namespace robustness
