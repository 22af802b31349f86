/*
 * Tests the monitoring-guide validation rules, each named by a field code such as "050". String
 * helpers build guide XML, the fixture binds it into a file, one rule is run, and the test
 * compares the reasons it reports. Campo runs a single rule over one or more guides, checks that
 * the document text is unchanged and that every finding carries that rule's field code. Conferir
 * feeds tables of cases through Campo and appends the operator guide number to each guide. Some
 * tests build a rule directly to inspect a finding's line, source text and solver, then run the
 * solver and read the changed model back.
 */
#include "tiss/validation/monitoramento_valores.h"

#include <gtest/gtest.h>

#include "monitoramento_fixture.h"

namespace vexo::tiss::validation {
namespace {

using namespace mteste;

// Conferir appends kNumero after every guide body, so the guide-number element always comes last
// in the guide. kRealizacao gives the date of realisation that the lookup rules 064, 065, 066 and
// 078 need. Cases written without it expect no findings from those rules.
const std::string kNumero = E("numeroGuia_operadora", "OP-1");
const std::string kRealizacao = E("dataRealizacao", "2023-01-05");

// Snapshots the document text, runs the rule, and compares the text again afterwards. This proves
// that reporting never edits the document; only a solver may do that. The findings are returned so
// callers can look at Reason, SrcText, Line and Fixes.
std::vector<TAchado> Campo(const std::string& campo, const std::vector<std::string>& guias) {
  auto arquivo = Vincular(Arquivo(guias));
  const std::string antes = Documento(arquivo);
  auto achados = Rodar(CampoRow(campo), arquivo, Contexto(arquivo));
  EXPECT_EQ(Documento(arquivo), antes) << "rule " << campo << " changed the document";
  // A finding under another field code would mean the row ran more than its own rule.
  for (const auto& a : achados) EXPECT_EQ(a.Campo, campo);
  return achados;
}

// Wraps a single guide so a file with one guide can be checked.
std::vector<TAchado> Campo(const std::string& campo, const std::string& guia) {
  return Campo(campo, std::vector<std::string>{guia});
}

// One table row: nome labels the trace, campo is the rule code and guia is the guide body without
// its number. razoes lists the expected reasons in order, and an empty list means the rule must
// stay silent.
struct Caso {
  const char* nome;
  std::string campo;
  std::string guia;
  std::vector<std::string> razoes;
};

void Conferir(const std::vector<Caso>& casos) {
  for (const auto& c : casos) {
    // Names the failing case, because a single Conferir call runs many cases through the same
    // expectation.
    SCOPED_TRACE(std::string(c.nome) + " (" + c.campo + ")");
    EXPECT_EQ(Razoes(Campo(c.campo, c.guia + kNumero)), c.razoes);
  }
}

// Valores("") still yields an empty valoresGuia block, which the "absent" cases use to show that a
// missing element inside an existing block is not reported.
std::string Valores(const std::string& elementos) {
  return "\n        <ans:valoresGuia>" + elementos + "\n        </ans:valoresGuia>";
}

// One procedures entry: identification by code (or group), then the other elements given.
std::string Entrada(const std::string& tabela, const std::string& codigo, const std::string& resto = "",
                    const char* tipoCodigo = "codigoProcedimento") {
  // tipoCodigo switches the identification between a procedure code and a procedure group, as
  // Grupo does. resto goes after identProcedimento, so values and package items sit inside the
  // same procedimentos entry.
  return "\n        <ans:procedimentos>\n          <ans:identProcedimento><ans:codigoTabela>" + tabela +
         "</ans:codigoTabela><ans:Procedimento><ans:" + tipoCodigo + ">" + codigo + "</ans:" + tipoCodigo +
         "></ans:Procedimento></ans:identProcedimento>" + resto + "\n        </ans:procedimentos>";
}

std::string Grupo(const std::string& tabela, const std::string& grupo) {
  return Entrada(tabela, grupo, "", "grupoProcedimento");
}

// Alias for the fixture's E, so that value elements read clearly in the tables.
std::string Valor(const std::string& nome, const std::string& valor) { return E(nome, valor); }

// ---- values of the guide ---------------------------------------------------------------------------------

const std::string k050 =
    "O valor total informado da guia deve ser igual à soma dos valores informados de procedimentos ou itens "
    "assistenciais. O valor %1 foi encontrado, porém o esperado é %2.";

// Fills the first %1 with the value found and, only when the template has a %2, fills it with the
// expected value. The template must contain %1: otherwise find returns npos and
// std::string::replace throws std::out_of_range.
std::string Com(std::string texto, const std::string& achado, const std::string& esperado = "") {
  texto.replace(texto.find("%1"), 2, achado);
  if (texto.find("%2") != std::string::npos) texto.replace(texto.find("%2"), 2, esperado);
  return texto;
}

TEST(MonitoramentoValores, InformedTotalIsTheRoundedSumOfTheEntries) {
  // Three entries of 33.333 sum to 99.999. Because a total of 100.00 passes, the sum is rounded to
  // two decimals before the comparison, while 100.01 is reported with "100.00" as the expected
  // value.
  const std::string tres = Entrada("22", "1", Valor("valorInformado", "33.333")) +
                           Entrada("22", "2", Valor("valorInformado", "33.333")) +
                           Entrada("22", "3", Valor("valorInformado", "33.333"));
  // The other rows show the number formats. "1234.5" is quoted as "1234.50" next to 1000.00 +
  // 234.56 = 1234.56, with no thousands grouping. An entry with no value, or with "dez", adds 0,
  // so 10 + 0 matches 10. With no total, or no value block, nothing is checked.
  Conferir({
      {"99.999 rounds to 100.00", "050", Valores(Valor("valorTotalInformado", "100.00")) + tres, {}},
      {"100.01", "050", Valores(Valor("valorTotalInformado", "100.01")) + tres, {Com(k050, "100.01", "100.00")}},
      {"no grouping, two decimals",
       "050",
       Valores(Valor("valorTotalInformado", "1234.5")) + Entrada("22", "1", Valor("valorInformado", "1000.00")) +
           Entrada("22", "2", Valor("valorInformado", "234.56")),
       {Com(k050, "1234.50", "1234.56")}},
      {"no entries, zero", "050", Valores(Valor("valorTotalInformado", "0")), {}},
      {"no entries, five", "050", Valores(Valor("valorTotalInformado", "5")), {Com(k050, "5.00", "0.00")}},
      {"entry without value counts nothing",
       "050",
       Valores(Valor("valorTotalInformado", "10")) + Entrada("22", "1", Valor("valorInformado", "10")) +
           Entrada("22", "2"),
       {}},
      {"a value that is no number counts 0",
       "050",
       Valores(Valor("valorTotalInformado", "10")) + Entrada("22", "1", Valor("valorInformado", "10")) +
           Entrada("22", "2", Valor("valorInformado", "dez")),
       {}},
      {"no total",
       "050",
       Valores(Valor("valorProcessado", "1")) + Entrada("22", "1", Valor("valorInformado", "10")),
       {}},
      {"no value block", "050", Entrada("22", "1", Valor("valorInformado", "10")), {}},
  });
}

TEST(MonitoramentoValores, SumFixWritesTheExpectedAmount) {
  // The entry of 99.999 rounds to 100.00, so the total of 100.01 is wrong by one cent and must
  // offer a single fix.
  auto arquivo = Vincular(Arquivo({Valores(Valor("valorTotalInformado", "100.01")) +
                                   Entrada("22", "1", Valor("valorInformado", "99.999")) + kNumero}));
  // The rule is built from its row and visits the first guide directly, so the raw finding can be
  // inspected rather than the summary that Campo returns.
  auto regra = BuildRule(Linha(CampoRow("050")), Contexto(arquivo));
  GuiasMonitoramentoDoArquivo(arquivo)[0]->Accept(*regra);
  ASSERT_EQ(regra->ValidationMessages()->Count(), 1);
  const auto& achado = (*regra->ValidationMessages())[0];
  EXPECT_EQ(achado->SrcText(), "<ans:valorTotalInformado>100.01</ans:valorTotalInformado>");
  // 18 is the line that holds valorTotalInformado in the text the fixture writes for this guide.
  EXPECT_EQ(achado->Line(), 18);
  ASSERT_EQ(achado->Solvers().size(), 1u);
  EXPECT_EQ(achado->Solvers()[0]->Description(), "Alterar o valor para 100.00");
  // Running the solver writes the rounded expected sum into the bound model, which is read back
  // through the guide's value block.
  achado->Solvers()[0]->Solve();
  EXPECT_EQ(arquivo->OperadoraParaAns()
                ->GuiasMonitoramento()
                ->GetItem(0)
                ->ValoresGuia()
                ->ValorTotalInformado()
                .GetNode()
                ->Text(),
            "100.00");
}

TEST(MonitoramentoValores, SuppliersAndCoPaymentTotalsAreSumsOfTheirEntries) {
  const std::string k060 =
      "O valor total pago diretamente aos fornecedores deve ser igual à soma do campo Valor pago diretamente ao "
      "fornecedor (campo 074) dos procedimentos ou itens assistenciais do mesmo lançamento. O valor %1 foi "
      "encontrado, porém o esperado é %2.";
  const std::string k084 =
      "O valor total de coparticipação deve ser igual à soma do valor de coparticipação (campo 085) dos procedimentos "
      "ou itens assistenciais do mesmo lançamento. O valor %1 foi encontrado, porém o esperado é %2.";
  // Supplier values sum to 1.10 + 2.20 = 3.30 and co-payments to 0.50 + 0.25 = 0.75. Each total is
  // checked against its own column.
  const std::string entradas =
      Entrada("22", "1", Valor("valorPagoFornecedor", "1.10") + Valor("valorCoParticipacao", "0.50")) +
      Entrada("22", "2", Valor("valorPagoFornecedor", "2.20") + Valor("valorCoParticipacao", "0.25"));
  // "3.3001" is reported even though both numbers print as "3.30": the total is compared as read,
  // and only the quoted text is rounded. The negative co-payment "-0.75" fails against 0.75, so
  // the sign counts.
  Conferir({
      {"suppliers equal", "060", Valores(Valor("valorPagoFornecedores", "3.30")) + entradas, {}},
      {"suppliers differ",
       "060",
       Valores(Valor("valorPagoFornecedores", "3.3001")) + entradas,
       {Com(k060, "3.30", "3.30")}},
      {"co-payment equal", "084", Valores(Valor("valorTotalCoParticipacao", "0.75")) + entradas, {}},
      {"co-payment differs",
       "084",
       Valores(Valor("valorTotalCoParticipacao", "-0.75")) + entradas,
       {Com(k084, "-0.75", "0.75")}},
  });
  // Both totals are set to 9 in the same block. Each rule reports only its own total and offers
  // the fix with its own sum.
  for (const std::string campo : {"060", "084"}) {
    const auto achados =
        Campo(campo, Valores(Valor("valorPagoFornecedores", "9") + Valor("valorTotalCoParticipacao", "9")) + entradas +
                         kNumero);
    ASSERT_EQ(achados.size(), 1u);
    EXPECT_EQ(achados[0].Fixes,
              std::vector<std::string>{campo == "060" ? "Alterar o valor para 3.30" : "Alterar o valor para 0.75"});
  }
}

TEST(MonitoramentoValores, PaidAndProcessedValuesAreNotNegative) {
  struct Regra {
    std::string campo;
    std::string elemento;
    std::string texto;
  };
  // Rules 051 to 058 and 061 share one shape: a single value-block element that must not be
  // negative.
  const Regra regras[] = {
      {"051", "valorProcessado", "O valor total processado pela operadora deve ser igual ou maior que zero."},
      {"052", "valorTotalPagoProcedimentos", "O valor total pago de procedimentos deve ser igual ou maior que zero."},
      {"053", "valorTotalDiarias", "O valor total pago de diárias deve ser igual ou maior que zero."},
      {"054", "valorTotalTaxas", "O valor total pago de taxas e aluguéis deve ser igual ou maior que zero."},
      {"055", "valorTotalMateriais", "O valor total pago de materiais deve ser igual ou maior que zero."},
      {"056", "valorTotalOPME", "O valor total pago de OPME deve ser igual ou maior que zero."},
      {"057", "valorTotalMedicamentos", "O valor total pago de medicamentos deve ser igual ou maior que zero."},
      {"058", "valorGlosaGuia", "O valor total de glosa deve ser igual ou maior que zero."},
      {"061", "valorTotalTabelaPropria",
       "O valor total pago em tabela própria da operadora deve ser igual ou maior que zero."},
  };
  for (const auto& r : regras) {
    // The reason appends the found value formatted with two decimals ("-1234.5" becomes
    // "-1234.50"). Zero passes, while text that is not a number and a missing element are both
    // ignored.
    Conferir({
        {"minus one cent",
         r.campo,
         Valores(Valor(r.elemento, "-0.01")),
         {r.texto + " Porém o valor -0.01 foi encontrado."}},
        {"minus 1234.5",
         r.campo,
         Valores(Valor(r.elemento, "-1234.5")),
         {r.texto + " Porém o valor -1234.50 foi encontrado."}},
        {"zero", r.campo, Valores(Valor(r.elemento, "0")), {}},
        {"no number", r.campo, Valores(Valor(r.elemento, "x")), {}},
        {"absent", r.campo, Valores(""), {}},
    });
  }
  // The finding quotes the element as written ("-3"), and no fix is offered, since there is no
  // single right amount for a negative total.
  const auto achados = Campo("058", Valores(Valor("valorGlosaGuia", "-3")) + kNumero);
  ASSERT_EQ(achados.size(), 1u);
  EXPECT_EQ(achados[0].SrcText, "<ans:valorGlosaGuia>-3</ans:valorGlosaGuia>");
  EXPECT_TRUE(achados[0].Fixes.empty());
}

// The first of the two 059 reasons: the paid total against the sum of the block's fields 052 to
// 057. The \r\n line breaks are part of the expected text.
const std::string k059Parcelas =
    "O valor total pago ao prestador deve ser igual à soma dos dos valores dos campos abaixo no mesmo lançamento: \r\n"
    "  - Valor total pago dos procedimentos (052)\r\n"
    "  - Valor total de diárias (053)\r\n"
    "  - Valor total de taxas (054)\r\n"
    "  - Valor total de materiais (055)\r\n"
    "  - Valor total de OPME (056)\r\n"
    "  - Valor total de medicamentos (057)\r\n"
    "O valor %1 foi encontrado, porém o esperado é %2.";
// The second 059 reason: the paid total against the sum of the entries' paid values (field 073).
const std::string k059Procedimentos =
    "O valor total pago ao prestador deve ser igual à soma do campo Valor pago ao prestador executante ou "
    "reembolsado ao beneficiário (campo 073) dos procedimentos ou itens assistenciais do mesmo lançamento. O valor %1 "
    "foi encontrado, porém o esperado é %2.";

TEST(MonitoramentoValores, PaidTotalChecksBothSumsOnItsOwn) {
  // 30 + 5 + 5 + 4 + 3 + 3 = 50 across the six parts. pagos40 sums to 30 + 10 = 40 and pagos50 to
  // 30 + 20 = 50.
  const std::string parcelas50 = Valor("valorTotalPagoProcedimentos", "30") + Valor("valorTotalDiarias", "5") +
                                 Valor("valorTotalTaxas", "5") + Valor("valorTotalMateriais", "4") +
                                 Valor("valorTotalOPME", "3") + Valor("valorTotalMedicamentos", "3");
  const std::string pagos40 =
      Entrada("22", "1", Valor("valorPagoProc", "30")) + Entrada("22", "2", Valor("valorPagoProc", "10"));
  const std::string pagos50 =
      Entrada("22", "1", Valor("valorPagoProc", "30")) + Entrada("22", "2", Valor("valorPagoProc", "20"));
  // Each sum is judged separately. With 60 against parts of 50 and entries of 40, both reasons
  // appear, parts first. Missing parts count as zero, so 30 with only field 052 and one entry of
  // 30 passes. Without valorPagoGuia nothing is checked.
  Conferir({
      {"both sums agree", "059", Valores(Valor("valorPagoGuia", "50.00") + parcelas50) + pagos50, {}},
      {"entries differ",
       "059",
       Valores(Valor("valorPagoGuia", "50.00") + parcelas50) + pagos40,
       {Com(k059Procedimentos, "50.00", "40.00")}},
      {"both differ",
       "059",
       Valores(Valor("valorPagoGuia", "60") + parcelas50) + pagos40,
       {Com(k059Parcelas, "60.00", "50.00"), Com(k059Procedimentos, "60.00", "40.00")}},
      {"absent parts count nothing",
       "059",
       Valores(Valor("valorPagoGuia", "30") + Valor("valorTotalPagoProcedimentos", "30")) +
           Entrada("22", "1", Valor("valorPagoProc", "30")),
       {}},
      {"no paid total", "059", Valores(parcelas50) + pagos40, {}},
  });
  // Each of the two findings carries its own fix, holding the sum it was compared with.
  const auto achados = Campo("059", Valores(Valor("valorPagoGuia", "60") + parcelas50) + pagos40 + kNumero);
  ASSERT_EQ(achados.size(), 2u);
  EXPECT_EQ(achados[0].Fixes, std::vector<std::string>{"Alterar o valor para 50.00"});
  EXPECT_EQ(achados[1].Fixes, std::vector<std::string>{"Alterar o valor para 40.00"});
}

TEST(MonitoramentoValores, GuideWithoutValueBlockGetsNothingAndKeepsWithoutIt) {
  // An entry with a negative value does not lead any value-block rule to report. Because Campo
  // checks the document text, this also shows that no rule creates the missing block.
  for (const std::string campo :
       {"050", "051", "052", "053", "054", "055", "056", "057", "058", "059", "060", "061", "084"}) {
    SCOPED_TRACE(campo);
    EXPECT_TRUE(Campo(campo, Entrada("22", "1", Valor("valorInformado", "-1")) + kNumero).empty());
  }
}

// The guide tree reads each guide's entries once for all its rules: what it read of one guide, or of a
// guide in an earlier run, never stands for another reading.
TEST(MonitoramentoValores, GuideTreeReadsEachGuideAfreshInEveryRun) {
  // Both guides state a total of 10. The first has one entry of 10, which agrees, and the second
  // one entry of 7, which differs.
  auto arquivo = Vincular(Arquivo({Valores(Valor("valorTotalInformado", "10")) +
                                       Entrada("22", "1", Valor("valorInformado", "10")) + kNumero,
                                   Valores(Valor("valorTotalInformado", "10")) +
                                       Entrada("22", "2", Valor("valorInformado", "7")) + kNumero}));
  const auto guias = GuiasMonitoramentoDoArquivo(arquivo);
  // Builds the whole guide rule tree rather than one field rule, so every rule shares the tree's
  // single reading of each guide.
  auto arvore = BuildRule(Linha("tiss.monitoramento.loteguias.guia"), Contexto(arquivo));
  // Collects the 050 reasons after each visit, in the order of the guides given. Expecting exactly
  // one reason per failing guide also shows that the messages read after a visit belong to that
  // visit only.
  const auto razoes050 = [&](const std::vector<std::shared_ptr<IGuiaMonitoramento>>& visitadas) {
    std::vector<std::string> razoes;
    for (const auto& guia : visitadas) {
      guia->Accept(*arvore);
      for (const auto& a : Achados(*arvore->ValidationMessages()))
        if (a.Campo == "050") razoes.push_back(a.Reason);
    }
    return razoes;
  };
  EXPECT_EQ(razoes050(guias), (std::vector<std::string>{Com(k050, "10.00", "7.00")}));

  // Edits the model between runs. Guide 0 drops to 4 and now fails, while guide 1 gains an entry
  // of 3 and passes with 7 + 3 = 10. A stale reading would keep the old result.
  guias[0]->Procedimentos()->GetItem(0)->ValorInformado().SetValue(4);
  guias[1]->Procedimentos()->Add()->ValorInformado().SetValue(3);
  EXPECT_EQ(razoes050(guias), (std::vector<std::string>{Com(k050, "10.00", "4.00")}));
  // The same guide again, right after its last visit.
  guias[1]->Procedimentos()->Delete(1);
  EXPECT_EQ(razoes050({guias[1]}), (std::vector<std::string>{Com(k050, "10.00", "7.00")}));
}

// A package item with table, code and quantity. It is passed to Entrada as resto, so it sits
// inside the entry.
std::string Item(const std::string& tabela, const std::string& codigo, const std::string& quantidade) {
  return "\n          <ans:detalhePacote><ans:codigoTabela>" + tabela + "</ans:codigoTabela><ans:codigoProcedimento>" +
         codigo + "</ans:codigoProcedimento><ans:quantidade>" + quantidade + "</ans:quantidade></ans:detalhePacote>";
}

// ---- procedure and item entries --------------------------------------------------------------------------

TEST(MonitoramentoProcedimentos, TableCodeIsATermOfTable87OnTheDateOfRealisation) {
  // 064 checks the entry's table code against table 87 on the date of realisation. Without that
  // date, even the unknown code 99 is not reported.
  Conferir({
      {"in force", "064", kRealizacao + Entrada("22", "1"), {}},
      {"not yet in force",
       "064",
       kRealizacao + Entrada("63", "1"),
       {"O código da tabela está inválido. O termo de código 63 da tabela 87 da TUSS entrará em vigência somente em "
        "01/01/2024."}},
      {"unknown",
       "064",
       kRealizacao + Entrada("99", "1"),
       {"O código da tabela está inválido. O termo de código 99 da tabela 87 da TUSS não foi localizado no componente "
        "de representação de conceitos em saúde do padrão TISS."}},
      {"no date of realisation", "064", Entrada("99", "1"), {}},
  });
}

TEST(MonitoramentoProcedimentos, GroupCodeIsNotForOwnTablesIsInForceAndComesOncePerGuide) {
  const std::string proprio =
      "Quando for utilizado código próprio da operadora, a forma de envio do procedimento ou item assistencial deve "
      "ser individualizada.";
  const std::string repetido =
      "O grupo de procedimento 045 está repetido nesse lançamento. Não pode haver, em um mesmo lançamento, repetição "
      "de grupo de procedimento ou item assistencial.";
  // Own tables (98, 00 and 90 here) are reported before any lookup. Repetition of a group is
  // counted across tables: 045 in table 22 and again in table 19 gives one reason, at the second
  // occurrence. An own table that also repeats gives both reasons in that order, and procedure
  // codes are ignored by this rule.
  Conferir({
      {"in force", "065", kRealizacao + Grupo("22", "045"), {}},
      {"own table", "065", kRealizacao + Grupo("98", "045"), {proprio}},
      {"own table 00", "065", kRealizacao + Grupo("00", "045"), {proprio}},
      {"unknown group",
       "065",
       kRealizacao + Grupo("22", "050"),
       {"O código do grupo do procedimento está inválido. O termo de código 050 da tabela 63 da TUSS não foi "
        "localizado no componente de representação de conceitos em saúde do padrão TISS."}},
      {"inactivated group",
       "065",
       kRealizacao + Grupo("22", "047"),
       {"O código do grupo do procedimento está inválido. O termo de código 047 da tabela 63 da TUSS foi inativado "
        "em 31/12/2020."}},
      {"repeated: the second only",
       "065",
       kRealizacao + Grupo("22", "045") + Grupo("22", "046") + Grupo("19", "045"),
       {repetido}},
      {"own table and repeated, in that order",
       "065",
       kRealizacao + Grupo("22", "045") + Grupo("90", "045"),
       {proprio, repetido}},
      {"codes are not groups", "065", kRealizacao + Entrada("22", "10101012") + Entrada("22", "10101012"), {}},
      {"no date of realisation", "065", Grupo("98", "050"), {}},
  });
  // The same group in two guides is no repetition.
  EXPECT_TRUE(Campo("065", std::vector<std::string>{kRealizacao + Grupo("22", "045"), kRealizacao + Grupo("22", "045")})
                  .empty());
}

TEST(MonitoramentoProcedimentos, ProcedureCodeIsInForceInTable64AndComesOncePerTable) {
  const std::string repetido =
      "O código de procedimento 10101012 da tabela 22 está repetido nesse lançamento. Não pode haver, em um mesmo "
      "lançamento, repetição de códigos de procedimento ou item assistencial da mesma tabela de referência.";
  // Unlike groups, codes repeat only within one table: 10101012 in 22 and in 98 passes. Tables 98
  // and 00 are not looked up at all, and groups are ignored by this rule.
  Conferir({
      {"in force", "066", kRealizacao + Entrada("22", "10101012") + Entrada("19", "40302016"), {}},
      {"consolidated",
       "066",
       kRealizacao + Entrada("22", "30000001"),
       {"O código do procedimento está inválido. O termo de código 30000001 da tabela 22 da TUSS deverá ser enviado "
        "de forma consolidada, através do código de grupo 045 (de acordo com a tabela de domínio nº 64)."}},
      {"ended",
       "066",
       kRealizacao + Entrada("22", "30000002"),
       {"O código do procedimento está inválido. O termo de código 30000002 da tabela 22 da TUSS foi inativado em "
        "30/06/2022."}},
      {"unknown",
       "066",
       kRealizacao + Entrada("18", "99"),
       {"O código do procedimento está inválido. O termo de código 99 da tabela 18 da TUSS não foi localizado no "
        "componente de representação de conceitos em saúde do padrão TISS."}},
      {"own tables are not looked up", "066", kRealizacao + Entrada("98", "XYZ") + Entrada("00", "XYZ"), {}},
      {"same code in two tables", "066", kRealizacao + Entrada("22", "10101012") + Entrada("98", "10101012"), {}},
      {"same code twice in one table",
       "066",
       kRealizacao + Entrada("22", "10101012") + Entrada("22", "10101012"),
       {repetido}},
      {"groups are not codes", "066", kRealizacao + Grupo("22", "045") + Grupo("22", "045"), {}},
      {"no date of realisation", "066", Entrada("18", "99") + Entrada("18", "99"), {}},
  });
  // The finding points at the codigoProcedimento element; 19 is its line in the text the fixture
  // writes for this guide.
  const auto achados = Campo("066", kRealizacao + Entrada("18", "99") + kNumero);
  ASSERT_EQ(achados.size(), 1u);
  EXPECT_EQ(achados[0].SrcText, "<ans:codigoProcedimento>99</ans:codigoProcedimento>");
  EXPECT_EQ(achados[0].Line, 19);
}

TEST(MonitoramentoProcedimentos, EntryQuantitiesAndValuesQuoteTheTextAsWritten) {
  // Entry values are quoted exactly as written ("0.0000", "-1.5000", "-2"), unlike the block
  // totals. Quantity 070 must be above zero and reports non-numbers, while the other fields accept
  // zero. Each failing entry yields its own finding, in document order.
  Conferir({
      {"zero quantity",
       "070",
       Entrada("22", "1", Valor("quantidadeInformada", "0.0000")),
       {"O valor da quantidade informada de procedimentos deve ser maior que zero. Porém o valor 0.0000 foi "
        "encontrado."}},
      {"quantity that is no number",
       "070",
       Entrada("22", "1", Valor("quantidadeInformada", "um")),
       {"O valor da quantidade informada de procedimentos deve ser maior que zero. Porém o valor um foi encontrado."}},
      {"positive quantity", "070", Entrada("22", "1", Valor("quantidadeInformada", "0.0001")), {}},
      {"informed value",
       "071",
       Entrada("22", "1", Valor("valorInformado", "-0.01")),
       {"O valor informado do procedimento deve ser maior ou igual a zero. Porém o valor -0.01 foi encontrado."}},
      {"informed zero", "071", Entrada("22", "1", Valor("valorInformado", "0")), {}},
      {"paid quantity",
       "072",
       Entrada("22", "1", Valor("quantidadePaga", "-1.5000")),
       {"A quantidade paga de procedimentos deve ser maior ou igual a zero. Porém o valor -1.5000 foi encontrado."}},
      {"paid value",
       "073",
       Entrada("22", "1", Valor("valorPagoProc", "-0.01")),
       {"O valor pago do procedimento deve ser maior ou igual a zero. Porém o valor -0.01 foi encontrado."}},
      {"supplier value",
       "074",
       Entrada("22", "1", Valor("valorPagoFornecedor", "-0.01")),
       {"O valor pago diretamente ao fornecedor deve ser maior ou igual a zero. Porém o valor -0.01 foi "
        "encontrado."}},
      {"co-payment",
       "085",
       Entrada("22", "1", Valor("valorCoParticipacao", "-2")),
       {"O valor da coparticipação deve ser maior ou igual a zero. Porém o valor -2 foi encontrado."}},
      {"each entry on its own",
       "073",
       Entrada("22", "1", Valor("valorPagoProc", "-1")) + Entrada("22", "2", Valor("valorPagoProc", "1")) +
           Entrada("22", "3", Valor("valorPagoProc", "-3")),
       {"O valor pago do procedimento deve ser maior ou igual a zero. Porém o valor -1 foi encontrado.",
        "O valor pago do procedimento deve ser maior ou igual a zero. Porém o valor -3 foi encontrado."}},
      {"absent", "070", Entrada("22", "1"), {}},
  });
}

TEST(MonitoramentoProcedimentos, EntriesWithoutIdentificationAreSkippedAndNotCompleted) {
  // One entry with no identProcedimento at all.
  const std::string semIdent = "\n        <ans:procedimentos>" + Valor("valorInformado", "1") + "</ans:procedimentos>";
  // One entry whose identification has a table code but no Procedimento element, plus one package
  // item.
  const std::string semProcedimento =
      "\n        <ans:procedimentos><ans:identProcedimento><ans:codigoTabela>98</ans:codigoTabela>"
      "</ans:identProcedimento>" +
      Item("22", "1", "1") + "</ans:procedimentos>";
  // Every identification and package rule skips the entry without identification. Because Campo
  // compares the document text, this also proves that no rule fills in missing elements.
  for (const std::string campo : {"064", "065", "066", "077", "078", "079"}) {
    SCOPED_TRACE(campo);
    // Campo checks that the document stays as it was.
    EXPECT_TRUE(Campo(campo, kRealizacao + semIdent + kNumero).empty());
  }
  EXPECT_TRUE(Campo("065", kRealizacao + semProcedimento + kNumero).empty());
  EXPECT_TRUE(Campo("066", kRealizacao + semProcedimento + kNumero).empty());
  EXPECT_TRUE(Campo("064", kRealizacao + semProcedimento + kNumero).empty());
  // The package rules need the table code only: the item is looked up.
  EXPECT_EQ(Campo("078", kRealizacao + semProcedimento + kNumero).size(), 1u);
}

TEST(MonitoramentoProcedimentos, SupplierCnpjCheckDigits) {
  // 075 checks the check digits of the supplier CNPJ. A missing element is not reported.
  Conferir({
      {"valid", "075", Entrada("22", "1", Valor("CNPJFornecedor", kCnpjValido)), {}},
      {"wrong",
       "075",
       Entrada("22", "1", Valor("CNPJFornecedor", "11.222.333/0001-81")),
       {"O CNPJ do fornecedor do item assistencial está inválido. Valor encontrado: 11.222.333/0001-81."}},
      {"absent", "075", Entrada("22", "1"), {}},
  });
}

// ---- packages ------------------------------------------------------------------------------------------

const std::string kSoPacotes =
    "Pacotes só deverão ser informados quando o campo 064 for igual a 90 ou 98. Quantidade de pacote(s) "
    "encontrado(s): ";

TEST(MonitoramentoPacotes, PackagesOutsideTables90And98AreReportedOncePerRuleAndNotExamined) {
  // An entry in table 22 holds two package items that would each fail, with table 21 and a
  // quantity of -1.
  const std::string entrada = Entrada("22", "1", Item("21", "X", "-1") + Item("21", "X", "-1"));
  for (const std::string campo : {"077", "078", "079"}) {
    SCOPED_TRACE(campo);
    // Each package rule reports the entry once, with the item count "2" appended, and points at
    // the first detalhePacote. The items themselves are never examined.
    const auto achados = Campo(campo, kRealizacao + entrada + kNumero);
    ASSERT_EQ(achados.size(), 1u);
    EXPECT_EQ(achados[0].Reason, kSoPacotes + "2");
    EXPECT_EQ(achados[0].SrcText.rfind("<ans:detalhePacote>", 0), 0u) << achados[0].SrcText;
    EXPECT_EQ(achados[0].Line, 20);
  }
}

TEST(MonitoramentoPacotes, ItemsOfOwnPackagesAreExaminedOneByOne) {
  // Package in table 90 with items that test each rule. 21/A has a wrong table, P1 appears twice
  // in table 00, 99999999 is unknown in table 22, and 40301010 has a quantity of -1.
  const std::string pacote = Entrada("90", "PCT",
                                     Item("21", "A", "1") + Item("00", "P1", "1") + Item("00", "P1", "1") +
                                         Item("22", "99999999", "1") + Item("22", "40301010", "-1"));
  const std::string tabela077 =
      "O código da tabela do item do pacote deve ser preenchido com um dos seguintes códigos possíveis: \"00\", "
      "\"18\", \"19\", \"20\" ou \"22\".";
  // 077 reports only the table-21 item. 078 reports the repeated P1 first and the unknown code
  // second, and 079 reports only the -1 quantity. Repetition is counted per package, so P1 in
  // packages A and B passes, and entries without items pass.
  Conferir({
      {"tables", "077", kRealizacao + pacote, {tabela077}},
      {"codes",
       "078",
       kRealizacao + pacote,
       {"O código de procedimento P1 da tabela 00 está repetido no pacote. Não pode haver, em um mesmo pacote, "
        "repetição de códigos de procedimento ou item assistencial da mesma tabela de referência (campo 077).",
        "O código do procedimento que compõe o pacote está inválido. O termo de código 99999999 da tabela 22 da TUSS "
        "não foi localizado no componente de representação de conceitos em saúde do padrão TISS."}},
      {"quantities",
       "079",
       kRealizacao + pacote,
       {"A quantidade do procedimento ou item assistencial que compõe o pacote deve ser maior ou igual a zero. Porém o "
        "valor -1 foi encontrado."}},
      {"the same item in two packages is no repetition",
       "078",
       kRealizacao + Entrada("98", "A", Item("00", "P1", "1")) + Entrada("98", "B", Item("00", "P1", "1")),
       {}},
      {"entries without items", "077", kRealizacao + Entrada("22", "1") + Entrada("90", "2"), {}},
  });
}

TEST(MonitoramentoPacotes, CodeRuleNeedsTheDateOfRealisationTheOthersDoNot) {
  const std::string entrada = Entrada("22", "1", Item("21", "X", "-1"));
  // Without a date of realisation, 078 stays silent even about a package in the wrong table, while
  // 077 and 079 still report it with count 1.
  EXPECT_TRUE(Campo("078", entrada + kNumero).empty());
  EXPECT_EQ(Razoes(Campo("077", entrada + kNumero)), std::vector<std::string>{kSoPacotes + "1"});
  EXPECT_EQ(Razoes(Campo("079", entrada + kNumero)), std::vector<std::string>{kSoPacotes + "1"});
}

}  // namespace
}  // namespace vexo::tiss::validation
