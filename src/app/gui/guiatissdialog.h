// The guide dialog "Edição de Guia": the groups and items of TGuiaTissModel, shown as the guide's kind and
// the file's version allow, filled with what the guide holds.
#pragma once

#include <QDialog>
#include <QWidget>
#include <map>
#include <optional>

#include "app/core/guiatissmodel.h"
#include "xml/datetime.h"

class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace quelvar {

class IDialogs;

// A date without time: "dd/mm/aaaa" typed into a mask, or picked from a calendar below the field. It may be
// left empty.
class TDataEdit : public QWidget {
  Q_OBJECT

public:
  explicit TDataEdit(QWidget* parent = nullptr);

  // The date shown; nothing when the field is empty or does not hold a whole, real date.
  std::optional<vexo::xml::TDate> Data() const;
  void DefinirData(const std::optional<vexo::xml::TDate>& AData);
  // Whether the field is empty.
  bool Vazia() const;
  // Empty, or a whole real date.
  bool Valida() const;

  QLineEdit* Edit() const { return FEdit; }
  QToolButton* BotaoCalendario() const { return FBotao; }

private:
  void AbrirCalendario();

  QLineEdit* FEdit;
  QToolButton* FBotao;
};

class TFGuiaTiss : public QDialog {
  Q_OBJECT

public:
  // The dialog of the model's guide. Messages go through ADialogs (none: the program's message boxes).
  explicit TFGuiaTiss(TGuiaTissModel& AModelo, QWidget* parent = nullptr, IDialogs* ADialogs = nullptr);

  // What the fields hold now.
  TValoresGuiaTiss Valores() const;

  QGroupBox* Grupo(TGrupoDialogo AGrupo) const;
  // The field of an item (QLineEdit, TDataEdit or QComboBox) and its label.
  QWidget* Campo(TCampoDialogoGuia ACampo) const;
  QLabel* Rotulo(TCampoDialogoGuia ACampo) const;
  QPushButton* BotaoSalvar() const { return FSalvar; }
  QPushButton* BotaoCancelar() const { return FCancelar; }

private:
  // "Salvar": the dates must be whole dates or empty; then the dialog closes with OK.
  void Salvar();

  TGuiaTissModel& FModelo;
  IDialogs* FDialogs;
  std::map<TGrupoDialogo, QGroupBox*> FGrupos;
  std::map<TCampoDialogoGuia, QWidget*> FCampos;
  std::map<TCampoDialogoGuia, QLabel*> FRotulos;
  QPushButton* FSalvar;
  QPushButton* FCancelar;
};

}  // namespace quelvar
