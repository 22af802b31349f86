/*
 * Builds the dialog that edits a guide's values held by TGuiaTissModel: one group box per group of
 * TGuiaTissModel::Grupos, with one row per item, made as a line edit, a date field or a list, and
 * rows and groups hidden as the model's visibility says. The constructor loads the fields from
 * FModelo.Ler(), Valores reads them back into a TValoresGuiaTiss, and Salvar accepts the dialog
 * only when each visible date is empty or a real date. TDataEdit is the date field: a masked
 * dd/mm/yyyy line edit with a button that opens a calendar popup.
 */
#include "app/gui/guiatissdialog.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/core/dialogs.h"
#include "app/gui/dialogutils.h"

namespace quelvar {

namespace xml = vexo::xml;

// ---- the date field ------------------------------------------------------------------------------------

TDataEdit::TDataEdit(QWidget* parent) : QWidget(parent), FEdit(new QLineEdit(this)), FBotao(new QToolButton(this)) {
  // In this mask each 9 is an optional digit and '_' marks the positions not yet typed, so a date
  // can be left half typed; Data and Valida catch that.
  FEdit->setInputMask(QStringLiteral("99/99/9999;_"));
  // Wide enough for a whole date plus one more character, with 16 pixels to spare.
  FEdit->setMinimumWidth(FEdit->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
  FBotao->setArrowType(Qt::DownArrow);
  // The button takes no focus, so Tab goes from the date straight to the next field.
  FBotao->setFocusPolicy(Qt::NoFocus);
  FBotao->setAccessibleName(QStringLiteral("Calendário"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
  layout->addWidget(FEdit);
  layout->addWidget(FBotao);
  layout->addStretch(1);
  // Focus given to the whole field, by its label's buddy or by setFocus, lands in the line edit.
  setFocusProxy(FEdit);
  connect(FBotao, &QToolButton::clicked, this, [this] { AbrirCalendario(); });
}

bool TDataEdit::Vazia() const {
  QString digitos = FEdit->text();
  // With the slashes removed and the rest trimmed, a field with no digit typed is empty.
  digitos.remove(QLatin1Char('/'));
  return digitos.trimmed().isEmpty();
}

std::optional<xml::TDate> TDataEdit::Data() const {
  if (Vazia()) return std::nullopt;
  // The strict format rejects a partial date such as "12/03/", and QDate rejects one that does not
  // exist such as "31/02/2024"; both give nullopt, as does a date TryEncodeDate refuses.
  const QDate data = QDate::fromString(FEdit->text(), QStringLiteral("dd/MM/yyyy"));
  xml::TDate valor = 0;
  if (!data.isValid() || !xml::TryEncodeDate(data.year(), data.month(), data.day(), valor)) return std::nullopt;
  return valor;
}

// Only a partial or impossible date is invalid; an empty field passes.
bool TDataEdit::Valida() const { return Vazia() || Data().has_value(); }

void TDataEdit::DefinirData(const std::optional<xml::TDate>& AData) {
  if (!AData) {
    FEdit->clear();
    return;
  }
  int ano = 0, mes = 0, dia = 0;
  xml::DecodeDate(*AData, ano, mes, dia);
  // Example: 5 March 2024 is shown as "05/03/2024".
  FEdit->setText(QString::asprintf("%02d/%02d/%04d", dia, mes, ano));
}

// A calendar just below the field, without the buttons of today and of clearing.
void TDataEdit::AbrirCalendario() {
  // A Qt::Popup closes when the user clicks outside it, and WA_DeleteOnClose then frees it, so
  // each click of the button builds a fresh calendar.
  auto* popup = new QWidget(this, Qt::Popup);
  popup->setAttribute(Qt::WA_DeleteOnClose);
  auto* calendario = new QCalendarWidget(popup);
  calendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  calendario->setGridVisible(true);
  const std::optional<xml::TDate> atual = Data();
  if (atual) {
    int ano = 0, mes = 0, dia = 0;
    xml::DecodeDate(*atual, ano, mes, dia);
    calendario->setSelectedDate(QDate(ano, mes, dia));
  }
  auto* layout = new QVBoxLayout(popup);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(calendario);
  connect(calendario, &QCalendarWidget::clicked, this, [this, popup](QDate data) {
    FEdit->setText(data.toString(QStringLiteral("dd/MM/yyyy")));
    popup->close();
    FEdit->setFocus();
  });
  // Set at the field's lower left corner, in screen coordinates, since a popup is a top-level
  // window.
  popup->move(mapToGlobal(QPoint(0, height())));
  popup->show();
  calendario->setFocus();
}

// ---- the dialog ----------------------------------------------------------------------------------------

TFGuiaTiss::TFGuiaTiss(TGuiaTissModel& AModelo, QWidget* parent, IDialogs* ADialogs)
    : QDialog(parent), FModelo(AModelo), FDialogs(ADialogs) {
  setObjectName(QStringLiteral("TFGuiaTiss"));
  setWindowTitle(QString::fromUtf8(TGuiaTissModel::kCaption));
  // Only the system menu: no help, minimise or maximise buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);

  auto* layout = new QVBoxLayout(this);
  // A fixed-size layout gives the dialog its contents' size, so hidden rows and groups shrink it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  const QFontMetrics metricas(font());
  for (const TGrupoDialogoGuia& grupo : TGuiaTissModel::Grupos()) {
    auto* caixa = new QGroupBox(QString::fromUtf8(grupo.Titulo), this);
    auto* form = new QFormLayout(caixa);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    for (const TItemDialogoGuia& item : grupo.Itens) {
      auto* rotulo = new QLabel(QString::fromUtf8(item.Rotulo), caixa);
      QWidget* campo = nullptr;
      switch (item.Tipo) {
        case TTipoItemDialogo::Texto: {
          auto* edit = new QLineEdit(caixa);
          edit->setMaxLength(item.TamanhoMaximo);
          // Sized by the field's maximum length in digits, capped at 40: a limit of 10 gives the
          // width of ten zeros plus 12 pixels, and a limit of 60 the width of forty.
          edit->setMinimumWidth(metricas.horizontalAdvance(QString(std::min(item.TamanhoMaximo, 40), QLatin1Char('0'))) +
                                12);
          campo = edit;
          break;
        }
        case TTipoItemDialogo::Data:
          campo = new TDataEdit(caixa);
          break;
        case TTipoItemDialogo::Lista: {
          auto* lista = new QComboBox(caixa);
          for (const char* texto : TGuiaTissModel::ItensRegimeAtendimento()) lista->addItem(QString::fromUtf8(texto));
          // Index -1 leaves nothing chosen until the loaded value sets one.
          lista->setCurrentIndex(-1);
          campo = lista;
          break;
        }
      }
      campo->setAccessibleName(rotulo->text());
      rotulo->setBuddy(campo);
      form->addRow(rotulo, campo);
      // Hidden rows are still built and stored, so Campo and the loading below find every item.
      form->setRowVisible(campo, FModelo.ItemVisivel(item.Campo));
      FCampos[item.Campo] = campo;
      FRotulos[item.Campo] = rotulo;
    }
    caixa->setHidden(!FModelo.GrupoVisivel(grupo.Grupo));
    FGrupos[grupo.Grupo] = caixa;
    layout->addWidget(caixa);
  }

  // The fields of every group line up under one another.
  int largura = 0;
  // The widest label's hint becomes every label's minimum width, so in each box the fields start
  // at the same distance from the left.
  for (const auto& [campo, rotulo] : FRotulos) largura = std::max(largura, rotulo->sizeHint().width());
  for (const auto& [campo, rotulo] : FRotulos) {
    rotulo->setMinimumWidth(largura);
    rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }

  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  FSalvar = new QPushButton(QString::fromUtf8(TGuiaTissModel::kSalvar), this);
  FCancelar = new QPushButton(QString::fromUtf8(TGuiaTissModel::kCancelar), this);
  // Enter in the dialog runs Salvar; Cancelar rejects at once, with no check.
  FSalvar->setDefault(true);
  botoes->addWidget(FSalvar);
  botoes->addWidget(FCancelar);
  layout->addLayout(botoes);
  connect(FSalvar, &QPushButton::clicked, this, [this] { Salvar(); });
  connect(FCancelar, &QPushButton::clicked, this, &QDialog::reject);

  const TValoresGuiaTiss valores = FModelo.Ler();
  // Each cast relies on the kind of widget built for that field from its item type above.
  static_cast<QLineEdit*>(Campo(TCampoDialogoGuia::NumeroGuia))->setText(QString::fromStdString(valores.NumeroGuia));
  static_cast<QLineEdit*>(Campo(TCampoDialogoGuia::NumeroCarteira))
      ->setText(QString::fromStdString(valores.NumeroCarteira));
  static_cast<QLineEdit*>(Campo(TCampoDialogoGuia::Nome))->setText(QString::fromStdString(valores.Nome));
  static_cast<QLineEdit*>(Campo(TCampoDialogoGuia::NumeroGuiaOperadora))
      ->setText(QString::fromStdString(valores.NumeroGuiaOperadora));
  static_cast<TDataEdit*>(Campo(TCampoDialogoGuia::DataAutorizacao))->DefinirData(valores.DataAutorizacao);
  static_cast<QLineEdit*>(Campo(TCampoDialogoGuia::Senha))->setText(QString::fromStdString(valores.Senha));
  static_cast<TDataEdit*>(Campo(TCampoDialogoGuia::ValidadeSenha))->DefinirData(valores.ValidadeSenha);
  static_cast<QComboBox*>(Campo(TCampoDialogoGuia::RegimeAtendimento))->setCurrentIndex(valores.RegimeAtendimento);
}

QGroupBox* TFGuiaTiss::Grupo(TGrupoDialogo AGrupo) const {
  const auto it = FGrupos.find(AGrupo);
  // Null for a group, field or label the dialog did not build.
  return it == FGrupos.end() ? nullptr : it->second;
}

QWidget* TFGuiaTiss::Campo(TCampoDialogoGuia ACampo) const {
  const auto it = FCampos.find(ACampo);
  return it == FCampos.end() ? nullptr : it->second;
}

QLabel* TFGuiaTiss::Rotulo(TCampoDialogoGuia ACampo) const {
  const auto it = FRotulos.find(ACampo);
  return it == FRotulos.end() ? nullptr : it->second;
}

TValoresGuiaTiss TFGuiaTiss::Valores() const {
  auto texto = [this](TCampoDialogoGuia campo) {
    return static_cast<QLineEdit*>(Campo(campo))->text().toStdString();
  };
  TValoresGuiaTiss valores;
  valores.NumeroGuia = texto(TCampoDialogoGuia::NumeroGuia);
  valores.NumeroCarteira = texto(TCampoDialogoGuia::NumeroCarteira);
  valores.Nome = texto(TCampoDialogoGuia::Nome);
  valores.NumeroGuiaOperadora = texto(TCampoDialogoGuia::NumeroGuiaOperadora);
  // An empty or invalid date comes back as nullopt; with no choice in the list the index is -1.
  valores.DataAutorizacao = static_cast<TDataEdit*>(Campo(TCampoDialogoGuia::DataAutorizacao))->Data();
  valores.Senha = texto(TCampoDialogoGuia::Senha);
  valores.ValidadeSenha = static_cast<TDataEdit*>(Campo(TCampoDialogoGuia::ValidadeSenha))->Data();
  valores.RegimeAtendimento = static_cast<QComboBox*>(Campo(TCampoDialogoGuia::RegimeAtendimento))->currentIndex();
  return valores;
}

void TFGuiaTiss::Salvar() {
  // A date typed in part, or one that does not exist, is neither kept nor dropped without a word.
  for (TCampoDialogoGuia campo : {TCampoDialogoGuia::DataAutorizacao, TCampoDialogoGuia::ValidadeSenha}) {
    auto* data = static_cast<TDataEdit*>(Campo(campo));
    // A date in a hidden row is not checked.
    if (!FModelo.ItemVisivel(campo) || data->Valida()) continue;
    // The label is quoted without its last character.
    const std::string mensagem = "Informe em \"" + Rotulo(campo)->text().chopped(1).toStdString() +
                                 "\" uma data válida (dd/mm/aaaa) ou deixe o campo vazio.";
    // Through the dialogs passed in when there are any, otherwise as a box over this dialog.
    if (FDialogs) {
      FDialogs->ShowMessage(mensagem, TMsgDlgType::mtWarning);
    } else {
      TDialogUtils::ShowMessage(mensagem, TMsgDlgType::mtWarning, this);
    }
    data->Edit()->setFocus();
    // Stops at the first invalid date, with its field focused and the dialog still open, so the
    // user can correct it and save again.
    return;
  }
  accept();
}

}  // namespace quelvar
