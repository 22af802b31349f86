/*
 * Wraps one window's IDialogs and IReportDialogs and passes every question to them through
 * Perguntar, which counts the dialogs standing in FAbertos and asks nothing once FFechada is set.
 * Fechar marks the window closed and, while some dialog stands, keeps the window's closing
 * callback. Retornou runs that callback when the count falls back to 0, so the window goes only
 * after its innermost question has unwound. A question asked after the close, or answered after
 * it, ends in EJanelaFechada.
 */
#include "app/gui/dialogosjanela.h"

#include <type_traits>

namespace quelvar {

TDialogosDaJanela::TDialogosDaJanela(std::shared_ptr<IDialogs> ADialogs, std::shared_ptr<IReportDialogs> AReportDialogs)
    : FDialogs(std::move(ADialogs)), FReportDialogs(std::move(AReportDialogs)) {}

void TDialogosDaJanela::DefinirDialogosRelatorio(std::shared_ptr<IReportDialogs> AReportDialogs) {
  FReportDialogs = std::move(AReportDialogs);
}

bool TDialogosDaJanela::Fechar(std::function<void()> AFechar) {
  // Set even when the window goes at once, so any later question throws.
  FFechada = true;
  if (FAbertos == 0) return false;
  // Only stored while dialogs stand; a second Fechar meanwhile replaces the first callback.
  FAoFechar = std::move(AFechar);
  return true;
}

template <typename TPergunta>
auto TDialogosDaJanela::Perguntar(TPergunta&& APergunta) -> decltype(APergunta()) {
  // Checked before counting, so a closed window opens no new dialog and FAbertos stays as it was.
  if (FFechada) throw EJanelaFechada();
  ++FAbertos;
  // Counted down however the question ends, its answer or a failure.
  struct TRetorno {
    TDialogosDaJanela& Dialogos;
    ~TRetorno() { Dialogos.Retornou(); }
  } retorno{*this};
  if constexpr (std::is_void_v<decltype(APergunta())>) {
    APergunta();
    // Example: the window closes during a save dialog, so Fechar stores the callback and returns
    // true; the dialog returns a name, this throws, and during unwinding the TRetorno destructor
    // brings FAbertos from 1 to 0 and runs the callback.
    if (FFechada) throw EJanelaFechada();
  } else {
    auto resposta = APergunta();
    if (FFechada) throw EJanelaFechada();
    return resposta;
  }
}

void TDialogosDaJanela::Retornou() {
  // The window goes from here, below every dialog's event loop: freed once control is back in the loop
  // that ran the command, after the command has ended.
  if (--FAbertos == 0 && FAoFechar) std::exchange(FAoFechar, {})();
}

void TDialogosDaJanela::ShowMessage(const std::string& mensagem, TMsgDlgType tipo) {
  Perguntar([&] { FDialogs->ShowMessage(mensagem, tipo); });
}

bool TDialogosDaJanela::JanelaSimNao(const std::string& titulo, const std::string& mensagem, TBotao BotaoSelecionado) {
  return Perguntar([&] { return FDialogs->JanelaSimNao(titulo, mensagem, BotaoSelecionado); });
}

TResposta TDialogosDaJanela::JanelaSimNaoCancelar(const std::string& titulo, const std::string& mensagem) {
  return Perguntar([&] { return FDialogs->JanelaSimNaoCancelar(titulo, mensagem); });
}

std::optional<std::string> TDialogosDaJanela::SalvarArquivo(const TFileDialogOptions& opcoes) {
  return Perguntar([&] { return FDialogs->SalvarArquivo(opcoes); });
}

std::vector<std::string> TDialogosDaJanela::AbrirArquivos(const TFileDialogOptions& opcoes) {
  return Perguntar([&] { return FDialogs->AbrirArquivos(opcoes); });
}

std::shared_ptr<vexo::xml::ISolver> TDialogosDaJanela::EscolherSolver(const vexo::xml::TSolvers& solvers) {
  return Perguntar([&] { return FDialogs->EscolherSolver(solvers); });
}

void TDialogosDaJanela::ConfiguracaoValidacoes(const std::string& SelectValidationName) {
  Perguntar([&] { FDialogs->ConfiguracaoValidacoes(SelectValidationName); });
}

void TDialogosDaJanela::ConfiguracoesProxy() {
  Perguntar([&] { FDialogs->ConfiguracoesProxy(); });
}

std::optional<TValoresGuiaTiss> TDialogosDaJanela::EditarGuia(TGuiaTissModel& AModelo) {
  return Perguntar([&] { return FDialogs->EditarGuia(AModelo); });
}

std::optional<std::string> TDialogosDaJanela::SelectTargetVersion(const std::string& VersaoAtual,
                                                                 const std::vector<std::string>& Versoes) {
  return Perguntar([&] { return FDialogs->SelectTargetVersion(VersaoAtual, Versoes); });
}

std::optional<vexo::tiss::conversion::TFillAnswer> TDialogosDaJanela::RegimeAtendimento() {
  return Perguntar([&] { return FDialogs->RegimeAtendimento(); });
}

std::optional<vexo::tiss::conversion::TFillAnswer> TDialogosDaJanela::CaraterAtendimento() {
  return Perguntar([&] { return FDialogs->CaraterAtendimento(); });
}

std::optional<TEscolhaImpressao> TDialogosDaJanela::Imprimir(QPrinter& APrinter, int APaginas) {
  // Goes to the report dialogs set last, by the constructor or by DefinirDialogosRelatorio.
  return Perguntar([&] { return FReportDialogs->Imprimir(APrinter, APaginas); });
}

void TDialogosDaJanela::AbrirArquivo(const std::string& AArquivo) {
  // Not a dialog: the desktop opens the file on its own.
  if (FFechada) throw EJanelaFechada();
  FReportDialogs->AbrirArquivo(AArquivo);
}

}  // namespace quelvar
