// TISS 3.04.00 to 3.05.00, message side: numbered items and linked expenses, read alike in the three
// versions, each with its own classes.
#include <gtest/gtest.h>

#include "lote_v3.h"
#include "xml/exceptions.h"

namespace vexo::tiss {
namespace {

using namespace testing;

// The three versions whose numbered items are read alike, each through classes of its own unit.
const char* const kVersoes34[] = {"3.04.00", "3.04.01", "3.05.00"};

// Suite parameterized by version string; each test compares class names against unit + "." + name.
class Mensagem304 : public ::testing::TestWithParam<const char*> {
protected:
  // Members are initialized in declaration order, and unit's initializer reads versao, so versao
  // must stay declared first.
  std::string versao = GetParam();
  std::string unit = UnitOf(versao);
};

// Runs every TEST_P of the suite once for each version in kVersoes34.
INSTANTIATE_TEST_SUITE_P(Versoes, Mensagem304, ::testing::ValuesIn(kVersoes34));

// The fixture holds two procedures numbered 1 and 2, each worth 10.10, for a total of 20.20. The
// form's 23.20 equals that plus the 3.0 in materials checked in the expense test.
TEST_P(Mensagem304, SpSadtProceduresAreNumberedAndReadInOrder) {
  Bound b = BindLote("v3_04_00/lote_sp_sadt.xml", versao);
  auto guia = b.GuiasTiss()->GuiasSpSadt()->GetItem(0);
  auto procedimentos = guia->ProcedimentosExecutados();
  EXPECT_EQ(ClassOf(procedimentos), unit + ".TProcedimentosExecutados");
  ASSERT_EQ(procedimentos->Count(), 2);
  // The holder's Count and its inner list's Count must agree.
  EXPECT_EQ(procedimentos->Procedimentos()->Count(), 2);
  for (int i = 0; i < 2; ++i) {
    auto procedimento = procedimentos->GetProcedimento(i);
    EXPECT_EQ(ClassOf(procedimento), unit + ".TProcedimento");
    EXPECT_TRUE(procedimento->SequencialItem().HasNode());
    EXPECT_EQ(procedimento->SequencialItem().Value(), i + 1);
    EXPECT_DOUBLE_EQ(procedimento->ValorTotal().Value(), 10.10);
  }
  auto primeiro = procedimentos->GetProcedimento(0);
  EXPECT_EQ(primeiro->Procedimento()->CodigoProcedimento().Value(), "40301010");
  EXPECT_EQ(ClassOf(primeiro->Procedimento()), unit + ".TProcedimentoIdentificacao");
  auto equipe = primeiro->Equipe();
  ASSERT_EQ(equipe->Count(), 1);
  EXPECT_EQ(ClassOf(equipe->GetItem(0)), unit + ".TEquipe");
  EXPECT_EQ(equipe->GetItem(0)->NomeProfissional().Value(), "PEDRO ALVES");
  EXPECT_EQ(equipe->GetItem(0)->CodigoProfissional()->CodigoPrestadorNaOperadora().Value(), "P-7");
  // Only the first procedure has a team member; the second has none.
  EXPECT_EQ(procedimentos->GetProcedimento(1)->Equipe()->Count(), 0);
  EXPECT_DOUBLE_EQ(procedimentos->TotalProcedimentos(), 20.20);
  EXPECT_DOUBLE_EQ(guia->ValorTotalGuia(), 23.20);
}

// The single expense is numbered 3, continuing after the two procedures, and is linked to item 1.
// Its value counts toward materials (3.0) and nothing toward medications.
TEST_P(Mensagem304, AnExpenseKnowsItsOwnNumberAndTheItemItBelongsTo) {
  Bound b = BindLote("v3_04_00/lote_sp_sadt.xml", versao);
  auto despesas = b.GuiasTiss()->GuiasSpSadt()->GetItem(0)->OutrasDespesas();
  EXPECT_EQ(ClassOf(despesas), unit + ".TOutrasDespesas");
  ASSERT_EQ(despesas->Count(), 1);
  auto despesa = despesas->GetDespesa(0);
  EXPECT_EQ(ClassOf(despesa), unit + ".TDespesa");
  EXPECT_EQ(despesa->SequencialItem().Value(), 3);
  EXPECT_EQ(despesa->ItemVinculado().Value(), 1);
  EXPECT_EQ(despesa->CodigoDespesa().Value(), "03");
  EXPECT_EQ(ClassOf(despesa->DespesaExecutada()), unit + ".TDespesaExecutada");
  EXPECT_EQ(despesa->DespesaExecutada()->UnidadeMedida().Value(), "036");
  EXPECT_DOUBLE_EQ(despesas->TotalMateriais(), 3.0);
  EXPECT_DOUBLE_EQ(despesas->TotalMedicamentos(), 0.0);
}

// An item written the 3.03.03 way in a file declared as a 3.04 version.
TEST_P(Mensagem304, ItemsWithoutTheirNumbersAnswerAbsentNodes) {
  // The procedure and the expense carry no sequencialItem or itemVinculado. Those fields must
  // answer absent, while the expense code still reads "02".
  Bound b =
      BindText(Lote(versao,
                    "<ans:guiaSP-SADT><ans:procedimentosExecutados><ans:procedimentoExecutado>"
                    "<ans:dataExecucao>2019-01-01</ans:dataExecucao></ans:procedimentoExecutado>"
                    "</ans:procedimentosExecutados><ans:outrasDespesas><ans:despesa>"
                    "<ans:codigoDespesa>02</ans:codigoDespesa></ans:despesa></ans:outrasDespesas></ans:guiaSP-SADT>"));
  auto guia = b.GuiasTiss()->GuiasSpSadt()->GetItem(0);
  auto procedimento = guia->ProcedimentosExecutados()->GetProcedimento(0);
  EXPECT_FALSE(procedimento->SequencialItem().HasNode());
  // ValueOrDefault gives 0 for the absent item number, so callers can read it without checking
  // first.
  EXPECT_EQ(procedimento->SequencialItem().ValueOrDefault(), 0);
  auto despesa = guia->OutrasDespesas()->GetDespesa(0);
  EXPECT_FALSE(despesa->SequencialItem().HasNode());
  EXPECT_FALSE(despesa->ItemVinculado().HasNode());
  EXPECT_EQ(despesa->CodigoDespesa().Value(), "02");
}

// One item text carries all three team elements. Each procedure kind must pick only its own:
// equipeSadt gives "SADT", identEquipe/identificacaoEquipe gives "INT", profissionais gives "HON".
// A team count of 1 shows the other two are ignored.
TEST_P(Mensagem304, EachKindOfProcedureListsItsOwnTeamElement) {
  const std::string item =
      "<ans:sequencialItem>4</ans:sequencialItem><ans:valorTotal>1.00</ans:valorTotal>"
      "<ans:equipeSadt><ans:nomeProf>SADT</ans:nomeProf></ans:equipeSadt>"
      "<ans:identEquipe><ans:identificacaoEquipe><ans:nomeProf>INT</ans:nomeProf></ans:identificacaoEquipe>"
      "</ans:identEquipe>"
      "<ans:profissionais><ans:nomeProfissional>HON</ans:nomeProfissional></ans:profissionais>";
  struct Case {
    std::string guia;
    std::function<std::shared_ptr<IProcedimentosExecutados>(const Bound&)> procedimentos;
    std::string holder, classe, equipe, nome;
  } cases[] = {
      {"<ans:guiaSP-SADT><ans:procedimentosExecutados><ans:procedimentoExecutado>" + item +
           "</ans:procedimentoExecutado></ans:procedimentosExecutados></ans:guiaSP-SADT>",
       [](const Bound& b) { return b.GuiasTiss()->GuiasSpSadt()->GetItem(0)->ProcedimentosExecutados(); },
       "TProcedimentosExecutados", "TProcedimento", "TEquipe", "SADT"},
      {"<ans:guiaResumoInternacao><ans:procedimentosExecutados><ans:procedimentoExecutado>" + item +
           "</ans:procedimentoExecutado></ans:procedimentosExecutados></ans:guiaResumoInternacao>",
       [](const Bound& b) { return b.GuiasTiss()->GuiasResumoInternacao()->GetItem(0)->ProcedimentosExecutados(); },
       "TProcedimentosExecutadosInternacao", "TProcedimentoInternacao", "TIdentificacaoEquipe", "INT"},
      {"<ans:guiaHonorarios><ans:procedimentosRealizados><ans:procedimentoRealizado>" + item +
           "</ans:procedimentoRealizado></ans:procedimentosRealizados></ans:guiaHonorarios>",
       [](const Bound& b) { return b.GuiasTiss()->GuiasHonorarios()->GetItem(0)->ProcedimentosRealizados(); },
       "TProcedimentosRealizadosHonorarios", "TProcedimentoHonorarios", "TEquipeHonorarios", "HON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.classe);
    Bound b = BindText(Lote(versao, c.guia));
    auto procedimentos = c.procedimentos(b);
    EXPECT_EQ(ClassOf(procedimentos), unit + "." + c.holder);
    ASSERT_EQ(procedimentos->Count(), 1);
    auto procedimento = procedimentos->GetProcedimento(0);
    EXPECT_EQ(ClassOf(procedimento), unit + "." + c.classe);
    EXPECT_EQ(procedimento->SequencialItem().Value(), 4);
    ASSERT_EQ(procedimento->Equipe()->Count(), 1);
    EXPECT_EQ(ClassOf(procedimento->Equipe()->GetItem(0)), unit + "." + c.equipe);
    EXPECT_EQ(procedimento->Equipe()->GetItem(0)->NomeProfissional().Value(), c.nome);
    EXPECT_DOUBLE_EQ(procedimentos->TotalProcedimentos(), 1.0);
  }
}

TEST_P(Mensagem304, DentalProceduresAreOneElementEachAndNumbered) {
  std::string procedimentos;
  // Each repeated "procedimentosExecutados" element is one procedure, with no wrapper per item.
  // Item i gets number i, code "8100000i", tooth "1i" and franchise "i.50", and it is authorized
  // unless i == 2.
  for (int i = 1; i <= 3; ++i)
    procedimentos += "<ans:procedimentosExecutados><ans:sequencialItem>" + std::to_string(i) +
                     "</ans:sequencialItem><ans:procSolic><ans:codigoProcedimento>8100000" + std::to_string(i) +
                     "</ans:codigoProcedimento></ans:procSolic><ans:denteRegiao><ans:codDente>1" + std::to_string(i) +
                     "</ans:codDente></ans:denteRegiao><ans:valorFranquia>" + std::to_string(i) +
                     ".50</ans:valorFranquia><ans:autorizado>" + (i == 2 ? "false" : "true") +
                     "</ans:autorizado></ans:procedimentosExecutados>";
  Bound b = BindText(Lote(versao, "<ans:guiaOdonto><ans:numeroGuiaPrestador>O-1</ans:numeroGuiaPrestador>" +
                                      procedimentos + "</ans:guiaOdonto>"));
  auto guia = b.GuiasTiss()->GuiasOdonto()->GetItem(0);
  EXPECT_EQ(ClassOf(guia), unit + ".TGuiaOdonto");
  EXPECT_EQ(guia->NumeroGuia(), "O-1");
  auto lista = guia->ProcedimentosExecutados();
  ASSERT_EQ(lista->Count(), 3);
  // The index runs from 0 while the written numbers run from 1, so each expectation adds 1. Index
  // 1 is item 2: number 2, franchise 1 + 1.5 = 2.5 and Autorizado false.
  for (int i = 0; i < 3; ++i) {
    auto procedimento = lista->GetItem(i);
    EXPECT_EQ(ClassOf(procedimento), unit + ".TProcedimentoOdonto");
    EXPECT_EQ(procedimento->SequencialItem().Value(), i + 1);
    EXPECT_EQ(procedimento->ProcedimentoSolicitado()->CodigoProcedimento().Value(), "8100000" + std::to_string(i + 1));
    EXPECT_EQ(ClassOf(procedimento->DenteRegiao()), unit + ".TDenteRegiao");
    EXPECT_EQ(procedimento->DenteRegiao()->CodigoDente().Value(), "1" + std::to_string(i + 1));
    EXPECT_DOUBLE_EQ(procedimento->ValorFanquia().Value(), i + 1.5);
    EXPECT_EQ(procedimento->Autorizado().Value(), i != 1);
  }
}

// The forms container belongs to this version, but the consultation form inside it keeps the
// 3.01.00 class, and its attendance block the 3.00.00 one.
TEST_P(Mensagem304, TheConsultationFormIsBoundAsIn3_01_00) {
  Bound b = BindLote("v3_02_01/lote_consulta.xml", versao);
  EXPECT_EQ(ClassOf(b.GuiasTiss()), unit + ".TGuiasTiss");
  auto guia = b.GuiasTiss()->GuiasConsulta()->GetItem(0);
  EXPECT_EQ(ClassOf(guia), "v3_01_00.TGuiaConsulta");
  EXPECT_EQ(ClassOf(guia->DadosAtendimento()), "v3_00_00.TDadosAtendimentoConsulta");
  EXPECT_EQ(guia->NumeroGuia(), "C-21");
  EXPECT_DOUBLE_EQ(guia->ValorTotalGuia(), 80.0);
}

// Along the path to the SP/SADT form, the message, header, batch, container, form and epilogue are
// this version's classes. The transaction identification stays v3_02_02 and the executor block
// v3_01_00.
TEST_P(Mensagem304, EveryBindingOnThePathToTheItemsIsOfThisVersion) {
  Bound b = BindLote("v3_04_00/lote_sp_sadt.xml", versao);
  EXPECT_EQ(b.arquivo->Versao(), versao);
  auto cabecalho = b.mensagem->Cabecalho();
  EXPECT_EQ(ClassOf(cabecalho), unit + ".TCabecalhoMensagemTiss");
  EXPECT_EQ(cabecalho->Versao().Value(), versao);
  EXPECT_EQ(ClassOf(cabecalho->IdentificacaoTransacao()), "v3_02_02.TIdentificacaoTransacao");
  EXPECT_EQ(ClassOf(b.mensagem->PrestadorParaOperadora()), unit + ".TPrestadorParaOperadora");
  EXPECT_EQ(ClassOf(b.LoteGuias()), unit + ".TLoteGuias");
  EXPECT_EQ(ClassOf(b.GuiasTiss()), unit + ".TGuiasTiss");
  auto guia = b.GuiasTiss()->GuiasSpSadt()->GetItem(0);
  EXPECT_EQ(ClassOf(guia), unit + ".TGuiaSpSadt");
  EXPECT_EQ(ClassOf(guia->DadosExecutante()), "v3_01_00.TDadosExecutante");
  EXPECT_EQ(guia->DadosAtendimento()->MotivoEncerramento().Value(), "41");
  EXPECT_EQ(ClassOf(b.mensagem->Epilogo()), unit + ".TEpilogo");
}

}  // namespace
}  // namespace vexo::tiss
