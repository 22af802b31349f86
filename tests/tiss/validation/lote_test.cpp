/*
 * Tests the three lote-level rules (no guides, guides of mixed kinds, more than 100 guides) and
 * the lote composite that runs them ahead of per-kind subtrees. Each rule is built from a TRuleRow
 * with BuildRule, visited through the lote or the whole message, and its ValidationMessages are
 * checked for type, reason text and position. Texts come from the testmodel builders Lote, Guias,
 * Mensagem and Transacao, and LineOfGuide works out the expected error lines by scanning that same
 * text. Several tests dump the document before and after a run to prove that reading an absent or
 * empty lote creates no nodes.
 */
#include "tiss/validation/lote.h"

#include <gtest/gtest.h>

#include "validation_model.h"

namespace vexo::tiss::validation {
namespace {

using namespace testmodel;

// The dotted name in each row comes back on every finding through Validation()->Name(), as the
// first test checks.
constexpr TRuleRow kSemGuias{"tiss.mensagem.loteguias.lotesemguias", "Lote Sem Guias", true,
                             &Rule<TLoteSemGuiasValidation>};
constexpr TRuleRow kTiposDiferentes{"tiss.mensagem.loteguias.lotecomguiasdetiposdiferentes",
                                    "Lote com Guias de Tipos Diferentes", true,
                                    &Rule<TLoteComGuiasDeTiposDiferentesValidation>};
constexpr TRuleRow kMaisDeCem{"tiss.mensagem.loteguias.lotecommaisdecemguias", "Lote Com Mais de 100 Guias", true,
                              &Rule<TLoteComMaisDeCemGuiasValidation>};

// The rules' exact wording: reasons are compared whole, so any change to a rule's text must be
// made here too.
const std::string kSemGuiasErro =
    "Como o tipo da transação foi definida como sendo \"ENVIO_LOTE_GUIAS\", é necessário que o XML contenha um lote "
    "com pelo menos uma guia TISS. Porém, não foram localizadas guias TISS no conteúdo do XML.";
const std::string kSemGuiasOk = "O lote atende o limite mínimo exigido de 1 guia.";
const std::string kMesmoTipo = "Todas as guias do lote são do mesmo tipo.";
const std::string kAteCem = "O lote não excede o limite máximo permitido de 100 guias.";

// The count list is in kind order, not document order, as the cases below show, for example "2 de
// Consulta, 1 de Odonto".
std::string TiposDiferentes(const std::string& tipos) {
  return "Um lote só pode conter guias de um mesmo tipo. Porém, foram encontradas tipos diferentes de guias dentro "
         "do lote (" +
         tipos + ").";
}

// The count arrives already formatted, because the rule groups thousands with a dot, for example
// "1.234".
std::string MaisDeCem(const std::string& quantidade) {
  return "De acordo com o padrão TISS, um lote pode conter no máximo 100 guias. Porém, " + quantidade +
         " guias foram encontradas no XML.";
}

// Holds the bound message next to the findings, so the message stays alive for as long as the
// caller keeps the result.
struct TRun {
  std::shared_ptr<IMensagemTiss> mensagem;
  std::shared_ptr<TValidationMessages> findings;
};

// One rule run through the lote's Accept, as the lote composite runs it.
TRun RunRule(const TRuleRow& row, const std::string& text) {
  // The cast yields null if the text does not bind to a TISS message.
  auto mensagem = std::dynamic_pointer_cast<IMensagemTiss>(Bind(text));
  auto rule = BuildRule(row, {});
  auto lote = LoteGuiasDaMensagem(mensagem);
  // The lote visits the rule, so the rule sees the lote node and not the whole message.
  lote->Accept(*rule);
  EXPECT_TRUE(rule->Validated());
  return {mensagem, rule->ValidationMessages()};
}

// The line where the n-th (1-based) guide element of the text starts.
int LineOfGuide(const std::string& text, const std::string& elemento, int n) {
  // The search begins at at + 1, so it never matches at offset 0; each pass finds the next opening
  // tag after the previous one.
  size_t at = 0;
  for (int i = 0; i < n; ++i) at = text.find("<ans:" + elemento + ">", at + 1);
  int line = 1;
  for (size_t i = 0; i < at; ++i) line += text[i] == '\n';
  return line;
}

TEST(LoteRules, LoteSemGuiasPlacesItsErrorOnTheLote) {
  auto run = RunRule(kSemGuias, Lote(""));
  ASSERT_EQ(run.findings->Count(), 1);
  const auto& f = (*run.findings)[0];
  EXPECT_EQ(f->MsgType(), xml::mtError);
  EXPECT_EQ(f->Reason(), kSemGuiasErro);
  EXPECT_EQ(f->Line(), 4);  // <ans:loteGuias> starts the fourth line
  EXPECT_EQ(f->LinePos(), 1);
  EXPECT_EQ(f->FilePos(), 0);
  EXPECT_EQ(f->SrcText(), "");
  EXPECT_EQ(f->Validation()->Name(), "tiss.mensagem.loteguias.lotesemguias");

  run = RunRule(kSemGuias, Lote(Guias("guiaOdonto", 1)));
  ASSERT_EQ(run.findings->Count(), 1);
  EXPECT_EQ((*run.findings)[0]->MsgType(), xml::mtSuccess);
  EXPECT_EQ((*run.findings)[0]->Reason(), kSemGuiasOk);
  EXPECT_EQ((*run.findings)[0]->Line(), 0);
}

TEST(LoteRules, MixedKindsNameTheCountsInKindOrderAtTheFirstGuideOfTheList) {
  struct Case {
    std::string guias;
    // The empty first case checks that an empty lote gives no finding at all from this rule.
    std::string reason;  // empty: no finding
    std::string firstElement;
  };
  const Case cases[] = {
      {"", "", ""},
      {Guias("guiaConsulta", 3), kMesmoTipo, ""},
      {Guias("guiaConsulta", 3) + Guias("guiaSP-SADT", 2, 10), TiposDiferentes("3 de Consulta, 2 de SP-SADT"),
       "guiaConsulta"},
      // The odonto guide comes first in the document; the list, and so the position, starts with consulta.
      {Guias("guiaOdonto", 1, 50) + Guias("guiaConsulta", 2), TiposDiferentes("2 de Consulta, 1 de Odonto"),
       "guiaConsulta"},
      {Guias("guiaHonorarios", 1) + Guias("guiaResumoInternacao", 4, 5) + Guias("guiaOdonto", 2, 9),
       TiposDiferentes("4 de Resumo de Internação, 1 de Honorários, 2 de Odonto"), "guiaResumoInternacao"},
  };
  for (const auto& c : cases) {
    const std::string text = Lote(c.guias);
    auto run = RunRule(kTiposDiferentes, text);
    if (c.reason.empty()) {
      EXPECT_TRUE(run.findings->Empty()) << c.guias;
      continue;
    }
    ASSERT_EQ(run.findings->Count(), 1) << c.guias;
    const auto& f = (*run.findings)[0];
    EXPECT_EQ(f->Reason(), c.reason);
    if (c.firstElement.empty()) {
      EXPECT_EQ(f->MsgType(), xml::mtSuccess);
      EXPECT_EQ(f->Line(), 0);
    } else {
      EXPECT_EQ(f->MsgType(), xml::mtError);
      // In the fourth case the odonto guide is first in the text, yet the expected line is the
      // first guiaConsulta, because consulta leads the list.
      EXPECT_EQ(f->Line(), LineOfGuide(text, c.firstElement, 1)) << c.guias;
      EXPECT_EQ(f->LinePos(), 1);
    }
  }
}

TEST(LoteRules, MoreThanOneHundredGuidesIsAnErrorAtTheHundredAndFirstOfTheList) {
  struct Case {
    std::string guias;
    std::string reason;
    std::string element;  // of the guide the error points at; empty for the success
    int nth;
  };
  // 100 guides pass; guide 101 and beyond is an error at the 101st guide of the list. In the third
  // case 70 + 41 = 111 guides, and the 41 consultas come first, so the 101st is SP-SADT number 101
  // - 41 = 60.
  const Case cases[] = {
      {Guias("guiaConsulta", 100), kAteCem, "", 0},
      {Guias("guiaConsulta", 101), MaisDeCem("101"), "guiaConsulta", 101},
      // SP/SADT guides first in the document: the list takes the 41 consultas first, so the 101st is the
      // 60th SP/SADT guide.
      {Guias("guiaSP-SADT", 70) + Guias("guiaConsulta", 41, 500), MaisDeCem("111"), "guiaSP-SADT", 60},
      // Counts are grouped the Brazilian way on every machine.
      {Guias("guiaHonorarios", 1234), MaisDeCem("1.234"), "guiaHonorarios", 101},
  };
  for (const auto& c : cases) {
    const std::string text = Lote(c.guias);
    auto run = RunRule(kMaisDeCem, text);
    ASSERT_EQ(run.findings->Count(), 1);
    const auto& f = (*run.findings)[0];
    EXPECT_EQ(f->Reason(), c.reason);
    EXPECT_EQ(f->SrcText(), "");
    EXPECT_EQ(f->FilePos(), 0);
    if (c.element.empty()) {
      EXPECT_EQ(f->MsgType(), xml::mtSuccess);
      EXPECT_EQ(f->Line(), 0);
    } else {
      EXPECT_EQ(f->MsgType(), xml::mtError);
      EXPECT_EQ(f->Line(), LineOfGuide(text, c.element, c.nth));
      EXPECT_EQ(f->LinePos(), 1);
    }
  }
}

// A message without a lote: each rule still runs, nothing is created, and a finding points at the lote
// only when the lote element exists.
TEST(LoteRules, AbsentLoteGivesFindingsWithoutPositionAndCreatesNothing) {
  // Each case has the transaction type ENVIO_LOTE_GUIAS, so the rules apply even when the lote is
  // missing.
  const std::string envio = Transacao("ENVIO_LOTE_GUIAS");
  struct Case {
    std::string text;
    int line;  // of the "Lote Sem Guias" error
  };
  const Case cases[] = {
      {Mensagem(envio), 0},
      {Mensagem(envio, "<ans:prestadorParaOperadora/>"), 0},
      {Mensagem(envio, "<ans:prestadorParaOperadora>\n<ans:loteGuias/></ans:prestadorParaOperadora>"), 3},
  };
  for (const auto& c : cases) {
    auto mensagem = std::dynamic_pointer_cast<IMensagemTiss>(Bind(c.text));
    const std::string before = Dump(mensagem->Xml()->DocumentNode());
    // The message visits each rule directly, with no lote lookup in between.
    for (const TRuleRow* row : {&kSemGuias, &kTiposDiferentes, &kMaisDeCem}) {
      auto rule = BuildRule(*row, {});
      mensagem->Accept(*rule);  // the rule's own Visit of the message
      EXPECT_TRUE(rule->Validated());
      for (const auto& f : *rule->ValidationMessages())
        EXPECT_EQ(f->Line(), f->MsgType() == xml::mtError ? c.line : 0) << c.text;
    }
    // A composite with only the "Lote Sem Guias" child: exactly its one error must come out.
    auto lote = BuildRule(TRuleRow{"tiss.mensagem.loteguias", "Lote de Guias", true, &Rule<TLoteGuiasValidation>,
                                   std::span<const TRuleRow>(&kSemGuias, 1)},
                          {});
    mensagem->Accept(*lote);
    ASSERT_EQ(lote->ValidationMessages()->Count(), 1) << c.text;
    EXPECT_EQ((*lote->ValidationMessages())[0]->Reason(), kSemGuiasErro);
    EXPECT_EQ((*lote->ValidationMessages())[0]->Line(), c.line);
    // An identical dump shows that visiting a message with no lote added no nodes.
    EXPECT_EQ(Dump(mensagem->Xml()->DocumentNode()), before) << c.text;
  }
}

TEST(LoteRules, ReadingAnEmptyLoteCreatesNoGuideList) {
  // A lote holding only numeroLote and no guides.
  auto mensagem = std::dynamic_pointer_cast<IMensagemTiss>(Bind(
      Mensagem(Transacao("ENVIO_LOTE_GUIAS"),
               "<ans:prestadorParaOperadora><ans:loteGuias><ans:numeroLote>1</ans:numeroLote></ans:loteGuias>"
               "</ans:prestadorParaOperadora>")));
  const std::string before = Dump(mensagem->Xml()->DocumentNode());
  auto lote = LoteGuiasDaMensagem(mensagem);
  // Neither the guide list nor the position lookup may add a guide list to the lote; the dump
  // comparison checks this.
  EXPECT_TRUE(GuiasDoLote(lote).empty());
  EXPECT_EQ(NumeroGuiaNaPosicao(lote, 1, 1), "");
  EXPECT_EQ(Dump(mensagem->Xml()->DocumentNode()), before);
}

TEST(LoteRules, GuideAtAPositionNamesItsNumber) {
  const std::string text = Lote(Guias("guiaSP-SADT", 2, 41));
  auto mensagem = std::dynamic_pointer_cast<IMensagemTiss>(Bind(text));
  auto lote = LoteGuiasDaMensagem(mensagem);
  const int second = LineOfGuide(text, "guiaSP-SADT", 2);
  EXPECT_EQ(NumeroGuiaNaPosicao(lote, second, 20), "42");
  EXPECT_EQ(NumeroGuiaNaPosicao(lote, second - 1, 20), "41");
  EXPECT_EQ(NumeroGuiaNaPosicao(lote, 1, 1), "");
}

// ---- the lote composite and the per-kind subtrees -----------------------------------------------------

constexpr TRuleRow kGrupo[] = {
    {"g.1", "G1", false, &Rule<TEcoValidation>},
    {"g.2", "G2", false, &Rule<TEcoValidation>},
};
// Children are echo rules, whose findings Ecos shows as the rule name and an @ suffix, so run
// order can be checked.
constexpr TRuleRow kSubarvore[] = {
    {"g", "G", false, &Rule<TGuiaTissValidation>, kGrupo},
    {"e", "E", false, &Rule<TEcoValidation>},
};
constexpr TRuleRow kSubarvoreConsulta[] = {{"c", "C", false, &Rule<TEcoValidation>}};
// Tests index Validations() by position: 0 to 2 are the lote rules, 3 consulta, 4 SP/SADT, 5
// odonto. Reordering these rows breaks those tests.
constexpr TRuleRow kLoteFilhos[] = {
    kSemGuias,
    kTiposDiferentes,
    kMaisDeCem,
    {"consulta", "Consulta", true, &Rule<TLoteGuiaConsultaValidation>, kSubarvoreConsulta},
    {"spsadt", "SP/SADT", true, &Rule<TLoteGuiaSpSadtValidation>, kSubarvore},
    {"odonto", "Odonto", true, &Rule<TLoteGuiaOdontoValidation>},
};
constexpr TRuleRow kLoteRow{"tiss.mensagem.loteguias", "Lote de Guias", true, &Rule<TLoteGuiasValidation>,
                            kLoteFilhos};

std::shared_ptr<IValidation> LoteComBanco() {
  TRuleContext context;
  // The database is opened on ":memory:", so the tree can be built without a tuss.db file.
  context.TussManager = std::make_shared<TTussDatabase>(":memory:");
  return BuildRule(kLoteRow, context);
}

TEST(LoteTree, KindSubtreesRunGuideByGuideAfterTheLoteRules) {
  auto lote = LoteComBanco();
  auto mensagem = Bind(Lote(Guias("guiaSP-SADT", 2, 7)));
  mensagem->Accept(*lote);
  // The three lote successes come first. Then the whole SP/SADT subtree runs once per guide (group
  // g's children, then e) before the next guide starts.
  EXPECT_EQ(Ecos(*lote->ValidationMessages()),
            (std::vector<std::string>{kSemGuiasOk + "@-", kMesmoTipo + "@-", kAteCem + "@-", "g.1@7", "g.2@7", "e@7",
                                      "g.1@8", "g.2@8", "e@8"}));
  // The subtrees of the kinds the lote lacks never ran.
  EXPECT_FALSE(lote->Validations()[3]->Validated());
  EXPECT_TRUE(lote->Validations()[4]->Validated());
  EXPECT_FALSE(lote->Validations()[5]->Validated());

  // A second run gives the same findings.
  mensagem->Accept(*lote);
  // Still 9 after a second run: the composite replaces its findings rather than adding to them.
  EXPECT_EQ(lote->ValidationMessages()->Count(), 9);
}

TEST(LoteTree, OdontoLoteGivesOnlyTheThreeLoteFindings) {
  auto lote = LoteComBanco();
  // The odonto row has no children, so only the three lote findings appear, yet the odonto
  // validation still reports itself validated.
  Bind(Lote(Guias("guiaOdonto", 3)))->Accept(*lote);
  EXPECT_EQ(Reasons(*lote->ValidationMessages()), (std::vector<std::string>{kSemGuiasOk, kMesmoTipo, kAteCem}));
  EXPECT_TRUE(lote->Validations()[5]->Validated());
}

TEST(LoteTree, EmptyLoteGivesTheErrorAndTheHundredGuideSuccessOnly) {
  auto lote = LoteComBanco();
  Bind(Lote(""))->Accept(*lote);
  // With no guides, the mixed-kinds rule says nothing, so only two findings remain.
  EXPECT_EQ(Reasons(*lote->ValidationMessages()), (std::vector<std::string>{kSemGuiasErro, kAteCem}));
}

TEST(LoteTree, OnlyLotesOfGuidesAreExamined) {
  auto lote = LoteComBanco();
  // A transaction type other than ENVIO_LOTE_GUIAS: the composite does not validate at all.
  auto mensagem = Bind(Lote(Guias("guiaConsulta", 2), "SOLICITA_STATUS_PROTOCOLO"));
  mensagem->Accept(*lote);
  EXPECT_FALSE(lote->Validated());
  EXPECT_TRUE(lote->ValidationMessages()->Empty());
  // The per-kind validations look at the transaction too; the lote rules do not.
  auto consulta = lote->Validations()[3];
  mensagem->Accept(*consulta);
  EXPECT_FALSE(consulta->Validated());
  auto semGuias = lote->Validations()[0];
  mensagem->Accept(*semGuias);
  // Visited directly, the no-guides rule ignores the transaction and passes on the two consultas.
  EXPECT_EQ(Reasons(*semGuias->ValidationMessages()), std::vector<std::string>{kSemGuiasOk});
}

TEST(LoteTree, KindWithoutGuidesKeepsItsEarlierFindings) {
  auto lote = LoteComBanco();
  auto consulta = lote->Validations()[3];
  Bind(Lote(Guias("guiaConsulta", 1, 5)))->Accept(*consulta);
  ASSERT_EQ(Ecos(*consulta->ValidationMessages()), std::vector<std::string>{"c@5"});
  // Visiting a lote with no consulta guides leaves the consulta validation's earlier findings in
  // place instead of clearing them.
  Bind(Lote(Guias("guiaSP-SADT", 1)))->Accept(*consulta);
  EXPECT_EQ(Ecos(*consulta->ValidationMessages()), std::vector<std::string>{"c@5"});
}

}  // namespace
}  // namespace vexo::tiss::validation
