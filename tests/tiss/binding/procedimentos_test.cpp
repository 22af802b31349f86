// Procedures, teams, expenses, totals and the dental records, read alike in 3.00.00 and 3.00.01.
#include <gtest/gtest.h>

#include "binding_fixtures.h"
#include "xml/exceptions.h"

namespace vexo::tiss {
namespace {

using namespace testing;

// Runs each test for every version in kVersoes. The expected class names carry the v3_00_00 unit
// whichever version is bound.
class Procedimentos300 : public ::testing::TestWithParam<const char*> {
protected:
  // Taken from the test parameter when the fixture object is built.
  std::string versao = GetParam();

  // Binds a lot holding the given guide text for this version and returns its first guide as I.
  // at(0) throws when the lot has no guide, and the cast gives null for a guide of another kind.
  // The Bound is stored so the document outlives the call.
  template <class I>
  std::shared_ptr<I> Guia(const std::string& guias) {
    bound = BindText(Lote(versao, guias));
    return std::dynamic_pointer_cast<I>(bound.LoteGuias()->Guias().at(0));
  }
  template <class I>
  std::shared_ptr<I> GuiaFixture(const char* fixture) {
    bound = BindFixture(fixture, versao);
    return std::dynamic_pointer_cast<I>(bound.LoteGuias()->Guias().at(0));
  }

