// The editor's guide tabs after a run, and editing and deleting claim-form guides through the editor with
// its dialogs answered in code.
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <string>
#include <vector>

#include "../guias_fixture.h"
#include "app/core/comandosguias.h"
#include "app/gui/listaguias.h"
#include "gui_fixture.h"

namespace quelvar {
namespace {

// Three guides let a deletion of one or two still leave at least one, and the second and third
// guides carry an invalid and an absent authorisation date for the format test.
const char* const kTresSpSadt = "app/lote_sp_sadt_tres_guias_4_01_00.xml";  // S-1, S-2, S-3
// The edit test relies on a run of this file reporting no invalid-hash finding before anything is
// edited.
const char* const kSpSadtValido = "app/lote_sp_sadt_valido_3_00_01.xml";     // S-1, S-2; a right hash
// The only fixture here bound to the monitoring tab: two guides, the first with two procedures and
// the second with one.
const char* const kMonitoramento = "app/monitoramento_datas_3_02_00.xml";

// The helpers ask editor_ for its pages on every call, so after a close and a reopen they read
// whatever grids the editor now holds.
class GuiasEditor : public test::EditorTest {
protected:
  TPaginaGuiasTiss* Tiss() const { return editor_->PaginaGuiasTiss(); }
  TPaginaGuiasMonitoramento* Monitoramento() const { return editor_->PaginaGuiasMonitoramento(); }
  TGradeGuias* Grade() const { return Tiss()->Grade(); }
  // Asks the file's tab widget whether the tab is visible, rather than the page's own isVisible,
  // which Qt also reports false for a shown tab that is not current.
  bool TabVisible(QWidget* page) const {
    return editor_->PaginasArquivo()->isTabVisible(editor_->PaginasArquivo()->indexOf(page));
  }

  // A cell of the claim-form grid as it shows, by the column's header.
  std::string Cell(TGradeGuias* grade, int row, const char* header) const {
    // The column is found by its header text in the layout's order. The first match wins, and
    // index().data() gives the display text, so the value is compared as the grid formats it.
    const auto& colunas = grade->Modelo()->Layout().Colunas;
    for (size_t c = 0; c < colunas.size(); ++c)
      if (std::string(colunas[c].Cabecalho) == header)
        return grade->Modelo()->index(row, static_cast<int>(c)).data().toString().toStdString();
    // With no matching header, the test records a failure but goes on with an empty string, so a
    // renamed column shows as a failure and as a mismatch.
    ADD_FAILURE() << "no column " << header;
    return {};
  }
  // Guide numbers of the TISS grid in row order; tests compare them to see which guides remain
  // after a deletion or an edit.
  std::vector<std::string> Numbers() const {
    std::vector<std::string> numbers;
    for (int row = 0; row < Grade()->Modelo()->rowCount(); ++row) numbers.push_back(Cell(Grade(), row, "Número da Guia"));
    return numbers;
  }

  // Selects rows for deletion by clicking their check boxes in the row indicator.
  void Check(int row) {
    TIndicadorLinhas* indicator = Grade()->Indicador();
    // Vertical middle of the row's section in viewport coordinates: a row whose top is at 40 and
    // whose height is 20 is clicked at y = 50. Clicking there toggles the row's check box.
    const int y = indicator->sectionViewportPosition(row) + indicator->sectionSize(row) / 2;
    QTest::mouseClick(indicator->viewport(), Qt::LeftButton, {}, QPoint(indicator->width() / 2, y));
  }

  // Types at the start of a 1-based line, as the user would.
  void TypeAt(int line, const QString& text) {
    editor_->MemoXml()->setCursorPosition(line - 1, 0);
    QTest::keyClicks(editor_->MemoXml(), text);
  }

