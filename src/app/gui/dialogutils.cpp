/*
 * Builds the program's modal message boxes and file dialogs on Qt, each over the given window or,
 * when none is given or it has been deleted, the active window. TDialogUtils holds the message
 * boxes as static calls. TQtDialogs implements IDialogs by handing each question to one of these
 * boxes, to a QFileDialog set up from TFileDialogOptions, or to the program's own dialogs, and
 * turns a cancelled dialog into an empty answer. FiltroQt and TextoParaExibir turn the program's
 * filter strings and line breaks into Qt's forms.
 */
#include "app/gui/dialogutils.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include "app/gui/configuracaovalidacoes.h"
#include "app/gui/guiatissdialog.h"
#include "app/gui/proxysettings.h"
#include "app/gui/solverselect.h"

namespace quelvar {
namespace {

QWidget* ActiveWindowOr(QWidget* parent) { return parent ? parent : QApplication::activeWindow(); }

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Only the options given non-empty are applied; the callers below delete the dialog when they
// return rather than leaving it to its parent.
QFileDialog* FileDialog(QWidget* parent, const TFileDialogOptions& opcoes) {
  auto* dialog = new QFileDialog(parent);
  dialog->setNameFilter(FiltroQt(opcoes.Filtro));
  if (!opcoes.DefaultExt.empty()) dialog->setDefaultSuffix(Q(opcoes.DefaultExt));
  if (!opcoes.InitialDir.empty()) dialog->setDirectory(Q(opcoes.InitialDir));
  if (!opcoes.FileName.empty()) dialog->selectFile(Q(opcoes.FileName));
  return dialog;
}

// The box's icon and title, and the message as plain text.
void Preparar(QMessageBox& box, QMessageBox::Icon icon, const std::string& titulo, const std::string& mensagem) {
  box.setIcon(icon);
  box.setWindowTitle(Q(titulo));
  // Plain text, so nothing in the message is read as rich-text markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(TextoParaExibir(mensagem));
}

}  // namespace

QString TextoParaExibir(const std::string& AText) {
  QString text = Q(AText);
  // CR LF is replaced before lone CRs, since in the other order each CR LF would become two line
  // breaks. Example: "a\r\nb\rc" becomes "a\nb\nc".
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

QString FiltroQt(const std::string& AFiltro) {
  const QStringList parts = Q(AFiltro).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << parts[i] + QLatin1String(" (") + patterns + QLatin1Char(')');
  }
  return filters.join(QLatin1String(";;"));
}

void TDialogUtils::ShowMessage(const std::string& mensagem, TMsgDlgType tipo, QWidget* parent) {
  QMessageBox::Icon icon;
  switch (tipo) {
    case TMsgDlgType::mtWarning: icon = QMessageBox::Warning; break;
    case TMsgDlgType::mtError: icon = QMessageBox::Critical; break;
    case TMsgDlgType::mtInformation: icon = QMessageBox::Information; break;
    // Any other message type shows no box.
    default: return;
  }
  QMessageBox box(ActiveWindowOr(parent));
  Preparar(box, icon, MessageDialogCaption(tipo), mensagem);
  QPushButton* ok = box.addButton(Q(kBotaoOK), QMessageBox::AcceptRole);
  // The one button is both default and escape, so Enter, Esc and closing the box all just dismiss
  // it.
  box.setDefaultButton(ok);
  box.setEscapeButton(ok);
  box.exec();
}

bool TDialogUtils::JanelaSimNao(const std::string& titulo, const std::string& mensagem, TBotao BotaoSelecionado,
                                QWidget* parent) {
  QMessageBox box(ActiveWindowOr(parent));
  Preparar(box, QMessageBox::Question, titulo, mensagem);
  QPushButton* sim = box.addButton(Q(kBotaoSim), QMessageBox::YesRole);
  QPushButton* nao = box.addButton(Q(kBotaoNao), QMessageBox::NoRole);
  box.setDefaultButton(BotaoSelecionado == TBotao::bSim ? sim : nao);
  box.setEscapeButton(nao);  // closing the box counts as No
  box.exec();
  return box.clickedButton() == sim;
}

TResposta TDialogUtils::JanelaSimNaoCancelar(const std::string& titulo, const std::string& mensagem,
                                            QWidget* parent) {
  QMessageBox box(ActiveWindowOr(parent));
  Preparar(box, QMessageBox::Question, titulo, mensagem);
  QPushButton* sim = box.addButton(Q(kBotaoSim), QMessageBox::YesRole);
  QPushButton* nao = box.addButton(Q(kBotaoNao), QMessageBox::NoRole);
  QPushButton* cancelar = box.addButton(Q(kBotaoCancelar), QMessageBox::RejectRole);
  // Cancelar is the default and the escape button, and any outcome but Sim or Nao, closing
  // included, answers rCancelar.
  box.setDefaultButton(cancelar);
  box.setEscapeButton(cancelar);
  box.exec();
  if (box.clickedButton() == sim) return TResposta::rSim;
  if (box.clickedButton() == nao) return TResposta::rNao;
  return TResposta::rCancelar;
}

// FParent is a QPointer: once the given window is deleted it reads as null and the active window
// is used instead.
QWidget* TQtDialogs::Parent() const { return ActiveWindowOr(FParent.data()); }

void TQtDialogs::ShowMessage(const std::string& mensagem, TMsgDlgType tipo) {
  TDialogUtils::ShowMessage(mensagem, tipo, Parent());
}

bool TQtDialogs::JanelaSimNao(const std::string& titulo, const std::string& mensagem, TBotao BotaoSelecionado) {
  return TDialogUtils::JanelaSimNao(titulo, mensagem, BotaoSelecionado, Parent());
}

TResposta TQtDialogs::JanelaSimNaoCancelar(const std::string& titulo, const std::string& mensagem) {
  return TDialogUtils::JanelaSimNaoCancelar(titulo, mensagem, Parent());
}

std::optional<std::string> TQtDialogs::SalvarArquivo(const TFileDialogOptions& opcoes) {
  std::unique_ptr<QFileDialog> dialog(FileDialog(Parent(), opcoes));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  // AnyFile accepts a name that does not exist yet; cancelling or choosing nothing gives nullopt,
  // and of several names the first is taken.
  dialog->setFileMode(QFileDialog::AnyFile);
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
  return dialog->selectedFiles().constFirst().toStdString();
}

std::vector<std::string> TQtDialogs::AbrirArquivos(const TFileDialogOptions& opcoes) {
  std::unique_ptr<QFileDialog> dialog(FileDialog(Parent(), opcoes));
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  // Several existing files may be picked; cancelling gives an empty list.
  dialog->setFileMode(QFileDialog::ExistingFiles);
  std::vector<std::string> names;
  if (dialog->exec() != QDialog::Accepted) return names;
  for (const QString& name : dialog->selectedFiles()) names.push_back(name.toStdString());
  return names;
}

std::shared_ptr<vexo::xml::ISolver> TQtDialogs::EscolherSolver(const vexo::xml::TSolvers& solvers) {
  TFSolverSelect dialog(solvers, Parent());
  // A cancelled choice answers nullptr.
  if (dialog.exec() != QDialog::Accepted) return nullptr;
  return dialog.SelectedSolver();
}

void TQtDialogs::ConfiguracaoValidacoes(const std::string& SelectValidationName) {
  TFConfiguracaoValidacoes::Abrir(SelectValidationName, nullptr, Parent());
}

void TQtDialogs::ConfiguracoesProxy() {
  TFProxySettings dialog(Parent());
  dialog.exec();
}

std::optional<TValoresGuiaTiss> TQtDialogs::EditarGuia(TGuiaTissModel& AModelo) {
  // These dialogs are passed on to the guide dialog, so its warnings are shown through them;
  // cancelling gives nullopt.
  TFGuiaTiss dialog(AModelo, Parent(), this);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Valores();
}

}  // namespace quelvar
