/*
 * Tests the per-field monitoring guide rules, each looked up by its code and run on a single guide
 * built with the fixture helpers. Campo binds a one-guide file and runs one field rule. It then
 * checks that the document text is unchanged and that every finding carries that rule's code.
 * Conferir and Presencas compare the returned reasons against tables of cases. Some tests build
 * the whole guide tree instead, so the reference date and competence are read from the file header
 * rather than passed in. Expected Line and LinePos values follow the layout the fixture gives each
 * guide and its elements.
 */
#include "tiss/validation/monitoramento_guias.h"

#include <gtest/gtest.h>

#include <cmath>

#include "monitoramento_fixture.h"

namespace vexo::tiss::validation {
namespace {

using namespace mteste;

// Operator guide number appended to most guides, so findings can report the guide as "OP-1" and
// have a position to point at.
const std::string kNumero = E("numeroGuia_operadora", "OP-1");

// Runs the field rule `campo` on the one guide of a file of `versao`; the document must not change.
std::vector<TAchado> Campo(const std::string& campo, const std::string& guia, const std::string& versao = "3.03.03",
                           xml::TDate dataAtual = 0, const std::string& competencia = "") {
  // The guide is wrapped in a file of the given version and bound before any rule sees it.
  auto arquivo = Vincular(Arquivo({guia}, versao));
  // Snapshot taken before the rule runs, so the check after it proves the rule only read. A rule
  // that created missing elements while looking for them would fail here.
  const std::string antes = Documento(arquivo);
  // A dataAtual of 0 and an empty competence are handed to Contexto as they are; the date tests
  // pass real values.
  auto achados = Rodar(CampoRow(campo), arquivo, Contexto(arquivo, dataAtual, competencia));
  EXPECT_EQ(Documento(arquivo), antes) << "rule " << campo << " changed the document";
  // Every finding must be tagged with the code of the rule that ran, which catches a rule
  // reporting under another code.
  for (const auto& a : achados) EXPECT_EQ(a.Campo, campo);
  return achados;
}

// One table row: razoes is the exact, ordered list of reasons expected, and an empty list means
// the rule must stay silent.
struct Caso {
  const char* nome;
  std::string campo;
  std::string guia;
  std::vector<std::string> razoes;
};

// All cases share one loop and one version, 3.03.03 unless given.
void Conferir(const std::vector<Caso>& casos, const std::string& versao = "3.03.03") {
  for (const auto& c : casos) {
    // SCOPED_TRACE names the failing case in the output.
    SCOPED_TRACE(c.nome);
    // Comparing whole vectors checks both how many reasons come back and their order.
    EXPECT_EQ(Razoes(Campo(c.campo, c.guia, versao)), c.razoes);
  }
}

// ---- 010 -----------------------------------------------------------------------------------------------

const std::string k010 = "A versão TISS utilizada pelo prestador não foi informada, conforme tabela de domínio nº 69. ";

// Rule 010 asks for versaoTISSPrestador unless the origin is exactly "4". A guide with no origin
// is not checked. The origin is compared as text, so " 4" with a leading blank is not a refund and
// fails.
TEST(MonitoramentoCampo010, ProviderVersionIsRequiredUnlessTheGuideIsARefund) {
  Conferir({
      {"origin 1 without version", "010", E("origemEventoAtencao", "1") + kNumero, {k010}},
      {"origin 4 without version", "010", E("origemEventoAtencao", "4") + kNumero, {}},
      {"origin 1 with version",
       "010",
       E("versaoTISSPrestador", "3.05.00") + E("origemEventoAtencao", "1") + kNumero,
       {}},
      {"no origin", "010", kNumero, {}},
      {"origin written with a blank is not 4", "010", E("origemEventoAtencao", " 4") + kNumero, {k010}},
  });
}

TEST(MonitoramentoCampo010, PointsAtTheOperatorsGuideNumberWithoutSourceText) {
  // Origin 1 and no provider version, so exactly one finding is expected.
  const auto achados = Campo("010", E("origemEventoAtencao", "1") + kNumero);
  ASSERT_EQ(achados.size(), 1u);
  // Guia carries the text of numeroGuia_operadora.
  EXPECT_EQ(achados[0].Guia, "OP-1");
  EXPECT_EQ(achados[0].SrcText, "");
  // The guide starts on line 16; its second element is the guide number.
  EXPECT_EQ(achados[0].Line, 18);
  // Column 9 follows the indentation the fixture gives each guide element.
  EXPECT_EQ(achados[0].LinePos, 9);
  // No fix is offered, since there is no value the rule could fill in.
  EXPECT_TRUE(achados[0].Fixes.empty());

  // Without the guide number: no position, an empty guide number, and nothing is created.
  const auto semNumero = Campo("010", E("origemEventoAtencao", "1"));
  // Still one finding: the missing guide number only removes the position, not the check.
  ASSERT_EQ(semNumero.size(), 1u);
  EXPECT_EQ(semNumero[0].Guia, "");
  EXPECT_EQ(semNumero[0].Line, 0);
  EXPECT_EQ(semNumero[0].LinePos, 0);
}

// ---- prestador -----------------------------------------------------------------------------------------

std::string Contratado(const std::string& conteudo) {
  // Wraps the content in dadosContratadoExecutante and appends kNumero, so every provider case
  // also has a guide number.
  return "\n        <ans:dadosContratadoExecutante>" + conteudo + "</ans:dadosContratadoExecutante>" + kNumero;
}

// For rule 014, identificadorExecutante 1 selects CNPJ check digits and 2 selects CPF. Identifier
// 3, a missing code or a missing identifier gives no finding. A valid CPF under identifier 1 fails
// because it is checked as a CNPJ.
TEST(MonitoramentoPrestador, DocumentOfTheExecutingProviderByItsIdentifier) {
  const std::string cnpj = "O CNPJ informado do prestador executante está inválido.";
  const std::string cpf = "O CPF informado do prestador executante está inválido.";
  Conferir({
      {"no provider block", "014", kNumero, {}},
      {"valid CNPJ", "014", Contratado(E("identificadorExecutante", "1") + E("codigoCNPJ_CPF", kCnpjValido)), {}},
      {"wrong CNPJ",
       "014",
       Contratado(E("identificadorExecutante", "1") + E("codigoCNPJ_CPF", "11222333000182")),
       {cnpj}},
      {"valid CPF", "014", Contratado(E("identificadorExecutante", "2") + E("codigoCNPJ_CPF", kCpfValido)), {}},
      {"CPF read as CNPJ",
       "014",
       Contratado(E("identificadorExecutante", "1") + E("codigoCNPJ_CPF", kCpfValido)),
       {cnpj}},
      {"wrong CPF", "014", Contratado(E("identificadorExecutante", "2") + E("codigoCNPJ_CPF", "52998224724")), {cpf}},
      {"identifier 3 is not checked",
       "014",
       Contratado(E("identificadorExecutante", "3") + E("codigoCNPJ_CPF", "qualquer")),
       {}},
      {"no code", "014", Contratado(E("identificadorExecutante", "1")), {}},
      {"no identifier", "014", Contratado(E("codigoCNPJ_CPF", "1")), {}},
  });
  // Separate run to check where the CNPJ finding points.
  const auto achados =
      Campo("014", Contratado(E("identificadorExecutante", "1") + E("codigoCNPJ_CPF", "11222333000182")));
  ASSERT_EQ(achados.size(), 1u);
  // The source text is the whole codigoCNPJ_CPF element, tags included.
  EXPECT_EQ(achados[0].SrcText, "<ans:codigoCNPJ_CPF>11222333000182</ans:codigoCNPJ_CPF>");
}

// Rule 015 checks municipioExecutante against the IBGE municipality list. An empty element fails
// like an unlisted code, while an absent element or an absent provider block gives nothing.
TEST(MonitoramentoPrestador, MunicipalityOfTheExecutingProviderIsAnIbgeCode) {
  const std::string erro = "O código IBGE do município de localização do prestador executante está inválido.";
  Conferir({
      {"listed", "015", Contratado(E("municipioExecutante", "3550308")), {}},
      {"not listed", "015", Contratado(E("municipioExecutante", "355030")), {erro}},
      {"empty", "015", Contratado(E("municipioExecutante", "")), {erro}},
      {"absent", "015", Contratado(E("CNES", "1")), {}},
      {"no provider block", "015", kNumero, {}},
  });
}

// ---- beneficiário ---------------------------------------------------------------------------------------

std::string Beneficiario(const std::string& ident) {
  // Builds dadosBeneficiario with identBeneficiario holding ident, followed by
  // numeroRegistroPlano, and appends kNumero after the block.
  return "\n        <ans:dadosBeneficiario>\n          <ans:identBeneficiario>" + ident + "</ans:identBeneficiario>" +
         E("numeroRegistroPlano", "P") + "</ans:dadosBeneficiario>" + kNumero;
}

std::string SemCartao(const std::string& dados) {
  // Nests the cardless data in dadosSemCartao inside identBeneficiario.
  return Beneficiario("\n          <ans:dadosSemCartao>" + dados + "</ans:dadosSemCartao>");
}

const std::string k017 =
    "Caso o cartão nacional de saúde não seja informado, é necessário informar o sexo do beneficiário.";
const std::string k018 =
    "Caso o cartão nacional de saúde não seja informado, é necessário informar a data de nascimento do beneficiário.";
const std::string k019 =
    "Caso o cartão nacional de saúde não seja informado, é necessário informar o município de residência do "
    "beneficiário.";
const std::string kNascimento =
    "A data de nascimento do beneficiário deve ser menor ou igual à data de realização do procedimento.";
const std::string kResidencia = "O código IBGE do município de residência do beneficiário está inválido.";

// Rule 016 checks the card's check digits and quotes the card number in its reason. Without a card
// or without a beneficiary it says nothing.
TEST(MonitoramentoBeneficiario, HealthCardCheckDigits) {
  Conferir({
      {"valid card", "016", Beneficiario(E("numeroCartaoNacionalSaude", kCnsValido)), {}},
      {"wrong card",
       "016",
       Beneficiario(E("numeroCartaoNacionalSaude", "898001234567019")),
       {"O número do cartão nacional de saúde \"898001234567019\" está inválido."}},
      {"no card", "016", SemCartao(E("sexo", "1")), {}},
      {"no beneficiary", "016", kNumero, {}},
  });
}

// With no card, 017, 018 and 019 require sex, birth date and residence municipality. 018 also
// requires the birth date to be on or before dataRealizacao (the same day passes) and skips that
// comparison when there is no realisation date. 019 also checks the municipality code. Without
// identBeneficiario none of the three reports.
TEST(MonitoramentoBeneficiario, WithoutCardTheCardlessDataAreRequired) {
  // All three cardless data together, so with realizacao each of the three rules is silent on the
  // same guide.
  const std::string completo = E("sexo", "1") + E("dataNascimento", "1980-05-17") + E("municipioResidencia", "3550308");
  const std::string realizacao = E("dataRealizacao", "2023-01-05");
  Conferir({
      {"card given", "017", Beneficiario(E("numeroCartaoNacionalSaude", "1")), {}},
      {"card given", "018", Beneficiario(E("numeroCartaoNacionalSaude", "1")), {}},
      {"card given", "019", Beneficiario(E("numeroCartaoNacionalSaude", "1")), {}},
      {"neither card nor data", "017", Beneficiario(""), {k017}},
      {"neither card nor data", "018", Beneficiario(""), {k018}},
      {"neither card nor data", "019", Beneficiario(""), {k019}},
      {"complete", "017", SemCartao(completo) + realizacao, {}},
      {"complete", "018", SemCartao(completo) + realizacao, {}},
      {"complete", "019", SemCartao(completo) + realizacao, {}},
      {"no sex", "017", SemCartao(E("dataNascimento", "1980-05-17")), {k017}},
      {"no birth date", "018", SemCartao(E("sexo", "1")), {k018}},
      {"no residence", "019", SemCartao(E("sexo", "1")), {k019}},
      {"born after the realisation", "018", SemCartao(E("dataNascimento", "2023-01-06")) + realizacao, {kNascimento}},
      {"born on the day of realisation", "018", SemCartao(E("dataNascimento", "2023-01-05")) + realizacao, {}},
      {"no realisation to compare with", "018", SemCartao(E("dataNascimento", "2099-01-01")), {}},
      {"unknown residence", "019", SemCartao(E("municipioResidencia", "0000000")), {kResidencia}},
      {"no identBeneficiario",
       "017",
       "\n<ans:dadosBeneficiario>" + E("numeroRegistroPlano", "P") + "</ans:dadosBeneficiario>",
       {}},
  });
}

TEST(MonitoramentoBeneficiario, MissingDataArePlacedAtTheCardlessBlockOrAtTheIdentification) {
  // dadosSemCartao present: its own text and position.
  const auto noBloco = Campo("017", SemCartao(E("dataNascimento", "1980-05-17")));
  ASSERT_EQ(noBloco.size(), 1u);
  // rfind with position 0 is a prefix check: the source text must start with the dadosSemCartao
  // opening tag.
  EXPECT_EQ(noBloco[0].SrcText.rfind("<ans:dadosSemCartao>", 0), 0u) << noBloco[0].SrcText;
  // 19 is the row after identBeneficiario's 18, in the layout Beneficiario and SemCartao build.
  EXPECT_EQ(noBloco[0].Line, 19);
  // dadosSemCartao absent: no source text, the position of identBeneficiario.
  const auto naIdentificacao = Campo("019", Beneficiario(""));
  ASSERT_EQ(naIdentificacao.size(), 1u);
  EXPECT_EQ(naIdentificacao[0].SrcText, "");
  EXPECT_EQ(naIdentificacao[0].Line, 18);
  EXPECT_EQ(naIdentificacao[0].LinePos, 11);
}

// With version 1.04.00, rules 017 to 019 never report, whatever identBeneficiario holds.
TEST(MonitoramentoBeneficiario, MonitoringStandardFilesKeepTheDataInTheIdentificationAndAreNotChecked) {
  // In 1.xx files sexo, dataNascimento and municipioResidencia stand in identBeneficiario.
  for (const std::string campo : {"017", "018", "019"}) {
    SCOPED_TRACE(campo);
    // Even an empty identification passes in that version.
    EXPECT_TRUE(Campo(campo, Beneficiario(""), "1.04.00").empty());
    // A future birth date and an unknown municipality also give no finding in that version.
    EXPECT_TRUE(Campo(campo,
                      Beneficiario(E("dataNascimento", "2099-01-01") + E("municipioResidencia", "1")) +
                          E("dataRealizacao", "2023-01-05"),
                      "1.04.00")
                    .empty());
  }
  // The card check is not tied to the version: 016 still rejects "1" in a 1.04.00 file.
  EXPECT_EQ(Razoes(Campo("016", Beneficiario(E("numeroCartaoNacionalSaude", "1")), "1.04.00")),
            std::vector<std::string>{"O número do cartão nacional de saúde \"1\" está inválido."});
}

// ---- 023 to 025 -------------------------------------------------------------------------------------------

const std::string kZeros = "00000000000000000000";
// The reasons quote the twenty zeros that kZeros holds, and the fix test writes exactly that
// value.
const std::string k023 =
    "Quando a origem da guia for igual a 4 (reembolso), o campo número da guia no prestador deve ser preenchido com "
    "\"00000000000000000000\" (20 zeros).";
const std::string k024 =
    "Quando a origem da guia for igual a 4 (reembolso), o campo número da guia na operadora deve ser preenchido com "
    "\"00000000000000000000\" (20 zeros).";
const std::string k025Zeros =
    "Quando a origem da conta for igual a 1 (Rede contratada, referenciada ou credenciada), 2 (Rede própria - "
    "cooperados) ou 3 (Rede própria - demais prestadores), o campo identificação do reembolso deve ser preenchido com "
    "\"00000000000000000000\" (20 zeros).";
const std::string k025Diferente =
    "Quando a origem da conta for igual a 4 (Reembolso), o campo identificação do reembolso deve ser diferente de "
    "\"00000000000000000000\" (20 zeros).";

// 023 and 024 require twenty zeros in the provider and operator guide numbers when the origin is
// 4. 025 requires zeros for origins 1 and 5 alike, and anything but zeros for origin 4. The value
// is compared whole, so nineteen zeros fail. Absent elements or origins give nothing.
TEST(MonitoramentoNumeros, TwentyZerosByOrigin) {
  Conferir({
      {"refund with a provider number",
       "023",
       E("origemEventoAtencao", "4") + E("numeroGuia_prestador", "123"),
       {k023}},
      {"refund with zeros", "023", E("origemEventoAtencao", "4") + E("numeroGuia_prestador", kZeros), {}},
      {"network guide with a number", "023", E("origemEventoAtencao", "1") + E("numeroGuia_prestador", "123"), {}},
      {"no origin", "023", E("numeroGuia_prestador", "123"), {}},
      {"nineteen zeros", "023", E("origemEventoAtencao", "4") + E("numeroGuia_prestador", kZeros.substr(1)), {k023}},
      {"refund with an operator number", "024", E("origemEventoAtencao", "4") + E("numeroGuia_operadora", "9"), {k024}},
      {"refund with zeros", "024", E("origemEventoAtencao", "4") + E("numeroGuia_operadora", kZeros), {}},
      {"no operator number", "024", E("origemEventoAtencao", "4"), {}},
      {"origin 1 with zeros", "025", E("origemEventoAtencao", "1") + E("identificacaoReembolso", kZeros), {}},
      {"origin 1 with an id", "025", E("origemEventoAtencao", "1") + E("identificacaoReembolso", "R1"), {k025Zeros}},
      {"origin 5 with an id", "025", E("origemEventoAtencao", "5") + E("identificacaoReembolso", "R1"), {k025Zeros}},
      {"refund with zeros",
       "025",
       E("origemEventoAtencao", "4") + E("identificacaoReembolso", kZeros),
       {k025Diferente}},
      {"refund with an id", "025", E("origemEventoAtencao", "4") + E("identificacaoReembolso", "R1"), {}},
      {"no id", "025", E("origemEventoAtencao", "4"), {}},
  });
}

TEST(MonitoramentoNumeros, FixWritesTheTwentyZerosWhereTheyAreWanted) {
  // Per-case data for the fix test: rule code, element to corrupt, and the origin that makes the
  // zeros required.
  struct Fixavel {
    std::string campo;
    std::string elemento;
    std::string origem;
    bool fix;
  };
  const Fixavel casos[] = {
      {"023", "numeroGuia_prestador", "4", true},
      {"024", "numeroGuia_operadora", "4", true},
      {"025", "identificacaoReembolso", "1", true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.campo);
    // Each case writes "123" where zeros are wanted: origin 4 for 023 and 024, origin 1 for 025.
    auto arquivo = Vincular(Arquivo({E("origemEventoAtencao", c.origem) + E(c.elemento, "123")}));
    // The rule is built and visited directly, rather than through Campo, so the solver objects
    // themselves can be reached.
    auto regra = BuildRule(Linha(CampoRow(c.campo)), Contexto(arquivo));
    // The file's only guide accepts the rule, which runs it on that guide.
    GuiasMonitoramentoDoArquivo(arquivo)[0]->Accept(*regra);
    ASSERT_EQ(regra->ValidationMessages()->Count(), 1);
    const auto& achado = (*regra->ValidationMessages())[0];
    EXPECT_EQ(achado->SrcText(), "<ans:" + c.elemento + ">123</ans:" + c.elemento + ">");
    ASSERT_EQ(achado->Solvers().size(), 1u);
    // The solver's description quotes the value it will write.
    EXPECT_EQ(achado->Solvers()[0]->Description(), "Alterar o valor para " + kZeros);
    // SolvedXml yields the corrected XML; the test only requires the element with twenty zeros to
    // appear somewhere in it.
    const std::string corrigido = achado->Solvers()[0]->SolvedXml();
    EXPECT_NE(corrigido.find("<ans:" + c.elemento + ">" + kZeros + "</ans:" + c.elemento + ">"), std::string::npos);
  }
  // A refund with zeros gets a finding but no fix, because the wanted value is only "different
  // from zeros".
  const auto semFix = Campo("025", E("origemEventoAtencao", "4") + E("identificacaoReembolso", kZeros));
  ASSERT_EQ(semFix.size(), 1u);
  EXPECT_TRUE(semFix[0].Fixes.empty());
}

// ---- dates ---------------------------------------------------------------------------------------------

const xml::TDate kDataAtual = xml::EncodeDate(2023, 2, 10);

// Like Caso, plus the competence handed to the rule; empty means no competence is known.
struct CasoData {
  const char* nome;
  std::string campo;
  std::string guia;
  std::vector<std::string> razoes;
  std::string competencia = "";
};

// Each date must be strictly before the reference date, so the reference day itself fails. Order
// rules need end ≥ start, protocol ≥ realisation and payment ≥ protocol. When a date breaks both,
// the reference reason comes first. A non-date such as "ontem" passes because it counts as
// 30/12/1899. Rule 080 only applies to tipoRegistro 1 with a known competence, and compares the
// processing month and year with the yyyymm competence.
TEST(MonitoramentoDatas, EachDateBeforeTheReferenceAndInOrder) {
  const std::string realizacao = "A data de realização deve ser anterior à data atual.";
  const std::string inicio = "A data de início do faturamento deve ser anterior à data atual.";
  const std::string fim = "A data final do período deve ser anterior à data atual.";
  const std::string fimOrdem = "A data final do período deve ser maior ou igual à data de início do faturamento.";
  const std::string protocolo = "A data do protocolo da cobrança deve ser anterior à data atual.";
  const std::string protocoloOrdem = "A data do protocolo da cobrança deve ser maior ou igual à data de realização.";
  const std::string pagamento = "A data do pagamento deve ser anterior à data atual.";
  const std::string pagamentoOrdem = "A data do pagamento deve ser maior ou igual à data do protocolo de cobrança.";
  const std::string processamento = "A data do processamento da guia deve ser anterior à data atual.";
  const std::string competencia =
      "Quando o indicador do tipo de registro for igual a 1 (inclusão), o mês e o ano da data de processamento devem "
      "ser iguais ao mês e ao ano da competência dos dados.";
  // Example: with the reference 2023-02-10, an end of 2023-03-09 is after the reference and before
  // the start of 2023-03-10, so rule 031 gives both reasons, fim then fimOrdem.
  const CasoData casos[] = {
      {"day before", "029", E("dataRealizacao", "2023-02-09"), {}},
      {"registration day itself", "029", E("dataRealizacao", "2023-02-10"), {realizacao}},
      {"absent", "029", "", {}},
      {"not a date counts as 30/12/1899", "029", E("dataRealizacao", "ontem"), {}},
      {"after", "030", E("dataInicialFaturamento", "2023-03-01"), {inicio}},
      {"end before start, both past",
       "031",
       E("dataInicialFaturamento", "2023-01-10") + E("dataFimPeriodo", "2023-01-09"),
       {fimOrdem}},
      {"end before start, both future",
       "031",
       E("dataInicialFaturamento", "2023-03-10") + E("dataFimPeriodo", "2023-03-09"),
       {fim, fimOrdem}},
      {"same day", "031", E("dataInicialFaturamento", "2023-01-10") + E("dataFimPeriodo", "2023-01-10"), {}},
      {"no start", "031", E("dataFimPeriodo", "2023-01-10"), {}},
      {"protocol before realisation",
       "032",
       E("dataRealizacao", "2023-01-05") + E("dataProtocoloCobranca", "2023-01-04"),
       {protocoloOrdem}},
      {"payment before protocol",
       "033",
       E("dataProtocoloCobranca", "2023-01-05") + E("dataPagamento", "2023-01-04"),
       {pagamentoOrdem}},
      {"payment after the reference", "033", E("dataPagamento", "2023-02-11"), {pagamento}},
      {"protocol after the reference", "032", E("dataProtocoloCobranca", "2023-02-11"), {protocolo}},
      {"processing month is not the competence",
       "080",
       E("tipoRegistro", "1") + E("dataProcessamentoGuia", "2023-01-02"),
       {competencia},
       "202305"},
      {"processing month is the competence",
       "080",
       E("tipoRegistro", "1") + E("dataProcessamentoGuia", "2023-01-31"),
       {},
       "202301"},
      {"no competence", "080", E("tipoRegistro", "1") + E("dataProcessamentoGuia", "2023-01-02"), {}, ""},
      {"not an inclusion", "080", E("tipoRegistro", "2") + E("dataProcessamentoGuia", "2023-01-02"), {}, "202305"},
      {"no record type", "080", E("dataProcessamentoGuia", "2023-01-02"), {}, "202305"},
      {"both checks",
       "080",
       E("tipoRegistro", "1") + E("dataProcessamentoGuia", "2023-03-02"),
       {processamento, competencia},
       "202301"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // Every date case runs at version 3.03.03 with the fixed reference kDataAtual.
    EXPECT_EQ(Razoes(Campo(c.campo, c.guia, "3.03.03", kDataAtual, c.competencia)), c.razoes);
  }
}

TEST(MonitoramentoDatas, FindingIsOnTheRulesOwnDate) {
  // The realisation comes before the protocol in the guide, but the order breach belongs to 032's
  // own date.
  const auto achados =
      Campo("032", E("dataRealizacao", "2023-01-05") + E("dataProtocoloCobranca", "2023-01-04"), "3.03.03", kDataAtual);
  ASSERT_EQ(achados.size(), 1u);
  // The finding's source text is dataProtocoloCobranca, not dataRealizacao.
  EXPECT_EQ(achados[0].SrcText, "<ans:dataProtocoloCobranca>2023-01-04</ans:dataProtocoloCobranca>");
  // 18 is the guide's second element, where the protocol date stands.
  EXPECT_EQ(achados[0].Line, 18);
}

TEST(MonitoramentoDatas, WithTheMomentOfTheRunTodayPassesAndTomorrowFails) {
  // Now includes the time of day.
  const xml::TDate agora = xml::Now();
  // std::floor drops the time, giving the start of today.
  const std::string hoje = xml::FormatDateIso(std::floor(agora));
  const std::string amanha = xml::FormatDateIso(std::floor(agora) + 1);
  // Today's date lies below agora whenever the run is past midnight, so it passes; tomorrow's does
  // not.
  EXPECT_TRUE(Campo("029", E("dataRealizacao", hoje), "3.03.03", agora).empty());
  EXPECT_EQ(Campo("029", E("dataRealizacao", amanha), "3.03.03", agora).size(), 1u);
}

// The reference date as the guide tree takes it from the header, through the whole tree.
std::vector<std::string> RazoesDoCampoNaArvore(const std::string& campo, const std::string& identificacao,
                                               const std::string& guia) {
  // The header comes from identificacao, so the tree reads the reference date and competence from
  // it instead of taking them as arguments.
  auto arquivo = Vincular(Arquivo({guia}, "3.03.03", identificacao));
  // The whole guide tree is built from its row name and runs every guide rule.
  auto arvore = BuildRule(Linha("tiss.monitoramento.loteguias.guia"), Contexto(arquivo));
  GuiasMonitoramentoDoArquivo(arquivo)[0]->Accept(*arvore);
  std::vector<std::string> out;
  // Only reasons of the wanted code are kept, since the tree reports for all its rules.
  for (const auto& a : Achados(*arvore->ValidationMessages()))
    if (a.Campo == campo) out.push_back(a.Reason);
  return out;
}

// A registration date of 2023-05-10 equal to the realisation date fails as "not before". With an
// empty registration date, now is the reference and the past realisation passes.
TEST(MonitoramentoDatas, ReferenceDateIsTheRegistrationDateOrTheMomentOfTheRun) {
  const std::string guia = E("dataRealizacao", "2023-05-10") + kNumero;
  const std::vector<std::string> falha{"A data de realização deve ser anterior à data atual."};
  EXPECT_EQ(RazoesDoCampoNaArvore("029", Identificacao("2023-05-10"), guia), falha);
  EXPECT_TRUE(RazoesDoCampoNaArvore("029", Identificacao(""), guia).empty());
  // A registration date that is no date is no reference: the run's moment is, and nothing else is said.
  EXPECT_TRUE(RazoesDoCampoNaArvore("029", Identificacao("10/05/2023"), guia).empty());
  // Rule 031 gets a future-looking end date but no start date. Against now it only checks "before
  // the reference", which passes.
  EXPECT_TRUE(
      RazoesDoCampoNaArvore("031", Identificacao("10/05/2023"), guia + E("dataFimPeriodo", "2023-05-11")).empty());
}

// Processing in June against competence 202305 gives one finding, 202306 matches, and an empty
// competence disables the check. The registration date 2023-07-01 keeps the processing date in the
// past, so only the competence check can fire.
TEST(MonitoramentoDatas, CompetenceComesFromTheHeader) {
  const std::string guia = E("tipoRegistro", "1") + E("dataProcessamentoGuia", "2023-06-02") + kNumero;
  EXPECT_EQ(RazoesDoCampoNaArvore("080", Identificacao("2023-07-01", "202305"), guia).size(), 1u);
  EXPECT_TRUE(RazoesDoCampoNaArvore("080", Identificacao("2023-07-01", "202306"), guia).empty());
  EXPECT_TRUE(RazoesDoCampoNaArvore("080", Identificacao("2023-07-01", ""), guia).empty());
}

// ---- presence by kind of guide ---------------------------------------------------------------------------

// "campo:1" for the forbidden text, "campo:2" for the missing text.
struct TextosPresenca {
  std::string campo;
  std::string proibido;
  std::string faltando;
};

// Shared tail of every presence reason, naming the origins 1 to 3.
const std::string kOrigens =
    "a origem da guia for igual a 1 (rede contratada, referenciada ou credenciada), 2 (rede própria - cooperados) ou "
    "3 (rede própria - demais prestadores).";

// Forbidden and missing reasons of each presence rule. Presencas classifies a finding by matching
// its reason exactly against these texts.
const TextosPresenca kPresenca[] = {
    {"034",
     "O tipo da consulta só deverá ser informado quando o tipo da guia for igual a 1 (Consulta) ou 2 (SP/SADT) e " +
         kOrigens,
     "Tipo de consulta não informado. O tipo da consulta deverá ser informado quando o tipo da guia for igual a 1 "
     "(Consulta) ou 2 (SP/SADT) e " +
         kOrigens},
    {"038",
     "O caráter do atendimento só deverá ser informado quando o tipo da guia for igual a 2 (SP/SADT) ou 3 "
     "(Internação) e " +
         kOrigens,
     "Caráter do atendimento não informado. O caráter do atendimento deverá ser informado quando o tipo da guia for "
     "igual a 2 (SP/SADT) ou 3 (Internação) e " +
         kOrigens},
    {"039",
     "O tipo de internação só deverá ser informado quando o tipo da guia for igual a 3 (Internação) e " + kOrigens,
     "Tipo de internação não informado. O tipo de internação deverá ser informado quando o tipo da guia for 3 "
     "(Internação) e " +
         kOrigens},
    {"040",
     "O regime de internação só deverá ser informado quando o tipo da guia for igual a 3 (Internação) e " + kOrigens,
     "Regime de internação não informado. O regime de internação deverá ser informado quando o tipo da guia for 3 "
     "(Internação) e " +
         kOrigens},
    {"045", "O tipo de atendimento só deverá ser informado quando o tipo da guia for igual a 2 (SP/SADT) e " + kOrigens,
     "Tipo de atendimento não informado. O tipo de atendimento deverá ser informado quando o tipo da guia for 2 "
     "(SP/SADT) e " +
         kOrigens},
    {"046",
     "O tipo de faturamento só deverá ser informado quando o tipo da guia for igual a 3 (Internação) ou 4 (Odonto) "
     "e " +
         kOrigens,
     "Tipo de faturamento não informado. O tipo de faturamento deverá ser informado quando o tipo da guia for 3 "
     "(Internação) ou 4 (Odonto) e " +
         kOrigens},
    {"049",
     "O motivo do encerramento do atendimento só deverá ser informado quando o tipo da guia for igual a 2 (SP/SADT) "
     "ou 3 (Internação) e " +
         kOrigens,
     "Motivo de encerramento do atendimento não informado. O motivo de encerramento deverá ser informado quando o "
     "tipo da guia for 2 (SP/SADT) ou 3 (Internação) e " +
         kOrigens},
};

// Runs the seven presence rules on one guide: "034:1" for a forbidden element, "034:2" for a missing one.
std::vector<std::string> Presencas(const std::string& guia) {
  // Results follow the order of kPresenca, then each rule's findings in turn.
  std::vector<std::string> out;
  for (const auto& t : kPresenca) {
    for (const auto& a : Campo(t.campo, guia)) {
      if (a.Reason == t.proibido)
        out.push_back(t.campo + ":1");
      else if (a.Reason == t.faltando)
        out.push_back(t.campo + ":2");
      else
        out.push_back(t.campo + ":? " + a.Reason);
    }
  }
  return out;
}

std::string Evento(const std::string& tipo, const std::string& origem) {
  // An empty kind or origin leaves that element out, so tests can drop either.
  return (tipo.empty() ? "" : E("tipoEventoAtencao", tipo)) + (origem.empty() ? "" : E("origemEventoAtencao", origem));
}

// Kind 1 requires 034; kind 2 requires 038 and 045; kind 3 requires 038, 039, 040, 046 and 049.
// Origin 4 lifts every requirement except 046 for kinds 3 and 4. Without an origin, only 038 stays
// required. Elements outside a kind are still forbidden. With no kind nothing is checked, and " 3"
// matches no kind, so all seven elements are forbidden.
TEST(MonitoramentoPresenca, ElementsAllowedAndRequiredByKindOfGuideAndOrigin) {
  // All seven elements are set, so only forbidden findings can appear in these cases.
  const std::string todos = E("tipoConsulta", "1") + E("caraterAtendimento", "1") + E("tipoInternacao", "1") +
                            E("regimeInternacao", "1") + E("tipoAtendimento", "01") + E("tipoFaturamento", "1") +
                            E("motivoSaida", "11");
  struct CasoPresenca {
    const char* nome;
    std::string guia;
    std::vector<std::string> esperado;
  };
  const CasoPresenca casos[] = {
      {"consulta, network, nothing given", Evento("1", "1"), {"034:2"}},
      {"consulta, refund, nothing given", Evento("1", "4"), {}},
      {"consulta without origin", Evento("1", ""), {}},
      {"consulta with everything", Evento("1", "1") + todos, {"038:1", "039:1", "040:1", "045:1", "046:1", "049:1"}},
      {"sp/sadt, network, nothing given", Evento("2", "1"), {"038:2", "045:2"}},
      {"sp/sadt with everything", Evento("2", "1") + todos, {"039:1", "040:1", "046:1"}},
      {"sp/sadt, refund, nothing given", Evento("2", "4"), {}},
      {"sp/sadt without origin", Evento("2", ""), {"038:2"}},
      {"internação, network, nothing given", Evento("3", "1"), {"038:2", "039:2", "040:2", "046:2", "049:2"}},
      {"internação with everything", Evento("3", "1") + todos, {"034:1", "045:1"}},
      {"internação, refund, nothing given", Evento("3", "4"), {"046:2"}},
      {"odonto, refund, nothing given", Evento("4", "4"), {"046:2"}},
      {"odonto with everything, refund",
       Evento("4", "4") + todos,
       {"034:1", "038:1", "039:1", "040:1", "045:1", "049:1"}},
      {"no kind of guide", Evento("", "1") + todos, {}},
      {"kind 3 without origin, with consultation type", Evento("3", "") + E("tipoConsulta", "1"), {"034:1", "038:2"}},
      {"kind written with a blank",
       Evento(" 3", "1") + todos,
       {"034:1", "038:1", "039:1", "040:1", "045:1", "046:1", "049:1"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // kNumero is appended to each guide, as the presence rules expect.
    EXPECT_EQ(Presencas(c.guia + kNumero), c.esperado);
  }
}

TEST(MonitoramentoPresenca, WhereEachFindingPoints) {
  // Forbidden: the element itself.
  const auto proibido = Campo("034", Evento("3", "1") + E("tipoConsulta", "1") + kNumero);
  ASSERT_EQ(proibido.size(), 1u);
  EXPECT_EQ(proibido[0].SrcText, "<ans:tipoConsulta>1</ans:tipoConsulta>");
  // 19 is the third element, after the kind and the origin.
  EXPECT_EQ(proibido[0].Line, 19);
  // Missing in 034: the origin's position without its text.
  const auto faltando034 = Campo("034", Evento("1", "1") + kNumero);
  // Kind 1 with origin 1 and no consultation type: 034 reports it as missing.
  ASSERT_EQ(faltando034.size(), 1u);
  EXPECT_EQ(faltando034[0].SrcText, "");
  // The missing 034 points at origemEventoAtencao, the guide's second element, but gives no source
  // text.
  EXPECT_EQ(faltando034[0].Line, 18);
  EXPECT_EQ(faltando034[0].LinePos, 9);
  // Missing elsewhere: no position.
  const auto faltando039 = Campo("039", Evento("3", "1") + kNumero);
  ASSERT_EQ(faltando039.size(), 1u);
  EXPECT_EQ(faltando039[0].SrcText, "");
  // A missing 039 has no position at all yet still names the guide.
  EXPECT_EQ(faltando039[0].Line, 0);
  EXPECT_EQ(faltando039[0].LinePos, 0);
  EXPECT_EQ(faltando039[0].Guia, "OP-1");
}

}  // namespace
}  // namespace vexo::tiss::validation
