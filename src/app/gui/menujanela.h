// The "Janela" menu: one checked entry per open editor, numbered in the order they stand, the active
// editor's entry checked.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <string>

class QAction;
class QMenu;

namespace quelvar {

struct RFormInfo {
  std::string FFileName;
  QPointer<QWidget> FForm;
};

class TMainMenuController {
public:
  // The first tag; every entry ever added takes the next one, and tags are never used again.
  static constexpr int kPrimeiraTag = 5646;

  // ATrazerParaFrente brings an entry's window to the front.
  explicit TMainMenuController(std::function<void(QWidget*)> ATrazerParaFrente);

  void RegisterMenuJanela(QMenu* AMenuJanela);
  // Unchecks every entry and appends a checked one, "%d. %s" (its position, the file name without its
  // folder), under the next tag; shows the menu.
  void MenuJanelaAdd(const RFormInfo& FormInfo);
  // Removes the window's entry and renumbers the ones after it; hides the menu when none is left. A window
  // without an entry changes nothing.
  void MenuJanelaRemove(QWidget* Form);
  // Checks exactly the window's entry.
  void MarcarMenuByForm(QWidget* AForm);
  // Brings to the front the window of the first entry, in tag order, stored under exactly that name.
  void FormBringToFront(const std::string& FileName);

  // The tag of a window's entry; -1 when it has none.
  int TagDe(QWidget* AForm) const;
  int TagAcumulator() const { return FTagAcumulator; }
  const std::map<int, RFormInfo>& Tags() const { return FTags; }

private:
  QAction* ItemPorTag(int ATag) const;

  QPointer<QMenu> FMenuJanela;
  std::map<int, RFormInfo> FTags;
  int FTagAcumulator = 0;
  std::function<void(QWidget*)> FTrazerParaFrente;
};

}  // namespace quelvar
