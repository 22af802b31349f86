/*
 * Tests the version-conversion dialogs: the dialog that picks a target version, the two
 * fill-question dialogs built on TFVersionConverterPreenchimento, and TQtDialogs, which opens them
 * as modal windows and turns their result into answers. The FillCases table runs the same checks
 * over both fill dialogs and the captions each one must show. Modal runs are driven by
 * QTimer::singleShot(0, ...), queued before exec() or the blocking call. The callback then fires
 * inside the dialog's own event loop and clicks a button, so the call returns instead of waiting
 * for a user. Widgets are found by caption or object name through the Button and Options helpers.
 */
#include "app/gui/conversaodialogs.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/gui/dialogutils.h"
#include "gui_fixture.h"

namespace quelvar {
namespace {

using vexo::tiss::conversion::TFillAnswer;

// findChildren searches recursively, so buttons inside a button box or nested layout widgets are
// found too. The first exact caption match wins, and nullptr comes back when no button has that
// caption.
QPushButton* Button(QWidget* dialog, const QString& text) {
  for (QPushButton* button : dialog->findChildren<QPushButton*>())
    if (button->text() == text) return button;
  return nullptr;
}

// The dialog must have a group box named rgVersoes. The captions come back in findChildren order,
// which the tests compare with the constructor's list, so the dialog has to create one radio
// button per version, in list order.
std::vector<std::string> Options(const TFVersionConverterSelect& dialog) {
  std::vector<std::string> captions;
  for (QRadioButton* option : dialog.findChild<QGroupBox*>("rgVersoes")->findChildren<QRadioButton*>())
    captions.push_back(option->text().toStdString());
  return captions;
}

// ---- Converter Versão ----------------------------------------------------------------------------------

TEST(TFVersionConverterSelect, ShowsTheCurrentVersionAndTheTargetsInOrderWithTheFirstSelected) {
  // What a 3.03.01 file can reach, newest first.
  const std::vector<std::string> versoes = {"4.03.00", "4.02.00", "4.01.00", "4.00.01", "4.00.00",
                                            "3.05.00", "3.04.01", "3.04.00", "3.03.03", "3.03.02",
                                            "3.03.00", "3.02.02", "3.02.01", "3.02.00"};
  // The dialog is never shown here. Every check reads widget state straight after construction.
  TFVersionConverterSelect dialog("3.03.01", versoes);
  EXPECT_EQ(dialog.windowTitle(), "Converter Versão");
  EXPECT_EQ(dialog.LabelVersaoAtual()->text(), "3.03.01");
  bool rotulo = false;
  // The caption label has no accessor, so every label is scanned. The OR keeps the flag true once
  // a match is found.
  for (QLabel* label : dialog.findChildren<QLabel*>()) rotulo = rotulo || label->text() == "Versão Atual:";
  EXPECT_TRUE(rotulo);
  auto* group = dialog.findChild<QGroupBox*>("rgVersoes");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->title(), "Escolha para qual versão deseja converter:");
  EXPECT_EQ(Options(dialog), versoes);
  // With no user action the first target is selected, so index 0 maps to the newest version in the
  // list.
  EXPECT_EQ(dialog.ItemIndex(), 0);
  EXPECT_EQ(dialog.SelectedTargetVersion(), "4.03.00");
  // Index 11 is the twelfth entry of versoes, "3.02.02". This shows SelectedTargetVersion indexes
  // into the list the dialog was built with.
  dialog.SetItemIndex(11);
  EXPECT_EQ(dialog.SelectedTargetVersion(), "3.02.02");
  EXPECT_NE(Button(&dialog, "OK"), nullptr);
  EXPECT_NE(Button(&dialog, "Cancelar"), nullptr);
}

TEST(TFVersionConverterSelect, AScreenReaderReadsTheVersionItselfBesideItsCaption) {
  TFVersionConverterSelect dialog("3.03.01", {"4.03.00"});
  // The accessible Name is what assistive tools announce. The value label must expose the version
  // text itself, not only its neighbouring caption.
  auto nome = [](QWidget* widget) { return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name); };
  EXPECT_EQ(nome(dialog.LabelVersaoAtual()), "3.03.01");
  bool rotulo = false;
  for (QLabel* label : dialog.findChildren<QLabel*>()) rotulo = rotulo || nome(label) == "Versão Atual:";
  EXPECT_TRUE(rotulo);
}

