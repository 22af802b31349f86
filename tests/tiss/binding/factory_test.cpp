/*
 * Checks how the factory turns an XML document into a bound TISS file: it lists its root classes
 * in a fixed table order, finds a root only by the exact version text, binds messages of 3.00.00
 * and 3.00.01 to each version's own message class, and refuses every other document with the
 * exception of the first check that fails. It also checks that the two binding units register
 * every class under their own prefix in the global registry. Every 3.00.01 class except the
 * message must be an empty subclass of its 3.00.00 namesake. Refusal turns whatever the factory
 * raises into one comparable "class: message" string.
 */
#include "tiss/binding/factory.h"

#include <gtest/gtest.h>

#include <set>

#include "binding_fixtures.h"
#include "tiss/binding/v3_00_00/v3_00_00.h"
#include "tiss/binding/v3_00_01/v3_00_01.h"
#include "tiss/core/exceptions.h"
#include "xml/exceptions.h"

namespace vexo::tiss {
namespace {

using namespace testing;

// The expected order is the table's, not version order: the 1.x roots come last, after 4.03.00.
// Only the 2.02.02 and 2.02.03 rows carry the namespace ansTISS; every other row carries ans.
TEST(FileFactory, ListsTheRootsInTheOrderOfTheVersionTable) {
  TArquivoTissFactory factory;
  std::vector<std::string> rows;
  for (const TArquivoTissClass* root : factory.ArquivoTissClasses())
    rows.push_back(TArquivoTissFactory::ClassName(*root) + " " + root->GetVersao() + " " + root->GetNamespace());
  // Each row is built as "class version namespace", so a root whose version text or namespace
  // disagrees with its class name shows up as a one-row difference.
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "TArquivoTissV2_01_03 2.01.03 ans",
                      "TArquivoTissV2_02_01 2.02.01 ans",
                      "TArquivoTissV2_02_02 2.02.02 ansTISS",
                      "TArquivoTissV2_02_03 2.02.03 ansTISS",
                      "TArquivoTissV3_00_00 3.00.00 ans",
                      "TArquivoTissV3_00_01 3.00.01 ans",
                      "TArquivoTissV3_01_00 3.01.00 ans",
                      "TArquivoTissV3_02_00 3.02.00 ans",
                      "TArquivoTissV3_02_01 3.02.01 ans",
                      "TArquivoTissV3_02_02 3.02.02 ans",
                      "TArquivoTissV3_03_00 3.03.00 ans",
                      "TArquivoTissV3_03_01 3.03.01 ans",
                      "TArquivoTissV3_03_02 3.03.02 ans",
                      "TArquivoTissV3_03_03 3.03.03 ans",
                      "TArquivoTissV3_04_00 3.04.00 ans",
                      "TArquivoTissV3_04_01 3.04.01 ans",
                      "TArquivoTissV3_05_00 3.05.00 ans",
                      "TArquivoTissV4_00_00 4.00.00 ans",
                      "TArquivoTissV4_00_01 4.00.01 ans",
                      "TArquivoTissV4_01_00 4.01.00 ans",
                      "TArquivoTissV4_02_00 4.02.00 ans",
                      "TArquivoTissV4_03_00 4.03.00 ans",
                      "TArquivoTissV1_00_00 1.00.00 ans",
                      "TArquivoTissV1_00_01 1.00.01 ans",
                      "TArquivoTissV1_01_00 1.01.00 ans",
                      "TArquivoTissV1_02_00 1.02.00 ans",
                      "TArquivoTissV1_03_00 1.03.00 ans",
                      "TArquivoTissV1_04_00 1.04.00 ans",
                      "TArquivoTissV1_04_01 1.04.01 ans",
                      "TArquivoTissV1_05_00 1.05.00 ans",
                      "TArquivoTissV1_06_00 1.06.00 ans",
                  }));
  // A second factory lists the same roots in the same order.
  EXPECT_EQ(TArquivoTissFactory().ArquivoTissClasses(), factory.ArquivoTissClasses());
}

