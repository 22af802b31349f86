#include "app/gui/xmleditor.h"

#include <Qsci/qsciscintilla.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/core/config.h"
#include "app/core/dataservice.h"
#include "app/core/exceptions.h"
#include "app/core/logmanager.h"
#include "app/core/stringutils.h"
#include "app/gui/coloracaoeditor.h"
#include "app/gui/custompreview.h"
#include "app/gui/dialogosjanela.h"
#include "app/gui/dialogutils.h"
#include "app/gui/mensagensmodel.h"
#include "app/gui/pinturasuspensa.h"
#include "app/gui/scintilla.h"
#include "app/gui/searchhighlighter.h"
#include "tiss/conversion/runner.h"
#include "tiss/core/exceptions.h"
#include "tiss/core/interfaces.h"
#include "tiss/validation/validation.h"
#include "xml/codec.h"
#include "xml/utils.h"
#include "xml/xml.h"

namespace quelvar {
namespace {

using vexo::xml::IXmlMessage;

constexpr int kAlturaMinimaLinha = 22;
const QColor kCorLinhaAtiva(255, 255, 225);
const QColor kCorDestaqueBusca(255, 170, 120);

std::string NomeSemPasta(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The first well-formedness finding of a text; null when it is well formed.
std::shared_ptr<IXmlMessage> PrimeiroErroDeFormacao(const std::string& text) {
  auto xml = vexo::xml::TXml::Create(text);
  xml->Validate();
  return xml->XmlErrors().empty() ? nullptr : xml->XmlErrors().front();
}

std::optional<std::string> ErroDeFormacao(const std::string& text) {
  if (auto erro = PrimeiroErroDeFormacao(text)) return erro->Msg();
  return std::nullopt;
}

// Why a text could not be re-indented, in the user's words: where it stops being well formed, at the line
// and column its findings give. A well-formed text is refused only by the writer, for an indentation that
// would grow without bound.
std::string TextoFalhaFormatacao(const std::string& arquivo, const std::string& text, const vexo::Exception& e) {
  std::string causa;
  if (auto erro = PrimeiroErroDeFormacao(text)) {
    causa = "o texto não é um XML bem formado (linha " + std::to_string(erro->Line()) + ", coluna " +
            std::to_string(erro->LinePos()) + ")";
  } else if (dynamic_cast<const vexo::xml::EXmlWriterError*>(&e)) {
    causa = "o texto tem elementos aninhados em níveis demais";
  } else {
    causa = "o texto não pôde ser lido como XML";
  }
  return "Não foi possível formatar o XML do arquivo \"" + NomeSemPasta(arquivo) + "\": " + causa + ".";
}

// The findings grid, whose scroll range is brought up to date at once after rows were measured.
class GradeMensagens : public QTableView {
public:
  using QTableView::QTableView;
  void AtualizarGeometria() { updateGeometries(); }
};

// For its lifetime the text control sends no change notices and records no undo. A whole text put in with
// them would be copied for the undo record and, by the control's own notice handling, copied again and
// converted to UTF-16; for a file of tens of MB that is most of the time the window takes to show it.
class SemAvisosDeAlteracao {
public:
  explicit SemAvisosDeAlteracao(QsciScintilla* memo)
      : memo_(memo),
        mask_(sci::Send(memo, QsciScintillaBase::SCI_GETMODEVENTMASK)),
        undo_(sci::Send(memo, QsciScintillaBase::SCI_GETUNDOCOLLECTION)) {
    sci::Send(memo_, QsciScintillaBase::SCI_SETMODEVENTMASK, 0);
    sci::Send(memo_, QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0);
  }
  ~SemAvisosDeAlteracao() {
    sci::Send(memo_, QsciScintillaBase::SCI_SETUNDOCOLLECTION, static_cast<unsigned long>(undo_));
    sci::Send(memo_, QsciScintillaBase::SCI_SETMODEVENTMASK, static_cast<unsigned long>(mask_));
  }
  SemAvisosDeAlteracao(const SemAvisosDeAlteracao&) = delete;
  SemAvisosDeAlteracao& operator=(const SemAvisosDeAlteracao&) = delete;

private:
  QsciScintilla* memo_;
  long mask_;
  long undo_;
};

QToolButton* BotaoTitulo(QWidget* parent, const QString& hint, QStyle::StandardPixmap icon, const char* name) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setToolTip(hint);
  button->setAccessibleName(hint);
  button->setIcon(parent->style()->standardIcon(icon));
  button->setAutoRaise(true);
  button->setIconSize(QSize(16, 16));
  return button;
}

}  // namespace

TFXmlEditor::TFXmlEditor(QWidget* AOwner, std::shared_ptr<IQuelvarController> AQuelvarController,
                         TFormEventProc AOnActivateProc, TFormEventProc AOnFormCloseProc,
                         std::shared_ptr<IDialogs> ADialogs)
    : QMainWindow(AOwner),
      FQuelvarController(std::move(AQuelvarController)),
      FOnActivateProc(std::move(AOnActivateProc)),
      FOnFormCloseProc(std::move(AOnFormCloseProc)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("TFXmlEditor"));
  if (!ADialogs) ADialogs = std::make_shared<TQtDialogs>(this);
  FDialogosJanela = std::make_shared<TDialogosDaJanela>(std::move(ADialogs), std::make_shared<TQtReportDialogs>(this));
  FDialogs = FDialogosJanela;
  FReportDialogs = FDialogosJanela;
  CriarEditor();
  // The window previews the keys of every part of it, whichever has the focus.
  qApp->installEventFilter(this);
  // The editor's observers come first: the main window attaches its own when it registers the controller.
  AnexarObservadores();
  AtualizarEstado({});
  resize(980, 700);
}

