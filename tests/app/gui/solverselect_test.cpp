/*
 * Checks the dialog that lets the user pick one of several solvers for a finding. It builds one
 * radio option per solver and keeps the first one checked. SelectedSolver returns the solver at
 * ItemIndex, which SetItemIndex or a click on an option's text label changes. OK accepts the
 * dialog with the chosen solver still reported.
 */
#include "app/gui/solverselect.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "gui_fixture.h"

namespace quelvar {
namespace {

// The second description is long enough to wrap, so the checks below can find that option's label
// by its text and require it to wrap.
vexo::xml::TSolvers TwoFixes() {
  return {std::make_shared<test::TextSolver>("Alterar o valor para 80.00", "<a/>"),
          std::make_shared<test::TextSolver>("Recalcular o hash do arquivo com uma descrição longa o bastante para "
                                             "ocupar mais de uma linha na janela de escolha",
                                             "<b/>")};
}

TEST(TFSolverSelect, OffersOneOptionPerFixWithTheFirstSelected) {
  const vexo::xml::TSolvers solvers = TwoFixes();
  TFSolverSelect dialog(solvers);
  EXPECT_EQ(dialog.windowTitle(), "Confirmação");
  auto* group = dialog.findChild<QGroupBox*>();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->title(), "Escolha a ação");
  const auto options = dialog.findChildren<QRadioButton*>();
  ASSERT_EQ(options.size(), 2);
  EXPECT_TRUE(options[0]->isChecked());
  EXPECT_EQ(options[1]->accessibleName().toStdString(), solvers[1]->Description());
  EXPECT_EQ(dialog.SelectedSolver(), solvers[0]);
  dialog.SetItemIndex(1);
  EXPECT_EQ(dialog.SelectedSolver(), solvers[1]);
}

TEST(TFSolverSelect, ClickingAnOptionsTextSelectsItAndOkAccepts) {
  const vexo::xml::TSolvers solvers = TwoFixes();
  TFSolverSelect dialog(solvers);
  dialog.show();
  QLabel* second = nullptr;
  for (QLabel* label : dialog.findChildren<QLabel*>())
    if (label->text().toStdString() == solvers[1]->Description()) second = label;
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->wordWrap());
  QTest::mouseClick(second, Qt::LeftButton);
  EXPECT_EQ(dialog.ItemIndex(), 1);
  QPushButton* ok = nullptr;
  for (QPushButton* button : dialog.findChildren<QPushButton*>())
    if (button->text() == "OK") ok = button;
  ASSERT_NE(ok, nullptr);
  // exec runs its own event loop until the dialog closes, so the OK click is queued on a zero
  // timer and fires from inside that loop.
  QTimer::singleShot(0, ok, &QPushButton::click);
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(dialog.SelectedSolver(), solvers[1]);
}

}  // namespace
}  // namespace quelvar
