/*
 * Builds and runs the main window: menus, a tool bar, a tabbed area of XML editors, a gallery of
 * open files, an inspector tree and the status bar. Each opened file gets a controller, registered
 * in FControllers under its canonical name, and an editor in its own tab; FControllerComponents
 * pairs each controller with its gallery item and editor, and FObservadores holds the five
 * observer ids attached to its events. Controller events update the menus, gallery icons and
 * inspector, while the editors' activate and close callbacks keep the "Janela" menu and the
 * gallery in step. Commands run through Executar, which hands any exception to the application's
 * handler.
 */
#include "app/gui/principal.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDesktopServices>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>
#include <algorithm>
#include <filesystem>

#include "app/core/apiclient.h"
#include "app/core/atualizacaodialogo.h"
#include "app/core/caixaentrada.h"
#include "app/core/config.h"
#include "app/core/constantes.h"
#include "app/core/database.h"
#include "app/core/exceptions.h"
#include "app/core/funcoes.h"
#include "app/core/logmanager.h"
#include "app/core/memoria.h"
#include "app/core/schemaarchive.h"
#include "app/gui/dialogutils.h"
#include "app/gui/pinturasuspensa.h"
#include "app/gui/icones.h"
#include "app/gui/xmleditor.h"
#include "app/services/backgroundchecks.h"

#ifndef QUELVAR_VERSAO_PROGRAMA
#error "The build sets QUELVAR_VERSAO_PROGRAMA to the project's version."
#endif

namespace quelvar {

// ---- parts of the window -----------------------------------------------------------------------------

// The drop zone on the empty tabbed area: a dashed frame with a picture and two texts; a click on the
// picture or on either text opens files.
class TAreaAbrir : public QWidget {
public:
  // A child of the tabbed area's viewport, so it lies over the empty area; AtualizarAreaAbrir
  // places, sizes, shows and hides it.
  explicit TAreaAbrir(QWidget* parent, std::function<void()> AAoClicar) : QWidget(parent), FAoClicar(std::move(AAoClicar)) {
    setObjectName(QStringLiteral("pnlAreaAbrir"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->setSpacing(12);
    FImagem = new QLabel(this);
    FImagem->setObjectName(QStringLiteral("imgAbrir"));
    FImagem->setPixmap(TdmControles::ImagemAreaAbrir(72));
    FImagem->setAlignment(Qt::AlignCenter);
    FImagem->setCursor(Qt::PointingHandCursor);
    FTitulo = new QLabel(QStringLiteral("Clique aqui ou arraste os arquivos nessa área para abri-los."), this);
    FTitulo->setObjectName(QStringLiteral("lblAbrirTitulo"));
    FTitulo->setAlignment(Qt::AlignCenter);
    FTitulo->setWordWrap(true);
    FTitulo->setCursor(Qt::PointingHandCursor);
    QFont fonte = FTitulo->font();
    fonte.setPointSizeF(fonte.pointSizeF() * 1.35);
    fonte.setBold(true);
    FTitulo->setFont(fonte);
    FTitulo->setStyleSheet(QStringLiteral("color: #3a5f8f;"));
    FTexto = new QLabel(
        QStringLiteral("Para carregar um ou vários arquivos XML, basta clicar aqui ou arrasta-los para essa área. "
                       "Você também pode usar o menu principal (Arquivo->Abrir) ou o botão correspondente na "
                       "barra de ferramentas."),
        this);
    FTexto->setObjectName(QStringLiteral("lblAbrirTexto"));
    FTexto->setAlignment(Qt::AlignCenter);
    FTexto->setWordWrap(true);
    FTexto->setCursor(Qt::PointingHandCursor);
    FTexto->setStyleSheet(QStringLiteral("color: #606060;"));
    layout->addStretch(1);
    layout->addWidget(FImagem);
    layout->addWidget(FTitulo);
    layout->addWidget(FTexto);
    layout->addStretch(1);
    // Only the three labels are watched: a click on the dashed frame around them opens nothing.
    for (QLabel* label : {FImagem, FTitulo, FTexto}) label->installEventFilter(this);
  }

  QLabel* Imagem() const { return FImagem; }
  QLabel* Titulo() const { return FTitulo; }
  QLabel* Texto() const { return FTexto; }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(150, 165, 185), 2, Qt::DashLine);
    p.setPen(pen);
    p.setBrush(QColor(250, 251, 253));
    // Inset by the pen's width so the 2-pixel dashed border is not clipped at the widget's edges.
    p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 14, 14);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease && FAoClicar) {
      // Opened once the click is over: the dialog must not run inside the mouse event.
      QTimer::singleShot(0, this, [this] { FAoClicar(); });
      return true;
    }
    return QWidget::eventFilter(watched, event);
  }

private:
  std::function<void()> FAoClicar;
  QLabel* FImagem = nullptr;
  QLabel* FTitulo = nullptr;
  QLabel* FTexto = nullptr;
};

// A dock panel that says when the user closed it.
class TPainelDock : public QDockWidget {
public:
  using QDockWidget::QDockWidget;
  std::function<void()> AoFechar;

protected:
  void closeEvent(QCloseEvent* event) override {
    // The base handler runs first; only a close it accepted is reported, and the owner then
    // unchecks the menu entry that shows the panel.
    QDockWidget::closeEvent(event);
    if (event->isAccepted() && AoFechar) AoFechar();
  }
};

namespace {

using vexo::tiss::TInformationGroups;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A gallery item: the picture, the file name in bold and its folder beneath it.
class TGaleriaDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // No wider than the list: the item takes the list's width and its texts are cut to fit it.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    // A width of 1 lets the list, whose horizontal scroll bar is off, give the item its own width;
    // the height is two text lines plus 10 pixels.
    return QSize(1, option.fontMetrics.height() * 2 + 10);
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The background and selection as the style draws them, without the text.
    opt.text.clear();
    // The icon is cleared too and painted by hand below, at a fixed 16x16 beside the first line.
    opt.icon = QIcon();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QRect r = option.rect.adjusted(4, 4, -4, -4);
    const QIcon icone = index.data(Qt::DecorationRole).value<QIcon>();
    // The icon is centred on the first text line: with a font 20 pixels high it starts (20 - 16) /
    // 2 + 1 = 3 pixels below the inset top.
    const QRect rIcone(r.left(), r.top() + (option.fontMetrics.height() - 16) / 2 + 1, 16, 16);
    if (!icone.isNull()) icone.paint(painter, rIcone);
    const bool selecionado = option.state & QStyle::State_Selected;
    const QColor texto = option.palette.color(selecionado ? QPalette::HighlightedText : QPalette::Text);
    QFont negrito = option.font;
    negrito.setBold(true);
    const QRect rTexto(rIcone.right() + 6, r.top(), r.right() - rIcone.right() - 6, option.fontMetrics.height());
    painter->save();
    painter->setFont(negrito);
    painter->setPen(texto);
    painter->drawText(rTexto, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(negrito).elidedText(index.data().toString(), Qt::ElideRight, rTexto.width()));
    painter->setFont(option.font);
    // The second line takes the dimmer placeholder colour, except on a selected item, where it
    // keeps the highlighted text colour.
    painter->setPen(selecionado ? texto : option.palette.color(QPalette::PlaceholderText));
    const QRect rDescricao = rTexto.translated(0, option.fontMetrics.height() + 1);
    painter->drawText(rDescricao, Qt::AlignLeft | Qt::AlignVCenter,
                      option.fontMetrics.elidedText(index.data(TFPrincipal::kRoleDescricao).toString(),
                                                    Qt::ElideLeft, rDescricao.width()));
    painter->restore();
  }
};

QAction* Acao(QObject* parent, const char* objectName, const QString& caption, const QIcon& icone = {}) {
  auto* acao = new QAction(icone, caption, parent);
  acao->setObjectName(QLatin1String(objectName));
  // The hint is the caption without "&" mnemonic markers, so "&Arquivo" would hint "Arquivo".
  QString hint = caption;
  hint.remove(QLatin1Char('&'));
  acao->setToolTip(hint);
  return acao;
}

// The tool bar's twin of a menu command: its own caption, the same work.
QAction* AcaoBarra(QObject* parent, const char* objectName, const QString& caption, const QIcon& icone,
                   const std::function<void()>& comando) {
  QAction* acao = Acao(parent, objectName, caption, icone);
  // The connection's context is the parent, so the command stops firing once the window is
  // destroyed.
  QObject::connect(acao, &QAction::triggered, parent, comando);
  return acao;
}

bool Contem(const std::shared_ptr<IQuelvarController>& controller, TFileStateFlag flag) {
  // A null controller counts as lacking every flag.
  return controller && controller->FileStateFlags().Contains(flag);
}

}  // namespace

// ---- creation ------------------------------------------------------------------------------------------

