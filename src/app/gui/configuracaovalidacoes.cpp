/*
 * Shows the program's validations as a check tree and edits which are enabled. On first show the
 * dialog builds a TArvoreValidacoes from every validation and the settings' enabled list, and
 * TArvoreValidacoesModel exposes it to a QTreeView, carrying node indices in each index's internal
 * id. A tick goes through setData to TArvoreValidacoes::Alterar, which either refuses, reported
 * through AAoRecusar, or changes nodes, each then signalled, and calls AoAlterar, which marks the
 * dialog changed and logs. Abrir loads the settings, runs the dialog modally and saves them when
 * it was accepted.
 */
#include "app/gui/configuracaovalidacoes.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <utility>

#include "app/core/logmanager.h"
#include "app/gui/dialogutils.h"

namespace quelvar {
namespace {

// Anything other than marked or partial shows as unticked.
Qt::CheckState CheckState(TEstadoMarcacao estado) {
  switch (estado) {
    case TEstadoMarcacao::emMarcado: return Qt::Checked;
    case TEstadoMarcacao::emParcial: return Qt::PartiallyChecked;
    default: return Qt::Unchecked;
  }
}

// Node indices travel in the model indexes' internal id, shifted so that 0 stays "none".
quintptr Id(int no) { return static_cast<quintptr>(no) + 1; }

}  // namespace

// ---- model ---------------------------------------------------------------------------------------------

TArvoreValidacoesModel::TArvoreValidacoesModel(TArvoreValidacoes& AArvore, std::function<void(int)> AAoRecusar,
                                               TArvoreValidacoes::TAoAlterar AAoAlterar, QObject* parent)
    : QAbstractItemModel(parent), FArvore(AArvore), FAoRecusar(std::move(AAoRecusar)), FAoAlterar(std::move(AAoAlterar)) {}

// The inverse of Id: an index with internal id 5 gives node 4; the invalid index, the model's
// root, gives kNenhum.
int TArvoreValidacoesModel::NoDoIndex(const QModelIndex& AIndex) const {
  if (!AIndex.isValid()) return TArvoreValidacoes::kNenhum;
  return static_cast<int>(AIndex.internalId()) - 1;
}

// The row is the node's place among its siblings, its parent's children or the tree's roots, found
// by a linear scan; a node outside the tree, or missing from its siblings, gives the invalid
// index.
QModelIndex TArvoreValidacoesModel::IndexDoNo(int ANo) const {
  if (ANo < 0 || static_cast<size_t>(ANo) >= FArvore.Count()) return {};
  const int pai = FArvore.No(ANo).Pai;
  const std::vector<int>& irmaos = pai == TArvoreValidacoes::kNenhum ? FArvore.Raizes() : FArvore.No(pai).Filhos;
  for (size_t row = 0; row < irmaos.size(); ++row)
    if (irmaos[row] == ANo) return createIndex(static_cast<int>(row), 0, Id(ANo));
  return {};
}

QModelIndex TArvoreValidacoesModel::index(int row, int column, const QModelIndex& parent) const {
  // The tree has a single column.
  if (column != 0 || row < 0) return {};
  const int pai = NoDoIndex(parent);
  const std::vector<int>& filhos = pai == TArvoreValidacoes::kNenhum ? FArvore.Raizes() : FArvore.No(pai).Filhos;
  if (static_cast<size_t>(row) >= filhos.size()) return {};
  return createIndex(row, 0, Id(filhos[static_cast<size_t>(row)]));
}

QModelIndex TArvoreValidacoesModel::parent(const QModelIndex& child) const {
  const int no = NoDoIndex(child);
  if (no == TArvoreValidacoes::kNenhum) return {};
  return IndexDoNo(FArvore.No(no).Pai);
}

// Only column 0 has children, as Qt's tree models expect.
int TArvoreValidacoesModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() && parent.column() != 0) return 0;
  const int no = NoDoIndex(parent);
  return static_cast<int>(no == TArvoreValidacoes::kNenhum ? FArvore.Raizes().size() : FArvore.No(no).Filhos.size());
}

