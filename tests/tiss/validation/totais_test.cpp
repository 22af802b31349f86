/*
 * Tests the total rules of claim forms and the item-sequence rule. Each case builds a lote through
 * the regras fixture helpers, reads it, runs one rule created for a given file version on one
 * guide via Accept, and compares Curtos' short texts. In those texts the leading E or S tells
 * error from success, and a proposed fix follows " => ". The lote's own version stays fixed while
 * the rule's version varies, so version gating is tested on the same XML. The last tests check
 * TLeiturasGuia, the per-guide reading of item lists and sums, against the lists' own totals.
 */
#include "tiss/validation/totais.h"

#include <gtest/gtest.h>

#include <functional>

#include "regras_fixture.h"

namespace vexo::tiss::validation {
namespace {

using namespace regras;
using Findings = std::vector<std::string>;

// Version written in every lote built here. The version a rule sees is passed separately.
const char* const kVersao = "3.00.01";

// Rule T on the first SP/SADT guide of a 3.00.01 lote, as the rules of a file of version `regra` see it.
template <class T>
Findings NaSpSadt(const std::string& guia, const std::string& regra = kVersao) {
  // The lote itself is always 3.00.01; only `regra` changes how the rule behaves.
  Lido lido = Ler(Lote(kVersao, guia));
  auto validation = Regra<T>(regra);
  lido.Guias()->GuiasSpSadt()->GetItem(0)->Accept(*validation);
  return Curtos(*validation->ValidationMessages());
}

// An item with a total and an expense code; "03" when no code is given.
Item Valor(const char* total, const char* codigoDespesa = "03") {
  Item item;
  item.total = total;
  item.codigoDespesa = codigoDespesa;
  return item;
}

// ---- procedures total --------------------------------------------------------------------------------

TEST(TotalRules, ProceduresTotalComparesTheRoundedSumAndAlwaysOffersTheSum) {
  struct Case {
    std::vector<Item> itens;
    Opt declarado;
    Findings expected;
  };
  const std::string diferente =
      "E O valor total de procedimentos deve ser igual a soma do valor dos procedimentos da guia. O valor ";
  const std::string correto = "S O valor total de procedimentos informado na guia está correto.";
  // 100.00 + 50.004 = 150.004 rounds to 150.00 and matches. "100" matches 100.00 as a number.
  // "2.675" is shown as 2.68. Even a correct total carries the sum as its fix, while an absent
  // total gives a success with no fix.
  const Case cases[] = {
      {{Valor("100.00"), Valor("50.004")}, "150.00", {correto + " => 150.00"}},
      {{Valor("60.00"), Valor("40.00")}, "100", {correto + " => 100.00"}},
      {{Valor("60.00"), Valor("40.00")}, "90.00", {diferente + "90.00 foi encontrado, porém o esperado é 100.00. => 100.00"}},
      // The declared value is written as a number: without decimals, or 0.00 for a text that is none.
      {{Valor("60.00")}, "61", {diferente + "61.00 foi encontrado, porém o esperado é 60.00. => 60.00"}},
      {{Valor("60.00")}, "abc", {diferente + "0.00 foi encontrado, porém o esperado é 60.00. => 60.00"}},
      {{Valor("1.00")}, "2.675", {diferente + "2.68 foi encontrado, porém o esperado é 1.00. => 1.00"}},
      // Procedures without a total count as nothing.
      {{Valor("10.00"), Item{.total = std::nullopt}}, "10.00", {correto + " => 10.00"}},
      {{}, "0.00", {correto + " => 0.00"}},
      {{Valor("10.00")}, std::nullopt, {"S Não há valor total de procedimentos informado na guia."}},
  };
  for (const Case& c : cases) {
    // Only the procedures total is declared; the other fields of the block stay absent.
    Totais totais;
    totais.procedimentos = c.declarado;
    EXPECT_EQ(NaSpSadt<TTotalizadorProcedimentosValidation>(
                  GuiaSpSadt("S-1", Procedimentos(c.itens), {}, ValorTotal(totais))),
              c.expected)
        << c.declarado.value_or("(absent)");
  }
}

TEST(TotalRules, ProceduresTotalNeedsBothTheListAndTheBlock) {
  // Without the procedures list, or without the valorTotal block, the rule reports nothing at all.
  EXPECT_EQ(NaSpSadt<TTotalizadorProcedimentosValidation>(
                GuiaSpSadt("S-1", {}, {}, ValorTotal({.procedimentos = "100.00"}))),
            Findings{});
  EXPECT_EQ(NaSpSadt<TTotalizadorProcedimentosValidation>(GuiaSpSadt("S-1", Procedimentos({Valor("1")}), {}, {})),
            Findings{});
}

TEST(TotalRules, FeesTotalFromTresZeroZeroWithAFixOnlyWhenWrong) {
  struct Case {
    std::string versao;
    Opt declarado;
    bool comLista;
    Findings expected;
  };
  // The fees guide sums 10.00 + 20.00 = 30.00. From 3.00.00 on, a wrong total gives an error with
  // that fix and a correct one a success without fix. Before 3.00.00, with no declared total, or
  // with no list written, there is no finding.
  const Case cases[] = {
      {"3.00.01", "30.00", true, {"S O valor total de honorários informado na guia está correto."}},
      {"3.00.01", "31.00", true,
       {"E O valor total de honorários deve ser igual a soma do valor dos procedimentos da guia. O valor 31.00 foi "
        "encontrado, porém o esperado é 30.00. => 30.00"}},
      {"3.00.00", "31.00", true,
       {"E O valor total de honorários deve ser igual a soma do valor dos procedimentos da guia. O valor 31.00 foi "
        "encontrado, porém o esperado é 30.00. => 30.00"}},
      {"2.02.03", "31.00", true, {}},
      {"3.00.01", std::nullopt, true, {}},
      {"3.00.01", "31.00", false, {}},
  };
  for (const Case& c : cases) {
    // The last argument of GuiaHonorarios tells whether the procedures list is written at all.
    Lido lido = Ler(Lote(kVersao, GuiaHonorarios("H-1", {Valor("10.00"), Valor("20.00")}, c.declarado, c.comLista)));
    auto regra = Regra<TTotalizadorProcedimentosValidation>(c.versao);
    lido.Guias()->GuiasHonorarios()->GetItem(0)->Accept(*regra);
    EXPECT_EQ(Curtos(*regra->ValidationMessages()), c.expected) << c.versao << " " << c.declarado.value_or("-");
  }
}

// ---- expense totals ----------------------------------------------------------------------------------

struct FamiliaDespesa {
  // Ties one expense rule to the Totais field its declared value goes in and to the word its texts
  // use, so one loop covers all six families.
  const char* nome;
  std::function<Findings(const std::string&, const std::string&)> rodar;
  // Pointer to member, so Despesa can set only this family's declared total and leave the others
  // absent.
  Opt Totais::*campo;
  const char* assunto;  // as the texts name the family
};

// std::function keeps only the template instance, without NaSpSadt's default version, so every
// call through `rodar` passes the version.
const FamiliaDespesa kFamilias[] = {
    {"diarias", NaSpSadt<TTotalizadorDiariasValidation>, &Totais::diarias, "diárias"},
    {"taxas", NaSpSadt<TTotalizadorTaxasAlugueisValidation>, &Totais::taxas, "taxas/aluguéis"},
    {"materiais", NaSpSadt<TTotalizadorMateriaisValidation>, &Totais::materiais, "materiais"},
    {"medicamentos", NaSpSadt<TTotalizadorMedicamentosValidation>, &Totais::medicamentos, "medicamentos"},
    {"opme", NaSpSadt<TTotalizadorOPMEValidation>, &Totais::opme, "OPME"},
    {"gases", NaSpSadt<TTotalizadorGasesValidation>, &Totais::gases, "gases medicinais"},
};

// The family's findings for a guide whose expenses have these codes and totals and whose block declares
// `declarado` for the family only.
Findings Despesa(const FamiliaDespesa& familia, const std::vector<Item>& itens, const Opt& declarado,
                 const std::string& versao = kVersao) {
  Totais totais;
  // Only this family's total is declared; the guide has expenses but no procedures list.
  totais.*familia.campo = declarado;
  return familia.rodar(GuiaSpSadt("S-1", {}, Despesas(itens), ValorTotal(totais)), versao);
}

TEST(TotalRules, EachExpenseTotalAddsTheExpensesOfItsCodes) {
  struct Case {
    const char* familia;
    std::vector<Item> itens;
    const char* esperado;  // the sum
  };
  // Which spellings of a code count is read off each expected sum. For diárias, 05 and 5 both
  // count: 100 + 100 + 50 = 250.00. For materiais, 03 and 3 count but 02 does not: 1.10 + 2.20 =
  // 3.30. For gases, " 1" with a space does not count: 0.10 + 0.20 = 0.30.
  const Case cases[] = {
      {"diarias", {Valor("100.00", "05"), Valor("100.00", "05"), Valor("50.00", "5")}, "250.00"},
      {"taxas", {Valor("1.00", "07"), Valor("2.00", "4"), Valor("4.00", "6"), Valor("8.00", "7")}, "7.00"},
      {"materiais", {Valor("1.10", "03"), Valor("2.20", "3"), Valor("4.00", "02")}, "3.30"},
      {"medicamentos", {Valor("1.10", "02"), Valor("2.20", "2"), Valor("4.00", "03")}, "3.30"},
      // OPME is only ever "08"; "8" counts nowhere.
      {"opme", {Valor("5.00", "08"), Valor("6.00", "8")}, "5.00"},
      {"gases", {Valor("0.10", "01"), Valor("0.20", "1"), Valor("0.40", " 1")}, "0.30"},
  };
  for (const Case& c : cases) {
    for (const FamiliaDespesa& familia : kFamilias) {
      if (std::string(familia.nome) != c.familia) continue;
      const std::string assunto = familia.assunto;
      // A wrong declared value gives the error, with the family's sum as the fix.
      EXPECT_EQ(Despesa(familia, c.itens, "999.00"),
                Findings{"E O valor total de " + assunto + " deve ser igual a soma do valor das despesas com " +
                         assunto + ". O valor 999.00 foi encontrado, porém o esperado é " + c.esperado + ". => " +
                         c.esperado})
          << c.familia;
      // Declaring exactly the sum gives a success with no fix.
      EXPECT_EQ(Despesa(familia, c.itens, c.esperado),
                Findings{"S O valor total de " + assunto + " informado na guia está correto."})
          << c.familia;
    }
  }
}

TEST(TotalRules, AnExpenseTotalTheBlockLacksIsReportedWithoutPosition) {
  for (const FamiliaDespesa& familia : kFamilias) {
    // An absent family total in the block gives a success saying there is none.
    EXPECT_EQ(Despesa(familia, {Valor("1.00")}, std::nullopt),
              Findings{std::string("S Não há valor total de ") + familia.assunto + " informado na guia."})
        << familia.nome;
    // Without the expense list, or before 3.00.00, nothing.
    Totais totais;
    totais.*familia.campo = "1.00";
    // The guide has a procedures list but no expense list, so the expense rule has nothing to sum.
    EXPECT_EQ(familia.rodar(GuiaSpSadt("S-1", Procedimentos({}), {}, ValorTotal(totais)), kVersao), Findings{})
        << familia.nome;
    EXPECT_EQ(Despesa(familia, {Valor("1.00")}, "9.00", "2.02.03"), Findings{}) << familia.nome;
  }
}

// ---- grand total -------------------------------------------------------------------------------------

TEST(TotalRules, GrandTotalAddsProceduresAndEveryExpenseSum) {
  const std::string diferente =
      "E O valor total geral deve ser igual a soma do valor dos procedimentos/despesas. O valor ";
  const std::string correto = "S O valor total geral informado na guia está correto.";
  // Codes 05, 07, 03, 02, 08 and 01 each feed one family, adding 2.10. Codes 8 and 99 feed none,
  // so their 200.00 never reaches the grand total.
  const std::vector<Item> despesas = {Valor("0.10", "05"), Valor("0.20", "07"), Valor("0.30", "03"),
                                      Valor("0.40", "02"), Valor("0.50", "08"), Valor("0.60", "01"),
                                      // codes counted in no total
                                      Valor("100.00", "8"), Valor("100.00", "99")};
  struct Case {
    Opt procedimentos;
    Opt outrasDespesas;
    Opt geral;
    std::string versao;
    Findings expected;
  };
  const Case cases[] = {
      {Procedimentos({Valor("10.00")}), Despesas(despesas), "12.10", kVersao, {correto}},
      {Procedimentos({Valor("10.00")}), Despesas(despesas), "12.11", kVersao,
       {diferente + "12.11 foi encontrado, porém o esperado é 12.10. => 12.10"}},
      {{}, Despesas(despesas), "2.10", kVersao, {correto}},
      {Procedimentos({Valor("10.00")}), {}, "10.00", kVersao, {correto}},
      // Neither list: the guide is expected to total 0.
      {{}, {}, "0.00", kVersao, {correto}},
      {{}, {}, "10.00", kVersao, {diferente + "10.00 foi encontrado, porém o esperado é 0.00. => 0.00"}},
      {{}, {}, "10.00", "2.02.03", {}},
      // A block without valorTotalGeral: nothing to place a finding on (the schema check reports it).
      {{}, {}, std::nullopt, kVersao, {}},
  };
  for (const Case& c : cases) {
    Totais totais;
    totais.geral = c.geral;
    EXPECT_EQ(NaSpSadt<TTotalizadorGeralValidation>(
                  GuiaSpSadt("S-1", c.procedimentos, c.outrasDespesas, ValorTotal(totais)), c.versao),
              c.expected)
        << c.geral.value_or("(absent)") << " " << c.versao;
  }
  // Without a valorTotal block, the grand-total rule reports nothing.
  EXPECT_EQ(NaSpSadt<TTotalizadorGeralValidation>(GuiaSpSadt("S-1", Procedimentos({}), Despesas({}), {})),
            Findings{});
}

// Old files run the procedures total only.
TEST(TotalRules, AVersionBelowTresZeroZeroRunsOnlyTheProceduresTotal) {
  const std::string guia = GuiaSpSadt("S-1", Procedimentos({Valor("10.00")}), Despesas({Valor("1.00", "05")}),
                                      ValorTotal({.procedimentos = "11.00", .diarias = "2.00", .geral = "99.00"}));
  // Only the procedures rule still reports below 3.00.00 (11.00 declared against 10.00); diárias,
  // grand total and the sequence rule stay silent.
  EXPECT_EQ(NaSpSadt<TTotalizadorProcedimentosValidation>(guia, "2.02.03").size(), 1u);
  EXPECT_EQ(NaSpSadt<TTotalizadorDiariasValidation>(guia, "2.02.03"), Findings{});
  EXPECT_EQ(NaSpSadt<TTotalizadorGeralValidation>(guia, "2.02.03"), Findings{});
  EXPECT_EQ(NaSpSadt<TSequencialItemValidation>(guia, "2.02.03"), Findings{});
  // Versions compare as texts: "10.00.00" is below "3.00.00".
  EXPECT_EQ(NaSpSadt<TTotalizadorDiariasValidation>(guia, "10.00.00"), Findings{});
  // 4.01.00 is at or above 3.00.00, so the diárias mismatch (2.00 against 1.00) is reported.
  EXPECT_EQ(NaSpSadt<TTotalizadorDiariasValidation>(guia, "4.01.00").size(), 1u);
}

TEST(TotalRules, AMismatchIsPlacedOnTheDeclaredElementAndItsFixRewritesIt) {
  Lido lido = Ler(Lote(kVersao, GuiaSpSadt("S-9", Procedimentos({Valor("10.00")}), {},
                                           ValorTotal({.procedimentos = "12", .geral = "10.00"}))));
  auto guia = lido.Guias()->GuiasSpSadt()->GetItem(0);
  auto regra = Regra<TTotalizadorProcedimentosValidation>(kVersao);
  guia->Accept(*regra);
  const auto& findings = *regra->ValidationMessages();
  // The declared "12" differs from the 10.00 sum.
  ASSERT_EQ(findings.Count(), 1);
  const auto* f = dynamic_cast<const TLoteGuiasValidationMessage*>(findings[0].get());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->NumeroGuia(), "S-9");
  // The finding names guide S-9, quotes the declared element, and takes its line and column from
  // that element's node.
  EXPECT_EQ(f->SrcText(), "<ans:valorProcedimentos>12</ans:valorProcedimentos>");
  auto node = guia->ValorTotal()->ValorProcedimentos().GetNode();
  EXPECT_EQ(f->Line(), node->NodePosition().StartLine());
  EXPECT_EQ(f->LinePos(), node->NodePosition().StartLinePos());
  ASSERT_EQ(f->Solvers().size(), 1u);
  // Running the only solver writes the sum into the node.
  f->Solvers()[0]->Solve();
  EXPECT_EQ(node->Text(), "10.00");
  // Running the same rule again now yields only the success; the earlier error is not among its
  // messages.
  guia->Accept(*regra);
  EXPECT_EQ(Curtos(*regra->ValidationMessages()),
            Findings{"S O valor total de procedimentos informado na guia está correto. => 10.00"});
}

// ---- the lote of every kind: resumo de internação ------------------------------------------------------

TEST(TotalRules, ResumoDeInternacaoIsTotalledLikeSpSadt) {
  // Procedures 10.00 match. Diárias declare 6.00 against 5.00. The grand total 15.00 equals 10.00
  // + 5.00, so it passes even though diárias is wrong.
  Lido lido = Ler(Lote(kVersao, GuiaInternacao("I-1", Procedimentos({Valor("10.00")}), Despesas({Valor("5.00", "05")}),
                                               ValorTotal({.procedimentos = "10.00", .diarias = "6.00",
                                                           .geral = "15.00"}))));
  auto guia = lido.Guias()->GuiasResumoInternacao()->GetItem(0);
  auto procedimentos = Regra<TTotalizadorProcedimentosValidation>(kVersao);
  auto diarias = Regra<TTotalizadorDiariasValidation>(kVersao);
  auto geral = Regra<TTotalizadorGeralValidation>(kVersao);
  // The three rules run over the same guide, and each keeps its own findings.
  for (const auto& regra : {std::shared_ptr<IValidation>(procedimentos), std::shared_ptr<IValidation>(diarias),
                            std::shared_ptr<IValidation>(geral)})
    guia->Accept(*regra);
  EXPECT_EQ(Curtos(*procedimentos->ValidationMessages()),
            Findings{"S O valor total de procedimentos informado na guia está correto. => 10.00"});
  EXPECT_EQ(Curtos(*diarias->ValidationMessages()),
            Findings{"E O valor total de diárias deve ser igual a soma do valor das despesas com diárias. O valor "
                     "6.00 foi encontrado, porém o esperado é 5.00. => 5.00"});
  EXPECT_EQ(Curtos(*geral->ValidationMessages()), Findings{"S O valor total geral informado na guia está correto."});
}

// ---- item sequence ---------------------------------------------------------------------------------

class SequenceRule : public ::testing::Test {
protected:
  void SetUp() override {
    // Sequence cases need the 3.04.00 binding and are skipped while it is missing.
    if (!VersaoLigada("3.04.00")) GTEST_SKIP() << "3.04.00 not bound yet";
  }

