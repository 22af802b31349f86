/*
 * Drives the XML editor window through its controller and scripted dialogs, one group of
 * behaviours at a time. The groups are: opening and validating, which fills the findings table;
 * moving the text to a finding; solvers that rewrite the text and start a new run; switching a
 * validation off; saving and closing; the findings report; search; and the text control's margin,
 * colouring and undo. Each test opens a fixture or a copied text and acts as the user would,
 * through clicks, keys or the editor's commands. It then checks the text, the table, the title,
 * the controller's state flags and the validation counter.
 */
#include "app/gui/xmleditor.h"

#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QScrollBar>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/core/config.h"
#include "app/core/mensagens.h"
#include "app/gui/coloracaoeditor.h"
#include "app/gui/custompreview.h"
#include "app/gui/listaguias.h"
#include "app/gui/mensagensmodel.h"
#include "app/gui/searchhighlighter.h"
#include "gui_fixture.h"
#include "tiss/core/interfaces.h"
#include "tiss/validation/validation.h"
#include "xml/xml.h"

namespace quelvar {
namespace {

namespace fs = std::filesystem;
using test::ReadRaw;

const char* const kFalhas = "app/lote_sp_sadt_falhas_opcionais_3_00_01.xml";
const char* const kDoisErros = "validation/lote_spsadt_dois_erros_3_00_01.xml";
const char* const kAcentos = "validation/lote_spsadt_acentos_3_00_01.xml";

class Editor : public test::EditorTest {
protected:
  QsciScintilla* Memo() const { return editor_->MemoXml(); }
  QTableView* Grid() const { return editor_->GridMensagens(); }
  QAbstractItemModel* Model() const { return Grid()->model(); }

  // Scintilla lines are 0-based; adding one matches the 1-based numbers in the findings' "[Linha:
  // n]" prefix.
  int CaretLine() const {
    int line = 0, index = 0;
    Memo()->getCursorPosition(&line, &index);
    return line + 1;
  }

  // The first row whose text starts with the prefix and whose type is the given one; -1 when none.
  int RowOf(const std::string& prefix, int type) const {
    // rfind from position 0 can only match at the start, so this is a prefix test on the message.
    const TMensagensTable& table = editor_->Mensagens();
    for (int i = 0; i < table.RowCount(); ++i)
      if (table.MsgType(i) == type && table.Msg(i).rfind(prefix, 0) == 0) return i;
    return -1;
  }

  // Scrolls the row into view first, because visualRect of a row outside the viewport gives a
  // point the click cannot reach. It then clicks the centre of the solver column's cell.
  void ClickSolver(int row) {
    const QModelIndex index = Model()->index(row, TMensagensModel::colSolver);
    Grid()->scrollTo(index);
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Grid()->visualRect(index).center());
  }

  void SelectRow(int row) { Grid()->setCurrentIndex(Model()->index(row, TMensagensModel::colMsg)); }

  // Types a text at the start of a 1-based line, as the user would.
  void TypeAt(int line, const QString& text) {
    // setCursorPosition takes a 0-based line, hence the minus one.
    Memo()->setCursorPosition(line - 1, 0);
    QTest::keyClicks(Memo(), text);
  }

