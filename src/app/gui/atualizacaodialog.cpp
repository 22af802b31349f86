/*
 * Shows an update offer, downloads the installer and reports how the download ended, using a stack
 * of five pages that `Desenhar` redraws from the page-state model `FModelo`. Buttons, the
 * downloader's observers and the checker's `Verificado` answer each first change the model, then
 * call `Desenhar` to copy the model's state into the widgets. `FFechando` is shared by all of
 * these callbacks: once it is set, late callbacks return without drawing. Every way of closing the
 * window goes through `reject` and `PodeFechar`, which may refuse to close, may stop the download
 * and may cancel the check.
 */
#include "app/gui/atualizacaodialog.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include "app/core/apiclient.h"
#include "app/core/caixaentrada.h"
#include "app/core/constantes.h"
#include "app/core/dialogs.h"
#include "app/core/download.h"
#include "app/core/versao.h"
#include "app/gui/dialogutils.h"
#include "app/gui/icones.h"
#include "app/services/backgroundchecks.h"
#include "app/services/filedownloader.h"

namespace quelvar {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
QString Q(const char* text) { return QString::fromUtf8(text); }

// Object names of the pages, in the order they are added to `FPaginas`. `Desenhar` picks a page by
// casting the model's `Pagina` to an index, so this order must match that value; reordering it
// shows the wrong page, and `PaginaAtual` would then report the wrong name.
constexpr const char* kPaginas[] = {"baixando", "concluido", "erro", "carregando", "nova_versao"};

// Builds a plain-text, word-wrapped label. The font is only touched when bold or scaled, and
// `escala` multiplies the point size: with a 9 pt font and `escala` 1.3, the label uses 11.7 pt.
QLabel* Rotulo(QWidget* parent, const QString& text, const char* name = nullptr, bool negrito = false, qreal escala = 1) {
  auto* label = new QLabel(text, parent);
  if (name) label->setObjectName(QLatin1String(name));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  if (negrito || escala != 1) {
    QFont fonte = label->font();
    fonte.setBold(negrito);
    fonte.setPointSizeF(fonte.pointSizeF() * escala);
    label->setFont(fonte);
  }
  return label;
}

// An icon drawn at `lado` pixels square in a column 12 pixels wider than the icon, so a 48 px icon
// gets a 60 px column.
QLabel* Figura(QWidget* parent, const QIcon& icone, int lado) {
  auto* label = new QLabel(parent);
  label->setPixmap(icone.pixmap(lado, lado));
  label->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  label->setFixedWidth(lado + 12);
  return label;
}

// Auto-default is off, so focusing one of these buttons does not make it the button that Enter
// presses.
QPushButton* Botao(QWidget* parent, const char* caption, const char* name) {
  auto* botao = new QPushButton(Q(caption), parent);
  botao->setObjectName(QLatin1String(name));
  botao->setAutoDefault(false);
  botao->setMinimumHeight(30);
  return botao;
}

// The download page's link: blue and underlined with the hand while the mouse is over it, black otherwise.
class TLinkLabel : public QLabel {
public:
  // Starts in the non-hover look (black text, arrow cursor) until the mouse first enters.
  TLinkLabel(const QString& text, QWidget* parent, std::function<void()> AAoClicar)
      : QLabel(text, parent), FAoClicar(std::move(AAoClicar)) {
    setTextFormat(Qt::PlainText);
    Realce(false);
  }

protected:
  void enterEvent(QEnterEvent* event) override {
    Realce(true);
    QLabel::enterEvent(event);
  }
  void leaveEvent(QEvent* event) override {
    Realce(false);
    QLabel::leaveEvent(event);
  }
  // The base handler runs first, then the click callback.
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLabel::mouseReleaseEvent(event);
    if (FAoClicar) FAoClicar();
  }

private:
  void Realce(bool ASobre) {
    setStyleSheet(ASobre ? QStringLiteral("color: blue; text-decoration: underline;") : QStringLiteral("color: black;"));
    setCursor(ASobre ? Qt::PointingHandCursor : Qt::ArrowCursor);
  }
  std::function<void()> FAoClicar;
};

}  // namespace