TFXmlEditor::~TFXmlEditor() {
  DesanexarObservadores();
  FSearchHighlighter.reset();
}

// ---- building the window -------------------------------------------------------------------------------

void TFXmlEditor::CriarEditor() {
  FPaginas = new QTabWidget(this);
  FPaginas->setObjectName(QStringLiteral("pgcArquivo"));
  FPaginas->setAccessibleName(QStringLiteral("Arquivo Aberto"));

  FAbaEditor = new QWidget(FPaginas);
  auto* layout = new QVBoxLayout(FAbaEditor);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  FMemo = new QsciScintilla(FAbaEditor);
  FMemo->setObjectName(QStringLiteral("memoXml"));
  FColoracao = new TColoracaoEditor(FMemo);
  FMemo->setUtf8(true);
  // 13 pixels at the usual 96 dots per inch; the text control takes its sizes in points.
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::Monospace);
  font.setPointSize(10);
  FMemo->setFont(font);
  FMemo->setMarginType(0, QsciScintilla::NumberMargin);
  FMemo->setMarginLineNumbers(0, true);
  FMemo->setMarginsFont(font);
  FMemo->setMarginsForegroundColor(Qt::gray);
  AjustarMargemNumeros();
  FMemo->setMarginWidth(1, 0);
  FMemo->setCaretLineVisible(true);
  FMemo->setCaretLineBackgroundColor(kCorLinhaAtiva);
  // The active line keeps its colour while the findings have the focus.
  sci::Send(FMemo, QsciScintillaBase::SCI_SETCARETLINEVISIBLEALWAYS, 1);
  FMemo->setFolding(QsciScintilla::NoFoldStyle);
  FMemo->setEdgeMode(QsciScintilla::EdgeNone);
  FMemo->setWrapMode(QsciScintilla::WrapNone);
  FMemo->setAutoIndent(true);
  FMemo->setIndentationsUseTabs(false);
  FMemo->setTabIndents(true);
  FMemo->setBackspaceUnindents(true);
  FMemo->setReadOnly(true);
  connect(FMemo, &QsciScintilla::textChanged, this, [this] { AoAlterarTexto(); });
  connect(FMemo, &QsciScintilla::linesChanged, this, [this] { AjustarMargemNumeros(); });
  layout->addWidget(FMemo, 1);

  CriarPainelSearch(FAbaEditor);
  layout->addWidget(FPainelSearch);

  CriarAbasGuias();
  FPaginas->addTab(FAbaEditor, QStringLiteral("Editor XML"));
  FPaginas->addTab(FAbaGuiasTiss, QStringLiteral("Guias TISS"));
  FPaginas->addTab(FAbaGuiasMonitoramento, QStringLiteral("Guias de Monitoramento"));
  setCentralWidget(FPaginas);

  CriarPainelMensagens();
}

void TFXmlEditor::CriarPainelSearch(QWidget* parent) {
  FPainelSearch = new QWidget(parent);
  FPainelSearch->setObjectName(QStringLiteral("pnlSearch"));
  auto* layout = new QHBoxLayout(FPainelSearch);
  layout->setContentsMargins(4, 3, 4, 3);

  FEditSearch = new QLineEdit(FPainelSearch);
  FEditSearch->setObjectName(QStringLiteral("edtSearch"));
  FEditSearch->setAccessibleName(QStringLiteral("Localizar"));
  FEditSearch->setMinimumWidth(260);
  connect(FEditSearch, &QLineEdit::returnPressed, this,
          [this] { Localizar(FEditSearch->text().toStdString(), false); });

  auto* proximo = new QToolButton(FPainelSearch);
  proximo->setObjectName(QStringLiteral("btnLocalizarProximo"));
  proximo->setToolTip(QStringLiteral("Localizar Próximo"));
  proximo->setAccessibleName(QStringLiteral("Localizar Próximo"));
  proximo->setArrowType(Qt::DownArrow);
  connect(proximo, &QToolButton::clicked, this, [this] { Localizar(FEditSearch->text().toStdString(), false); });

  auto* anterior = new QToolButton(FPainelSearch);
  anterior->setObjectName(QStringLiteral("btnLocalizarAnterior"));
  anterior->setToolTip(QStringLiteral("Localizar Anterior"));
  anterior->setAccessibleName(QStringLiteral("Localizar Anterior"));
  anterior->setArrowType(Qt::UpArrow);
  connect(anterior, &QToolButton::clicked, this, [this] { Localizar(FEditSearch->text().toStdString(), true); });

  FLabelOcorrencias = new QLabel(QStringLiteral("0 ocorrências"), FPainelSearch);
  FLabelOcorrencias->setObjectName(QStringLiteral("lblOcorrencias"));
  FLabelOcorrencias->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));

  layout->addWidget(FEditSearch);
  layout->addWidget(proximo);
  layout->addWidget(anterior);
  layout->addWidget(FLabelOcorrencias);
  layout->addStretch(1);
  FPainelSearch->hide();
}

