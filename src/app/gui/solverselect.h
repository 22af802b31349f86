// The choice among the fixes of one finding.
#pragma once

#include <QDialog>
#include <memory>
#include <vector>

#include "xml/message.h"

class QButtonGroup;

namespace quelvar {

// "Confirmação": one option per fix, captioned with its description, the first one selected; "OK" and
// "Cancelar".
class TFSolverSelect : public QDialog {
  Q_OBJECT

public:
  explicit TFSolverSelect(vexo::xml::TSolvers Solvers, QWidget* parent = nullptr);

  // The fix of the selected option.
  std::shared_ptr<vexo::xml::ISolver> SelectedSolver() const;
  // The 0-based position of the selected option; -1 when none is.
  int ItemIndex() const;
  void SetItemIndex(int AIndex);

private:
  vexo::xml::TSolvers FSolvers;
  QButtonGroup* FOpcoes;
};

}  // namespace quelvar