  // Replaced by each call to Guia or GuiaFixture.
  Bound bound;
};

INSTANTIATE_TEST_SUITE_P(Versoes, Procedimentos300, ::testing::ValuesIn(kVersoes));

// Item numbers and linked items do not exist in this version. Their handles report no node and
// convert to 0, and SetValue throws EInexistentBinding with a message quoting the operation's
// name.
TEST_P(Procedimentos300, ItemNumbersAndLinkedItemsDoNotExistInThisVersion) {
  auto sadt = GuiaFixture<IGuiaSpSadt>("guia_sp_sadt.xml");
  auto procedimento = sadt->ProcedimentosExecutados()->GetProcedimento(0);
  auto resumo = GuiaFixture<IGuiaResumoInternacao>("guia_resumo_internacao.xml");
  auto despesa = resumo->OutrasDespesas()->GetDespesa(0);
  auto odonto = GuiaFixture<IGuiaOdonto>("guia_odonto.xml");
  auto dental = odonto->ProcedimentosExecutados()->GetItem(0);
  for (const auto& handle : {procedimento->SequencialItem(), despesa->SequencialItem(), despesa->ItemVinculado(),
                             dental->SequencialItem()}) {
    EXPECT_FALSE(handle.HasNode()) << handle.Name();
    EXPECT_EQ(static_cast<int32_t>(handle), 0) << handle.Name();
    EXPECT_EQ(Raised<xml::EInexistentBinding>([&] { handle.SetValue(1); }),
              "Binding \"" + handle.Name() + "\" not exists.");
  }
  // Names are operation names, such as ItemVinculado, not element names.
  EXPECT_EQ(despesa->ItemVinculado().Name(), "ItemVinculado");
  EXPECT_EQ(dental->SequencialItem().Name(), "SequencialItem");
}

TEST_P(Procedimentos300, SpSadtProcedureAndItsTeam) {
  auto procedimentos = GuiaFixture<IGuiaSpSadt>("guia_sp_sadt.xml")->ProcedimentosExecutados();
  EXPECT_EQ(procedimentos->Count(), 1);
  auto procedimento = procedimentos->GetProcedimento(0);
  EXPECT_EQ(ClassOf(procedimento), "v3_00_00.TProcedimento");
  EXPECT_EQ(procedimento->Procedimento()->CodigoProcedimento().Value(), "40301010");
  EXPECT_EQ(procedimento->Procedimento()->DescricaoProcedimento().Value(), "Exame");
  EXPECT_DOUBLE_EQ(procedimento->QuantidadeExecutada().Value(), 2);
  EXPECT_DOUBLE_EQ(procedimento->ValorUnitario().Value(), 40);
  // 80 matches the one procedure's quantity 2 at unit value 40.
  EXPECT_DOUBLE_EQ(procedimentos->TotalProcedimentos(), 80);
  ASSERT_EQ(procedimento->Equipe()->Count(), 1);
  auto membro = procedimento->Equipe()->GetItem(0);
  EXPECT_EQ(ClassOf(membro), "v3_00_00.TEquipe");
  EXPECT_EQ(membro->GrauParticipacao().Value(), "00");
  EXPECT_EQ(membro->CodigoProfissional()->CpfContratado().Value(), "11144477735");
  // The member is identified by CPF, so the operator's provider code is absent.
  EXPECT_FALSE(membro->CodigoProfissional()->CodigoPrestadorNaOperadora().HasNode());
  EXPECT_EQ(membro->NomeProfissional().Value(), "Ana");
  EXPECT_EQ(membro->Conselho().Value(), "6");
  EXPECT_EQ(membro->UF().Value(), "35");
}

TEST_P(Procedimentos300, SummaryProceduresHaveATeamOfWrappers) {
  auto procedimentos = GuiaFixture<IGuiaResumoInternacao>("guia_resumo_internacao.xml")->ProcedimentosExecutados();
  EXPECT_EQ(ClassOf(procedimentos), "v3_00_00.TProcedimentosExecutadosInternacao");
  auto procedimento = procedimentos->GetProcedimento(0);
  EXPECT_EQ(ClassOf(procedimento), "v3_00_00.TProcedimentoInternacao");
  EXPECT_EQ(procedimento->DataExecucao().Value(), xml::EncodeDate(2014, 2, 2));
  auto equipe = procedimento->Equipe();
  ASSERT_EQ(equipe->Count(), 2);
  // Each summary team member is a TIdentificacaoEquipe wrapper; the second one identifies its
  // professional by provider code.
  EXPECT_EQ(ClassOf(equipe->GetItem(0)), "v3_00_00.TIdentificacaoEquipe");
  EXPECT_EQ(equipe->GetItem(0)->GrauParticipacao().Value(), "00");
  EXPECT_EQ(equipe->GetItem(0)->CodigoProfissional()->CpfContratado().Value(), "11144477735");
  EXPECT_EQ(equipe->GetItem(1)->CodigoProfissional()->CodigoPrestadorNaOperadora().Value(), "77");
  EXPECT_EQ(equipe->GetItem(1)->NumeroConselho().Value(), "2");
  EXPECT_EQ(equipe->GetItem(1)->CBOS().Value(), "225125");
}

TEST_P(Procedimentos300, ReadingAWrapperWithoutMemberInsertsTheMember) {
  // An identEquipe with nothing inside it.
  auto procedimento = Guia<IGuiaResumoInternacao>(
                          "<ans:guiaResumoInternacao><ans:procedimentosExecutados><ans:procedimentoExecutado>"
                          "<ans:identEquipe/></ans:procedimentoExecutado></ans:procedimentosExecutados>"
                          "</ans:guiaResumoInternacao>")
                          ->ProcedimentosExecutados()
                          ->GetProcedimento(0);
  auto membro = procedimento->Equipe()->GetItem(0);
  EXPECT_FALSE(membro->GrauParticipacao().HasNode());
  // Reading the member's grade inserts the identificacaoEquipe element into the wrapper, while the
  // grade itself stays absent.
  EXPECT_EQ(Children(membro->Node()), "identificacaoEquipe?");
}

TEST_P(Procedimentos300, FeesProceduresUseTheSpSadtProcedureWithAnEmptyTeam) {
  auto procedimentos = GuiaFixture<IGuiaHonorarios>("guia_honorarios.xml")->ProcedimentosRealizados();
  EXPECT_EQ(ClassOf(procedimentos), "v3_00_00.TProcedimentosRealizados");
  auto procedimento = procedimentos->GetProcedimento(0);
  EXPECT_EQ(ClassOf(procedimento), "v3_00_00.TProcedimento");
  // Fees procedures bind with the SP/SADT procedure class; with no team elements, the team list is
  // empty.
  EXPECT_EQ(procedimento->Equipe()->Count(), 0);
  EXPECT_DOUBLE_EQ(procedimento->ReducaoAcrescimo().Value(), 1);
  EXPECT_DOUBLE_EQ(procedimentos->TotalProcedimentos(), 300);
}

TEST_P(Procedimentos300, ExpensesAndTheirServices) {
  auto despesas = GuiaFixture<IGuiaResumoInternacao>("guia_resumo_internacao.xml")->OutrasDespesas();
  ASSERT_EQ(despesas->Count(), 1);
  auto despesa = despesas->GetDespesa(0);
  EXPECT_EQ(despesa->CodigoDespesa().Value(), "05");
  auto servico = despesa->DespesaExecutada();
  EXPECT_EQ(servico->CodigoReferenciaFabricante().Value(), "REF-1");
  EXPECT_EQ(servico->UnidadeMedida().Value(), "036");
  EXPECT_EQ(servico->HoraInicial().Value(), "08:00:00");
  EXPECT_DOUBLE_EQ(servico->QuantidadeExecutada().Value(), 1);
  EXPECT_DOUBLE_EQ(servico->ValorTotal().Value(), 120);
  EXPECT_FALSE(servico->RegistroANVISA().HasNode());
  // The guide's one expense, at 120, counts toward TotalDiarias, and nothing goes to materials.
  EXPECT_DOUBLE_EQ(despesas->TotalDiarias(), 120);
  EXPECT_DOUBLE_EQ(despesas->TotalMateriais(), 0);
}

TEST_P(Procedimentos300, TotalsMatchTheirElementsExactly) {
  // Two near spellings of the daily-rate element, one lower-case and one accented; neither is read
  // as ValorDiarias.
  auto total = Guia<IGuiaSpSadt>(
                   "<ans:guiaSP-SADT><ans:valorTotal><ans:valordiarias>1</ans:valordiarias>"
                   "<ans:valorDiárias>2</ans:valorDiárias><ans:valorOPME>3</ans:valorOPME>"
                   "<ans:valorGasesMedicinais>4</ans:valorGasesMedicinais>"
                   "</ans:valorTotal></ans:guiaSP-SADT>")
                   ->ValorTotal();
  EXPECT_FALSE(total->ValorDiarias().HasNode());
  EXPECT_DOUBLE_EQ(total->ValorOPME().Value(), 3);
  EXPECT_DOUBLE_EQ(total->ValorGasesMedicinais().Value(), 4);
}

TEST_P(Procedimentos300, DentalProcedure) {
  auto procedimento = GuiaFixture<IGuiaOdonto>("guia_odonto.xml")->ProcedimentosExecutados()->GetItem(0);
  EXPECT_EQ(procedimento->ProcedimentoSolicitado()->CodigoProcedimento().Value(), "81000065");
  EXPECT_EQ(procedimento->DenteRegiao()->CodigoRegiao().Value(), "AS");
  EXPECT_FALSE(procedimento->DenteRegiao()->CodigoDente().HasNode());
  EXPECT_TRUE(procedimento->Autorizado().Value());
  EXPECT_DOUBLE_EQ(procedimento->QuantidadeProcedimento().Value(), 1);
  EXPECT_DOUBLE_EQ(procedimento->ValorProcedimento().Value(), 45.5);
  // The operation is spelled ValorFanquia; here the franchise is absent.
  EXPECT_FALSE(procedimento->ValorFanquia().HasNode());
}

TEST_P(Procedimentos300, DentalFranchiseIsReadFromValorFranquia) {
  auto procedimento = Guia<IGuiaOdonto>(
                          "<ans:guiaOdonto><ans:procedimentosExecutados><ans:valorFranquia>2.5"
                          "</ans:valorFranquia></ans:procedimentosExecutados></ans:guiaOdonto>")
                          ->ProcedimentosExecutados()
                          ->GetItem(0);
  // The operation spelled ValorFanquia reads the valorFranquia element.
  EXPECT_DOUBLE_EQ(procedimento->ValorFanquia().Value(), 2.5);
}

TEST_P(Procedimentos300, DentalInitialSituationReadsThroughItsRecord) {
  auto situacao = GuiaFixture<IGuiaOdonto>("guia_odonto.xml")->SituacaoInicial();
  EXPECT_EQ(situacao->NumeroGuiaAnexo().Value(), "A-1");
  EXPECT_EQ(situacao->NumeroGuiaReferenciada().Value(), "O-1");
  auto dentes = situacao->SituacaoClinicaDentes();
  ASSERT_EQ(dentes->Count(), 2);
  EXPECT_EQ(dentes->GetItem(1)->ElementoDentario().Value(), "12");
  EXPECT_EQ(dentes->GetItem(1)->CondicaoClinica().Value(), "E");
  // Present-and-false differs from absent: the periodontal flag exists with a false value, while
  // the soft-tissue flag does not exist.
  EXPECT_TRUE(situacao->DoencaoPeriodontal().HasNode());
  EXPECT_FALSE(situacao->DoencaoPeriodontal().Value());
  EXPECT_FALSE(situacao->AlteracaoTecidoMole().HasNode());
}

TEST_P(Procedimentos300, ReadingTheSituationOfARecordlessAnnexInsertsTheRecord) {
  // An initial-situation block holding only the annex number.
  auto situacao = Guia<IGuiaOdonto>(
                      "<ans:guiaOdonto><ans:odontoInicial><ans:numeroGuiaAnexo>1"
                      "</ans:numeroGuiaAnexo></ans:odontoInicial></ans:guiaOdonto>")
                      ->SituacaoInicial();
  EXPECT_EQ(situacao->SituacaoClinicaDentes()->Count(), 0);
  // Reading the teeth inserts ct_situacaoInicial after numeroGuiaAnexo, and the list over it
  // starts empty.
  EXPECT_EQ(Children(situacao->Node()), "numeroGuiaAnexo ct_situacaoInicial?");
}

}  // namespace
}  // namespace vexo::tiss