TFPrincipal::TFPrincipal(TAmbientePrincipal AAmbiente, QWidget* parent)
    : QMainWindow(parent),
      FAmbiente(std::move(AAmbiente)),
      FDialogs(FAmbiente.Dialogs),
      FMenuController([this](QWidget* form) { TrazerParaFrente(form); }) {
  setObjectName(QStringLiteral("FPrincipal"));
  // The environment may bring its own dialogs and window services; otherwise ones tied to this
  // window are made, the dialogs first, since the window services take them.
  if (!FDialogs) FDialogs = std::make_shared<TQtDialogs>(this);
  FJanelas = FAmbiente.Janelas ? FAmbiente.Janelas : std::make_shared<TQtJanelasServicos>(this, FDialogs);
  setWindowTitle(Q(kCaption));
  setWindowIcon(TdmControles::IconeEditor());
  // The order matters: the menus and tool bar take the actions made first, FormCreate registers
  // the "Janela" menu and fills the status panels made before it, and the initial size measures
  // the finished tool bar.
  CriarAcoes();
  CriarMenus();
  CriarBarraFerramentas();
  CriarPaineis();
  CriarBarraStatus();
  FormCreate();
  DefinirTamanhoInicial();
}

void TFPrincipal::DefinirTamanhoInicial() {
  // Wide enough for the whole tool bar as it is once a file is open ("Localizar..." on show) and messages
  // are waiting (a caption of two digits); on a screen too small for that, the whole screen.
  const QString caption = FBotaoMensagens->text();
  // The widest caption the messages button shows is put in while the bar is measured and the
  // earlier one put back, so the window fits later unread counts.
  if (ServicosDisponiveis()) FBotaoMensagens->setText(Q(TMensagens::UnreadCaption(99)));
  FTbMensagens->setVisible(ServicosDisponiveis());
  FSeparadorMensagens->setVisible(ServicosDisponiveis());
  const int barra = FBarraFerramentas->sizeHint().width();
  FBotaoMensagens->setText(caption);
  // When the bar's hint plus 16 is wider than kLarguraInicial, that sum is the width, leaving room
  // beyond the bar.
  const QSize tamanho(std::max(kLarguraInicial, barra + 16), kAlturaInicial);
  const QScreen* tela = QGuiApplication::primaryScreen();
  const QSize disponivel = tela ? tela->availableSize() : tamanho;
  // When either side exceeds the screen's available area, the window takes that area and is
  // maximized.
  if (tamanho.width() > disponivel.width() || tamanho.height() > disponivel.height()) {
    resize(disponivel);
    setWindowState(windowState() | Qt::WindowMaximized);
    return;
  }
  resize(tamanho);
}

