/*
 * Shows the lists of guides in grids. TListaGuiasModel holds no rows of its own: it asks callbacks
 * for the row count and for each cell, takes its columns and fields from a TLayoutLista, and wraps
 * every change to the underlying lists in a model reset. TGradeGuias is a table view with two
 * custom headers. TCabecalhoBandas paints a row of band captions above the column headers and
 * moves back any column move that would split a band. TIndicadorLinhas marks the current row, or
 * shows a check box for each row. The two page widgets build tool bars and grids around the same
 * lists and pass clicks on as signals; the monitoring page shows the current guide's procedures in
 * a second grid.
 */
#include "app/gui/listaguias.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace quelvar {
namespace {

// Esquerda, and any value the switch does not list, end up left aligned.
Qt::Alignment Alinhamento(TAlinhamento AAlinhamento) {
  switch (AAlinhamento) {
    case TAlinhamento::Centro: return Qt::AlignCenter;
    case TAlinhamento::Direita: return Qt::AlignRight | Qt::AlignVCenter;
    case TAlinhamento::Esquerda: break;
  }
  return Qt::AlignLeft | Qt::AlignVCenter;
}

// The accessible name repeats the text, and the object name lets code find the button.
QToolButton* BotaoFerramenta(QWidget* parent, const QString& texto, QStyle::StandardPixmap icone, const char* nome) {
  auto* botao = new QToolButton(parent);
  botao->setObjectName(QLatin1String(nome));
  botao->setText(texto);
  botao->setAccessibleName(texto);
  botao->setIcon(parent->style()->standardIcon(icone));
  botao->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  botao->setAutoRaise(true);
  return botao;
}

// Callers cast this widget's layout back to QHBoxLayout, which holds only because it is created
// here.
QWidget* Barra(QWidget* parent, const char* nome) {
  auto* barra = new QWidget(parent);
  barra->setObjectName(QLatin1String(nome));
  auto* layout = new QHBoxLayout(barra);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  return barra;
}

}  // namespace

// ---- the table model -----------------------------------------------------------------------------------

TListaGuiasModel::TListaGuiasModel(const TLayoutLista& ALayout, TContarLinhas ALinhas, TLerCelula ACelula,
                                   QObject* parent)
    : QAbstractTableModel(parent),
      FLayout(ALayout),
      FLinhas(std::move(ALinhas)),
      FCelula(std::move(ACelula)),
      FCampoOrdem(ALayout.IndiceCampo("Ordem")) {}

// beginResetModel comes before the change and endResetModel after it, even when the change throws,
// so the attached views never wait for an end that does not come. The exception is then rethrown.
// A null change is just a reset.
void TListaGuiasModel::Alterar(const std::function<void()>& AAlteracao) {
  beginResetModel();
  try {
    if (AAlteracao) AAlteracao();
  } catch (...) {
    endResetModel();
    throw;
  }
  endResetModel();
}

// Reads the layout's key field. It returns -1 when the row is out of range or the cell does not
// hold an int64.
int64_t TListaGuiasModel::NodeId(int ALinha) const {
  if (ALinha < 0 || ALinha >= rowCount()) return -1;
  const TCelula celula = FCelula(ALinha, FLayout.CampoChave);
  const auto* id = std::get_if<int64_t>(&celula);
  return id ? *id : -1;
}

// Returns 0 when the layout has no "Ordem" field (FCampoOrdem is then -1), when the row is out of
// range, or when the cell is not an integer. The int64 is narrowed to int32.
int32_t TListaGuiasModel::Ordem(int ALinha) const {
  if (FCampoOrdem < 0 || ALinha < 0 || ALinha >= rowCount()) return 0;
  const TCelula celula = FCelula(ALinha, FCampoOrdem);
  const auto* ordem = std::get_if<int64_t>(&celula);
  return ordem ? static_cast<int32_t>(*ordem) : 0;
}

int TListaGuiasModel::rowCount(const QModelIndex& parent) const {
  // A child index gets 0 rows because the table is flat. A missing count callback also gives 0.
  return parent.isValid() || !FLinhas ? 0 : FLinhas();
}

int TListaGuiasModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(FLayout.Colunas.size());
}

