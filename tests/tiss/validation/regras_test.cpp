// The claim-form rules in the lote tree, as a validation run meets them: the order of their findings,
// a document they never change, and fixes that make their rule pass.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iomanip>
#include <limits>
#include <random>
#include <tuple>

#include "regras_fixture.h"
#include "tiss/validation/tree.h"
#include "tiss/validation/validator.h"
#include "xml/codec.h"
#include "xml/mathutils.h"

namespace vexo::tiss::validation {
namespace {

// A schema that takes any content: these runs look at the claim-form rules, not at the schema.
std::string QualquerConteudo() { return std::string(QUELVAR_FIXTURES_DIR) + "/validation/qualquer_conteudo.xsd"; }

using namespace regras;

// The row of a dotted name in the validator's trees.
const TRuleRow* Row(const std::string& name) {
  std::vector<std::span<const TRuleRow>> pending = {TissValidatorRoots()};
  while (!pending.empty()) {
    std::span<const TRuleRow> rows = pending.back();
    pending.pop_back();
    for (const TRuleRow& row : rows) {
      if (name == row.Name) return &row;
      if (!row.Children.empty()) pending.push_back(row.Children);
    }
  }
  return nullptr;
}

// The findings of the lote tree ("tiss.mensagem.loteguias") on a bound message.
std::shared_ptr<TValidationMessages> ValidarLote(const Lido& lido, const std::shared_ptr<TTussDatabase>& tuss) {
  const TRuleRow* row = Row("tiss.mensagem.loteguias");
  EXPECT_NE(row, nullptr);
  TRuleContext context;
  context.ArquivoTiss = lido.arquivo;
  context.VersaoTiss = lido.arquivo->Versao();
  context.TussManager = tuss;
  auto lote = BuildRule(*row, context);
  lote->Visit(std::dynamic_pointer_cast<IMensagemTiss>(lido.arquivo));
  return lote->ValidationMessages();
}

struct Achado {
  std::string regra;
  xml::TMessageType tipo;
  std::string guia;
  int32_t linha;
  int32_t coluna;
  std::string razao;
  bool operator==(const Achado&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Achado& a) {
  return out << a.regra << " " << a.tipo << " [" << a.guia << "] " << a.linha << ":" << a.coluna << " " << a.razao;
}

std::vector<Achado> Achados(const TValidationMessages& findings) {
  std::vector<Achado> out;
  for (const auto& f : findings) {
    const auto* guia = dynamic_cast<const TLoteGuiasValidationMessage*>(f.get());
    out.push_back({f->Validation()->Name(), f->MsgType(), guia ? guia->NumeroGuia() : "", f->Line(), f->LinePos(),
                   f->Reason()});
  }
  return out;
}

class GuideRulesInLote : public ::testing::Test {
protected:
  static void SetUpTestSuite() { tuss_ = new TussTemporario(); }
  static void TearDownTestSuite() {
    delete tuss_;
    tuss_ = nullptr;
  }
  static std::shared_ptr<TTussDatabase> Tuss() { return tuss_->Database(); }
  static TussTemporario* tuss_;
};
TussTemporario* GuideRulesInLote::tuss_ = nullptr;

// Guides of every kind the rules examine, most of their optional blocks left out.
std::string GuiasIncompletas() {
  Item semNada{.codigoDespesa = std::nullopt, .data = std::nullopt, .tabela = std::nullopt, .codigo = std::nullopt,
               .quantidade = std::nullopt, .unitario = std::nullopt, .total = std::nullopt};
  Item semIdentificacao{.tabela = std::nullopt, .codigo = std::nullopt};
  Consulta semProcedimento;
  semProcedimento.comProcedimento = false;
  Consulta semAtendimento;
  semAtendimento.comAtendimento = false;
  return GuiaConsulta("C-1", semProcedimento) + GuiaConsulta("C-2", semAtendimento) +
         GuiaSpSadt("S-1", {}, {}, {}) + GuiaSpSadt("S-2", Procedimentos({semNada, semIdentificacao}), {}, {}) +
         GuiaSpSadt("S-3", {}, Despesas({semNada}), ValorTotal({})) +
         GuiaSpSadt("S-4", Procedimentos({}), "<ans:outrasDespesas><ans:despesa/></ans:outrasDespesas>",
                    ValorTotal({.geral = "0.00"})) +
         GuiaInternacao("I-1", {}, {}, ValorTotal({.procedimentos = "1.00"})) +
         GuiaHonorarios("H-1", {}, std::nullopt, false) + GuiaHonorarios("H-2", {semNada}, std::nullopt);
}

TEST_F(GuideRulesInLote, ValidatingALoteWithAbsentBlocksNeverChangesTheDocument) {
  for (const std::string versao : {"3.00.00", "3.00.01", "3.03.03", "3.04.00", "4.01.00", "4.03.00"}) {
    if (!VersaoLigada(versao)) continue;
    // Mixed kinds on purpose: every subtree runs.
    Lido lido = Ler(Lote(versao, GuiasIncompletas()));
    const std::string antes = lido.Escrito();
    const auto findings = ValidarLote(lido, Tuss());
    EXPECT_GT(findings->Count(), 3) << versao;
    EXPECT_EQ(lido.Escrito(), antes) << versao;
  }
}

// 2.0x guides lay their items out otherwise; the rules read them through the same model, and only the
// procedures total runs among the totals.
TEST_F(GuideRulesInLote, AnOldSpSadtGuideGetsItsItemRulesAndTheProceduresTotalOnly) {
  const std::string path = std::string(QUELVAR_FIXTURES_DIR) + "/tiss/v2_02_02/guia_sp_sadt.xml";
  Lido lido;
  lido.xml = xml::TXml::Create(xml::ReadAnsiFile(path));
  lido.arquivo = TArquivoTissFactory().GetNewArquivoTiss(lido.xml);
  const std::string antes = lido.Escrito();
  std::vector<std::string> regras;
  for (const Achado& a : Achados(*ValidarLote(lido, Tuss())))
    regras.push_back(a.regra.substr(a.regra.rfind("spsadt.") == std::string::npos ? 0 : a.regra.rfind("spsadt.")) +
                     " " + std::to_string(a.tipo));
  EXPECT_EQ(lido.Escrito(), antes);
  EXPECT_EQ(regras, (std::vector<std::string>{
                        "tiss.mensagem.loteguias.lotesemguias 4",
                        "tiss.mensagem.loteguias.lotecomguiasdetiposdiferentes 4",
                        "tiss.mensagem.loteguias.lotecommaisdecemguias 4",
                        "spsadt.procedimento.quantidade 4",
                        "spsadt.procedimento.valorunitario 4",
                        "spsadt.procedimento.valortotal 4",
                        "spsadt.despesa.quantidade 4",
                        "spsadt.valortotal.procedimentos 4",
                    }));
}

TEST_F(GuideRulesInLote, FindingsComeGuideByGuideEachGuideInTreeOrder) {
  Item item;
  item.unitario = "2.675";
  item.total = "2.68";
  const std::string guias = GuiaSpSadt("S-1", Procedimentos({item}), Despesas({item}),
                                       ValorTotal({.procedimentos = "2.68", .materiais = "2.68", .geral = "5.36"})) +
                            GuiaSpSadt("S-2", {}, {}, {});
  Lido lido = Ler(Lote("3.00.01", guias));
  const auto achados = Achados(*ValidarLote(lido, Tuss()));
  std::vector<std::tuple<std::string, std::string, xml::TMessageType>> resumo;
  for (const Achado& a : achados) resumo.emplace_back(a.guia, a.regra, a.tipo);
  const std::string p = "tiss.mensagem.loteguias.";
  using T = std::tuple<std::string, std::string, xml::TMessageType>;
  EXPECT_EQ(resumo, (std::vector<T>{
                        {"", p + "lotesemguias", xml::mtSuccess},
                        {"", p + "lotecomguiasdetiposdiferentes", xml::mtSuccess},
                        {"", p + "lotecommaisdecemguias", xml::mtSuccess},
                        {"S-1", p + "spsadt.procedimento.codigo", xml::mtSuccess},
                        {"S-1", p + "spsadt.procedimento.quantidade", xml::mtSuccess},
                        {"S-1", p + "spsadt.procedimento.valorunitario", xml::mtError},
                        {"S-1", p + "spsadt.procedimento.valortotal", xml::mtSuccess},
                        {"S-1", p + "spsadt.despesa.codigo", xml::mtSuccess},
                        {"S-1", p + "spsadt.despesa.quantidade", xml::mtSuccess},
                        {"S-1", p + "spsadt.despesa.valorunitario", xml::mtError},
                        {"S-1", p + "spsadt.despesa.valortotal", xml::mtSuccess},
                        {"S-1", p + "spsadt.valortotal.procedimentos", xml::mtSuccess},
                        {"S-1", p + "spsadt.valortotal.diarias", xml::mtSuccess},
                        {"S-1", p + "spsadt.valortotal.taxasalugueis", xml::mtSuccess},
                        {"S-1", p + "spsadt.valortotal.materiais", xml::mtSuccess},
                        {"S-1", p + "spsadt.valortotal.medicamentos", xml::mtSuccess},
                        {"S-1", p + "spsadt.valortotal.opme", xml::mtSuccess},
                        {"S-1", p + "spsadt.valortotal.gases", xml::mtSuccess},
                        {"S-1", p + "spsadt.valortotal.totalgeral", xml::mtSuccess},
                        // S-2 has nothing the rules examine: nothing of S-1 is reported again.
                    }));
}

// A lote whose every fixable rule is wrong at least once, in every guide kind the rules examine.
std::string GuiasComErros() {
  Item a{.quantidade = "3", .unitario = "33.333", .total = "100.00"};
  Item b{.codigoDespesa = "05", .quantidade = "2", .fator = "1.5", .unitario = "10.00", .total = "31"};
  Item c{.codigoDespesa = "08", .unitario = "-1.005", .total = "-1.01"};
  Item d{.codigoDespesa = "01", .total = "7.00"};
  Consulta consulta;
  consulta.valor = "99.999";
  const Totais totais{.procedimentos = "1",  .diarias = "1",      .taxas = "1", .materiais = "1",
                      .medicamentos = "1",   .opme = "1",         .gases = "1", .geral = "1"};
  return GuiaConsulta("C-1", consulta) + GuiaSpSadt("S-1", Procedimentos({a, b}), Despesas({b, c, d}), ValorTotal(totais)) +
         GuiaInternacao("I-1", Procedimentos({c, d}), Despesas({a, b}), ValorTotal(totais)) +
         GuiaHonorarios("H-1", {a, b, c}, "1.00");
}

TEST_F(GuideRulesInLote, EveryFixMakesItsRulePassOnTheNextRun) {
  const std::string text = Lote("3.00.01", GuiasComErros());
  int fixes = 0;
  for (int index = 0;; ++index) {
    // A fresh file for each fix, so that each is tried alone.
    Lido lido = Ler(text);
    const auto findings = ValidarLote(lido, Tuss());
    std::shared_ptr<IValidationMessage> alvo;
    int seen = 0;
    for (const auto& f : *findings)
      if (f->MsgType() == xml::mtError && !f->Solvers().empty() && seen++ == index) alvo = f;
    if (!alvo) break;
    ++fixes;
    ASSERT_EQ(alvo->Solvers().size(), 1u) << alvo->Reason();
    const std::string regra = alvo->Validation()->Name();
    alvo->Solvers()[0]->Solve();
    // The fixed element keeps its place; its rule now finds it good there, or at most reports what no
    // fix can mend (a negative value).
    const auto depois = ValidarLote(lido, Tuss());
    for (const auto& f : *depois) {
      if (f->Validation()->Name() != regra || f->Line() != alvo->Line() || f->LinePos() != alvo->LinePos()) continue;
      EXPECT_TRUE(f->MsgType() == xml::mtSuccess || f->Solvers().empty())
          << regra << ": " << alvo->Reason() << " -> " << f->Reason();
    }
  }
  // Unit values, item totals, the consultation value and every total.
  EXPECT_GE(fixes, 20);
}

TEST_F(GuideRulesInLote, ApplyingEveryFixRunAfterRunEndsWithoutFixableErrors) {
  Lido lido = Ler(Lote("3.00.01", GuiasComErros()));
  // A fixed unit value changes the item's expected total, and fixed items change the guide's sums, so a
  // run can bring new fixable errors; they die out within a few runs.
  int rodadas = 0;
  for (bool corrigiu = true; corrigiu && rodadas < 6; ++rodadas) {
    corrigiu = false;
    const auto findings = ValidarLote(lido, Tuss());
    for (const auto& f : *findings) {
      if (f->MsgType() != xml::mtError || f->Solvers().empty()) continue;
      f->Solvers()[0]->Solve();
      corrigiu = true;
    }
  }
  EXPECT_LE(rodadas, 4);
  const auto findings = ValidarLote(lido, Tuss());
  for (const auto& f : *findings)
    EXPECT_FALSE(f->MsgType() == xml::mtError && !f->Solvers().empty())
        << f->Validation()->Name() << ": " << f->Reason();
}

// The lote of the probe's fixture: an SP/SADT guide whose valorProcedimentos misses the procedures' sum.
TEST_F(GuideRulesInLote, FixedProceduresTotalValidatesWithoutTheMismatch) {
  const std::string path = std::string(QUELVAR_FIXTURES_DIR) + "/validation/spsadt_valor_procedimentos_errado.xml";
  auto arquivo = TArquivoTissFactory().GetNewArquivoTiss(xml::TXml::Create(xml::ReadAnsiFile(path)));
  const std::string nome = "tiss.mensagem.loteguias.spsadt.valortotal.procedimentos";
  auto procurar = [&](const TValidationMessages& findings) {
    std::vector<std::shared_ptr<IValidationMessage>> out;
    for (const auto& f : findings)
      if (f->Validation()->Name() == nome) out.push_back(f);
    return out;
  };
  const auto antes = procurar(*TTissValidator(arquivo, QualquerConteudo(), Tuss()).Validate());
  ASSERT_EQ(antes.size(), 1u);
  EXPECT_EQ(antes[0]->MsgType(), xml::mtError);
  EXPECT_EQ(antes[0]->Reason(),
            "O valor total de procedimentos deve ser igual a soma do valor dos procedimentos da guia. O valor 150.00 "
            "foi encontrado, porém o esperado é 130.25.");
  ASSERT_EQ(antes[0]->Solvers().size(), 1u);
  EXPECT_EQ(antes[0]->Solvers()[0]->Description(), "Alterar o valor para 130.25");

  const std::string corrigido = antes[0]->Solvers()[0]->SolvedXml();
  auto depois = TArquivoTissFactory().GetNewArquivoTiss(xml::TXml::Create(corrigido));
  const auto findings = procurar(*TTissValidator(depois, QualquerConteudo(), Tuss()).Validate());
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0]->MsgType(), xml::mtSuccess);
  EXPECT_EQ(findings[0]->Reason(), "O valor total de procedimentos informado na guia está correto.");
}

// The item sequence is the only rule between 3.03.03 and 3.04.00; everything else reads the same.
TEST_F(GuideRulesInLote, SameLoteAsTresZeroTresZeroTresAndTresZeroQuatroDiffersOnlyBySequenceFindings) {
  if (!VersaoLigada("3.03.03") || !VersaoLigada("3.04.00")) GTEST_SKIP() << "3.03.03 or 3.04.00 not bound yet";
  Item um{.sequencial = "1", .quantidade = "2", .unitario = "10.00", .total = "20.00"};
  Item dois{.sequencial = "2", .codigoDespesa = "05", .unitario = "5.005", .total = "5.01"};
  Item repetido{.sequencial = "1", .codigoDespesa = "03", .total = "9.00"};
  const std::string guias =
      GuiaSpSadt("S-1", Procedimentos({um, dois, repetido}), Despesas({dois, repetido}),
                 ValorTotal({.procedimentos = "39.01", .diarias = "5.01", .materiais = "1.00", .geral = "45.02"})) +
      GuiaSpSadt("S-2", Procedimentos({um}), {}, ValorTotal({.procedimentos = "20.00", .geral = "20.00"}));

  auto semSequencial = [](std::vector<Achado> achados) {
    std::erase_if(achados, [](const Achado& a) { return a.regra.ends_with(".sequencial"); });
    return achados;
  };
  const auto antigos = Achados(*ValidarLote(Ler(Lote("3.03.03", guias)), Tuss()));
  const auto novos = Achados(*ValidarLote(Ler(Lote("3.04.00", guias)), Tuss()));
  EXPECT_EQ(semSequencial(antigos), antigos);
  EXPECT_EQ(semSequencial(novos), antigos);

  std::vector<std::string> sequencia;
  for (const Achado& a : novos)
    if (a.regra.ends_with(".sequencial")) sequencia.push_back(a.guia + " " + std::to_string(a.tipo));
  // S-1: the third procedure repeats 1, the first expense repeats 2, the second expense repeats 1.
  EXPECT_EQ(sequencia, (std::vector<std::string>{"S-1 2", "S-1 2", "S-1 2", "S-2 4"}));
}

// The rules round amounts to cents with a shortcut for values at or next to a whole cent; it must give
// RoundTo's double bit for bit (sign of zero included), on whole cents, products of quantities and unit
// values, values a little off a cent, halves, and values too large or not finite for the shortcut.
TEST(RegraRounded, GivesRoundToBitForBit) {
  const auto same = [](double value) {
    const double expected = xml::TMathUtils::RoundTo(value, -2);
    const double got = Rounded(value);
    if (std::isnan(expected)) return std::isnan(got);
    return std::memcmp(&expected, &got, sizeof got) == 0;
  };
  std::vector<double> values = {0.0, -0.0, 1e-9, -1e-9, 4e-9, 0.004, 0.005, -0.005, 0.015, 1.005, 2.675, 1e7,
                                9999999.995, 10000000.01, 123456789.125, 1e12, 1e15, -1e15, 5e-324,
                                std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::max()};
  for (int64_t k = -300000; k <= 300000; k += 13) {
    const double cents = static_cast<double>(k) / 100;
    for (double off : {0.0, 1e-12, -1e-12, 1e-9, -1e-9, 9e-9, 1.1e-8, 1e-7, 0.0049, 0.005, -0.005})
      values.push_back(cents + off);
    values.push_back(std::nextafter(cents, 1e9));
    values.push_back(std::nextafter(cents, -1e9));
  }
  std::mt19937_64 random(28);
  std::uniform_int_distribution<int> quantidade(1, 999);
  std::uniform_int_distribution<int64_t> centavos(0, 9999999);
  std::uniform_int_distribution<int> fator(1, 300);
  for (int i = 0; i < 50000; ++i) {
    const double unitario = static_cast<double>(centavos(random)) / 100;
    const double q = quantidade(random);
    values.push_back(unitario * q);
    values.push_back(static_cast<double>(static_cast<long double>(unitario) *
                                         (static_cast<long double>(fator(random)) / 100 * q)));
    values.push_back(unitario / q);
  }
  size_t differ = 0;
  for (double value : values)
    if (!same(value) && ++differ <= 5) ADD_FAILURE() << std::setprecision(17) << value;
  EXPECT_EQ(differ, 0u);
}

}  // namespace
}  // namespace vexo::tiss::validation