TEST(TFVersionConverterSelect, OkAcceptsTheSelectedVersionAndCancelRejects) {
  {
    TFVersionConverterSelect dialog("4.00.00", {"4.03.00", "4.02.00", "4.01.00", "4.00.01"});
    dialog.SetItemIndex(2);
    // Queued before exec(), the zero-delay timer fires once exec's event loop runs and clicks OK.
    // The button is the timer's context object, so the call is dropped if the button is gone by
    // then.
    QTimer::singleShot(0, Button(&dialog, "OK"), &QPushButton::click);
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    // After acceptance the selection made before exec() holds: index 2 of the four targets is
    // "4.01.00".
    EXPECT_EQ(dialog.SelectedTargetVersion(), "4.01.00");
  }
  {
    TFVersionConverterSelect dialog("4.00.00", {"4.03.00"});
    QTimer::singleShot(0, Button(&dialog, "Cancelar"), &QPushButton::click);
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  }
}

// ---- the fill questions --------------------------------------------------------------------------------

struct FillCase {
  const char* name;
  // The factory takes the IDialogs the dialog reports warnings through. Tests that never reach a
  // warning pass nullptr.
  std::function<std::unique_ptr<TFVersionConverterPreenchimento>(IDialogs*)> make;
  QString caption;
  QString explicacao;
  QString naoPreencher;
  // These are the combo captions in order. Answer ItemIndex values index into this list.
  QStringList itens;
  // This is the warning text expected when automatic filling is chosen with no value picked.
  std::string informe;
  const char* combo;
};

// The static local is built once and shared by every test that loops over the cases.
const std::vector<FillCase>& FillCases() {
  static const std::vector<FillCase> cases = {
      {"regime",
       [](IDialogs* d) { return std::make_unique<TFVersionConverterRegimeAtendimento>(d); },
       "Regime de Atendimento",
       "Na versão 4 do Padrão TISS, no Componente de Representação de Conceitos em Saúde, foi criada a "
       "terminologia de Regime de Atendimento (tabela 76). O seu preenchimento é obrigatório nas guias de "
       "consulta e SP/SADT.\n\nAssim, para poder prosseguir com a conversão, é necessário definir como o Quelvar "
       "TISS irá preenchê-lo.",
       "Não preencher o campo automaticamente. Informarei manualmente o Regime de Atendimento em cada guia.",
       {"01 - Ambulatorial", "02 - Domiciliar", "03 - Internação", "04 - Pronto Socorro", "05 - Telessaúde"},
       "Informe o valor do Regime de Atendimento",
       "cbRegimeAtendimento"},
      {"carater",
       [](IDialogs* d) { return std::make_unique<TFVersionConverterCaraterAtendimento>(d); },
       "Caráter de Atendimento",
       "Na versão 4.03.00 do Padrão TISS, no Componente de Conteúdo e Estrutura, foi incluído o termo Caráter do "
       "Atendimento na Guia de Honorários. O seu preenchimento é obrigatório.\n\nAssim, para poder prosseguir com "
       "a conversão, é necessário definir como o Quelvar TISS irá preenchê-lo.",
       "Não preencher o campo automaticamente. Informarei manualmente o Caráter de Atendimento em cada guia.",
       {"1 - Eletiva", "2 - Urgência/Emergência"},
       "Informe o valor do Caráter de Atendimento",
       "cbCaraterAtendimento"},
  };
  return cases;
}