// A column leads to its field through Colunas[].Campo, so the column order can differ from the
// field order. Each call asks FCelula again; nothing is cached.
QVariant TListaGuiasModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  const int campo = FLayout.Colunas[static_cast<size_t>(index.column())].Campo;
  const TCampoLista& definicao = FLayout.Campos[static_cast<size_t>(campo)];
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(TextoCelula(FCelula(index.row(), campo), definicao));
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Alinhamento(definicao.Alinhamento));
    default:
      return {};
  }
}

QVariant TListaGuiasModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  const TColunaLista& coluna = FLayout.Colunas[static_cast<size_t>(section)];
  const TCampoLista& campo = FLayout.Campos[static_cast<size_t>(coluna.Campo)];
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromUtf8(coluna.Cabecalho);
    case Qt::ToolTipRole:
      // The longer header, or the field's label when the column has a shorter header of its own.
      if (*coluna.CabecalhoAlternativo) return QString::fromUtf8(coluna.CabecalhoAlternativo);
      // Example: a column whose header equals its field's label gets no tooltip here, and neither
      // does one whose label equals the field's name.
      if (std::string_view(campo.Rotulo) != coluna.Cabecalho && std::string_view(campo.Rotulo) != campo.Nome)
        return QString::fromUtf8(campo.Rotulo);
      return {};
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    default:
      return {};
  }
}

Qt::ItemFlags TListaGuiasModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Cells can be selected but never edited.
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// ---- the banded header ---------------------------------------------------------------------------------

TCabecalhoBandas::TCabecalhoBandas(const TLayoutLista& ALayout, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), FLayout(ALayout) {
  setSectionsMovable(true);
  setSectionsClickable(true);
  setHighlightSections(false);
  setDefaultAlignment(Qt::AlignCenter);
  // Each move is checked by AoMoverColuna, which may move the column back.
  connect(this, &QHeaderView::sectionMoved, this,
          [this](int logica, int de, int para) { AoMoverColuna(logica, de, para); });
  // A column that changes width moves its band's caption, which also spans the columns left of it.
  connect(this, &QHeaderView::sectionResized, this, [this] { viewport()->update(); });
}

int TCabecalhoBandas::AlturaBandas() const {
  // Zero when the layout has no bands, so the header then looks like a plain one. Otherwise the
  // band row is one line of text plus 8 pixels.
  return FLayout.Bandas.empty() ? 0 : fontMetrics().height() + 8;
}

QSize TCabecalhoBandas::sizeHint() const {
  QSize tamanho = QHeaderView::sizeHint();
  tamanho.setHeight(tamanho.height() + AlturaBandas());
  return tamanho;
}

// The union of the band's columns in viewport coordinates, skipping hidden columns and any index
// past count. Because it takes the minimum start and maximum end, column moves within the band are
// handled. Example: columns 2 and 4 showing at 100 and 150, each 50 wide, give x 100 and width
// 100. All hidden gives an empty rect.
QRect TCabecalhoBandas::RetanguloBanda(int ABanda) const {
  if (ABanda < 0 || ABanda >= static_cast<int>(FLayout.Bandas.size())) return {};
  const TBandaLista& banda = FLayout.Bandas[static_cast<size_t>(ABanda)];
  int esquerda = 0, direita = 0;
  bool alguma = false;
  for (int coluna = banda.PrimeiraColuna; coluna < banda.PrimeiraColuna + banda.Colunas; ++coluna) {
    if (coluna >= count() || isSectionHidden(coluna)) continue;
    const int inicio = sectionViewportPosition(coluna);
    const int fim = inicio + sectionSize(coluna);
    esquerda = alguma ? std::min(esquerda, inicio) : inicio;
    direita = alguma ? std::max(direita, fim) : fim;
    alguma = true;
  }
  if (!alguma || direita <= esquerda) return {};
  return QRect(esquerda, 0, direita - esquerda, AlturaBandas());
}

void TCabecalhoBandas::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  // The column's own header takes the part below the bands.
  QHeaderView::paintSection(painter, rect.adjusted(0, AlturaBandas(), 0, 0), logicalIndex);
}