int TArvoreValidacoesModel::columnCount(const QModelIndex&) const { return 1; }

QVariant TArvoreValidacoesModel::data(const QModelIndex& index, int role) const {
  const int no = NoDoIndex(index);
  if (no == TArvoreValidacoes::kNenhum) return {};
  const TArvoreValidacoes::TNo& n = FArvore.No(no);
  switch (role) {
    // The description is the visible text; the name shows as the tooltip.
    case Qt::DisplayRole: return QString::fromStdString(n.Identificacao.Description());
    case Qt::CheckStateRole: return CheckState(n.Estado);
    case Qt::ToolTipRole: return QString::fromStdString(n.Identificacao.Name());
    default: return {};
  }
}

Qt::ItemFlags TArvoreValidacoesModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Checkable without being editable: the check box is the only way to change a row.
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

bool TArvoreValidacoesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  const int no = NoDoIndex(index);
  if (role != Qt::CheckStateRole || no == TArvoreValidacoes::kNenhum) return false;
  // Only fully unticked asks to disable; Checked and PartiallyChecked both ask to enable.
  const auto pedido = static_cast<Qt::CheckState>(value.toInt());
  const TEstadoMarcacao novo = pedido == Qt::Unchecked ? TEstadoMarcacao::emDesmarcado : TEstadoMarcacao::emMarcado;
  const TArvoreValidacoes::TAlteracao alteracao = FArvore.Alterar(no, novo, FAoAlterar);
  // A refused change alters nothing and tells AAoRecusar which node refused.
  if (alteracao.Recusada) {
    if (FAoRecusar) FAoRecusar(alteracao.RecusadoPor);
    return false;
  }
  // One tick can change other nodes as well, so each node Alterar reports gets its own
  // dataChanged; the result is true only when something changed.
  for (int alterado : alteracao.Alterados) {
    const QModelIndex i = IndexDoNo(alterado);
    emit dataChanged(i, i, {Qt::CheckStateRole});
  }
  return !alteracao.Alterados.empty();
}

// ---- dialog --------------------------------------------------------------------------------------------

TFConfiguracaoValidacoes::TFConfiguracaoValidacoes(TConfig& AConfig, std::string ASelectValidationName,
                                                   std::shared_ptr<IDialogs> ADialogs, QWidget* parent)
    : QDialog(parent), FConfig(AConfig), FSelectValidationName(std::move(ASelectValidationName)), FDialogs(std::move(ADialogs)) {
  // Without ADialogs the program's own boxes are used, with this dialog as their parent.
  if (!FDialogs) FDialogs = std::make_shared<TQtDialogs>(this);
  setObjectName(QStringLiteral("FConfiguracaoValidacoes"));
  setWindowTitle(QStringLiteral("Ativar/Desativar Validações"));
  auto* layout = new QVBoxLayout(this);
  auto* texto = new QLabel(
      QStringLiteral("Marque as validações que você deseja ativar e desmarque as que você deseja desativar."), this);
  texto->setWordWrap(true);
  layout->addWidget(texto);

  FTreeView = new QTreeView(this);
  FTreeView->setObjectName(QStringLiteral("tvValidacoes"));
  FTreeView->setAccessibleName(QStringLiteral("Validações"));
  FTreeView->setHeaderHidden(true);
  FTreeView->setSelectionMode(QAbstractItemView::SingleSelection);
  // No editing of the text; the check boxes still work through ItemIsUserCheckable.
  FTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FTreeView->setUniformRowHeights(true);
  texto->setBuddy(FTreeView);
  layout->addWidget(FTreeView, 1);

  auto* botoes = new QDialogButtonBox(this);
  QPushButton* salvar = botoes->addButton(QStringLiteral("Salvar"), QDialogButtonBox::AcceptRole);
  salvar->setObjectName(QStringLiteral("btnSalvar"));
  QPushButton* cancelar = botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
  cancelar->setObjectName(QStringLiteral("btnCancelar"));
  salvar->setDefault(true);
  connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(botoes);
  resize(560, 620);
}