void TFXmlEditor::CriarPainelMensagens() {
  FPainelMensagens = new QDockWidget(QStringLiteral("Mensagens"), this);
  FPainelMensagens->setObjectName(QStringLiteral("dpMensagens"));
  FPainelMensagens->setFeatures(QDockWidget::NoDockWidgetFeatures);
  FPainelMensagens->setAllowedAreas(Qt::BottomDockWidgetArea);

  // The caption with its four buttons.
  auto* titulo = new QWidget(FPainelMensagens);
  auto* tituloLayout = new QHBoxLayout(titulo);
  tituloLayout->setContentsMargins(6, 2, 4, 2);
  tituloLayout->setSpacing(2);
  auto* caption = new QLabel(QStringLiteral("Mensagens"), titulo);
  QFont bold = caption->font();
  bold.setBold(true);
  caption->setFont(bold);
  tituloLayout->addWidget(caption);
  tituloLayout->addStretch(1);
  QToolButton* exportarTxt =
      BotaoTitulo(titulo, QStringLiteral("Exportar Mensagens para TXT"), QStyle::SP_DialogSaveButton, "btnExportarTxt");
  QToolButton* imprimir =
      BotaoTitulo(titulo, QStringLiteral("Imprimir Mensagens"), QStyle::SP_FileDialogDetailedView, "btnImprimir");
  QToolButton* desativar =
      BotaoTitulo(titulo, QStringLiteral("Desativar Validação"), QStyle::SP_DialogNoButton, "btnDesativarValidacao");
  QToolButton* novoTeste =
      BotaoTitulo(titulo, QStringLiteral("Executar Novo Teste"), QStyle::SP_BrowserReload, "btnNovoTeste");
  for (QToolButton* button : {exportarTxt, imprimir, desativar, novoTeste}) tituloLayout->addWidget(button);
  connect(exportarTxt, &QToolButton::clicked, this, [this] { ExportarMensagensTXT(); });
  connect(imprimir, &QToolButton::clicked, this, [this] { ExportarMensagens(); });
  connect(desativar, &QToolButton::clicked, this, [this] { DesativarValidacaoSelecionada(); });
  connect(novoTeste, &QToolButton::clicked, this, [this] { ExecutarNovoTeste(); });
  FPainelMensagens->setTitleBarWidget(titulo);

  FGrid = new GradeMensagens(FPainelMensagens);
  FGrid->setObjectName(QStringLiteral("gridMensagens"));
  FGrid->setAccessibleName(QStringLiteral("Mensagens"));
  FModel = new TMensagensModel(&FMensagens, FGrid);
  FGrid->setModel(FModel);
  auto* delegate = new TSolverButtonDelegate(FGrid);
  FGrid->setItemDelegateForColumn(TMensagensModel::colSolver, delegate);
  connect(delegate, &TSolverButtonDelegate::clicked, this, [this](const QModelIndex& index) { AoClicarSolver(index); });
  FGrid->horizontalHeader()->hide();
  FGrid->verticalHeader()->hide();
  FGrid->setShowGrid(false);
  FGrid->setWordWrap(true);
  FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FGrid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  FGrid->setIconSize(QSize(16, 16));
  QHeaderView* columns = FGrid->horizontalHeader();
  columns->setMinimumSectionSize(10);
  columns->setSectionResizeMode(TMensagensModel::colTipo, QHeaderView::Fixed);
  columns->setSectionResizeMode(TMensagensModel::colMsg, QHeaderView::Stretch);
  columns->setSectionResizeMode(TMensagensModel::colSolver, QHeaderView::Fixed);
  columns->resizeSection(TMensagensModel::colTipo, 24);
  columns->resizeSection(TMensagensModel::colSolver, 60);
  QHeaderView* rows = FGrid->verticalHeader();
  rows->setMinimumSectionSize(kAlturaMinimaLinha);
  rows->setDefaultSectionSize(kAlturaMinimaLinha);
  rows->setSectionResizeMode(QHeaderView::Fixed);
  FGrid->viewport()->installEventFilter(this);
  connect(FGrid, &QTableView::doubleClicked, this, [this] {
    if (FMensagens.RowCount() > 0) IrParaLinha(LinhaAtual());
  });
  connect(FGrid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { AjustarAlturasVisiveis(); });
  FPainelMensagens->setWidget(FGrid);
  addDockWidget(Qt::BottomDockWidgetArea, FPainelMensagens);
  resizeDocks({FPainelMensagens}, {260}, Qt::Vertical);
}

// ---- observers -----------------------------------------------------------------------------------------

void TFXmlEditor::AnexarObservadores() {
  TValidatorEvents& events = FQuelvarController->Events();
  FStateChangeProc = events.OnStateChange().Attach([this](TStateChangeArgs& args) { AoMudarEstado(args); });
  FFileOpenProc = events.OnFileOpen().Attach([this](TFileOpenArgs& args) { AoAbrirArquivo(args); });
  FFileSaveProc = events.OnFileSave().Attach([](TFileSaveArgs&) {});
  FFileCloseProc = events.OnFileClose().Attach([this](TFileCloseArgs& args) { AoFecharArquivo(args); });
  FValidateProc = events.OnValidate().Attach([this](TValidateArgs& args) { AoValidar(args); });
  FObservando = true;
}

void TFXmlEditor::DesanexarObservadores() {
  if (!FObservando) return;
  TValidatorEvents& events = FQuelvarController->Events();
  events.OnStateChange().Detach(FStateChangeProc);
  events.OnFileOpen().Detach(FFileOpenProc);
  events.OnFileClose().Detach(FFileCloseProc);
  events.OnFileSave().Detach(FFileSaveProc);
  events.OnValidate().Detach(FValidateProc);
  FObservando = false;
}

void TFXmlEditor::AoMudarEstado(const TStateChangeArgs& Args) {
  AtualizarEstado(Args.FileStateFlags());
  if (Args.FileStateFlags().Contains(sfValidando)) {
    FInicioValidacao = std::chrono::steady_clock::now();
    // The run validates the text as it is now.
    FDigitadoDesdeValidacao = false;
    // The busy row has taken the findings' place and the run's results replace both: the previous run's
    // findings and bound file (its whole node tree) go now, before the new run builds its own.
    FValidationMessages.clear();
    FArquivoTiss.reset();
  }
}

