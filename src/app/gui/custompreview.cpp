/*
 * Implements a print preview window. TPreviewer stacks a document's pages in a scroll area, draws
 * only the pages in sight and keeps a few page images. TMiniaturasModel gives a list view one
 * thumbnail per page. TFCustomPreview builds the toolbar, the status bands and the splitter, and
 * hands the same TPrintDocument to the previewer and to the model each time NovoDocumento rebuilds
 * it. Printing and PDF export run on threads that report back through progress and finish
 * callbacks. A counter shared by HabilitarAcoes keeps the commands off from construction until the
 * first showEvent, and while a job runs.
 */
#include "app/gui/custompreview.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/core/logmanager.h"
#include "app/gui/dialogosjanela.h"
#include "app/gui/dialogutils.h"
#include "app/gui/iconespreview.h"
#include "report/pdfexporting.h"
#include "report/printing.h"

namespace quelvar {
namespace {

constexpr int kMargemPaginas = 12;  // pixels around and between the pages
// At most this many page images, at the current zoom, stay cached; past that the oldest inserted
// is dropped first.
constexpr size_t kPaginasGuardadas = 12;
// Thumbnails are cached up to this count, with the same oldest-first dropping as the pages.
constexpr size_t kMiniaturasGuardadas = 120;
// The grey drawn behind and between the pages.
const QColor kCorMesa(0x80, 0x80, 0x80);

}  // namespace

// One step of kPassoZoom up, but never past kZoomMaximo: a step that would reach or pass it gives
// kZoomMaximo itself.
double ZoomAmpliado(double AZoom) { return AZoom + kPassoZoom < kZoomMaximo ? AZoom + kPassoZoom : kZoomMaximo; }

// One step down, floored at kZoomMinimo in the same way.
double ZoomReduzido(double AZoom) { return AZoom - kPassoZoom > kZoomMinimo ? AZoom - kPassoZoom : kZoomMinimo; }

// ---- the pages -----------------------------------------------------------------------------------------

TPreviewer::TPreviewer(QWidget* AParent) : QAbstractScrollArea(AParent) {
  setObjectName(QStringLiteral("Previewer"));
  setAccessibleName(QStringLiteral("Páginas"));
  setFocusPolicy(Qt::StrongFocus);
  // paintEvent fills the whole viewport itself, so Qt's own background fill would only be drawn
  // over.
  viewport()->setAutoFillBackground(false);
  verticalScrollBar()->setSingleStep(40);
  horizontalScrollBar()->setSingleStep(40);
}

// The cached images belong to the old document and are dropped. Layout must refill FTops and
// FBottoms before NotifyPage reads CurrentPage, and a page fit in force is worked out again for
// the new page sizes.
void TPreviewer::SetDocument(std::shared_ptr<const report::TPrintDocument> ADocument) {
  FDocument = std::move(ADocument);
  FCache.clear();
  FCacheOrder.clear();
  Layout();
  AplicarAjuste();
  viewport()->update();
  NotifyPage();
}

// Zero with no document; the methods below test this before they touch FDocument.
int TPreviewer::PageCount() const { return FDocument ? FDocument->PageCount() : 0; }

// Points are 1/72 inch, so at 96 logical dpi one point is 1.333 pixels.
double TPreviewer::PixelsPerPoint() const { return logicalDpiX() / 72.0; }

// Precondition: FDocument is set and AIndex is a valid page. Example: an A4 page of 595 x 842
// points at zoom 1 and 96 dpi is about 793 x 1123 pixels.
QSizeF TPreviewer::PagePixels(int AIndex) const {
  const QSizeF points = FDocument->PageSize(AIndex);
  return points * FZoom * PixelsPerPoint();
}

// Lays the pages top to bottom in content coordinates, so FTops and FBottoms stay ascending for
// the binary searches in CurrentPage and paintEvent. Example: two pages 1123 pixels high give tops
// 12 and 1147, bottoms 1135 and 2270, and FHeight 2282. Each scroll range is the content size
// minus the view, never below zero.
void TPreviewer::Layout() {
  FTops.clear();
  FBottoms.clear();
  int y = kMargemPaginas, width = 0;
  for (int i = 0; i < PageCount(); ++i) {
    const QSizeF size = PagePixels(i);
    FTops.push_back(y);
    y += static_cast<int>(std::ceil(size.height()));
    FBottoms.push_back(y);
    y += kMargemPaginas;
    width = std::max(width, static_cast<int>(std::ceil(size.width())));
  }
  FWidth = width + 2 * kMargemPaginas;
  FHeight = y;
  const QSize view = viewport()->size();
  horizontalScrollBar()->setRange(0, std::max(0, FWidth - view.width()));
  horizontalScrollBar()->setPageStep(view.width());
  verticalScrollBar()->setRange(0, std::max(0, FHeight - view.height()));
  verticalScrollBar()->setPageStep(view.height());
}

// Any explicit zoom ends a page fit; AplicarAjuste puts its mode back afterwards. The page in
// sight is read before the relayout so that the view can return to it.
void TPreviewer::SetZoom(double AZoom) {
  FAjuste = TAjustePagina::Nenhum;
  AZoom = std::clamp(AZoom, 0.05, 8.0);
  const int page = CurrentPage();
  const bool changed = std::abs(AZoom - FZoom) > 1e-9;
  FZoom = AZoom;
  if (changed) {
    FCache.clear();
    FCacheOrder.clear();
    Layout();
    // Page 0 means no pages, where there is nowhere to go.
    if (page > 0) GoToPage(page);
    viewport()->update();
  }
  // Emitted even when the zoom did not change, so the zoom box always shows the zoom in force
  // again after a pick.
  emit ZoomChanged(FZoom);
}

void TPreviewer::SetAjuste(TAjustePagina AAjuste) {
  FAjuste = AAjuste;
  AplicarAjuste();
}

// Example for a whole-page fit: room 1000 x 700, a 17-pixel bar and an A4 page at 96 dpi give
// byWidth (1000-17-24-2)/793.3 = 1.206 and byHeight (700-24-2)/1122.7 = 0.600, and the smaller,
// 0.600, is taken.
void TPreviewer::AplicarAjuste() {
  if (FAjuste == TAjustePagina::Nenhum || PageCount() == 0) return;
  // The widest and the tallest page decide, so every page fits.
  double width = 0, height = 0;
  for (int i = 0; i < PageCount(); ++i) {
    const QSizeF points = FDocument->PageSize(i);
    width = std::max(width, points.width());
    height = std::max(height, points.height());
  }
  const double ppp = PixelsPerPoint();
  // The room with a vertical scroll bar but without a horizontal one, whichever show now: a fit that
  // depended on the bars would show or hide one, and so change itself, over and over.
  const QSize room = maximumViewportSize();
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const double byWidth = (room.width() - bar - 2.0 * kMargemPaginas - 2) / (width * ppp);
  const double byHeight = (room.height() - 2.0 * kMargemPaginas - 2) / (height * ppp);
  double zoom = FAjuste == TAjustePagina::Largura  ? byWidth
                : FAjuste == TAjustePagina::Altura ? byHeight
                                                   : std::min(byWidth, byHeight);
  // SetZoom resets FAjuste to Nenhum, so the mode is kept here and restored; otherwise the next
  // resize would no longer refit.
  const TAjustePagina ajuste = FAjuste;
  SetZoom(std::max(zoom, 0.05));
  FAjuste = ajuste;
}

// Returns a 1-based page, or 0 with no pages. upper_bound finds the first page whose bottom lies
// below the view's top plus the margin. With the two pages above: scroll value 0 gives top 12,
// page 1; value 1130 gives top 1142, past bottom 1135, so page 2. Past every bottom it is the last
// page.
int TPreviewer::CurrentPage() const {
  if (PageCount() == 0) return 0;
  // A page counts once more than a few pixels of it are in sight.
  const int top = verticalScrollBar()->value() + kMargemPaginas;
  const auto first = std::upper_bound(FBottoms.begin(), FBottoms.end(), top);
  return first == FBottoms.end() ? PageCount() : static_cast<int>(first - FBottoms.begin()) + 1;
}

void TPreviewer::GoToPage(int APage) {
  if (PageCount() == 0) return;
  // Out-of-range numbers go to the nearest end, e.g. 999 in a 12-page report goes to page 12.
  APage = std::clamp(APage, 1, PageCount());
  // Puts the page's top one margin below the view's top; the scroll bar keeps the value in its
  // range, so the last pages may stop short of the top.
  verticalScrollBar()->setValue(FTops[APage - 1] - kMargemPaginas);
  // Also covers the case where the scroll value did not change, so scrollContentsBy is not called.
  NotifyPage();
}

// Draws every page again at the same zoom and layout.
void TPreviewer::Refresh() {
  FCache.clear();
  FCacheOrder.clear();
  viewport()->update();
}

// CurrentPageChanged goes out only when the page differs from the one last reported.
void TPreviewer::NotifyPage() {
  const int page = CurrentPage();
  if (page != FLastPage) {
    FLastPage = page;
    emit CurrentPageChanged(page);
  }
}

// Renders at 72 x zoom x pixels-per-point x device ratio dpi; e.g. zoom 1, 96 dpi and ratio 2 give
// 192 dpi. The ratio set on the image makes it draw at its logical size. A cache hit does not move
// the page in FCacheOrder, so eviction follows insertion order, not last use.
QImage TPreviewer::Picture(int AIndex) {
  const double dpr = devicePixelRatioF();
  // A window moved to a screen of another density draws its pages anew, sharp there.
  if (dpr != FCacheDpr) {
    FCache.clear();
    FCacheOrder.clear();
    FCacheDpr = dpr;
  }
  auto it = FCache.find(AIndex);
  if (it != FCache.end()) return it->second;
  QImage image = FDocument->PagePicture(AIndex, 72.0 * FZoom * PixelsPerPoint() * dpr);
  image.setDevicePixelRatio(dpr);
  FCache[AIndex] = image;
  FCacheOrder.push_back(AIndex);
  if (FCacheOrder.size() > kPaginasGuardadas) {
    FCache.erase(FCacheOrder.front());
    FCacheOrder.erase(FCacheOrder.begin());
  }
  return image;
}

void TPreviewer::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), kCorMesa);
  if (PageCount() == 0) return;
  const int dx = horizontalScrollBar()->value(), dy = verticalScrollBar()->value();
  const int viewWidth = viewport()->width();
  // Only the pages in sight are drawn, from the first whose foot is below the top of the view.
  const int first = static_cast<int>(std::lower_bound(FBottoms.begin(), FBottoms.end(), dy) - FBottoms.begin());
  for (int i = first; i < PageCount(); ++i) {
    const QSizeF size = PagePixels(i);
    const int top = FTops[i] - dy;
    // Pages are in top order, so once one starts below the view, none after it can show.
    if (top > viewport()->height()) break;
    // Pages narrower than the window stand in its middle.
    const double left = FWidth <= viewWidth ? (viewWidth - size.width()) / 2.0 : kMargemPaginas - dx;
    const QRectF rect(left, top, size.width(), size.height());
    // The dark rectangle offset by 3 pixels is drawn first, so the page covers all of it but a
    // shadow at its right and bottom.
    painter.fillRect(rect.translated(3, 3), QColor(0x50, 0x50, 0x50));
    painter.drawImage(rect, Picture(i));
  }
}

