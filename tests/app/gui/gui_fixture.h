// What the widget tests share: dialogs answered in code, fixes made to order, and an editor over a
// controller that validates with the shared schemas and the built TUSS database.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../settings_fixture.h"
#include "app/core/controller.h"
#include "app/core/dialogs.h"
#include "app/gui/janelasservicos.h"
#include "app/gui/xmleditor.h"
#include "xml/codec.h"

namespace quelvar::test {

// Records every question and answers from queues; a question without a queued answer fails the test.
class FakeDialogs : public IDialogs {
public:
  struct Message {
    std::string text;
    TMsgDlgType type;
  };
  std::vector<Message> messages;
  std::vector<std::string> questions;  // "titulo|mensagem" of both kinds of question
  std::deque<bool> simNao;
  std::deque<TResposta> simNaoCancelar;
  std::deque<std::optional<std::string>> salvar;
  std::vector<TFileDialogOptions> salvarPedidos;
  std::deque<std::vector<std::string>> abrir;
  std::vector<TFileDialogOptions> abrirPedidos;
  int proxy = 0;
  // Answers the fix chooser; without it, the chooser fails the test and cancels.
  std::function<std::shared_ptr<vexo::xml::ISolver>(const vexo::xml::TSolvers&)> escolher;
  std::vector<size_t> escolhas;  // how many fixes each choice offered
  std::vector<std::string> configuracoes;
  // Answers the guide dialog (the values left on "Salvar", nothing on "Cancelar"); without it, the dialog
  // fails the test and is cancelled.
  std::function<std::optional<TValoresGuiaTiss>(TGuiaTissModel&)> editarGuia;
  int edicoes = 0;
  // The conversion's questions, answered from queues: the target version, and each fill question.
  struct VersoesOferecidas {
    std::string versaoAtual;
    std::vector<std::string> versoes;
  };
  std::deque<std::optional<std::string>> versoes;
  std::vector<VersoesOferecidas> versoesOferecidas;
  std::deque<std::optional<vexo::tiss::conversion::TFillAnswer>> regimes;
  std::deque<std::optional<vexo::tiss::conversion::TFillAnswer>> carateres;
  int regimePerguntas = 0;
  int caraterPerguntas = 0;
  // Runs while each dialog stands, before it answers, with the name of its operation ("SalvarArquivo").
  std::function<void(const std::string& dialogo)> aoAbrir;

  void ShowMessage(const std::string& mensagem, TMsgDlgType tipo) override {
    Aberto("ShowMessage");
    messages.push_back({mensagem, tipo});
  }
  bool JanelaSimNao(const std::string& titulo, const std::string& mensagem, TBotao) override {
    Aberto("JanelaSimNao");
    questions.push_back(titulo + "|" + mensagem);
    if (simNao.empty()) {
      ADD_FAILURE() << "unexpected yes/no question: " << mensagem;
      return false;
    }
    const bool answer = simNao.front();
    simNao.pop_front();
    return answer;
  }
  TResposta JanelaSimNaoCancelar(const std::string& titulo, const std::string& mensagem) override {
    Aberto("JanelaSimNaoCancelar");
    questions.push_back(titulo + "|" + mensagem);
    if (simNaoCancelar.empty()) {
      ADD_FAILURE() << "unexpected yes/no/cancel question: " << mensagem;
      return TResposta::rCancelar;
    }
    const TResposta answer = simNaoCancelar.front();
    simNaoCancelar.pop_front();
    return answer;
  }
  std::optional<std::string> SalvarArquivo(const TFileDialogOptions& opcoes) override {
    Aberto("SalvarArquivo");
    salvarPedidos.push_back(opcoes);
    if (salvar.empty()) {
      ADD_FAILURE() << "unexpected save dialog";
      return std::nullopt;
    }
    auto answer = salvar.front();
    salvar.pop_front();
    return answer;
  }
  std::vector<std::string> AbrirArquivos(const TFileDialogOptions& opcoes) override {
    Aberto("AbrirArquivos");
    abrirPedidos.push_back(opcoes);
    if (abrir.empty()) {
      ADD_FAILURE() << "unexpected open dialog";
      return {};
    }
    auto answer = abrir.front();
    abrir.pop_front();
    return answer;
  }
  std::shared_ptr<vexo::xml::ISolver> EscolherSolver(const vexo::xml::TSolvers& solvers) override {
    Aberto("EscolherSolver");
    escolhas.push_back(solvers.size());
    if (!escolher) {
      ADD_FAILURE() << "unexpected fix chooser";
      return nullptr;
    }
    return escolher(solvers);
  }
  void ConfiguracaoValidacoes(const std::string& name) override {
    Aberto("ConfiguracaoValidacoes");
    configuracoes.push_back(name);
  }
  void ConfiguracoesProxy() override {
    Aberto("ConfiguracoesProxy");
    ++proxy;
  }
  std::optional<TValoresGuiaTiss> EditarGuia(TGuiaTissModel& modelo) override {
    Aberto("EditarGuia");
    ++edicoes;
    if (!editarGuia) {
      ADD_FAILURE() << "unexpected guide dialog";
      return std::nullopt;
    }
    return editarGuia(modelo);
  }
  std::optional<std::string> SelectTargetVersion(const std::string& VersaoAtual,
                                                 const std::vector<std::string>& Versoes) override {
    Aberto("SelectTargetVersion");
    versoesOferecidas.push_back({VersaoAtual, Versoes});
    return Next(versoes, "target version");
  }
  std::optional<vexo::tiss::conversion::TFillAnswer> RegimeAtendimento() override {
    Aberto("RegimeAtendimento");
    ++regimePerguntas;
    return Next(regimes, "Regime de Atendimento");
  }
  std::optional<vexo::tiss::conversion::TFillAnswer> CaraterAtendimento() override {
    Aberto("CaraterAtendimento");
    ++caraterPerguntas;
    return Next(carateres, "Caráter de Atendimento");
  }

