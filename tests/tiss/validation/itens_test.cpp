/*
 * Tests the item-level validation rules that check procedures, expenses and consultations in TISS
 * guides: quantity, reduction or increase factor, unit value, item total, and TUSS code look-ups.
 * Each test builds lote XML text with the fixture helpers and parses it with Ler. It then hands a
 * freshly built rule object to one guide through Accept and compares the findings the rule
 * collected. The CodeRules fixture shares one temporary TUSS database across its whole suite. The
 * Familia tables let the list-level tests run every procedure rule or every expense rule against
 * the same guide.
 */
#include "tiss/validation/itens.h"

#include <gtest/gtest.h>

#include <functional>

#include "regras_fixture.h"

namespace vexo::tiss::validation {
namespace {

using namespace regras;
using Findings = std::vector<std::string>;

// The same version goes to the lote builder and to every rule, so the parsed document and the rule
// agree on the schema version.
const char* const kVersao = "3.00.01";

// Runs rule T on the first guide of its kind in the lote; the findings in short.
template <class T>
Findings NaSpSadt(const std::string& guia, const std::shared_ptr<TTussDatabase>& tuss = nullptr) {
  // The lote is built and parsed again on every call, so each case starts from a fresh document
  // and a fresh rule with no earlier findings.
  Lido lido = Ler(Lote(kVersao, guia));
  auto regra = Regra<T>(kVersao, tuss);
  // Only the first SP/SADT guide is visited. tuss defaults to null, and CodeRuleWithoutDatabase
  // shows what the code rule then does.
  lido.Guias()->GuiasSpSadt()->GetItem(0)->Accept(*regra);
  return Curtos(*regra->ValidationMessages());
}

// Counterpart of NaSpSadt for consultation guides: it builds guide C-1 from a Consulta description
// and runs rule T on the first consultation guide.
template <class T>
Findings NaConsulta(const Consulta& c, const std::shared_ptr<TTussDatabase>& tuss = nullptr) {
  Lido lido = Ler(Lote(kVersao, GuiaConsulta("C-1", c)));
  auto regra = Regra<T>(kVersao, tuss);
  lido.Guias()->GuiasConsulta()->GetItem(0)->Accept(*regra);
  return Curtos(*regra->ValidationMessages());
}

// Both helpers build guide S-1 holding one item in a single list. The other lists are passed as
// {}, which leaves them out of the guide entirely rather than present and empty.
std::string ComProcedimento(const Item& item) { return GuiaSpSadt("S-1", Procedimentos({item}), {}, {}); }
std::string ComDespesa(const Item& item) { return GuiaSpSadt("S-1", {}, Despesas({item}), {}); }

// ---- quantity and factor -----------------------------------------------------------------------------

TEST(ItemRules, QuantityAboveZeroIsGoodAndAnythingElseQuotesTheTextAsWritten) {
  // An empty despesa list means the expense rule is skipped for that row (see the check before it
  // runs), not that it must report nothing.
  struct Case {
    Opt quantidade;
    Findings procedimento;
    Findings despesa;
  };
  // "0.5" passes, so a fractional quantity counts as above zero. "-2" and "nan" are checked only
  // against the procedure rule. An absent quantity gives no finding at all.
  const Case cases[] = {
      {"0",
       {"E A quantidade informada de procedimentos deve ser maior que zero. Valor encontrado: 0."},
       {"E A quantidade informada de itens de despesa deve ser maior que zero. Valor encontrado: 0."}},
      {"abc",
       {"E A quantidade informada de procedimentos deve ser maior que zero. Valor encontrado: abc."},
       {"E A quantidade informada de itens de despesa deve ser maior que zero. Valor encontrado: abc."}},
      {"-2", {"E A quantidade informada de procedimentos deve ser maior que zero. Valor encontrado: -2."}, {}},
      {"nan", {"E A quantidade informada de procedimentos deve ser maior que zero. Valor encontrado: nan."}, {}},
      {"0.5", {"S A quantidade informada de procedimentos está válida."},
       {"S A quantidade informada de itens de despesa está válida."}},
      {std::nullopt, {}, {}},
      // A text longer than any value is quoted cut.
      {std::string(1000, 'x'),
       {"E A quantidade informada de procedimentos deve ser maior que zero. Valor encontrado: " +
        std::string(200, 'x') + "…."},
       {"E A quantidade informada de itens de despesa deve ser maior que zero. Valor encontrado: " +
        std::string(200, 'x') + "…."}},
  };
  for (const Case& c : cases) {
    Item item;
    item.quantidade = c.quantidade;
    EXPECT_EQ(NaSpSadt<TProcedimentosQuantidadeValidation>(ComProcedimento(item)), c.procedimento)
        << c.quantidade.value_or("(absent)");
    if (!c.despesa.empty()) {
      // Dereferencing c.quantidade is sound here because every row with expense findings carries a
      // quantity.
      EXPECT_EQ(NaSpSadt<TDespesasQuantidadeValidation>(ComDespesa(item)), c.despesa) << *c.quantidade;
    }
  }
}

TEST(ItemRules, FactorAboveZeroIsGoodAndAnItemWithoutFactorGetsNothing) {
  // Each failing case appends the value exactly as written plus a period, so "0" and "0.00"
  // produce different texts.
  const std::string erro =
      "E O valor do fator de redução ou acréscimo sobre o procedimento deve ser maior que zero. Caso não haja "
      "redução ou acréscimo o fator deverá ser igual a 1,00. Valor encontrado: ";
  const std::string bom = "S O valor do fator de redução ou acréscimo do procedimento está válido.";
  struct Case {
    Opt fator;
    Findings expected;
  };
  // 0.70 and 1.30 both pass, so a factor below or above 1 is accepted as long as it is above zero.
  const Case cases[] = {
      {"1.00", {bom}},         {"0.70", {bom}},   {"1.30", {bom}}, {"0", {erro + "0."}},
      {"0.00", {erro + "0.00."}}, {"x", {erro + "x."}}, {std::nullopt, {}},
  };
  for (const Case& c : cases) {
    Item item;
    item.fator = c.fator;
    EXPECT_EQ(NaSpSadt<TProcedimentosFatorReducaoAcrescimoValidation>(ComProcedimento(item)), c.expected)
        << c.fator.value_or("(absent)");
  }
  // The expense factor rule is checked once, with "-1", to confirm it uses its own wording about
  // the expense rather than the procedure.
  Item item;
  item.fator = "-1";
  EXPECT_EQ(NaSpSadt<TDespesasFatorReducaoAcrescimoValidation>(ComDespesa(item)),
            Findings{"E O valor do fator de redução ou acréscimo sobre a despesa deve ser maior que zero. Caso não "
                     "haja redução ou acréscimo o fator deverá ser igual a 1,00. Valor encontrado: -1."});
}

// ---- unit value --------------------------------------------------------------------------------------

TEST(ItemRules, UnitValueMustNotBeNegativeAndMustBeInCents) {
  // The decimals text quotes the value found and then the expected rounded value twice: once in
  // the sentence and once after "=>".
  const std::string decimais =
      "E O valor unitário do procedimento deve ter apenas duas casas decimais. O valor encontrado foi ";
  const std::string negativo = "E O valor unitário do procedimento deve ser maior ou igual a zero. Valor encontrado: ";
  const std::string bom = "S O valor unitário do procedimento está válido.";
  struct Case {
    Opt unitario;
    Findings expected;
  };
  // Rounding is half away from zero on the written text: 10.004 gives 10.00, 10.005 gives 10.01. A
  // negative value with extra decimals gets two findings, the sign finding first and the decimals
  // finding second.
  const Case cases[] = {
      {"12.5", {bom}},
      {"100", {bom}},
      {"0", {bom}},
      {"10.004", {decimais + "10.004, porém o esperado é 10.00. => 10.00"}},
      {"10.005", {decimais + "10.005, porém o esperado é 10.01. => 10.01"}},
      // Held just below the half as a double, yet rounded as the 2.675 written.
      {"2.675", {decimais + "2.675, porém o esperado é 2.68. => 2.68"}},
      {"-5.00", {negativo + "-5.00."}},
      {"-1.234", {negativo + "-1.234.", decimais + "-1.234, porém o esperado é -1.23. => -1.23"}},
      // A value that rounds to zero is written without its sign.
      {"-0.001", {negativo + "-0.001.", decimais + "-0.001, porém o esperado é 0.00. => 0.00"}},
      // Not a number: reads as 0, which is good.
      {"abc", {bom}},
      {"0x1A", {bom}},
      {"inf", {bom}},
      {"1e400", {bom}},
      {std::nullopt, {}},
  };
  for (const Case& c : cases) {
    Item item;
    item.unitario = c.unitario;
    EXPECT_EQ(NaSpSadt<TProcedimentosValorUnitarioValidation>(ComProcedimento(item)), c.expected)
        << c.unitario.value_or("(absent)");
  }
  // The expense unit value rule reports 3.333 against an expected 3.33 with its own "da despesa"
  // wording.
  Item item;
  item.unitario = "3.333";
  EXPECT_EQ(NaSpSadt<TDespesasValorUnitarioValidation>(ComDespesa(item)),
            Findings{"E O valor unitário da despesa deve ter apenas duas casas decimais. O valor encontrado foi 3.333, "
                     "porém o esperado é 3.33. => 3.33"});
}

// ---- item total --------------------------------------------------------------------------------------

TEST(ItemRules, TotalIsQuantityTimesUnitValueTimesFactor) {
  // The short text is expected when the item carries no factor. The long text, which adds the
  // sentence about a factor of 1.00, is expected once a factor is present, even when that factor
  // is 1.00.
  const std::string curto =
      "E O valor total do procedimento deve considerar a quantidade de procedimentos realizados, o valor unitário e "
      "o fator de redução ou acréscimo. O valor encontrado foi ";
  const std::string longo =
      "E O valor total do procedimento deve considerar a quantidade de procedimentos realizados, o valor unitário e "
      "o fator de redução ou acréscimo. Caso não haja redução ou acréscimo sobre o valor do procedimento, o fator "
      "deverá ser igual a 1.00. O valor encontrado foi ";
  // Note "Valor informado" here, where the quantity and factor rules say "Valor encontrado".
  const std::string negativo = "E O valor total do procedimento deve ser maior ou igual a zero. Valor informado: ";
  const std::string bom = "S O valor total do procedimento está válido.";
  struct Case {
    Opt quantidade, unitario, fator, total;
    Findings expected;
  };
  // Worked rows: 3 × 33.33 = 99.99, so a total of 100.00 fails and 99.99 passes. 2 × 10.00 × 1.5 =
  // 30.00 passes. 0.5 × 0.05 = 0.025, which rounds to 0.03. With unit -5.00 and total -5.00 only
  // the sign finding appears because the product matches. With unit 10.00 and total -5.00 both the
  // sign and the mismatch findings appear, in that order.
  const Case cases[] = {
      {"3", "33.33", std::nullopt, "100.00", {curto + "100.00, porém o esperado é 99.99. => 99.99"}},
      {"3", "33.33", "1.00", "100.00", {longo + "100.00, porém o esperado é 99.99. => 99.99"}},
      // The text found is quoted as written.
      {"3", "33.33", std::nullopt, "100", {curto + "100, porém o esperado é 99.99. => 99.99"}},
      {"2", "10.00", "1.5", "30.00", {bom}},
      {"3", "33.33", std::nullopt, "99.99", {bom}},
      {"1", "-5.00", std::nullopt, "-5.00", {negativo + "-5.00."}},
      {"1", "10.00", std::nullopt, "-5.00", {negativo + "-5.00.", curto + "-5.00, porém o esperado é 10.00. => 10.00"}},
      // The product is rounded half away from zero before it is compared.
      {"1", "2.675", std::nullopt, "2.68", {bom}},
      {"0.5", "0.05", std::nullopt, "0.03", {bom}},
      // An item that lacks quantity, unit value or total is not examined.
      {std::nullopt, "10.00", std::nullopt, "10.00", {}},
      {"1", std::nullopt, std::nullopt, "10.00", {}},
      {"1", "10.00", std::nullopt, std::nullopt, {}},
      // Not a number reads as 0.
      {"abc", "10.00", std::nullopt, "0.00", {bom}},
  };
  for (const Case& c : cases) {
    Item item;
    item.quantidade = c.quantidade;
    item.unitario = c.unitario;
    item.fator = c.fator;
    item.total = c.total;
    EXPECT_EQ(NaSpSadt<TProcedimentosValorTotalValidation>(ComProcedimento(item)), c.expected)
        << c.quantidade.value_or("-") << " x " << c.unitario.value_or("-") << " x " << c.fator.value_or("-")
        << " = " << c.total.value_or("-");
  }
}

TEST(ItemRules, ExpenseTotalHasItsOwnTexts) {
  Item item;
  item.quantidade = "3";
  item.unitario = "33.33";
  item.total = "100.00";
  EXPECT_EQ(NaSpSadt<TDespesasValorTotalValidation>(ComDespesa(item)),
            Findings{"E O valor total do item da despesa deve considerar a quantidade de itens, o valor unitário e o "
                     "fator de redução ou acréscimo. O valor encontrado foi 100.00, porém o esperado é 99.99. => 99.99"});
  item.fator = "1.00";
  EXPECT_EQ(NaSpSadt<TDespesasValorTotalValidation>(ComDespesa(item)),
            Findings{"E O valor total do item da despesa deve considerar a quantidade de itens, o valor unitário e o "
                     "fator de redução ou acréscimo. Caso não haja redução ou acréscimo sobre o valor do item de "
                     "despesa, o fator deverá ser igual a 1.00. O valor encontrado foi 100.00, porém o esperado é "
                     "99.99. => 99.99"});
  item.total = "99.99";
  EXPECT_EQ(NaSpSadt<TDespesasValorTotalValidation>(ComDespesa(item)),
            Findings{"S O valor total do item da despesa está válido."});
}

// ---- codes -------------------------------------------------------------------------------------------

class CodeRules : public ::testing::Test {
protected:
  // One temporary database is created for the whole suite and deleted in teardown. The pointer is
  // reset to null so it is not left pointing at freed memory.
  static void SetUpTestSuite() { tuss_ = new TussTemporario(); }
  static void TearDownTestSuite() {
    delete tuss_;
    tuss_ = nullptr;
  }
  // The handle comes from the suite-wide holder, so it is usable only between suite setup and
  // teardown.
  static std::shared_ptr<TTussDatabase> Tuss() { return tuss_->Database(); }
  static TussTemporario* tuss_;
};
TussTemporario* CodeRules::tuss_ = nullptr;

TEST_F(CodeRules, ProcedureCodeInForceOnTheExecutionDateIsValid) {
  struct Case {
    Opt tabela, codigo, data;
    Findings expected;
  };
  // Cases on table 22 cover a term in force, an inactivated term, an unknown code, and a date
  // before the term takes effect. Table 18 is also looked up. Tables 98 and 00 are not looked up.
  // The table text is taken as written, so " 22" with a leading blank is not treated as 22. A
  // missing date, table or code produces no finding.
  const Case cases[] = {
      // The valid text keeps its trailing blank: the look-up has nothing to add.
      {"22", "10000001", "2021-03-01", {"S O código do procedimento está válido. "}},
      {"22", "10000002", "2021-03-01",
       {"E O código do procedimento está inválido. O termo de código 10000002 da tabela 22 da TUSS foi inativado em "
        "30/06/2018."}},
      {"22", "99999999", "2021-03-01",
       {"E O código do procedimento está inválido. O termo de código 99999999 da tabela 22 da TUSS não foi localizado "
        "no componente de representação de conceitos em saúde do padrão TISS."}},
      {"22", "10000001", "2019-12-31",
       {"E O código do procedimento está inválido. O termo de código 10000001 da tabela 22 da TUSS entrará em "
        "vigência somente em 01/01/2020."}},
      {"18", "60000775", "2021-03-01", {"S O código do procedimento está válido. "}},
      // Tables without terms, and items without date, are not looked up.
      {"98", "99999999", "2021-03-01", {}},
      {"00", "99999999", "2021-03-01", {}},
      {" 22", "99999999", "2021-03-01", {}},
      {"22", "99999999", std::nullopt, {}},
      {std::nullopt, "99999999", "2021-03-01", {}},
      {"22", std::nullopt, "2021-03-01", {}},
  };
  for (const Case& c : cases) {
    Item item;
    item.tabela = c.tabela;
    item.codigo = c.codigo;
    item.data = c.data;
    EXPECT_EQ(NaSpSadt<TProcedimentosCodigoValidation>(ComProcedimento(item), Tuss()), c.expected)
        << c.tabela.value_or("-") << "/" << c.codigo.value_or("-") << " on " << c.data.value_or("-");
  }
}

// The default Item already carries a table and a code that the look-up accepts. Changing the code
// to 10000002 shows that this default table is 22. Unlike the procedure text, the valid expense
// text has no trailing blank.
TEST_F(CodeRules, ExpenseCodeValidTextAddsNothingFromTheLookUp) {
  Item item;
  EXPECT_EQ(NaSpSadt<TDespesasCodigoValidation>(ComDespesa(item), Tuss()),
            Findings{"S O código da despesa está válido."});
  item.codigo = "10000002";
  EXPECT_EQ(NaSpSadt<TDespesasCodigoValidation>(ComDespesa(item), Tuss()),
            Findings{"E O código da despesa está inválido. O termo de código 10000002 da tabela 22 da TUSS foi inativado em "
                     "30/06/2018."});
  // Table 20 is looked up as well, and this code is in force there.
  item.tabela = "20";
  item.codigo = "90000001";
  EXPECT_EQ(NaSpSadt<TDespesasCodigoValidation>(ComDespesa(item), Tuss()),
            Findings{"S O código da despesa está válido."});
}

// Checks where the code finding is placed, not just its wording. The finding is an error whose
// reason lacks the short "E " prefix, and it carries the guide number. Its source text is the code
// element, and its line and column equal the parsed node's start. It has no file position and no
// solvers.
TEST_F(CodeRules, ConsultationCodeIsPlacedOnItsCodeElement) {
  Consulta c;
  c.codigo = "10000002";
  Lido lido = Ler(Lote(kVersao, GuiaConsulta("C-7", c)));
  auto regra = Regra<TProcedimentosCodigoValidation>(kVersao, Tuss());
  lido.Guias()->GuiasConsulta()->GetItem(0)->Accept(*regra);
  const auto& findings = *regra->ValidationMessages();
  ASSERT_EQ(findings.Count(), 1);
  // The cast to TLoteGuiasValidationMessage is asserted, because NumeroGuia and the other position
  // fields exist only on that type.
  const auto* f = dynamic_cast<const TLoteGuiasValidationMessage*>(findings[0].get());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->MsgType(), xml::mtError);
  EXPECT_EQ(f->Reason(), "O código do procedimento está inválido. O termo de código 10000002 da tabela 22 da TUSS foi inativado em "
            "30/06/2018.");
  EXPECT_EQ(f->NumeroGuia(), "C-7");
  EXPECT_EQ(f->SrcText(), "<ans:codigoProcedimento>10000002</ans:codigoProcedimento>");
  const auto codigo = lido.Guias()->GuiasConsulta()->GetItem(0)->DadosAtendimento()->Procedimento()->CodigoProcedimento();
  EXPECT_EQ(f->Line(), codigo.GetNode()->NodePosition().StartLine());
  EXPECT_EQ(f->LinePos(), codigo.GetNode()->NodePosition().StartLinePos());
  EXPECT_GT(f->Line(), 0);
  EXPECT_EQ(f->FilePos(), 0);
  EXPECT_TRUE(f->Solvers().empty());
}

TEST_F(CodeRules, ConsultationWithoutDateTableOrProcedureGetsNoCodeFinding) {
  // Each of these four consultations lacks one thing the code rule needs (a date, a procedure, the
  // whole attendance block, or a table with terms), and none gets a finding.
  Consulta semData;
  // A default Consulta has a date, so reset removes it.
  semData.data.reset();
  Consulta semProcedimento;
  semProcedimento.comProcedimento = false;
  Consulta semAtendimento;
  semAtendimento.comAtendimento = false;
  Consulta tabelaSemTermos;
  tabelaSemTermos.tabela = "98";
  for (const Consulta& c : {semData, semProcedimento, semAtendimento, tabelaSemTermos})
    EXPECT_EQ(NaConsulta<TProcedimentosCodigoValidation>(c, Tuss()), Findings{});
  // A default Consulta, by contrast, gets the valid text, trailing blank included.
  EXPECT_EQ(NaConsulta<TProcedimentosCodigoValidation>(Consulta{}, Tuss()),
            Findings{"S O código do procedimento está válido. "});
}

// ---- consultation value ------------------------------------------------------------------------------

TEST(ItemRules, ConsultationValueMustNotBeNegativeAndMustBeInCents) {
  struct Case {
    Opt valor;
    Findings expected;
  };
  // The consultation value is checked by the same procedure total rule class. Here it applies the
  // sign and decimals checks, with the sign finding before the decimals finding, and a whole
  // number such as 150 passes.
  const Case cases[] = {
      {"150.00", {"S O valor do procedimento está válido."}},
      {"150", {"S O valor do procedimento está válido."}},
      {"150.005",
       {"E O valor do procedimento deve ter apenas duas casas decimais. O valor encontrado foi 150.005, porém o "
        "esperado é 150.01. => 150.01"}},
      {"-1.234",
       {"E O valor do procedimento deve ser maior ou igual a zero. Valor informado: -1.234.",
        "E O valor do procedimento deve ter apenas duas casas decimais. O valor encontrado foi -1.234, porém o "
        "esperado é -1.23. => -1.23"}},
      {"-3", {"E O valor do procedimento deve ser maior ou igual a zero. Valor informado: -3."}},
      {std::nullopt, {}},
  };
  for (const Case& c : cases) {
    Consulta consulta;
    consulta.valor = c.valor;
    EXPECT_EQ(NaConsulta<TProcedimentosValorTotalValidation>(consulta), c.expected) << c.valor.value_or("(absent)");
  }
  // Without a procedure there is no value to check, so no findings result.
  Consulta semProcedimento;
  semProcedimento.comProcedimento = false;
  EXPECT_EQ(NaConsulta<TProcedimentosValorTotalValidation>(semProcedimento), Findings{});
}

// ---- lists -------------------------------------------------------------------------------------------

// Every family of a line, so that what holds for one list holds for all of them.
struct Familia {
  const char* nome;
  // Builds a new rule on each call, so every test run starts with an empty findings list.
  std::function<std::shared_ptr<IValidation>()> criar;
};

// Only the code rule captures the database; the other families need just the version.
std::vector<Familia> FamiliasDeProcedimentos(const std::shared_ptr<TTussDatabase>& tuss) {
  return {
      {"codigo", [tuss] { return Regra<TProcedimentosCodigoValidation>(kVersao, tuss); }},
      {"quantidade", [] { return Regra<TProcedimentosQuantidadeValidation>(kVersao); }},
      {"fator", [] { return Regra<TProcedimentosFatorReducaoAcrescimoValidation>(kVersao); }},
      {"unitario", [] { return Regra<TProcedimentosValorUnitarioValidation>(kVersao); }},
      {"total", [] { return Regra<TProcedimentosValorTotalValidation>(kVersao); }},
  };
}

std::vector<Familia> FamiliasDeDespesas(const std::shared_ptr<TTussDatabase>& tuss) {
  return {
      {"codigo", [tuss] { return Regra<TDespesasCodigoValidation>(kVersao, tuss); }},
      {"quantidade", [] { return Regra<TDespesasQuantidadeValidation>(kVersao); }},
      {"fator", [] { return Regra<TDespesasFatorReducaoAcrescimoValidation>(kVersao); }},
      {"unitario", [] { return Regra<TDespesasValorUnitarioValidation>(kVersao); }},
      {"total", [] { return Regra<TDespesasValorTotalValidation>(kVersao); }},
  };
}

// Both lists are present but empty. Each of the ten rules then reports exactly one success
// finding: it has no line, column or source text, names the list as empty, and marks the rule as
// validated.
TEST_F(CodeRules, AnEmptyListGetsOneNoItemsFindingFromEachRuleWithoutPosition) {
  Lido lido = Ler(Lote(kVersao, GuiaSpSadt("S-3", Procedimentos({}), Despesas({}), {})));
  auto guia = lido.Guias()->GuiasSpSadt()->GetItem(0);
  // Each family table is paired with the reason text its rules must give for an empty list.
  for (const auto& [familias, texto] :
       {std::pair{FamiliasDeProcedimentos(Tuss()), "Não há procedimentos na guia."},
        std::pair{FamiliasDeDespesas(Tuss()), "Não há despesas na guia."}}) {
    for (const Familia& familia : familias) {
      auto regra = familia.criar();
      guia->Accept(*regra);
      const auto& findings = *regra->ValidationMessages();
      ASSERT_EQ(findings.Count(), 1) << familia.nome;
      const auto* f = dynamic_cast<const TLoteGuiasValidationMessage*>(findings[0].get());
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(f->MsgType(), xml::mtSuccess);
      EXPECT_EQ(f->Reason(), texto) << familia.nome;
      EXPECT_EQ(f->NumeroGuia(), "S-3");
      EXPECT_EQ(f->Line(), 0);
      EXPECT_EQ(f->LinePos(), 0);
      EXPECT_EQ(f->SrcText(), "");
      EXPECT_TRUE(regra->Validated());
    }
  }
}

// A rule object serves every guide of the lote: a guide without the list leaves it empty and unrun.
TEST_F(CodeRules, AGuideWithoutTheListReportsNothingNotEvenThePreviousGuidesFindings) {
  // The item is bad in every field, so every rule of both families finds an error in guide S-1.
  Item ruim;
  ruim.quantidade = "0";
  ruim.fator = "0";
  ruim.unitario = "1.005";
  ruim.total = "7";
  ruim.codigo = "10000002";
  Lido lido = Ler(Lote(kVersao, GuiaSpSadt("S-1", Procedimentos({ruim}), Despesas({ruim}), {}) +
                                    GuiaSpSadt("S-2", {}, {}, {})));
  auto guias = lido.Guias()->GuiasSpSadt();
  for (const auto& familias : {FamiliasDeProcedimentos(Tuss()), FamiliasDeDespesas(Tuss())}) {
    for (const Familia& familia : familias) {
      auto regra = familia.criar();
      guias->GetItem(0)->Accept(*regra);
      EXPECT_TRUE(regra->ValidationMessages()->HasErrors()) << familia.nome;
      // The same rule object now visits S-2, which has neither list. A count of zero shows that
      // the errors from S-1 are no longer held.
      guias->GetItem(1)->Accept(*regra);
      EXPECT_EQ(regra->ValidationMessages()->Count(), 0) << familia.nome;
    }
  }
}

// Three items with only the middle one failing. The findings come one per item in document order,
// each pointing at its quantity element's line and trimmed XML.
TEST_F(CodeRules, FindingsOfAListComeItemByItemInDocumentOrderEachOnItsElement) {
  Item a, b, c;
  a.quantidade = "2";
  b.quantidade = "0";
  c.quantidade = "5";
  Lido lido = Ler(Lote(kVersao, GuiaSpSadt("S-1", Procedimentos({a, b, c}), {}, {})));
  auto regra = Regra<TProcedimentosQuantidadeValidation>(kVersao);
  auto guia = lido.Guias()->GuiasSpSadt()->GetItem(0);
  guia->Accept(*regra);
  const auto& findings = *regra->ValidationMessages();
  ASSERT_EQ(findings.Count(), 3);
  const auto itens = guia->ProcedimentosExecutados()->Procedimentos();
  for (int i = 0; i < 3; ++i) {
    auto node = itens->GetItem(i)->QuantidadeExecutada().GetNode();
    EXPECT_EQ(findings[i]->Line(), node->NodePosition().StartLine()) << i;
    EXPECT_EQ(findings[i]->SrcText(), TrimControls(node->Xml())) << i;
  }
  EXPECT_EQ(findings[0]->MsgType(), xml::mtSuccess);
  EXPECT_EQ(findings[1]->MsgType(), xml::mtError);
  EXPECT_EQ(findings[2]->MsgType(), xml::mtSuccess);
}

// In a fees guide, the procedure quantity rule reports the bad item. Each expense rule reports
// nothing and stays not validated, unlike the empty-list case in SP/SADT, where the rules report
// as validated.
TEST_F(CodeRules, FeesGuidesAreExaminedOnTheirProceduresAndNeverByTheExpenseRules) {
  Item item;
  item.quantidade = "0";
  Lido lido = Ler(Lote(kVersao, GuiaHonorarios("H-1", {item}, "10.00")));
  auto guia = lido.Guias()->GuiasHonorarios()->GetItem(0);
  auto quantidade = Regra<TProcedimentosQuantidadeValidation>(kVersao);
  guia->Accept(*quantidade);
  EXPECT_EQ(Curtos(*quantidade->ValidationMessages()),
            Findings{"E A quantidade informada de procedimentos deve ser maior que zero. Valor encontrado: 0."});
  for (const Familia& familia : FamiliasDeDespesas(Tuss())) {
    auto regra = familia.criar();
    guia->Accept(*regra);
    EXPECT_EQ(regra->ValidationMessages()->Count(), 0) << familia.nome;
    EXPECT_FALSE(regra->Validated()) << familia.nome;
  }
}

// In an internment summary, both the procedure and expense unit value rules report 1.005 as
// rounding to 1.01, just as they do for SP/SADT.
TEST_F(CodeRules, ResumoDeInternacaoIsExaminedLikeSpSadt) {
  Item item;
  item.unitario = "1.005";
  Lido lido = Ler(Lote(kVersao, GuiaInternacao("I-1", Procedimentos({item}), Despesas({item}), {})));
  auto guia = lido.Guias()->GuiasResumoInternacao()->GetItem(0);
  auto procedimentos = Regra<TProcedimentosValorUnitarioValidation>(kVersao);
  auto despesas = Regra<TDespesasValorUnitarioValidation>(kVersao);
  guia->Accept(*procedimentos);
  guia->Accept(*despesas);
  EXPECT_EQ(Curtos(*procedimentos->ValidationMessages()),
            Findings{"E O valor unitário do procedimento deve ter apenas duas casas decimais. O valor encontrado foi "
                     "1.005, porém o esperado é 1.01. => 1.01"});
  EXPECT_EQ(Curtos(*despesas->ValidationMessages()),
            Findings{"E O valor unitário da despesa deve ter apenas duas casas decimais. O valor encontrado foi "
                     "1.005, porém o esperado é 1.01. => 1.01"});
}

// Without a database, table 98 needs no look-up and gives no finding. Table 22 needs a look-up,
// and the rule throws EValidationException.
TEST(ItemRules, CodeRuleWithoutDatabaseFailsOnlyWhenItHasATermToLookUp) {
  Item item;
  item.tabela = "98";
  EXPECT_EQ(NaSpSadt<TProcedimentosCodigoValidation>(ComProcedimento(item)), Findings{});
  item.tabela = "22";
  EXPECT_THROW(NaSpSadt<TProcedimentosCodigoValidation>(ComProcedimento(item)), EValidationException);
}

// Both rules tried report Required as false, so they can be turned off.
TEST(ItemRules, EveryFamilyCanBeSwitchedOff) {
  EXPECT_FALSE(Regra<TProcedimentosQuantidadeValidation>(kVersao)->Required());
  EXPECT_FALSE(Regra<TDespesasValorTotalValidation>(kVersao)->Required());
}

}  // namespace
}  // namespace vexo::tiss::validation