void TPreviewer::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The scroll ranges and page steps depend on the viewport size, so they are worked out again for
  // each resize.
  Layout();
  // Only a new size of the whole area changes a fit; a scroll bar coming or going does not.
  if (maximumViewportSize() != FEspacoAjustado) {
    FEspacoAjustado = maximumViewportSize();
    AplicarAjuste();
  }
  NotifyPage();
}

// The pixels are not moved: paintEvent positions every page from the scroll values, so a full
// repaint is enough.
void TPreviewer::scrollContentsBy(int, int) {
  viewport()->update();
  NotifyPage();
}

// ---- the thumbnails ------------------------------------------------------------------------------------

void TMiniaturasModel::SetDocument(std::shared_ptr<const report::TPrintDocument> ADocument) {
  // The reset makes attached views ask again for rowCount and the thumbnails; images of the old
  // document are dropped.
  beginResetModel();
  FDocument = std::move(ADocument);
  FCache.clear();
  FCacheOrder.clear();
  endResetModel();
}

int TMiniaturasModel::rowCount(const QModelIndex& parent) const {
  // A flat list: only the invisible root has rows, one per page.
  return parent.isValid() || !FDocument ? 0 : FDocument->PageCount();
}

// The cache is filled inside a const method. An invalid index, a missing document or a row past
// the last page gives an empty QVariant.
QVariant TMiniaturasModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !FDocument || index.row() >= FDocument->PageCount()) return {};
  const int page = index.row();
  switch (role) {
    case Qt::DisplayRole: return QString::number(page + 1);
    case Qt::ToolTipRole: return QStringLiteral("Página %1").arg(page + 1);
    case Qt::DecorationRole: {
      auto it = FCache.find(page);
      if (it != FCache.end()) return it->second;
      // A page W points wide spans W/72 inches, so drawing it at this dpi makes it kLargura pixels
      // wide whatever its paper.
      const double dpi = kLargura * 72.0 / FDocument->PageSize(page).width();
      QPixmap pixmap = QPixmap::fromImage(FDocument->PagePicture(page, dpi));
      // The thumbnails of the pages seen last stay; a report of thousands of pages never keeps them all.
      FCache[page] = pixmap;
      FCacheOrder.push_back(page);
      if (FCacheOrder.size() > kMiniaturasGuardadas) {
        FCache.erase(FCacheOrder.front());
        FCacheOrder.pop_front();
      }
      return pixmap;
    }
    default: return {};
  }
}

