/*
 * Builds the dialog for choosing a fix: one radio button per solver in a grid, each beside a
 * wrapping label that checks its button when clicked. The buttons sit in a QButtonGroup whose ids
 * are the solvers' positions. The checked id maps back into the solver vector, so SelectedSolver
 * returns the solver whose description was chosen, or null when none is.
 */
#include "app/gui/solverselect.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/core/dialogs.h"
#include "app/gui/dialogutils.h"

namespace quelvar {
namespace {

// An option's text, wrapped, that selects its option when clicked.
class OptionLabel : public QLabel {
public:
  // The text lives in a separate label so it can wrap. The buddy links the label to its option.
  OptionLabel(const QString& text, QRadioButton* option, QWidget* parent) : QLabel(text, parent), option_(option) {
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setBuddy(option);
  }

protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) {
      // The group is exclusive, so checking this option unchecks the others.
      option_->setChecked(true);
      option_->setFocus();
    }
    // Passed on so the label keeps its default mouse handling.
    QLabel::mousePressEvent(event);
  }

private:
  QRadioButton* option_;
};

}  // namespace

TFSolverSelect::TFSolverSelect(vexo::xml::TSolvers Solvers, QWidget* parent)
    : QDialog(parent), FSolvers(std::move(Solvers)), FOpcoes(new QButtonGroup(this)) {
  setWindowTitle(QStringLiteral("Confirmação"));
  setObjectName(QStringLiteral("TFSolverSelect"));

  auto* group = new QGroupBox(QStringLiteral("Escolha a ação"), this);
  auto* grid = new QGridLayout(group);
  // Column 1, the labels, takes the spare width; column 0 stays as wide as a radio button.
  grid->setColumnStretch(1, 1);
  for (size_t i = 0; i < FSolvers.size(); ++i) {
    const QString text = TextoParaExibir(FSolvers[i]->Description());
    auto* option = new QRadioButton(group);
    // The radio button has no text of its own, so the description also becomes its accessible
    // name.
    option->setAccessibleName(text);
    auto* label = new OptionLabel(text, option, group);
    // Keeps wrapping from squeezing the label into a narrow column.
    label->setMinimumWidth(320);
    // The id equals the index into FSolvers; ItemIndex and SelectedSolver rely on this.
    FOpcoes->addButton(option, static_cast<int>(i));
    grid->addWidget(option, static_cast<int>(i), 0, Qt::AlignTop);
    grid->addWidget(label, static_cast<int>(i), 1);
  }
  // An empty list leaves nothing checked, and ItemIndex returns -1.
  if (!FSolvers.empty()) FOpcoes->button(0)->setChecked(true);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QString::fromUtf8(kBotaoOK), QDialogButtonBox::AcceptRole);
  buttons->addButton(QString::fromUtf8(kBotaoCancelar), QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(buttons);
  // The dialog takes its layout's size and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed border
}

// checkedId gives -1 when no option is checked.
int TFSolverSelect::ItemIndex() const { return FOpcoes->checkedId(); }

void TFSolverSelect::SetItemIndex(int AIndex) {
  // An id with no button changes nothing: SetItemIndex(5) with three options leaves the selection
  // as it was.
  if (QAbstractButton* option = FOpcoes->button(AIndex)) option->setChecked(true);
}

std::shared_ptr<vexo::xml::ISolver> TFSolverSelect::SelectedSolver() const {
  const int index = ItemIndex();
  // Out-of-range ids, -1 included, give null.
  if (index < 0 || static_cast<size_t>(index) >= FSolvers.size()) return nullptr;
  return FSolvers[static_cast<size_t>(index)];
}

}  // namespace quelvar
