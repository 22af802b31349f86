/*
 * The proxy dialog at work: the constructor builds three mode buttons and the server and port
 * fields, showEvent loads the stored mode, server and port into them on every show, and accept
 * checks the fields and writes them back before closing. The server and port fields, with their
 * labels, are enabled only while the manual button is ticked, whichever way it got ticked. The
 * mode is kept as a number: 0 direct, 1 automatic, 2 manual.
 */
#include "app/gui/proxysettings.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/gui/dialogutils.h"

namespace quelvar {

TFProxySettings::TFProxySettings(QWidget* parent, std::shared_ptr<IDialogs> ADialogs, const std::string& AIniFileName)
    : QDialog(parent),
      FProxySettings(AIniFileName.empty() ? std::make_unique<TProxySettings>()
                                          : std::make_unique<TProxySettings>(AIniFileName)),
      FDialogs(std::move(ADialogs)) {
  // Without given dialogs, the warnings of accept go through the program's own message boxes,
  // owned by this dialog.
  if (!FDialogs) FDialogs = std::make_shared<TQtDialogs>(this);
  setObjectName(QStringLiteral("FProxySettings"));
  setWindowTitle(QStringLiteral("Configurações de Proxy"));

  auto* layout = new QVBoxLayout(this);
  auto* grupo = new QGroupBox(QStringLiteral("Configuração de proxy para acesso à internet"), this);
  auto* grade = new QGridLayout(grupo);
  FDireta = new QRadioButton(QStringLiteral("Conexão direta com a internet"), grupo);
  FAutomatica = new QRadioButton(QStringLiteral("Detecção automática das configurações de proxy"), grupo);
  FManual = new QRadioButton(QStringLiteral("Configuração de proxy manual"), grupo);
  FDireta->setObjectName(QStringLiteral("rbDireta"));
  FAutomatica->setObjectName(QStringLiteral("rbAutomatica"));
  FManual->setObjectName(QStringLiteral("rbManual"));
  grade->addWidget(FDireta, 0, 0, 1, 4);
  grade->addWidget(FAutomatica, 1, 0, 1, 4);
  grade->addWidget(FManual, 2, 0, 1, 4);

  FLabelServidor = new QLabel(QStringLiteral("Servidor:"), grupo);
  FServidor = new QLineEdit(grupo);
  FServidor->setObjectName(QStringLiteral("edtServidor"));
  FLabelServidor->setBuddy(FServidor);
  FLabelPorta = new QLabel(QStringLiteral("Porta:"), grupo);
  FPorta = new QLineEdit(grupo);
  FPorta->setObjectName(QStringLiteral("edtPorta"));
  FPorta->setMaximumWidth(80);
  FLabelPorta->setBuddy(FPorta);
  // Column 0 stays empty as an indent of at least 20 pixels, so the server and port sit under the
  // manual button; column 2, the server, takes the spare width.
  grade->setColumnMinimumWidth(0, 20);
  grade->addWidget(FLabelServidor, 3, 1);
  grade->addWidget(FServidor, 3, 2);
  grade->addWidget(FLabelPorta, 3, 3);
  grade->addWidget(FPorta, 3, 4);
  grade->setColumnStretch(2, 1);
  layout->addWidget(grupo);

  // eventFilter sees the two fields' key presses only through these installs.
  FServidor->installEventFilter(this);
  FPorta->installEventFilter(this);
  // Whatever ticked the button (a click, the keyboard, a screen reader's toggle), the fields follow it.
  for (QRadioButton* radio : {FDireta, FAutomatica, FManual})
    connect(radio, &QRadioButton::toggled, this, [this] { HabilitarCampos(); });

  auto* botoes = new QDialogButtonBox(this);
  QPushButton* ok = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("btnOK"));
  QPushButton* cancelar = botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
  cancelar->setObjectName(QStringLiteral("btnCancelar"));
  ok->setDefault(true);
  connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(botoes);
  resize(460, sizeHint().height());
}

TFProxySettings::~TFProxySettings() = default;

void TFProxySettings::showEvent(QShowEvent* event) {
  // Any stored mode other than 1 or 2 shows as a direct connection.
  switch (FProxySettings->ProxyMode()) {
    case 1: FAutomatica->setChecked(true); break;
    case 2: FManual->setChecked(true); break;
    default: FDireta->setChecked(true); break;
  }
  FServidor->setText(QString::fromStdString(FProxySettings->Server()));
  // A stored port of 0 or less shows as an empty field rather than "0".
  FPorta->setText(FProxySettings->Port() > 0 ? QString::number(FProxySettings->Port()) : QString());
  HabilitarCampos();
  QDialog::showEvent(event);
}

void TFProxySettings::HabilitarCampos() {
  const bool manual = FManual->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{FServidor, FPorta, FLabelServidor, FLabelPorta})
    w->setEnabled(manual);
}

bool TFProxySettings::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString texto = key->text();
    // Returning true drops the key: a space never reaches the server field, and a printable
    // non-digit never reaches the port field.
    if (watched == FServidor && texto == QLatin1String(" ")) return true;
    // Keys with no printable text, such as backspace, the arrows or Enter, pass on, so the port
    // can still be edited.
    if (watched == FPorta && !texto.isEmpty() && texto.at(0).isPrint()) {
      const QChar c = texto.at(0);
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TFProxySettings::accept() {
  bool portaValida = false;
  // Parsed before the mode check because the port is saved in every mode; an empty or unparsable
  // field leaves portaValida false and is saved as 0.
  const int porta = FPorta->text().toInt(&portaValida);
  if (FManual->isChecked()) {
    if (FServidor->text().trimmed().isEmpty()) {
      FDialogs->ShowMessage("Preencha o endereço do servidor.", TMsgDlgType::mtWarning);
      FServidor->setFocus();
      return;
    }
    // In manual mode a port of "0" or one that does not parse keeps the dialog open; "8080" passes
    // and is saved as 8080.
    if (!portaValida || porta == 0) {
      FDialogs->ShowMessage("Informe um número de porta válido.", TMsgDlgType::mtWarning);
      FPorta->setFocus();
      return;
    }
  }
  // Server and port are saved outside manual mode too, so they are back in the fields when manual
  // is chosen again.
  FProxySettings->SetProxyMode(FManual->isChecked() ? 2 : FAutomatica->isChecked() ? 1 : 0);
  FProxySettings->SetServer(FServidor->text().toStdString());
  FProxySettings->SetPort(portaValida ? porta : 0);
  FProxySettings->Save();
  QDialog::accept();
}

}  // namespace quelvar