void TFPrincipal::AjustarBarraFerramentas() {
  // Called on resizes and caption changes, which can come while the window is going or before the
  // bar shows; both are skipped.
  if (FDestruindo || !FBarraFerramentas->isVisible()) return;
  // The captions beside the pictures while the whole bar fits; otherwise the pictures alone (the hints
  // still name them), so that nothing goes into the overflow menu and the messages caption stays in sight.
  FBarraFerramentas->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  if (FBarraFerramentas->sizeHint().width() > FBarraFerramentas->width())
    FBarraFerramentas->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

TFPrincipal::~TFPrincipal() {
  // Set first: every handler and callback below checks it and returns, so none touches widgets
  // that are going.
  FDestruindo = true;
  // First, so that no background work reaches a window that is going.
  PararJobMensagens();
  // The update checkers go before the rest of the window, with FDestruindo already set so their
  // handlers return at once.
  delete FVerificadorInicio.data();
  delete FVerificadorManual.data();
  setAcceptDrops(false);
  // The application's error display goes back to what it was before FormCreate replaced it, so
  // later errors no longer reach this window.
  TQuelvarApplication::DefinirExibirErro(std::move(FExibirErroAnterior));
  // Nothing of the window is told anything while its parts go.
  disconnect(FMdiArea, nullptr, this, nullptr);
  // The controller observers come off before the editors go; the ids are in the order
  // OnControllersChanged attached them: state, open, save, close, validate.
  FControllers->DetachObserver(FControllersProc);
  for (const auto& [controller, componentes] : FControllerComponents) {
    auto ids = FObservadores.find(controller.get());
    if (ids == FObservadores.end()) continue;
    TValidatorEvents& events = controller->Events();
    events.OnStateChange().Detach(ids->second[0]);
    events.OnFileOpen().Detach(ids->second[1]);
    events.OnFileSave().Detach(ids->second[2]);
    events.OnFileClose().Detach(ids->second[3]);
    events.OnValidate().Detach(ids->second[4]);
  }
  FObservadores.clear();
  // The editors go before the registry they were registered in.
  delete FMdiArea;
  // Null from here on, so ActiveEditor and AtualizarAreaAbrir see no area while the rest goes.
  FMdiArea = nullptr;
  FControllerComponents.clear();
  FControllers.reset();
}

void TFPrincipal::CriarAcoes() {
  FActAbrir = Acao(this, "actAbrir", QStringLiteral("Abrir..."), TdmControles::IconeAbrir());
  FActSalvar = Acao(this, "actSalvar", QStringLiteral("Salvar"), TdmControles::IconeSalvar());
  FActSalvar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  FActSalvarComo = Acao(this, "actSalvarComo", QStringLiteral("Salvar como..."));
  FActSalvarTodos = Acao(this, "actSalvarTodos", QStringLiteral("Salvar todos"), TdmControles::IconeSalvarTodos());
  FActFechar = Acao(this, "actFechar", QStringLiteral("Fechar"), TdmControles::IconeFechar());
  FActFecharTodos = Acao(this, "actFecharTodos", QStringLiteral("Fechar todos"), TdmControles::IconeFecharTodos());
  FActSair = Acao(this, "actSair", QStringLiteral("Sair"));
  FActValidacoes = Acao(this, "actValidacoes", QStringLiteral("Validações..."));
  FActProxy = Acao(this, "actProxy", QStringLiteral("Proxy..."));
  FActLocalizar = Acao(this, "actLocalizar", QStringLiteral("Localizar..."), TdmControles::IconeLocalizar());
  FActLocalizar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  FActArquivosAbertos = Acao(this, "actArquivosAbertos", QStringLiteral("Arquivos Abertos"));
  FActArquivosAbertos->setCheckable(true);
  FActArquivosAbertos->setChecked(true);
  FActAtualizacoes =
      Acao(this, "actAtualizacoes", QStringLiteral("Verificar se há atualizações..."), TdmControles::IconeAtualizacoes());
  FAct1280x720 = Acao(this, "act1280x720", QStringLiteral("1280x720"));

  // Nothing to save or close yet; UpdateMenuState enables these once a file is open.
  for (QAction* acao : {FActSalvar, FActSalvarComo, FActSalvarTodos, FActFechar, FActFecharTodos})
    acao->setEnabled(false);

  connect(FActAbrir, &QAction::triggered, this, [this] { Abrir(); });
  // Commands that can raise run through Executar, so an exception reaches the application's
  // handler instead of leaving the slot.
  connect(FActSalvar, &QAction::triggered, this, [this] { Executar([this] { SaveActive(); }); });
  connect(FActSalvarComo, &QAction::triggered, this, [this] { Executar([this] { SaveActiveAs(); }); });
  connect(FActSalvarTodos, &QAction::triggered, this, [this] { Executar([this] { SaveAll(); }); });
  connect(FActFechar, &QAction::triggered, this, [this] { FecharAtivo(); });
  connect(FActFecharTodos, &QAction::triggered, this, [this] { Executar([this] { CloseAll(); }); });
  connect(FActSair, &QAction::triggered, this, [this] { close(); });
  connect(FActValidacoes, &QAction::triggered, this, [this] { ConfigurarValidacoes(); });
  connect(FActProxy, &QAction::triggered, this, [this] { ConfigurarProxy(); });
  connect(FActLocalizar, &QAction::triggered, this, [this] { Localizar(); });
  connect(FActArquivosAbertos, &QAction::triggered, this, [this](bool marcado) {
    // With no file open the docks stay hidden whatever the check says; ExibirPaineis applies the
    // check when a file opens.
    if (FControllers->Count() > 0) FPainelArquivos->setVisible(marcado);
  });
  connect(FActAtualizacoes, &QAction::triggered, this, [this] { Executar([this] { VerificarAtualizacoes(); }); });
  connect(FAct1280x720, &QAction::triggered, this, [this] { Redimensionar1280x720(); });
}

void TFPrincipal::CriarMenus() {
  QMenuBar* barra = menuBar();
  FMenuArquivo = barra->addMenu(QStringLiteral("&Arquivo"));
  FMenuArquivo->setObjectName(QStringLiteral("mnuArquivo"));
  FMenuArquivo->addActions({FActAbrir, FActSalvar, FActSalvarComo, FActSalvarTodos, FActFechar, FActFecharTodos});
  FMenuArquivo->addSeparator();
  FMenuArquivo->addAction(FActSair);

  FMenuConfiguracoes = barra->addMenu(QStringLiteral("Configurações"));
  FMenuConfiguracoes->setObjectName(QStringLiteral("mnuConfiguracoes"));
  FMenuConfiguracoes->addActions({FActValidacoes, FActProxy});

  FMenuLocalizar = barra->addMenu(QStringLiteral("Localizar"));
  FMenuLocalizar->setObjectName(QStringLiteral("mnuLocalizar"));
  FMenuLocalizar->addAction(FActLocalizar);

  FMenuVisualizar = barra->addMenu(QStringLiteral("Visualizar"));
  FMenuVisualizar->setObjectName(QStringLiteral("mnuVisualizar"));
  FMenuVisualizar->addAction(FActArquivosAbertos);

  // Created empty; its entries come from FMenuController as editors open, and FormShow hides it
  // until then.
  FMenuJanela = barra->addMenu(QStringLiteral("Janela"));
  FMenuJanela->setObjectName(QStringLiteral("mnuJanela"));

  FMenuAjuda = barra->addMenu(QStringLiteral("&Ajuda"));
  FMenuAjuda->setObjectName(QStringLiteral("mnuAjuda"));
  FMenuAjuda->addActions({FActAtualizacoes, FAct1280x720});
}

void TFPrincipal::CriarBarraFerramentas() {
  FBarraFerramentas = addToolBar(QStringLiteral("Principal"));
  FBarraFerramentas->setObjectName(QStringLiteral("tbPrincipal"));
  FBarraFerramentas->setMovable(false);
  FBarraFerramentas->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  FBarraFerramentas->setIconSize(QSize(16, 16));

  // The bar has actions of its own, so captions can differ from the menu's ("Abrir" against
  // "Abrir..."); UpdateMenuState copies the menu actions' enabled state to them.
  FTbAbrir = AcaoBarra(this, "tbAbrir", QStringLiteral("Abrir"), TdmControles::IconeAbrir(), [this] { Abrir(); });
  FTbSalvar = AcaoBarra(this, "tbSalvar", QStringLiteral("Salvar"), TdmControles::IconeSalvar(),
                        [this] { Executar([this] { SaveActive(); }); });
  FTbSalvarTodos = AcaoBarra(this, "tbSalvarTodos", QStringLiteral("Salvar todos"), TdmControles::IconeSalvarTodos(),
                             [this] { Executar([this] { SaveAll(); }); });
  FTbFechar = AcaoBarra(this, "tbFechar", QStringLiteral("Fechar"), TdmControles::IconeFechar(), [this] { FecharAtivo(); });
  FTbFecharTodos = AcaoBarra(this, "tbFecharTodos", QStringLiteral("Fechar todos"), TdmControles::IconeFecharTodos(),
                             [this] { Executar([this] { CloseAll(); }); });
  FTbLocalizar =
      AcaoBarra(this, "tbLocalizar", QStringLiteral("Localizar..."), TdmControles::IconeLocalizar(), [this] { Localizar(); });
  FTbValidar = AcaoBarra(this, "tbValidar", QStringLiteral("Validar XML"), TdmControles::IconeValidar(),
                         [this] { Executar([this] { ValidateActive(); }); });
  FTbFormatar =
      AcaoBarra(this, "tbFormatar", QStringLiteral("Formatar XML"), TdmControles::IconeFormatar(), [this] { FormatarXML(); });
  FTbConverter = AcaoBarra(this, "tbConverter", QStringLiteral("Converter Versão"), TdmControles::IconeConverter(),
                           [this] { ConverterVersao(); });
  FTbAtualizacoes = AcaoBarra(this, "tbAtualizacoes", QStringLiteral("Verificar se há atualizações"),
                              TdmControles::IconeAtualizacoes(), [this] { Executar([this] { VerificarAtualizacoes(); }); });

  FBarraFerramentas->addActions({FTbAbrir, FTbSalvar, FTbSalvarTodos, FTbFechar, FTbFecharTodos, FTbLocalizar});
  FBarraFerramentas->addSeparator();
  FBarraFerramentas->addActions({FTbValidar, FTbFormatar, FTbConverter});
  FBarraFerramentas->addSeparator();
  FBarraFerramentas->addAction(FTbAtualizacoes);
  // Kept so it can be hidden together with the messages button when no service host is set.
  FSeparadorMensagens = FBarraFerramentas->addSeparator();

  FBotaoMensagens = new QToolButton(FBarraFerramentas);
  FBotaoMensagens->setObjectName(QStringLiteral("btnMensagens"));
  FBotaoMensagens->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  FBotaoMensagens->setIcon(TdmControles::IconeMensagens());
  FBotaoMensagens->setToolTip(QStringLiteral("Mensagens"));
  FBotaoMensagens->setAccessibleName(QStringLiteral("Mensagens"));
  FBotaoMensagens->setStyleSheet(QStringLiteral("QToolButton { color: red; font-weight: bold; }"));
  connect(FBotaoMensagens, &QToolButton::clicked, this, [this] { Executar([this] { AbrirMensagens(); }); });
  // addWidget returns the action standing for the button in the bar; its visibility shows or hides
  // the button.
  FTbMensagens = FBarraFerramentas->addWidget(FBotaoMensagens);
  FTbMensagens->setObjectName(QStringLiteral("tbMensagens"));

  // Watched for its resizes, which choose between captioned and picture-only buttons in
  // AjustarBarraFerramentas.
  FBarraFerramentas->installEventFilter(this);
  // Hidden at start; its enabled state is still kept in step with the menu by UpdateMenuState.
  FTbFecharTodos->setVisible(false);
  for (QAction* acao : {FTbSalvar, FTbSalvarTodos, FTbFechar, FTbFecharTodos, FTbValidar, FTbFormatar, FTbConverter})
    acao->setEnabled(false);
}

void TFPrincipal::CriarPaineis() {
  FMdiArea = new QMdiArea(this);
  FMdiArea->setObjectName(QStringLiteral("mdiArea"));
  // Tabbed view: each editor fills the area and shows as a tab that can be closed and moved.
  FMdiArea->setViewMode(QMdiArea::TabbedView);
  FMdiArea->setTabsClosable(true);
  FMdiArea->setTabsMovable(true);
  FMdiArea->setDocumentMode(true);
  FMdiArea->setBackground(QColor(238, 240, 243));
  setCentralWidget(FMdiArea);
  connect(FMdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
    // Activations during destruction are ignored; a null sub-window means no tab is active, and
    // only the title is refreshed.
    if (FDestruindo) return;
    if (auto* editor = sub ? qobject_cast<TFXmlEditor*>(sub->widget()) : nullptr) editor->FormActivate();
    AtualizarTitulo();
  });

  FAreaAbrir = new TAreaAbrir(FMdiArea->viewport(), [this] { Abrir(); });
  // The viewport is watched for its resizes, which re-centre the drop zone.
  FMdiArea->viewport()->installEventFilter(this);

  FPainelArquivos = new TPainelDock(QStringLiteral("Arquivos Abertos"), this);
  FPainelArquivos->setObjectName(QStringLiteral("dpArquivosAbertos"));
  FPainelArquivos->setFeatures(QDockWidget::DockWidgetClosable);
  FPainelArquivos->setAllowedAreas(Qt::LeftDockWidgetArea);
  // Closing the dock with its button unchecks the menu entry, so menu and dock agree.
  FPainelArquivos->AoFechar = [this] { FActArquivosAbertos->setChecked(false); };
  FGaleria = new QListWidget(FPainelArquivos);
  FGaleria->setObjectName(QStringLiteral("bvgcArquivos"));
  FGaleria->setAccessibleName(QStringLiteral("Arquivos Abertos"));
  FGaleria->setViewMode(QListView::ListMode);
  FGaleria->setSelectionMode(QAbstractItemView::SingleSelection);
  FGaleria->setIconSize(QSize(16, 16));
  FGaleria->setItemDelegate(new TGaleriaDelegate(FGaleria));
  // Uniform sizes let the list use one row's height for all rows, which DividirPaineis also takes
  // from sizeHintForRow(0).
  FGaleria->setUniformItemSizes(true);
  FGaleria->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FGaleria->setMouseTracking(true);
  // The item is matched through the component list, so only a file still open answers.
  connect(FGaleria, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    for (const auto& [controller, componentes] : FControllerComponents)
      if (componentes.FGalleryItem == item && componentes.FEditor) TrazerParaFrente(componentes.FEditor);
  });
  FPainelArquivos->setWidget(FGaleria);

  FPainelTiss = new TPainelDock(QStringLiteral("Arquivo TISS"), this);
  FPainelTiss->setObjectName(QStringLiteral("dpArquivoTiss"));
  // No features: the inspector cannot be closed, moved or floated.
  FPainelTiss->setFeatures(QDockWidget::NoDockWidgetFeatures);
  FPainelTiss->setAllowedAreas(Qt::LeftDockWidgetArea);
  FInspector = new QTreeWidget(FPainelTiss);
  FInspector->setObjectName(QStringLiteral("TissInspector"));
  FInspector->setAccessibleName(QStringLiteral("Arquivo TISS"));
  FInspector->setColumnCount(2);
  FInspector->setHeaderHidden(true);
  FInspector->setRootIsDecorated(true);
  FInspector->setAlternatingRowColors(true);
  FInspector->setSelectionMode(QAbstractItemView::SingleSelection);
  FInspector->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FInspector->header()->setSectionResizeMode(0, QHeaderView::Interactive);
  FInspector->header()->setStretchLastSection(true);
  FInspector->setColumnWidth(0, kLarguraCaptionInspector);
  // Watched to swallow key events and to re-fit its columns on resize.
  FInspector->installEventFilter(this);
  auto* gerais = new QTreeWidgetItem(FInspector, {QStringLiteral("Informações Gerais")});
  QFont negrito = gerais->font(0);
  negrito.setBold(true);
  gerais->setFont(0, negrito);
  gerais->setFirstColumnSpanned(true);
  // ShowFileInfo fills these three rows by position, so their order is fixed: name, folder, size.
  for (const char* linha : {"Nome", "Endereço", "Tamanho"}) new QTreeWidgetItem(gerais, {QString::fromUtf8(linha)});
  gerais->setExpanded(true);
  FPainelTiss->setWidget(FInspector);

  addDockWidget(Qt::LeftDockWidgetArea, FPainelArquivos);
  addDockWidget(Qt::LeftDockWidgetArea, FPainelTiss);
  // The two docks share one left column, files above and inspector below; DividirPaineis sets
  // their heights later.
  splitDockWidget(FPainelArquivos, FPainelTiss, Qt::Vertical);
  resizeDocks({FPainelArquivos, FPainelTiss}, {kLarguraPaineis, kLarguraPaineis}, Qt::Horizontal);
}