// The lookup compares the whole version string with no trimming or prefix match.
TEST(FileFactory, FindsARootByItsVersionTextExactly) {
  TArquivoTissFactory factory;
  EXPECT_EQ(factory.GetArquivoTissClass("3.00.00"), &v3_00_00::kTArquivoTissV3_00_00);
  EXPECT_EQ(factory.GetArquivoTissClass("3.00.01"), &v3_00_01::kTArquivoTissV3_00_01);
  // A leading or trailing space, a shorter form such as "3.00" or "3.1", the empty string, and
  // versions missing from the table all give null rather than a nearest match.
  for (const char* versao : {"", "3.1", " 3.00.00", "3.00.00 ", "3.00.02", "4.04.00", "3.00"})
    EXPECT_EQ(factory.GetArquivoTissClass(versao), nullptr) << '"' << versao << '"';
}

// Neither of these roots offers a class for the two monitoring kinds, which is what later makes
// the factory raise ETissMessageNotImplemented for a monitoring document of these versions.
TEST(FileFactory, TheseVersionsBindMessageFilesOnly) {
  TArquivoTissFactory factory;
  for (const TArquivoTissClass* root :
       {factory.GetArquivoTissClass("3.00.00"), factory.GetArquivoTissClass("3.00.01")}) {
    ASSERT_NE(root, nullptr);
    // KindClass answers per kind of file; null means the root has no class for that kind.
    EXPECT_NE(root->KindClass(taMensagemTISS), nullptr);
    EXPECT_EQ(root->KindClass(taMonitoramento), nullptr);
    EXPECT_EQ(root->KindClass(taMonitoramentoQualidade), nullptr);
  }
}

// kVersoes holds the versions under test, and each message is bound through the factory with an
// empty body.
TEST(FileFactory, BindsAMessageWithTheRootOfItsVersion) {
  for (const char* versao : kVersoes) {
    Bound b = BindText(Mensagem(versao, ""));
    EXPECT_EQ(b.arquivo->Versao(), versao);
    EXPECT_EQ(b.arquivo->TipoArquivo(), taMensagemTISS);
    // The class asserted is the version's own, so a 3.00.01 message must not be bound with the
    // 3.00.00 message class.
    EXPECT_EQ(ClassOf(b.arquivo),
              std::string(versao) == "3.00.00" ? "v3_00_00.TMensagemTiss" : "v3_00_01.TMensagemTiss");
  }
}

// A comment inside the version element leaves its text whole.
TEST(FileFactory, ReadsAVersionSplitByAComment) {
  // The text of the version element joins the text on both sides of the comment, so "3.00" and
  // ".01" read as 3.00.01 and select that root.
  Bound b = BindText(Mensagem("3.00<!-- revisada -->.01", ""));
  EXPECT_EQ(b.arquivo->Versao(), "3.00.01");
  EXPECT_EQ(ClassOf(b.arquivo), "v3_00_01.TMensagemTiss");
}

// A mensagemEnvioANS root counts as a monitoring file only with tipoTransacao MONITORAMENTO; kNs
// is spliced into the start tag, and VERSAO is the placeholder that Monitoramento replaces.
const std::string kMonitoramento =
    "<ans:mensagemEnvioANS" + kNs +
    "><ans:cabecalho><ans:identificacaoTransacao><ans:tipoTransacao>MONITORAMENTO</ans:tipoTransacao>"
    "</ans:identificacaoTransacao><ans:versaoPadrao>VERSAO</ans:versaoPadrao></ans:cabecalho>"
    "</ans:mensagemEnvioANS>";

// Builds a monitoring document for any version text, including versions the roots do not bind.
std::string Monitoramento(const std::string& versao) {
  std::string text = kMonitoramento;
  // The 6 is the length of "VERSAO", so exactly the placeholder is replaced; an empty versao
  // leaves an empty versaoPadrao element.
  text.replace(text.find("VERSAO"), 6, versao);
  return text;
}