  // Substring search over the reasons of the last run's findings; an empty list gives false.
  bool HasFinding(const std::string& part) const {
    for (const auto& finding : editor_->ValidationMessages())
      if (finding->Reason().find(part) != std::string::npos) return true;
    return false;
  }
};

// ---- the tabs after a run -----------------------------------------------------------------------------

TEST_F(GuiasEditor, ARunShowsTheTabOfTheBoundFileWithItsRowsAndKeepsTheTextInFront) {
  // Per fixture: which guide tabs should show, the row count of the shown grid, and whether the
  // authorisation band is visible.
  struct Case {
    const char* fixture;
    bool tiss, monitoring;
    int rows;
    bool authorisationBand;
  };
  // The consultation lote hides the authorisation band. The eligibility file binds to neither tab,
  // so its row count is never checked.
  const Case cases[] = {
      {kTresSpSadt, true, false, 3, true},
      {"app/lote_consulta_sem_valor_3_05_00.xml", true, false, 2, false},
      {"tiss/v4_01_00/lote_honorarios.xml", true, false, 1, true},
      {kMonitoramento, false, true, 2, true},
      {"tiss/verifica_elegibilidade_4_01_00.xml", false, false, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    // Nothing is open on the first pass, so the close is guarded by the open flag.
    if (controller_->FileStateFlags().Contains(sfAberto)) controller_->CloseFile();
    OpenFixture(c.fixture);
    EXPECT_EQ(TabVisible(editor_->AbaGuiasTiss()), c.tiss);
    EXPECT_EQ(TabVisible(editor_->AbaGuiasMonitoramento()), c.monitoring);
    // The XML text tab stays current even when a guide tab becomes visible.
    EXPECT_EQ(editor_->PaginasArquivo()->currentWidget(), editor_->AbaEditorXml());
    if (c.tiss) {
      EXPECT_EQ(Grade()->Modelo()->rowCount(), c.rows);
      EXPECT_EQ(Grade()->BandaVisivel(kBandaAutorizacao), c.authorisationBand);
      EXPECT_EQ(Grade()->LinhaAtual(), 0);
      EXPECT_EQ(editor_->AbaGuiasVisivel(), TAbaGuias::GuiasTiss);
    }
    if (c.monitoring) {
      EXPECT_EQ(Monitoramento()->Grade()->Modelo()->rowCount(), c.rows);
      EXPECT_EQ(Monitoramento()->Grade()->LinhaAtual(), 0);
      EXPECT_EQ(editor_->AbaGuiasVisivel(), TAbaGuias::GuiasMonitoramento);
    }
    if (!c.tiss && !c.monitoring) {
      EXPECT_EQ(editor_->AbaGuiasVisivel(), TAbaGuias::Nenhuma);
    }
  }
  // The last file had no guides: the tables keep what the monitoring file left, behind their hidden tabs.
  EXPECT_EQ(editor_->ListasGuias().GuiasMonitoramento.size(), 2u);
}

// Dates, money and missing values as the grid lists format them for display.
TEST_F(GuiasEditor, TheGridsShowTheRowsAsTheListsFormatThem) {
  OpenFixture(kTresSpSadt);
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"S-1", "S-2", "S-3"}));
  // Money shows a dot between thousands and a comma before the cents.
  EXPECT_EQ(Cell(Grade(), 0, "Valor Total"), "1.234,50");
  // A valid date is shown as day/month/year.
  EXPECT_EQ(Cell(Grade(), 0, "Data Autorização"), "20/04/2023");
  EXPECT_EQ(Cell(Grade(), 1, "Data Autorização"), "2023-04-31");  // not a date: as written
  EXPECT_EQ(Cell(Grade(), 2, "Data Autorização"), "");             // absent: empty
  // A 4.01.00 file shows a fixed placeholder in the name column instead of a value.
  EXPECT_EQ(Cell(Grade(), 0, "Nome"), "(indisponível a partir do TISS 4.00.00)");

  controller_->CloseFile();
  OpenFixture(kMonitoramento);
  TGradeGuias* guias = Monitoramento()->Grade();
  // Row 0 is shown with a CPF mask and row 1 with a CNPJ mask.
  EXPECT_EQ(Cell(guias, 0, "CNPJ/CPF"), "123.456.789-09");
  EXPECT_EQ(Cell(guias, 1, "CNPJ/CPF"), "12.345.678/0001-99");
  EXPECT_EQ(Cell(guias, 0, "Realização"), "");
  // Like the invalid date in the TISS grid, an impossible date is shown as written.
  EXPECT_EQ(Cell(guias, 0, "Processamento"), "2023-02-30");
  EXPECT_EQ(Cell(guias, 0, "Nascido Vivo"), "2");
}