void TFPrincipal::CriarBarraStatus() {
  FPainelAviso = new QLabel(this);
  FPainelAviso->setObjectName(QStringLiteral("stAviso"));
  FPainelSite = new QLabel(this);
  FPainelSite->setObjectName(QStringLiteral("stSite"));
  FPainelSite->setTextFormat(Qt::PlainText);
  FPainelSite->setCursor(Qt::PointingHandCursor);
  FPainelSite->setStyleSheet(QStringLiteral("color: #1a55c0; text-decoration: underline;"));
  FPainelSite->installEventFilter(this);
  FPainelVersao = new QLabel(this);
  FPainelVersao->setObjectName(QStringLiteral("stVersao"));
  // A click on the status bar's notice of new messages opens the inbox.
  statusBar()->installEventFilter(this);
  statusBar()->addWidget(FPainelAviso, 1);
  // Permanent widgets stay at the right and are not covered by temporary messages, unlike the
  // notice at the left.
  statusBar()->addPermanentWidget(FPainelSite);
  statusBar()->addPermanentWidget(FPainelVersao);
}

void TFPrincipal::FormCreate() {
  FControllers = std::make_unique<TControllerManager>();
  // The registry calls back on every add and removal; OnControllersChanged attaches and detaches
  // the controller's observers there.
  FControllersProc = FControllers->AtachObserver(
      [this](bool removed, const std::shared_ptr<IQuelvarController>& controller) { OnControllersChanged(removed, controller); });
  // The menu exists by now, since CriarMenus ran in the constructor.
  FMenuController.RegisterMenuJanela(FMenuJanela);
  // Stored once and handed to every editor that opens, so all editors report to the same two
  // methods.
  FXmlEditorOnActivateProc = [this](TFXmlEditor* editor) { OnEditorActivate(editor); };
  FXmlEditorOnFormCloseProc = [this](TFXmlEditor* editor) { OnEditorClose(editor); };

  FPainelVersao->setText(QStringLiteral("Versão: ") + QStringLiteral(QUELVAR_VERSAO_PROGRAMA));
  FPainelAviso->setText(QStringLiteral("Copyright © %1 Brevinor. Todos os direitos reservados.")
                            .arg(QDate::currentDate().year()));
  FPainelSite->setText(Q(EnderecoSite()));

  // A missing or unreadable settings file is written anew with every validation enabled.
  TConfig::Load().Save();
  // The schemas are written before any file can be opened with them; an exception here leaves the
  // constructor, and main reports it and ends.
  ExtractSchemas();
  LoadLocalizer();
  setAcceptDrops(true);
  AtualizarBancoDados();
  // A fatal signal of the last run left its report: offered once the window shows.
  FRelatorioPendente = TCrashReporter::TakePendingReport();

  // The previous display is kept so the destructor can put it back.
  FExibirErroAnterior = TQuelvarApplication::DefinirExibirErro(
      [this](const std::string& mensagem, const TCrashReport& relatorio) { ExibirErro(mensagem, relatorio); });
  // Hidden until a file is open; the drop zone shows on the empty area instead.
  ExibirPaineis(false);
  AtualizarAreaAbrir();
}

void TFPrincipal::ExtractSchemas() { quelvar::ExtractSchemas(TConstantes::QuelvarDirectory()); }

void TFPrincipal::LoadLocalizer() {
  // The texts of Qt's own dialogs and buttons in Portuguese, where the translations are installed.
  auto translator = std::make_unique<QTranslator>();
  // Kept only when the file loads and installs; FTranslator then owns it, as an installed
  // translator has to stay alive.
  if (translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
      QCoreApplication::installTranslator(translator.get()))
    FTranslator = std::move(translator);
}

void TFPrincipal::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Qt sends a show event each time the window reappears, such as after being minimized; FormShow
  // runs only the first time.
  if (FMostrado) return;
  FMostrado = true;
  FormShow();
}

void TFPrincipal::FormShow() {
  // The 1280x720 entry is hidden, and the docks and "Janela" menu stay hidden until a file opens.
  FAct1280x720->setVisible(false);
  ExibirPaineis(false);
  FMenuJanela->menuAction()->setVisible(false);
  UpdateMenuState();
  // The messages button and its separator show only when a service host is configured.
  FTbMensagens->setVisible(ServicosDisponiveis());
  FSeparadorMensagens->setVisible(ServicosDisponiveis());
  AtualizarCaptionMensagens();
  VerificarAtualizacoesAoIniciar();
  setWindowTitle(Q(kCaption));
  TLogManager::Login();
  IniciarJobMensagens();
  // Deferred so the report dialog opens after the window has shown, not inside the show event.
  if (FRelatorioPendente) QTimer::singleShot(0, this, [this] { OferecerRelatorioPendente(); });
}

// ---- the vendor's services -----------------------------------------------------------------------------

bool TFPrincipal::ServicosDisponiveis() const { return !TServiceHost::ApiUrl().empty(); }

bool TFPrincipal::AtualizacoesDisponiveis() const { return !TServiceHost::SiteUrl().empty(); }

// Never raises: a file that cannot be used is set aside and a new one made; start-up goes on.
void TFPrincipal::AtualizarBancoDados() { TDatabase::Update(); }

void TFPrincipal::IniciarJobMensagens() {
  // Without a service host nothing starts. The runner is made once and its signals connected only
  // then, so later calls restart it without doubling the connections.
  if (!ServicosDisponiveis()) return;
  if (!FJobRunnerMensagens) {
    FJobRunnerMensagens = new TMensagensJobRunner(this);
    connect(FJobRunnerMensagens, &TMensagensJobRunner::NovasMensagens, this, &TFPrincipal::NotificarNovasMensagens);
    // The unread count comes as a ready caption; the bar is re-fitted because the button's width
    // changed.
    connect(FJobRunnerMensagens, &TMensagensJobRunner::UnreadCaptionChanged, this, [this](const QString& caption) {
      if (FDestruindo) return;
      FBotaoMensagens->setText(caption);
      AjustarBarraFerramentas();
    });
  }
  FJobRunnerMensagens->Start();
}

void TFPrincipal::PararJobMensagens() {
  if (FJobRunnerMensagens) FJobRunnerMensagens->Stop();
}

void TFPrincipal::AtualizarCaptionMensagens() {
  // Without services the button is emptied, which leaves no caption in the bar.
  FBotaoMensagens->setText(ServicosDisponiveis() ? Q(TMensagens::UnreadCaption()) : QString());
  AjustarBarraFerramentas();
}

void TFPrincipal::NotificarNovasMensagens(const QString& ATitulo, const QString& ATexto, int AQuantidade,
                                          int ATimeoutMs) {
  (void)AQuantidade;
  if (FDestruindo) return;
  // The tray balloon is used only where both the tray and its messages are supported; the icon is
  // made once, shown for each notice and hidden when the user clicks the message.
  if (QSystemTrayIcon::isSystemTrayAvailable() && QSystemTrayIcon::supportsMessages()) {
    if (!FTrayIcon) {
      FTrayIcon = new QSystemTrayIcon(windowIcon(), this);
      FTrayIcon->setToolTip(Q(kCaption));
      connect(FTrayIcon, &QSystemTrayIcon::messageClicked, this, [this] {
        FTrayIcon->hide();
        Executar([this] { AbrirMensagens(); });
      });
    }
    FTrayIcon->show();
    FTrayIcon->showMessage(ATitulo, TextoParaExibir(ATexto.toStdString()), QSystemTrayIcon::Information, ATimeoutMs);
    return;
  }
  // No notification area: the notice on one line in the status bar, which opens the inbox when clicked.
  FAvisoMensagens = TextoParaExibir(ATexto.toStdString()).replace(QLatin1Char('\n'), QLatin1Char(' '));
  statusBar()->showMessage(FAvisoMensagens, ATimeoutMs);
}

std::string TFPrincipal::EnderecoSite() const { return TServiceHost::SiteUrl(); }

void TFPrincipal::VerificarAtualizacoesAoIniciar() {
  if (!AtualizacoesDisponiveis()) return;
  // A new checker for each start, deleted once it answers.
  auto* verificador = new TVerificadorAtualizacao(this);
  FVerificadorInicio = verificador;
  connect(verificador, &TVerificadorAtualizacao::Verificado, this, [this, verificador](const TVerificacaoPtr& r) {
    verificador->deleteLater();
    if (!r || FDestruindo) return;
    // At start-up (false) only the choice to show an update is acted on, so no "up to date" or
    // failure message interrupts the start.
    if (AoVerificarAtualizacao(*r, false) == TAcaoVerificacao::MostrarAtualizacao) MostrarAtualizacao(r);
  });
  verificador->Verificar();
}

