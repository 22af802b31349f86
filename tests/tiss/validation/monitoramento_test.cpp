/*
 * Tests the batch-level monitoring rules built from TRuleRow tables: the 10,000-guide limit and
 * the guide tree that passes each guide to nested rules. Files are built with the testmodel
 * helpers, bound with BindMonitoramento, and visited by rules made with BuildRule. The tree tests
 * use TEcoValidation children, which echo their code and guide. This checks the order of findings
 * and that the version, TUSS database, reference date and competence reach every level. Several
 * tests dump the document before and after, showing that reading creates no elements.
 */
#include "tiss/validation/monitoramento.h"

#include <gtest/gtest.h>

#include <cmath>

#include "validation_model.h"

namespace vexo::tiss::validation {
namespace {

using namespace testmodel;

// The same row is reused as the first entry of kLote, so the limit rule also runs at the top of
// the tree.
constexpr TRuleRow kDezMil{"tiss.monitoramento.loteguias.lotecommaisdedezmilguias", "Lote Com Mais de 10.000 Guias",
                           true, &Rule<TLoteComMaisDeDezMilGuiasValidation>};

const std::string kAteDezMil = "O lote não excede o limite máximo permitido de 10.000 guias.";

// dynamic_pointer_cast gives null when the bound file is not an IMonitoramento; the tests use the
// result without checking.
std::shared_ptr<IMonitoramento> BindMonitoramento(const std::string& text) {
  return std::dynamic_pointer_cast<IMonitoramento>(Bind(text));
}

// The limit rule always yields exactly one message: a success at 10,000 guides and an error at
// 10,001, with the count written with a thousands dot.
TEST(MonitoramentoLote, TenThousandGuidesPassAndTheNextOneFailsWhereItStands) {
  struct Case {
    int guias;
    std::string reason;
  };
  const Case cases[] = {
      {10000, kAteDezMil},
      {10001,
       "De acordo com o padrão TISS, um lote de monitoramento pode conter no máximo 10.000 guias. Porém, 10.001 guias "
       "foram encontradas no XML."},
  };
  for (const auto& c : cases) {
    auto arquivo = BindMonitoramento(Monitoramento(OperadoraComGuias(c.guias, true)));
    // An empty context is enough, since the limit rule only counts guides.
    auto rule = BuildRule(kDezMil, {});
    arquivo->Accept(*rule);
    ASSERT_EQ(rule->ValidationMessages()->Count(), 1);
    const auto& f = (*rule->ValidationMessages())[0];
    EXPECT_EQ(f->Reason(), c.reason);
    EXPECT_EQ(f->SrcText(), "");
    EXPECT_EQ(f->FilePos(), 0);
    EXPECT_EQ(f->LinePos(), 1);
    // Line 4 holds operadoraParaANS, each guide a line of its own after it.
    EXPECT_EQ(f->Line(), c.guias == 10000 ? 4 : 4 + 10001);
    // The same message slot is a success or an error depending on the count.
    EXPECT_EQ(f->MsgType(), c.guias == 10000 ? xml::mtSuccess : xml::mtError);
  }
}

// A file with no guides, only semMovimentoInclusao, still gets the success message at
// operadoraParaANS.
TEST(MonitoramentoLote, FileWithoutMovementGetsTheSuccessAtOperadoraParaAns) {
  auto arquivo =
      BindMonitoramento(Monitoramento("\n<ans:operadoraParaANS><ans:semMovimentoInclusao>1</ans:semMovimentoInclusao>"
                                      "</ans:operadoraParaANS>"));
  auto rule = BuildRule(kDezMil, {});
  arquivo->Accept(*rule);
  ASSERT_EQ(rule->ValidationMessages()->Count(), 1);
  EXPECT_EQ((*rule->ValidationMessages())[0]->Reason(), kAteDezMil);
  EXPECT_EQ((*rule->ValidationMessages())[0]->Line(), 4);
}

// Without operadoraParaANS the success carries no position, and the dump shows the rule did not
// add the element.
TEST(MonitoramentoLote, AbsentOperadoraParaAnsGetsTheSuccessWithoutPositionAndIsNotCreated) {
  auto arquivo = BindMonitoramento(Monitoramento(""));
  const std::string before = Dump(arquivo->Xml()->DocumentNode());
  auto rule = BuildRule(kDezMil, {});
  arquivo->Accept(*rule);
  ASSERT_EQ(rule->ValidationMessages()->Count(), 1);
  EXPECT_EQ((*rule->ValidationMessages())[0]->Reason(), kAteDezMil);
  EXPECT_EQ((*rule->ValidationMessages())[0]->Line(), 0);
  EXPECT_EQ(Dump(arquivo->Xml()->DocumentNode()), before);
}

// ---- the guide tree --------------------------------------------------------------------------------

constexpr TRuleRow kGrupo[] = {{"grupo.b", "B", false, &Rule<TEcoValidation>}};
// Two echo rules around a group rule; kGrupo attaches "grupo.b" as the group's child, so it runs
// under it for each guide.
constexpr TRuleRow kGuia[] = {
    {"a", "A", false, &Rule<TEcoValidation>},
    {"grupo", "Grupo", false, &Rule<TGuiaMonitoramentoGrupoValidation>, kGrupo},
    {"c", "C", false, &Rule<TEcoValidation>},
};
// The limit rule comes first and the guide rule second, which is why later tests take
// Validations()[1] as the guide rule.
constexpr TRuleRow kLote[] = {
    kDezMil,
    {"tiss.monitoramento.loteguias.guia", "Guia de Monitoramento", true, &Rule<TGuiaMonitoramentoValidation>, kGuia},
};
constexpr TRuleRow kLoteRow{"tiss.monitoramento.loteguias", "Lote de Monitoramento", true,
                            &Rule<TMonitoramentoLoteValidation>, kLote};

// Fills the file, its version (empty when there is no file) and an in-memory TUSS database. Each
// call makes a new database, so pointer checks must use the same context.
TRuleContext Contexto(const std::shared_ptr<IArquivoTiss>& arquivo) {
  TRuleContext context;
  context.ArquivoTiss = arquivo;
  context.VersaoTiss = arquivo ? arquivo->Versao() : "";
  context.TussManager = std::make_shared<TTussDatabase>(":memory:");
  return context;
}

// Ecos writes each finding as reason@guide, with "-" for none. The batch success comes first, then
// a, grupo.b and c for guide 1, then the same for guide 2.
TEST(MonitoramentoGuia, LoteFindingComesFirstThenEachGuideInTreeOrder) {
  auto arquivo = BindMonitoramento(Monitoramento(OperadoraComGuias(2)));
  auto lote = BuildRule(kLoteRow, Contexto(arquivo));
  arquivo->Accept(*lote);
  EXPECT_EQ(Ecos(*lote->ValidationMessages()),
            (std::vector<std::string>{kAteDezMil + "@-", "a@1", "grupo.b@1", "c@1", "a@2", "grupo.b@2", "c@2"}));
  // A second visit leaves the count at seven rather than fourteen.
  arquivo->Accept(*lote);
  EXPECT_EQ(lote->ValidationMessages()->Count(), 7);
}

TEST(MonitoramentoGuia, EveryRuleGetsTheVersionDatabaseReferenceDateAndCompetence) {
  auto arquivo = BindMonitoramento(Monitoramento(
      OperadoraComGuias(1), "<ans:tipoTransacao>MONITORAMENTO</ans:tipoTransacao><ans:competenciaLote>202305"
                            "</ans:competenciaLote><ans:dataRegistroTransacao>2023-05-10</ans:dataRegistroTransacao>"));
  const TRuleContext context = Contexto(arquivo);
  auto lote = BuildRule(kLoteRow, context);
  // Index 1 is the guide row, following kLote.
  auto guia = std::dynamic_pointer_cast<TGuiaMonitoramentoValidation>(lote->Validations()[1]);
  ASSERT_TRUE(guia);
  // The header's 2023-05-10 becomes the reference date.
  EXPECT_EQ(guia->GetDataAtual(), xml::EncodeDate(2023, 5, 10));
  EXPECT_EQ(guia->GetCompetencia(), "202305");
  EXPECT_EQ(guia->GetVersaoTiss(), "9.99.99");
  // One direct child and one grandchild under the group must both see the same values.
  for (const auto& child : {guia->Validations()[0], guia->Validations()[1]->Validations()[0]}) {
    const auto& dado = std::dynamic_pointer_cast<TEcoValidation>(child)->Context();
    EXPECT_EQ(dado.DataAtual, xml::EncodeDate(2023, 5, 10));
    EXPECT_EQ(dado.Competencia, "202305");
    EXPECT_EQ(dado.VersaoTiss, "9.99.99");
    // Every child holds the very database object of the context, not another one.
    EXPECT_EQ(dado.TussManager, context.TussManager);
  }
}

// An absent, non-ISO or empty dataRegistroTransacao leaves now as the reference, within one hour
// (1.0/24 of a day). The competence is empty because these headers have none.
TEST(MonitoramentoGuia, WithoutAReadableRegistrationDateTheReferenceIsNow) {
  const std::string cases[] = {
      "<ans:tipoTransacao>MONITORAMENTO</ans:tipoTransacao>",
      // Present but not a date: taken as 30/12/1899 it would fail every date of every guide.
      "<ans:tipoTransacao>MONITORAMENTO</ans:tipoTransacao><ans:dataRegistroTransacao>10/05/2023"
      "</ans:dataRegistroTransacao>",
      "<ans:tipoTransacao>MONITORAMENTO</ans:tipoTransacao><ans:dataRegistroTransacao></ans:dataRegistroTransacao>",
  };
  for (const auto& identificacao : cases) {
    SCOPED_TRACE(identificacao);
    auto arquivo = BindMonitoramento(Monitoramento(OperadoraComGuias(1), identificacao));
    const std::string before = Dump(arquivo->Xml()->DocumentNode());
    auto lote = BuildRule(kLoteRow, Contexto(arquivo));
    auto guia = std::dynamic_pointer_cast<TGuiaMonitoramentoValidation>(lote->Validations()[1]);
    EXPECT_LT(std::fabs(guia->GetDataAtual() - xml::Now()), 1.0 / 24);
    EXPECT_EQ(guia->GetCompetencia(), "");
    EXPECT_EQ(Dump(arquivo->Xml()->DocumentNode()), before);
  }
  // A tree without a file (the list of validations) takes now as well.
  auto semArquivo = BuildRule(kLoteRow, Contexto(nullptr));
  auto guia = std::dynamic_pointer_cast<TGuiaMonitoramentoValidation>(semArquivo->Validations()[1]);
  EXPECT_LT(std::fabs(guia->GetDataAtual() - xml::Now()), 1.0 / 24);
}

// The number comes back exactly as stored, blanks and leading zeros kept. A guide without the
// number element gives "", and the dump shows nothing was created.
TEST(MonitoramentoGuia, GuideNumberIsTheOperatorsAsStored) {
  auto arquivo = BindMonitoramento(Monitoramento(
      "\n<ans:operadoraParaANS>" + GuiaMonitoramento(" 0042 ") + "\n<ans:guiaMonitoramento/></ans:operadoraParaANS>"));
  const auto guias = GuiasMonitoramentoDoArquivo(arquivo);
  ASSERT_EQ(guias.size(), 2u);
  EXPECT_EQ(NumeroGuiaMonitoramento(guias[0]), " 0042 ");
  // Snapshot taken just before reading the numberless guide.
  const std::string before = Dump(arquivo->Xml()->DocumentNode());
  EXPECT_EQ(NumeroGuiaMonitoramento(guias[1]), "");
  EXPECT_EQ(Dump(arquivo->Xml()->DocumentNode()), before);
}

}  // namespace
}  // namespace vexo::tiss::validation