void TFXmlEditor::AoAbrirArquivo(const TFileOpenArgs& Args) {
  FPainelMensagens->show();
  DefinirTexto(Args.Content());
  FModificado = false;
  FDigitadoDesdeValidacao = false;
  if (TextLineCount(Args.Content()) > 3) return;
  // A text on a few lines (often all on one) is re-indented to be readable. A text the formatter cannot
  // read is shown as it is, unmodified: the validation that follows reports what is wrong with it.
  std::string indented;
  try {
    indented = vexo::xml::TXmlUtils::IndentXML(Args.Content());
  } catch (const std::exception&) {
    return;
  }
  DefinirTexto(indented);
  FModificado = true;
  FQuelvarController->Modify();
  TLogManager::FormatarXML(true);
}

void TFXmlEditor::AoFecharArquivo(const TFileCloseArgs&) {
  if (FPaginas->currentWidget() != FAbaEditor) return;
  DefinirTexto({});
  HabilitarPainelSearch(false);
}

void TFXmlEditor::AoValidar(const TValidateArgs& Args) {
  OcultarAbasGuias();
  FArquivoTiss = Args.ArquivoTiss();
  if (FArquivoTiss) {
    ArmazenarInformacoes(FArquivoTiss);
    FElapsedTime = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - FInicioValidacao)
                                        .count());
    RegistrarValidacao();
    TLogManager::ArquivoTissCarregado(FArquivoTiss->Versao(), NomeArquivo(), FArquivoTiss->TipoTransacao());
    ExibirGuias(FArquivoTiss);
    AtualizarMenuFormularios(FArquivoTiss);
  }
  if (!Args.ValidationMessages().empty()) PreencherMensagens(Args.ValidationMessages());
}

void TFXmlEditor::ArmazenarInformacoes(const std::shared_ptr<vexo::tiss::IArquivoTiss>& AArquivoTiss) {
  FArquivoTissInformations = std::make_unique<vexo::tiss::TInformationGroups>(AArquivoTiss->Informations());
}

void TFXmlEditor::RegistrarValidacao() { TDataService::SalvarValidacaoInfo(FArquivoTiss, NomeArquivo(), FElapsedTime); }

const vexo::tiss::TInformationGroups* TFXmlEditor::ArquivoTissInformations() const {
  return FArquivoTissInformations.get();
}

void TFXmlEditor::AoAlterarTexto() {
  if (FDefinindoTexto) return;
  FModificado = true;
  FDigitadoDesdeValidacao = true;
  if (FQuelvarController->FileStateFlags().Contains(sfAberto) && !FQuelvarController->Modified())
    Protegido([this] { FQuelvarController->Modify(); });
}

// ---- state ---------------------------------------------------------------------------------------------

std::string TFXmlEditor::NomeArquivo() const { return FQuelvarController->FileName(); }

void TFXmlEditor::AtualizarEstado(TFileStateFlags Flags) {
  FMemo->setReadOnly(!Flags.Contains(sfAberto));
  FModificado = Flags.Contains(sfModificado);
  if (Flags.Empty()) {
    OcultarAbasGuias();
  } else if (Flags.Contains(sfValidando)) {
    ExibirAvisoValidando();
  }
  AtualizarTitulo(Flags);
}

void TFXmlEditor::AtualizarTitulo(TFileStateFlags Flags) {
  QString caption;
  if (Flags.Contains(sfAberto)) {
    caption = QString::fromStdString(NomeSemPasta(NomeArquivo()));
    if (Flags.Contains(sfModificado)) caption += QLatin1Char('*');
  }
  setWindowTitle(caption);
}

void TFXmlEditor::OcultarAbasGuias() {
  FPaginas->setCurrentWidget(FAbaEditor);
  FPaginas->setTabVisible(FPaginas->indexOf(FAbaGuiasTiss), false);
  FPaginas->setTabVisible(FPaginas->indexOf(FAbaGuiasMonitoramento), false);
}

// ---- the text ------------------------------------------------------------------------------------------

std::string TFXmlEditor::Texto() const { return std::string(TextoNoControle()); }

