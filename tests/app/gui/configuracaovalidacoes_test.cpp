#include "app/gui/configuracaovalidacoes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <filesystem>

#include "gui_fixture.h"

namespace quelvar {
namespace {

using test::ReadRaw;

// The dotted names nest: kCodigo and kValor are leaves under kProcedimento, which sits under
// kConsulta.
const std::string kProcedimento = "tiss.mensagem.loteguias.consulta.procedimento";
const std::string kCodigo = "tiss.mensagem.loteguias.consulta.procedimento.codigo";
const std::string kValor = "tiss.mensagem.loteguias.consulta.procedimento.valor";
const std::string kConsulta = "tiss.mensagem.loteguias.consulta";
const std::string kSchema = "tiss.mensagem.schema";

bool Contem(const std::vector<std::string>& lista, const std::string& name) {
  return std::find(lista.begin(), lista.end(), name) != lista.end();
}

class ConfiguracaoValidacoes : public test::SettingsTest {
protected:
  void SetUp() override {
    SettingsTest::SetUp();
    // The validation names are registered before the settings are loaded.
    RegisterValidationNames();
    config_ = TConfig::Load();
    dialogs_ = std::make_shared<test::FakeDialogs>();
  }

  // A dialog on the settings, shown.
  std::unique_ptr<TFConfiguracaoValidacoes> Dialogo(const std::string& selecionar = {}) {
    // The dialog works on config_ itself, so the tests read its edits straight from config_. An
    // empty name selects no node.
    auto dialogo = std::make_unique<TFConfiguracaoValidacoes>(config_, selecionar, dialogs_);
    dialogo->show();
    QApplication::processEvents();
    return dialogo;
  }

  static QModelIndex Index(TFConfiguracaoValidacoes& dialogo, const std::string& name) {
    // Maps a name to its tree node and then to the model index of that node.
    return dialogo.Modelo()->IndexDoNo(dialogo.Validacoes()->Localizar(name));
  }
  static Qt::CheckState Estado(TFConfiguracaoValidacoes& dialogo, const std::string& name) {
    return static_cast<Qt::CheckState>(Index(dialogo, name).data(Qt::CheckStateRole).toInt());
  }
  // Space on the node toggles its check box, as the user does with the keyboard.
  static void Alternar(TFConfiguracaoValidacoes& dialogo, const std::string& name) {
    const QModelIndex index = Index(dialogo, name);
    // Expands every ancestor, so the node is reachable in the view before it takes the key press.
    for (QModelIndex pai = index.parent(); pai.isValid(); pai = pai.parent()) dialogo.Arvore()->expand(pai);
    dialogo.Arvore()->setCurrentIndex(index);
    QTest::keyClick(dialogo.Arvore(), Qt::Key_Space);
  }

