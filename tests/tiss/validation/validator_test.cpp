/*
 * Tests the validator, which walks a bound file through three rule trees (message, monitoring and
 * quality) and collects findings. The first group checks the shape of the trees against a fixture
 * list and checks the constructor's preconditions. The second binds small test models and checks
 * that only the tree matching the file's kind runs. The third edits a consultation fixture text,
 * copying guides, renumbering them and swapping the version. It runs that text against the 3.00.01
 * schema with a code database and checks specific lote findings, their positions and the
 * identities they carry.
 */
#include "tiss/validation/validator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "tiss/binding/factory.h"
#include "tiss/core/exceptions.h"
#include "xml/codec.h"
#include "xml/xml.h"
#include "validation_model.h"

namespace vexo::tiss::validation {
namespace {

using namespace testmodel;

// Joins each identity into one tab-separated line of name, then R or - for the required flag, then
// caption. This is the same form as the rows of validations.tsv, so a whole tree compares to the
// fixture with one vector equality.
std::vector<std::string> Lines(const TValidationIdentities& identities) {
  std::vector<std::string> lines;
  for (const auto& i : identities)
    lines.push_back(i->Name() + '\t' + (i->Required() ? "R" : "-") + '\t' + i->Description());
  return lines;
}

// A fixture that cannot be opened makes getline fail at once and gives an empty vector, so the
// caller's size assertion fails rather than anything throwing here.
std::vector<std::string> FixtureLines(const std::string& name) {
  std::ifstream in(std::string(QUELVAR_FIXTURES_DIR) + "/validation/" + name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A fresh in-memory database for each validator. The constructor refuses a null one, and the runs
// whose rules look codes up use the file at QUELVAR_TUSS_DB instead.
std::shared_ptr<TTussDatabase> Banco() { return std::make_shared<TTussDatabase>(":memory:"); }

// A schema that takes any content, for runs whose shape is under test.
const std::string kQualquerConteudo = std::string(QUELVAR_FIXTURES_DIR) + "/validation/qualquer_conteudo.xsd";
// The schema the bound-lote tests validate against, whichever of 3.00.00 or 3.00.01 the text
// declares.
const std::string kSchemaV3_00_01 = std::string(QUELVAR_SHARED_DIR) + "/tiss-schemas/tissV3_00_01.xsd";

// The names of the findings' validations, in order.
std::vector<std::string> Origins(const TValidationMessages& findings) {
  std::vector<std::string> names;
  for (const auto& f : findings) names.push_back(f->Validation()->Name());
  return names;
}

// ---- the trees -------------------------------------------------------------------------------------

// Every name, caption and required flag, in tree order; the names are the keys of the user's settings.
TEST(ValidationTree, ListsEveryValidationOnceInTreeOrder) {
  // With true, the list is the whole tree flattened. Its 133 rows must match the fixture row for
  // row, so adding, renaming or reordering a validation means editing validations.tsv.
  const auto lines = Lines(TTissValidator::ValidationIdentities(true));
  const auto expected = FixtureLines("validations.tsv");
  ASSERT_EQ(expected.size(), 133u);
  EXPECT_EQ(lines, expected);

  // Counts rows by root prefix; rfind(prefix, 0) == 0 is a starts-with test. Since 68 + 61 + 4 =
  // 133, every row falls under exactly one of the three roots.
  int mensagem = 0, monitoramento = 0, qualidade = 0;
  for (const auto& line : lines) {
    mensagem += line.rfind("tiss.mensagem", 0) == 0;
    monitoramento += line.rfind("tiss.monitoramento", 0) == 0;
    qualidade += line.rfind("tiss.qualidade", 0) == 0;
  }
  EXPECT_EQ(mensagem, 68);
  EXPECT_EQ(monitoramento, 61);
  EXPECT_EQ(qualidade, 4);
}

TEST(ValidationTree, DirectListGivesEachRootWithItsChildren) {
  // With false, the list stops at the first level below the roots: each of the three roots
  // followed by its direct children, 14 rows, all required.
  EXPECT_EQ(Lines(TTissValidator::ValidationIdentities(false)),
            (std::vector<std::string>{
                "tiss.mensagem\tR\tMensagem TISS", "tiss.mensagem.namespace\tR\tNamespace",
                "tiss.mensagem.schema\tR\tSchema XSD", "tiss.mensagem.loteguias\tR\tLote de Guias",
                "tiss.mensagem.hash\tR\tHash MD5", "tiss.monitoramento\tR\tMonitoramento TISS",
                "tiss.monitoramento.namespace\tR\tNamespace", "tiss.monitoramento.schema\tR\tSchema XSD",
                "tiss.monitoramento.loteguias\tR\tLote de Monitoramento", "tiss.monitoramento.hash\tR\tHash MD5",
                "tiss.qualidade\tR\tMonitoramento de Qualidade", "tiss.qualidade.namespace\tR\tNamespace",
                "tiss.qualidade.schema\tR\tSchema XSD", "tiss.qualidade.hash\tR\tHash MD5"}));
}

TEST(ValidationTree, EveryNodeBelowAKindOrAMonitoringGuideCanBeSwitchedOff) {
  for (const auto& identity : TTissValidator::ValidationIdentities(true)) {
    const std::string name = identity->Name();
    // A node is below a kind when it sits under tiss.mensagem.loteguias and has more than three
    // dots; tiss.mensagem.loteguias.x.y has four. Lote-wide rules with exactly three dots, such as
    // lotecommaisdecemguias, are not checked.
    const bool belowKind =
        name.rfind("tiss.mensagem.loteguias.", 0) == 0 && std::count(name.begin(), name.end(), '.') > 3;
    const bool belowGuia = name.rfind("tiss.monitoramento.loteguias.guia.", 0) == 0;
    if (belowKind || belowGuia) {
      EXPECT_FALSE(identity->Required()) << name;
    }
  }
}

// Without a file, Validations() still gives the three roots and Validations(true) the whole
// flattened tree, while Validate returns an empty list.
TEST(ValidationTree, ValidatorWithoutFileValidatesNothing) {
  TTissValidator validator(nullptr, "", Banco());
  EXPECT_EQ(validator.Validations().size(), 3u);
  EXPECT_EQ(validator.Validations(true).size(), 133u);
  EXPECT_TRUE(validator.Validate()->Empty());
}

TEST(ValidationTree, TreeWithoutDatabaseCannotBeBuilt) {
  // The constructor must throw on a null database with this exact message; a constructor that
  // returns normally fails the test.
  try {
    TTissValidator validator(nullptr, "", nullptr);
    ADD_FAILURE() << "nothing raised";
  } catch (const EValidationException& e) {
    EXPECT_EQ(e.Message(), "Manager not defined.");
  }
}

// ---- runs ------------------------------------------------------------------------------------------

TEST(Validator, MessageRunsOnlyTheMessageTree) {
  // Two consulta guides bound against a schema that accepts any content. The findings come out in
  // tree order: namespace, schema, the three lote-wide rules, then hash.
  TTissValidator validator(Bind(Lote(Guias("guiaConsulta", 2))), kQualquerConteudo, Banco());
  auto findings = validator.Validate();
  EXPECT_EQ(Origins(*findings), (std::vector<std::string>{"tiss.mensagem.namespace", "tiss.mensagem.schema",
                                                           "tiss.mensagem.loteguias.lotesemguias",
                                                           "tiss.mensagem.loteguias.lotecomguiasdetiposdiferentes",
                                                           "tiss.mensagem.loteguias.lotecommaisdecemguias",
                                                           "tiss.mensagem.hash"}));
  // Validated() marks which roots ran; here only the message root, at index 0.
  EXPECT_TRUE(validator.Validations()[0]->Validated());
  EXPECT_FALSE(validator.Validations()[1]->Validated());
  EXPECT_FALSE(validator.Validations()[2]->Validated());
  // The per-kind subtree ran on the consulta guides; the others never ran.
  const auto& lote = validator.Validations()[0]->Validations()[2]->Validations();
  // These child indices follow the tree order of validations.tsv, so reordering the loteguias
  // children changes which subtree the assertions test.
  EXPECT_TRUE(lote[3]->Validated());
  EXPECT_FALSE(lote[4]->Validated());

  // Running again gives the same findings.
  EXPECT_EQ(Origins(*validator.Validate()), Origins(*findings));
}

TEST(Validator, MessageOfAnotherTransactionGetsNoLoteFinding) {
  // Same guides, but with a transaction other than lote sending. The loteguias subtree (child 2 of
  // the message root) is skipped, so only namespace, schema and hash report, while the root itself
  // still counts as validated.
  TTissValidator validator(Bind(Lote(Guias("guiaConsulta", 2), "VERIFICA_ELEGIBILIDADE")), kQualquerConteudo,
                           Banco());
  EXPECT_EQ(Origins(*validator.Validate()),
            (std::vector<std::string>{"tiss.mensagem.namespace", "tiss.mensagem.schema", "tiss.mensagem.hash"}));
  EXPECT_TRUE(validator.Validations()[0]->Validated());
  EXPECT_FALSE(validator.Validations()[0]->Validations()[2]->Validated());
}

TEST(Validator, MonitoringFileRunsOnlyTheMonitoringTree) {
  // A monitoring file with two guides runs root 1 only, and its single lote-wide rule reports
  // between schema and hash.
  TTissValidator validator(Bind(Monitoramento(OperadoraComGuias(2))), kQualquerConteudo, Banco());
  auto findings = validator.Validate();
  EXPECT_EQ(Origins(*findings),
            (std::vector<std::string>{"tiss.monitoramento.namespace", "tiss.monitoramento.schema",
                                      "tiss.monitoramento.loteguias.lotecommaisdedezmilguias",
                                      "tiss.monitoramento.hash"}));
  EXPECT_FALSE(validator.Validations()[0]->Validated());
  EXPECT_TRUE(validator.Validations()[1]->Validated());
  EXPECT_FALSE(validator.Validations()[2]->Validated());
}

TEST(Validator, QualityFileRunsOnlyTheQualityTree) {
  // The QUALIDADE transaction with the mensagemEnvioANS element selects the quality tree, which
  // has no lote subtree, so only its three direct rules report.
  TTissValidator validator(Bind(Mensagem(Transacao("QUALIDADE"), "", "ans:mensagemEnvioANS")), kQualquerConteudo,
                           Banco());
  EXPECT_EQ(Origins(*validator.Validate()),
            (std::vector<std::string>{"tiss.qualidade.namespace", "tiss.qualidade.schema", "tiss.qualidade.hash"}));
  EXPECT_FALSE(validator.Validations()[0]->Validated());
  EXPECT_FALSE(validator.Validations()[1]->Validated());
  EXPECT_TRUE(validator.Validations()[2]->Validated());
}

// ---- on the bindings of 3.00.00 and 3.00.01 --------------------------------------------------------

std::string FixtureText(const std::string& name) {
  // Read from the code page, so the text the helpers below cut and splice is what the factory then
  // binds.
  return xml::ReadAnsiFile(std::string(QUELVAR_FIXTURES_DIR) + "/tiss/v3_00_00/" + name);
}

// The first element `element` of the text, tags included.
std::string Block(const std::string& text, const std::string& element) {
  // Finds the first opening tag written without attributes. If the element is missing, from is
  // npos and substr throws std::out_of_range, so a fixture without it fails loudly. The length
  // runs to the end of the matching close tag.
  const size_t from = text.find("<ans:" + element + ">");
  const std::string close = "</ans:" + element + ">";
  return text.substr(from, text.find(close, from) + close.size() - from);
}

std::string Renumbered(std::string block, const std::string& from, const std::string& to) {
  // Replaces only the first occurrence. Callers pass >C-1< so the match lands in a text node; the
  // seventh copy, for example, becomes >C-7<. If from is absent, find gives npos and replace
  // throws.
  block.replace(block.find(from), from.size(), to);
  return block;
}

// The consultation fixture with its guides replaced and its version set.
std::string LoteVersao(const std::string& versao, const std::string& guias) {
  std::string text = FixtureText("guia_consulta.xml");
  const std::string consulta = Block(text, "guiaConsulta");
  // Swaps the fixture's single consulta guide for the given guides. The fixture must then hold the
  // exact 3.00.00 version element below, or that replace throws.
  text.replace(text.find(consulta), consulta.size(), guias);
  const std::string padrao = "<ans:versaoPadrao>3.00.00</ans:versaoPadrao>";
  text.replace(text.find(padrao), padrao.size(), "<ans:versaoPadrao>" + versao + "</ans:versaoPadrao>");
  return text;
}

int LineOf(const std::string& text, const std::string& needle) {
  const size_t at = text.find(needle);
  // Counts the newlines before the first match and adds one, giving a 1-based line; a needle on
  // the third line has two newlines before it.
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// The finding of one lote rule in a validation run of the text.
std::shared_ptr<IValidationMessage> LoteFinding(const std::string& text, const std::string& rule) {
  // Each call binds the text anew and opens the database file again, so calls for different
  // versions share no state.
  auto arquivo = TArquivoTissFactory().GetNewArquivoTiss(xml::TXml::Create(text));
  // The 3.00.00 texts are valid against the 3.00.01 schema, the only one of the two that is published;
  // the claim-form rules of these lotes look their codes up.
  TTissValidator validator(arquivo, kSchemaV3_00_01, std::make_shared<TTussDatabase>(QUELVAR_TUSS_DB));
  const auto findings = validator.Validate();
  // Returns the first finding of the named rule, or null when that rule reported nothing, for
  // example because its subtree never ran.
  for (const auto& f : *findings)
    if (f->Validation()->Name() == rule) return f;
  return nullptr;
}

TEST(ValidatorOnBoundLotes, HundredAndFirstConsultationIsTheError) {
  const std::string consulta = Block(FixtureText("guia_consulta.xml"), "guiaConsulta");
  // Both versions get the same check. Copies numbered C-1 to C-101 must trip the hundred-guide
  // limit, and dropping the last copy must turn the same rule into a success.
  for (const std::string versao : {"3.00.00", "3.00.01"}) {
    std::string guias;
    // Each copy ends in a newline, so every guide starts on its own line and the finding's line
    // can be computed from the text.
    for (int i = 1; i <= 101; ++i) guias += Renumbered(consulta, ">C-1<", ">C-" + std::to_string(i) + "<") + "\n";
    const std::string text = LoteVersao(versao, guias);
    auto f = LoteFinding(text, "tiss.mensagem.loteguias.lotecommaisdecemguias");
    ASSERT_TRUE(f) << versao;
    EXPECT_EQ(f->MsgType(), xml::mtError);
    EXPECT_EQ(f->Reason(), "De acordo com o padrão TISS, um lote pode conter no máximo 100 guias. Porém, 101 guias foram "
                           "encontradas no XML.");
    // The guide element starts three lines above its number, at the start of its line.
    EXPECT_EQ(f->Line(), LineOf(text, ">C-101<") - 3) << versao;
    EXPECT_EQ(f->LinePos(), 1);

    // Cuts from the last opening tag on, leaving copies 1 to 100: exactly the limit, which the
    // rule accepts.
    guias = guias.substr(0, guias.rfind("<ans:guiaConsulta>"));
    f = LoteFinding(LoteVersao(versao, guias), "tiss.mensagem.loteguias.lotecommaisdecemguias");
    EXPECT_EQ(f->MsgType(), xml::mtSuccess);
  }
}

// Every finding of one validation in a run carries the same identity, which is the validation's own:
// its name, caption and required flag as the tree lists them.
TEST(ValidatorOnBoundLotes, FindingsOfOneValidationShareItsIdentity) {
  const std::string consulta = Block(FixtureText("guia_consulta.xml"), "guiaConsulta");
  std::string guias;
  // Three renumbered guides in a 3.00.01 lote, so that some validation reports more than once.
  for (int i = 1; i <= 3; ++i) guias += Renumbered(consulta, ">C-1<", ">C-" + std::to_string(i) + "<") + "\n";
  auto arquivo = TArquivoTissFactory().GetNewArquivoTiss(xml::TXml::Create(LoteVersao("3.00.01", guias)));
  TTissValidator validator(arquivo, kSchemaV3_00_01, std::make_shared<TTussDatabase>(QUELVAR_TUSS_DB));
  const auto findings = validator.Validate();
  std::map<std::string, std::shared_ptr<IValidationIdentity>> seen;
  size_t repeated = 0;
  for (const auto& f : *findings) {
    const auto identity = f->Validation();
    // emplace keeps the first identity seen for each name. Every later finding of that name must
    // point to the very same object, not an equal copy, and counts as a repeat.
    auto [at, added] = seen.emplace(identity->Name(), identity);
    if (!added) {
      EXPECT_EQ(at->second.get(), identity.get()) << identity->Name();
      ++repeated;
    }
  }
  // At least one validation must have repeated, or the pointer check above tested nothing.
  EXPECT_GT(repeated, 0u);
  // Each identity seen in the findings must agree in caption and required flag with the same-named
  // node of the flattened tree; nodes without findings are skipped.
  for (const auto& listed : validator.Validations(true)) {
    auto at = seen.find(listed->Name());
    if (at == seen.end()) continue;
    EXPECT_EQ(at->second->Description(), listed->Description());
    EXPECT_EQ(at->second->Required(), listed->Required());
  }
}

// A guide number far longer than any real one (here 100,000 characters) is read once, as the tree's own
// text: every finding about that guide, of the rules and of the schema check, holds that one text, and
// shows it cut.
TEST(ValidatorOnBoundLotes, FindingsOfAGuideShareItsNumberAndShowItCut) {
  const std::string consulta = Block(FixtureText("guia_consulta.xml"), "guiaConsulta");
  // 100,000 sevens, longer than the schema allows for the guide number, so the schema check also
  // reports against this guide.
  const std::string longo(100000, '7');
  const std::string guias =
      Renumbered(consulta, ">C-1<", ">" + longo + "<") + "\n" + Renumbered(consulta, ">C-1<", ">C-2<") + "\n";
  auto arquivo = TArquivoTissFactory().GetNewArquivoTiss(xml::TXml::Create(LoteVersao("3.00.01", guias)));
  // The first guide of the bound lote. NumeroGuiaCompartilhado hands out its number as a shared
  // string, the object the findings are expected to point to.
  const auto guia = std::dynamic_pointer_cast<IMensagemTiss>(arquivo)->PrestadorParaOperadora()->LoteGuias()->Guias()[0];
  const std::shared_ptr<const std::string> numero = guia->NumeroGuiaCompartilhado();
  ASSERT_TRUE(numero);
  EXPECT_EQ(*numero, longo);
  TTissValidator validator(arquivo, kSchemaV3_00_01, std::make_shared<TTussDatabase>(QUELVAR_TUSS_DB));
  const auto findings = validator.Validate();
  std::set<std::string> rules;
  for (const auto& f : *findings) {
    // Every finding's message must stay under 1,000 characters, so the long number can appear only
    // cut.
    EXPECT_LT(f->Msg().size(), 1000u) << f->Validation()->Name();
    const auto* lote = dynamic_cast<const TLoteGuiasValidationMessage*>(f.get());
    // Only lote findings whose number has the full length concern the long guide; the C-2 guide
    // and other findings are skipped.
    if (!lote || lote->NumeroGuia().size() != longo.size()) continue;
    // Same address, not merely same text: the finding holds the tree's string rather than a copy.
    EXPECT_EQ(&lote->NumeroGuia(), numero.get()) << f->Validation()->Name();
    // The message shows the first 200 characters of the number followed by an ellipsis inside the
    // Guia tag.
    EXPECT_NE(f->Msg().find("[Guia: " + std::string(200, '7') + "…]"), std::string::npos) << f->Msg();
    rules.insert(f->Validation()->Name());
  }
  EXPECT_TRUE(rules.count("tiss.mensagem.schema")) << "the number is longer than the schema allows";
  // At least three distinct rules, the schema check among them, must have reported on the long
  // guide.
  EXPECT_GE(rules.size(), 3u);
}

TEST(ValidatorOnBoundLotes, ConsultationAndDentalGuidesAreCountedInKindOrder) {
  const std::string consulta = Block(FixtureText("guia_consulta.xml"), "guiaConsulta");
  const std::string odonto = Block(FixtureText("guia_odonto.xml"), "guiaOdonto");
  for (const std::string versao : {"3.00.00", "3.00.01"}) {
    // The odonto guide comes first in the text, yet the expected reason lists Consulta before
    // Odonto, so counts are given in kind order, not in order of appearance.
    const std::string text =
        LoteVersao(versao, odonto + "\n" + consulta + "\n" + Renumbered(consulta, ">C-1<", ">C-2<"));
    auto f = LoteFinding(text, "tiss.mensagem.loteguias.lotecomguiasdetiposdiferentes");
    ASSERT_TRUE(f) << versao;
    EXPECT_EQ(f->MsgType(), xml::mtError);
    EXPECT_EQ(f->Reason(),
              "Um lote só pode conter guias de um mesmo tipo. Porém, foram encontradas tipos diferentes de guias "
              "dentro do lote (2 de Consulta, 1 de Odonto).");
    // The finding sits at column 1 of the line three above the first >C-1<, the start of the guide
    // holding that number.
    EXPECT_EQ(f->Line(), LineOf(text, ">C-1<") - 3) << versao;
    EXPECT_EQ(f->LinePos(), 1);
  }
}

}  // namespace
}  // namespace vexo::tiss::validation