void TFPrincipal::VerificarAtualizacoes() {
  if (!AtualizacoesDisponiveis()) {
    FDialogs->ShowMessage("Nenhum servidor de atualizações está configurado.", TMsgDlgType::mtInformation);
    return;
  }
  // The manual checker is made and connected once; each later call reuses it.
  VerificacaoManualIniciada();
  if (!FVerificadorManual) {
    FVerificadorManual = new TVerificadorAtualizacao(this);
    connect(FVerificadorManual, &TVerificadorAtualizacao::Verificado, this, [this](const TVerificacaoPtr& r) {
      if (!r || FDestruindo) return;
      // A manual check (true) tells the user every outcome: the update, that this is the latest
      // version, or the failure's text.
      switch (AoVerificarAtualizacao(*r, true)) {
        case TAcaoVerificacao::MostrarAtualizacao:
          MostrarAtualizacao(r);
          break;
        case TAcaoVerificacao::InformarAtualizado:
          FDialogs->ShowMessage(TAtualizacao::kUltimaVersao, TMsgDlgType::mtInformation);
          break;
        case TAcaoVerificacao::InformarFalha:
          FDialogs->ShowMessage(r->ErrorText, TMsgDlgType::mtError);
          break;
        case TAcaoVerificacao::Nada:
          break;
      }
    });
  }
  // A check the user started before and that is still running gives way to this one.
  FVerificadorManual->Verificar();
}

void TFPrincipal::MostrarAtualizacao(const TVerificacaoPtr& AVerificacao) {
  // Guards against a second update dialog, such as a manual check answering while the start-up one
  // is open; an exception clears the flag before it goes on.
  if (FAtualizacaoAberta || FDestruindo) return;
  FAtualizacaoAberta = true;
  bool fecharPrograma = false;
  try {
    fecharPrograma = FJanelas->Atualizacao(AVerificacao);
  } catch (...) {
    FAtualizacaoAberta = false;
    throw;
  }
  FAtualizacaoAberta = false;
  // Deferred so the dialog has returned before the window closes; the close still asks about
  // modified files.
  if (fecharPrograma) QTimer::singleShot(0, this, [this] { close(); });
}

void TFPrincipal::AbrirMensagens() {
  if (!ServicosDisponiveis()) return;
  // Opening the inbox takes away the status-bar notice, clearing the bar only while that notice is
  // still the message shown.
  if (!FAvisoMensagens.isEmpty()) {
    if (statusBar()->currentMessage() == FAvisoMensagens) statusBar()->clearMessage();
    FAvisoMensagens.clear();
  }
  // The synchronisation holds the main thread under a wait cursor; the caption is refreshed after
  // the inbox closes, as messages may have been read there.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  TMensagens::SincronizarMensagens(false, {});
  QGuiApplication::restoreOverrideCursor();
  FJanelas->Mensagens();
  AtualizarCaptionMensagens();
}

void TFPrincipal::AbrirSite() {
  const std::string site = EnderecoSite();
  // The address is opened only when it passes the inbox's link check.
  if (TMensagensInbox::IsOpenableLink(site)) AbrirNoDesktop()(QUrl(Q(site)));
}

void TFPrincipal::ExibirErro(const std::string& AMensagem) {
  // An error without a report gets one of class EQuelvarException with the message, so both roads
  // meet in the method below.
  ExibirErro(AMensagem, TCrashReport::FromException("EQuelvarException", AMensagem));
}

void TFPrincipal::ExibirErro(const std::string& AMensagem, const TCrashReport& ARelatorio) {
  // A service's refusal of a request is no fault of the program: its text only, without a report. So is
  // the same exception met again.
  if (ARelatorio.ClassName() == "ERequestError" || !TCrashReporter::PrimeiraVez(ARelatorio)) {
    FDialogs->ShowMessage(AMensagem, TMsgDlgType::mtError);
    return;
  }
  try {
    TCrashReporter::SalvarRelatorio(ARelatorio);
  } catch (const std::exception&) {
    // The dialog still shows the report.
  }
  TratarEscolhaErro(FJanelas->RelatorioErro(AMensagem, ARelatorio));
}

void TFPrincipal::OferecerRelatorioPendente() {
  if (!FRelatorioPendente || FDestruindo) return;
  // Copied and reset before the dialog, so a second call during it finds nothing pending and the
  // report is offered once.
  const TCrashReport relatorio = *FRelatorioPendente;
  FRelatorioPendente.reset();
  // Captures by reference: Executar runs the lambda at once, while relatorio still lives.
  Executar([&] { TratarEscolhaErro(FJanelas->RelatorioErro(relatorio.Mensagem(), relatorio)); });
}

void TFPrincipal::TratarEscolhaErro(TEscolhaErro AEscolha) {
  if (AEscolha == TEscolhaErro::Continuar) return;
  const bool reiniciar = AEscolha == TEscolhaErro::Reiniciar;
  // Closed by its normal road: each modified file is asked about, and a refusal keeps the program open.
  QTimer::singleShot(0, this, [this, reiniciar] {
    // close() returns false when a question about a modified file is refused, and then there is no
    // restart.
    if (close() && reiniciar) FJanelas->Reiniciar();
  });
}

void TFPrincipal::Executar(const std::function<void()>& ACommand) {
  try {
    // Any exception, of any type, goes to the application's handler; the caller then goes on as if
    // the command had ended.
    ACommand();
  } catch (...) {
    TQuelvarApplication::TratarExcecaoAtual();
  }
}

// ---- opening -------------------------------------------------------------------------------------------

void TFPrincipal::Abrir() {
  Executar([this] {
    TFileDialogOptions opcoes;
    opcoes.Filtro = "Arquivos TISS|*.xml;*.xte;*.xtr";
    const std::vector<std::string> arquivos = FDialogs->AbrirArquivos(opcoes);
    // A cancelled dialog returns no names, and nothing opens.
    if (!arquivos.empty()) OpenFiles(arquivos);
  });
}

void TFPrincipal::OpenFiles(const std::vector<std::string>& AFileNames) {
  // Files open in order; the first failure stops the batch, and the message names the failing file
  // and every one after it: with a, b, c and b failing, b and c. The validation below is then
  // skipped.
  for (size_t i = 0; i < AFileNames.size(); ++i) {
    try {
      OpenFile(AFileNames[i]);
    } catch (const std::exception& e) {
      DividirPaineis();
      const std::vector<std::string> naoAbertos(AFileNames.begin() + static_cast<std::ptrdiff_t>(i), AFileNames.end());
      throw EQuelvarException(MensagemArquivosNaoAbertos(e.what(), naoAbertos));
    }
  }
  // Every open file without a finished run is validated once the batch is in.
  ValidateAll();
  DividirPaineis();
}

void TFPrincipal::OpenFile(const std::string& AFileName) {
  // The canonical name makes two paths to one file a single entry; an already open file is brought
  // to the front instead.
  const std::string nome = NomeCanonico(AFileName);
  if (FControllers->Contains(nome)) {
    if (TFXmlEditor* editor = EditorByFileName(nome)) TrazerParaFrente(editor);
    return;
  }
  auto controller = TQuelvarController::Create();
  controller->SetSchemaTissPath(FAmbiente.SchemaTissPath.empty() ? TConstantes::SchemaTissDirectory()
                                                                 : FAmbiente.SchemaTissPath);
  if (!FAmbiente.TussDatabasePath.empty()) controller->SetTussDatabasePath(FAmbiente.TussDatabasePath);
  // The file's run goes on while its editor takes the text.
  controller->SetValidateWhileOpening(true);
  // The tab on show before, which a failed open gives back.
  const QPointer<QMdiSubWindow> anterior = FMdiArea->activeSubWindow();
  // Made before the try so that, on any failure below, DesfazerAbertura can take it down.
  auto* editor = new TFXmlEditor(this, controller, FXmlEditorOnActivateProc, FXmlEditorOnFormCloseProc, FDialogs);
  try {
    // Menu entry, gallery item, component entry, tab and registry come first; if any step or the
    // load throws, DesfazerAbertura undoes whichever of them got done.
    FMenuController.MenuJanelaAdd({nome, editor});
    QListWidgetItem* item = AddGalleryItem(nome);
    FControllerComponents.push_back({controller, {item, editor}});
    QMdiSubWindow* sub = FMdiArea->addSubWindow(editor);
    sub->setWindowIcon(TdmControles::IconeEditor());
    connect(editor, &QWidget::windowTitleChanged, this, [this] { AtualizarTitulo(); });
    // What the file held goes with its editor.
    connect(editor, &QObject::destroyed, this, [this] { DevolverMemoriaDepois(); });
    // Drops on the editor's text go through the window's filter, which opens them as files.
    editor->MemoXml()->viewport()->installEventFilter(this);
    editor->show();
    AtualizarAreaAbrir();
    FControllers->AddController(nome, controller);
    // Reading a large file holds the main thread: the window shows the new tab and the docks now, and no
    // longer what a dialog just closed over it left on the screen.
    PintarJanelaAgora(this);
    // Loading is the last step: the gallery item, editor and menu entry exist by the time it runs.
    controller->LoadFromFile(nome);
  } catch (...) {
    DesfazerAbertura(nome, controller, editor, anterior);
    throw;
  }
}

