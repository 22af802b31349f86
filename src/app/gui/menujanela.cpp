/*
 * Keeps the "Janela" menu in step with the open editor windows. Each menu entry carries a tag in
 * its action data, and FTags maps that tag to the window and file name, so an entry and its record
 * are found from each other through the tag. Entries are appended at the end, removed from
 * anywhere with the later ones renumbered, and the menu stays shown while at least one record
 * exists. A click on an entry goes back to the owner through the callback given at construction.
 */
#include "app/gui/menujanela.h"

#include <QAction>
#include <QMenu>
#include <utility>

#include "app/core/areatrabalho.h"

namespace quelvar {

TMainMenuController::TMainMenuController(std::function<void(QWidget*)> ATrazerParaFrente)
    : FTrazerParaFrente(std::move(ATrazerParaFrente)) {}

void TMainMenuController::RegisterMenuJanela(QMenu* AMenuJanela) { FMenuJanela = AMenuJanela; }

QAction* TMainMenuController::ItemPorTag(int ATag) const {
  // Before RegisterMenuJanela, or once the menu is gone and the QPointer reads null, lookups find
  // nothing and changes do nothing.
  if (!FMenuJanela) return nullptr;
  for (QAction* item : FMenuJanela->actions())
    if (item->data().toInt() == ATag) return item;
  return nullptr;
}

int TMainMenuController::TagDe(QWidget* AForm) const {
  for (const auto& [tag, info] : FTags)
    if (info.FForm == AForm) return tag;
  return -1;
}

void TMainMenuController::MenuJanelaAdd(const RFormInfo& FormInfo) {
  if (!FMenuJanela) return;
  // Only the newest entry stays checked; MarcarMenuByForm moves the check to whichever window is
  // activated later.
  for (QAction* item : FMenuJanela->actions()) item->setChecked(false);
  // A "&" of the name is shown as it is, not taken for a mnemonic.
  QString nome = QString::fromStdString(NomeSemPasta(FormInfo.FFileName));
  nome.replace(QLatin1Char('&'), QLatin1String("&&"));
  // The number is one past the entries already there: with two entries, the new one reads "3. "
  // followed by the name.
  const QString caption = QStringLiteral("%1. %2").arg(FMenuJanela->actions().size() + 1).arg(nome);
  auto* item = new QAction(caption, FMenuJanela);
  const int tag = kPrimeiraTag + FTagAcumulator;
  ++FTagAcumulator;
  item->setData(tag);
  item->setCheckable(true);
  item->setChecked(true);
  item->setVisible(true);
  // The window is held weakly: if it is destroyed before its entry goes, a click on the entry does
  // nothing.
  QPointer<QWidget> form = FormInfo.FForm;
  QObject::connect(item, &QAction::triggered, item, [this, form] {
    if (form && FTrazerParaFrente) FTrazerParaFrente(form);
  });
  FMenuJanela->addAction(item);
  FTags[tag] = FormInfo;
  FMenuJanela->menuAction()->setVisible(true);
}

void TMainMenuController::MenuJanelaRemove(QWidget* Form) {
  const int tag = TagDe(Form);
  if (tag < 0 || !FMenuJanela) return;
  if (QAction* item = ItemPorTag(tag)) {
    // The position is taken before the removal, so only the entries after it are renumbered, each
    // to its new 1-based place; removing the second of four relabels the old third and fourth as 2
    // and 3.
    const qsizetype posicao = FMenuJanela->actions().indexOf(item);
    FMenuJanela->removeAction(item);
    delete item;
    const QList<QAction*> itens = FMenuJanela->actions();
    for (qsizetype i = posicao; i < itens.size(); ++i) {
      const std::string caption = itens[i]->text().toStdString();
      itens[i]->setText(QString::fromStdString(RenumerarCaptionJanela(caption, static_cast<int>(i + 1))));
    }
  }
  // The record goes even when no menu item carried the tag, so TagDe no longer finds the window.
  FTags.erase(tag);
  if (FTags.empty()) FMenuJanela->menuAction()->setVisible(false);
}

void TMainMenuController::MarcarMenuByForm(QWidget* AForm) {
  if (!FMenuJanela) return;
  const int tag = TagDe(AForm);
  // A window without an entry gets tag -1, which unchecks every entry.
  for (QAction* item : FMenuJanela->actions()) item->setChecked(tag >= 0 && item->data().toInt() == tag);
}

void TMainMenuController::FormBringToFront(const std::string& FileName) {
  for (const auto& [tag, info] : FTags) {
    if (info.FFileName != FileName) continue;
    if (info.FForm && FTrazerParaFrente) FTrazerParaFrente(info.FForm);
    return;
  }
}

}  // namespace quelvar
