// The editor's "Converter Versão" command, with its questions answered in code.
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QTableView>
#include <QTest>
#include <string>
#include <vector>

#include "app/core/mensagens.h"
#include "app/gui/mensagensmodel.h"
#include "app/gui/xmleditor.h"
#include "gui_fixture.h"
#include "tiss/core/interfaces.h"
#include "xml/node.h"
#include "xml/xml.h"

namespace quelvar {
namespace {

using test::ReadRaw;
using vexo::tiss::conversion::TFillAnswer;

// The first fixture is a lote of consultation forms in 3.05.00. The second, in 3.03.01, is stepped
// down to 3.02.02 to make the conversion fail.
const char* const kConsulta3_05_00 = "conversion/lote_consulta_3_05_00.xml";
const char* const kConsulta3_03_01 = "conversion/lote_consulta_3_03_01.xml";

// Counts occurrences that do not overlap: each search resumes at the end of the previous hit, so
// "aa" in "aaaa" counts 2.
size_t Count(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
  return count;
}

class Conversao : public test::EditorTest {
protected:
  // The grid and the model it shows are read where a test needs what the view displays, not what
  // TMensagensTable holds.
  QTableView* Grid() const { return editor_->GridMensagens(); }
  QAbstractItemModel* Model() const { return Grid()->model(); }

  // The findings table as shown: each row's type and text.
  std::vector<std::string> Rows() const {
    // The row type is written as a number and joined to the text by one space. Snapshots taken
    // before and after a command show whether the table was left untouched.
    std::vector<std::string> rows;
    const TMensagensTable& table = editor_->Mensagens();
    for (int i = 0; i < table.RowCount(); ++i) rows.push_back(std::to_string(table.MsgType(i)) + " " + table.Msg(i));
    return rows;
  }

  // These are the texts of the editor's own validation findings, read from the run rather than
  // from the table.
  std::vector<std::string> FindingTexts() const {
    std::vector<std::string> texts;
    for (const auto& finding : editor_->ValidationMessages()) texts.push_back(finding->Msg());
    return texts;
  }