void TFPrincipal::DesfazerAbertura(const std::string& ANome, const std::shared_ptr<IQuelvarController>& AController,
                                   TFXmlEditor* AEditor, QMdiSubWindow* AAnterior) {
  // Out of the registry only when it got in: the name may belong to another file's controller.
  for (int i = 0; i < FControllers->Count(); ++i) {
    if (FControllers->GetController(i) != AController) continue;
    FControllers->ExtractController(ANome);
    break;
  }
  // The gallery item and component entry go only when they were added.
  auto it = ComponentesDe(AController);
  if (it != FControllerComponents.end()) {
    RemoveGalleryItem(it->second.FGalleryItem);
    FControllerComponents.erase(it);
  }
  // Does nothing when the menu entry was never added.
  FMenuController.MenuJanelaRemove(AEditor);
  if (QMdiSubWindow* sub = SubJanelaDe(AEditor)) {
    // Closed by the area's own road (taken out of the area while it was the tab on show, it left the
    // area restoring the other windows to frames of their own, which every window opened after followed).
    sub->close();
  } else {
    // An editor that never got into the area is deleted directly.
    delete AEditor;
  }
  // The tab that was on show comes back, filling the area as every tab does.
  if (AAnterior) {
    // The previous tab is restored only when there was one and it still exists.
    FMdiArea->setActiveSubWindow(AAnterior);
    AAnterior->showMaximized();
  }
  AtualizarAreaAbrir();
  UpdateMenuState();
  AtualizarTitulo();
}

TFPrincipal::TComponentes::iterator TFPrincipal::ComponentesDe(const std::shared_ptr<IQuelvarController>& AController) {
  return std::find_if(FControllerComponents.begin(), FControllerComponents.end(),
                      [&](const auto& entrada) { return entrada.first == AController; });
}

QMdiSubWindow* TFPrincipal::SubJanelaDe(QWidget* AEditor) const {
  if (!AEditor) return nullptr;
  for (QMdiSubWindow* sub : FMdiArea->subWindowList())
    if (sub->widget() == AEditor) return sub;
  return nullptr;
}

void TFPrincipal::TrazerParaFrente(QWidget* AForm) {
  // A window not in the area, such as one already closed, is ignored.
  if (QMdiSubWindow* sub = SubJanelaDe(AForm)) FMdiArea->setActiveSubWindow(sub);
}

void TFPrincipal::ValidateAll() {
  // A copy: a run may close nothing, but the map must not move under the loop.
  const TComponentes entradas = FControllerComponents;
  for (const auto& [controller, componentes] : entradas) {
    if (!componentes.FEditor) continue;
    const std::shared_ptr<IQuelvarController>& c = componentes.FEditor->QuelvarController();
    // Files already validated, such as by the run started while opening, are skipped.
    if (Contem(c, sfValidado)) continue;
    // Read in place: the file's first run has gone on since the file was read, and when the text is still
    // the one read it is not copied again.
    c->ValidateText(componentes.FEditor->TextoNoControle(), TConfig::GetEnabledValidations());
  }
}

void TFPrincipal::ValidateActive() {
  TFXmlEditor* editor = ActiveEditor();
  if (!editor) return;
  // Runs again on the active editor's current text with the validations enabled in the settings,
  // whether or not it was validated before.
  editor->QuelvarController()->Validate(editor->Texto(), TConfig::GetEnabledValidations());
}

// ---- saving and closing --------------------------------------------------------------------------------

void TFPrincipal::SaveController(const std::shared_ptr<IQuelvarController>& AController) {
  // The editor does the save; a controller whose editor is gone saves nothing.
  if (TFXmlEditor* editor = EditorByFileName(AController->FileName())) editor->Salvar();
}

void TFPrincipal::SaveActive() {
  if (auto controller = ActiveController()) SaveController(controller);
}

void TFPrincipal::SaveAll() {
  // Copied first: a save may show dialogs during which files close and the registry changes.
  std::vector<std::shared_ptr<IQuelvarController>> controllers;
  for (int i = 0; i < FControllers->Count(); ++i) controllers.push_back(FControllers->GetController(i));
  for (const auto& controller : controllers) {
    try {
      SaveController(controller);
    } catch (const EJanelaFechada&) {
      // The file was closed while its save asked something: the others are saved all the same.
    }
  }
}

void TFPrincipal::SaveActiveAs() {
  TFXmlEditor* editor = ActiveEditor();
  if (!editor) return;
  const std::shared_ptr<IQuelvarController> controller = editor->QuelvarController();
  const std::string antigo = controller->FileName();
  TFileDialogOptions opcoes;
  opcoes.Filtro = "Arquivo XML|*.xml";
  opcoes.DefaultExt = "xml";
  opcoes.InitialDir = std::filesystem::path(antigo).parent_path().string();
  opcoes.FileName = NomeSemPasta(antigo);
  // A dialog of the file: should the file close while it stands, its answer is dropped.
  const std::optional<std::string> escolhido = editor->Dialogs().SalvarArquivo(opcoes);
  // Nothing on cancel; when another editor is active afterwards, the answer is dropped as well.
  if (!escolhido || ActiveEditor() != editor) return;
  const std::string novo = NomeCanonico(*escolhido);
  // Another window's file is never written over: the check comes before anything is written.
  if (novo != antigo && FControllers->Contains(novo)) {
    FDialogs->ShowMessage(MensagemArquivoAbertoEmOutraJanela(novo), TMsgDlgType::mtWarning);
    return;
  }
  // false means nothing was saved and nothing else changes; on success the gallery, registry and
  // inspector take the controller's new name.
  if (!editor->SalvarComo(novo)) return;
  RenameGalleryItem(antigo, controller->FileName());
  FControllers->UpdateFileName(antigo, controller->FileName());
  ShowFileInfo(controller->FileName());
}

void TFPrincipal::FecharAtivo() {
  Executar([this] {
    // Closed through its sub-window so the editor's close handling runs; with no editor, nothing
    // happens.
    if (QMdiSubWindow* sub = SubJanelaDe(ActiveEditor())) sub->close();
  });
}

void TFPrincipal::CloseAll() {
  // While any file is being validated, nothing closes.
  for (int i = 0; i < FControllers->Count(); ++i)
    if (Contem(FControllers->GetController(i), sfValidando)) return;
  QList<QMdiSubWindow*> subs = FMdiArea->subWindowList(QMdiArea::CreationOrder);
  // Held weakly because closing one window may delete it or others; the newest closes first.
  std::vector<QPointer<QMdiSubWindow>> janelas(subs.begin(), subs.end());
  for (auto it = janelas.rbegin(); it != janelas.rend(); ++it)
    if (*it) (*it)->close();
}

void TFPrincipal::closeEvent(QCloseEvent* event) {
  Executar([this] { CloseAll(); });
  // The window closes only when every file closed; a refused question or a file being validated
  // leaves controllers, and the program stays open.
  if (FControllers->Count() > 0) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}

// ---- other commands ------------------------------------------------------------------------------------

void TFPrincipal::ConfigurarValidacoes() {
  Executar([this] { FDialogs->ConfiguracaoValidacoes({}); });
}

void TFPrincipal::ConfigurarProxy() {
  Executar([this] { FDialogs->ConfiguracoesProxy(); });
}

void TFPrincipal::Localizar() {
  Executar([this] {
    if (TFXmlEditor* editor = ActiveEditor()) editor->HabilitarPainelSearch(true);
  });
}

void TFPrincipal::FormatarXML() {
  Executar([this] {
    if (TFXmlEditor* editor = ActiveEditor()) editor->FormatarXML();
  });
}

void TFPrincipal::ConverterVersao() {
  Executar([this] {
    if (TFXmlEditor* editor = ActiveEditor()) editor->ConverterVersao();
  });
}

void TFPrincipal::Redimensionar1280x720() {
  // Leaves the maximized state first, so the size takes effect.
  showNormal();
  resize(1280, 720);
}

// ---- dropped files -------------------------------------------------------------------------------------

void TFPrincipal::dragEnterEvent(QDragEnterEvent* event) {
  // Any drag carrying URLs is accepted; only local files are kept on drop.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TFPrincipal::dropEvent(QDropEvent* event) {
  ArquivosSoltos(event->mimeData());
  event->acceptProposedAction();
}

void TFPrincipal::ArquivosSoltos(const QMimeData* AMimeData) {
  std::vector<std::string> nomes;
  for (const QUrl& url : AMimeData->urls())
    if (url.isLocalFile() && !url.toLocalFile().isEmpty()) nomes.push_back(url.toLocalFile().toStdString());
  // Opened once the drop is over: the source of the drag is not kept waiting.
  QTimer::singleShot(0, this, [this, nomes] {
    // nomes is held by value in the outer lambda, so the reference inside stays good while
    // Executar runs.
    Executar([this, &nomes] {
      if (nomes.empty()) {
        FDialogs->ShowMessage("Nenhum arquivo.", TMsgDlgType::mtInformation);
        return;
      }
      OpenFiles(nomes);
    });
  });
}

