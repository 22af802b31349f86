// Painting under our control: suspended for a scope, so that a command that refills a grid or replaces the
// text paints once, at the end; or done at once, before work that holds the main thread.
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

// Paints the whole window now, every visible widget in it. A repaint of the window alone leaves its opaque
// children (the text, the lists and grids) as the screen shows them, with the picture of a dialog that has
// just closed over them, until the main thread is free again.
inline void PintarJanelaAgora(QWidget* janela) {
  if (!janela || !janela->isVisible()) return;
  for (QWidget* w : janela->findChildren<QWidget*>())
    if (w->isVisible() && w->window() == janela) w->update();
  janela->repaint();
}

}  // namespace quelvar
