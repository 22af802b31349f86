// The findings grid of the editor: a table model over the findings table, and the fix button of its last
// column.
#pragma once

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

#include "app/core/mensagens.h"

namespace quelvar {

// Columns: the type's picture, the text, the fix button. The rows are those of the findings table, which
// the model does not own; whoever changes the table calls Reiniciar.
class TMensagensModel : public QAbstractTableModel {
  Q_OBJECT

public:
  enum Coluna { colTipo = 0, colMsg = 1, colSolver = 2 };
  // The row's 1-based line (int) and the finding's identifier (QString).
  static constexpr int LineRole = Qt::UserRole + 1;
  static constexpr int MsgIdRole = Qt::UserRole + 2;
  static constexpr int MsgTypeRole = Qt::UserRole + 3;

  explicit TMensagensModel(const TMensagensTable* ATable, QObject* parent = nullptr);

  // Tells the views that the table was recreated.
  void Reiniciar();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
  const TMensagensTable* FTable;
};

// The picture of a finding type, 0 to 5 (5: the busy row).
QIcon IconeTipoMensagem(int AMsgType);

// Draws the "Solver" cell's button ("Corrigir" or "...") when the row has a fix, and reports its clicks.
class TSolverButtonDelegate : public QStyledItemDelegate {
  Q_OBJECT

public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  // Where the button of a cell is drawn.
  static QRect ButtonRect(const QRect& cell);

Q_SIGNALS:
  void clicked(const QModelIndex& index);
};

}  // namespace quelvar