TEST_F(GuiasEditor, TheProceduresFollowTheCurrentMonitoringGuide) {
  OpenFixture(kMonitoramento);
  TGradeGuias* guias = Monitoramento()->Grade();
  TGradeGuias* procedimentos = Monitoramento()->GradeProcedimentos();
  // GuiaDosProcedimentos is the row of the guide whose procedures the lower grid lists.
  EXPECT_EQ(Monitoramento()->GuiaDosProcedimentos(), 0);
  ASSERT_EQ(procedimentos->Modelo()->rowCount(), 2);
  EXPECT_EQ(Cell(procedimentos, 1, "Valor Informado"), "1.234,50");
  // Quantities show four decimal places with a comma.
  EXPECT_EQ(Cell(procedimentos, 1, "Quantidade Paga"), "0,5000");

  // Focus is needed so the Down key reaches the grid and moves its current row.
  guias->setFocus();
  QTest::keyClick(guias, Qt::Key_Down);
  EXPECT_EQ(guias->LinhaAtual(), 1);
  EXPECT_EQ(Monitoramento()->GuiaDosProcedimentos(), 1);
  ASSERT_EQ(procedimentos->Modelo()->rowCount(), 1);
  EXPECT_EQ(Cell(procedimentos, 0, "Código Procedimento"), "10101012");

  // A new run refills the guides and starts again at the first one.
  editor_->ExecutarNovoTeste();
  // After the new run, the current row goes back to 0 and the procedures are the first guide's two
  // again.
  EXPECT_EQ(guias->LinhaAtual(), 0);
  EXPECT_EQ(procedimentos->Modelo()->rowCount(), 2);
}