// ---- the window ----------------------------------------------------------------------------------------

TFCustomPreview* TFCustomPreview::Display(std::shared_ptr<report::IReport> AReport, QWidget* AParent,
                                          std::shared_ptr<IDialogs> ADialogs,
                                          std::shared_ptr<IReportDialogs> AReportDialogs) {
  // With a parent, the window becomes a child widget laid over the parent, follows its resizes
  // through eventFilter, and the call returns at once. With no parent, it is an application-modal
  // top-level window and the call blocks in a local loop until the window is destroyed.
  // WA_DeleteOnClose makes closing destroy it, which is why that path returns nullptr.
  auto* preview = new TFCustomPreview(std::move(AReport), AParent, std::move(ADialogs), std::move(AReportDialogs));
  preview->setAttribute(Qt::WA_DeleteOnClose);
  if (AParent) {
    // Over the whole of its owner, following its size.
    preview->setWindowFlags(Qt::Widget);
    preview->setGeometry(AParent->rect());
    AParent->installEventFilter(preview);
    preview->raise();
    preview->show();
    preview->setFocus();
    return preview;
  }
  preview->setWindowModality(Qt::ApplicationModal);
  preview->resize(1000, 720);
  QEventLoop loop;
  QObject::connect(preview, &QObject::destroyed, &loop, &QEventLoop::quit);
  preview->show();
  loop.exec();
  return nullptr;
}

// Missing dialog objects default to the Qt ones over this window. Both are wrapped in one
// TDialogosDaJanela, which serves as FDialogs and as FReportDialogs, so closeEvent can ask it
// whether a dialog is still open. CriarJanela must run before NovoDocumento, which uses the
// previewer and the thumbnail model.
TFCustomPreview::TFCustomPreview(std::shared_ptr<report::IReport> AReport, QWidget* AParent,
                                 std::shared_ptr<IDialogs> ADialogs, std::shared_ptr<IReportDialogs> AReportDialogs)
    : QWidget(AParent),
      FReport(std::move(AReport)) {
  FSource = FReport->PrintSource();
  FVazio = FReport->Vazio();
  if (!ADialogs) ADialogs = std::make_shared<TQtDialogs>(this);
  if (!AReportDialogs) AReportDialogs = std::make_shared<TQtReportDialogs>(this);
  FDialogosJanela = std::make_shared<TDialogosDaJanela>(std::move(ADialogs), std::move(AReportDialogs));
  FDialogs = FDialogosJanela;
  FReportDialogs = FDialogosJanela;
  setObjectName(QStringLiteral("TFCustomPreview"));
  // Over its owner nothing of the owner shows through.
  setAutoFillBackground(true);
  setWindowTitle(QStringLiteral("Pré-Visualizar"));
  CriarJanela();
  NovoDocumento();
  // Until the window is shown, as when a job runs.
  HabilitarAcoes(false);
  FImprimir->setEnabled(false);
  FExportarPdf->setEnabled(false);
}

TFCustomPreview::~TFCustomPreview() { EncerrarJobs(); }

// The printing thread is released before the PDF thread.
void TFCustomPreview::EncerrarJobs() {
  // Each waits for its job, which never waits for the window.
  FPrintingThread.reset();
  FPdfThread.reset();
}

// The icon is looked up by the caption. Each action also goes into FAcoes, where Acao finds it and
// CriarJanela names its toolbar button.
QAction* TFCustomPreview::NovaAcao(const QString& ACaption, bool ACheckable) {
  auto* action = new QAction(IconePreview(ACaption), ACaption, this);
  action->setToolTip(ACaption);
  action->setCheckable(ACheckable);
  FAcoes.push_back(action);
  return action;
}