std::string_view TFXmlEditor::TextoNoControle() const {
  const long length = sci::Send(FMemo, QsciScintillaBase::SCI_GETLENGTH);
  if (length <= 0) return {};
  const auto* text = static_cast<const char*>(FMemo->SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
  return std::string_view(text, static_cast<size_t>(length));
}

void TFXmlEditor::DefinirTexto(const std::string& AXml) {
  const bool readOnly = FMemo->isReadOnly();
  FDefinindoTexto = true;
  FMemo->setReadOnly(false);
  {
    SemAvisosDeAlteracao semAvisos(FMemo);
    sci::Send(FMemo, QsciScintillaBase::SCI_CLEARALL);
    // By length: a NUL character in the text does not end it.
    if (!AXml.empty()) sci::SendText(FMemo, QsciScintillaBase::SCI_APPENDTEXT, AXml.size(), AXml.data());
  }
  FColoracao->TextoDefinido();
  AjustarMargemNumeros();
  // New lines typed get the file's own line break.
  int eol = QsciScintillaBase::SC_EOL_CRLF;
  const size_t lf = AXml.find('\n');
  const size_t cr = AXml.find('\r');
  if (lf != std::string::npos && (cr == std::string::npos || cr > lf)) {
    eol = QsciScintillaBase::SC_EOL_LF;
  } else if (cr != std::string::npos && (cr + 1 >= AXml.size() || AXml[cr + 1] != '\n')) {
    eol = QsciScintillaBase::SC_EOL_CR;
  }
  sci::Send(FMemo, QsciScintillaBase::SCI_SETEOLMODE, eol);
  sci::Send(FMemo, QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
  sci::Send(FMemo, QsciScintillaBase::SCI_SETSAVEPOINT);
  FMemo->setReadOnly(readOnly);
  FDefinindoTexto = false;
}

void TFXmlEditor::AjustarMargemNumeros() {
  // Room for the longest line number (never fewer than five digits) and one digit more: the control draws
  // the number with a small gap at its right, and a margin of the number's exact width cuts its first digit.
  int digitos = 5;
  for (long linhas = sci::Send(FMemo, QsciScintillaBase::SCI_GETLINECOUNT); linhas >= 100000; linhas /= 10) ++digitos;
  if (digitos == FDigitosMargem) return;
  FDigitosMargem = digitos;
  FMemo->setMarginWidth(0, QString(digitos + 1, QLatin1Char('0')));
}

void TFXmlEditor::IrParaLinha(int32_t ALinha) {
  if (ALinha <= 0) return;
  const long line = ALinha - 1;
  sci::Send(FMemo, QsciScintillaBase::SCI_GOTOLINE, line);
  const long onScreen = sci::Send(FMemo, QsciScintillaBase::SCI_LINESONSCREEN);
  sci::Send(FMemo, QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, std::max(0L, line - onScreen / 2));
}

// ---- commands that change the text ---------------------------------------------------------------------

void TFXmlEditor::Validar() { FQuelvarController->Validate(Texto(), TConfig::GetEnabledValidations()); }

void TFXmlEditor::SubstituirTextoEValidar(std::string AXml, const std::function<void()>& AAposValidar) {
  PinturaSuspensa suspensa{FMemo, FGrid};
  DefinirTexto(AXml);
  FModificado = true;
  FQuelvarController->Modify();
  FValidationMessages.clear();
  FArquivoTiss.reset();
  FQuelvarController->Validate(std::move(AXml), TConfig::GetEnabledValidations());
  if (AAposValidar) AAposValidar();
}

bool TFXmlEditor::RevalidarSeTextoDigitado() {
  if (!FDigitadoDesdeValidacao || !FQuelvarController->FileStateFlags().Contains(sfAberto)) return false;
  FValidationMessages.clear();
  FArquivoTiss.reset();
  Validar();
  FDialogs->ShowMessage(
      "O texto foi alterado depois da última validação. O arquivo foi validado novamente e nada foi "
      "aplicado: confira as mensagens e repita a operação.",
      TMsgDlgType::mtInformation);
  return true;
}

void TFXmlEditor::FormatarXML() {
  Protegido([this] {
    if (!FQuelvarController->FileStateFlags().Contains(sfAberto)) return;
    const std::string texto = Texto();
    std::string indented;
    try {
      indented = vexo::xml::TXmlUtils::IndentXML(texto);
    } catch (const vexo::Exception& e) {
      FDialogs->ShowMessage(TextoFalhaFormatacao(NomeArquivo(), texto, e), TMsgDlgType::mtError);
      return;
    }
    TLogManager::FormatarXML(false);
    SubstituirTextoEValidar(std::move(indented));
  });
}

void TFXmlEditor::ExecutarNovoTeste() {
  Protegido([this] {
    const TFileStateFlags flags = FQuelvarController->FileStateFlags();
    if (!flags.Contains(sfAberto) || flags.Contains(sfValidando)) return;
    FValidationMessages.clear();
    FArquivoTiss.reset();
    Validar();
  });
}

void TFXmlEditor::ExecuteSolver(const std::string& XmlMessageId) {
  Protegido([&] {
    std::shared_ptr<IXmlMessage> finding;
    for (const auto& candidate : FValidationMessages) {
      if (candidate->Id() == XmlMessageId) {
        finding = candidate;
        break;
      }
    }
    if (!finding) return;
    // The fix works on the document of the last run: text typed since would be lost.
    if (RevalidarSeTextoDigitado()) return;

    int32_t linha = 0;
    std::string solved;
    std::optional<std::string> falha;
    {
      const vexo::xml::TSolvers solvers = finding->Solvers();
      std::shared_ptr<vexo::xml::ISolver> solver;
      if (solvers.size() == 1) {
        solver = solvers.front();
      } else if (solvers.size() > 1) {
        solver = FDialogs->EscolherSolver(solvers);
      }
      if (!solver) return;
      TLogManager::SolverAction(*solver);
      if (!FQuelvarController->FileStateFlags().Contains(sfAberto)) return;

      linha = finding->Line();
      try {
        solved = solver->SolvedXml();
        if (auto erro = ErroDeFormacao(solved)) falha = "o XML resultante não seria bem formado: " + *erro;
      } catch (const std::exception& e) {
        falha = e.what();
      }
    }
    // The finding and its fixes hold the last run's document: they go before the next run builds its own.
    finding.reset();
    if (falha) {
      // The fix may have changed the bound document already: bind the unchanged text again.
      ExecutarNovoTeste();
      FDialogs->ShowMessage("A correção não foi aplicada, pois " + *falha + "\r\nO texto continua como estava.",
                            TMsgDlgType::mtError);
      return;
    }
    SubstituirTextoEValidar(std::move(solved), [this, linha] {
      IrParaLinha(linha);
      if (FMensagens.RowCount() > 0) IrParaLinha(LinhaAtual());
    });
  });
}

void TFXmlEditor::AoClicarSolver(const QModelIndex& AIndex) {
  if (FExecutingSolver) return;
  FExecutingSolver = true;
  FGrid->setCurrentIndex(AIndex);
  // Applied once the grid has finished with the click: the fix refills the grid.
  QTimer::singleShot(0, this, [this] {
    FExecutingSolver = true;
    ExecuteSolver(MsgIdAtual());
    FExecutingSolver = false;
  });
}

void TFXmlEditor::DesativarValidacaoSelecionada() {
  Protegido([this] {
    const std::string id = MsgIdAtual();
    if (id.empty()) return;
    for (const auto& finding : FValidationMessages) {
      if (finding->Id() != id) continue;
      auto rule = std::dynamic_pointer_cast<vexo::tiss::validation::IValidationMessage>(finding);
      if (!rule) return;
      std::shared_ptr<vexo::tiss::validation::IValidationIdentity> identity;
      try {
        identity = rule->Validation();
      } catch (const vexo::tiss::EValidationNotDefinedInMessageException&) {
        return;  // a finding of the controller's own, such as the count of set-aside findings
      }
      if (identity) FDialogs->ConfiguracaoValidacoes(identity->Name());
      return;
    }
  });
}

void TFXmlEditor::ExportarMensagensTXT() {
  Protegido([this] {
    if (!FQuelvarController->FileStateFlags().Contains(sfAberto) || FMensagens.RowCount() == 0) return;
    TFileDialogOptions opcoes;
    opcoes.Filtro = "Arquivo TXT|*.txt";
    opcoes.DefaultExt = "txt";
    opcoes.InitialDir = std::filesystem::path(NomeArquivo()).parent_path().string();
    const std::optional<std::string> arquivo = FDialogs->SalvarArquivo(opcoes);
    if (!arquivo) return;
    try {
      WriteMensagensTextReport(*arquivo, NomeArquivo(), FQuelvarController->VersaoTiss(), FMensagens);
    } catch (const std::exception& e) {
      FDialogs->ShowMessage(e.what(), TMsgDlgType::mtError);
    }
  });
}

void TFXmlEditor::ConverterVersao() {
  namespace conv = vexo::tiss::conversion;
  Protegido([this] {
    const TFileStateFlags flags = FQuelvarController->FileStateFlags();
    if (!flags.Contains(sfAberto) || flags.Contains(sfValidando)) return;
    // The version offered comes from the file the last run bound, the text converted is the one on screen:
    // a text typed into since (or never validated) is validated first, so that both are the same file.
    if (FDigitadoDesdeValidacao || !flags.Contains(sfValidado)) {
      FValidationMessages.clear();
      FArquivoTiss.reset();
      Validar();
    }

    // A conversion that fails puts back the findings the busy row replaced, at the row that was current.
    bool convertendo = false;
    int linhaAtual = -1;
    const auto restaurarMensagens = [&] {
      if (!convertendo) return;
      FMensagens.Preencher(FValidationMessages);
      FModel->Reiniciar();
      if (linhaAtual >= 0 && linhaAtual < FModel->rowCount()) {
        FGrid->setCurrentIndex(FModel->index(linhaAtual, TMensagensModel::colMsg));
      } else {
        SelecionarPrimeiraLinha();
      }
      AjustarAlturasVisiveis();
    };
    conv::TConversionResult result;
    try {
      result = conv::TConversionRunner(*FDialogs).Run(FArquivoTiss, Texto(), [&] {
        linhaAtual = FGrid->currentIndex().isValid() ? FGrid->currentIndex().row() : -1;
        convertendo = true;
        ExibirAvisoConvertendo();
        // The dialogs have just closed over the window and the conversion holds the main thread: the
        // whole window is painted now, busy row included, rather than once the work is done.
        PintarJanelaAgora(window());
      });
    } catch (...) {
      restaurarMensagens();
      throw;
    }

    const auto informar = [&] {
      using Kind = conv::TConversionMessageKind;
      if (result.MessageKind == Kind::None) return;
      const TMsgDlgType tipo = result.MessageKind == Kind::Information ? TMsgDlgType::mtInformation
                               : result.MessageKind == Kind::Warning   ? TMsgDlgType::mtWarning
                                                                       : TMsgDlgType::mtError;
      FDialogs->ShowMessage(result.Message, tipo);
    };
    switch (result.Status) {
      case conv::TConversionStatus::Converted:
        // Reported with the version the file had before.
        TLogManager::ConverterVersao(result.TipoTransacao, result.FromVersion, result.TargetVersion);
        SubstituirTextoEValidar(std::move(result.Xml));
        break;
      case conv::TConversionStatus::NotAvailable:
        TLogManager::ConversaoNaoSuportada(result.TipoTransacao, result.FromVersion);
        informar();
        break;
      case conv::TConversionStatus::Failed:
        restaurarMensagens();
        informar();
        break;
      case conv::TConversionStatus::NoBoundFile:
      case conv::TConversionStatus::NotDone:
        informar();
        break;
      case conv::TConversionStatus::Cancelled:
        break;
    }
  });
}

// ---- saving and closing --------------------------------------------------------------------------------

bool TFXmlEditor::Salvar() {
  return Gravar([this](const std::string& texto, TUnmappableCharacters unmappable) {
    FQuelvarController->Save(texto, unmappable);
  });
}

bool TFXmlEditor::SalvarComo(const std::string& AFileName) {
  return Gravar([this, &AFileName](const std::string& texto, TUnmappableCharacters unmappable) {
    FQuelvarController->SaveAs(texto, AFileName, unmappable);
  });
}

bool TFXmlEditor::Gravar(const std::function<void(const std::string&, TUnmappableCharacters)>& AGravar) {
  const std::string texto = Texto();
  try {
    AGravar(texto, TUnmappableCharacters::ucRefuse);
    return true;
  } catch (const EUnmappableCharacter& e) {
    const std::string pergunta = e.Message() +
                                 "\r\n\r\nDeseja salvar o arquivo com \"?\" no lugar dos caracteres que a "
                                 "codificação não comporta?";
    if (!FDialogs->JanelaSimNao("Salvar", pergunta, TBotao::bNao)) return false;
    try {
      AGravar(texto, TUnmappableCharacters::ucReplace);
    } catch (const std::exception& e2) {
      FDialogs->ShowMessage(e2.what(), TMsgDlgType::mtError);
      return false;
    }
    // The window shows what the file now holds; the document of the last run still has the old characters.
    const long first = sci::Send(FMemo, QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    const long position = sci::Send(FMemo, QsciScintillaBase::SCI_GETCURRENTPOS);
    DefinirTexto(vexo::xml::AnsiRoundTrip(texto));
    sci::Send(FMemo, QsciScintillaBase::SCI_GOTOPOS, position);
    sci::Send(FMemo, QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, first);
    FDigitadoDesdeValidacao = true;
    return true;
  } catch (const std::exception& e) {
    FDialogs->ShowMessage(e.what(), TMsgDlgType::mtError);
    return false;
  }
}

bool TFXmlEditor::PerguntarSalvar() {
  if (!FQuelvarController->FileStateFlags().Contains(sfModificado)) return true;
  const std::string pergunta = "Salvar arquivo \"" + NomeSemPasta(NomeArquivo()) + "\"?";
  switch (FDialogs->JanelaSimNaoCancelar("Salvar", pergunta)) {
    case TResposta::rSim: return Salvar();
    case TResposta::rNao: return true;
    default: return false;
  }
}

void TFXmlEditor::FecharArquivo() {
  if (FQuelvarController->FileStateFlags().Contains(sfAberto)) FQuelvarController->CloseFile();
}

void TFXmlEditor::closeEvent(QCloseEvent* event) {
  if (FFechado) {
    // Closed already, and still waited for by a dialog (below) until it has returned.
    if (FDialogosJanela->DialogoAberto()) {
      event->ignore();
    } else {
      event->accept();
    }
    return;
  }
  // Asked again while this close asks whether to save: that question stands for both.
  if (FFechando) {
    event->ignore();
    return;
  }
  bool fechar = false;
  FFechando = true;
  Protegido([&] {
    if (FQuelvarController->FileStateFlags().Contains(sfValidando) || !PerguntarSalvar()) return;
    FecharArquivo();
    // A listener of the controller kept the file open: so does the window.
    if (FQuelvarController->FileStateFlags().Contains(sfAberto)) return;
    fechar = true;
  });
  FFechando = false;
  if (!fechar) {
    event->ignore();
    return;
  }
  FFechado = true;
  DesanexarObservadores();
  if (FOnFormCloseProc) FOnFormCloseProc(this);
  FArquivoTissInformations.reset();
  QPointer<QWidget> moldura = Moldura();
  if (FDialogosJanela->Fechar([moldura] {
        if (moldura) moldura->close();
      })) {
    // A command of the window waits below for a dialog's answer, in the window's code: the window goes out
    // of sight now, its tab too, and goes once the dialog has returned.
    event->ignore();
    moldura->hide();
    auto* sub = qobject_cast<QMdiSubWindow*>(moldura.data());
    if (sub && sub->mdiArea()) sub->mdiArea()->removeSubWindow(sub);
    return;
  }
  event->accept();
}

QWidget* TFXmlEditor::Moldura() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
  return this;
}

// ---- the findings panel --------------------------------------------------------------------------------

void TFXmlEditor::PreencherMensagens(const vexo::xml::TXmlMessages& L) {
  FValidationMessages = L;
  {
    PinturaSuspensa suspensa{FGrid};
    FMensagens.Preencher(L);
    FModel->Reiniciar();
    SelecionarPrimeiraLinha();
    IrParaLinha(LinhaAtual());
  }
  AjustarAlturasVisiveis();
}

void TFXmlEditor::ExibirAvisoValidando() { ExibirAviso(TAviso::avValidando); }

void TFXmlEditor::ExibirAvisoConvertendo() { ExibirAviso(TAviso::avConvertendo); }

void TFXmlEditor::ExibirAviso(TAviso AAviso) {
  FMensagens.ExibirAviso(AAviso);
  FModel->Reiniciar();
  SelecionarPrimeiraLinha();
  AjustarAlturasVisiveis();
  // The run that follows holds the main thread: show the row now.
  if (FGrid->isVisible() && FGrid->updatesEnabled()) FGrid->viewport()->repaint();
}

void TFXmlEditor::SelecionarPrimeiraLinha() {
  if (FModel->rowCount() == 0) return;
  FGrid->setCurrentIndex(FModel->index(0, TMensagensModel::colMsg));
  FGrid->scrollToTop();
}

std::string TFXmlEditor::MsgIdAtual() const {
  const QModelIndex current = FGrid->currentIndex();
  if (!current.isValid()) return {};
  return FMensagens.MsgId(current.row());
}

int32_t TFXmlEditor::LinhaAtual() const {
  const QModelIndex current = FGrid->currentIndex();
  if (!current.isValid() || current.row() >= FMensagens.RowCount()) return 0;
  return FMensagens.Line(current.row());
}

void TFXmlEditor::AjustarAlturasVisiveis() {
  // Only the rows on screen are measured: a run may have hundreds of thousands of findings.
  if (FAjustandoAlturas || FModel->rowCount() == 0) return;
  FAjustandoAlturas = true;
  auto* view = static_cast<QAbstractItemView*>(FGrid);
  const QModelIndex current = FGrid->currentIndex();
  const bool currentOnScreen = current.isValid() && FGrid->viewport()->rect().intersects(FGrid->visualRect(current));
  const int height = FGrid->viewport()->height();
  for (int pass = 0; pass < 3; ++pass) {
    const int first = std::max(0, FGrid->rowAt(0));
    int last = FGrid->rowAt(std::max(0, height - 1));
    if (last < 0) last = FModel->rowCount() - 1;
    bool changed = false;
    for (int row = first; row <= last; ++row) {
      const int wanted = std::max(kAlturaMinimaLinha, view->sizeHintForRow(row));
      if (FGrid->rowHeight(row) != wanted) {
        FGrid->setRowHeight(row, wanted);
        changed = true;
      }
    }
    if (!changed) break;
    // Rows that grew may have pushed the current one out of sight.
    static_cast<GradeMensagens*>(FGrid)->AtualizarGeometria();
    if (currentOnScreen) FGrid->scrollTo(current);
  }
  FAjustandoAlturas = false;
}

// ---- search --------------------------------------------------------------------------------------------

bool TFXmlEditor::TextoCoberto() const { return FPreview && FPreview->isVisible(); }

void TFXmlEditor::HabilitarPainelSearch(bool AHabilitar) {
  if (!AHabilitar) {
    FSearchHighlighter.reset();
    FPainelSearch->hide();
    // The focus goes to the text only where the user sees it (not under a preview, not on another tab).
    if (FMemo->isVisible() && !TextoCoberto()) FMemo->setFocus();
    return;
  }
  // Under a preview the panel would be out of sight, and the keys typed would go into it unseen.
  if (!FQuelvarController->FileStateFlags().Contains(sfAberto) || TextoCoberto()) return;
  // One hit painting at a time: the old one goes before the new one paints.
  FSearchHighlighter.reset();
  FSearchHighlighter = std::make_unique<TSearchTextHighlighter>(FMemo, kCorDestaqueBusca,
                                                                [this] { return FSearchPattern; });
  FEditSearch->setText(FMemo->hasSelectedText() ? FMemo->selectedText() : QString());
  FPaginas->setCurrentWidget(FAbaEditor);
  FLabelOcorrencias->clear();
  FPainelSearch->show();
  FEditSearch->setFocus();
}

void TFXmlEditor::Localizar(const std::string& Text, bool ABackwards) {
  Protegido([&] {
    FSearchPattern = Text;
    long found = -1;
    long end = 0;
    if (!Text.empty()) {
      const long caret = sci::Send(FMemo, QsciScintillaBase::SCI_GETCURRENTPOS);
      const long length = sci::Send(FMemo, QsciScintillaBase::SCI_GETLENGTH);
      // Plain text, any case, not whole words; from the caret to one end of the text, never round.
      sci::Send(FMemo, QsciScintillaBase::SCI_SETSEARCHFLAGS, 0);
      sci::Send(FMemo, QsciScintillaBase::SCI_SETTARGETRANGE, caret, ABackwards ? 0 : length);
      found = sci::SendText(FMemo, QsciScintillaBase::SCI_SEARCHINTARGET, Text.size(), Text.c_str());
      end = sci::Send(FMemo, QsciScintillaBase::SCI_GETTARGETEND);
    }
    if (found >= 0) {
      // The caret ends where the next search in the same direction starts.
      if (ABackwards) {
        sci::Send(FMemo, QsciScintillaBase::SCI_SETSEL, end, found);
      } else {
        sci::Send(FMemo, QsciScintillaBase::SCI_SETSEL, found, end);
      }
    } else {
      QApplication::beep();
      const long point = sci::Send(
          FMemo, ABackwards ? QsciScintillaBase::SCI_GETSELECTIONSTART : QsciScintillaBase::SCI_GETSELECTIONEND);
      sci::Send(FMemo, QsciScintillaBase::SCI_SETEMPTYSELECTION, point);
    }
    if (Text != FLastTextSearch) {
      FLastTextSearch = Text;
      FSearchCount = ContarOcorrencias(QString::fromStdString(Text), QString::fromStdString(Texto()));
    }
    FLabelOcorrencias->setText(FSearchCount == 1 ? QStringLiteral("1 ocorrência")
                                                 : QStringLiteral("%1 ocorrências").arg(FSearchCount));
    if (FSearchHighlighter) FSearchHighlighter->Atualizar();
  });
}

int TFXmlEditor::ContarOcorrencias(const QString& Sub, const QString& Text) {
  if (Sub.isEmpty()) return 0;
  const QLocale locale;
  const QString sub = locale.toLower(Sub);
  const QString text = locale.toLower(Text);
  int count = 0;
  for (qsizetype from = text.indexOf(sub); from >= 0; from = text.indexOf(sub, from + sub.size())) ++count;
  return count;
}

// ---- events --------------------------------------------------------------------------------------------

void TFXmlEditor::FormActivate() {
  if (FOnActivateProc) FOnActivateProc(this);
}

bool TFXmlEditor::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate && isWindow()) FormActivate();
  return QMainWindow::event(event);
}

