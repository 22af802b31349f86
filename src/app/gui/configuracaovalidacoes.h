// The validation settings dialog: which validations run. A check tree over every validation of the
// program; "Salvar" writes the settings, closing without it after a change asks first.
#pragma once

#include <QAbstractItemModel>
#include <QDialog>
#include <memory>
#include <string>

#include "app/core/arvorevalidacoes.h"
#include "app/core/config.h"
#include "app/core/dialogs.h"

class QTreeView;

namespace quelvar {

// The check tree's model over TArvoreValidacoes: one row per validation, its description and its state.
class TArvoreValidacoesModel : public QAbstractItemModel {
  Q_OBJECT

public:
  // AAoRecusar is told the node whose validation refused to be unticked.
  TArvoreValidacoesModel(TArvoreValidacoes& AArvore, std::function<void(int ANo)> AAoRecusar,
                         TArvoreValidacoes::TAoAlterar AAoAlterar, QObject* parent = nullptr);

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  QModelIndex IndexDoNo(int ANo) const;
  int NoDoIndex(const QModelIndex& AIndex) const;

private:
  TArvoreValidacoes& FArvore;
  std::function<void(int)> FAoRecusar;
  TArvoreValidacoes::TAoAlterar FAoAlterar;
};

class TFConfiguracaoValidacoes : public QDialog {
  Q_OBJECT

public:
  // The dialog on AConfig (which the caller keeps and saves), opened at the validation of that name
  // (empty: none selected). Questions and messages go through ADialogs (none: the program's own boxes).
  TFConfiguracaoValidacoes(TConfig& AConfig, std::string ASelectValidationName,
                           std::shared_ptr<IDialogs> ADialogs = nullptr, QWidget* parent = nullptr);
  ~TFConfiguracaoValidacoes() override;

  // Loads the settings, shows the dialog modally at the validation of that name and saves the settings
  // when it was confirmed with "Salvar". Returns whether they were saved.
  static bool Abrir(const std::string& SelectValidationName);
  static bool Abrir(const std::string& SelectValidationName, std::shared_ptr<IDialogs> ADialogs, QWidget* parent);

  QTreeView* Arvore() const { return FTreeView; }
  TArvoreValidacoesModel* Modelo() const { return FModel; }
  // Null until the dialog was shown.
  const TArvoreValidacoes* Validacoes() const { return FArvore.get(); }
  bool ConfiguracaoAlterada() const { return FConfiguracaoAlterada; }

  // Closing without "Salvar" after a change asks whether to drop the changes.
  void reject() override;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void Construir();
  void AoRecusar(int ANo);
  void AoAlterar(int ANo, TEstadoMarcacao ANovoEstado);

  TConfig& FConfig;
  std::string FSelectValidationName;
  std::shared_ptr<IDialogs> FDialogs;
  std::unique_ptr<TArvoreValidacoes> FArvore;
  bool FConfiguracaoAlterada = false;
  QTreeView* FTreeView = nullptr;
  TArvoreValidacoesModel* FModel = nullptr;
};

}  // namespace quelvar