// Linear search by caption; the first match wins, and nullptr means no action has that caption.
QAction* TFCustomPreview::Acao(const QString& ACaption) const {
  for (QAction* action : FAcoes)
    if (action->text() == ACaption) return action;
  return nullptr;
}

// ABanda indexes nomes, so the TBanda enumerators must keep this order. Only progress bands get
// Pagina, Barra and Cancelar; the others leave them unset, which PaginaBanda and ProgressoBanda
// test for. Progress bands have black text on a light background, the rest white text. Every band
// starts hidden.
void TFCustomPreview::CriarBanda(TBanda ABanda, const QString& ATexto, const char* ACor, bool AProgresso, bool AAbrir) {
  TPainelBanda& banda = FBandas[ABanda];
  banda.Frame = new QFrame(this);
  static const char* const nomes[] = {"pnlImprimindo", "pnlExportandoPdf", "pnlErroPdf",
                                      "pnlErroImpressao", "pnlImpressaoOk", "pnlPdfOk"};
  banda.Frame->setObjectName(QLatin1String(nomes[ABanda]));
  banda.Frame->setAutoFillBackground(true);
  banda.Frame->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; } QFrame#%1 QLabel { color: %3; }")
                                 .arg(QLatin1String(nomes[ABanda]), QLatin1String(ACor),
                                      AProgresso ? QStringLiteral("black") : QStringLiteral("white")));
  auto* layout = new QHBoxLayout(banda.Frame);
  layout->setContentsMargins(8, 4, 8, 4);
  banda.Texto = new QLabel(ATexto, banda.Frame);
  QFont bold = banda.Texto->font();
  bold.setBold(true);
  banda.Texto->setFont(bold);
  banda.Texto->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(banda.Texto);
  if (AProgresso) {
    banda.Pagina = new QLabel(QStringLiteral("Página 1 de 1"), banda.Frame);
    banda.Barra = new QProgressBar(banda.Frame);
    banda.Barra->setRange(0, 100);
    banda.Barra->setMinimumWidth(220);
    banda.Cancelar = new QPushButton(QStringLiteral("Cancelar"), banda.Frame);
    connect(banda.Cancelar, &QPushButton::clicked, this, [this, ABanda] { CancelarJob(ABanda); });
    layout->addWidget(banda.Pagina);
    layout->addWidget(banda.Barra, 1);
    layout->addWidget(banda.Cancelar);
  } else {
    layout->addStretch(1);
    if (AAbrir) {
      banda.Abrir = new QPushButton(QStringLiteral("Abrir arquivo gerado"), banda.Frame);
      connect(banda.Abrir, &QPushButton::clicked, this, [this] {
        // Opens the file chosen in the last PDF export.
        Protegido([this] { FReportDialogs->AbrirArquivo(FArquivoPdf); });
      });
      layout->addWidget(banda.Abrir);
    }
    banda.Fechar = new QPushButton(QStringLiteral("Fechar"), banda.Frame);
    // Hides only this band; the window stays open.
    connect(banda.Fechar, &QPushButton::clicked, banda.Frame, &QWidget::hide);
    layout->addWidget(banda.Fechar);
  }
  banda.Frame->hide();
}