bool TFXmlEditor::PreverTecla(QObject* AAlvo, const QKeyEvent& AKey) {
  if (!AAlvo->isWidgetType()) return false;
  auto* alvo = static_cast<QWidget*>(AAlvo);
  // A key of this window, on any of its pages or panels; the preview over it has keys of its own.
  if (alvo != this && !isAncestorOf(alvo)) return false;
  if (FPreview && (alvo == FPreview.data() || FPreview->isAncestorOf(alvo))) return false;
  if ((AKey.key() == Qt::Key_F || AKey.key() == Qt::Key_L) && AKey.modifiers() == Qt::ControlModifier) {
    HabilitarPainelSearch(true);
    return true;
  }
  if (AKey.key() == Qt::Key_Escape && !FPainelSearch->isHidden()) {
    HabilitarPainelSearch(false);
    return true;
  }
  return false;
}

bool TFXmlEditor::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && PreverTecla(watched, *static_cast<QKeyEvent*>(event))) return true;
  if (event->type() == QEvent::Resize && watched == FGrid->viewport()) {
    QTimer::singleShot(0, this, [this] { AjustarAlturasVisiveis(); });
  }
  return QMainWindow::eventFilter(watched, event);
}

void TFXmlEditor::Protegido(const std::function<void()>& ACommand) { ExecutarProtegido(*FDialogs, ACommand); }

}  // namespace quelvar