  // The rule on the first guide of the lote; each finding as "E/S line: reason".
  static Findings Rodar(const Lido& lido, const std::string& versao = "3.04.00") {
    // Runs on the first SP/SADT guide if there is one, otherwise on the first fees guide.
    auto regra = Regra<TSequencialItemValidation>(versao);
    auto guias = lido.Guias();
    if (guias->GuiasSpSadt()->Count() > 0)
      guias->GuiasSpSadt()->GetItem(0)->Accept(*regra);
    else
      guias->GuiasHonorarios()->GetItem(0)->Accept(*regra);
    Findings out;
    for (const auto& f : *regra->ValidationMessages())
      out.push_back(std::string(f->MsgType() == xml::mtError ? "E " : "S ") + std::to_string(f->Line()) + ": " +
                    f->Reason());
    return out;
  }

  // A finding on a sequence number is placed at the start line of its element.
  static int64_t Linha(const xml::Node<int32_t>& sequencial) {
    return sequencial.GetNode()->NodePosition().StartLine();
  }
  // The expected error text for a repeat, with its two sentences separated by CRLF.
  static std::string Repetido(int numero, int64_t linhaDoDono, bool donoProcedimento, int64_t linha) {
    return "E " + std::to_string(linha) + ": O sequencial de número " + std::to_string(numero) + " está repetido. " +
           (donoProcedimento ? "O procedimento localizado" : "A despesa localizada") + " na linha " +
           std::to_string(linhaDoDono) +
           " já o está utilizando.\r\nEm uma mesma guia, o sequencial de referência do procedimento ou item "
           "assistencial não pode se repetir, inclusive considerando os itens assistenciais do Anexo de Outras "
           "Despesas.";
  }
  static Item Seq(const char* numero) {
    Item item;
    item.sequencial = numero;
    return item;
  }
  static inline const std::string kCorreto =
      "S 0: O sequencial de referência dos procedimentos ou itens assistenciais estão de acordo com o componente "
      "organizacional.";
};

TEST_F(SequenceRule, EachRepetitionNamesTheFirstHolderAProcedureBeforeAnExpense) {
  Lido lido = Ler(Lote("3.04.00", GuiaSpSadt("S-1", Procedimentos({Seq("1"), Seq("2"), Seq("1")}),
                                             Despesas({Seq("2")}), {})));
  auto guia = lido.Guias()->GuiasSpSadt()->GetItem(0);
  auto p = guia->ProcedimentosExecutados()->Procedimentos();
  auto d = guia->OutrasDespesas()->Despesas();
  // Number 1 repeats within the procedures. Number 2 repeats in an expense, and the holder named
  // is the procedure. Under 3.03.03 the rule gives nothing.
  EXPECT_EQ(Rodar(lido),
            (Findings{Repetido(1, Linha(p->GetItem(0)->SequencialItem()), true, Linha(p->GetItem(2)->SequencialItem())),
                      Repetido(2, Linha(p->GetItem(1)->SequencialItem()), true,
                               Linha(d->GetItem(0)->SequencialItem()))}));
  EXPECT_EQ(Rodar(lido, "3.03.03"), Findings{});
}

TEST_F(SequenceRule, ExpensesAloneRepeatAmongThemselves) {
  Lido lido = Ler(Lote("3.04.00", GuiaSpSadt("S-1", {}, Despesas({Seq("5"), Seq("6"), Seq("5")}), {})));
  auto d = lido.Guias()->GuiasSpSadt()->GetItem(0)->OutrasDespesas()->Despesas();
  // With no procedures, the first expense carrying a number is its holder.
  EXPECT_EQ(Rodar(lido), Findings{Repetido(5, Linha(d->GetItem(0)->SequencialItem()), false,
                                           Linha(d->GetItem(2)->SequencialItem()))});
}

TEST_F(SequenceRule, AnExpenseRepeatingAProcedureNeverHoldsTheNumberItself) {
  Lido lido = Ler(Lote("3.04.00", GuiaSpSadt("S-1", Procedimentos({Seq("7")}), Despesas({Seq("7"), Seq("7")}), {})));
  auto guia = lido.Guias()->GuiasSpSadt()->GetItem(0);
  const int64_t dono = Linha(guia->ProcedimentosExecutados()->GetProcedimento(0)->SequencialItem());
  auto d = guia->OutrasDespesas()->Despesas();
  // Both repeating expenses name the procedure; the first expense never becomes the holder for the
  // second.
  EXPECT_EQ(Rodar(lido), (Findings{Repetido(7, dono, true, Linha(d->GetItem(0)->SequencialItem())),
                                   Repetido(7, dono, true, Linha(d->GetItem(1)->SequencialItem()))}));
}

TEST_F(SequenceRule, UnreadableNumbersRepeatZeroAndItemsWithoutNumberAreSkipped) {
  Lido lido = Ler(Lote("3.04.00", GuiaSpSadt("S-1", Procedimentos({Seq("a"), Item{}, Seq("1.0")}), {}, {})));
  auto p = lido.Guias()->GuiasSpSadt()->GetItem(0)->ProcedimentosExecutados()->Procedimentos();
  // Both "a" and "1.0" read as 0, so the third item repeats the first. The item with no number is
  // skipped.
  EXPECT_EQ(Rodar(lido), Findings{Repetido(0, Linha(p->GetItem(0)->SequencialItem()), true,
                                           Linha(p->GetItem(2)->SequencialItem()))});
}

TEST_F(SequenceRule, DistinctOrMissingNumbersGiveOneSuccessWithoutPosition) {
  // Distinct numbers, items without numbers, and empty lists each yield the single success.
  EXPECT_EQ(Rodar(Ler(Lote("3.04.00", GuiaSpSadt("S-1", Procedimentos({Seq("1"), Seq("2")}),
                                                 Despesas({Seq("3")}), {})))),
            Findings{kCorreto});
  EXPECT_EQ(Rodar(Ler(Lote("3.04.00", GuiaSpSadt("S-1", Procedimentos({Item{}, Item{}}), {}, {})))),
            Findings{kCorreto});
  EXPECT_EQ(Rodar(Ler(Lote("3.04.00", GuiaSpSadt("S-1", Procedimentos({}), Despesas({}), {})))), Findings{kCorreto});
  // Neither list: nothing to examine.
  EXPECT_EQ(Rodar(Ler(Lote("3.04.00", GuiaSpSadt("S-1", {}, {}, ValorTotal({}))))), Findings{});
}

TEST_F(SequenceRule, FeesGuidesRepeatAmongTheirProcedures) {
  // Fees guides check only their procedures list; number 3 repeats there.
  Lido lido = Ler(Lote("3.04.00", GuiaHonorarios("H-1", {Seq("3"), Seq("3")}, "20.00")));
  auto p = lido.Guias()->GuiasHonorarios()->GetItem(0)->ProcedimentosRealizados()->Procedimentos();
  EXPECT_EQ(Rodar(lido), Findings{Repetido(3, Linha(p->GetItem(0)->SequencialItem()), true,
                                           Linha(p->GetItem(1)->SequencialItem()))});
}

// The rules of a run share one reading of each list of the guide in hand: the expense totals summed in
// one walk equal the list's own sums, and a list is read again only when another list is asked for.
TEST(GuideReadings, SharedSumsEqualTheListsOwnAndFollowTheListInHand) {
  const std::vector<Item> itens = {Valor("100.00", "05"), Valor("50.005", "5"), Valor("1.00", "07"),
                                   Valor("2.00", "4"),    Valor("4.00", "6"),   Valor("1.10", "03"),
                                   Valor("2.20", "3"),    Valor("1.10", "02"),  Valor("5.00", "08"),
                                   Valor("6.00", "8"),    Valor("0.10", "01"),  Valor("0.20", "1")};
  // The second guide lets the test switch lists and check that each guide gets its own reading.
  Lido lido = Ler(Lote(kVersao, GuiaSpSadt("S-1", Procedimentos({Item{}, Item{}}), Despesas(itens), {}) +
                                    GuiaSpSadt("S-2", Procedimentos({Item{}}), Despesas({Valor("3.00", "05")}), {})));
  auto guias = lido.Guias()->GuiasSpSadt();
  auto despesas = guias->GetItem(0)->OutrasDespesas();
  TLeiturasGuia leituras;
  // The shared sums come from one walk over all expense kinds and must match each list's own total
  // method.
  const TLeiturasGuia::TTotaisDespesas& totais = leituras.TotaisDespesas(*despesas);
  EXPECT_EQ(totais.Diarias, despesas->TotalDiarias());
  EXPECT_EQ(totais.TaxasAlugueis, despesas->TotalTaxasAlugueis());
  EXPECT_EQ(totais.Materiais, despesas->TotalMateriais());
  EXPECT_EQ(totais.Medicamentos, despesas->TotalMedicamentos());
  EXPECT_EQ(totais.OPME, despesas->TotalOPME());
  EXPECT_EQ(totais.GasesMedicinais, despesas->TotalGasesMedicinais());

  auto procedimentos = guias->GetItem(0)->ProcedimentosExecutados();
  const TItensGuia* primeira = &leituras.Itens(*procedimentos);
  EXPECT_EQ(primeira->size(), 2u);
  // The same address means the first reading is kept, not rebuilt.
  EXPECT_EQ(&leituras.Itens(*guias->GetItem(0)->ProcedimentosExecutados()), primeira);
  // Asking for another guide's list replaces the kept reading; going back to the first list reads
  // it again and gives the same two items.
  EXPECT_EQ(leituras.Itens(*guias->GetItem(1)->ProcedimentosExecutados()).size(), 1u);
  EXPECT_EQ(leituras.TotaisDespesas(*guias->GetItem(1)->OutrasDespesas()).Diarias, 3.0);
  EXPECT_EQ(leituras.Itens(*procedimentos).size(), 2u);
  // Clear drops the kept reading, and reading afterwards gives the same result.
  leituras.Clear();
  EXPECT_EQ(leituras.Itens(*procedimentos).size(), 2u);
}

// The shared sums are added from the items read for the item rules: an item without a total, an expense
// without its kind and one that is not a number count as the lists' own sums count them.
TEST(GuideReadings, SumsFromTheReadItemsEqualTheListsOwnWhereItemsLackParts) {
  Item semTotal = Valor("1.00");
  semTotal.total = std::nullopt;
  Item semTipo = Valor("2.00");
  semTipo.codigoDespesa = std::nullopt;
  // Mixes an item without total, one without kind, a non-numeric total, and a gases item that must
  // stay out of diárias.
  const std::vector<Item> despesasItens = {Valor("1.004", "05"), semTotal, semTipo, Valor("abc", "05"),
                                           Valor("3.333", "05"), Valor("0.10", "1")};
  const std::vector<Item> procedimentosItens = {Valor("1.004"), semTotal, Valor("x"), Valor("2.333"), Valor("0.005")};
  Lido lido = Ler(Lote(kVersao, GuiaSpSadt("S-1", Procedimentos(procedimentosItens), Despesas(despesasItens), {})));
  auto guia = lido.Guias()->GuiasSpSadt()->GetItem(0);
  auto procedimentos = guia->ProcedimentosExecutados();
  auto despesas = guia->OutrasDespesas();
  TLeiturasGuia leituras;
  EXPECT_EQ(leituras.TotalProcedimentos(*procedimentos), procedimentos->TotalProcedimentos());
  // 1.004 + 2.333 + 0.005 = 3.342 gives 3.34. "x" and the item without total add nothing.
  EXPECT_EQ(leituras.TotalProcedimentos(*procedimentos), 3.34);
  const TLeiturasGuia::TTotaisDespesas& totais = leituras.TotaisDespesas(*despesas);
  EXPECT_EQ(totais.Diarias, despesas->TotalDiarias());
  // 1.004 + 3.333 = 4.337 gives 4.34. "abc" adds nothing, and the item without kind counts in no
  // family.
  EXPECT_EQ(totais.Diarias, 4.34);
  EXPECT_EQ(totais.Materiais, despesas->TotalMateriais());
  EXPECT_EQ(totais.GasesMedicinais, despesas->TotalGasesMedicinais());
  // Every expense item is read, even those lacking parts.
  EXPECT_EQ(leituras.Itens(*despesas).size(), despesasItens.size());
}

}  // namespace
}  // namespace vexo::tiss::validation