void TFCustomPreview::CriarJanela() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  FToolBar = new QToolBar(this);
  FToolBar->setObjectName(QStringLiteral("tbPreview"));
  FToolBar->setIconSize(QSize(20, 20));
  FToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  FImprimir = NovaAcao(QStringLiteral("Imprimir"));
  FExportarPdf = NovaAcao(QStringLiteral("Exportar para PDF"));
  FExportarExcel = NovaAcao(QStringLiteral("Exportar para Excel"));
  FAmpliar = NovaAcao(QStringLiteral("Ampliar"));
  FReduzir = NovaAcao(QStringLiteral("Reduzir"));
  FZoom100 = NovaAcao(QStringLiteral("Zoom 100%"));
  FPaginaInteira = NovaAcao(QStringLiteral("Ver Página Inteira"));
  FAjustarLargura = NovaAcao(QStringLiteral("Ajustar à Largura da Página"));
  FMiniaturasAcao = NovaAcao(QStringLiteral("Exibir/Ocultar Miniaturas"), true);
  FLinhasGrid = NovaAcao(QStringLiteral("Exibir/Ocultar Linhas do Grid"), true);
  FTitulos = NovaAcao(QStringLiteral("Exibir/Ocultar Títulos"), true);
  FRecalcular = NovaAcao(QStringLiteral("Recalcular"));
  FPrimeira = NovaAcao(QStringLiteral("Primeira Página"));
  FAnterior = NovaAcao(QStringLiteral("Página Anterior"));
  FProxima = NovaAcao(QStringLiteral("Próxima Página"));
  FUltima = NovaAcao(QStringLiteral("Última Página"));
  FFechar = NovaAcao(QStringLiteral("Fechar"));

  FCaixaZoom = new QComboBox(FToolBar);
  FCaixaZoom->setObjectName(QStringLiteral("cbZoom"));
  FCaixaZoom->setToolTip(QStringLiteral("Zoom"));
  FCaixaZoom->setAccessibleName(QStringLiteral("Zoom"));
  FCaixaZoom->setEditable(true);
  // Read-only edit text lets MostrarZoom show any percentage, such as 121%, while the user can
  // only pick from the list.
  FCaixaZoom->lineEdit()->setReadOnly(true);
  FCaixaZoom->setInsertPolicy(QComboBox::NoInsert);
  // The order matters: the activated handler maps items 0 to 5 to fixed zooms and 6 to 8 to the
  // three fits.
  for (const char* item : {"25%", "50%", "75%", "100%", "150%", "200%", "Ajustar à Largura", "Ajustar à Altura",
                           "Página Inteira"})
    FCaixaZoom->addItem(QString::fromUtf8(item));
  FCaixaZoom->setMinimumContentsLength(14);

  FCaixaPagina = new QLineEdit(FToolBar);
  FCaixaPagina->setObjectName(QStringLiteral("edtPagina"));
  FCaixaPagina->setToolTip(QStringLiteral("Número da Página"));
  FCaixaPagina->setAccessibleName(QStringLiteral("Número da Página"));
  FCaixaPagina->setMaximumWidth(56);
  FCaixaPagina->setAlignment(Qt::AlignRight);
  FCaixaPagina->installEventFilter(this);
  // Placeholder until MostrarPagina writes the real page count.
  FRotuloPaginas = new QLabel(QStringLiteral("de %s"), FToolBar);
  FRotuloPaginas->setObjectName(QStringLiteral("lblPaginas"));
  FRotuloPaginas->setContentsMargins(4, 0, 4, 0);

  FToolBar->addAction(FImprimir);
  FToolBar->addSeparator();
  FToolBar->addAction(FExportarPdf);
  FToolBar->addAction(FExportarExcel);
  FToolBar->addSeparator();
  FToolBar->addAction(FAmpliar);
  FToolBar->addWidget(FCaixaZoom);
  FToolBar->addAction(FReduzir);
  FToolBar->addAction(FZoom100);
  FToolBar->addAction(FPaginaInteira);
  FToolBar->addAction(FAjustarLargura);
  FToolBar->addSeparator();
  FToolBar->addAction(FMiniaturasAcao);
  FToolBar->addAction(FLinhasGrid);
  FToolBar->addAction(FTitulos);
  FToolBar->addAction(FRecalcular);
  FToolBar->addSeparator();
  FToolBar->addAction(FPrimeira);
  FToolBar->addAction(FAnterior);
  FToolBar->addWidget(FCaixaPagina);
  FToolBar->addWidget(FRotuloPaginas);
  FToolBar->addAction(FProxima);
  FToolBar->addAction(FUltima);
  auto* espaco = new QWidget(FToolBar);
  espaco->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  FToolBar->addWidget(espaco);
  FToolBar->addAction(FFechar);
  for (QAction* action : FAcoes)
    if (auto* button = qobject_cast<QToolButton*>(FToolBar->widgetForAction(action))) {
      // Buttons are named "btn" plus their caption, which makes the names unique only while
      // captions are.
      button->setObjectName(QStringLiteral("btn") + action->text());
      button->setAccessibleName(action->text());
      // The two ends of the bar say what they do; the rest show their captions as hints.
      if (action == FImprimir || action == FFechar) button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
  layout->addWidget(FToolBar);

  CriarBanda(bdImprimindo, QStringLiteral("Imprimindo..."), "#D6D6D6", true);
  CriarBanda(bdExportandoPdf, QStringLiteral("Exportando para PDF...."), "#D6D6D6", true);
  CriarBanda(bdErroPdf, QString(), "#C9302C", false);
  CriarBanda(bdErroImpressao, QString(), "#C9302C", false);
  CriarBanda(bdImpressaoOk, QStringLiteral("Impressão finalizada com sucesso"), "#3C8D3C", false);
  CriarBanda(bdPdfOk, QStringLiteral("Arquivo PDF criado com sucesso"), "#3C8D3C", false, true);
  // The bands sit between the toolbar and the pages, in FBandas order.
  for (const TPainelBanda& banda : FBandas) layout->addWidget(banda.Frame);

  FSplitter = new QSplitter(Qt::Horizontal, this);
  FPainelLateral = new QWidget(FSplitter);
  FPainelLateral->setObjectName(QStringLiteral("pnlMiniaturas"));
  auto* lateral = new QVBoxLayout(FPainelLateral);
  lateral->setContentsMargins(0, 0, 0, 0);
  lateral->setSpacing(0);
  auto* titulo = new QLabel(QStringLiteral("  Miniaturas"), FPainelLateral);
  titulo->setStyleSheet(QStringLiteral("background: #808080; color: white; font-weight: bold; padding: 3px;"));
  lateral->addWidget(titulo);
  FMiniaturas = new QListView(FPainelLateral);
  FMiniaturas->setObjectName(QStringLiteral("lvMiniaturas"));
  FMiniaturas->setAccessibleName(QStringLiteral("Miniaturas"));
  FMiniaturas->setViewMode(QListView::IconMode);
  FMiniaturas->setFlow(QListView::TopToBottom);
  FMiniaturas->setWrapping(false);
  FMiniaturas->setMovement(QListView::Static);
  // Every page of a report has the same paper: the size of the first thumbnail is that of all, and the
  // list never draws every page of a long report to learn their sizes.
  FMiniaturas->setUniformItemSizes(true);
  FMiniaturas->setSpacing(6);
  // Room for a thumbnail one and a half times as tall as it is wide.
  FMiniaturas->setIconSize(QSize(TMiniaturasModel::kLargura, TMiniaturasModel::kLargura * 3 / 2));
  FMiniaturasModel = new TMiniaturasModel(FMiniaturas);
  FMiniaturas->setModel(FMiniaturasModel);
  lateral->addWidget(FMiniaturas, 1);
  FPainelLateral->setMinimumWidth(TMiniaturasModel::kLargura + 40);
  // Hidden until the "Exibir/Ocultar Miniaturas" action is checked.
  FPainelLateral->hide();
  FPreviewer = new TPreviewer(FSplitter);
  FSplitter->addWidget(FPainelLateral);
  FSplitter->addWidget(FPreviewer);
  // Index 1 is the previewer, so extra width goes to the pages.
  FSplitter->setStretchFactor(1, 1);
  layout->addWidget(FSplitter, 1);
  // The window's keys (Escape, the scrolling keys) reach it through the pages.
  setFocusProxy(FPreviewer);

  connect(FImprimir, &QAction::triggered, this, [this] { Imprimir(); });
  connect(FExportarPdf, &QAction::triggered, this, [this] { ExportarParaPDF(); });
  connect(FExportarExcel, &QAction::triggered, this, [this] { ExportarParaExcel(); });
  connect(FAmpliar, &QAction::triggered, this, [this] { FPreviewer->SetZoom(ZoomAmpliado(FPreviewer->Zoom())); });
  connect(FReduzir, &QAction::triggered, this, [this] { FPreviewer->SetZoom(ZoomReduzido(FPreviewer->Zoom())); });
  connect(FZoom100, &QAction::triggered, this, [this] { FPreviewer->SetZoom(1); });
  connect(FPaginaInteira, &QAction::triggered, this, [this] { FPreviewer->SetAjuste(TAjustePagina::PaginaInteira); });
  connect(FAjustarLargura, &QAction::triggered, this, [this] { FPreviewer->SetAjuste(TAjustePagina::Largura); });
  connect(FMiniaturasAcao, &QAction::toggled, this, [this](bool on) {
    FPainelLateral->setVisible(on);
    // The thumbnails take a narrow column; the pages keep the rest.
    const int lado = FPainelLateral->minimumWidth();
    if (on) FSplitter->setSizes({lado, std::max(1, FSplitter->width() - lado)});
  });
  connect(FLinhasGrid, &QAction::toggled, this,
          [this](bool on) { AplicarOpcaoPlanilha(&report::TPageSetup::PrintGridLines, on); });
  connect(FTitulos, &QAction::toggled, this,
          [this](bool on) { AplicarOpcaoPlanilha(&report::TPageSetup::PrintHeadings, on); });
  connect(FRecalcular, &QAction::triggered, this, [this] { Recalcular(); });
  connect(FPrimeira, &QAction::triggered, this, [this] { FPreviewer->GoToPage(1); });
  // Guarded so that page 1 does not ask GoToPage for page 0.
  connect(FAnterior, &QAction::triggered, this, [this] {
    if (FPreviewer->CurrentPage() > 1) FPreviewer->GoToPage(FPreviewer->CurrentPage() - 1);
  });
  connect(FProxima, &QAction::triggered, this, [this] {
    if (FPreviewer->CurrentPage() < FPreviewer->PageCount()) FPreviewer->GoToPage(FPreviewer->CurrentPage() + 1);
  });
  connect(FUltima, &QAction::triggered, this, [this] { FPreviewer->GoToPage(FPreviewer->PageCount()); });
  connect(FFechar, &QAction::triggered, this, &QWidget::close);
  connect(FCaixaZoom, qOverload<int>(&QComboBox::activated), this, [this](int item) {
    static const double zooms[] = {0.25, 0.5, 0.75, 1, 1.5, 2};
    if (item >= 0 && item < 6) FPreviewer->SetZoom(zooms[item]);
    else if (item == 6) FPreviewer->SetAjuste(TAjustePagina::Largura);
    else if (item == 7) FPreviewer->SetAjuste(TAjustePagina::Altura);
    else if (item == 8) FPreviewer->SetAjuste(TAjustePagina::PaginaInteira);
    // A fit with no pages changes no zoom and emits nothing, so the chosen item's text is replaced
    // here by the zoom actually in force.
    MostrarZoom(FPreviewer->Zoom());
  });
  connect(FPreviewer, &TPreviewer::ZoomChanged, this, [this](double zoom) { MostrarZoom(zoom); });
  connect(FPreviewer, &TPreviewer::CurrentPageChanged, this, [this](int page) { MostrarPagina(page); });
  connect(FMiniaturas, &QListView::clicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) FPreviewer->GoToPage(index.row() + 1);
  });
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // Fires only while focus is in this window or its children.
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
}

