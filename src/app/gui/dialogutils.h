// The application's message boxes and file dialogs, and the dialogs of the program behind IDialogs.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/dialogs.h"

namespace quelvar {

// A text of the program for a widget: line breaks (CR LF, a lone CR) become the widgets' LF.
QString TextoParaExibir(const std::string& AText);

// The message boxes, modal, over the given window (none: the active window).
class TDialogUtils {
public:
  TDialogUtils() = delete;

  static void ShowMessage(const std::string& mensagem, TMsgDlgType tipo, QWidget* parent = nullptr);
  static bool JanelaSimNao(const std::string& titulo, const std::string& mensagem, TBotao BotaoSelecionado,
                           QWidget* parent = nullptr);
  static TResposta JanelaSimNaoCancelar(const std::string& titulo, const std::string& mensagem,
                                        QWidget* parent = nullptr);
};

// The program's answers: message boxes, file dialogs and its own dialogs, over one window.
class TQtDialogs : public IDialogs {
public:
  explicit TQtDialogs(QWidget* AParent = nullptr) : FParent(AParent) {}

  void ShowMessage(const std::string& mensagem, TMsgDlgType tipo) override;
  bool JanelaSimNao(const std::string& titulo, const std::string& mensagem, TBotao BotaoSelecionado) override;
  TResposta JanelaSimNaoCancelar(const std::string& titulo, const std::string& mensagem) override;
  std::optional<std::string> SalvarArquivo(const TFileDialogOptions& opcoes) override;
  std::vector<std::string> AbrirArquivos(const TFileDialogOptions& opcoes) override;
  std::shared_ptr<vexo::xml::ISolver> EscolherSolver(const vexo::xml::TSolvers& solvers) override;
  void ConfiguracaoValidacoes(const std::string& SelectValidationName) override;
  void ConfiguracoesProxy() override;
  std::optional<TValoresGuiaTiss> EditarGuia(TGuiaTissModel& AModelo) override;
  // The conversion's windows (conversaodialogs.cpp).
  std::optional<std::string> SelectTargetVersion(const std::string& VersaoAtual,
                                                 const std::vector<std::string>& Versoes) override;
  std::optional<vexo::tiss::conversion::TFillAnswer> RegimeAtendimento() override;
  std::optional<vexo::tiss::conversion::TFillAnswer> CaraterAtendimento() override;

private:
  QWidget* Parent() const;
  QPointer<QWidget> FParent;
};

// "Arquivo TXT|*.txt" as a file dialog's filter: "Arquivo TXT (*.txt)".
QString FiltroQt(const std::string& AFiltro);

}  // namespace quelvar