  // A substring match, so a check can name a message without repeating its "[Linha: n]" prefix or
  // anything after it.
  bool AnyFindingContains(const std::string& part) const {
    for (const std::string& text : FindingTexts())
      if (text.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(Conversao, TheConvertedTextReplacesTheOldOneUnderANewHashAndIsValidatedAgain) {
  OpenFixture(kConsulta3_05_00);
  const std::string original = editor_->Texto();
  const int before = validations_;
  ASSERT_FALSE(controller_->Modified());
  // What the findings table showed while the text was being replaced.
  std::vector<std::string> shown;
  // Records the first message only when the file is modified, is not being validated, and the
  // table holds one row, which is the busy row shown while the text is replaced. Exactly one such
  // moment is expected.
  controller_->Events().OnStateChange().Attach([&](TStateChangeArgs& args) {
    if (args.FileStateFlags().Contains(sfModificado) && !args.FileStateFlags().Contains(sfValidando) &&
        Model()->rowCount() == 1)
      shown.push_back(Model()->index(0, 1).data().toString().toStdString());
  });

  // Answers scripted in advance: the target is 4.03.00, and the regime question gets
  // TFillAnswer{true, 0}. The checks below expect every guiaConsulta to carry regimeAtendimento
  // 01.
  dialogs_->versoes = {"4.03.00"};
  dialogs_->regimes = {TFillAnswer{true, 0}};
  editor_->ConverterVersao();

  // The version question is asked once. It offers the current version, 3.05.00, and seven targets,
  // newest first.
  ASSERT_EQ(dialogs_->versoesOferecidas.size(), 1u);
  EXPECT_EQ(dialogs_->versoesOferecidas[0].versaoAtual, "3.05.00");
  EXPECT_EQ(dialogs_->versoesOferecidas[0].versoes,
            (std::vector<std::string>{"4.03.00", "4.02.00", "4.01.00", "4.00.01", "4.00.00", "3.04.01", "3.04.00"}));
  EXPECT_EQ(dialogs_->regimePerguntas, 1);
  EXPECT_EQ(dialogs_->caraterPerguntas, 0);  // not a lote of fees forms
  EXPECT_TRUE(dialogs_->messages.empty());

  const std::string converted = editor_->Texto();
  EXPECT_NE(converted, original);
  EXPECT_NE(converted.find("<ans:Padrao>4.03.00</ans:Padrao>"), std::string::npos);
  // The lote has more than one form, so matching the regime count to the form count proves every
  // form was filled, not only the first.
  const size_t guias = Count(original, "<ans:guiaConsulta>");
  ASSERT_GT(guias, 1u);
  EXPECT_EQ(Count(converted, "<ans:regimeAtendimento>01</ans:regimeAtendimento>"), guias);
  // The 4.03.00 text carries no nomeBeneficiario element at all.
  EXPECT_EQ(converted.find("<ans:nomeBeneficiario>"), std::string::npos);

  // Replaced, marked, told, and validated once more: the findings and the bound file are the new text's.
  ASSERT_EQ(shown.size(), 1u);
  // rfind from position 0 is a starts-with check, because the busy row's text may go on past this
  // prefix.
  EXPECT_EQ(shown[0].rfind("Convertendo arquivo...", 0), 0u) << shown[0];
  EXPECT_TRUE(controller_->Modified());
  // The asterisk marks unsaved changes, while the name stays that of the file on disk.
  EXPECT_EQ(editor_->windowTitle().toStdString(), "lote_consulta_3_05_00.xml*");
  EXPECT_EQ(validations_, before + 1);
  ASSERT_NE(editor_->ArquivoTiss(), nullptr);
  EXPECT_EQ(editor_->ArquivoTiss()->Versao(), "4.03.00");
  EXPECT_TRUE(AnyFindingContains("O hash informado no arquivo está válido"));
  // Filled as asked, the converted lote is valid against the new version.
  EXPECT_TRUE(AnyFindingContains("O XML está de acordo com o schema XSD da versão 4.03.00"));
  EXPECT_TRUE(AnyFindingContains("Arquivo válido!"));
  EXPECT_FALSE(editor_->TextoDigitadoDesdeValidacao());
}

TEST_F(Conversao, TheTextAndTheBusyRowArePaintedBeforeTheWorkStarts) {
  // The text's page is an opaque child of the window: a repaint of the window alone leaves it as the screen
  // showed it, under the picture of the dialog that has just closed.
  struct Pinturas : QObject {
    QWidget* texto = nullptr;
    QAbstractItemModel* modelo = nullptr;
    int comAviso = 0;
    bool eventFilter(QObject* alvo, QEvent* evento) override {
      if (evento->type() == QEvent::Paint && alvo == texto && modelo->rowCount() == 1 &&
          modelo->index(0, 1).data().toString().startsWith(QStringLiteral("Convertendo arquivo...")))
        ++comAviso;
      return false;
    }
  } pinturas;
  OpenFixture(kConsulta3_05_00);
  // Delivers the paints left over from opening the file before the filter starts counting.
  QApplication::processEvents();
  pinturas.texto = editor_->MemoXml()->viewport();
  pinturas.modelo = Model();
  qApp->installEventFilter(&pinturas);
  dialogs_->versoes = {"4.03.00"};
  dialogs_->regimes = {TFillAnswer{true, 0}};
  editor_->ConverterVersao();
  // Removed before the function returns, because the filter object lives on this stack frame.
  qApp->removeEventFilter(&pinturas);
  EXPECT_EQ(editor_->ArquivoTiss()->Versao(), "4.03.00");
  EXPECT_GT(pinturas.comAviso, 0);
}

// Neither fixture's version has a conversion step for its transaction. Each is opened fresh, after
// closing the previous one. The command must show only an informative message naming the version,
// and must leave the text, rows, validation count and modified flag untouched.
TEST_F(Conversao, AFileNoStepConvertsIsToldSoWithItsVersionAndStaysAsItWas) {
  struct Case {
    const char* fixture;
    const char* message;
  } cases[] = {
      {"app/lote_guias_ocas_2_01_03.xml", "Não há conversões disponíveis na versão 2.01.03 para esse tipo de transação."},
      {"app/monitoramento_guias_ocas_3_03_03.xml",
       "Não há conversões disponíveis na versão 3.03.03 para esse tipo de transação."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    if (controller_->FileStateFlags().Contains(sfAberto)) controller_->CloseFile();
    dialogs_->messages.clear();
    OpenFixture(c.fixture);
    const std::string original = editor_->Texto();
    const std::vector<std::string> rows = Rows();
    const int before = validations_;
    editor_->ConverterVersao();
    ASSERT_EQ(dialogs_->messages.size(), 1u);
    EXPECT_EQ(dialogs_->messages[0].text, c.message);
    EXPECT_EQ(dialogs_->messages[0].type, TMsgDlgType::mtInformation);
    EXPECT_TRUE(dialogs_->versoesOferecidas.empty());
    EXPECT_EQ(editor_->Texto(), original);
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(validations_, before);
    EXPECT_FALSE(controller_->Modified());
  }
}

TEST_F(Conversao, WithoutABoundFileTheCommandRefusesAndSaysWhy) {
  // Content after the root makes this text not well formed, so no TISS file gets bound to it.
  const std::string broken = "<a>\r\n<b>\r\n</a>\r\n<c/>\r\n";
  Open(Copy("quebrado.xml", broken));
  ASSERT_EQ(editor_->ArquivoTiss(), nullptr);
  const int before = validations_;
  editor_->ConverterVersao();
  ASSERT_EQ(dialogs_->messages.size(), 1u);
  EXPECT_EQ(dialogs_->messages[0].text, vexo::tiss::conversion::kSemArquivoTiss);
  EXPECT_EQ(dialogs_->messages[0].type, TMsgDlgType::mtWarning);
  EXPECT_TRUE(dialogs_->versoesOferecidas.empty());
  EXPECT_EQ(editor_->Texto(), broken);
  EXPECT_EQ(validations_, before);
  EXPECT_FALSE(controller_->Modified());

  // Without a file open the command does nothing at all.
  controller_->CloseFile();
  dialogs_->messages.clear();
  editor_->ConverterVersao();
  EXPECT_TRUE(dialogs_->messages.empty());
  EXPECT_EQ(validations_, before);
}

// Each case answers std::nullopt at a different question. At the version question nothing is said
// and the regime is never asked. At the regime question "Conversão não realizada." is the only
// message. In both cases the text, rows, bound file, counter and modified flag stay as they were.
TEST_F(Conversao, ACancelledQuestionChangesNothing) {
  struct Case {
    const char* name;
    std::optional<std::string> target;
    std::optional<TFillAnswer> regime;
    bool asksRegime;
    std::vector<std::string> errors;
  } cases[] = {
      // Cancelling the choice of version says nothing.
      {"target", std::nullopt, std::nullopt, false, {}},
      {"regime", "4.00.00", std::nullopt, true, {"Conversão não realizada."}},
  };
  OpenFixture(kConsulta3_05_00);
  const std::string original = editor_->Texto();
  const std::vector<std::string> rows = Rows();
  const auto bound = editor_->ArquivoTiss();
  const int before = validations_;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs_->messages.clear();
    // Reset for each case, because the counter adds up across calls.
    dialogs_->regimePerguntas = 0;
    dialogs_->versoes = {c.target};
    if (c.asksRegime) dialogs_->regimes = {c.regime};
    editor_->ConverterVersao();
    EXPECT_EQ(dialogs_->regimePerguntas, c.asksRegime ? 1 : 0);
    EXPECT_EQ(dialogs_->Texts(TMsgDlgType::mtError), c.errors);
    EXPECT_EQ(dialogs_->messages.size(), c.errors.size());
    EXPECT_EQ(editor_->Texto(), original);
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(editor_->ArquivoTiss(), bound);
    EXPECT_EQ(validations_, before);
    EXPECT_FALSE(controller_->Modified());
  }
}

TEST_F(Conversao, AFailedConversionShowsTheReasonAndLeavesTheTextAndTheFindingsAsTheyWere) {
  // A council code that is no number stops the step down into 3.02.02, which writes it as one.
  std::string text = ReadRaw(test::Fixture(kConsulta3_03_01));
  const std::string code = "<ans:conselhoProfissional>06</ans:conselhoProfissional>";
  ASSERT_NE(text.find(code), std::string::npos);
  text.replace(text.find(code), code.size(), "<ans:conselhoProfissional>X6</ans:conselhoProfissional>");
  Open(Copy("conselho_invalido_3_03_01.xml", text));
  ASSERT_NE(editor_->ArquivoTiss(), nullptr);
  const std::string original = editor_->Texto();
  const std::vector<std::string> rows = Rows();
  ASSERT_GT(rows.size(), 2u);
  // A third row is made current so a later check can show that the selection survives the busy row
  // coming and going.
  Grid()->setCurrentIndex(Model()->index(2, TMensagensModel::colMsg));
  const auto bound = editor_->ArquivoTiss();
  // A serialised snapshot of the bound file's tree, compared afterwards to show the conversion
  // never wrote into it.
  const std::string boundDocument = bound->Xml()->DocumentNode()->Xml();
  const int before = validations_;

  // Only the target is scripted. The step fails on the X6 code, and its one error must name that
  // value.
  dialogs_->versoes = {"3.02.02"};
  editor_->ConverterVersao();
  const std::vector<std::string> errors = dialogs_->Texts(TMsgDlgType::mtError);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("X6"), std::string::npos) << errors[0];
  EXPECT_EQ(dialogs_->messages.size(), 1u);
  EXPECT_EQ(editor_->Texto(), original);
  EXPECT_EQ(Rows(), rows);  // the busy row is gone
  EXPECT_EQ(Grid()->currentIndex().row(), 2);
  EXPECT_EQ(editor_->ArquivoTiss(), bound);
  // The conversion worked on a document of its own: the bound file's, which the forms and lists read, is
  // as it was.
  EXPECT_EQ(bound->Xml()->DocumentNode()->Xml(), boundDocument);
  EXPECT_EQ(validations_, before);
  EXPECT_FALSE(controller_->Modified());
}

TEST_F(Conversao, TextTypedSinceTheLastRunIsValidatedAndThenConverted) {
  OpenFixture(kConsulta3_05_00);
  // The user renames a form by hand, then converts without a new run.
  const std::string original = editor_->Texto();
  // find points at the '>' before C-1, so adding 1 starts the three-character selection at 'C'.
  const long at = static_cast<long>(original.find(">C-1<") + 1);
  editor_->MemoXml()->SendScintilla(QsciScintillaBase::SCI_SETSEL, at, at + 3);
  QTest::keyClicks(editor_->MemoXml(), "C-9");
  ASSERT_TRUE(editor_->TextoDigitadoDesdeValidacao());
  const int before = validations_;

  dialogs_->versoes = {"4.00.00"};
  dialogs_->regimes = {TFillAnswer{}};  // not filled: the new run reports the empty fields
  editor_->ConverterVersao();
  // The typed text was validated before the question, and the converted text validated after it.
  EXPECT_EQ(validations_, before + 2);
  ASSERT_EQ(dialogs_->versoesOferecidas.size(), 1u);
  EXPECT_EQ(dialogs_->versoesOferecidas[0].versaoAtual, "3.05.00");
  EXPECT_TRUE(dialogs_->messages.empty());
  const std::string converted = editor_->Texto();
  // C-9 in the output shows the conversion read the typed text, not the text of the last run.
  EXPECT_NE(converted.find("<ans:numeroGuiaPrestador>C-9</ans:numeroGuiaPrestador>"), std::string::npos);
  EXPECT_EQ(converted.find("<ans:numeroGuiaPrestador>C-1</ans:numeroGuiaPrestador>"), std::string::npos);
  EXPECT_NE(converted.find("<ans:Padrao>4.00.00</ans:Padrao>"), std::string::npos);
  EXPECT_TRUE(AnyFindingContains("regimeAtendimento"));
  EXPECT_EQ(editor_->ArquivoTiss()->Versao(), "4.00.00");
}

// Loading through the controller alone runs no validation, as the first assertion requires. The
// command must run one before it can offer versions, and the cancelled question then leaves the
// file unmodified.
TEST_F(Conversao, AFileNeverValidatedIsValidatedBeforeItsVersionIsOffered) {
  controller_->LoadFromFile(Copy("lote.xml", ReadRaw(test::Fixture(kConsulta3_05_00))));
  ASSERT_EQ(validations_, 0);
  dialogs_->versoes = {std::nullopt};
  editor_->ConverterVersao();
  EXPECT_EQ(validations_, 1);
  ASSERT_EQ(dialogs_->versoesOferecidas.size(), 1u);
  EXPECT_EQ(dialogs_->versoesOferecidas[0].versaoAtual, "3.05.00");
  EXPECT_FALSE(controller_->Modified());
}

}  // namespace
}  // namespace quelvar
