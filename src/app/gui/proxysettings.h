// The proxy dialog: how the program reaches the internet (section "Proxy" of the ini file).
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "app/core/dialogs.h"
#include "app/core/inisection.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace quelvar {

class TFProxySettings : public QDialog {
  Q_OBJECT

public:
  // Reads the proxy settings of the ini file (none: the program's own); its warnings go through ADialogs
  // (none: the program's own boxes).
  explicit TFProxySettings(QWidget* parent = nullptr, std::shared_ptr<IDialogs> ADialogs = nullptr,
                           const std::string& AIniFileName = {});
  ~TFProxySettings() override;

  QRadioButton* RadioDireta() const { return FDireta; }
  QRadioButton* RadioAutomatica() const { return FAutomatica; }
  QRadioButton* RadioManual() const { return FManual; }
  QLineEdit* EditServidor() const { return FServidor; }
  QLineEdit* EditPorta() const { return FPorta; }
  QLabel* LabelServidor() const { return FLabelServidor; }
  QLabel* LabelPorta() const { return FLabelPorta; }

  // "OK": checks the fields in manual mode; saves and closes, or warns and stays open.
  void accept() override;

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void HabilitarCampos();

  std::unique_ptr<TProxySettings> FProxySettings;
  std::shared_ptr<IDialogs> FDialogs;
  QRadioButton* FDireta = nullptr;
  QRadioButton* FAutomatica = nullptr;
  QRadioButton* FManual = nullptr;
  QLineEdit* FServidor = nullptr;
  QLineEdit* FPorta = nullptr;
  QLabel* FLabelServidor = nullptr;
  QLabel* FLabelPorta = nullptr;
};

}  // namespace quelvar