// What the factory raises, as "class: message".
std::string Refusal(const std::string& text) {
  // TXml::Create runs inside the try as well, so parse errors such as EInvalidXml and EEmptyXml
  // are reported the same way as the factory's own refusals.
  try {
    TArquivoTissFactory().GetNewArquivoTiss(xml::TXml::Create(text));
  } catch (const vexo::Exception& e) {
    return e.ClassName() + ": " + e.Message();
  }
  // Reached only when parsing and binding both finish without raising; any exception that is not a
  // vexo::Exception is not caught here and leaves the test.
  return "(bound)";
}

// The cases fix which check fails first. "<raiz/>" has no version yet fails on its kind, so the
// kind is checked before the version. A mensagemEnvioANS root with ENVIO_LOTE_GUIAS is an unknown
// kind. Then comes a missing version, then a version outside the table, kept exactly as read with
// its leading space, and last a kind the root does not bind.
TEST(FileFactory, RefusesWhatItCannotBindWithTheExceptionOfTheFirstFailedCheck) {
  struct Case {
    std::string text;
    std::string expected;
  } cases[] = {
      {"<ans:outraCoisa" + kNs +
           "><ans:cabecalho><ans:versaoPadrao>3.00.00</ans:versaoPadrao></ans:cabecalho>"
           "</ans:outraCoisa>",
       "EInvalidTissFile: O elemento raíz <outraCoisa> não é reconhecido como sendo de um tipo de arquivo TISS "
       "válido."},
      // The kind is asked before the version.
      {"<raiz/>",
       "EInvalidTissFile: O elemento raíz <raiz> não é reconhecido como sendo de um tipo de arquivo TISS válido."},
      {"<ans:mensagemEnvioANS" + kNs +
           "><ans:cabecalho><ans:identificacaoTransacao><ans:tipoTransacao>ENVIO_LOTE_GUIAS</ans:tipoTransacao>"
           "</ans:identificacaoTransacao><ans:versaoPadrao>3.00.00</ans:versaoPadrao></ans:cabecalho>"
           "</ans:mensagemEnvioANS>",
       "EInvalidTissFile: O elemento raíz <mensagemEnvioANS> não é reconhecido como sendo de um tipo de arquivo "
       "TISS válido."},
      {"<ans:mensagemTISS" + kNs + "><ans:cabecalho/></ans:mensagemTISS>",
       "ETissVersionNotFound: Versão do TISS não encontrada no arquivo XML."},
      {Mensagem("3.00.02", ""), "ETissVersionNotSupported: Versão 3.00.02 do TISS não suportada."},
      {Mensagem(" 3.00.00", ""), "ETissVersionNotSupported: Versão  3.00.00 do TISS não suportada."},
      // File text is data in the message, never a format.
      {Mensagem("%s%d", ""), "ETissVersionNotSupported: Versão %s%d do TISS não suportada."},
      {Monitoramento("3.00.00"),
       "ETissMessageNotImplemented: Tipo de arquivo TISS não implementado na versão 3.00.00 do TISS."},
      {Monitoramento("3.00.01"),
       "ETissMessageNotImplemented: Tipo de arquivo TISS não implementado na versão 3.00.01 do TISS."},
      {"<ans:mensagemTISS", "EInvalidXml: Invalid Xml."},
      {"", "EEmptyXml: Xml is empty."},
  };
  // The input text is streamed on failure so that a failing row can be told apart from the others.
  for (const Case& c : cases) EXPECT_EQ(Refusal(c.text), c.expected) << c.text;
}

