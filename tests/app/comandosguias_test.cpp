/*
 * Tests the guide commands on bound TISS lote fixtures. They delete selected guides behind a
 * confirmation and a warning that at least one guide must remain, map table rows back to guides by
 * node id, build the claim-form menu for the lote's kind and turn a menu entry into a form
 * request. A last test shows how the hash check reports a guide edit. Bind loads a fixture.
 * GuiasNumeradas picks guides by number and GuiasEscritas takes a snapshot of each guide's XML, so
 * a test can compare before and after. Dialogos plays the user's dialogs: it answers every
 * question with sim and records the questions and warnings.
 */
#include "app/core/comandosguias.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/core/controller.h"
#include "app/core/listasguias.h"
#include "guias_fixture.h"

namespace quelvar {
namespace {

using test::Bind;
using vexo::tiss::IGuiaTiss;

// The three guides of this fixture are numbered S-1, S-2 and S-3, as the cases below use them.
const char* kTresGuias = "app/lote_sp_sadt_tres_guias_4_01_00.xml";

// Answers the deletion's questions and remembers them.
struct Dialogos {
  // This is the answer given to every confirmation; a test sets it to false to decline.
  bool sim = true;
  std::vector<std::string> perguntas;
  std::vector<std::string> avisos;

  // Both callbacks capture this, so the Dialogos object must outlive the ExcluirGuias call that
  // receives them. The question is logged as "title: message", and the warning is logged as given.
  TDialogosExclusao Get() {
    return {[this](const std::string& titulo, const std::string& mensagem) {
              perguntas.push_back(titulo + ": " + mensagem);
              return sim;
            },
            [this](const std::string& mensagem) { avisos.push_back(mensagem); }};
  }
};

// The result follows the lote's order of guides, not the order of the set.
std::vector<std::shared_ptr<IGuiaTiss>> GuiasNumeradas(const test::BoundFile& bound, std::set<std::string> numeros) {
  std::vector<std::shared_ptr<IGuiaTiss>> guias;
  for (const auto& guia : LoteGuiasDe(*bound.arquivo)->Guias())
    if (numeros.count(guia->NumeroGuia())) guias.push_back(guia);
  return guias;
}

// Each guide's number with its element written out.
std::map<std::string, std::string> GuiasEscritas(const test::BoundFile& bound) {
  std::map<std::string, std::string> out;
  // The map is keyed by number, so iterating over it yields the numbers sorted; a repeated number
  // would keep only the last element.
  for (const auto& guia : LoteGuiasDe(*bound.arquivo)->Guias()) out[guia->NumeroGuia()] = guia->Node()->Xml();
  return out;
}

TEST(ComandosGuias, DeletesTheChosenGuidesAndLeavesTheOthersAsTheyWere) {
  struct Case {
    std::set<std::string> excluir;
    std::vector<std::string> restantes;
  } cases[] = {
      {{"S-2"}, {"S-1", "S-3"}},
      {{"S-1", "S-3"}, {"S-2"}},
  };
  // Each case binds a fresh copy of the fixture, because the deletion changes the bound document.
  for (const auto& c : cases) {
    const auto bound = Bind(kTresGuias);
    const auto antes = GuiasEscritas(bound);
    Dialogos dialogos;
    // ExcluirGuias returns the new document text, or no value when the deletion is refused or
    // declined.
    const auto texto = ExcluirGuias(*bound.arquivo, GuiasNumeradas(bound, c.excluir), dialogos.Get());
    ASSERT_TRUE(texto.has_value());
    // Exactly one question is asked, and its count is the number of guides passed.
    EXPECT_EQ(dialogos.perguntas, std::vector<std::string>{"Confirmação: Deseja excluir " +
                                                           std::to_string(c.excluir.size()) +
                                                           " guia(s) selecionada(s) do arquivo XML?"});
    EXPECT_TRUE(dialogos.avisos.empty());
    EXPECT_EQ(*texto, bound.Written());

    // The returned text is bound again so the remaining guides can be read from it. Each must
    // serialise exactly as before the deletion.
    const auto depois = test::BindText(*texto);
    std::vector<std::string> restantes;
    for (const auto& [numero, xml] : GuiasEscritas(depois)) {
      restantes.push_back(numero);
      EXPECT_EQ(xml, antes.at(numero)) << numero;
    }
    EXPECT_EQ(restantes, c.restantes);
  }
}

TEST(ComandosGuias, DeletingEveryGuideIsRefusedAndChangesNothing) {
  struct Case {
    const char* what;
    std::set<std::string> excluir;
    // duplicada appends the first guide again. With S-1 and S-2 that gives three entries for a
    // lote of three, and the refusal follows the number of entries even though one of them
    // repeats.
    bool duplicada;
  } cases[] = {
      {"all three", {"S-1", "S-2", "S-3"}, false},
      {"as many as the lote holds", {"S-1", "S-2"}, true},
  };
  for (const auto& c : cases) {
    const auto bound = Bind(kTresGuias);
    const auto before = test::Elements(bound.Document());
    auto guias = GuiasNumeradas(bound, c.excluir);
    if (c.duplicada) guias.push_back(guias.front());
    Dialogos dialogos;
    // The question is asked first; only after a yes is the count checked and the warning given.
    EXPECT_FALSE(ExcluirGuias(*bound.arquivo, guias, dialogos.Get()).has_value()) << c.what;
    EXPECT_EQ(dialogos.perguntas.size(), 1u) << c.what;
    EXPECT_EQ(dialogos.avisos, std::vector<std::string>{"O arquivo XML deve conter o mínimo de 1 (uma) guia."});
    // The element comparison shows that a refused deletion leaves the bound document untouched.
    EXPECT_EQ(test::Changes(before, test::Elements(bound.Document())), std::vector<std::string>{}) << c.what;
  }

  // The lote's last guide cannot go either.
  const auto uma = Bind("tiss/v4_01_00/lote_sp_sadt.xml");
  const auto before = test::Elements(uma.Document());
  std::vector<std::string> avisos;
  EXPECT_FALSE(ExcluirGuia(*uma.arquivo, LoteGuiasDe(*uma.arquivo)->Guias().front(),
                           [&avisos](const std::string& m) { avisos.push_back(m); }));
  EXPECT_EQ(avisos, std::vector<std::string>{kMinimoUmaGuia});
  EXPECT_EQ(test::Changes(before, test::Elements(uma.Document())), std::vector<std::string>{});
}

TEST(ComandosGuias, AnsweringNoDeletesNothing) {
  const auto bound = Bind(kTresGuias);
  const auto before = test::Elements(bound.Document());
  Dialogos dialogos;
  dialogos.sim = false;
  // Declining gives no value and no warning, and changes nothing.
  EXPECT_FALSE(ExcluirGuias(*bound.arquivo, GuiasNumeradas(bound, {"S-1"}), dialogos.Get()).has_value());
  EXPECT_EQ(dialogos.perguntas.size(), 1u);
  EXPECT_TRUE(dialogos.avisos.empty());
  EXPECT_EQ(test::Changes(before, test::Elements(bound.Document())), std::vector<std::string>{});
}

TEST(ComandosGuias, ConfirmingWithNoRowSelectedOnlyWritesTheDocumentAnew) {
  const auto bound = Bind(kTresGuias);
  const auto before = test::Elements(bound.Document());
  Dialogos dialogos;
  // An empty selection still asks, with a count of 0. Confirming returns the rewritten text, but
  // no element changes.
  const auto texto = ExcluirGuias(*bound.arquivo, {}, dialogos.Get());
  EXPECT_EQ(dialogos.perguntas,
            std::vector<std::string>{"Confirmação: Deseja excluir 0 guia(s) selecionada(s) do arquivo XML?"});
  ASSERT_TRUE(texto.has_value());
  EXPECT_EQ(*texto, bound.Written());
  EXPECT_EQ(test::Changes(before, test::Elements(bound.Document())), std::vector<std::string>{});
}

// Editing the third guide keeps the third row focused after the validation refilled the table.
static_assert(LinhaDaOrdem(3, 5) == 2 && LinhaDaOrdem(3, 2) == 1 && LinhaDaOrdem(1, 0) == -1);
// These are checked at compile time. The multiple mode shows checkboxes and hides the guides bar;
// the single mode has no multiple selection and hides the selection bar.
static_assert(ModoSelecaoGuias(true).CaixasDeSelecao && !ModoSelecaoGuias(true).BarraGuiasVisivel);
static_assert(!ModoSelecaoGuias(false).SelecaoMultipla && !ModoSelecaoGuias(false).BarraSelecaoVisivel);

TEST(ComandosGuias, RowsFindTheirGuides) {
  const auto bound = Bind(kTresGuias);
  TListasGuias listas;
  // ExibirGuias fills GuiasTiss with one row per guide, each carrying the node id of its guide.
  ExibirGuias(*bound.arquivo, listas);
  ASSERT_EQ(listas.GuiasTiss.size(), 3u);
  for (const auto& linha : listas.GuiasTiss) {
    const auto guia = GuiaPorNodeId(*bound.arquivo, linha.NodeId);
    ASSERT_NE(guia, nullptr);
    EXPECT_EQ(guia->NumeroGuia(), linha.NumeroGuiaPrestador);
  }
  // An id that matches no guide gives null.
  EXPECT_EQ(GuiaPorNodeId(*bound.arquivo, -7), nullptr);
  // GuiasPorNodeIds keeps the order of the ids given and drops the id that matches nothing, so
  // rows 2 and 0 give S-3 and then S-1.
  const auto guias = GuiasPorNodeIds(*bound.arquivo, {listas.GuiasTiss[2].NodeId, 123456, listas.GuiasTiss[0].NodeId});
  ASSERT_EQ(guias.size(), 2u);
  EXPECT_EQ(guias[0]->NumeroGuia(), "S-3");
  EXPECT_EQ(guias[1]->NumeroGuia(), "S-1");
  const auto monitoramento = Bind("tiss/monitoramento/guias_1_05_00.xml");
  // A monitoring file has no lote of guides; here id 22 finds no guide.
  EXPECT_EQ(GuiaPorNodeId(*monitoramento.arquivo, 22), nullptr);
}

TEST(ComandosGuias, TheClaimFormMenuShowsTheEntriesOfTheLotesKind) {
  struct Case {
    const char* fixture;
    std::vector<std::string> entradas;  // the visible ones, "-" for the separator
  };
  const std::vector<Case> cases = {
      {kTresGuias,
       {"Guia de SP/SADT", "Anexo de Outras Despesas", "-", "Lote de Guias", "Lote de Outras Despesas"}},
      {"app/lote_consulta_sem_valor_3_05_00.xml", {"Guia de Consulta", "-", "Lote de Guias"}},
      {"tiss/v4_01_00/lote_resumo_internacao.xml",
       {"Guia de Resumo de Internação", "Anexo de Outras Despesas", "-", "Lote de Guias", "Lote de Outras Despesas"}},
      {"tiss/v4_01_00/lote_honorarios.xml", {"Guia de Honorários", "-", "Lote de Guias"}},
      {"tiss/v4_01_00/lote_odonto.xml", {"Guia de Odontologia", "-", "Lote de Guias"}},
      // The kind of the lote is its first guide's.
      {"tiss/v3_00_00/lote_cinco_tipos.xml", {"Guia de Consulta", "-", "Lote de Guias"}},
  };
  for (const auto& c : cases) {
    const auto bound = Bind(c.fixture);
    // AtualizarMenuFormularios only reports the menu's state; this test reads its flags and
    // visibility array.
    const TMenuFormularios menu = AtualizarMenuFormularios(*bound.arquivo);
    EXPECT_TRUE(menu.Atualizar) << c.fixture;
    EXPECT_TRUE(menu.BotaoVisivel) << c.fixture;
    std::vector<std::string> entradas;
    // Visible entries are listed in item order, with the separator shown as "-".
    // TextosMenuFormularios is indexed by the same item values.
    for (int i = 0; i < mfCount; ++i)
      if (menu.Visivel[i]) entradas.push_back(i == mfSeparador ? "-" : TextosMenuFormularios()[i]);
    EXPECT_EQ(entradas, c.entradas) << c.fixture;
  }

  const auto monitoramento = Bind("tiss/monitoramento/guias_1_05_00.xml");
  // For a monitoring file Atualizar is false, so the menu is not touched.
  EXPECT_FALSE(AtualizarMenuFormularios(*monitoramento.arquivo).Atualizar);
  // A message with a header but no lote: the menu is updated, yet its button stays hidden.
  const auto vazio = test::BindText(
      "<ans:mensagemTISS xmlns:ans=\"http://www.ans.gov.br/padroes/tiss/schemas\"><ans:cabecalho>"
      "<ans:identificacaoTransacao><ans:tipoTransacao>ENVIO_LOTE_GUIAS</ans:tipoTransacao>"
      "</ans:identificacaoTransacao><ans:Padrao>4.01.00</ans:Padrao></ans:cabecalho></ans:mensagemTISS>");
  const TMenuFormularios semLote = AtualizarMenuFormularios(*vazio.arquivo);
  EXPECT_TRUE(semLote.Atualizar);
  EXPECT_FALSE(semLote.BotaoVisivel);
}

TEST(ComandosGuias, EachMenuEntryAsksForTheFormOfTheLotesKind) {
  struct Case {
    const char* fixture;
    TItemMenuFormularios item;
    std::optional<TPedidoFormulario> pedido;
  };
  // The third argument, 77, comes back in requests for a single guide, while lote entries carry
  // -1. The separator, and entries that do not fit the lote's kind, give no request.
  const std::vector<Case> cases = {
      {kTresGuias, mfGuiaSpSadt, TPedidoFormulario{TFormulario::SpSadt, 77}},
      {kTresGuias, mfLoteGuias, TPedidoFormulario{TFormulario::SpSadt, -1}},
      {kTresGuias, mfAnexoOutrasDespesas, TPedidoFormulario{TFormulario::AnexoOutrasDespesas, 77}},
      {kTresGuias, mfLoteOutrasDespesas, TPedidoFormulario{TFormulario::AnexoOutrasDespesas, -1}},
      {kTresGuias, mfSeparador, std::nullopt},
      {"tiss/v4_01_00/lote_resumo_internacao.xml", mfGuiaResumoInternacao,
       TPedidoFormulario{TFormulario::ResumoInternacao, 77}},
      {"tiss/v4_01_00/lote_honorarios.xml", mfGuiaHonorarios, TPedidoFormulario{TFormulario::Honorarios, 77}},
      {"tiss/v4_01_00/lote_honorarios.xml", mfLoteOutrasDespesas, std::nullopt},
      {"tiss/v4_01_00/lote_odonto.xml", mfLoteGuias, TPedidoFormulario{TFormulario::Odonto, -1}},
      {"tiss/v4_01_00/lote_consulta.xml", mfGuiaConsulta, TPedidoFormulario{TFormulario::Consulta, 77}},
      {"tiss/v4_01_00/lote_consulta.xml", mfAnexoOutrasDespesas, std::nullopt},
      {"tiss/monitoramento/guias_1_05_00.xml", mfLoteGuias, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto bound = Bind(c.fixture);
    EXPECT_EQ(PedidoFormulario(*bound.arquivo, c.item, 77), c.pedido) << c.fixture << " " << c.item;
  }
}

// An edit changes the content the hash covers: nothing recomputes it, and the run after the edit
// reports it as it reports any other change, with its fixes.
TEST(ComandosGuias, AnEditLeavesTheHashForTheNextRunToReport) {
  // The fixture is read through the code page and written back in it, so the load reads it as it
  // would read any file on disk.
  const std::string texto = vexo::xml::ReadAnsiFile(test::FixturePath("app/lote_sp_sadt_valido_3_00_01.xml"));
  const std::string path = ::testing::TempDir() + "guias_hash_edicao.xml";
  std::ofstream(path, std::ios::binary) << vexo::xml::Utf8ToAnsi(texto);

  auto controller = TQuelvarController::Create();
  controller->SetSchemaTissPath(QUELVAR_SHARED_DIR "/tiss-schemas");
  controller->SetTussDatabasePath(QUELVAR_TUSS_DB);
  std::vector<TValidateArgs> runs;
  // Each run's arguments are copied into runs, so their findings can be read after Validate
  // returns.
  controller->Events().OnValidate().Attach([&runs](TValidateArgs& args) { runs.push_back(args); });
  controller->LoadFromFile(path);

  // rfind with position 0 can only match at the start, so this is a prefix test for "O hash ".
  auto HashFindings = [](const TValidateArgs& run) {
    std::vector<std::shared_ptr<vexo::xml::IXmlMessage>> out;
    for (const auto& finding : run.ValidationMessages())
      if (finding->Reason().rfind("O hash ", 0) == 0) out.push_back(finding);
    return out;
  };

  // The unedited lote gives exactly one hash finding, and it is a success.
  controller->Validate(texto, {});
  ASSERT_EQ(runs.size(), 1u);
  ASSERT_NE(runs[0].ArquivoTiss(), nullptr);
  const auto antes = HashFindings(runs[0]);
  ASSERT_EQ(antes.size(), 1u);
  EXPECT_EQ(antes[0]->MsgType(), vexo::xml::mtSuccess);

  const auto guia = LoteGuiasDe(*runs[0].ArquivoTiss())->Guias().front();
  // The guide is edited through its model: read the values, change the number, write them back,
  // then take the document text that ConcluirEdicaoGuia produces.
  TGuiaTissModel model(runs[0].ArquivoTiss()->Versao(), guia);
  TValoresGuiaTiss valores = model.Ler();
  valores.NumeroGuia = "S-100";
  model.Gravar(valores);
  const std::string editado = ConcluirEdicaoGuia(model);
  // The file is marked modified before the edited text is validated.
  controller->Modify();
  controller->Validate(editado, {});
  ASSERT_EQ(runs.size(), 2u);
  const auto depois = HashFindings(runs[1]);
  ASSERT_EQ(depois.size(), 1u);
  // The stored hash no longer matches the edited content, so the second run reports it as an error
  // that offers solvers.
  EXPECT_EQ(depois[0]->MsgType(), vexo::xml::mtError);
  EXPECT_NE(depois[0]->Reason().find("informado no arquivo está inválido"), std::string::npos);
  EXPECT_FALSE(depois[0]->Solvers().empty());
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace quelvar
