/*
 * Builds the modal dialogs a version conversion asks through: one picks the target version from
 * radio buttons, and TFVersionConverterPreenchimento asks how a field the new version requires
 * gets filled, with one subclass per field supplying its texts and values. The fill dialog starts
 * on not filling; choosing or entering the value list switches to filling automatically, and OK
 * with that option but no value shows the field's warning and keeps the dialog open. TQtDialogs
 * runs each dialog and returns its answer, or nullopt when it was cancelled or gave nothing.
 */
#include "app/gui/conversaodialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "app/gui/dialogutils.h"

namespace quelvar {
namespace {

using vexo::tiss::conversion::TFillAnswer;

// Texts are taken as UTF-8.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// A single fixed border with only the system menu and the close button.
void BordaFixa(QDialog* dialog) {
  // Leaves out the minimise and maximise buttons; the fixed-size hint gives the thin dialog border
  // on Windows.
  dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

// "OK" (the default button) and "Cancelar".
QDialogButtonBox* Botoes(QDialog* dialog) {
  // The dialog owns the buttons; OK, the default, answers Enter.
  auto* buttons = new QDialogButtonBox(dialog);
  QPushButton* ok = buttons->addButton(Q(kBotaoOK), QDialogButtonBox::AcceptRole);
  buttons->addButton(Q(kBotaoCancelar), QDialogButtonBox::RejectRole);
  ok->setDefault(true);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

// Turns a fixed array of texts, of any length, into the list a combo box takes.
template <size_t N>
QStringList Itens(const std::array<std::string, N>& itens) {
  QStringList list;
  for (const std::string& item : itens) list << Q(item);
  return list;
}

// Closes every fill question's explanation, after a blank line.
const QString kAssim = QStringLiteral(
    "Assim, para poder prosseguir com a conversão, é necessário definir como o Quelvar TISS irá preenchê-lo.");

}  // namespace

// ---- Converter Versão ----------------------------------------------------------------------------------

TFVersionConverterSelect::TFVersionConverterSelect(const std::string& VersaoAtual,
                                                   const std::vector<std::string>& Versoes, QWidget* parent)
    : QDialog(parent), FVersaoAtual(new QLabel(Q(VersaoAtual))), FVersoes(new QButtonGroup(this)) {
  setObjectName(QStringLiteral("TFVersionConverterSelect"));
  setWindowTitle(QStringLiteral("Converter Versão"));
  BordaFixa(this);
  // The smallest width of the content: the boxes get it less the layout's side margins, so with
  // margins of 11 each they are 247 wide and the dialog, margins added back, 269.
  constexpr int kLargura = 269;

  auto* atual = new QGroupBox(this);
  auto* atualLayout = new QHBoxLayout(atual);
  auto* rotulo = new QLabel(QStringLiteral("Versão Atual:"), atual);
  // Created without a parent in the initializer, the label joins the group box here.
  FVersaoAtual->setParent(atual);
  FVersaoAtual->setObjectName(QStringLiteral("lbVersaoAtual"));
  FVersaoAtual->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
  // A screen reader reads the version itself; "Versão Atual:" beside it is the caption.
  FVersaoAtual->setAccessibleName(Q(VersaoAtual));
  atualLayout->addWidget(rotulo);
  atualLayout->addWidget(FVersaoAtual);
  atualLayout->addStretch(1);

  auto* versoes = new QGroupBox(QStringLiteral("Escolha para qual versão deseja converter:"), this);
  versoes->setObjectName(QStringLiteral("rgVersoes"));
  auto* versoesLayout = new QVBoxLayout(versoes);
  // Each version gets a radio button whose id is its index in Versoes, so ItemIndex gives that
  // index and SelectedTargetVersion the button's text.
  for (size_t i = 0; i < Versoes.size(); ++i) {
    auto* option = new QRadioButton(Q(Versoes[i]), versoes);
    FVersoes->addButton(option, static_cast<int>(i));
    versoesLayout->addWidget(option);
  }
  // The first version starts chosen; with no versions none is, and ItemIndex gives -1.
  if (!Versoes.empty()) FVersoes->button(0)->setChecked(true);

  auto* layout = new QVBoxLayout(this);
  atual->setMinimumWidth(kLargura - layout->contentsMargins().left() - layout->contentsMargins().right());
  versoes->setMinimumWidth(atual->minimumWidth());
  layout->addWidget(atual);
  layout->addWidget(versoes, 1);
  QDialogButtonBox* buttons = Botoes(this);
  buttons->setCenterButtons(true);
  layout->addWidget(buttons);
  // The dialog takes its layout's size and can't be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

int TFVersionConverterSelect::ItemIndex() const { return FVersoes->checkedId(); }

void TFVersionConverterSelect::SetItemIndex(int AIndex) {
  // An index with no button is ignored.
  if (QAbstractButton* option = FVersoes->button(AIndex)) option->setChecked(true);
}

std::string TFVersionConverterSelect::SelectedTargetVersion() const {
  const QAbstractButton* option = FVersoes->checkedButton();
  // Empty when no option is checked.
  return option ? option->text().toStdString() : std::string();
}

// ---- the fill questions --------------------------------------------------------------------------------

TFVersionConverterPreenchimento::TFVersionConverterPreenchimento(const QString& ACaption, const QString& AExplicacao,
                                                                 const QString& ANaoPreencher,
                                                                 const QStringList& AValores, std::string AInforme,
                                                                 IDialogs* ADialogs, QWidget* parent)
    : QDialog(parent), FInforme(std::move(AInforme)), FDialogs(ADialogs) {
  setWindowTitle(ACaption);
  BordaFixa(this);
  constexpr int kLargura = 402;
  constexpr int kAltura = 294;

  auto* sobre = new QGroupBox(this);
  auto* sobreLayout = new QVBoxLayout(sobre);
  auto* explicacao = new QLabel(AExplicacao + QStringLiteral("\n\n") + kAssim, sobre);
  explicacao->setObjectName(QStringLiteral("lbExplicacao"));
  explicacao->setWordWrap(true);
  explicacao->setTextFormat(Qt::PlainText);
  sobreLayout->addWidget(explicacao);

  auto* opcoes = new QGroupBox(QStringLiteral("Opções:"), this);
  auto* opcoesLayout = new QVBoxLayout(opcoes);
  // The option's text wraps in a label of its own; clicking the text selects the option.
  FNaoPreencher = new QRadioButton(opcoes);
  FNaoPreencher->setObjectName(QStringLiteral("rbNaoPreencher"));
  // The button has no text of its own, so its accessible name carries the option's wording.
  FNaoPreencher->setAccessibleName(ANaoPreencher);
  FNaoPreencherTexto = new QLabel(ANaoPreencher, opcoes);
  FNaoPreencherTexto->setWordWrap(true);
  FNaoPreencherTexto->setTextFormat(Qt::PlainText);
  FNaoPreencherTexto->setBuddy(FNaoPreencher);
  // Clicks on the text reach eventFilter, which selects this option.
  FNaoPreencherTexto->installEventFilter(this);
  auto* naoPreencherLinha = new QHBoxLayout;
  naoPreencherLinha->addWidget(FNaoPreencher, 0, Qt::AlignTop);
  naoPreencherLinha->addWidget(FNaoPreencherTexto, 1);
  opcoesLayout->addLayout(naoPreencherLinha);

  FPreencherAutomaticamente = new QRadioButton(QStringLiteral("Preencher automaticamente com:"), opcoes);
  FPreencherAutomaticamente->setObjectName(QStringLiteral("rbPreencherAutomaticamente"));
  // Its whole text stays readable: the list takes the rest of the line.
  FPreencherAutomaticamente->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  FValores = new QComboBox(opcoes);
  FValores->setEditable(false);
  FValores->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  FValores->addItems(AValores);
  // No value chosen at first; the signals are connected only below, so this doesn't switch to
  // filling automatically.
  FValores->setCurrentIndex(-1);
  FValores->setAccessibleName(ACaption);
  auto* automaticoLinha = new QHBoxLayout;
  automaticoLinha->addWidget(FPreencherAutomaticamente);
  automaticoLinha->addWidget(FValores, 1);
  opcoesLayout->addLayout(automaticoLinha);
  // Both radio buttons share the group box and exclude each other, so the other starts unchecked.
  FNaoPreencher->setChecked(true);

  // Touching the list chooses to fill automatically.
  const auto escolherAutomatico = [this] { FPreencherAutomaticamente->setChecked(true); };
  // currentIndexChanged covers changes by keyboard; activated also covers picking the item already
  // shown.
  connect(FValores, &QComboBox::currentIndexChanged, this, escolherAutomatico);
  connect(FValores, &QComboBox::activated, this, escolherAutomatico);
  // Focus entering the list is seen in eventFilter.
  FValores->installEventFilter(this);

  auto* buttons = Botoes(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(sobre);
  layout->addWidget(opcoes);
  layout->addStretch(1);
  layout->addWidget(buttons);
  // Nothing chosen until the user chooses: the focus starts on the option that fills nothing.
  FNaoPreencher->setFocus();
  // Wider only where the option and its longest value would not fit on one line.
  const int largura = std::max(kLargura, layout->totalMinimumSize().width());
  setFixedSize(largura, std::max(kAltura, layout->totalHeightForWidth(largura)));
}

TFillAnswer TFVersionConverterPreenchimento::Resposta() const {
  // The value's index is -1 when none was chosen; done keeps that from being accepted together
  // with filling automatically.
  return TFillAnswer{FPreencherAutomaticamente->isChecked(), FValores->currentIndex()};
}

void TFVersionConverterPreenchimento::done(int r) {
  // Only OK is checked: Cancelar and closing pass through whatever is chosen.
  if (r == QDialog::Accepted && FPreencherAutomaticamente->isChecked() && FValores->currentIndex() < 0) {
    if (FDialogs) {
      FDialogs->ShowMessage(FInforme, TMsgDlgType::mtWarning);
    } else {
      // Without IDialogs the warning is the dialog's own box, over this dialog.
      TDialogUtils::ShowMessage(FInforme, TMsgDlgType::mtWarning, this);
    }
    FValores->setFocus();
    // The dialog stays open with the focus on the list still to be filled.
    return;
  }
  QDialog::done(r);
}

bool TFVersionConverterPreenchimento::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FValores && event->type() == QEvent::FocusIn) {
    // Only the user entering the list counts, not the focus coming back with the window.
    switch (static_cast<QFocusEvent*>(event)->reason()) {
      case Qt::MouseFocusReason:
      case Qt::TabFocusReason:
      case Qt::BacktabFocusReason:
      case Qt::ShortcutFocusReason: FPreencherAutomaticamente->setChecked(true); break;
      default: break;
    }
  } else if (watched == FNaoPreencherTexto && event->type() == QEvent::MouseButtonPress) {
    FNaoPreencher->setChecked(true);
    FNaoPreencher->setFocus();
  }
  // The events are only watched and go on to the base handler.
  return QDialog::eventFilter(watched, event);
}

// Supplies the field's title, explanation, wording of the option that fills nothing, its values
// and its warning.
TFVersionConverterRegimeAtendimento::TFVersionConverterRegimeAtendimento(IDialogs* ADialogs, QWidget* parent)
    : TFVersionConverterPreenchimento(
          QStringLiteral("Regime de Atendimento"),
          QStringLiteral("Na versão 4 do Padrão TISS, no Componente de Representação de Conceitos em Saúde, foi "
                         "criada a terminologia de Regime de Atendimento (tabela 76). O seu preenchimento é "
                         "obrigatório nas guias de consulta e SP/SADT."),
          QStringLiteral("Não preencher o campo automaticamente. Informarei manualmente o Regime de Atendimento em "
                         "cada guia."),
          Itens(vexo::tiss::conversion::kRegimeAtendimentoItens), vexo::tiss::conversion::kInformeRegimeAtendimento,
          ADialogs, parent) {
  setObjectName(QStringLiteral("TFVersionConverterRegimeAtendimento"));
  Valores()->setObjectName(QStringLiteral("cbRegimeAtendimento"));
}

TFVersionConverterCaraterAtendimento::TFVersionConverterCaraterAtendimento(IDialogs* ADialogs, QWidget* parent)
    : TFVersionConverterPreenchimento(
          QStringLiteral("Caráter de Atendimento"),
          QStringLiteral("Na versão 4.03.00 do Padrão TISS, no Componente de Conteúdo e Estrutura, foi incluído o "
                         "termo Caráter do Atendimento na Guia de Honorários. O seu preenchimento é obrigatório."),
          QStringLiteral("Não preencher o campo automaticamente. Informarei manualmente o Caráter de Atendimento em "
                         "cada guia."),
          Itens(vexo::tiss::conversion::kCaraterAtendimentoItens), vexo::tiss::conversion::kInformeCaraterAtendimento,
          ADialogs, parent) {
  setObjectName(QStringLiteral("TFVersionConverterCaraterAtendimento"));
  Valores()->setObjectName(QStringLiteral("cbCaraterAtendimento"));
}

// ---- the program's answers -----------------------------------------------------------------------------

std::optional<std::string> TQtDialogs::SelectTargetVersion(const std::string& VersaoAtual,
                                                           const std::vector<std::string>& Versoes) {
  // No versions to offer: no dialog is shown.
  if (Versoes.empty()) return std::nullopt;
  TFVersionConverterSelect dialog(VersaoAtual, Versoes, Parent());
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const std::string target = dialog.SelectedTargetVersion();
  // An empty version text counts as no answer.
  if (target.empty()) return std::nullopt;
  return target;
}

std::optional<TFillAnswer> TQtDialogs::RegimeAtendimento() {
  // The dialog's own warning shows over the dialog.
  TFVersionConverterRegimeAtendimento dialog(nullptr, Parent());
  // Cancelled or closed gives no answer; otherwise whether to fill automatically and the value's
  // index.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Resposta();
}

std::optional<TFillAnswer> TQtDialogs::CaraterAtendimento() {
  // As RegimeAtendimento, for the other field's dialog.
  TFVersionConverterCaraterAtendimento dialog(nullptr, Parent());
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Resposta();
}

}  // namespace quelvar