TEST_F(GuiasEditor, TheClaimFormMenuShowsTheLotesEntriesEnabled) {
  struct Case {
    const char* fixture;
    std::vector<int> visible;
  };
  // The SP-SADT lote shows its form, the other-expenses annex, a separator and both lote entries;
  // the consultation lote shows only its form and the lote entry.
  const Case cases[] = {
      {kTresSpSadt, {mfGuiaSpSadt, mfAnexoOutrasDespesas, mfSeparador, mfLoteGuias, mfLoteOutrasDespesas}},
      {"app/lote_consulta_sem_valor_3_05_00.xml", {mfGuiaConsulta, mfSeparador, mfLoteGuias}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    if (controller_->FileStateFlags().Contains(sfAberto)) controller_->CloseFile();
    OpenFixture(c.fixture);
    EXPECT_FALSE(Tiss()->BotaoFormularios()->isHidden());
    EXPECT_EQ(Tiss()->BotaoFormularios()->toolTip(), "Formulários das Guias TISS e Anexo de Outras Despesas");
    std::vector<int> visible;
    // Every item up to mfCount is checked against the text table by index, so the enum order and
    // the table order must agree.
    for (int item = 0; item < mfCount; ++item) {
      QAction* action = Tiss()->AcaoFormulario(static_cast<TItemMenuFormularios>(item));
      EXPECT_EQ(action->text().toStdString(), TextosMenuFormularios()[static_cast<size_t>(item)]);
      if (action->isVisible()) visible.push_back(item);
      // Hidden entries are disabled with their visibility; the ones shown can be used.
      if (!action->isSeparator() && action->isVisible()) {
        EXPECT_TRUE(action->isEnabled());
      }
    }
    EXPECT_EQ(visible, c.visible);
  }
  // A file that is not a lote de guias leaves the button as it was.
  controller_->CloseFile();
  OpenFixture(kMonitoramento);
  // After the monitoring file, the form button is still not hidden.
  EXPECT_FALSE(Tiss()->BotaoFormularios()->isHidden());
  // The list menu of both tabs, in its order.
  for (QToolButton* button : {Tiss()->BotaoListagem(), Monitoramento()->BotaoListagem()}) {
    std::vector<std::string> entries;
    for (QAction* action : button->menu()->actions())
      entries.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    EXPECT_EQ(entries, (std::vector<std::string>{"Visualizar impressão", "-", "Exportar para PDF", "Exportar para Excel"}));
  }
  EXPECT_EQ(Monitoramento()->BotaoListagem()->toolTip(), "Listagem de Guias de Monitoramento");
}

// ---- deleting -------------------------------------------------------------------------------------------

TEST_F(GuiasEditor, SelectingGuidesSwapsTheBarsAndShowsCheckBoxesUntilCancelled) {
  OpenFixture(kTresSpSadt);
  EXPECT_FALSE(Tiss()->BarraGuias()->isHidden());
  EXPECT_TRUE(Tiss()->BarraSelecao()->isHidden());
  // Selecting swaps the guide bar for the selection bar and turns on check boxes in the row
  // indicator.
  Tiss()->BotaoSelecionar()->click();
  EXPECT_TRUE(Tiss()->Selecionando());
  EXPECT_TRUE(Tiss()->BarraGuias()->isHidden());
  EXPECT_FALSE(Tiss()->BarraSelecao()->isHidden());
  EXPECT_TRUE(Grade()->Indicador()->CaixasDeSelecao());
  // MultiSelection lets each click toggle a row without clearing the others.
  EXPECT_EQ(Grade()->selectionMode(), QAbstractItemView::MultiSelection);
  EXPECT_TRUE(Grade()->NodeIdsSelecionados().empty());
  Check(0);
  Check(2);
  Check(0);  // a second click frees the row
  // Row 0 was toggled twice, so only row 2 is selected. The selection is held as node ids, not row
  // numbers.
  EXPECT_EQ(Grade()->NodeIdsSelecionados(), std::vector<int64_t>{Grade()->Modelo()->NodeId(2)});

  // Cancelling restores the bars and single selection, asks no question and deletes nothing.
  Tiss()->BotaoCancelar()->click();
  EXPECT_FALSE(Tiss()->Selecionando());
  EXPECT_FALSE(Tiss()->BarraGuias()->isHidden());
  EXPECT_TRUE(Tiss()->BarraSelecao()->isHidden());
  EXPECT_FALSE(Grade()->Indicador()->CaixasDeSelecao());
  EXPECT_EQ(Grade()->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_TRUE(dialogs_->questions.empty());
  EXPECT_EQ(Numbers().size(), 3u);
}

TEST_F(GuiasEditor, ConfirmingDeletesTheCheckedGuidesAndValidatesTheTextWrittenAnew) {
  struct Case {
    std::vector<int> rows;
    std::vector<std::string> left;
  };
  const Case cases[] = {
      {{1}, {"S-1", "S-3"}},
      {{0, 2}, {"S-2"}},
  };
  for (const Case& c : cases) {
    if (controller_->FileStateFlags().Contains(sfAberto)) controller_->CloseFile();
    OpenFixture(kTresSpSadt);
    // Cleared so that index 0 below is this deletion's question; runs is the baseline for counting
    // validations.
    dialogs_->questions.clear();
    const int runs = validations_;
    Tiss()->BotaoSelecionar()->click();
    for (int row : c.rows) Check(row);
    // The yes answer is queued before the click, because the question is asked during it.
    dialogs_->simNao.push_back(true);
    Tiss()->BotaoConfirmar()->click();

    ASSERT_EQ(dialogs_->questions.size(), 1u);
    // The question carries the count of checked rows, for example 2 for rows {0, 2}.
    EXPECT_EQ(dialogs_->questions[0], "Confirmação|Deseja excluir " + std::to_string(c.rows.size()) +
                                          " guia(s) selecionada(s) do arquivo XML?");
    // The deletion rewrites the text and runs validation exactly once.
    EXPECT_EQ(validations_, runs + 1);
    EXPECT_EQ(Numbers(), c.left);
    EXPECT_FALSE(Tiss()->Selecionando());
    EXPECT_EQ(Grade()->LinhaAtual(), 0);
    EXPECT_TRUE(controller_->Modified());
    // The trailing asterisk marks the file as modified.
    EXPECT_EQ(editor_->windowTitle().toStdString(), "lote_sp_sadt_tres_guias_4_01_00.xml*");
    // The text is the document written anew, bound again: its guides are the rows.
    const test::BoundFile bound = test::BindText(editor_->Texto());
    std::vector<std::string> numbers;
    for (const auto& guia : LoteGuiasDe(*bound.arquivo)->Guias()) numbers.push_back(guia->NumeroGuia());
    EXPECT_EQ(numbers, c.left);
  }
}

TEST_F(GuiasEditor, DeletingEveryGuideOrAnsweringNoChangesNothing) {
  OpenFixture(kTresSpSadt);
  const std::string original = editor_->Texto();
  const int runs = validations_;

  Tiss()->BotaoSelecionar()->click();
  for (int row : {0, 1, 2}) Check(row);
  dialogs_->simNao.push_back(true);
  Tiss()->BotaoConfirmar()->click();
  // The question is still asked and answered yes, as the count of two below shows, but the rule of
  // at least one guide stops the deletion.
  EXPECT_EQ(dialogs_->Texts(TMsgDlgType::mtInformation),
            std::vector<std::string>{"O arquivo XML deve conter o mínimo de 1 (uma) guia."});

  Tiss()->BotaoSelecionar()->click();
  Check(1);
  // This time the question is answered no.
  dialogs_->simNao.push_back(false);
  Tiss()->BotaoConfirmar()->click();

  EXPECT_EQ(dialogs_->questions.size(), 2u);
  // Neither attempt changed the text, ran validation or set the modified flag, and both ended the
  // selection.
  EXPECT_EQ(editor_->Texto(), original);
  EXPECT_EQ(validations_, runs);
  EXPECT_FALSE(controller_->Modified());
  EXPECT_EQ(Numbers().size(), 3u);
  EXPECT_FALSE(Tiss()->Selecionando());
}

// ---- editing --------------------------------------------------------------------------------------------

TEST_F(GuiasEditor, AnEditWritesTheValuesBackValidatesAndKeepsTheRowFocused) {
  OpenFixture(kSpSadtValido);
  // A part of the reason given for an invalid hash.
  const std::string wrongHash = "informado no arquivo está inválido";
  ASSERT_FALSE(HasFinding(wrongHash));  // the file's hash is right
  const std::string original = editor_->Texto();
  // The second guide, S-2, is the one the dialog edits.
  Grade()->FocarLinha(1);
  std::string version;
  dialogs_->editarGuia = [&](TGuiaTissModel& modelo) {
    version = modelo.VersaoTiss();
    TValoresGuiaTiss valores = modelo.Ler();
    EXPECT_EQ(valores.NumeroGuia, "S-2");
    valores.NumeroGuia = "S-2X";
    valores.Nome = "Rita Lima";
    return std::optional<TValoresGuiaTiss>(valores);
  };
  const int runs = validations_;
  Tiss()->BotaoEditarGuia()->click();

  EXPECT_EQ(dialogs_->edicoes, 1);
  // The model reports the file's own TISS version.
  EXPECT_EQ(version, "3.00.01");
  EXPECT_EQ(validations_, runs + 1);
  EXPECT_EQ(Numbers(), (std::vector<std::string>{"S-1", "S-2X"}));
  EXPECT_EQ(Grade()->LinhaAtual(), 1);
  EXPECT_TRUE(controller_->Modified());
  // Exactly the edited elements changed; the hash stays as the file had it, and the run says so.
  const auto before = test::Elements(test::BindText(original).Document());
  const auto after = test::Elements(test::BindText(editor_->Texto()).Document());
  const std::string guide = "/mensagemTISS[1]/prestadorParaOperadora[1]/loteGuias[1]/guiasTISS[1]/guiaSP-SADT[2]";
  EXPECT_EQ(test::Changes(before, after),
            (std::vector<std::string>{"- " + guide + "/cabecalhoGuia[1]/numeroGuiaPrestador[1]=S-2",
                                      "- " + guide + "/dadosBeneficiario[1]/nomeBeneficiario[1]=Joao Lima",
                                      "+ " + guide + "/cabecalhoGuia[1]/numeroGuiaPrestador[1]=S-2X",
                                      "+ " + guide + "/dadosBeneficiario[1]/nomeBeneficiario[1]=Rita Lima"}));
  // The hash is not recomputed, so the run after the edit reports it as invalid.
  EXPECT_TRUE(HasFinding(wrongHash));
}

TEST_F(GuiasEditor, TheThirdGuideStaysFocusedAfterItsEditAndACancelledDialogChangesNothing) {
  OpenFixture(kTresSpSadt);
  const std::string original = editor_->Texto();
  Grade()->FocarLinha(2);
  // The dialog is cancelled by returning an empty optional.
  dialogs_->editarGuia = [](TGuiaTissModel&) { return std::optional<TValoresGuiaTiss>(); };
  // A double click on a row edits its guide.
  const QModelIndex cell = Grade()->Modelo()->index(2, 2);
  QTest::mouseClick(Grade()->viewport(), Qt::LeftButton, {}, Grade()->visualRect(cell).center());
  QTest::mouseDClick(Grade()->viewport(), Qt::LeftButton, {}, Grade()->visualRect(cell).center());
  // The cancelled dialog opened once and left the text and the modified flag untouched.
  EXPECT_EQ(dialogs_->edicoes, 1);
  EXPECT_EQ(editor_->Texto(), original);
  EXPECT_FALSE(controller_->Modified());

  dialogs_->editarGuia = [](TGuiaTissModel& modelo) {
    TValoresGuiaTiss valores = modelo.Ler();
    valores.Senha = "NOVA3";
    return std::optional<TValoresGuiaTiss>(valores);
  };
  // Called directly, the edit applies to the focused row 2, which stays current afterwards.
  editor_->EditarGuia();
  EXPECT_EQ(Grade()->LinhaAtual(), 2);
  EXPECT_EQ(Cell(Grade(), 2, "Senha"), "NOVA3");
  // The new password is written into the text as an ans:senha element.
  EXPECT_NE(editor_->Texto().find("<ans:senha>NOVA3</ans:senha>"), std::string::npos);

  // While guides are being selected, a double click does not edit.
  Tiss()->BotaoSelecionar()->click();
  QTest::mouseClick(Grade()->viewport(), Qt::LeftButton, {}, Grade()->visualRect(cell).center());
  QTest::mouseDClick(Grade()->viewport(), Qt::LeftButton, {}, Grade()->visualRect(cell).center());
  // Still 2: the double click made while selecting opened no dialog.
  EXPECT_EQ(dialogs_->edicoes, 2);
}

TEST_F(GuiasEditor, TypedTextIsValidatedBeforeAnEditOrADeletionAndNeverLost) {
  OpenFixture(kTresSpSadt);
  TypeAt(2, "<!-- conferido -->");
  const std::string typed = editor_->Texto();
  ASSERT_NE(typed.find("<!-- conferido -->"), std::string::npos);
  const int runs = validations_;

  // Fails the test if the dialog opens at all.
  dialogs_->editarGuia = [](TGuiaTissModel&) {
    ADD_FAILURE() << "the dialog opened on the document of the last run";
    return std::optional<TValoresGuiaTiss>();
  };
  // The TISS tab is made current before its button is clicked.
  editor_->PaginasArquivo()->setCurrentWidget(editor_->AbaGuiasTiss());
  Tiss()->BotaoEditarGuia()->click();
  // The edit is refused: the typed text is validated once and kept, and one information message is
  // shown.
  EXPECT_EQ(dialogs_->edicoes, 0);
  EXPECT_EQ(validations_, runs + 1);
  EXPECT_EQ(editor_->Texto(), typed);
  EXPECT_EQ(dialogs_->Texts(TMsgDlgType::mtInformation).size(), 1u);

  // The same for a deletion confirmed after typing.
  Tiss()->BotaoSelecionar()->click();
  Check(0);
  TypeAt(2, "<!-- de novo -->");
  const std::string typedAgain = editor_->Texto();
  // The confirm after typing asks no question, validates the typed text, keeps it, deletes no
  // guide and ends the selection.
  Tiss()->BotaoConfirmar()->click();
  EXPECT_TRUE(dialogs_->questions.empty());
  EXPECT_EQ(validations_, runs + 2);
  EXPECT_EQ(editor_->Texto(), typedAgain);
  EXPECT_EQ(Numbers().size(), 3u);
  EXPECT_FALSE(Tiss()->Selecionando());
  EXPECT_EQ(dialogs_->Texts(TMsgDlgType::mtInformation).size(), 2u);
}

}  // namespace
}  // namespace quelvar
