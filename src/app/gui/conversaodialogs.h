// The three windows of the "Converter Versão" command: the choice of the target version, and the two
// questions on how to fill a field that the target version made mandatory.
#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "app/core/dialogs.h"
#include "tiss/conversion/runner.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QRadioButton;

namespace quelvar {

// "Converter Versão": the file's version, and one option per version it can be converted to, in the
// order given (newest first), the first selected; "OK" and "Cancelar".
class TFVersionConverterSelect : public QDialog {
  Q_OBJECT

public:
  TFVersionConverterSelect(const std::string& VersaoAtual, const std::vector<std::string>& Versoes,
                           QWidget* parent = nullptr);

  // The caption of the selected option; empty when there is none.
  std::string SelectedTargetVersion() const;
  // The 0-based position of the selected option; -1 when none is.
  int ItemIndex() const;
  void SetItemIndex(int AIndex);

  QLabel* LabelVersaoAtual() const { return FVersaoAtual; }

private:
  QLabel* FVersaoAtual;
  QButtonGroup* FVersoes;
};

// The layout both fill questions share: an explanation, "Opções:" with "do not fill" (selected at start)
// and "Preencher automaticamente com:" beside a list of values (none selected at start); "OK" and
// "Cancelar". Touching the list selects automatic filling. OK with automatic filling and no value chosen
// warns and keeps the window open.
class TFVersionConverterPreenchimento : public QDialog {
  Q_OBJECT

public:
  // The answer: whether to fill automatically, and the chosen value's position (-1 for none).
  vexo::tiss::conversion::TFillAnswer Resposta() const;

  QRadioButton* NaoPreencher() const { return FNaoPreencher; }
  // The text of the "do not fill" option, which wraps beside it.
  QLabel* TextoNaoPreencher() const { return FNaoPreencherTexto; }
  QRadioButton* PreencherAutomaticamente() const { return FPreencherAutomaticamente; }
  QComboBox* Valores() const { return FValores; }

  void done(int r) override;

protected:
  // AInforme is the warning for OK without a value; the warning goes through ADialogs (none: a message box
  // over this window).
  TFVersionConverterPreenchimento(const QString& ACaption, const QString& AExplicacao, const QString& ANaoPreencher,
                                  const QStringList& AValores, std::string AInforme, IDialogs* ADialogs,
                                  QWidget* parent);

  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  std::string FInforme;
  IDialogs* FDialogs;
  QRadioButton* FNaoPreencher;
  QLabel* FNaoPreencherTexto;
  QRadioButton* FPreencherAutomaticamente;
  QComboBox* FValores;
};

// "Regime de Atendimento": asked when a consultation or SP/SADT lote enters version 4.
class TFVersionConverterRegimeAtendimento : public TFVersionConverterPreenchimento {
  Q_OBJECT

public:
  explicit TFVersionConverterRegimeAtendimento(IDialogs* ADialogs = nullptr, QWidget* parent = nullptr);
};

// "Caráter de Atendimento": asked when a lote of fees forms enters 4.03.00.
class TFVersionConverterCaraterAtendimento : public TFVersionConverterPreenchimento {
  Q_OBJECT

public:
  explicit TFVersionConverterCaraterAtendimento(IDialogs* ADialogs = nullptr, QWidget* parent = nullptr);
};

}  // namespace quelvar