  TConfig config_;
  std::shared_ptr<test::FakeDialogs> dialogs_;
};

TEST_F(ConfiguracaoValidacoes, ShowsEveryValidationUnderItsTextsWithTheStatesOfTheSettings) {
  // Turns off a single leaf before opening, to check how the groups above it show partial state.
  config_.EnabledValidations().erase(
      std::find(config_.EnabledValidations().begin(), config_.EnabledValidations().end(), kValor));
  auto dialogo = Dialogo();
  EXPECT_EQ(dialogo->windowTitle(), "Ativar/Desativar Validações");
  bool texto = false;
  for (QLabel* label : dialogo->findChildren<QLabel*>())
    texto = texto || label->text() ==
                         "Marque as validações que você deseja ativar e desmarque as que você deseja desativar.";
  EXPECT_TRUE(texto);
  std::vector<QString> botoes;
  for (QPushButton* botao : dialogo->findChildren<QPushButton*>()) botoes.push_back(botao->text());
  // Only these two buttons exist in the dialog.
  EXPECT_EQ(botoes, (std::vector<QString>{"Salvar", "Cancelar"}));

  QAbstractItemModel* model = dialogo->Arvore()->model();
  // Three root groups, in this order.
  ASSERT_EQ(model->rowCount(), 3);
  EXPECT_EQ(model->index(0, 0).data().toString(), "Mensagem TISS");
  EXPECT_EQ(model->index(1, 0).data().toString(), "Monitoramento TISS");
  EXPECT_EQ(model->index(2, 0).data().toString(), "Monitoramento de Qualidade");
  EXPECT_EQ(Index(*dialogo, kSchema).data().toString(), "Schema XSD");
  // One leaf off: it, its group and every composite above it show so.
  EXPECT_EQ(Estado(*dialogo, kValor), Qt::Unchecked);
  EXPECT_EQ(Estado(*dialogo, kCodigo), Qt::Checked);
  EXPECT_EQ(Estado(*dialogo, kProcedimento), Qt::PartiallyChecked);
  EXPECT_EQ(Estado(*dialogo, kConsulta), Qt::PartiallyChecked);
  EXPECT_EQ(Estado(*dialogo, "tiss.mensagem"), Qt::PartiallyChecked);
  EXPECT_EQ(Estado(*dialogo, "tiss.monitoramento"), Qt::Checked);
  // Opening the dialog changes nothing.
  EXPECT_FALSE(dialogo->ConfiguracaoAlterada());
  // With no name given, nothing is selected.
  EXPECT_TRUE(dialogo->Arvore()->selectionModel()->selectedIndexes().isEmpty());
}

TEST_F(ConfiguracaoValidacoes, OpensAtTheNamedValidationOrAtNoneForAnUnknownName) {
  {
    auto dialogo = Dialogo(kValor);
    const QModelIndex atual = dialogo->Arvore()->currentIndex();
    ASSERT_TRUE(atual.isValid());
    // Opening at a name makes its node current and selected, with its ancestors expanded.
    EXPECT_EQ(atual, Index(*dialogo, kValor));
    EXPECT_EQ(dialogo->Arvore()->selectionModel()->selectedIndexes(), QModelIndexList{atual});
    EXPECT_TRUE(dialogo->Arvore()->isExpanded(Index(*dialogo, kProcedimento)));
    EXPECT_TRUE(dialogo->Arvore()->isExpanded(Index(*dialogo, kConsulta)));
  }
  // An unknown name, or a known name in different case, selects nothing: the lookup matches the
  // exact name.
  for (const std::string& name : {std::string("tiss.inexistente"), std::string("TISS.MENSAGEM.SCHEMA")}) {
    auto dialogo = Dialogo(name);
    EXPECT_TRUE(dialogo->Arvore()->selectionModel()->selectedIndexes().isEmpty()) << name;
  }
}

TEST_F(ConfiguracaoValidacoes, ARequiredValidationCannotBeUnticked) {
  auto dialogo = Dialogo();
  // The two names cover a required leaf (the schema) and a required guide. Each press must leave
  // the node ticked and show exactly one information message.
  for (const std::string& name : {kSchema, kConsulta}) {
    dialogs_->messages.clear();
    Alternar(*dialogo, name);
    EXPECT_EQ(Estado(*dialogo, name), Qt::Checked) << name;
    ASSERT_EQ(dialogs_->messages.size(), 1u) << name;
    EXPECT_EQ(dialogs_->messages[0].type, TMsgDlgType::mtInformation);
  }
  // messages was cleared for each name, so this is the message for kConsulta, the last one
  // pressed.
  EXPECT_EQ(dialogs_->messages[0].text, "A validação \"Guia de Consulta\" é obrigatória. Não é possível desativá-la.");
  EXPECT_FALSE(dialogo->ConfiguracaoAlterada());
  // The config given to the dialog still matches the stored settings.
  EXPECT_EQ(config_.EnabledValidations(), TConfig::Load().EnabledValidations());
}

TEST_F(ConfiguracaoValidacoes, AChangeFlowsThroughTheTreeAndIntoTheSettings) {
  auto dialogo = Dialogo();
  // Unticking the procedure unticks both of its leaves and takes them out of config_.
  Alternar(*dialogo, kProcedimento);
  EXPECT_TRUE(dialogs_->messages.empty());
  EXPECT_TRUE(dialogo->ConfiguracaoAlterada());
  EXPECT_EQ(Estado(*dialogo, kProcedimento), Qt::Unchecked);
  EXPECT_EQ(Estado(*dialogo, kCodigo), Qt::Unchecked);
  EXPECT_EQ(Estado(*dialogo, kValor), Qt::Unchecked);
  // The required guide stays on, partly, though none of its leaves is.
  EXPECT_EQ(Estado(*dialogo, kConsulta), Qt::PartiallyChecked);
  EXPECT_EQ(Estado(*dialogo, "tiss.mensagem"), Qt::PartiallyChecked);
  const auto& habilitadas = config_.EnabledValidations();
  EXPECT_FALSE(Contem(habilitadas, kProcedimento));
  EXPECT_FALSE(Contem(habilitadas, kCodigo));
  EXPECT_FALSE(Contem(habilitadas, kValor));
  EXPECT_TRUE(Contem(habilitadas, kConsulta));

  Alternar(*dialogo, kCodigo);
  EXPECT_EQ(Estado(*dialogo, kCodigo), Qt::Checked);
  EXPECT_EQ(Estado(*dialogo, kProcedimento), Qt::PartiallyChecked);
  EXPECT_TRUE(Contem(habilitadas, kCodigo));
  // Ticking a leaf back puts its parent back into the enabled list too.
  EXPECT_TRUE(Contem(habilitadas, kProcedimento));
  // Nothing is written before "Salvar".
  EXPECT_TRUE(Contem(TConfig::GetEnabledValidations(), kValor));
}

TEST_F(ConfiguracaoValidacoes, ClosingWithoutSavingAsksOnlyAfterAChange) {
  {
    auto dialogo = Dialogo();
    dialogo->reject();
    EXPECT_TRUE(dialogs_->questions.empty());
    EXPECT_FALSE(dialogo->isVisible());
  }
  auto dialogo = Dialogo();
  Alternar(*dialogo, kValor);
  // The first answer (No) refuses to discard the change, so close() fails and the dialog stays.
  // The second answer (Yes) lets reject() close it.
  dialogs_->simNao = {false, true};
  EXPECT_FALSE(dialogo->close());
  EXPECT_TRUE(dialogo->isVisible());
  dialogo->reject();
  EXPECT_FALSE(dialogo->isVisible());
  EXPECT_EQ(dialogo->result(), QDialog::Rejected);
  EXPECT_EQ(dialogs_->questions,
            (std::vector<std::string>(2, "Confirmação|As alterações realizadas não serão salvas. Confirma?")));
}

TEST_F(ConfiguracaoValidacoes, AbrirSavesTheSettingsOnlyWhenConfirmed) {
  for (const bool salvar : {false, true}) {
    bool viu = false;
    // Runs inside Abrir's modal loop; it finds the dialog as the active modal widget and then
    // edits and closes it.
    QTimer::singleShot(0, [&] {
      auto* dialogo = qobject_cast<TFConfiguracaoValidacoes*>(QApplication::activeModalWidget());
      ASSERT_NE(dialogo, nullptr);
      viu = true;
      EXPECT_EQ(dialogo->Arvore()->currentIndex(), Index(*dialogo, kValor));
      Alternar(*dialogo, kValor);
      if (salvar) {
        dialogo->accept();
      } else {
        // Confirms that the change should be discarded, so reject() closes the dialog.
        dialogs_->simNao.push_back(true);
        dialogo->reject();
      }
    });
    // Abrir returns true only when the dialog is accepted, and only then do the stored settings
    // lose kValor.
    EXPECT_EQ(TFConfiguracaoValidacoes::Abrir(kValor, dialogs_, nullptr), salvar);
    EXPECT_TRUE(viu);
    EXPECT_EQ(Contem(TConfig::GetEnabledValidations(), kValor), !salvar) << salvar;
    // The leaf next to the one toggled stays enabled in the stored settings in both runs.
    EXPECT_TRUE(Contem(TConfig::GetEnabledValidations(), kCodigo));
  }
}

}  // namespace
}  // namespace quelvar