TFConfiguracaoValidacoes::~TFConfiguracaoValidacoes() {
  // The view lets go of the model before the tree it reads goes.
  FTreeView->setModel(nullptr);
  // The model was created without a parent, so the dialog deletes it itself.
  delete FModel;
}

void TFConfiguracaoValidacoes::showEvent(QShowEvent* event) {
  // The tree and model are built once, on the first show; until then Validacoes() is null.
  if (!FArvore) Construir();
  QDialog::showEvent(event);
}

void TFConfiguracaoValidacoes::Construir() {
  FArvore = std::make_unique<TArvoreValidacoes>(TArvoreValidacoes::ValidacoesDoPrograma(), FConfig.EnabledValidations());
  FModel = new TArvoreValidacoesModel(
      *FArvore, [this](int no) { AoRecusar(no); },
      [this](int no, TEstadoMarcacao estado) { AoAlterar(no, estado); });
  FTreeView->setModel(FModel);
  // Expands the roots and their children; a deeper selected validation has its ancestors expanded
  // below.
  FTreeView->expandToDepth(1);
  // A name Localizar doesn't find leaves nothing selected and the focus where it was.
  const int selecionar = FArvore->Localizar(FSelectValidationName);
  if (selecionar != TArvoreValidacoes::kNenhum) {
    const QModelIndex index = FModel->IndexDoNo(selecionar);
    for (QModelIndex pai = index.parent(); pai.isValid(); pai = pai.parent()) FTreeView->expand(pai);
    FTreeView->setCurrentIndex(index);
    FTreeView->scrollTo(index, QAbstractItemView::PositionAtCenter);
    FTreeView->setFocus();
  }
}

void TFConfiguracaoValidacoes::AoRecusar(int ANo) {
  FDialogs->ShowMessage("A validação \"" + FArvore->No(ANo).Identificacao.Description() +
                            "\" é obrigatória. Não é possível desativá-la.",
                        TMsgDlgType::mtInformation);
}

void TFConfiguracaoValidacoes::AoAlterar(int ANo, TEstadoMarcacao ANovoEstado) {
  // Marks the dialog changed so closing without Salvar asks first, and logs whether the validation
  // is now enabled, that is in any state but unticked.
  FConfiguracaoAlterada = true;
  TLogManager::Validacao(ANovoEstado != TEstadoMarcacao::emDesmarcado, FArvore->No(ANo).Identificacao.Name());
}

void TFConfiguracaoValidacoes::reject() {
  // Cancelar, Escape and the close box all come here; answering no keeps the dialog open.
  if (FConfiguracaoAlterada &&
      !FDialogs->JanelaSimNao("Confirmação", "As alterações realizadas não serão salvas. Confirma?", TBotao::bSim))
    return;
  QDialog::reject();
}

bool TFConfiguracaoValidacoes::Abrir(const std::string& SelectValidationName) {
  // Uses the program's own boxes and the active window as parent.
  return Abrir(SelectValidationName, nullptr, QApplication::activeWindow());
}

bool TFConfiguracaoValidacoes::Abrir(const std::string& SelectValidationName, std::shared_ptr<IDialogs> ADialogs,
                                     QWidget* parent) {
  TConfig config = TConfig::Load();
  bool salvar = false;
  {
    TFConfiguracaoValidacoes dialog(config, SelectValidationName, std::move(ADialogs), parent);
    salvar = dialog.exec() == QDialog::Accepted;
  }
  // Settings are written only when the dialog was accepted; otherwise the loaded copy is dropped.
  if (salvar) config.Save();
  return salvar;
}

}  // namespace quelvar