QStyleOptionHeader TCabecalhoBandas::OpcaoBanda(int ABanda) const {
  QStyleOptionHeader opcao;
  initStyleOption(&opcao);
  // A band scrolled in part out of sight keeps its caption over the part that shows; its borders at the
  // edges of the header stay out of sight.
  const QRect visivel = viewport()->rect();
  // The viewport is widened by 2 pixels on each side, so the border of a band cut off at an edge
  // falls outside the drawn area.
  opcao.rect = RetanguloBanda(ABanda).intersected(visivel.adjusted(-2, 0, 2, 0));
  if (opcao.rect.isEmpty()) return opcao;
  QFont negrito = font();
  negrito.setBold(true);
  opcao.fontMetrics = QFontMetrics(negrito, viewport());
  opcao.section = ABanda;
  opcao.textAlignment = Qt::AlignCenter;
  opcao.position = QStyleOptionHeader::Middle;
  // The style centres the caption in its label's rect: what is wider than the part of that rect in sight
  // would be cut on both sides, so it is cut at its end, where "…" says so.
  const QRect rotulo = style()->subElementRect(QStyle::SE_HeaderLabel, &opcao, this);
  // fora is how far the label rect reaches past the viewport on the side it sticks out most. The
  // width is reduced by twice that so the centred text stays in sight: a 120-wide label that is 2
  // pixels out leaves 116 for the text.
  const int fora = std::max({0, visivel.left() - rotulo.left(), rotulo.right() - visivel.right()});
  const int largura = std::max(0, rotulo.width() - 2 * fora);
  opcao.text = opcao.fontMetrics.elidedText(QString::fromUtf8(FLayout.Bandas[static_cast<size_t>(ABanda)].Titulo),
                                            Qt::ElideRight, largura);
  return opcao;
}

// The base class paints the sections first, leaving the band row blank, and the bands are drawn
// over that row in bold. Each drawControl runs inside save/restore so one band's painter state
// does not carry over to the next.
void TCabecalhoBandas::paintEvent(QPaintEvent* event) {
  QHeaderView::paintEvent(event);
  if (FLayout.Bandas.empty()) return;
  QPainter painter(viewport());
  QFont negrito = font();
  negrito.setBold(true);
  painter.setFont(negrito);
  for (int i = 0; i < static_cast<int>(FLayout.Bandas.size()); ++i) {
    const QStyleOptionHeader opcao = OpcaoBanda(i);
    if (opcao.rect.isEmpty()) continue;
    painter.save();
    style()->drawControl(QStyle::CE_Header, &opcao, &painter, this);
    painter.restore();
  }
}

// The band row neither moves nor resizes columns.
void TCabecalhoBandas::mousePressEvent(QMouseEvent* event) {
  // The press is accepted and not passed on, so a press in the band row starts no move, resize or
  // sort.
  if (event->position().y() < AlturaBandas()) {
    event->accept();
    return;
  }
  QHeaderView::mousePressEvent(event);
}

void TCabecalhoBandas::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->position().y() < AlturaBandas()) {
    event->accept();
    return;
  }
  QHeaderView::mouseDoubleClickEvent(event);
}

void TCabecalhoBandas::mouseMoveEvent(QMouseEvent* event) {
  // This applies only with no button held, so a drag that started below keeps working when it
  // enters the band row. unsetCursor drops a resize cursor left from the section edges.
  if (event->buttons() == Qt::NoButton && event->position().y() < AlturaBandas()) {
    unsetCursor();
    event->accept();
    return;
  }
  QHeaderView::mouseMoveEvent(event);
}

// A band is contiguous when the visual positions of its columns span exactly Colunas places.
// Example: a band of 3 at visual 4, 5 and 7 gives 7 - 4 + 1 = 4, not 3, so the result is false. A
// band with no columns present (maior stays -1) passes.
bool TCabecalhoBandas::BandasContiguas() const {
  for (const TBandaLista& banda : FLayout.Bandas) {
    int menor = count(), maior = -1;
    for (int coluna = banda.PrimeiraColuna; coluna < banda.PrimeiraColuna + banda.Colunas && coluna < count();
         ++coluna) {
      menor = std::min(menor, visualIndex(coluna));
      maior = std::max(maior, visualIndex(coluna));
    }
    if (maior >= 0 && maior - menor + 1 != banda.Colunas) return false;
  }
  return true;
}

// Moving the section from APara back to ADe fires sectionMoved again. FDesfazendo makes that
// second call return at once instead of recursing.
void TCabecalhoBandas::AoMoverColuna(int, int ADe, int APara) {
  if (FDesfazendo || BandasContiguas()) return;
  FDesfazendo = true;
  moveSection(APara, ADe);
  FDesfazendo = false;
}

// ---- the row indicator ---------------------------------------------------------------------------------

