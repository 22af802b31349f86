// The dialogs of one window, and the window's close while one of them stands.
//
// A dialog runs an event loop of its own inside the command that asked it, and a screen reader or
// automation reaches the menus past a modal dialog: a window may be closed from inside that loop while
// its command still waits below, in the window's code, for the dialog's answer. Such a window cannot go at
// once. The window asks every question through one TDialogosDaJanela, which counts the dialogs standing;
// a window closed while some stand (Fechar) goes once the last of them has returned, and each of them then
// ends its command with EJanelaFechada instead of giving its answer.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/core/dialogs.h"
#include "app/gui/reportdialogs.h"

namespace quelvar {

class TDialogosDaJanela : public IDialogs, public IReportDialogs {
public:
  TDialogosDaJanela(std::shared_ptr<IDialogs> ADialogs, std::shared_ptr<IReportDialogs> AReportDialogs);

  void DefinirDialogosRelatorio(std::shared_ptr<IReportDialogs> AReportDialogs);
  // Whether a dialog of the window stands now.
  bool DialogoAberto() const { return FAbertos > 0; }
  bool Fechada() const { return FFechada; }
  // The window has closed: it asks nothing more. False when no dialog stands: the window goes now. True
  // when some stand: the window must stay until AFechar (where it goes) runs, once the last one has
  // returned.
  bool Fechar(std::function<void()> AFechar);

  void ShowMessage(const std::string& mensagem, TMsgDlgType tipo) override;
  bool JanelaSimNao(const std::string& titulo, const std::string& mensagem, TBotao BotaoSelecionado) override;
  TResposta JanelaSimNaoCancelar(const std::string& titulo, const std::string& mensagem) override;
  std::optional<std::string> SalvarArquivo(const TFileDialogOptions& opcoes) override;
  std::vector<std::string> AbrirArquivos(const TFileDialogOptions& opcoes) override;
  std::shared_ptr<vexo::xml::ISolver> EscolherSolver(const vexo::xml::TSolvers& solvers) override;
  void ConfiguracaoValidacoes(const std::string& SelectValidationName) override;
  void ConfiguracoesProxy() override;
  std::optional<TValoresGuiaTiss> EditarGuia(TGuiaTissModel& AModelo) override;
  std::optional<std::string> SelectTargetVersion(const std::string& VersaoAtual,
                                                 const std::vector<std::string>& Versoes) override;
  std::optional<vexo::tiss::conversion::TFillAnswer> RegimeAtendimento() override;
  std::optional<vexo::tiss::conversion::TFillAnswer> CaraterAtendimento() override;

  std::optional<TEscolhaImpressao> Imprimir(QPrinter& APrinter, int APaginas) override;
  void AbrirArquivo(const std::string& AArquivo) override;

private:
  // Asks through APergunta, counted while it stands; its answer, unless the window closed meanwhile.
  template <typename TPergunta>
  auto Perguntar(TPergunta&& APergunta) -> decltype(APergunta());
  void Retornou();

  std::shared_ptr<IDialogs> FDialogs;
  std::shared_ptr<IReportDialogs> FReportDialogs;
  int FAbertos = 0;
  bool FFechada = false;
  std::function<void()> FAoFechar;
};

}  // namespace quelvar