  std::string Title() const { return editor_->windowTitle().toStdString(); }
};

// ---- opening and validating ----------------------------------------------------------------------------

TEST_F(Editor, ValidatingFillsTheFindingsInOrderWithTheirTypesColoursAndFixButtons) {
  OpenFixture(kFalhas);
  const vexo::xml::TXmlMessages& findings = editor_->ValidationMessages();
  // The model must mirror the findings one for one and in the same order, by type role and message
  // text.
  ASSERT_EQ(findings.size(), 52u);
  ASSERT_EQ(Model()->rowCount(), 52);
  for (int i = 0; i < 52; ++i) {
    EXPECT_EQ(Model()->index(i, 0).data(TMensagensModel::MsgTypeRole).toInt(), findings[i]->MsgType()) << i;
    EXPECT_EQ(Model()->index(i, 1).data().toString().toStdString(), findings[i]->Msg()) << i;
  }
  // These three rows pin down the solver column's three labels ("Corrigir", "..." and empty) and
  // the colours by type: red for the error, green and bold for the plain success.
  const int error = RowOf("[Linha: 70]", vexo::xml::mtError);
  const int successWithFix = RowOf("[Linha: 118]", vexo::xml::mtSuccess);
  const int plain = RowOf("[Linha: 64]", vexo::xml::mtSuccess);
  ASSERT_GE(error, 0);
  ASSERT_GE(successWithFix, 0);
  ASSERT_GE(plain, 0);
  EXPECT_EQ(Model()->index(error, 2).data().toString(), "Corrigir");
  EXPECT_EQ(Model()->index(successWithFix, 2).data().toString(), "...");
  EXPECT_EQ(Model()->index(plain, 2).data().toString(), "");
  EXPECT_EQ(Model()->index(error, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
  EXPECT_EQ(Model()->index(plain, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 128, 0));
  EXPECT_TRUE(Model()->index(plain, 1).data(Qt::FontRole).value<QFont>().bold());
  // The first row is current; it has no position, so the text stays at its start.
  EXPECT_EQ(Grid()->currentIndex().row(), 0);
  EXPECT_EQ(CaretLine(), 1);
  EXPECT_NE(editor_->ArquivoTiss(), nullptr);
  ASSERT_NE(editor_->ArquivoTissInformations(), nullptr);
  // The lote's guides are listed in their tab, but the text stays in front.
  EXPECT_EQ(editor_->PaginasArquivo()->currentWidget(), editor_->AbaEditorXml());
  EXPECT_TRUE(editor_->PaginasArquivo()->isTabVisible(1));
  EXPECT_FALSE(editor_->PaginasArquivo()->isTabVisible(2));
  EXPECT_EQ(Title(), "lote_sp_sadt_falhas_opcionais_3_00_01.xml");
}

TEST_F(Editor, ReasonsLoseTheirBracedPartsAndSourceTextsTheirBlanks) {
  OpenFixture(kDoisErros);
  const int row = RowOf("[Linha: 96]", vexo::xml::mtError);
  ASSERT_GE(row, 0);
  // The braced enumeration list is dropped from the reason, which leaves the blank before the full
  // stop. The source text keeps only the element, without the blanks around it.
  const TMensagemRow mensagem = editor_->Mensagens().Row(row);
  EXPECT_EQ(mensagem.Reason, "Element 'atendimentoRN': [facet 'enumeration'] The value 'X' is not an element of the set .");
  EXPECT_EQ(mensagem.SrcText, "<ans:atendimentoRN>X</ans:atendimentoRN>");
  EXPECT_EQ(mensagem.Line, 96);
}

TEST_F(Editor, WhileValidatingTheTableHoldsTheBusyRowInDefaultColours) {
  OpenFixture(kFalhas);
  std::vector<std::string> busy;
  QVariant colour;
  // Runs on every state change, but records only while the validating flag is set and the table
  // holds one row. It records the busy row's text, requires its type to be Aviso, and keeps its
  // foreground. That foreground must be unset so the view's default colour applies.
  controller_->Events().OnStateChange().Attach([&](TStateChangeArgs& args) {
    if (!args.FileStateFlags().Contains(sfValidando) || Model()->rowCount() != 1) return;
    busy.push_back(Model()->index(0, 1).data().toString().toStdString());
    colour = Model()->index(0, 1).data(Qt::ForegroundRole);
    EXPECT_EQ(Model()->index(0, 0).data(TMensagensModel::MsgTypeRole).toInt(), kMsgTypeAviso);
  });
  editor_->ExecutarNovoTeste();
  // The busy row appears exactly once in the run, and the 52 findings replace it afterwards.
  EXPECT_EQ(busy, std::vector<std::string>{"Validando arquivo...\nAguarde enquanto o quelvar analisa o arquivo."});
  EXPECT_FALSE(colour.isValid());
  EXPECT_EQ(Model()->rowCount(), 52);
}

TEST_F(Editor, ShortTextsAreReindentedOnOpenAndLongerOnesShownAsTheyAre) {
  // The first three texts have at most two line breaks; they come out with two-space indentation
  // and CRLF, and the file is marked modified. The fourth, with three breaks, is shown as loaded.
  struct Case {
    const char* text;
    bool reindented;
  } cases[] = {
      {"<a><b>1</b><c>2</c></a>", true},
      {"<a><b>1</b>\r\n<c>2</c></a>\r\n", true},
      {"<a>\r\n<b>1</b>\r\n<c>2</c></a>", true},
      {"<a>\r\n<b>1</b>\r\n<c>2</c>\r\n</a>", false},
      // Not well formed (content after the root): shown as it is, for the validation to say why.
      {"<a><b>1</b></a><c>2</c>", false},
  };
  for (const auto& c : cases) {
    // Each case gets its own controller and window, deleted at the end of the iteration, so every
    // load starts from a window that has shown nothing.
    auto controller = TQuelvarController::Create();
    auto* editor = new TFXmlEditor(nullptr, controller, {}, {}, dialogs_);
    controller->LoadFromFile(Copy("curto.xml", c.text));
    const std::string shown = editor->Texto();
    if (c.reindented) {
      EXPECT_EQ(shown, "<a>\r\n  <b>1</b>\r\n  <c>2</c>\r\n</a>") << c.text;
      EXPECT_TRUE(controller->Modified()) << c.text;
      EXPECT_EQ(editor->windowTitle(), "curto.xml*") << c.text;
    } else {
      EXPECT_EQ(shown, c.text);
      EXPECT_FALSE(controller->Modified()) << c.text;
      EXPECT_EQ(editor->windowTitle(), "curto.xml") << c.text;
    }
    delete editor;
  }
}

TEST_F(Editor, AShortFileThatIsNotWellFormedOpensUnchangedAndTheValidationReportsIt) {
  // Short enough to be reindented, but not well formed. It opens unchanged, binds no TISS file,
  // and its first finding is an error with the invalid flag set.
  const std::string broken = "<a><b>1</a>";
  Open(Copy("quebrado.xml", broken));
  EXPECT_EQ(editor_->Texto(), broken);
  EXPECT_FALSE(controller_->Modified());
  EXPECT_EQ(Title(), "quebrado.xml");
  EXPECT_EQ(editor_->ArquivoTiss(), nullptr);
  ASSERT_GE(Model()->rowCount(), 1);
  EXPECT_EQ(Model()->index(0, 0).data(TMensagensModel::MsgTypeRole).toInt(), vexo::xml::mtError);
  EXPECT_TRUE(controller_->FileStateFlags().Contains(sfInvalido));
}

TEST_F(Editor, TypingMarksTheFileModifiedAndValidatesNothing) {
  OpenFixture(kFalhas);
  const int before = validations_;
  EXPECT_FALSE(controller_->Modified());
  // The two typed blanks alone mark the file modified and star the title. The counter moves only
  // with ExecutarNovoTeste, which also clears the typed-since-validation flag.
  TypeAt(3, "  ");
  EXPECT_TRUE(controller_->Modified());
  EXPECT_EQ(Title(), "lote_sp_sadt_falhas_opcionais_3_00_01.xml*");
  EXPECT_EQ(validations_, before);
  EXPECT_TRUE(editor_->TextoDigitadoDesdeValidacao());
  editor_->ExecutarNovoTeste();
  EXPECT_EQ(validations_, before + 1);
  EXPECT_FALSE(editor_->TextoDigitadoDesdeValidacao());
}

TEST_F(Editor, ReindentingATextThatIsNotWellFormedIsRefusedWithAMessage) {
  // In the user's words, with the file and the cause: where the text stops being well formed (an entity
  // declaration counts, as in the findings).
  struct Case {
    const char* text;
    const char* cause;
  } cases[] = {
      {"<a>\r\n<b>\r\n</a>\r\n<c/>\r\n", "o texto não é um XML bem formado (linha 3, coluna 5)"},
      {"<!DOCTYPE a [<!ENTITY e \"x\">]>\r\n<a>\r\n&e;\r\n</a>\r\n",
       "o texto não é um XML bem formado (linha 1, coluna 25)"},
      // Content after the root, which re-indenting would have dropped.
      {"<a>\r\n<b/>\r\n</a>\r\n<c/>\r\n", "o texto não é um XML bem formado (linha 4, coluna 1)"},
  };
  for (const auto& c : cases) {
    dialogs_->messages.clear();
    if (controller_->FileStateFlags().Contains(sfAberto)) controller_->CloseFile();
    Open(Copy("quebrado.xml", c.text));
    const int before = validations_;
    editor_->FormatarXML();
    EXPECT_EQ(editor_->Texto(), c.text);
    EXPECT_FALSE(controller_->Modified());
    EXPECT_EQ(validations_, before);
    EXPECT_EQ(dialogs_->Texts(TMsgDlgType::mtError),
              std::vector<std::string>{std::string("Não foi possível formatar o XML do arquivo \"quebrado.xml\": ") +
                                       c.cause + "."});
  }
}

// ---- moving to a finding -------------------------------------------------------------------------------

TEST_F(Editor, DoubleClickingAFindingMovesTheTextToItsLineCentred) {
  OpenFixture(kFalhas);
  const int row = RowOf("[Linha: 121]", vexo::xml::mtError);
  ASSERT_GE(row, 0);
  const QModelIndex index = Model()->index(row, TMensagensModel::colMsg);
  Grid()->scrollTo(index);
  const QPoint at = Grid()->visualRect(index).center();
  // A double click comes after the click of its first press.
  QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(CaretLine(), 1);
  QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(Grid()->currentIndex().row(), row);
  EXPECT_EQ(CaretLine(), 121);
  const long first = Memo()->firstVisibleLine();
  const long onScreen = Memo()->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN);
  EXPECT_EQ(first, std::max(0L, 120 - onScreen / 2));
  // A finding without position leaves the text where it is.
  editor_->IrParaLinha(0);
  EXPECT_EQ(CaretLine(), 121);
}

TEST_F(Editor, ARunLetsGoOfThePreviousRunsDocumentBeforeBuildingItsOwn) {
  OpenFixture(kFalhas);
  struct Case {
    const char* road;
    std::function<void()> run;
  };
  // Three ways to start a new run, each of which must release the previous run's document first.
  const Case cases[] = {
      // "Validar XML" of the main window goes to the controller.
      {"validar", [&] { controller_->Validate(editor_->Texto(), TConfig::GetEnabledValidations()); }},
      {"novo teste", [&] { editor_->ExecutarNovoTeste(); }},
      {"correção",
       [&] { editor_->ExecuteSolver(editor_->Mensagens().MsgId(RowOf("[Linha: 70]", vexo::xml::mtError))); }},
  };
  for (const auto& c : cases) {
    // Weak pointers to the bound file and its tree. Once the validating flag shows, both must have
    // expired and the findings must be empty, so the old document was released before the new one
    // was built.
    std::weak_ptr<vexo::tiss::IArquivoTiss> arquivo = editor_->ArquivoTiss();
    std::weak_ptr<vexo::xml::IXmlDocumentNode> arvore = editor_->ArquivoTiss()->Xml()->DocumentNode();
    std::optional<bool> livre;
    const TObserverId id = controller_->Events().OnStateChange().Attach([&](TStateChangeArgs& args) {
      if (args.FileStateFlags().Contains(sfValidando))
        livre = arquivo.expired() && arvore.expired() && editor_->ValidationMessages().empty();
    });
    c.run();
    // Detached inside the loop, because the lambda holds this iteration's locals by reference.
    controller_->Events().OnStateChange().Detach(id);
    EXPECT_EQ(livre, std::optional<bool>(true)) << c.road;
    ASSERT_NE(editor_->ArquivoTiss(), nullptr) << c.road;
    EXPECT_FALSE(editor_->ValidationMessages().empty()) << c.road;
  }
}

// ---- fixes ---------------------------------------------------------------------------------------------

TEST_F(Editor, FixButtonAppliesTheFixOnceAndValidatesTheNewText) {
  OpenFixture(kFalhas);
  const int row = RowOf("[Linha: 70]", vexo::xml::mtError);
  ASSERT_GE(row, 0);
  const int before = validations_;
  // Two quick clicks: the second comes while the first is still queued.
  ClickSolver(row);
  ClickSolver(row);
  // Two passes let the second click's queued work run after the first's. Only one validation may
  // result from both clicks.
  QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_EQ(validations_, before + 1);
  const std::string text = editor_->Texto();
  EXPECT_EQ(text.find("<ans:valorTotal>70.00</ans:valorTotal>"), std::string::npos);
  EXPECT_NE(text.find("<ans:valorTotal>80.00</ans:valorTotal>"), std::string::npos);
  EXPECT_TRUE(controller_->Modified());
  EXPECT_EQ(Title(), "lote_sp_sadt_falhas_opcionais_3_00_01.xml*");
  // The finding is gone from the new run; the other error is still there.
  for (const auto& finding : editor_->ValidationMessages())
    EXPECT_EQ(finding->Reason().find("O valor encontrado foi 70.00"), std::string::npos);
  EXPECT_GE(RowOf("[Linha: 121]", vexo::xml::mtError), 0);
  EXPECT_NE(editor_->ArquivoTiss(), nullptr);
  EXPECT_TRUE(dialogs_->messages.empty());
}

TEST_F(Editor, TextTypedBeforeAFixIsValidatedFirstAndNeverLost) {
  OpenFixture(kFalhas);
  // The user corrects the grand total by hand, then asks for the fix of another finding.
  const std::string original = editor_->Texto();
  std::string typed = original;
  // The hand edit is mirrored on a copy, so the exact text expected after typing is known.
  typed.replace(typed.find("999.99"), 6, "105.00");
  Memo()->setCursorPosition(120, 0);
  const long at = static_cast<long>(original.find("999.99"));
  // Selects the six characters of 999.99, so the typed keys replace them.
  Memo()->SendScintilla(QsciScintillaBase::SCI_SETSEL, at, at + 6);
  QTest::keyClicks(Memo(), "105.00");
  ASSERT_EQ(editor_->Texto(), typed);

  const int before = validations_;
  const std::string id = editor_->Mensagens().MsgId(RowOf("[Linha: 70]", vexo::xml::mtError));
  editor_->ExecuteSolver(id);
  // Nothing applied: the typed text was validated and the user told so.
  EXPECT_EQ(editor_->Texto(), typed);
  EXPECT_EQ(validations_, before + 1);
  ASSERT_EQ(dialogs_->Texts(TMsgDlgType::mtInformation).size(), 1u);
  EXPECT_EQ(RowOf("[Linha: 121]", vexo::xml::mtError), -1);  // the fresh findings know the typed total
  EXPECT_FALSE(editor_->TextoDigitadoDesdeValidacao());

  // Applied again on the fresh findings, the fix keeps what was typed.
  const int row = RowOf("[Linha: 70]", vexo::xml::mtError);
  ASSERT_GE(row, 0);
  editor_->ExecuteSolver(editor_->Mensagens().MsgId(row));
  const std::string fixed = editor_->Texto();
  // Both the typed total and the solver's value are present, so the solver worked on the current
  // text.
  EXPECT_NE(fixed.find("<ans:valorTotalGeral>105.00</ans:valorTotalGeral>"), std::string::npos);
  EXPECT_NE(fixed.find("<ans:valorTotal>80.00</ans:valorTotal>"), std::string::npos);
  EXPECT_EQ(validations_, before + 2);
}

TEST_F(Editor, SeveralFixesAreChosenInTheChooserAndCancelChangesNothing) {
  OpenFixture(kAcentos);
  const int row = RowOf("[Linha: 153]", vexo::xml::mtInformation);
  ASSERT_GE(row, 0);
  EXPECT_EQ(Model()->index(row, 2).data().toString(), "...");
  const std::string id = editor_->Mensagens().MsgId(row);
  const std::string original = editor_->Texto();
  const int before = validations_;

  // The chooser is scripted: a null return is a cancelled choice. escolhas records how many
  // solvers were offered, here 2.
  dialogs_->escolher = [](const vexo::xml::TSolvers&) { return nullptr; };
  editor_->ExecuteSolver(id);
  EXPECT_EQ(dialogs_->escolhas, std::vector<size_t>{2});
  EXPECT_EQ(editor_->Texto(), original);
  EXPECT_EQ(validations_, before);
  EXPECT_FALSE(controller_->Modified());

  std::string chosen;
  // The second call picks the second solver. Its description is captured only to show the chooser
  // was consulted.
  dialogs_->escolher = [&](const vexo::xml::TSolvers& solvers) {
    chosen = solvers[1]->Description();
    return solvers[1];
  };
  editor_->ExecuteSolver(id);
  EXPECT_EQ(validations_, before + 1);
  EXPECT_NE(editor_->Texto(), original);
  EXPECT_TRUE(controller_->Modified());
  EXPECT_FALSE(chosen.empty());
}

TEST_F(Editor, AFixWhoseResultIsNotWellFormedIsRefusedAndTheTextStays) {
  OpenFixture(kFalhas);
  const int row = RowOf("[Linha: 64]", vexo::xml::mtSuccess);
  ASSERT_GE(row, 0);
  auto broken = std::make_shared<test::TextSolver>("Quebrar", "<a><b></a>");
  editor_->Mensagens().Finding(row)->Solvers().push_back(broken);
  const std::string original = editor_->Texto();
  editor_->ExecuteSolver(editor_->Mensagens().MsgId(row));
  EXPECT_EQ(broken->applied, 1);
  EXPECT_EQ(editor_->Texto(), original);
  EXPECT_FALSE(controller_->Modified());
  const auto errors = dialogs_->Texts(TMsgDlgType::mtError);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("não seria bem formado"), std::string::npos) << errors[0];
  // The findings are those of the unchanged text, bound again.
  EXPECT_EQ(Model()->rowCount(), 52);
  EXPECT_NE(editor_->ArquivoTiss(), nullptr);
}

TEST_F(Editor, UnknownFindingIdentifierDoesNothing) {
  OpenFixture(kFalhas);
  const int before = validations_;
  // An identifier that matches no finding: no run and no message.
  editor_->ExecuteSolver("{00000000-0000-0000-0000-000000000000}");
  EXPECT_EQ(validations_, before);
  EXPECT_TRUE(dialogs_->messages.empty());
}

// ---- switching a validation off ------------------------------------------------------------------------

TEST_F(Editor, SwitchingOffOpensTheSettingsOnlyAtARuleFindingsValidation) {
  OpenFixture(kFalhas);
  const int rule = RowOf("[Linha: 70]", vexo::xml::mtError);
  ASSERT_GE(rule, 0);
  SelectRow(rule);
  editor_->DesativarValidacaoSelecionada();
  EXPECT_EQ(dialogs_->configuracoes,
            std::vector<std::string>{"tiss.mensagem.loteguias.spsadt.procedimento.valortotal"});

  // A text that is not well formed has findings of no validation.
  dialogs_->configuracoes.clear();
  std::string broken = editor_->Texto();
  broken.insert(broken.find("<ans:cabecalho>"), "<x>");
  // Puts the broken text in and validates at once, so row 0 is the parse error.
  editor_->SubstituirTextoEValidar(broken);
  SelectRow(0);
  editor_->DesativarValidacaoSelecionada();
  EXPECT_TRUE(dialogs_->configuracoes.empty());
}

// ---- saving and closing --------------------------------------------------------------------------------

TEST_F(Editor, CloseQuestionAnsweredEachWay) {
  // One case per answer to the save question. Cancel keeps the window and file open. No closes
  // without writing. Yes writes the typed comment to disk and then closes.
  struct Case {
    TResposta answer;
    bool closed;
    bool saved;
  } cases[] = {
      {TResposta::rCancelar, false, false},
      {TResposta::rNao, true, false},
      {TResposta::rSim, true, true},
  };
  for (const auto& c : cases) {
    auto controller = TQuelvarController::Create();
    int closes = 0;
    // A QPointer lets the test see the window deleted after close; closes counts calls of the
    // close callback.
    QPointer<TFXmlEditor> editor =
        new TFXmlEditor(nullptr, controller, {}, [&](TFXmlEditor*) { ++closes; }, dialogs_);
    editor->show();
    const std::string path = Copy("fechar.xml", ReadRaw(test::Fixture(kFalhas)));
    controller->LoadFromFile(path);
    editor->MemoXml()->setCursorPosition(2, 0);
    QTest::keyClicks(editor->MemoXml(), "<!-- x -->");
    dialogs_->questions.clear();
    dialogs_->simNaoCancelar.push_back(c.answer);
    EXPECT_EQ(editor->close(), c.closed);
    EXPECT_EQ(dialogs_->questions, std::vector<std::string>{"Salvar|Salvar arquivo \"fechar.xml\"?"});
    EXPECT_EQ(closes, c.closed ? 1 : 0);
    EXPECT_EQ(controller->FileStateFlags().Contains(sfAberto), !c.closed);
    EXPECT_EQ(ReadRaw(path).find("<!-- x -->") != std::string::npos, c.saved);
    // A closed window is only deleted once posted DeferredDelete events are delivered.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(editor.isNull(), c.closed);
    // delete on a null QPointer does nothing, so this only frees the window that the cancel case
    // kept open.
    delete editor.data();
  }
}

TEST_F(Editor, AnUnmodifiedFileClosesWithoutAQuestionAndAFileBeingValidatedDoesNotClose) {
  OpenFixture(kFalhas);
  bool closedWhileValidating = true;
  // Closing from inside a state change while validating must be refused, and the file must stay
  // open.
  auto id = controller_->Events().OnStateChange().Attach([&](TStateChangeArgs& args) {
    if (args.FileStateFlags().Contains(sfValidando)) closedWhileValidating = editor_->close();
  });
  editor_->ExecutarNovoTeste();
  controller_->Events().OnStateChange().Detach(id);
  EXPECT_FALSE(closedWhileValidating);
  EXPECT_TRUE(controller_->FileStateFlags().Contains(sfAberto));

  EXPECT_TRUE(editor_->close());
  EXPECT_TRUE(dialogs_->questions.empty());
  EXPECT_EQ(closes_, 1);
  EXPECT_FALSE(controller_->FileStateFlags().Contains(sfAberto));
  // Observers are detached: the controller can load another file without the closed window hearing it.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(editor_.isNull());
  EXPECT_EQ(controller_->Events().OnValidate().Count(), 1u);
}

TEST_F(Editor, ACharacterTheCodePageLacksIsAskedAboutAndSavedAsAQuestionMarkOnlyWhenAgreed) {
  const std::string path = Copy("acento.xml", ReadRaw(test::Fixture(kFalhas)));
  Open(path);
  const std::string original = ReadRaw(path);
  Memo()->setCursorPosition(2, 0);
  Memo()->insert(QString::fromUtf8("<!-- \xC4\x97 -->"));  // U+0117 is not in Windows-1252

  dialogs_->simNaoCancelar.push_back(TResposta::rSim);
  dialogs_->simNao.push_back(false);
  EXPECT_FALSE(editor_->close());
  ASSERT_EQ(dialogs_->questions.size(), 2u);
  EXPECT_NE(dialogs_->questions[1].find("linha 3, coluna 6"), std::string::npos) << dialogs_->questions[1];
  EXPECT_EQ(ReadRaw(path), original);
  EXPECT_TRUE(controller_->Modified());
  EXPECT_NE(editor_->Texto().find("\xC4\x97"), std::string::npos);

  // This time the user agrees. The character is saved as '?', and the text takes what was saved,
  // so it counts as typed since the last run.
  dialogs_->simNao.push_back(true);
  EXPECT_TRUE(editor_->Salvar());
  EXPECT_NE(ReadRaw(path).find("<!-- ? -->"), std::string::npos);
  EXPECT_FALSE(controller_->Modified());
  EXPECT_NE(editor_->Texto().find("<!-- ? -->"), std::string::npos);
  EXPECT_TRUE(editor_->TextoDigitadoDesdeValidacao());
}

TEST_F(Editor, AFailedSaveIsShownAndLeavesTheWindowAndItsTextAsTheyWere) {
  const fs::path folder = root_ / "some";
  fs::create_directories(folder);
  const std::string path = (folder / "lote.xml").string();
  test::WriteRaw(path, ReadRaw(test::Fixture(kFalhas)));
  Open(path);
  TypeAt(3, "<!-- x -->");
  const std::string text = editor_->Texto();
  // The folder is removed after the file is opened, so the save on close has nowhere to write.
  fs::remove_all(folder);

  dialogs_->simNaoCancelar.push_back(TResposta::rSim);
  EXPECT_FALSE(editor_->close());
  // One error, and everything close would change stays as it was: the text, the modified and open
  // flags, the starred title, and the uncalled close callback.
  ASSERT_EQ(dialogs_->Texts(TMsgDlgType::mtError).size(), 1u);
  EXPECT_EQ(editor_->Texto(), text);
  EXPECT_TRUE(controller_->Modified());
  EXPECT_TRUE(controller_->FileStateFlags().Contains(sfAberto));
  EXPECT_EQ(Title(), "lote.xml*");
  EXPECT_EQ(closes_, 0);
}

// ---- findings text report ------------------------------------------------------------------------------

TEST_F(Editor, FindingsTextReportIsWrittenByteForByte) {
  OpenFixture(kDoisErros);
  const std::string report = (root_ / "relatorio.txt").string();
  // The scripted path answers the save dialog. salvarPedidos records what the editor asked for:
  // filter, default extension and starting folder.
  dialogs_->salvar.push_back(report);
  editor_->ExportarMensagensTXT();
  ASSERT_EQ(dialogs_->salvarPedidos.size(), 1u);
  EXPECT_EQ(dialogs_->salvarPedidos[0].Filtro, "Arquivo TXT|*.txt");
  EXPECT_EQ(dialogs_->salvarPedidos[0].DefaultExt, "txt");
  EXPECT_EQ(dialogs_->salvarPedidos[0].InitialDir, root_.string());
  EXPECT_EQ(ReadRaw(report), ReadRaw(test::Fixture("app/relatorio_mensagens_dois_erros.txt")));

  // A cancelled dialog writes nothing.
  fs::remove(report);
  dialogs_->salvar.push_back(std::nullopt);
  editor_->ExportarMensagensTXT();
  EXPECT_FALSE(fs::exists(report));
}

TEST_F(Editor, FindingsTextReportThatCannotBeWrittenIsShown) {
  OpenFixture(kFalhas);
  // The folders on this path do not exist, so writing fails and one error is shown.
  dialogs_->salvar.push_back((root_ / "nao" / "existe" / "r.txt").string());
  editor_->ExportarMensagensTXT();
  EXPECT_EQ(dialogs_->Texts(TMsgDlgType::mtError).size(), 1u);
}

// ---- search --------------------------------------------------------------------------------------------

class Search : public Editor {
protected:
  void OpenText(const std::string& text) {
    controller_->LoadFromFile(Copy("busca.xml", text));
    editor_->HabilitarPainelSearch(true);
  }
  // Selection bounds and the caret are byte positions in the Scintilla document.
  std::pair<long, long> Selection() const {
    return {Memo()->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART),
            Memo()->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND)};
  }
  long Caret() const { return Memo()->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS); }
  std::string Label() const { return editor_->LabelOcorrencias()->text().toStdString(); }
};