TIndicadorLinhas::TIndicadorLinhas(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
  // Every row has the fixed default height that TGradeGuias sets.
  setSectionResizeMode(QHeaderView::Fixed);
  setSectionsClickable(true);
  setHighlightSections(false);
}

// Only triggers a repaint; paintSection reads FCaixas.
void TIndicadorLinhas::DefinirCaixasDeSelecao(bool AVisiveis) {
  FCaixas = AVisiveis;
  viewport()->update();
}

QSize TIndicadorLinhas::sizeHint() const {
  QSize tamanho = QHeaderView::sizeHint();
  // The width is a check box plus 10 pixels, which also leaves room for the arrow.
  tamanho.setWidth(style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + 10);
  return tamanho;
}

void TIndicadorLinhas::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  QStyleOptionHeader fundo;
  initStyleOption(&fundo);
  fundo.rect = rect;
  fundo.section = logicalIndex;
  // The header's drawing leaves the painter clipped to what clipping it found, none here: it must not
  // touch the painter the marks are drawn with.
  painter->save();
  style()->drawControl(QStyle::CE_Header, &fundo, painter, this);
  painter->restore();
  // Without a selection model only the background is drawn. Check boxes follow row selection;
  // otherwise the arrow marks only the current row.
  QItemSelectionModel* selecao = selectionModel();
  if (!selecao) return;
  if (FCaixas) {
    QStyleOptionButton caixa;
    caixa.initFrom(this);
    const int lado = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
    caixa.rect = QRect(rect.center().x() - lado / 2, rect.center().y() - lado / 2, lado, lado);
    caixa.state = QStyle::State_Enabled |
                  (selecao->isRowSelected(logicalIndex, QModelIndex()) ? QStyle::State_On : QStyle::State_Off);
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &caixa, painter, this);
  } else if (selecao->currentIndex().isValid() && selecao->currentIndex().row() == logicalIndex) {
    QStyleOption seta;
    seta.initFrom(this);
    seta.rect = rect.adjusted(3, 2, -3, -2);
    style()->drawPrimitive(QStyle::PE_IndicatorArrowRight, &seta, painter, this);
  }
}

// ---- the grid ------------------------------------------------------------------------------------------

TGradeGuias::TGradeGuias(TListaGuiasModel* AModel, QWidget* parent)
    : QTableView(parent),
      FModelo(AModel),
      FCabecalho(new TCabecalhoBandas(AModel->Layout(), this)),
      FIndicador(new TIndicadorLinhas(this)) {
  setHorizontalHeader(FCabecalho);
  setVerticalHeader(FIndicador);
  // The connections below come after setModel because the view's selection model exists only from
  // then on.
  setModel(FModelo);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  setTextElideMode(Qt::ElideRight);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // The font height plus 6 serves as both the minimum and the default row height, and the
  // indicator's rows are fixed at it.
  const int altura = fontMetrics().height() + 6;
  FIndicador->setMinimumSectionSize(altura);
  FIndicador->setDefaultSectionSize(altura);
  FCabecalho->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FCabecalho, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) { MenuColunas(pos); });
  auto atualizarIndicador = [this] { FIndicador->viewport()->update(); };
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, atualizarIndicador);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, atualizarIndicador);
  AjustarLarguras();
}

// The width of N '0' characters plus 12, where N depends on the field's type (text uses its
// Tamanho clamped to 2..45). The result is never narrower than the header text plus 20. Example: a
// 10-character date at 7 pixels per digit is 82, so a header 100 wide wins with 120.
int TGradeGuias::LarguraColuna(int AColuna) const {
  const TLayoutLista& layout = FModelo->Layout();
  const TColunaLista& coluna = layout.Colunas[static_cast<size_t>(AColuna)];
  const TCampoLista& campo = layout.Campos[static_cast<size_t>(coluna.Campo)];
  int caracteres = 6;
  switch (campo.Tipo) {
    case TTipoCampo::Texto: caracteres = std::clamp(campo.Tamanho, 2, 45); break;
    case TTipoCampo::Data: caracteres = 10; break;
    case TTipoCampo::Numero: caracteres = 12; break;
    case TTipoCampo::Inteiro: caracteres = 6; break;
  }
  const QFontMetrics conteudo(font());
  QFont negrito = FCabecalho->font();
  const QFontMetrics cabecalho(negrito);
  const int largura = conteudo.horizontalAdvance(QString(caracteres, QLatin1Char('0'))) + 12;
  const int titulo = cabecalho.horizontalAdvance(QString::fromUtf8(coluna.Cabecalho)) + 20;
  return std::max(largura, titulo);
}

