/*
 * Shows the stored messages as a grid, with a panel below it for the chosen message; both read
 * their data from the window's own `TMensagensInbox`. The table model holds a pointer to that
 * inbox. `Reiniciar` tells the views to re-read everything after `Abrir` opens the inbox, and
 * `LinhaMudou` tells them to redraw one row after `Show` has marked it read. Picking a row loads
 * the message's content, either as formatted runs or as plain text, and then turns the addresses
 * in it into anchors. Clicked links and the link button go through `OpenLink` before `FAbrir` is
 * called, and `done` closes the inbox.
 */
#include "app/gui/caixaentradadialog.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTableView>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include "app/core/textorico.h"
#include "app/gui/dialogutils.h"
#include "app/gui/icones.h"

namespace quelvar {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Value labels show plain text that the user can select with the mouse, so the message's fields
// can be copied.
QLabel* Valor(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(name));
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setWordWrap(true);
  return label;
}

QLabel* Legenda(QWidget* parent, const char* text) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  QFont fonte = label->font();
  fonte.setBold(true);
  label->setFont(fonte);
  return label;
}

}  // namespace

// ---- the grid's model ----------------------------------------------------------------------------------

TCaixaEntradaModel::TCaixaEntradaModel(const TMensagensInbox* AInbox, QObject* parent)
    : QAbstractTableModel(parent), FInbox(AInbox) {}

// The rows live in the inbox, which is re-read before this call, so an empty reset is enough to
// make the views query the model again.
void TCaixaEntradaModel::Reiniciar() {
  beginResetModel();
  endResetModel();
}

// Covers every column of the row, for example (2,0) to (2,3), so both the read icon and the bold
// font are redrawn.
void TCaixaEntradaModel::LinhaMudou(int ARow) {
  emit dataChanged(index(ARow, 0), index(ARow, columnCount() - 1));
}

int TCaixaEntradaModel::rowCount(const QModelIndex& parent) const {
  // A flat table: a valid parent has no children.
  return parent.isValid() ? 0 : static_cast<int>(FInbox->Rows().size());
}

int TCaixaEntradaModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 4; }

QVariant TCaixaEntradaModel::data(const QModelIndex& index, int role) const {
  // Rejects rows past the inbox's current count, in case a view asks after the rows shrank.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const TMensagem& m = FInbox->Rows()[static_cast<size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      switch (index.column()) {
        case colRemetente: return Q(m.Remetente);
        case colAssunto: return Q(m.Assunto);
        case colData: return Q(TMensagensInbox::DataHoraText(m.DataHora));
        default: return {};
      }
    case Qt::DecorationRole:
      // Only unread rows get the icon, and only in the `colLida` column.
      if (index.column() == colLida && !m.Lida) return TdmControles::IconeMensagens();
      return {};
    case Qt::ToolTipRole:
      if (index.column() == colAssunto) return Q(m.Assunto);
      return {};
    // The font is set for every column, so the whole row of an unread message is bold.
    case Qt::FontRole: {
      QFont fonte;
      fonte.setBold(!m.Lida);
      return fonte;
    }
    case Qt::ForegroundRole:
      return QColor(Qt::black);
    default:
      return {};
  }
}

QVariant TCaixaEntradaModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // The `colLida` column falls to the default and gets an empty caption.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case colRemetente: return QStringLiteral("Remetente");
    case colAssunto: return QStringLiteral("Assunto");
    case colData: return QStringLiteral("Data");
    default: return QString();
  }
}

// ---- the window ----------------------------------------------------------------------------------------