// A TReportBase's own clock gives the time stamped on the pages; any other report uses the current
// time.
vexo::xml::TDateTime TFCustomPreview::Agora() const {
  if (auto* base = dynamic_cast<report::TReportBase*>(FReport.get())) return base->Clock()->Now();
  return vexo::xml::Now();
}

// Empty when the report is not a TReportBase.
std::string TFCustomPreview::NomeArquivoRelatorio() const {
  if (auto* base = dynamic_cast<report::TReportBase*>(FReport.get())) return base->FileName();
  return {};
}

// Builds a fresh document from FSource, at the current time. The page is read before SetDocument,
// which starts back at the top, and is then restored. Only the file name part of the report's path
// is passed.
void TFCustomPreview::NovoDocumento() {
  const std::string nome = std::filesystem::path(NomeArquivoRelatorio()).filename().string();
  FDocument = std::make_shared<report::TPrintDocument>(FSource, Agora(), false, nome);
  const int page = FPreviewer->CurrentPage();
  FPreviewer->SetDocument(FDocument);
  FMiniaturasModel->SetDocument(FDocument);
  if (page > 1) FPreviewer->GoToPage(page);
  MostrarPagina(FPreviewer->CurrentPage());
  MostrarZoom(FPreviewer->Zoom());
}

void TFCustomPreview::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Only the first show enables the commands, balancing the constructor's HabilitarAcoes(false).
  if (FShown) return;
  FShown = true;
  for (const TPainelBanda& banda : FBandas) banda.Frame->hide();
  HabilitarAcoes(true);
  FImprimir->setEnabled(true);
  FExportarPdf->setEnabled(true);
  // Excel export does not depend on FVazio, unlike printing and PDF.
  FExportarExcel->setEnabled(true);
  AtualizarImprimirEPdf();
  setWindowTitle(QStringLiteral("Pré-Visualizar"));
  FPreviewer->Refresh();
}

void TFCustomPreview::closeEvent(QCloseEvent* event) {
  // A command of the window waits below for a dialog's answer, in the window's code: the window goes out of
  // sight now and goes once the dialog has returned.
  if (FDialogosJanela->Fechar([janela = QPointer<TFCustomPreview>(this)] {
        if (janela) janela->close();
      })) {
    event->ignore();
    hide();
    return;
  }
  // A job still running stops at its next page; the window goes only after it ended.
  if (FPrintingThread) FPrintingThread->Cancelar();
  if (FPdfThread) FPdfThread->Cancelar();
  EncerrarJobs();
  QWidget::closeEvent(event);
}

