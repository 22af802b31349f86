/*
 * Tests the Qt message boxes behind TDialogUtils by answering them in code while they stand.
 * WhenBoxIsUp must be called before the blocking call: its zero-delay timer fires only once the
 * box's modal loop spins, then inspects and answers the box. Button finds a button by its caption.
 * The cases cover yes/no, yes/no/cancel, the message kinds, and FiltroQt's turning of
 * pipe-separated pairs into Qt filter strings.
 */
#include "app/gui/dialogutils.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace quelvar {
namespace {

// Runs `answer` on the message box once it is up.
void WhenBoxIsUp(std::function<void(QMessageBox*)> answer) {
  // The box is the active modal widget only inside its own loop, which is why the answer runs from
  // a timer rather than right away.
  QTimer::singleShot(0, [answer] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    answer(box);
  });
}

// Matches the visible caption exactly, so the "Sim" and "Não" lookups follow the captions the box
// sets.
QAbstractButton* Button(QMessageBox* box, const QString& text) {
  for (QAbstractButton* button : box->buttons())
    if (button->text() == text) return button;
  return nullptr;
}

TEST(TDialogUtils, YesNoQuestionIsTrueOnlyForYes) {
  struct Case {
    TBotao preselected;
    std::function<void(QMessageBox*)> act;
    bool expected;
  } cases[] = {
      // Enter presses the preselected button.
      {TBotao::bNao, [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Return); }, false},
      {TBotao::bSim, [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Return); }, true},
      // Closing the box is No.
      {TBotao::bSim, [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); }, false},
      {TBotao::bNao, [](QMessageBox* b) { Button(b, "Sim")->click(); }, true},
  };
  for (const auto& c : cases) {
    QString title;
    // The title is captured by reference and checked after JanelaSimNao returns, because the box
    // is gone by then.
    WhenBoxIsUp([&title, act = c.act](QMessageBox* box) {
      title = box->windowTitle();
      EXPECT_NE(Button(box, "Sim"), nullptr);
      EXPECT_NE(Button(box, "Não"), nullptr);
      EXPECT_EQ(box->icon(), QMessageBox::Question);
      act(box);
    });
    // This blocks until the timer's action closes the box; for example, bSim with Return yields
    // true.
    EXPECT_EQ(TDialogUtils::JanelaSimNao("Confirmação", "Deseja excluir?", c.preselected), c.expected);
    EXPECT_EQ(title, "Confirmação");
  }
}

TEST(TDialogUtils, YesNoCancelQuestionDefaultsToCancelAndClosingIsCancel) {
  struct Case {
    std::function<void(QMessageBox*)> act;
    TResposta expected;
  } cases[] = {
      {[](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Return); }, TResposta::rCancelar},
      {[](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); }, TResposta::rCancelar},
      {[](QMessageBox* b) { Button(b, "Sim")->click(); }, TResposta::rSim},
      {[](QMessageBox* b) { Button(b, "Não")->click(); }, TResposta::rNao},
  };
  for (const auto& c : cases) {
    WhenBoxIsUp([act = c.act](QMessageBox* box) {
      // With Return giving rCancelar in the first case, Cancelar is the default button.
      EXPECT_EQ(box->text(), "Salvar arquivo \"a.xml\"?");
      act(box);
    });
    EXPECT_EQ(TDialogUtils::JanelaSimNaoCancelar("Salvar", "Salvar arquivo \"a.xml\"?"), c.expected);
  }
}

TEST(TDialogUtils, MessagesHaveTheCaptionAndIconOfTheirKindAndOtherKindsShowNothing) {
  struct Case {
    TMsgDlgType type;
    const char* caption;
    QMessageBox::Icon icon;
  } cases[] = {
      {TMsgDlgType::mtWarning, "Atenção", QMessageBox::Warning},
      {TMsgDlgType::mtError, "Erro", QMessageBox::Critical},
      {TMsgDlgType::mtInformation, "Informação", QMessageBox::Information},
  };
  for (const auto& c : cases) {
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    WhenBoxIsUp([&](QMessageBox* box) {
      caption = box->windowTitle();
      text = box->text();
      icon = box->icon();
      buttons = static_cast<int>(box->buttons().size());
      QTest::keyClick(box, Qt::Key_Return);
    });
    // The CRLF given here reaches the box as LF only: "linha 1\r\nlinha 2" becomes "linha 1\nlinha
    // 2".
    TDialogUtils::ShowMessage("linha 1\r\nlinha 2", c.type);
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(text, "linha 1\nlinha 2");
    EXPECT_EQ(icon, c.icon);
    EXPECT_EQ(buttons, 1);
  }
  bool shown = false;
  // If ShowMessage opened a box, the timer would find it modal. With no box, no loop ran, so
  // processEvents fires the timer afterwards and sees nothing.
  QTimer::singleShot(0, [&] { shown = QApplication::activeModalWidget() != nullptr; });
  TDialogUtils::ShowMessage("nada", TMsgDlgType::mtConfirmation);
  QApplication::processEvents();
  EXPECT_FALSE(shown);
}

TEST(FiltroQt, WritesTheDialogFilterOfEveryPair) {
  EXPECT_EQ(FiltroQt("Arquivo TXT|*.txt"), "Arquivo TXT (*.txt)");
  // Pairs are split on "|", patterns on ";" and joined by spaces, and pairs are joined by ";;".
  EXPECT_EQ(FiltroQt("Arquivos TISS|*.xml;*.xte;*.xtr|Todos|*"), "Arquivos TISS (*.xml *.xte *.xtr);;Todos (*)");
}

}  // namespace
}  // namespace quelvar