// The exception also exposes the version text on its own, so a caller need not parse the message
// to get "4.04.00".
TEST(FileFactory, UnsupportedVersionCarriesTheTextAsRead) {
  try {
    TArquivoTissFactory().GetNewArquivoTiss(xml::TXml::Create(Mensagem("4.04.00", "")));
    FAIL() << "bound";
  } catch (const ETissVersionNotSupported& e) {
    EXPECT_EQ(e.Versao(), "4.04.00");
  }
}

// The document declares 1.00.00, yet the 3.00.01 root is called directly and refuses the
// monitoring kind.
TEST(FileFactory, ARootCalledDirectlyRefusesAKindItDoesNotBind) {
  // The message names the version of the root that was called, whatever the file says.
  auto xml = xml::TXml::Create(Monitoramento("1.00.00"));
  // Raised runs the lambda and returns the message of the exception of the given type.
  EXPECT_EQ(Raised<ETissMessageNotImplemented>([&] { v3_00_01::kTArquivoTissV3_00_01.New(xml); }),
            "Tipo de arquivo TISS não implementado na versão 3.00.01 do TISS.");
}

// names is shared by both units, so a class name registered by both units would fail its insert.
TEST(FileFactory, UnitsRegisterEveryClassUnderTheirOwnName) {
  struct Case {
    const TBindingUnit* unit;
    const char* prefix;
    size_t count;
  } cases[] = {{&v3_00_00::kUnit, "v3_00_00.", 62}, {&v3_00_01::kUnit, "v3_00_01.", 26}};
  // The counts 62 and 26 are the sizes of the two units' class lists, so a class added or dropped
  // from either unit changes them.
  std::set<std::string> names;
  for (const Case& c : cases) {
    EXPECT_EQ(c.unit->Classes.size(), c.count) << c.prefix;
    for (const xml::TXmlBindingClass* cls : c.unit->Classes) {
      EXPECT_EQ(std::string(cls->Name).rfind(c.prefix, 0), 0u) << cls->Name;
      EXPECT_EQ(xml::TXmlBindingClassRegistry::Find(cls->Name), cls) << cls->Name;
      // insert().second is false for a name already seen in either unit.
      EXPECT_TRUE(names.insert(cls->Name).second) << cls->Name;
      EXPECT_NE(cls->Factory(), nullptr) << cls->Name;
    }
    // Each unit's root must point its message class at the first entry of the unit's class list.
    EXPECT_EQ(c.unit->Root->MensagemTiss, c.unit->Classes.front());
  }
}

// Relies on every 3.00.01 class name having a 3.00.00 counterpart registered; a missing
// counterpart stops the test at the ASSERT.
TEST(FileFactory, EveryClassOf3_00_01DerivesFromItsNamesakeOf3_00_00) {
  for (const xml::TXmlBindingClass* cls : v3_00_01::kUnit.Classes) {
    std::string name = cls->Name;
    // The prefix up to the first dot is swapped, e.g. "v3_00_01.TGuiaCabecalhoOdonto" gives
    // "v3_00_00.TGuiaCabecalhoOdonto".
    std::string namesake = "v3_00_00." + name.substr(name.find('.') + 1);
    const xml::TXmlBindingClass* parent = xml::TXmlBindingClassRegistry::Find(namesake);
    ASSERT_NE(parent, nullptr) << name;
    // The message class is the only case compared by identity with a unit member.
    if (cls == &v3_00_01::kTMensagemTiss) {
      // The message is declared anew on the file base.
      EXPECT_FALSE(cls->InheritsFrom(*parent));
      EXPECT_TRUE(cls->InheritsFrom(kTArquivoTissBase));
    } else {
      // Every other class must have its namesake as its direct parent, not only somewhere among
      // its ancestors.
      EXPECT_EQ(cls->Parent, parent) << name;
      // No content, no repoints and no object maker of its own, so each such class binds exactly
      // as its 3.00.00 parent does.
      EXPECT_TRUE(cls->Content.empty() && cls->Repoints.empty() && !cls->MakeObject) << name;
    }
  }
}

}  // namespace
}  // namespace vexo::tiss