void TGradeGuias::AjustarLarguras() {
  for (int coluna = 0; coluna < FModelo->columnCount(); ++coluna) FCabecalho->resizeSection(coluna, LarguraColuna(coluna));
}

void TGradeGuias::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  // The header moves its pixels along, but a band's caption is centred on the part of the band in sight:
  // drawn anew over the whole width, so that nothing of the old one stays beside it.
  if (dx != 0) FCabecalho->viewport()->update();
}

void TGradeGuias::DefinirBandaVisivel(int ABanda, bool AVisivel) {
  const auto& bandas = FModelo->Layout().Bandas;
  // An out-of-range band is ignored. Every column of the band is hidden or shown together.
  if (ABanda < 0 || ABanda >= static_cast<int>(bandas.size())) return;
  const TBandaLista& banda = bandas[static_cast<size_t>(ABanda)];
  for (int coluna = banda.PrimeiraColuna; coluna < banda.PrimeiraColuna + banda.Colunas; ++coluna)
    setColumnHidden(coluna, !AVisivel);
}

bool TGradeGuias::BandaVisivel(int ABanda) const {
  const auto& bandas = FModelo->Layout().Bandas;
  // A band counts as shown while any one of its columns shows.
  if (ABanda < 0 || ABanda >= static_cast<int>(bandas.size())) return false;
  const TBandaLista& banda = bandas[static_cast<size_t>(ABanda)];
  for (int coluna = banda.PrimeiraColuna; coluna < banda.PrimeiraColuna + banda.Colunas; ++coluna)
    if (!isColumnHidden(coluna)) return true;
  return false;
}

// The quick customisation: every column of a band on show, checked while it shows. The last column on show
// stays.
void TGradeGuias::MenuColunas(const QPoint& APos) {
  const TLayoutLista& layout = FModelo->Layout();
  QMenu menu(this);
  int visiveis = 0;
  for (int coluna = 0; coluna < FModelo->columnCount(); ++coluna)
    if (!isColumnHidden(coluna)) ++visiveis;
  // Columns are listed in their on-screen order. Columns of a hidden band are left out; columns in
  // no band (banda < 0) are always listed.
  for (int visual = 0; visual < FCabecalho->count(); ++visual) {
    const int coluna = FCabecalho->logicalIndex(visual);
    const int banda = layout.BandaDaColuna(coluna);
    if (banda >= 0 && !BandaVisivel(banda)) continue;
    QAction* acao = menu.addAction(QString::fromUtf8(layout.Colunas[static_cast<size_t>(coluna)].Cabecalho));
    acao->setCheckable(true);
    acao->setChecked(!isColumnHidden(coluna));
    // The only column still showing cannot be unchecked. visiveis is counted once, when the menu
    // is built.
    acao->setEnabled(isColumnHidden(coluna) || visiveis > 1);
    connect(acao, &QAction::toggled, this, [this, coluna](bool mostrar) { setColumnHidden(coluna, !mostrar); });
  }
  menu.exec(FCabecalho->mapToGlobal(APos));
}