TFMensagens::TFMensagens(TAbrirEndereco AAbrir, QWidget* parent) : QDialog(parent), FAbrir(std::move(AAbrir)) {
  setObjectName(QStringLiteral("FMensagens"));
  setWindowTitle(QString::fromUtf8(TMensagensInbox::kCaption));

  FDivisor = new QSplitter(Qt::Vertical, this);
  FDivisor->setObjectName(QStringLiteral("splMensagens"));
  FDivisor->setChildrenCollapsible(false);

  auto* topo = new QWidget(FDivisor);
  // The model reads `FInbox` directly, so it holds no copy of the rows.
  FModelo = new TCaixaEntradaModel(&FInbox, this);
  FGrade = new QTableView(topo);
  FGrade->setObjectName(QStringLiteral("grdMensagens"));
  FGrade->setModel(FModelo);
  FGrade->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGrade->setSelectionMode(QAbstractItemView::SingleSelection);
  FGrade->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FGrade->setAlternatingRowColors(false);
  FGrade->setShowGrid(false);
  FGrade->setWordWrap(false);
  FGrade->verticalHeader()->setVisible(false);
  // The row height is the font's height plus 8 pixels.
  FGrade->verticalHeader()->setDefaultSectionSize(FGrade->fontMetrics().height() + 8);
  FGrade->horizontalHeader()->setHighlightSections(false);
  // The subject column stretches to take the spare width; the icon column stays at 28 pixels, and
  // the sender and date columns start at 170 and 130.
  FGrade->horizontalHeader()->setSectionResizeMode(TCaixaEntradaModel::colLida, QHeaderView::Fixed);
  FGrade->horizontalHeader()->setSectionResizeMode(TCaixaEntradaModel::colAssunto, QHeaderView::Stretch);
  FGrade->setColumnWidth(TCaixaEntradaModel::colLida, 28);
  FGrade->setColumnWidth(TCaixaEntradaModel::colRemetente, 170);
  FGrade->setColumnWidth(TCaixaEntradaModel::colData, 130);
  FNavegador = new QLabel(topo);
  FNavegador->setObjectName(QStringLiteral("lblNavegador"));
  FNavegador->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* topoLayout = new QVBoxLayout(topo);
  topoLayout->setContentsMargins(0, 0, 0, 0);
  topoLayout->setSpacing(2);
  topoLayout->addWidget(FGrade, 1);
  topoLayout->addWidget(FNavegador);

  FPainel = new QWidget(FDivisor);
  FPainel->setObjectName(QStringLiteral("pnlMensagem"));
  FAssunto = Valor(FPainel, "lblAssunto");
  FRemetente = Valor(FPainel, "lblRemetente");
  FDataHora = Valor(FPainel, "lblDataHora");
  auto* campos = new QFormLayout;
  campos->setContentsMargins(0, 0, 0, 0);
  campos->setHorizontalSpacing(10);
  campos->setVerticalSpacing(4);
  campos->addRow(Legenda(FPainel, "Assunto:"), FAssunto);
  campos->addRow(Legenda(FPainel, "Remetente:"), FRemetente);
  campos->addRow(Legenda(FPainel, "Data/Hora:"), FDataHora);
  FConteudo = new QTextBrowser(FPainel);
  FConteudo->setObjectName(QStringLiteral("memoConteudo"));
  // The browser does not follow links itself. A click only emits `anchorClicked`, which
  // `ClicarLinkConteudo` handles.
  FConteudo->setOpenLinks(false);
  FConteudo->setOpenExternalLinks(false);
  // Read only, without a caret: the text can be selected with the mouse and its links clicked.
  FConteudo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
  FBotaoLink = new QPushButton(FPainel);
  FBotaoLink->setObjectName(QStringLiteral("btnLink"));
  FBotaoLink->setAutoDefault(false);
  FBotaoLink->setMinimumHeight(30);
  FBotaoLink->setVisible(false);
  auto* painelLayout = new QVBoxLayout(FPainel);
  painelLayout->setContentsMargins(0, 6, 0, 0);
  painelLayout->addLayout(campos);
  painelLayout->addWidget(FConteudo, 1);
  painelLayout->addWidget(FBotaoLink);

  FDivisor->addWidget(topo);
  FDivisor->addWidget(FPainel);
  // Spare height goes to the panel. With the design size, the split starts at 200 pixels for the
  // grid and 360 for the panel.
  FDivisor->setStretchFactor(0, 0);
  FDivisor->setStretchFactor(1, 1);
  FDivisor->setSizes({kAlturaGrade, kAltura - kAlturaGrade});

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(FDivisor);

  setMinimumSize(kLargura, kAltura);
  resize(kLargura, kAltura);

  // Fires on both mouse and keyboard moves. An invalid index, such as after a reset, is ignored.
  connect(FGrade->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& atual) {
            if (atual.isValid()) Mostrar(atual.row());
          });
  connect(FConteudo, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { ClicarLinkConteudo(url.toString()); });
  connect(FBotaoLink, &QPushButton::clicked, this, [this] { ClicarBotaoLink(); });
}

// `FAberto` stops `showEvent` from opening the inbox a second time after a caller already did.
void TFMensagens::Abrir() {
  FInbox.Open();
  FModelo->Reiniciar();
  FAberto = true;
  AtualizarNavegador();
  if (FInbox.Empty()) {
    // Only the grid, shrunk.
    FPainel->setVisible(false);
    // The minimum size is lowered before the resize, because the 560-pixel minimum would block
    // shrinking to 270 pixels (200 + 70).
    setMinimumSize(kLargura, kAlturaGrade + 70);
    resize(width(), kAlturaGrade + 70);
    return;
  }
  FPainel->setVisible(true);
  // Making the first row current fires `currentRowChanged`, so `Mostrar(0)` loads it and marks it
  // read.
  FGrade->setCurrentIndex(FModelo->index(0, TCaixaEntradaModel::colRemetente));
}

void TFMensagens::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Opens the inbox only when no caller did. Opening can raise `ESqliteError`.
  if (!FAberto) Abrir();
  FGrade->setFocus();
}