bool TFPrincipal::eventFilter(QObject* watched, QEvent* event) {
  // During destruction no handler runs; every event goes straight to the base.
  if (FDestruindo) return QMainWindow::eventFilter(watched, event);
  if (watched == FBarraFerramentas && event->type() == QEvent::Resize) AjustarBarraFerramentas();
  // The tool bar's events start before the rest of the window is made.
  if (!FMdiArea) return QMainWindow::eventFilter(watched, event);
  if (watched == FMdiArea->viewport() && event->type() == QEvent::Resize) AtualizarAreaAbrir();
  // Key events on the inspector are consumed, so it stays a display only.
  if (watched == FInspector && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) return true;
  if (watched == FInspector && event->type() == QEvent::Resize) AjustarColunasInspector();
  // A click on the status bar opens the inbox only while the shown message is the new-messages
  // notice.
  if (watched == statusBar() && event->type() == QEvent::MouseButtonRelease && !FAvisoMensagens.isEmpty() &&
      statusBar()->currentMessage() == FAvisoMensagens) {
    Executar([this] { AbrirMensagens(); });
    return true;
  }
  if (watched == FPainelSite && event->type() == QEvent::MouseButtonRelease) {
    Executar([this] { AbrirSite(); });
    return true;
  }
  // Files dropped on an editor's text are files to open, not text to insert.
  if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    // The viewport is excluded, and drags without URLs go on as usual; only an editor's drops of
    // files are caught here.
    if (watched != FMdiArea->viewport() && drop->mimeData()->hasUrls()) {
      // Only the drop opens files; enter and move are accepted so that the drop is allowed.
      if (event->type() == QEvent::Drop) ArquivosSoltos(drop->mimeData());
      drop->acceptProposedAction();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---- observers -----------------------------------------------------------------------------------------

void TFPrincipal::OnControllersChanged(bool ARemoved, const std::shared_ptr<IQuelvarController>& AController) {
  // The docks show while at least one file is registered.
  ExibirPaineis(FControllers->Count() > 0);
  TValidatorEvents& events = AController->Events();
  if (ARemoved) {
    auto ids = FObservadores.find(AController.get());
    if (ids == FObservadores.end()) return;
    events.OnStateChange().Detach(ids->second[0]);
    events.OnFileOpen().Detach(ids->second[1]);
    events.OnFileSave().Detach(ids->second[2]);
    events.OnFileClose().Detach(ids->second[3]);
    events.OnValidate().Detach(ids->second[4]);
    FObservadores.erase(ids);
    return;
  }
  // The ids are stored in this fixed order, and both removal here and the destructor detach them
  // by index.
  FObservadores[AController.get()] = {
      events.OnStateChange().Attach([this](TStateChangeArgs& args) { OnStateChange(args); }),
      events.OnFileOpen().Attach([this](TFileOpenArgs& args) { OnFileOpen(args); }),
      events.OnFileSave().Attach([](TFileSaveArgs&) {}),
      events.OnFileClose().Attach([this](TFileCloseArgs& args) { OnFileClose(args); }),
      events.OnValidate().Attach([this](TValidateArgs& args) { OnValidate(args); }),
  };
}

void TFPrincipal::OnStateChange(const TStateChangeArgs& AArgs) {
  UpdateMenuState();
  // Only the start of a run changes the gallery icon here; OnValidate sets the result's icon.
  if (!AArgs.FileStateFlags().Contains(sfValidando)) return;
  if (QListWidgetItem* item = GalleryItemByFileName(AArgs.FileName())) SetGalleryIcon(item, ceValidando);
  // The run that follows holds the main thread: the window is painted now, with the picture, the editor's
  // text and its busy row.
  PintarJanelaAgora(this);
}

void TFPrincipal::OnFileOpen(const TFileOpenArgs& AArgs) { ShowFileInfo(AArgs.FileName()); }

void TFPrincipal::OnFileClose(TFileCloseArgs& AArgs) {
  const std::shared_ptr<IQuelvarController> controller = ControllerByFileName(AArgs.FileName());
  // The controller is found through the editors' controllers before the registry lets it go;
  // without a match nothing else is removed.
  FControllers->ExtractController(AArgs.FileName());
  if (!controller) return;
  auto it = ComponentesDe(controller);
  if (it == FControllerComponents.end()) return;
  QListWidgetItem* item = it->second.FGalleryItem;
  // The entry is erased before its item is deleted, so no entry points at a deleted item.
  FControllerComponents.erase(it);
  RemoveGalleryItem(item);
}

void TFPrincipal::OnValidate(const TValidateArgs& AArgs) {
  // What the run freed goes back once it is over.
  DevolverMemoriaDepois();
  TFXmlEditor* ativo = ActiveEditor();
  // The inspector shows only the active file's information; runs of other files change just their
  // gallery icon.
  if (ativo && ativo->QuelvarController()->FileName() == AArgs.FileName())
    ShowTissInformations(ativo->ArquivoTissInformations());
  if (QListWidgetItem* item = GalleryItemByFileName(AArgs.FileName())) SetGalleryIcon(item, CodigoEstadoValidacao(AArgs));
}

void TFPrincipal::DevolverMemoriaDepois() {
  // Many triggers in one pass, such as several editors destroyed, give a single deferred call.
  if (FDestruindo || FDevolucaoPendente) return;
  FDevolucaoPendente = true;
  QTimer::singleShot(0, this, [this] {
    FDevolucaoPendente = false;
    DevolverMemoriaLivre();
  });
}

void TFPrincipal::OnEditorActivate(TFXmlEditor* AEditor) {
  if (FDestruindo) return;
  FMenuController.MarcarMenuByForm(AEditor);
  // The gallery marks the file on show.
  for (const auto& [controller, componentes] : FControllerComponents)
    if (componentes.FEditor == AEditor) FGaleria->setCurrentItem(componentes.FGalleryItem);
  UpdateMenuState();
  ShowTissInformations(AEditor->ArquivoTissInformations());
  ShowFileInfo(AEditor->QuelvarController()->FileName());
}

void TFPrincipal::OnEditorClose(TFXmlEditor* AEditor) {
  if (FDestruindo) return;
  // The menu entry goes at once; the drop zone, title and panel heights wait until the close has
  // finished, when the area no longer counts the tab.
  FMenuController.MenuJanelaRemove(AEditor);
  UpdateMenuState();
  // The tab goes once the close is over.
  QTimer::singleShot(0, this, [this] {
    AtualizarAreaAbrir();
    AtualizarTitulo();
    DividirPaineis();
  });
}

void TFPrincipal::UpdateMenuState() {
  if (FDestruindo) return;
  const std::shared_ptr<IQuelvarController> ativo = ActiveController();
  const bool temArquivo = FControllers->Count() > 0;
  bool algumModificado = false;
  for (int i = 0; i < FControllers->Count(); ++i) algumModificado = algumModificado || Contem(FControllers->GetController(i), sfModificado);

  // Salvar needs the active file modified; the other commands need only a file open.
  FActSalvar->setEnabled(Contem(ativo, sfModificado));
  FActSalvarComo->setEnabled(temArquivo);
  FActFechar->setEnabled(temArquivo);
  FActFecharTodos->setEnabled(temArquivo);
  FActSalvarTodos->setEnabled(algumModificado);
  FMenuLocalizar->menuAction()->setVisible(temArquivo);
  FMenuVisualizar->menuAction()->setVisible(temArquivo);

  FTbSalvar->setEnabled(FActSalvar->isEnabled());
  FTbSalvarTodos->setEnabled(FActSalvarTodos->isEnabled());
  FTbFechar->setEnabled(FActFechar->isEnabled());
  FTbFecharTodos->setEnabled(FActFecharTodos->isEnabled());
  // The Localizar tool button follows the Localizar menu's visibility.
  FTbLocalizar->setVisible(FMenuLocalizar->menuAction()->isVisible());
  FTbValidar->setEnabled(temArquivo);
  FTbFormatar->setEnabled(temArquivo);
  FTbConverter->setEnabled(temArquivo);
  AjustarBarraFerramentas();
}

void TFPrincipal::AtualizarTitulo() {
  if (FDestruindo) return;
  QString titulo = Q(kCaption);
  // With the active editor titled "a.xml", the window reads the caption followed by " - [a.xml]".
  if (TFXmlEditor* editor = ActiveEditor()) titulo += QStringLiteral(" - [") + editor->windowTitle() + QLatin1Char(']');
  setWindowTitle(titulo);
  AtualizarTextosAbas();
}

void TFPrincipal::AtualizarTextosAbas() {
  // The tabbed area writes each file's caption into its tab as it is, where "&" would mark a mnemonic:
  // written again with the "&" doubled, so "A&B.xml" shows as it is named.
  auto* abas = FMdiArea->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
  if (!abas) return;
  // The area keeps its windows in the order of the tabs.
  const QList<QMdiSubWindow*> subs = FMdiArea->subWindowList(QMdiArea::CreationOrder);
  // When the counts differ, tabs and windows cannot be matched by index, and the tabs are left as
  // they are.
  if (subs.size() != abas->count()) return;
  for (int i = 0; i < abas->count(); ++i) {
    QString texto = subs[i]->windowTitle();
    if (texto.isEmpty()) continue;
    texto.replace(QLatin1Char('&'), QLatin1String("&&"));
    if (abas->tabText(i) != texto) abas->setTabText(i, texto);
  }
}

void TFPrincipal::AtualizarAreaAbrir() {
  if (!FAreaAbrir || !FMdiArea) return;
  bool vazia = true;
  // Any visible editor hides the drop zone.
  for (QMdiSubWindow* sub : FMdiArea->subWindowList())
    if (sub->widget() && !sub->isHidden()) vazia = false;
  FAreaAbrir->setVisible(vazia);
  if (!vazia) return;
  const QSize area = FMdiArea->viewport()->size();
  // The viewport less 40 pixels, kept between 200x160 and 560x300: a 1000x500 viewport gives
  // 560x300, and a 300x150 one gives 260x160.
  const QSize tamanho(std::min(560, std::max(200, area.width() - 40)), std::min(300, std::max(160, area.height() - 40)));
  FAreaAbrir->setGeometry(QRect(QPoint((area.width() - tamanho.width()) / 2, (area.height() - tamanho.height()) / 2), tamanho));
  // Raised above the area's sub-windows so it stays on top.
  FAreaAbrir->raise();
}

void TFPrincipal::DividirPaineis() {
  // Needs both docks shown and at least one file in the gallery.
  if (FDestruindo || !FPainelArquivos->isVisible() || !FPainelTiss->isVisible() || FGaleria->count() == 0) return;
  // What each panel needs to show all it holds: its frame and caption, and its rows.
  const int total = FPainelArquivos->height() + FPainelTiss->height();
  // The files dock's frame (its height less the list's viewport), one row height per file, and 2
  // pixels.
  const int galeria = FPainelArquivos->height() - FGaleria->viewport()->height() +
                      FGaleria->count() * FGaleria->sizeHintForRow(0) + 2;
  int linhas = 0;
  for (QTreeWidgetItemIterator it(FInspector); *it; ++it) {
    const QTreeWidgetItem* pai = (*it)->parent();
    // Counts top-level rows and the rows of expanded groups.
    if (!pai || pai->isExpanded()) ++linhas;
  }
  const int inspector = FPainelTiss->height() - FInspector->viewport()->height() +
                        linhas * FInspector->sizeHintForRow(0) + 2;
  // The gallery shows every file while the inspector keeps what it needs; when both cannot, the gallery
  // takes at most two fifths of the side and each panel scrolls.
  const int altura = std::min(galeria, std::max(total - inspector, total * 2 / 5));
  resizeDocks({FPainelArquivos, FPainelTiss}, {altura, total - altura}, Qt::Vertical);
}

void TFPrincipal::ExibirPaineis(bool AExibir) {
  FPainelTiss->setVisible(AExibir);
  // The files dock also follows the "Arquivos Abertos" check; the inspector follows only whether
  // files are open.
  FPainelArquivos->setVisible(AExibir && FActArquivosAbertos->isChecked());
}

// ---- gallery and inspector -----------------------------------------------------------------------------

QListWidgetItem* TFPrincipal::AddGalleryItem(const std::string& AFileName) {
  auto* item = new QListWidgetItem(FGaleria);
  // -1 marks no state yet; SetGalleryIcon sets the validating state right away.
  item->setData(kRoleCodigoEstado, -1);
  item->setData(kRoleArquivo, Q(AFileName));
  item->setText(Q(NomeSemPasta(AFileName)));
  item->setToolTip(Q(AFileName));
  item->setData(kRoleDescricao, Q(DescricaoGaleria(AFileName)));
  SetGalleryIcon(item, ceValidando);
  return item;
}

void TFPrincipal::RenameGalleryItem(const std::string& AOldName, const std::string& ANewName) {
  (void)AOldName;
  // The controller already carries the new name.
  QListWidgetItem* item = GalleryItemByFileName(ANewName);
  // When no open file carries the new name, the gallery stays as it is.
  if (!item) return;
  item->setData(kRoleArquivo, Q(ANewName));
  item->setText(Q(NomeSemPasta(ANewName)));
  item->setToolTip(Q(ANewName));
  item->setData(kRoleDescricao, Q(DescricaoGaleria(ANewName)));
}

void TFPrincipal::RemoveGalleryItem(QListWidgetItem* AItem) { delete AItem; }

void TFPrincipal::SetGalleryIcon(QListWidgetItem* AItem, TCodigoEstadoArquivo ACodigo) {
  AItem->setData(kRoleCodigoEstado, static_cast<int>(ACodigo));
  AItem->setIcon(TdmControles::ImagemEstado(ACodigo));
}

void TFPrincipal::ShowFileInfo(const std::string& AFileName) {
  QTreeWidgetItem* gerais = FInspector->topLevelItem(0);
  // Rows are addressed by position, matching the three made in CriarPaineis; an empty name clears
  // the folder and size.
  gerais->child(0)->setText(1, Q(NomeSemPasta(AFileName)));
  gerais->child(1)->setText(1, AFileName.empty() ? QString() : Q(PastaComSeparador(AFileName)));
  gerais->child(2)->setText(1, AFileName.empty() ? QString() : Q(TFuncoes::GetTamanhoArquivo(AFileName)));
  // Each value's hint repeats it in full where the column cuts it.
  for (int i = 0; i < 3; ++i) gerais->child(i)->setToolTip(1, gerais->child(i)->text(1));
}

void TFPrincipal::ShowTissInformations(const TInformationGroups* AGroups) {
  while (FInspector->topLevelItemCount() > 1) delete FInspector->takeTopLevelItem(1);
  if (!AGroups) return;
  QFont negrito = FInspector->font();
  negrito.setBold(true);
  for (const auto& grupo : *AGroups) {
    auto* no = new QTreeWidgetItem(FInspector, {Q(grupo->Name())});
    no->setFont(0, negrito);
    no->setFirstColumnSpanned(true);
    for (const auto& valor : grupo->Values()) {
      auto* linha = new QTreeWidgetItem(no, {Q(valor->Description()), Q(valor->Value())});
      linha->setToolTip(0, linha->text(0));
      linha->setToolTip(1, linha->text(1));
    }
    no->setExpanded(true);
  }
  AjustarColunasInspector();
}

void TFPrincipal::AjustarColunasInspector() {
  // The captions whole, as long as the values keep a column of their own; a value cut at the panel's edge
  // shows whole in its hint.
  FInspector->resizeColumnToContents(0);
  // The caption column fits its longest caption plus 8 pixels, but stops where
  // kLarguraMinimaValores would be left for the values; that limit is never below
  // kLarguraCaptionInspector.
  const int limite = std::max(kLarguraCaptionInspector, FInspector->viewport()->width() - kLarguraMinimaValores);
  FInspector->setColumnWidth(0, std::min(FInspector->columnWidth(0) + 8, limite));
}

// ---- look-ups ------------------------------------------------------------------------------------------

TFXmlEditor* TFPrincipal::ActiveEditor() const {
  if (!FMdiArea) return nullptr;
  // The current sub-window, which stays set while a dialog has the focus, when the active one can
  // read null.
  QMdiSubWindow* sub = FMdiArea->currentSubWindow();
  return sub ? qobject_cast<TFXmlEditor*>(sub->widget()) : nullptr;
}

std::shared_ptr<IQuelvarController> TFPrincipal::ActiveController() const {
  TFXmlEditor* editor = ActiveEditor();
  return editor ? editor->QuelvarController() : nullptr;
}

std::shared_ptr<IQuelvarController> TFPrincipal::ControllerByFileName(const std::string& AFileName) const {
  // Matched through each editor's controller, so after Salvar como the file is found by its new
  // name.
  for (const auto& [controller, componentes] : FControllerComponents)
    if (componentes.FEditor && componentes.FEditor->QuelvarController()->FileName() == AFileName)
      return componentes.FEditor->QuelvarController();
  return nullptr;
}

TFXmlEditor* TFPrincipal::EditorByFileName(const std::string& AFileName) const {
  for (const auto& [controller, componentes] : FControllerComponents)
    if (componentes.FEditor && componentes.FEditor->QuelvarController()->FileName() == AFileName)
      return componentes.FEditor;
  return nullptr;
}

QListWidgetItem* TFPrincipal::GalleryItemByFileName(const std::string& AFileName) const {
  for (const auto& [controller, componentes] : FControllerComponents)
    if (componentes.FEditor && componentes.FEditor->QuelvarController()->FileName() == AFileName)
      return componentes.FGalleryItem;
  return nullptr;
}

std::vector<TFXmlEditor*> TFPrincipal::Editores() const {
  std::vector<TFXmlEditor*> editores;
  for (const auto& [controller, componentes] : FControllerComponents)
    if (componentes.FEditor) editores.push_back(componentes.FEditor);
  return editores;
}

QDockWidget* TFPrincipal::PainelArquivosAbertos() const { return FPainelArquivos; }
QDockWidget* TFPrincipal::PainelArquivoTiss() const { return FPainelTiss; }
QWidget* TFPrincipal::AreaAbrir() const { return FAreaAbrir; }

}  // namespace quelvar