void TGradeGuias::DefinirSelecaoMultipla(bool ALigada) {
  // The current row is read before clearSelection, so that it can be focused again when returning
  // to single selection.
  const int atual = LinhaAtual();
  clearSelection();
  setSelectionMode(ALigada ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
  FIndicador->DefinirCaixasDeSelecao(ALigada);
  // Browsing again, the focused row is the selected one; selecting starts with none checked.
  if (!ALigada) FocarLinha(atual);
}

int TGradeGuias::LinhaAtual() const {
  const QModelIndex atual = currentIndex();
  return atual.isValid() ? atual.row() : -1;
}

// Rows out of range are ignored, which includes row 0 of an empty list. The current column is kept
// unless there is none or it is hidden; then the first visible column in on-screen order is used,
// or 0 if none is visible.
void TGradeGuias::FocarLinha(int ALinha) {
  if (ALinha < 0 || ALinha >= FModelo->rowCount()) return;
  int coluna = currentIndex().isValid() ? currentIndex().column() : -1;
  if (coluna < 0 || isColumnHidden(coluna)) {
    coluna = 0;
    for (int visual = 0; visual < FCabecalho->count(); ++visual) {
      if (!FCabecalho->isSectionHidden(FCabecalho->logicalIndex(visual))) {
        coluna = FCabecalho->logicalIndex(visual);
        break;
      }
    }
  }
  const QModelIndex indice = FModelo->index(ALinha, coluna);
  if (selectionMode() == QAbstractItemView::MultiSelection) {
    // In multiple selection, NoUpdate only moves the focus, so no row gets checked. In single
    // selection the row is selected as well.
    selectionModel()->setCurrentIndex(indice, QItemSelectionModel::NoUpdate);
  } else {
    selectionModel()->setCurrentIndex(indice, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  scrollTo(indice);
}

std::vector<int64_t> TGradeGuias::NodeIdsSelecionados() const {
  std::vector<int> linhas;
  for (const QModelIndex& indice : selectionModel()->selectedRows()) linhas.push_back(indice.row());
  // Sorting by row gives ids in top-to-bottom order, whatever the order the rows were checked in.
  // A row whose key is not an int64 gives -1.
  std::sort(linhas.begin(), linhas.end());
  std::vector<int64_t> ids;
  ids.reserve(linhas.size());
  for (int linha : linhas) ids.push_back(FModelo->NodeId(linha));
  return ids;
}

// ---- the tabs ------------------------------------------------------------------------------------------

QToolButton* CriarBotaoListagem(QWidget* parent, const char* ADica, std::array<QAction*, 3>& AAcoes) {
  auto* botao = new QToolButton(parent);
  botao->setObjectName(QStringLiteral("btnListagem"));
  botao->setToolTip(QString::fromUtf8(ADica));
  botao->setAccessibleName(QString::fromUtf8(ADica));
  botao->setIcon(parent->style()->standardIcon(QStyle::SP_FileDialogListView));
  botao->setAutoRaise(true);
  botao->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(botao);
  menu->setObjectName(QStringLiteral("menuListagem"));
  size_t comando = 0;
  // Empty entries in kMenuListagem become separators and use no slot. The other entries fill
  // AAcoes in order, and AAcoes has room for three.
  for (const char* texto : kMenuListagem) {
    if (!*texto) {
      menu->addSeparator();
      continue;
    }
    AAcoes[comando++] = menu->addAction(QString::fromUtf8(texto));
  }
  botao->setMenu(menu);
  return botao;
}

TPaginaGuiasTiss::TPaginaGuiasTiss(const TListasGuias& AListas, QWidget* parent)
    : QWidget(parent), FListas(AListas) {
  setObjectName(QStringLiteral("tabGuiasTiss"));
  // Both callbacks read FListas on every call, so a change to the guides only shows up through
  // Atualizar's reset.
  FModelo = new TListaGuiasModel(
      LayoutGuiasTiss(), [this] { return static_cast<int>(FListas.GuiasTiss.size()); },
      [this](int linha, int campo) { return Celula(FListas.GuiasTiss[static_cast<size_t>(linha)], campo); }, this);

  FBarraGuias = Barra(this, "barGuias");
  FEditar = BotaoFerramenta(FBarraGuias, QString::fromUtf8(kEditarGuia), QStyle::SP_FileDialogContentsView,
                            "btnEditarGuia");
  FSelecionar = BotaoFerramenta(FBarraGuias, QString::fromUtf8(kSelecionarGuiasParaExclusao),
                                QStyle::SP_TrashIcon, "btnSelecionarGuias");
  FFormularios = new QToolButton(FBarraGuias);
  FFormularios->setObjectName(QStringLiteral("btnFormularios"));
  FFormularios->setToolTip(QString::fromUtf8(kDicaBotaoFormularios));
  FFormularios->setAccessibleName(QString::fromUtf8(kDicaBotaoFormularios));
  FFormularios->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
  FFormularios->setAutoRaise(true);
  FFormularios->setPopupMode(QToolButton::InstantPopup);
  FMenuFormularios = new QMenu(FFormularios);
  FMenuFormularios->setObjectName(QStringLiteral("menuFormularios"));
  const auto& textos = TextosMenuFormularios();
  for (int item = 0; item < mfCount; ++item) {
    // Separators are stored as well, so FAcoesFormularios keeps one entry per item number, in step
    // with TMenuFormularios::Visivel. Only real actions emit formulario(item).
    QAction* acao = *textos[static_cast<size_t>(item)] ? FMenuFormularios->addAction(QString::fromUtf8(textos[item]))
                                                       : FMenuFormularios->addSeparator();
    FAcoesFormularios[static_cast<size_t>(item)] = acao;
    if (!acao->isSeparator()) connect(acao, &QAction::triggered, this, [this, item] { emit formulario(item); });
  }
  FFormularios->setMenu(FMenuFormularios);
  // Stays hidden until AplicarMenuFormularios shows it.
  FFormularios->hide();
  FListagem = CriarBotaoListagem(FBarraGuias, kDicaListagemGuiasTiss, FAcoesListagem);
  for (int comando = 0; comando < 3; ++comando)
    connect(FAcoesListagem[static_cast<size_t>(comando)], &QAction::triggered, this,
            [this, comando] { emit listagem(comando); });
  // The cast holds because Barra built this layout as a QHBoxLayout.
  auto* barraGuias = static_cast<QHBoxLayout*>(FBarraGuias->layout());
  barraGuias->addWidget(FEditar);
  barraGuias->addWidget(FSelecionar);
  barraGuias->addStretch(1);
  barraGuias->addWidget(FFormularios);
  barraGuias->addWidget(FListagem);

  FBarraSelecao = Barra(this, "barSelecao");
  FConfirmar = BotaoFerramenta(FBarraSelecao, QString::fromUtf8(kConfirmar), QStyle::SP_DialogApplyButton,
                               "btnConfirmar");
  FCancelar = BotaoFerramenta(FBarraSelecao, QString::fromUtf8(kCancelar), QStyle::SP_DialogCancelButton,
                              "btnCancelar");
  auto* barraSelecao = static_cast<QHBoxLayout*>(FBarraSelecao->layout());
  barraSelecao->addWidget(FConfirmar);
  barraSelecao->addWidget(FCancelar);
  barraSelecao->addStretch(1);
  // Shown only when AplicarModo asks for it.
  FBarraSelecao->hide();

  FGrade = new TGradeGuias(FModelo, this);
  FGrade->setObjectName(QStringLiteral("gridGuiasTiss"));
  FGrade->setAccessibleName(QString::fromUtf8(kAbaGuiasTiss));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FBarraGuias);
  layout->addWidget(FBarraSelecao);
  layout->addWidget(FGrade, 1);

  connect(FEditar, &QToolButton::clicked, this, [this] { emit editarGuia(); });
  connect(FSelecionar, &QToolButton::clicked, this, [this] { emit selecionarGuias(); });
  connect(FConfirmar, &QToolButton::clicked, this, [this] { emit confirmarSelecao(); });
  connect(FCancelar, &QToolButton::clicked, this, [this] { emit cancelarSelecao(); });
  // A double click edits the guide; while guides are being selected it only selects.
  connect(FGrade, &QTableView::doubleClicked, this, [this] {
    if (!FSelecionando) emit editarGuia();
  });
}

// The lists change inside the model reset. The authorisation band's visibility is applied again
// afterwards, and the first row gets the focus (nothing happens when the list is empty).
void TPaginaGuiasTiss::Atualizar(const std::function<void()>& APreencher) {
  FModelo->Alterar(APreencher);
  FGrade->DefinirBandaVisivel(kBandaAutorizacao, FListas.BandaAutorizacaoVisivel);
  FGrade->FocarLinha(0);
}

void TPaginaGuiasTiss::AplicarModo(const TModoSelecaoGuias& AModo) {
  // FSelecionando is what the double-click handler checks. DefinirSelecaoMultipla sets the check
  // boxes to match SelecaoMultipla, and the next line then overrides that with CaixasDeSelecao, so
  // their order matters.
  FSelecionando = AModo.SelecaoMultipla;
  FGrade->DefinirSelecaoMultipla(AModo.SelecaoMultipla);
  FGrade->Indicador()->DefinirCaixasDeSelecao(AModo.CaixasDeSelecao);
  FBarraGuias->setHidden(!AModo.BarraGuiasVisivel);
  FBarraSelecao->setHidden(!AModo.BarraSelecaoVisivel);
}

void TPaginaGuiasTiss::AplicarMenuFormularios(const TMenuFormularios& AMenu, bool AHabilitadas) {
  // When Atualizar is false nothing changes. Otherwise every item gets the same enabled state.
  if (!AMenu.Atualizar) return;
  FFormularios->setHidden(!AMenu.BotaoVisivel);
  for (size_t item = 0; item < FAcoesFormularios.size(); ++item) {
    FAcoesFormularios[item]->setVisible(AMenu.Visivel[item]);
    FAcoesFormularios[item]->setEnabled(AHabilitadas);
  }
}

TPaginaGuiasMonitoramento::TPaginaGuiasMonitoramento(const TListasGuias& AListas, QWidget* parent)
    : QWidget(parent), FListas(AListas) {
  setObjectName(QStringLiteral("tabGuiasMonitoramento"));
  FModelo = new TListaGuiasModel(
      LayoutGuiasMonitoramento(), [this] { return static_cast<int>(FListas.GuiasMonitoramento.size()); },
      [this](int linha, int campo) { return Celula(FListas.GuiasMonitoramento[static_cast<size_t>(linha)], campo); },
      this);
  // With FGuia at -1 the count is 0, so the cell callback only runs while FGuia points at a guide.
  FModeloProcedimentos = new TListaGuiasModel(
      LayoutProcedimentosMonitoramento(),
      [this] {
        return FGuia < 0 ? 0 : static_cast<int>(FListas.GuiasMonitoramento[static_cast<size_t>(FGuia)].Procedimentos.size());
      },
      [this](int linha, int campo) {
        return Celula(FListas.GuiasMonitoramento[static_cast<size_t>(FGuia)].Procedimentos[static_cast<size_t>(linha)],
                      campo);
      },
      this);

  auto* barra = Barra(this, "barGuiasMonitoramento");
  FListagem = CriarBotaoListagem(barra, kDicaListagemGuiasMonitoramento, FAcoesListagem);
  for (int comando = 0; comando < 3; ++comando)
    connect(FAcoesListagem[static_cast<size_t>(comando)], &QAction::triggered, this,
            [this, comando] { emit listagem(comando); });
  static_cast<QHBoxLayout*>(barra->layout())->addStretch(1);
  static_cast<QHBoxLayout*>(barra->layout())->addWidget(FListagem);

  auto* divisor = new QSplitter(Qt::Vertical, this);
  FGrade = new TGradeGuias(FModelo, divisor);
  FGrade->setObjectName(QStringLiteral("gridGuiasMonitoramento"));
  FGrade->setAccessibleName(QString::fromUtf8(kAbaGuiasMonitoramento));
  FGradeProcedimentos = new TGradeGuias(FModeloProcedimentos, divisor);
  FGradeProcedimentos->setObjectName(QStringLiteral("gridProcedimentosMonitoramento"));
  FGradeProcedimentos->setAccessibleName(QStringLiteral("Procedimentos"));
  divisor->addWidget(FGrade);
  divisor->addWidget(FGradeProcedimentos);
  divisor->setStretchFactor(0, 3);
  divisor->setStretchFactor(1, 1);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(barra);
  layout->addWidget(divisor, 1);

  // Each change of the current row in the guide grid refills the procedures grid.
  connect(FGrade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& atual) { MostrarProcedimentos(atual.isValid() ? atual.row() : -1); });
}

void TPaginaGuiasMonitoramento::Atualizar(const std::function<void()>& APreencher) {
  // The procedures point into the rows about to be replaced: they let go of them first.
  MostrarProcedimentos(-1);
  FModelo->Alterar(APreencher);
  // Focusing row 0 can already show its procedures through currentRowChanged; in that case the
  // next call returns early.
  FGrade->FocarLinha(0);
  MostrarProcedimentos(FGrade->LinhaAtual());
}

void TPaginaGuiasMonitoramento::MostrarProcedimentos(int AGuia) {
  // An out-of-range row becomes -1. A guide already shown is not reloaded, but -1 always resets,
  // which is what Atualizar relies on. FGuia changes inside Alterar, so the count callback sees
  // the new value between the begin and end of the reset.
  const int guia = AGuia >= 0 && AGuia < static_cast<int>(FListas.GuiasMonitoramento.size()) ? AGuia : -1;
  if (guia == FGuia && guia >= 0) return;
  FModeloProcedimentos->Alterar([&] { FGuia = guia; });
  FGradeProcedimentos->FocarLinha(0);
}

}  // namespace quelvar