// An empty `AArquivoDestino` falls back to `TConstantes::InstallerFileName()`. The model gets the
// check result, the target file and the system version.
TFAtualizacao::TFAtualizacao(TVerificacaoPtr AVerificacao, std::shared_ptr<IDialogs> ADialogs, TAbrirEndereco AAbrir,
                             QWidget* parent, std::string AArquivoDestino)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      FModelo(std::move(AVerificacao),
              AArquivoDestino.empty() ? TConstantes::InstallerFileName() : std::move(AArquivoDestino), VersaoSistema()),
      FDialogs(std::move(ADialogs)),
      FAbrir(std::move(AAbrir)) {
  setObjectName(QStringLiteral("FAtualizacao"));
  setWindowTitle(Q(TAtualizacao::kCaption));
  setModal(true);
  setAutoFillBackground(true);
  QPalette paleta = palette();
  paleta.setColor(QPalette::Window, Qt::white);
  setPalette(paleta);

  FPaginas = new QStackedWidget(this);
  FPaginas->setObjectName(QStringLiteral("pgPaginas"));
  // Creates a named page and appends it, so each page's index is its position in `kPaginas`.
  auto pagina = [this](const char* name) {
    auto* p = new QWidget(FPaginas);
    p->setObjectName(QLatin1String(name));
    FPaginas->addWidget(p);
    return p;
  };
  QStyle* estilo = style();

  // "baixando"
  {
    QWidget* p = pagina(kPaginas[0]);
    auto* texto = new QVBoxLayout;
    texto->addWidget(Rotulo(p, QStringLiteral("Recebendo atualização..."), nullptr, true, 1.3));
    auto* aviso = new QHBoxLayout;
    aviso->addWidget(Figura(p, estilo->standardIcon(QStyle::SP_MessageBoxInformation), 16), 0, Qt::AlignTop);
    aviso->addWidget(Rotulo(p, Q(TAtualizacaoDialogo::kAvisoBaixando), "lblAvisoBaixando"), 1);
    texto->addLayout(aviso);
    auto* taxa = new QHBoxLayout;
    QLabel* taxaLegenda = Rotulo(p, QStringLiteral("Taxa de Transferência:"), nullptr, true);
    taxaLegenda->setWordWrap(false);
    taxa->addWidget(taxaLegenda);
    FTaxa = Rotulo(p, QStringLiteral("0 KB/s"), "lblTaxa");
    taxa->addWidget(FTaxa, 1);
    auto* recebidos = new QHBoxLayout;
    QLabel* recebidosLegenda = Rotulo(p, QStringLiteral("Dados Recebidos:"), nullptr, true);
    recebidosLegenda->setWordWrap(false);
    recebidos->addWidget(recebidosLegenda);
    FRecebidos = Rotulo(p, QStringLiteral("0 MB"), "lblRecebidos");
    recebidos->addWidget(FRecebidos, 1);
    texto->addSpacing(8);
    texto->addLayout(taxa);
    texto->addLayout(recebidos);
    texto->addStretch(1);
    FProgresso = new QProgressBar(p);
    FProgresso->setObjectName(QStringLiteral("pbProgresso"));
    FProgresso->setRange(0, 100);
    FCancelarDownload = Botao(p, "Cancelar o download [ESC]", "btnCancelarDownload");
    texto->addWidget(FProgresso);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(FCancelarDownload);
    texto->addLayout(botoes);
    auto* layout = new QHBoxLayout(p);
    layout->addWidget(Figura(p, estilo->standardIcon(QStyle::SP_ArrowDown), 48));
    layout->addLayout(texto, 1);
  }
  // "concluido"
  {
    QWidget* p = pagina(kPaginas[1]);
    auto* texto = new QVBoxLayout;
    FConcluidoTitulo = Rotulo(p, QStringLiteral("Concluído"), "lblConcluidoTitulo", true, 1.3);
    FConcluidoTexto = Rotulo(p, QStringLiteral("Concluído"), "lblConcluidoTexto");
    FConcluidoTexto->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FAbrirPasta = Botao(p, TAtualizacaoDialogo::kAbrirPasta, "btnAbrirPasta");
    FAbrirPasta->setVisible(false);
    texto->addWidget(FConcluidoTitulo);
    texto->addWidget(FConcluidoTexto);
    texto->addStretch(1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(FAbrirPasta);
    texto->addLayout(botoes);
    auto* layout = new QHBoxLayout(p);
    layout->addWidget(Figura(p, estilo->standardIcon(QStyle::SP_DialogApplyButton), 48));
    layout->addLayout(texto, 1);
  }
  // "erro"
  {
    QWidget* p = pagina(kPaginas[2]);
    auto* texto = new QVBoxLayout;
    FErroTitulo = Rotulo(p, QStringLiteral("Erro!"), "lblErroTitulo", true, 1.3);
    FErroTexto = Rotulo(p, QStringLiteral("Erro!"), "lblErroTexto");
    FErroTexto->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FTentar = Botao(p, "Tentar novamente", "btnTentar");
    FCancelar = Botao(p, "Cancelar", "btnCancelar");
    texto->addWidget(FErroTitulo);
    texto->addWidget(FErroTexto);
    texto->addStretch(1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(FTentar);
    botoes->addWidget(FCancelar);
    texto->addLayout(botoes);
    auto* layout = new QHBoxLayout(p);
    layout->addWidget(Figura(p, estilo->standardIcon(QStyle::SP_MessageBoxCritical), 48));
    layout->addLayout(texto, 1);
  }
  // "carregando"
  {
    QWidget* p = pagina(kPaginas[3]);
    auto* layout = new QVBoxLayout(p);
    auto* animacao = new QProgressBar(p);
    animacao->setObjectName(QStringLiteral("pbCarregando"));
    // A range of 0 to 0 makes the bar show a busy animation instead of a percentage.
    animacao->setRange(0, 0);
    animacao->setTextVisible(false);
    animacao->setFixedWidth(220);
    auto* texto = Rotulo(p, QStringLiteral("Aguarde, obtendo informações..."), "lblCarregando");
    texto->setAlignment(Qt::AlignCenter);
    layout->addStretch(1);
    layout->addWidget(animacao, 0, Qt::AlignHCenter);
    layout->addWidget(texto);
    layout->addStretch(1);
  }
  // "nova_versao"
  {
    QWidget* p = pagina(kPaginas[4]);
    auto* texto = new QVBoxLayout;
    texto->addWidget(Rotulo(p, QStringLiteral("Uma nova versão do Quelvar TISS está disponível!"), nullptr, true, 1.3));
    FHeadline = Rotulo(p, QString(), "lblHeadline");
    texto->addWidget(FHeadline);
    texto->addSpacing(6);
    texto->addWidget(Rotulo(p, QStringLiteral("Notas de Lançamento:"), nullptr, true));
    FNotas = new QPlainTextEdit(p);
    FNotas->setObjectName(QStringLiteral("memoNotas"));
    FNotas->setReadOnly(true);
    FNotas->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    texto->addWidget(FNotas, 1);
    FLinkSite = new TLinkLabel(QStringLiteral("Clique aqui para fazer o download diretamente pelo site"), p,
                               [this] { AbrirSiteDownload(); });
    FLinkSite->setObjectName(QStringLiteral("lblLinkSite"));
    FBaixar = Botao(p, "Baixar / Instalar", "btnBaixar");
    FLembrar = Botao(p, "Lembrar Mais Tarde", "btnLembrar");
    // `Maximum` keeps the label no wider than its text, so the hover look and the click only apply
    // over the words themselves.
    FLinkSite->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    texto->addWidget(FLinkSite, 0, Qt::AlignLeft);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(FBaixar);
    botoes->addWidget(FLembrar);
    texto->addLayout(botoes);
    auto* layout = new QHBoxLayout(p);
    layout->addWidget(Figura(p, TdmControles::IconeAtualizacoes(), 48));
    layout->addLayout(texto, 1);
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->addWidget(FPaginas);
  // The window has one fixed size, and all five pages are laid out to fit it.
  setFixedSize(600, 380);

  connect(FBaixar, &QPushButton::clicked, this, [this] { BaixarInstalar(); });
  connect(FLembrar, &QPushButton::clicked, this, [this] { LembrarMaisTarde(); });
  connect(FCancelarDownload, &QPushButton::clicked, this, [this] { CancelarDownload(); });
  connect(FAbrirPasta, &QPushButton::clicked, this, [this] { AbrirPasta(); });
  connect(FTentar, &QPushButton::clicked, this, [this] { TentarNovamente(); });
  connect(FCancelar, &QPushButton::clicked, this, [this] { close(); });
  // Shows the page that the initial check result leads to.
  Desenhar();
}

TFAtualizacao::~TFAtualizacao() {
  // Setting `FFechando` before the downloader is destroyed makes any observer or `Finished`
  // callback fired during teardown return without touching the widgets.
  FFechando = true;
  PararDownload();
}

// Returns one of the `kPaginas` names, because each page's object name is set from that table.
QString TFAtualizacao::PaginaAtual() const { return FPaginas->currentWidget()->objectName(); }

void TFAtualizacao::Desenhar() {
  const TEstadoAtualizacao& e = FModelo.Estado();
  FPaginas->setCurrentIndex(static_cast<int>(e.Pagina));
  FHeadline->setText(Q(e.Headline));
  QStringList notas;
  for (const auto& linha : e.Notas) notas << Q(linha);
  // The notes are only replaced when their text changed, so a redraw during a download does not
  // reset the notes' scroll position.
  if (FNotas->toPlainText() != notas.join(QLatin1Char('\n'))) FNotas->setPlainText(notas.join(QLatin1Char('\n')));
  FLembrar->setVisible(e.LembrarVisivel);
  // `Marquee` puts the bar into busy mode. Otherwise the bar goes back to 0–100 and shows the
  // model's percentage.
  if (e.Marquee) {
    FProgresso->setRange(0, 0);
  } else {
    FProgresso->setRange(0, 100);
    FProgresso->setValue(e.Progresso);
  }
  FRecebidos->setText(Q(e.Recebidos));
  FTaxa->setText(Q(e.Taxa));
  // The "concluido" and "erro" pages share the model's `Titulo` and `Segundo`; only the page that
  // is showing makes them visible.
  FConcluidoTitulo->setText(Q(e.Titulo));
  FConcluidoTexto->setText(TextoParaExibir(e.Segundo));
  FAbrirPasta->setVisible(e.AbrirPastaVisivel);
  FErroTitulo->setText(Q(e.Titulo));
  FErroTexto->setText(TextoParaExibir(e.Segundo));
}

void TFAtualizacao::BaixarInstalar() {
  // A second click while a download is running is ignored.
  if (FDownloader && FDownloader->IsRunning()) return;
  FModelo.BaixarInstalar();
  Desenhar();
  // Any earlier downloader is destroyed before the new one is created, which drops its observers
  // and its `Finished` connection.
  PararDownload();
  FDownloader = std::make_unique<TFileDownloader>(Q(FModelo.ArquivoDestino()));
  TFileDownloader* downloader = FDownloader.get();
  // The observers are told on this thread, from the downloader's own slots; the downloader goes with the
  // window, and nothing is drawn once the window is closing.
  QPointer<TFAtualizacao> self(this);
  downloader->AddObserver(std::make_shared<TDownloadProgressObserver>([self, downloader](int valor) {
    if (!self || self->FFechando) return;
    // The whole file is only there once the download ended (status, length and the file checked).
    if (valor == 100 && downloader->IsRunning()) {
      self->FProgresso->setRange(0, 100);
      self->FProgresso->setValue(100);
      return;
    }
    self->FModelo.Progresso(valor);
    self->Desenhar();
  }));
  downloader->AddObserver(std::make_shared<TBytesDownloadedObserver>([self](const std::string& texto) {
    if (!self || self->FFechando) return;
    self->FModelo.Recebidos(texto);
    self->FRecebidos->setText(Q(texto));
  }));
  downloader->AddObserver(std::make_shared<TDownloadSpeedObserver>([self](const std::string& texto) {
    if (!self || self->FFechando) return;
    self->FModelo.Taxa(texto);
    self->FTaxa->setText(Q(texto));
  }));
  // Only a failure is passed to the model here. When `FFechando` is set, even a failure is
  // ignored.
  connect(downloader, &TFileDownloader::Finished, this, [this](bool AOk, const QString& AErro) {
    if (FFechando || AOk) return;
    FModelo.FalhaDownload(AErro.toStdString());
    Desenhar();
  });
  // The transfer starts only after the observers and the `Finished` handler are in place, so no
  // early report is lost.
  downloader->Start(Q(FModelo.LinkDownload()));
}

// `close()` on a visible dialog goes through `reject`, so cancelling may be refused by
// `PodeFechar`.
void TFAtualizacao::CancelarDownload() { close(); }

void TFAtualizacao::PararDownload() {
  // Going, the downloader stops the transfer and leaves no file.
  FDownloader.reset();
}

void TFAtualizacao::TentarNovamente() {
  // The model switches to its checking state and is drawn before the request goes out.
  FModelo.Verificando();
  Desenhar();
  // The checker is created once, parented to the window, and reused on each retry, so its
  // `Verificado` connection is also made only once.
  if (!FVerificador) {
    FVerificador = new TVerificadorAtualizacao(this);
    connect(FVerificador, &TVerificadorAtualizacao::Verificado, this, [this](const TVerificacaoPtr& AResultado) {
      if (FFechando) return;
      FModelo.Verificado(AResultado);
      Desenhar();
    });
  }
  // A check still running is stopped first; its answer never comes.
  FVerificador->Verificar();
}

void TFAtualizacao::LembrarMaisTarde() {
  // The model records the choice first. The close that follows still passes through `PodeFechar`.
  FModelo.LembrarMaisTarde();
  close();
}

void TFAtualizacao::AbrirPasta() {
  // Opens the folder that holds the installer: for "dir/file.exe", `absolutePath` gives "dir".
  if (FAbrir) FAbrir(QUrl::fromLocalFile(QFileInfo(Q(FModelo.ArquivoDestino())).absolutePath()));
}

void TFAtualizacao::AbrirSiteDownload() {
  const std::string endereco = TServiceHost::DownloadPageUri();
  // The download page is opened only when `TMensagensInbox::IsOpenableLink` accepts its address.
  if (FAbrir && TMensagensInbox::IsOpenableLink(endereco)) FAbrir(QUrl(Q(endereco)));
}

// When `FFechando` is already set, a later close returns true at once without asking again.
bool TFAtualizacao::PodeFechar() {
  if (FFechando) return true;
  if (FModelo.PerguntarAoFechar()) {
    // Yes: the user goes on with the update, the window stays.
    if (FDialogs->JanelaSimNao("Confirmação", TAtualizacao::kMandatoryQuestion, TBotao::bSim)) return false;
    // Reached only when the user says no to the mandatory question. `FecharPrograma` reports this
    // to the caller.
    FFecharPrograma = true;
  }
  FFechando = true;
  PararDownload();
  if (FVerificador) FVerificador->Cancelar();
  return true;
}

// Escape, the title-bar close button and `close()` all end here. A false from `PodeFechar` keeps
// the window open.
void TFAtualizacao::reject() {
  if (!PodeFechar()) return;
  QDialog::reject();
}

}  // namespace quelvar
