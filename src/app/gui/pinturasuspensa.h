// Suspends the painting of some widgets for a scope, restoring each as it was: a command that refills a
// grid or replaces the text paints once, at the end.
#pragma once

#include <QPointer>
#include <QWidget>
#include <initializer_list>
#include <utility>
#include <vector>

namespace quelvar {

class PinturaSuspensa {
public:
  explicit PinturaSuspensa(std::initializer_list<QWidget*> widgets) {
    for (QWidget* w : widgets) {
      if (!w) continue;
      widgets_.emplace_back(w, w->updatesEnabled());
      w->setUpdatesEnabled(false);
    }
  }
  ~PinturaSuspensa() {
    for (auto& [w, enabled] : widgets_)
      if (w) w->setUpdatesEnabled(enabled);
  }
  PinturaSuspensa(const PinturaSuspensa&) = delete;
  PinturaSuspensa& operator=(const PinturaSuspensa&) = delete;

private:
  std::vector<std::pair<QPointer<QWidget>, bool>> widgets_;
};

}  // namespace quelvar