void TFMensagens::Mostrar(int ARow) {
  // `Show` marks the row read, so the row is redrawn right after to drop its bold font and icon.
  const TMensagensInbox::TMensagemView view = FInbox.Show(static_cast<size_t>(ARow));
  FModelo->LinhaMudou(ARow);
  setWindowTitle(Q(view.Caption));
  FAssunto->setText(Q(view.Assunto));
  FRemetente->setText(Q(view.Remetente));
  FDataHora->setText(Q(view.DataHora));
  CarregarConteudo(view);
  FBotaoLink->setText(Q(view.LinkCaption));
  FBotaoLink->setVisible(view.LinkVisible);
  AtualizarNavegador();
}

void TFMensagens::CarregarConteudo(const TMensagensInbox::TMensagemView& AView) {
  QTextDocument* documento = FConteudo->document();
  documento->clear();
  // Each rich-text run is appended at the cursor with its own bold, italic and underline settings.
  if (AView.TipoConteudo == tcRichText) {
    QTextCursor cursor(documento);
    for (const TTrechoTexto& trecho : LerTextoRico(AView.Conteudo)) {
      QTextCharFormat formato;
      formato.setFontWeight(trecho.Negrito ? QFont::Bold : QFont::Normal);
      formato.setFontItalic(trecho.Italico);
      formato.setFontUnderline(trecho.Sublinhado);
      cursor.insertText(Q(trecho.Texto), formato);
    }
  } else {
    // Text and HTML alike are shown as the text they are.
    FConteudo->setPlainText(TextoParaExibir(AView.Conteudo));
  }
  // Addresses are linked for both kinds of content, after the text is in place.
  DetectarLinks(documento);
  // Puts the cursor at the start, so a newly shown message is scrolled to its top.
  FConteudo->moveCursor(QTextCursor::Start);
}

void TFMensagens::DetectarLinks(QTextDocument* ADocumento) {
  // Compiled once. A match is a scheme followed by characters up to whitespace, `<`, `>` or a
  // double quote.
  static const QRegularExpression endereco(QStringLiteral(R"((?:https?://|mailto:)[^\s<>"]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
  const QString texto = ADocumento->toPlainText();
  auto it = endereco.globalMatch(texto);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    QString link = m.captured();
    // Punctuation that ends a sentence is not part of the address.
    while (!link.isEmpty() && QStringLiteral(".,;:!?)]}'").contains(link.back())) link.chop(1);
    if (link.isEmpty()) continue;
    QTextCursor cursor(ADocumento);
    // The match offsets in the plain text are used as document positions, and the anchor covers
    // only the trimmed length.
    cursor.setPosition(static_cast<int>(m.capturedStart()));
    cursor.setPosition(static_cast<int>(m.capturedStart() + link.size()), QTextCursor::KeepAnchor);
    QTextCharFormat formato;
    formato.setAnchor(true);
    formato.setAnchorHref(link);
    formato.setForeground(QColor(0, 0, 238));
    formato.setFontUnderline(true);
    // Merging keeps the weight, italics and underline that a rich-text run already has, and adds
    // the anchor on top.
    cursor.mergeCharFormat(formato);
  }
}

void TFMensagens::ClicarLinkConteudo(const QString& AHref) {
  // The link's text is selected, and the selection is what opens.
  QTextDocument* documento = FConteudo->document();
  // Looks for the first fragment whose anchor target equals the clicked `AHref`. If none is found,
  // nothing opens.
  for (QTextBlock bloco = documento->begin(); bloco.isValid(); bloco = bloco.next()) {
    for (auto it = bloco.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragmento = it.fragment();
      if (!fragmento.isValid() || !fragmento.charFormat().isAnchor() || fragmento.charFormat().anchorHref() != AHref)
        continue;
      QTextCursor cursor(documento);
      cursor.setPosition(fragmento.position());
      cursor.setPosition(fragmento.position() + fragmento.length(), QTextCursor::KeepAnchor);
      FConteudo->setTextCursor(cursor);
      // Opens the selected text of that fragment, subject to the inbox's `OpenLink` check.
      AbrirEndereco(cursor.selectedText().toStdString());
      return;
    }
  }
}

void TFMensagens::ClicarBotaoLink() { AbrirEndereco(FInbox.LinkButtonTarget()); }

void TFMensagens::AbrirEndereco(const std::string& AEndereco) {
  // When the inbox refuses the address, nothing is opened.
  if (!FInbox.OpenLink(AEndereco)) return;
  if (FAbrir) FAbrir(QUrl(Q(AEndereco)));
}

void TFMensagens::AtualizarNavegador() {
  const int total = static_cast<int>(FInbox.Rows().size());
  // `Current` counts from 0 while the label counts from 1: the third of five rows shows "Registro
  // 3 de 5", and an empty inbox shows "Registro 0 de 0".
  const int atual = FInbox.Current() ? static_cast<int>(*FInbox.Current()) + 1 : 0;
  FNavegador->setText(QStringLiteral("Registro %1 de %2").arg(atual).arg(total));
}

// Accept, reject and `close()` all end in `done`, so the inbox is closed however the window goes.
void TFMensagens::done(int r) {
  FInbox.Close();
  QDialog::done(r);
}

}  // namespace quelvar