TEST_F(Search, FromTheCaretWithoutWrappingAnyCase) {
  // Five lines, so the text is shown as it is.
  OpenText("<a>\r\nABCabcAbC\r\nxyz\r\n</a>\r\n<!-- abc -->");
  // "<a>" is 3 bytes and CRLF 2 more, so the second line starts at 5.
  const long start = 5;  // "ABCabcAbC"
  struct Step {
    const char* text;
    bool backwards;
    long selStart, selEnd;
    long caret;
    const char* label;
  } steps[] = {
      {"abc", false, start, start + 3, start + 3, "4 ocorrências"},
      {"abc", false, start + 3, start + 6, start + 6, "4 ocorrências"},
      {"abc", false, start + 6, start + 9, start + 9, "4 ocorrências"},
      {"abc", true, start + 6, start + 9, start + 6, "4 ocorrências"},
      {"abc", true, start + 3, start + 6, start + 3, "4 ocorrências"},
      {"xyz", false, start + 11, start + 14, start + 14, "1 ocorrência"},
      {"abc", false, start + 27, start + 30, start + 30, "4 ocorrências"},
      // nothing further on: the selection collapses to its end and nothing wraps round
      {"abc", false, start + 30, start + 30, start + 30, "4 ocorrências"},
      {"zzz", true, start + 30, start + 30, start + 30, "0 ocorrências"},
  };
  Memo()->setCursorPosition(0, 0);
  for (const auto& s : steps) {
    editor_->Localizar(s.text, s.backwards);
    EXPECT_EQ(Selection(), std::make_pair(s.selStart, s.selEnd)) << s.text << (s.backwards ? " back" : "");
    EXPECT_EQ(Caret(), s.caret) << s.text;
    EXPECT_EQ(Label(), s.label) << s.text;
  }
  // Backwards from the start finds nothing: the selection collapses to its start.
  Memo()->SendScintilla(QsciScintillaBase::SCI_SETSEL, 5L, 8L);
  editor_->Localizar("<a>", true);
  EXPECT_EQ(Selection(), std::make_pair(0L, 3L));
  editor_->Localizar("<a>", true);
  EXPECT_EQ(Selection(), std::make_pair(0L, 0L));
}

