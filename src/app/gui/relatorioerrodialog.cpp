/*
 * Builds a modal crash dialog: an error icon beside the message, a row of five buttons, a hidden
 * monospaced view of the report's text, and a separate wait window. The three leaving buttons
 * record the user's choice and accept the dialog. The send button shows the wait window centred
 * over the dialog, sends the report while the program waits, then tells the outcome through the
 * injected IDialogs. The show button toggles the report view and resizes the dialog to fit.
 */
#include "app/gui/relatorioerrodialog.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/core/dialogs.h"
#include "app/gui/dialogutils.h"

namespace quelvar {
namespace {

// Reads the byte string as UTF-8, so accented captions from TCrashReporter come through intact.
QString Q(const char* text) { return QString::fromUtf8(text); }

// The blank on each side of a button's text.
constexpr int kMargemBotao = 14;

}  // namespace

TFRelatorioErro::TFRelatorioErro(const std::string& AMensagem, TCrashReport ARelatorio,
                                 std::shared_ptr<IDialogs> ADialogs, QWidget* parent)
    : QDialog(parent), FRelatorioErro(std::move(ARelatorio)), FDialogs(std::move(ADialogs)) {
  setObjectName(QStringLiteral("FRelatorioErro"));
  setWindowTitle(Q(TCrashReporter::kTitulo));
  setModal(true);

  auto* icone = new QLabel(this);
  icone->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(40, 40));
  icone->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  FMensagem = new QLabel(this);
  FMensagem->setObjectName(QStringLiteral("lblMensagem"));
  // Plain text, so characters such as < or & in an exception's message are shown as written rather
  // than read as markup.
  FMensagem->setTextFormat(Qt::PlainText);
  FMensagem->setWordWrap(true);
  FMensagem->setTextInteractionFlags(Qt::TextSelectableByMouse);
  FMensagem->setMinimumWidth(420);
  // An empty message falls back to the reporter's default text.
  FMensagem->setText(AMensagem.empty() ? Q(TCrashReporter::kMensagemPadrao) : TextoParaExibir(AMensagem));
  auto* topo = new QHBoxLayout;
  topo->setSpacing(14);
  topo->addWidget(icone, 0, Qt::AlignTop);
  topo->addWidget(FMensagem, 1);

  // Every button is parented to the dialog. Its minimum width is its caption's width plus both
  // margins: a caption 80 pixels wide gets 80 + 2 × 14 = 108.
  auto botao = [this](const char* name, const char* caption) {
    auto* b = new QPushButton(Q(caption), this);
    b->setObjectName(QLatin1String(name));
    // With auto-default off, Enter does not go to whichever button has the focus; it goes to the
    // single default button set below.
    b->setAutoDefault(false);
    // As wide as its text and a margin on each side, however long the text.
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 2 * kMargemBotao);
    return b;
  };
  FEnviar = botao("btnEnviar", TCrashReporter::kEnviarRelatorio);
  FMostrar = botao("btnMostrar", TCrashReporter::kMostrarRelatorio);
  FContinuar = botao("btnContinuar", TCrashReporter::kContinuar);
  FReiniciar = botao("btnReiniciar", TCrashReporter::kReiniciar);
  FFechar = botao("btnFechar", TCrashReporter::kFechar);
  // Enter carries on, the same outcome FEscolha holds before any button is pressed.
  FContinuar->setDefault(true);
  auto* botoes = new QHBoxLayout;
  botoes->addWidget(FEnviar);
  botoes->addWidget(FMostrar);
  // The stretch keeps the two report buttons at the left and the three leaving buttons at the
  // right.
  botoes->addStretch(1);
  botoes->addWidget(FContinuar);
  botoes->addWidget(FReiniciar);
  botoes->addWidget(FFechar);

  FRelatorio = new QPlainTextEdit(this);
  FRelatorio->setObjectName(QStringLiteral("memoRelatorio"));
  FRelatorio->setReadOnly(true);
  FRelatorio->setLineWrapMode(QPlainTextEdit::NoWrap);
  FRelatorio->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  FRelatorio->setPlainText(QString::fromStdString(FRelatorioErro.Text()));
  FRelatorio->setMinimumHeight(260);
  // The text is filled once here, so showing the report later only changes its visibility.
  FRelatorio->setVisible(false);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 12);
  layout->setSpacing(14);
  layout->addLayout(topo);
  layout->addLayout(botoes);
  // Stretch factor 1: when the report is shown it takes the extra height the dialog gains.
  layout->addWidget(FRelatorio, 1);

  // The wait box of the send: a small window of its own over the dialog.
  FAguarde = new QWidget(this, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  FAguarde->setObjectName(QStringLiteral("FAguarde"));
  FAguarde->setWindowTitle(Q(TCrashReporter::kAguardeTitulo));
  auto* aguardeTexto = new QLabel(Q(TCrashReporter::kAguardeTexto), FAguarde);
  aguardeTexto->setObjectName(QStringLiteral("lblAguarde"));
  auto* aguardeLayout = new QVBoxLayout(FAguarde);
  aguardeLayout->setContentsMargins(28, 20, 28, 20);
  aguardeLayout->addWidget(aguardeTexto);
  FAguarde->setVisible(false);

  connect(FEnviar, &QPushButton::clicked, this, [this] { EnviarRelatorio(); });
  connect(FMostrar, &QPushButton::clicked, this, [this] { MostrarRelatorio(); });
  connect(FContinuar, &QPushButton::clicked, this, [this] { Encerrar(TEscolhaErro::Continuar); });
  connect(FReiniciar, &QPushButton::clicked, this, [this] { Encerrar(TEscolhaErro::Reiniciar); });
  connect(FFechar, &QPushButton::clicked, this, [this] { Encerrar(TEscolhaErro::Fechar); });
  // The dialog starts at the size of its visible content, with the report hidden.
  adjustSize();
}

void TFRelatorioErro::EnviarRelatorio() {
  FAguarde->adjustSize();
  // The box is sized first so its final width and height are known. The dialog's centre is mapped
  // to screen coordinates, less half the box: centre (500, 400) and a 200×60 box give a top-left
  // of (400, 370).
  FAguarde->move(mapToGlobal(rect().center()) - QPoint(FAguarde->width() / 2, FAguarde->height() / 2));
  FAguarde->show();
  // Painted before the send holds the program; the user's input waits until it is over.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // The dialog stays blocked until this call returns; its Ok picks an information or an error
  // message below.
  const TEnvioRelatorio envio = TCrashReporter::EnviarRelatorio(FRelatorioErro);
  FAguarde->hide();
  FDialogs->ShowMessage(envio.Texto, envio.Ok ? TMsgDlgType::mtInformation : TMsgDlgType::mtError);
}

void TFRelatorioErro::MostrarRelatorio() {
  // Each click flips the report between shown and hidden.
  FRelatorio->setVisible(!FRelatorio->isVisible());
  // Grows the dialog to take the report in, or shrinks it back once the report is hidden.
  adjustSize();
}

void TFRelatorioErro::Encerrar(TEscolhaErro AEscolha) {
  // The choice is stored before accept(), so a caller reading Escolha() after exec() returns sees
  // it; each of the three buttons leaves through here.
  FEscolha = AEscolha;
  accept();
}

}  // namespace quelvar