  template <typename T>
  static std::optional<T> Next(std::deque<std::optional<T>>& answers, const char* question) {
    if (answers.empty()) {
      ADD_FAILURE() << "unexpected question: " << question;
      return std::nullopt;
    }
    std::optional<T> answer = answers.front();
    answers.pop_front();
    return answer;
  }

  void Aberto(const std::string& dialogo) {
    if (aoAbrir) aoAbrir(dialogo);
  }

  std::vector<std::string> Texts(TMsgDlgType type) const {
    std::vector<std::string> texts;
    for (const auto& m : messages)
      if (m.type == type) texts.push_back(m.text);
    return texts;
  }
};

// Records the services' windows the main window opens and answers them; the crash dialog is left with
// "continuar" unless an answer is queued.
class FakeJanelas : public IJanelasServicos {
public:
  struct Erro {
    std::string mensagem;
    TCrashReport relatorio;
  };
  std::vector<Erro> erros;
  std::deque<TEscolhaErro> escolhas;
  std::vector<TVerificacaoPtr> atualizacoes;
  std::deque<bool> recusas;  // the user declined a mandatory update
  int mensagens = 0;
  std::function<void()> aoAbrirMensagens;
  int reinicios = 0;

  TEscolhaErro RelatorioErro(const std::string& mensagem, const TCrashReport& relatorio) override {
    erros.push_back({mensagem, relatorio});
    if (escolhas.empty()) return TEscolhaErro::Continuar;
    const TEscolhaErro escolha = escolhas.front();
    escolhas.pop_front();
    return escolha;
  }
  bool Atualizacao(const TVerificacaoPtr& verificacao) override {
    atualizacoes.push_back(verificacao);
    if (recusas.empty()) return false;
    const bool recusa = recusas.front();
    recusas.pop_front();
    return recusa;
  }
  void Mensagens() override {
    ++mensagens;
    if (aoAbrirMensagens) aoAbrirMensagens();
  }
  void Reiniciar() override { ++reinicios; }
};

// A fix that returns a text of its own.
class TextSolver : public vexo::xml::ISolver {
public:
  TextSolver(std::string description, std::string text) : description_(std::move(description)), text_(std::move(text)) {}
  std::string Id() const override { return "text-solver"; }
  std::string Name() const override { return "TextSolver"; }
  std::string Description() const override { return description_; }
  void Solve() override {}
  std::string SolvedXml() override {
    ++applied;
    return text_;
  }
  int applied = 0;

private:
  std::string description_;
  std::string text_;
};

inline std::string Fixture(const std::string& relative) { return std::string(QUELVAR_FIXTURES_DIR "/") + relative; }

// An editor over a fresh controller, with every validation enabled, in a private data home.
class EditorTest : public SettingsTest {
protected:
  void SetUp() override {
    SettingsTest::SetUp();
    RegisterValidationNames();
    controller_ = TQuelvarController::Create();
    controller_->SetSchemaTissPath(QUELVAR_SHARED_DIR "/tiss-schemas");
    controller_->SetTussDatabasePath(QUELVAR_TUSS_DB);
    dialogs_ = std::make_shared<FakeDialogs>();
    editor_ = new TFXmlEditor(nullptr, controller_, [this](TFXmlEditor*) { ++activations_; },
                              [this](TFXmlEditor*) { ++closes_; }, dialogs_);
    editor_->show();
    // Counted after the editor's own observer, as the main window's would be.
    controller_->Events().OnValidate().Attach([this](TValidateArgs&) { ++validations_; });
  }

  void TearDown() override {
    delete editor_.data();
    QApplication::processEvents();
    SettingsTest::TearDown();
  }

  // A copy of the bytes in the test's folder, so saving never touches the fixtures.
  std::string Copy(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = root_ / name;
    WriteRaw(path, bytes);
    return path.string();
  }

  // Opens a file and validates it, as the main window does after opening.
  void Open(const std::string& path) {
    controller_->LoadFromFile(path);
    editor_->ExecutarNovoTeste();
  }
  void OpenFixture(const std::string& relative) {
    Open(Copy(std::filesystem::path(relative).filename().string(), ReadRaw(Fixture(relative))));
  }

  std::shared_ptr<TQuelvarController> controller_;
  std::shared_ptr<FakeDialogs> dialogs_;
  QPointer<TFXmlEditor> editor_;
  int validations_ = 0;
  int activations_ = 0;
  int closes_ = 0;
};

}  // namespace quelvar::test