TEST(TFVersionConverterPreenchimento, TextsOptionsAndDefaults) {
  for (const FillCase& c : FillCases()) {
    // SCOPED_TRACE tags each failure with the case name, since one test body runs for both
    // dialogs.
    SCOPED_TRACE(c.name);
    auto dialog = c.make(nullptr);
    EXPECT_EQ(dialog->windowTitle(), c.caption);
    auto* explicacao = dialog->findChild<QLabel*>("lbExplicacao");
    ASSERT_NE(explicacao, nullptr);
    EXPECT_EQ(explicacao->text(), c.explicacao);
    EXPECT_TRUE(explicacao->wordWrap());
    bool opcoes = false;
    for (QGroupBox* group : dialog->findChildren<QGroupBox*>()) opcoes = opcoes || group->title() == "Opções:";
    EXPECT_TRUE(opcoes);
    EXPECT_EQ(dialog->TextoNaoPreencher()->text(), c.naoPreencher);
    EXPECT_EQ(dialog->PreencherAutomaticamente()->text(), "Preencher automaticamente com:");
    // By default the "not fill" radio is checked, the combo has no current item (-1), and Resposta
    // mirrors both.
    EXPECT_TRUE(dialog->NaoPreencher()->isChecked());
    EXPECT_FALSE(dialog->PreencherAutomaticamente()->isChecked());
    QComboBox* combo = dialog->Valores();
    EXPECT_EQ(combo->objectName(), c.combo);
    EXPECT_FALSE(combo->isEditable());
    QStringList itens;
    for (int i = 0; i < combo->count(); ++i) itens << combo->itemText(i);
    EXPECT_EQ(itens, c.itens);
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(dialog->Resposta().PreencherAutomaticamente, false);
    EXPECT_EQ(dialog->Resposta().ItemIndex, -1);
    EXPECT_NE(Button(dialog.get(), "OK"), nullptr);
    EXPECT_NE(Button(dialog.get(), "Cancelar"), nullptr);
    // Only minimum sizes are checked, so a larger layout still passes.
    EXPECT_GE(dialog->width(), 402);
    EXPECT_GE(dialog->height(), 294);

    // Shown, nothing is chosen before the user chooses.
    dialog->show();
    // Processing events after show() lets show and focus handling run. The checks below confirm
    // that showing the dialog neither preselects a value nor switches the option.
    QApplication::processEvents();
    EXPECT_TRUE(dialog->NaoPreencher()->isChecked());
    EXPECT_EQ(combo->currentIndex(), -1);
  }
}

TEST(TFVersionConverterPreenchimento, TouchingTheListChoosesAutomaticFilling) {
  for (const FillCase& c : FillCases()) {
    SCOPED_TRACE(c.name);
    auto dialog = c.make(nullptr);
    QComboBox* combo = dialog->Valores();
    // Choosing a value.
    combo->setCurrentIndex(1);
    EXPECT_TRUE(dialog->PreencherAutomaticamente()->isChecked());
    EXPECT_EQ(dialog->Resposta().ItemIndex, 1);

    // Entering the list, by mouse or keyboard.
    dialog->NaoPreencher()->setChecked(true);
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    // A FocusIn event with the tab reason is sent straight to the combo to stand for keyboard
    // entry. Entering the list must switch to automatic even without a new value.
    QApplication::sendEvent(combo, &focus);
    EXPECT_TRUE(dialog->PreencherAutomaticamente()->isChecked());

    // Picking the value already shown.
    dialog->NaoPreencher()->setChecked(true);
    // Setting the same index again would not emit a change signal, so activated is emitted by
    // hand. It stands for re-picking the value already shown.
    emit combo->activated(1);
    EXPECT_TRUE(dialog->PreencherAutomaticamente()->isChecked());

    // Clicking the other option's text goes back to not filling.
    QTest::mouseClick(dialog->TextoNaoPreencher(), Qt::LeftButton);
    EXPECT_TRUE(dialog->NaoPreencher()->isChecked());
    EXPECT_FALSE(dialog->Resposta().PreencherAutomaticamente);
  }
}

TEST(TFVersionConverterPreenchimento, OkWithAutomaticFillingAndNoValueWarnsAndStaysOpen) {
  for (const FillCase& c : FillCases()) {
    SCOPED_TRACE(c.name);
    // FakeDialogs records each message instead of showing it, so the count and text can be
    // checked.
    test::FakeDialogs dialogs;
    auto dialog = c.make(&dialogs);
    dialog->show();
    dialog->PreencherAutomaticamente()->setChecked(true);
    // Automatic filling with combo index -1 produces exactly one warning. The dialog stays open
    // and its result is not Accepted.
    Button(dialog.get(), "OK")->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, c.informe);
    EXPECT_EQ(dialogs.messages[0].type, TMsgDlgType::mtWarning);  // captioned "Atenção"
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(dialog->result(), QDialog::Accepted);

    // With a value chosen, OK closes with the answer.
    dialog->Valores()->setCurrentIndex(c.itens.size() - 1);
    Button(dialog.get(), "OK")->click();
    // The count is still 1, so the second OK warned no further.
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(dialog->Resposta().PreencherAutomaticamente);
    EXPECT_EQ(dialog->Resposta().ItemIndex, c.itens.size() - 1);
  }
}