bool TFCustomPreview::eventFilter(QObject* watched, QEvent* event) {
  // Keeps an embedded window covering the whole of its parent.
  if (watched == parent() && event->type() == QEvent::Resize) {
    setGeometry(static_cast<QWidget*>(watched)->rect());
  } else if (watched == FCaixaPagina) {
    if (event->type() == QEvent::ShortcutOverride) {
      // Escape in the page box restores it rather than closing the window.
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Escape) {
        // Accepting the override stops the window's Escape shortcut, so the KeyPress below reaches
        // the page box.
        event->accept();
        return true;
      }
    } else if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        IrParaPaginaDigitada();
        return true;
      }
      if (key->key() == Qt::Key_Escape) {
        MostrarPagina(FPreviewer->CurrentPage());
        return true;
      }
    } else if (event->type() == QEvent::FocusOut) {
      // Leaving the box acts like Enter; the event still goes on to the box.
      IrParaPaginaDigitada();
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---- actions -------------------------------------------------------------------------------------------

void TFCustomPreview::HabilitarAcoes(bool AHabilitar) {
  // Calls nest: each false adds one to FDisabledCount, each true takes one away, never below zero,
  // and the actions come back on only when it reaches zero. FImprimir is not in the list; callers
  // set it themselves.
  if (AHabilitar) {
    FDisabledCount = std::max(0, FDisabledCount - 1);
    if (FDisabledCount > 0) return;
  } else {
    ++FDisabledCount;
  }
  for (QAction* action : {FExportarPdf, FExportarExcel, FAmpliar, FReduzir, FZoom100, FPaginaInteira, FAjustarLargura,
                          FMiniaturasAcao, FLinhasGrid, FTitulos, FRecalcular})
    action->setEnabled(AHabilitar);
  FCaixaZoom->setEnabled(AHabilitar);
  FCaixaPagina->setEnabled(AHabilitar);
  // Turning PDF export back on must not override an empty report.
  if (AHabilitar) AtualizarImprimirEPdf();
  // The page arrows are refreshed on both paths, since they also depend on the counter.
  AtualizarNavegacao();
}

// Only ever switches off; turning printing back on is left to the callers.
void TFCustomPreview::AtualizarImprimirEPdf() {
  // A report with nothing to print keeps printing and the PDF off.
  if (!FVazio) return;
  FImprimir->setEnabled(false);
  FExportarPdf->setEnabled(false);
}

void TFCustomPreview::AtualizarNavegacao() {
  // Any pending disable keeps all four arrows off. With one page, page 1 of 1 turns every arrow
  // off.
  const bool livre = FDisabledCount == 0;
  const int page = FPreviewer->CurrentPage(), pages = FPreviewer->PageCount();
  FPrimeira->setEnabled(livre && page > 1);
  FAnterior->setEnabled(livre && page > 1);
  FProxima->setEnabled(livre && page < pages);
  FUltima->setEnabled(livre && page < pages);
}

void TFCustomPreview::MostrarZoom(double AZoom) {
  // Rounded to a whole percent, e.g. 0.6004 shows "60%".
  FCaixaZoom->setEditText(QStringLiteral("%1%").arg(std::lround(AZoom * 100)));
}

void TFCustomPreview::MostrarPagina(int APagina) {
  FCaixaPagina->setText(QString::number(APagina));
  FRotuloPaginas->setText(QStringLiteral("de %1").arg(FPreviewer->PageCount()));
  // max keeps the row at zero or above when the page is 0 in an empty report.
  FMiniaturas->setCurrentIndex(FMiniaturasModel->index(std::max(0, APagina - 1), 0));
  AtualizarNavegacao();
}

void TFCustomPreview::IrParaPaginaDigitada() {
  bool ok = false;
  // Text that is not a number leaves the view where it was; in every case the box is rewritten
  // with the page in sight.
  const int page = FCaixaPagina->text().trimmed().toInt(&ok);
  if (ok) FPreviewer->GoToPage(page);
  MostrarPagina(FPreviewer->CurrentPage());
}

// AOpcao picks which TPageSetup flag to set. The source changes and the document is rebuilt;
// Protegido reports any failure.
void TFCustomPreview::AplicarOpcaoPlanilha(bool report::TPageSetup::*AOpcao, bool AValor) {
  Protegido([&] {
    FSource->SetPrintOption(AOpcao, AValor);
    NovoDocumento();
  });
}

void TFCustomPreview::Recalcular() {
  // The templates hold no formulas: recalculating lays the pages out and draws them again, at this time.
  Protegido([this] { NovoDocumento(); });
}

// ---- jobs ----------------------------------------------------------------------------------------------

bool TFCustomPreview::Imprimindo() const { return FPrintingThread && FPrintingThread->isRunning(); }
// True only while the thread object exists and still runs.
bool TFCustomPreview::ExportandoPdf() const { return FPdfThread && FPdfThread->isRunning(); }

// Read the bands' visible state. Bands without a page label or bar give an empty text and 0.
QString TFCustomPreview::TextoBanda(TBanda ABanda) const { return FBandas[ABanda].Texto->text(); }
QString TFCustomPreview::PaginaBanda(TBanda ABanda) const {
  return FBandas[ABanda].Pagina ? FBandas[ABanda].Pagina->text() : QString();
}
int TFCustomPreview::ProgressoBanda(TBanda ABanda) const {
  return FBandas[ABanda].Barra ? FBandas[ABanda].Barra->value() : 0;
}

// The isEnabled check stops a second print while one runs. Example: pages 3 to 5 give primeira 3
// and quantas 3; the whole report gives 1 and -1. The printer's ownership passes to the job.
void TFCustomPreview::Imprimir() {
  Protegido([this] {
    if (FVazio || !FImprimir->isEnabled()) return;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(QStringLiteral("QuelvarTISS"));
    const std::optional<TEscolhaImpressao> escolha = FReportDialogs->Imprimir(*printer, FDocument->PageCount());
    if (!escolha) return;
    TLogManager::ReportImprimir(FReport->Name());
    const int primeira = escolha->Intervalo ? escolha->PrimeiraPagina : 1;
    const int quantas = escolha->Intervalo ? escolha->UltimaPagina - escolha->PrimeiraPagina + 1 : -1;
    IniciarJob(bdImprimindo, {}, std::move(printer), primeira, quantas);
  });
}

void TFCustomPreview::ExportarParaPDF() {
  Protegido([this] {
    if (FVazio || !FExportarPdf->isEnabled()) return;
    const std::optional<std::string> arquivo = EscolherArquivoPdf(*FDialogs, NomeArquivoRelatorio());
    if (!arquivo) return;
    TLogManager::ReportExportarParaPDF(FReport->Name());
    // Kept for the band's "Abrir arquivo gerado" button.
    FArquivoPdf = *arquivo;
    IniciarJob(bdExportandoPdf, *arquivo, nullptr, 1, -1);
  });
}

// ABanda must be a progress band, since its bar, label and cancel button are used. The callbacks
// hold a QPointer, so a window already destroyed is skipped. The previous thread object of the
// same kind is released before the new one is made. Result bands left from the last job of that
// kind are hidden.
void TFCustomPreview::IniciarJob(TBanda ABanda, const std::string& AArquivo, std::unique_ptr<QPrinter> APrinter,
                                 int APrimeira, int AQuantas) {
  const bool impressao = ABanda == bdImprimindo;
  TPainelBanda& banda = FBandas[ABanda];
  banda.Barra->setValue(0);
  banda.Pagina->setText(QStringLiteral("Inicializando"));
  HabilitarAcoes(false);
  FImprimir->setEnabled(false);
  banda.Cancelar->setEnabled(true);
  banda.Cancelar->setText(QStringLiteral("Cancelar"));
  FBandas[impressao ? bdImpressaoOk : bdPdfOk].Frame->hide();
  FBandas[impressao ? bdErroImpressao : bdErroPdf].Frame->hide();
  banda.Frame->show();

  QPointer<TFCustomPreview> janela(this);
  auto progresso = [janela, ABanda](int percent, const QString& texto) {
    if (!janela) return;
    janela->FBandas[ABanda].Barra->setValue(percent);
    janela->FBandas[ABanda].Pagina->setText(texto);
  };
  auto fim = [janela, ABanda](bool sucesso, const QString& mensagem) {
    if (janela) janela->FimDoJob(ABanda, sucesso, mensagem);
  };
  const std::string nome = std::filesystem::path(NomeArquivoRelatorio()).filename().string();
  if (impressao) {
    FPrintingThread.reset();
    FPrintingThread = std::make_unique<report::TPrintingThread>(this, FSource, progresso, fim, std::move(APrinter),
                                                                false, Agora(), APrimeira, AQuantas, nome);
    FPrintingThread->start();
  } else {
    FPdfThread.reset();
    FPdfThread = std::make_unique<report::TPdfThread>(this, FSource, progresso, fim, AArquivo, false, Agora(), nome);
    FPdfThread->start();
  }
}

// Hides the progress band and shows the success or error band of that kind. HabilitarAcoes(true)
// balances the disable made in IniciarJob, and printing comes back only for a report with pages.
void TFCustomPreview::FimDoJob(TBanda ABanda, bool ASucesso, const QString& AMensagem) {
  const bool impressao = ABanda == bdImprimindo;
  FBandas[ABanda].Frame->hide();
  if (ASucesso) {
    FBandas[impressao ? bdImpressaoOk : bdPdfOk].Frame->show();
  } else {
    const TBanda erro = impressao ? bdErroImpressao : bdErroPdf;
    FBandas[erro].Texto->setText((impressao ? QStringLiteral("Erro ao imprimir: ")
                                            : QStringLiteral("Erro ao exportar para PDF: ")) +
                                 AMensagem);
    FBandas[erro].Frame->show();
  }
  HabilitarAcoes(true);
  FImprimir->setEnabled(!FVazio);
}

// A running job is asked to stop and its button is locked at "Cancelando..."; the band then goes
// away through the finish callback. With no running job, the band is just hidden.
void TFCustomPreview::CancelarJob(TBanda ABanda) {
  report::TProgressThread* thread = FPdfThread.get();
  if (ABanda == bdImprimindo) thread = FPrintingThread.get();
  TPainelBanda& banda = FBandas[ABanda];
  if (thread && thread->isRunning()) {
    banda.Cancelar->setEnabled(false);
    banda.Cancelar->setText(QStringLiteral("Cancelando..."));
    thread->Cancelar();
  } else {
    banda.Frame->hide();
  }
}

// Runs on the window's own thread with no band or progress, then offers to open the file written.
void TFCustomPreview::ExportarParaExcel() {
  Protegido([this] {
    if (!FExportarExcel->isEnabled()) return;
    const std::optional<std::string> arquivo = EscolherArquivoExcel(*FDialogs, NomeArquivoRelatorio());
    if (!arquivo) return;
    TLogManager::ReportExportarParaExcel(FReport->Name());
    FReport->ExportToExcel(*arquivo);
    OferecerAbrirArquivo(*FDialogs, *FReportDialogs, *arquivo);
  });
}

// Every command runs through ExecutarProtegido with this window's dialogs.
void TFCustomPreview::Protegido(const std::function<void()>& ACommand) { ExecutarProtegido(*FDialogs, ACommand); }

}  // namespace quelvar