TEST_F(Search, CountsAreKeptUntilTheSearchTextChanges) {
  OpenText("<a>\r\nabc\r\n</a>\r\n\r\n");
  editor_->Localizar("abc", false);
  EXPECT_EQ(Label(), "1 ocorrência");
  Memo()->setCursorPosition(1, 0);
  QTest::keyClicks(Memo(), "abc");
  Memo()->setCursorPosition(0, 0);
  editor_->Localizar("abc", false);
  EXPECT_EQ(Label(), "1 ocorrência");
  // After a second abc was typed, searching the same text still reports 1. Only a changed search
  // text, here in upper case, is counted again and finds 2.
  editor_->Localizar("ABC", false);
  EXPECT_EQ(Label(), "2 ocorrências");
}

TEST_F(Search, OccurrencesAreCountedWithoutOverlapAndIgnoringCase) {
  struct Case {
    const char* sub;
    const char* text;
    int count;
  } cases[] = {
      {"abc", "ABCabcAbC", 3}, {"aa", "aaaa", 2}, {"aa", "aaa", 1},     {"", "abc", 0},
      {"ção", "AÇÃO ação", 2}, {"x", "", 0},      {"abc", "ab", 0},
  };
  // Matches do not overlap and ignore case, accented letters included. "aaaa" holds "aa" twice and
  // "aaa" once, and an empty needle or an empty text counts 0.
  for (const auto& c : cases)
    EXPECT_EQ(TFXmlEditor::ContarOcorrencias(QString::fromUtf8(c.sub), QString::fromUtf8(c.text)), c.count) << c.sub;
}

