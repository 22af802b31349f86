/*
 * Presents the findings table as a three-column Qt model and draws the fix button of its last
 * column. The model keeps no copy: every row count and cell is read from the table on each call,
 * so after the table is rebuilt, Reiniciar's reset makes the views ask again. data answers the
 * custom roles in any column first, then each column's display or icon role, then a colour and a
 * bold font chosen by the finding's type. The delegate paints the cell's background and, when the
 * cell has display text, a button in ButtonRect; editorEvent tests clicks against that same
 * rectangle.
 */
#include "app/gui/mensagensmodel.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include "app/gui/dialogutils.h"

namespace quelvar {

TMensagensModel::TMensagensModel(const TMensagensTable* ATable, QObject* parent)
    : QAbstractTableModel(parent), FTable(ATable) {}

// An empty reset pair: nothing in the model changes, but the views drop their indexes and re-read
// rowCount and data from the table.
void TMensagensModel::Reiniciar() {
  beginResetModel();
  endResetModel();
}

// A flat table: only the invisible root has children, so any valid parent gets zero rows, as Qt
// requires of table models.
int TMensagensModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FTable->RowCount(); }

int TMensagensModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

Qt::ItemFlags TMensagensModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QVariant TMensagensModel::data(const QModelIndex& index, int role) const {
  // A view may still hold an index from before the table shrank and Reiniciar ran; a row at or
  // past RowCount gets an empty value and never reaches the table.
  if (!index.isValid() || index.row() >= FTable->RowCount()) return {};
  const int row = index.row();
  // The custom roles answer the same in every column, so a caller can read the line, identifier or
  // type from whichever cell was clicked.
  switch (role) {
    case LineRole: return FTable->Line(row);
    case MsgIdRole: return QString::fromStdString(FTable->MsgId(row));
    case MsgTypeRole: return FTable->MsgType(row);
    default: break;
  }
  const int type = FTable->MsgType(row);
  switch (index.column()) {
    case colTipo:
      if (role == Qt::DecorationRole) return IconeTipoMensagem(type);
      break;
    case colMsg:
      if (role == Qt::DisplayRole) return TextoParaExibir(FTable->Msg(row));
      break;
    case colSolver:
      if (role == Qt::DisplayRole) return QString::fromStdString(FTable->SolverCaption(row));
      // The fix column returns here: it takes no colour or font, since the delegate paints a
      // button over it.
      return {};
  }
  // Reached only by the type and text columns, for roles their own case did not answer.
  if (role == Qt::ForegroundRole) {
    switch (type) {
      case vexo::xml::mtInformation: return QColor(0, 0, 128);   // navy
      case vexo::xml::mtWarning: return QColor(128, 128, 0);     // olive
      case vexo::xml::mtError:
      case vexo::xml::mtFatal: return QColor(255, 0, 0);         // red
      case vexo::xml::mtSuccess: return QColor(0, 128, 0);       // green
      default: return {};                                        // the busy row keeps the defaults
    }
  }
  if (role == Qt::FontRole && type == vexo::xml::mtSuccess) {
    QFont font = QApplication::font();
    font.setBold(true);
    return font;
  }
  return {};
}

QIcon IconeTipoMensagem(int AMsgType) {
  QStyle* style = QApplication::style();
  switch (AMsgType) {
    case vexo::xml::mtInformation: return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case vexo::xml::mtWarning: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case vexo::xml::mtError: return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case vexo::xml::mtFatal: return style->standardIcon(QStyle::SP_BrowserStop);
    case vexo::xml::mtSuccess: return style->standardIcon(QStyle::SP_DialogApplyButton);
    case kMsgTypeAviso: return style->standardIcon(QStyle::SP_BrowserReload);
    default: return {};
  }
}

QRect TSolverButtonDelegate::ButtonRect(const QRect& cell) {
  // The button is at most 24 pixels high and centred in the cell, with 3 pixels each side; a
  // 30-pixel cell gives height min(26, 24) = 24, placed (30 - 24) / 2 = 3 pixels below its top.
  const int height = std::min(cell.height() - 4, 24);
  return QRect(cell.left() + 3, cell.top() + (cell.height() - height) / 2, cell.width() - 6, height);
}

void TSolverButtonDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  QStyleOptionViewItem background = option;
  initStyleOption(&background, index);
  // The text is cleared so that the style draws only the background and selection, and the caption
  // shows once, on the button.
  background.text.clear();
  QStyle* style = option.widget ? option.widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

  const QString caption = index.data(Qt::DisplayRole).toString();
  // A row without a fix has an empty caption and keeps a plain cell.
  if (caption.isEmpty()) return;
  QStyleOptionButton button;
  button.rect = ButtonRect(option.rect);
  button.text = caption;
  button.state = QStyle::State_Enabled | QStyle::State_Raised;
  style->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
}

QSize TSolverButtonDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  return QSize(60, 22);
}

bool TSolverButtonDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) {
  // Acts on the release, as a push button does; any other event is left to the default handling,
  // and true tells the view the click was used.
  if (event->type() != QEvent::MouseButtonRelease) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton) return false;
  if (index.data(Qt::DisplayRole).toString().isEmpty()) return false;
  // The same rectangle as paint, so a click in the margin around the button does nothing.
  if (!ButtonRect(option.rect).contains(mouse->position().toPoint())) return false;
  Q_EMIT clicked(index);
  return true;
}

}  // namespace quelvar
