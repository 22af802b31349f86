// The questions and messages the windows put to the user, behind an interface: the program answers them
// with message boxes and file dialogs, the tests answer them in code.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/guiatissmodel.h"
#include "tiss/conversion/runner.h"
#include "xml/message.h"

namespace quelvar {

// The kind of a message box. Only the first three are shown; the others exist and show nothing.
enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// The default button of a yes/no question.
enum class TBotao { bSim, bNao };

// The answer to a yes/no/cancel question; closing the box answers Cancelar.
enum class TResposta { rSim, rNao, rCancelar };

// The captions of the message boxes and their buttons.
inline constexpr const char* kBotaoSim = "Sim";
inline constexpr const char* kBotaoNao = "Não";
inline constexpr const char* kBotaoCancelar = "Cancelar";
inline constexpr const char* kBotaoOK = "OK";

// The message of a failure that is not a std::exception.
inline constexpr const char* kErroNaoIdentificado = "Ocorreu um erro não identificado.";

// "Atenção", "Erro", "Informação"; empty for a kind that shows nothing.
std::string MessageDialogCaption(TMsgDlgType tipo);

// A file dialog. Filtro is written as "Description|*.ext;*.ext2" pairs joined by "|" ("Arquivo TXT|*.txt").
struct TFileDialogOptions {
  std::string Filtro;
  std::string DefaultExt;   // added to a name typed without extension ("txt")
  std::string InitialDir;   // the folder the dialog opens in
  std::string FileName;     // the name it proposes
};

// Also puts the questions of a version conversion (the target version, how to fill the fields the target
// made mandatory).
class IDialogs : public vexo::tiss::conversion::IConversionQuestions {
public:
  virtual ~IDialogs() = default;

  // A message box with only an OK button and the caption and icon of its kind; an unlisted kind shows
  // nothing.
  virtual void ShowMessage(const std::string& mensagem, TMsgDlgType tipo) = 0;
  // A yes/no question with the question icon; true exactly when Yes is pressed (closing the box is No).
  virtual bool JanelaSimNao(const std::string& titulo, const std::string& mensagem, TBotao BotaoSelecionado) = 0;
  // A yes/no/cancel question with the question icon and Cancelar as the default button.
  virtual TResposta JanelaSimNaoCancelar(const std::string& titulo, const std::string& mensagem) = 0;

  // The save dialog, asking before it overwrites a file: the chosen name, nothing when cancelled.
  virtual std::optional<std::string> SalvarArquivo(const TFileDialogOptions& opcoes) = 0;
  // The open dialog for several files at once: the chosen names, none when cancelled.
  virtual std::vector<std::string> AbrirArquivos(const TFileDialogOptions& opcoes) = 0;

  // The choice among several fixes of one finding, the first one selected: the chosen fix, null when
  // cancelled.
  virtual std::shared_ptr<vexo::xml::ISolver> EscolherSolver(const vexo::xml::TSolvers& solvers) = 0;

  // The validation settings, opened at the validation of that name (empty: none selected).
  virtual void ConfiguracaoValidacoes(const std::string& SelectValidationName) = 0;
  // The proxy settings. Answers that never open it leave it as it is.
  virtual void ConfiguracoesProxy() {}

  // The guide dialog ("Edição de Guia") over the model of one guide: the values the user left when closing
  // it with "Salvar", nothing on "Cancelar". The caller writes them back.
  virtual std::optional<TValoresGuiaTiss> EditarGuia(TGuiaTissModel& AModelo) = 0;
};

// Ends a command whose window was closed while one of its dialogs stood: the dialog's answer goes nowhere
// and the command stops where it asked. Not a failure, so on purpose no std::exception: no handler of
// failures takes it for one, and the command runners end the command without a word.
class EJanelaFechada {};

// Runs a command of a window: a failure the command did not expect is shown as an error message (its
// text, or kErroNaoIdentificado for what is not a std::exception) instead of leaving the event loop. A
// command ended by EJanelaFechada ends silently.
void ExecutarProtegido(IDialogs& ADialogs, const std::function<void()>& ACommand);

}  // namespace quelvar