TEST(TFVersionConverterPreenchimento, NotFillingOrCancellingClosesWithoutAWarning) {
  for (const FillCase& c : FillCases()) {
    SCOPED_TRACE(c.name);
    // One FakeDialogs is shared by both blocks, so the final emptiness check covers both.
    test::FakeDialogs dialogs;
    {
      auto dialog = c.make(&dialogs);
      dialog->show();
      // OK with the default "not fill" option is accepted even though no combo value exists.
      Button(dialog.get(), "OK")->click();
      EXPECT_EQ(dialog->result(), QDialog::Accepted);
      EXPECT_FALSE(dialog->Resposta().PreencherAutomaticamente);
    }
    {
      // Cancel never checks the value.
      auto dialog = c.make(&dialogs);
      dialog->show();
      // Automatic filling with no value, then Cancel, is rejected without the validation OK would
      // run.
      dialog->PreencherAutomaticamente()->setChecked(true);
      Button(dialog.get(), "Cancelar")->click();
      EXPECT_EQ(dialog->result(), QDialog::Rejected);
      EXPECT_FALSE(dialog->isVisible());
    }
    EXPECT_TRUE(dialogs.messages.empty());
  }
}

// ---- the program's answers -----------------------------------------------------------------------------

// Runs AAnswer on the modal window the call below opens, once it is open.
void AnswerModal(const std::function<void(QWidget*)>& AAnswer) {
  // The callback is captured by value because AnswerModal returns before the timer fires.
  // activeModalWidget is the window the following call opened. An ASSERT failure inside the lambda
  // only leaves the lambda.
  QTimer::singleShot(0, [AAnswer] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    AAnswer(modal);
  });
}

// TQtDialogs builds and execs the real dialogs, which AnswerModal drives.
TEST(TQtDialogs, AnswersTheConversionQuestionsWithItsWindows) {
  TQtDialogs dialogs;
  AnswerModal([](QWidget* modal) {
    auto* select = qobject_cast<TFVersionConverterSelect*>(modal);
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->LabelVersaoAtual()->text(), "3.05.00");
    select->SetItemIndex(1);
    Button(select, "OK")->click();
  });
  // The callback selects index 1, so the returned version is the second target, "4.02.00".
  EXPECT_EQ(dialogs.SelectTargetVersion("3.05.00", {"4.03.00", "4.02.00"}), "4.02.00");

  AnswerModal([](QWidget* modal) { Button(modal, "Cancelar")->click(); });
  // A cancelled selection yields nullopt, not a version.
  EXPECT_EQ(dialogs.SelectTargetVersion("3.05.00", {"4.03.00"}), std::nullopt);
  // Nothing to choose from: nothing is asked.
  EXPECT_EQ(dialogs.SelectTargetVersion("2.01.03", {}), std::nullopt);

  AnswerModal([](QWidget* modal) {
    auto* regime = qobject_cast<TFVersionConverterRegimeAtendimento*>(modal);
    ASSERT_NE(regime, nullptr);
    // Picking index 2 also switches to automatic filling, so the answer carries both the flag and
    // the index.
    regime->Valores()->setCurrentIndex(2);
    Button(regime, "OK")->click();
  });
  const std::optional<TFillAnswer> regime = dialogs.RegimeAtendimento();
  ASSERT_TRUE(regime.has_value());
  EXPECT_TRUE(regime->PreencherAutomaticamente);
  EXPECT_EQ(regime->ItemIndex, 2);

  AnswerModal([](QWidget* modal) {
    ASSERT_NE(qobject_cast<TFVersionConverterCaraterAtendimento*>(modal), nullptr);
    // OK with the defaults untouched gives an answer whose flag is false.
    Button(modal, "OK")->click();
  });
  const std::optional<TFillAnswer> carater = dialogs.CaraterAtendimento();
  ASSERT_TRUE(carater.has_value());
  EXPECT_FALSE(carater->PreencherAutomaticamente);

  AnswerModal([](QWidget* modal) { Button(modal, "Cancelar")->click(); });
  // Cancelling a fill question yields nullopt, which is distinct from an answer of "not fill".
  EXPECT_EQ(dialogs.CaraterAtendimento(), std::nullopt);
}

}  // namespace
}  // namespace quelvar