TEST_F(Search, KeysOpenAndClosePanelOnlyWhenTheyApply) {
  // No file: Ctrl+F does nothing.
  QTest::keyClick(Memo(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(editor_->PainelSearch()->isHidden());
  controller_->LoadFromFile(Copy("teclas.xml", "<a>\r\n<b>abc</b>\r\n<c/>\r\n</a>\r\n"));
  QTest::keyClick(Memo(), Qt::Key_Escape);  // hidden: nothing
  EXPECT_TRUE(editor_->PainelSearch()->isHidden());
  // The selection becomes the search text.
  Memo()->SendScintilla(QsciScintillaBase::SCI_SETSEL, 8L, 11L);
  QTest::keyClick(Memo(), Qt::Key_L, Qt::ControlModifier);
  EXPECT_FALSE(editor_->PainelSearch()->isHidden());
  EXPECT_EQ(editor_->EditSearch()->text(), "abc");
  EXPECT_EQ(editor_->LabelOcorrencias()->text(), "");
  // Ctrl with another modifier is not the search key.
  QTest::keyClick(Memo(), Qt::Key_Escape);
  EXPECT_TRUE(editor_->PainelSearch()->isHidden());
  QTest::keyClick(Grid(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(editor_->PainelSearch()->isHidden());
  // Enter in the search text finds the next one.
  QTest::keyClick(Memo(), Qt::Key_F, Qt::ControlModifier);
  editor_->EditSearch()->setText("c");
  Memo()->setCursorPosition(0, 0);
  // 'c' occurs in "abc" and in "<c/>", hence 2. From the caret at 0, the first one is at byte 10.
  QTest::keyClick(editor_->EditSearch(), Qt::Key_Return);
  EXPECT_EQ(Label(), "2 ocorrências");
  EXPECT_EQ(Selection(), std::make_pair(10L, 11L));
}

TEST_F(Search, TheSearchKeysWorkFromEveryPartOfTheWindow) {
  OpenFixture(kFalhas);  // a lote de guias: the "Guias TISS" page shows
  QTabWidget* paginas = editor_->PaginasArquivo();
  ASSERT_TRUE(paginas->isTabVisible(paginas->indexOf(editor_->AbaGuiasTiss())));
  TPaginaGuiasTiss* guias = editor_->PaginaGuiasTiss();
  struct Case {
    const char* onde;
    QWidget* alvo;
    QWidget* pagina;
  } cases[] = {
      {"the guide grid", guias->Grade(), editor_->AbaGuiasTiss()},
      {"the guide grid's rows", guias->Grade()->viewport(), editor_->AbaGuiasTiss()},
      {"a button of the guide page", guias->BotaoEditarGuia(), editor_->AbaGuiasTiss()},
      {"the findings", Grid(), editor_->AbaGuiasTiss()},
      {"the text", Memo(), editor_->AbaEditorXml()},
  };
  // From each widget and with either key, the panel opens and the text page comes to the front.
  // Esc from the same widget, with its page made current again, closes the panel without changing
  // the page.
  for (const auto& c : cases) {
    for (Qt::Key tecla : {Qt::Key_L, Qt::Key_F}) {
      paginas->setCurrentWidget(c.pagina);
      QTest::keyClick(c.alvo, tecla, Qt::ControlModifier);
      EXPECT_FALSE(editor_->PainelSearch()->isHidden()) << c.onde;
      EXPECT_EQ(paginas->currentWidget(), editor_->AbaEditorXml()) << c.onde;
      paginas->setCurrentWidget(c.pagina);
      QTest::keyClick(c.alvo, Qt::Key_Escape);
      EXPECT_TRUE(editor_->PainelSearch()->isHidden()) << c.onde;
      EXPECT_EQ(paginas->currentWidget(), c.pagina) << c.onde;
    }
  }
}

TEST_F(Search, APreviewOverTheTextKeepsTheSearchPanelAndTheKeysAway) {
  OpenFixture(kFalhas);
  editor_->ExportarMensagens();  // "Imprimir Mensagens": the preview covers the window
  QApplication::processEvents();
  ASSERT_NE(editor_->Preview(), nullptr);
  ASSERT_TRUE(editor_->TextoCoberto());
  // Neither the command nor the keys open a panel out of sight, nor send the typing into it.
  editor_->HabilitarPainelSearch(true);
  // Keys go to the preview's focus proxy when it has one, where the preview receives them.
  QWidget* pagina = editor_->Preview()->focusProxy() ? editor_->Preview()->focusProxy() : editor_->Preview();
  QTest::keyClick(pagina, Qt::Key_F, Qt::ControlModifier);
  QTest::keyClick(pagina, Qt::Key_L, Qt::ControlModifier);
  EXPECT_TRUE(editor_->PainelSearch()->isHidden());
  EXPECT_FALSE(editor_->EditSearch()->hasFocus());
  // Esc in the preview closes the preview, whose keys are its own.
  QTest::keyClick(pagina, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(editor_->Preview(), nullptr);
  EXPECT_FALSE(editor_->TextoCoberto());
  // With the text in sight again the panel opens.
  QTest::keyClick(Memo(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_FALSE(editor_->PainelSearch()->isHidden());

  // A panel open before the preview stays as it was under it; Esc is the preview's.
  editor_->ExportarMensagens();
  QApplication::processEvents();
  ASSERT_NE(editor_->Preview(), nullptr);
  pagina = editor_->Preview()->focusProxy() ? editor_->Preview()->focusProxy() : editor_->Preview();
  QTest::keyClick(pagina, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(editor_->Preview(), nullptr);
  EXPECT_FALSE(editor_->PainelSearch()->isHidden());
}

TEST_F(Search, HighlightPaintsEveryVisibleMatchButTheSelectedOneAndGoesWithThePanel) {
  OpenText("<a>\r\nabc abc\r\nabc\r\n</a>\r\n\r\n");
  editor_->Localizar("ABC", false);  // selects the first one (5..8)
  ASSERT_NE(editor_->SearchHighlighter(), nullptr);
  using Ranges = std::vector<std::pair<long, long>>;
  // The pairs are start and length. "abc abc" starts at 5 and the next line's "abc" at 14. The
  // selected match at 5 is left out, which leaves 9 and 14.
  EXPECT_EQ(editor_->SearchHighlighter()->Destaques(), (Ranges{{9, 3}, {14, 3}}));
  // Opening twice leaves one painting: closing once takes every mark away.
  editor_->HabilitarPainelSearch(true);
  editor_->HabilitarPainelSearch(true);
  EXPECT_EQ(editor_->SearchHighlighter()->Destaques(), (Ranges{{9, 3}, {14, 3}}));
  editor_->HabilitarPainelSearch(false);
  EXPECT_EQ(editor_->SearchHighlighter(), nullptr);
  // Positions 0 to 19 cover all three matches, which end at 17, and none may keep an indicator.
  for (long position = 0; position < 20; ++position)
    EXPECT_EQ(Memo()->SendScintilla(QsciScintillaBase::SCI_INDICATORALLONFOR, position), 0) << position;
}

TEST_F(Editor, RowsGrowToTheirTextAndTheCurrentOneStaysInView) {
  OpenFixture(kAcentos);
  const int last = Model()->rowCount() - 1;
  Grid()->setCurrentIndex(Model()->index(last, TMensagensModel::colMsg));
  QApplication::processEvents();
  const QRect rect = Grid()->visualRect(Model()->index(last, TMensagensModel::colMsg));
  EXPECT_GT(Grid()->rowHeight(last), 22);  // the hash finding is two lines long
  EXPECT_GE(rect.top(), 0);
  EXPECT_LE(rect.bottom(), Grid()->viewport()->height());
}

// ---- the text control ------------------------------------------------------------------------------------

TEST_F(Editor, ATextPutInLeavesNothingToUndoWhileWhatIsTypedCanBeUndone) {
  OpenFixture(kFalhas);
  const std::string original = editor_->Texto();
  // The loaded text is put in without an undo step, so undo can only reach what was typed.
  EXPECT_FALSE(Memo()->isUndoAvailable());
  TypeAt(3, "xy");
  EXPECT_TRUE(controller_->Modified());
  ASSERT_TRUE(Memo()->isUndoAvailable());
  Memo()->undo();
  EXPECT_EQ(editor_->Texto(), original);
}

TEST_F(Editor, TheLineNumberMarginFitsTheLongestLineNumber) {
  // Builds a text of exactly linhas lines: the opening and closing tags plus linhas minus two
  // empty elements.
  const auto texto = [](int linhas) {
    std::string t = "<a>\n";
    for (int i = 2; i < linhas; ++i) t += "<b/>\n";
    return t + "</a>";
  };
  // Widths are measured in the line-number style, the same unit the margin width uses.
  const auto largura = [&](const char* numero) {
    return Memo()->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH, QsciScintillaBase::STYLE_LINENUMBER, numero);
  };
  const auto margem = [&] { return Memo()->SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0UL); };

  // Room for five digits and one more as long as the numbers have at most five.
  controller_->LoadFromFile(Copy("curto.xml", texto(120)));
  EXPECT_EQ(margem(), largura("000000"));
  controller_->CloseFile();

  // A number of six digits has room for all of them and the control's gap beside them.
  controller_->LoadFromFile(Copy("longo.xml", texto(857006)));
  EXPECT_GT(margem(), largura("857006"));
  controller_->CloseFile();

  // The margin grows as lines are typed.
  controller_->LoadFromFile(Copy("quase.xml", texto(99999)));
  EXPECT_EQ(margem(), largura("000000"));
  Memo()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
  QTest::keyClick(Memo(), Qt::Key_Return);
  // One Return after 99999 lines makes 100000, the first six-digit line number, and the margin
  // must grow past its width.
  ASSERT_EQ(Memo()->lines(), 100000);
  EXPECT_GT(margem(), largura("100000"));
}

TEST_F(Editor, AJumpToTheEndOfALargeTextShowsItAtOnceAndColoursItOnceItsLinesAreRead) {
  std::string texto = "<a>\n";
  while (texto.size() < 4000000) texto += "  <b c=\"1\">texto</b>\n";
  texto += "  <fim/>\n</a>\n";
  controller_->LoadFromFile(Copy("grande.xml", texto));
  const long fim = static_cast<long>(texto.rfind("fim"));
  const auto cor = [&] {
    return Memo()->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, TColoracaoEditor::kIndicadorCor, fim);
  };
  Memo()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
  Memo()->repaint();
  // The rest is read while the window is idle, and the lines on screen are coloured once it reaches them.
  // Bounded only so that a reading that never ends fails instead of hanging.
  const QDeadlineTimer limite(120'000);
  while (editor_->Coloracao()->LinhasConhecidas() < static_cast<size_t>(Memo()->lines()) && !limite.hasExpired())
    QApplication::processEvents();
  ASSERT_EQ(editor_->Coloracao()->LinhasConhecidas(), static_cast<size_t>(Memo()->lines()));
  Memo()->repaint();
  // A non-zero colour value at "fim" shows the colouring reached the text's last lines.
  EXPECT_NE(cor(), 0);
}

TEST_F(Editor, AReferenceCutShortByMarkupIsShownAndColoured) {
  // The control's own XML colouring stopped the program on this text, at the first paint.
  const std::string texto = "<?xml version=\"1.0\"?>\n<a>R&<!-- nota --></a>\n";
  controller_->LoadFromFile(Copy("referencia.xml", texto));
  const QDeadlineTimer limite(120'000);
  while (editor_->Coloracao()->LinhasConhecidas() < static_cast<size_t>(Memo()->lines()) && !limite.hasExpired())
    QApplication::processEvents();
  Memo()->repaint();
  EXPECT_EQ(editor_->Texto(), texto);
  const long fim = static_cast<long>(texto.rfind("</a>"));
  // A colour at the closing tag shows the colouring went on past the bare '&'.
  EXPECT_NE(Memo()->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, TColoracaoEditor::kIndicadorCor, fim), 0);
}

// ---- window ----------------------------------------------------------------------------------------------

TEST_F(Editor, StateFollowsTheController) {
  // With no file the text is read-only and the title empty; CloseFile restores both and empties
  // the text.
  EXPECT_TRUE(Memo()->isReadOnly());
  EXPECT_EQ(Title(), "");
  OpenFixture(kFalhas);
  EXPECT_FALSE(Memo()->isReadOnly());
  EXPECT_TRUE(editor_->PainelMensagens()->isVisible());
  // Re-indenting marks the file modified and validates it again.
  const int before = validations_;
  editor_->FormatarXML();
  EXPECT_EQ(validations_, before + 1);
  EXPECT_TRUE(controller_->Modified());
  EXPECT_EQ(Title(), "lote_sp_sadt_falhas_opcionais_3_00_01.xml*");
  controller_->CloseFile();
  EXPECT_TRUE(Memo()->isReadOnly());
  EXPECT_EQ(editor_->Texto(), "");
  EXPECT_EQ(Title(), "");
}

}  // namespace
}  // namespace quelvar
