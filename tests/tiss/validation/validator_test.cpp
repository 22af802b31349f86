#include "tiss/validation/validator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "tiss/core/exceptions.h"
#include "validation_model.h"

namespace vexo::tiss::validation {
namespace {

using namespace testmodel;

std::vector<std::string> Lines(const TValidationIdentities& identities) {
  std::vector<std::string> lines;
  for (const auto& i : identities)
    lines.push_back(i->Name() + '\t' + (i->Required() ? "R" : "-") + '\t' + i->Description());
  return lines;
}

std::vector<std::string> FixtureLines(const std::string& name) {
  std::ifstream in(std::string(QUELVAR_FIXTURES_DIR) + "/validation/" + name);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::shared_ptr<TTussDatabase> Banco() { return std::make_shared<TTussDatabase>(":memory:"); }

// The names of the findings' validations, in order.
std::vector<std::string> Origins(const TValidationMessages& findings) {
  std::vector<std::string> names;
  for (const auto& f : findings) names.push_back(f->Validation()->Name());
  return names;
}

// ---- the trees -------------------------------------------------------------------------------------

// Every name, caption and required flag, in tree order; the names are the keys of the user's settings.
TEST(ValidationTree, ListsEveryValidationOnceInTreeOrder) {
  const auto lines = Lines(TTissValidator::ValidationIdentities(true));
  const auto expected = FixtureLines("validations.tsv");
  ASSERT_EQ(expected.size(), 133u);
  EXPECT_EQ(lines, expected);

  int mensagem = 0, monitoramento = 0, qualidade = 0;
  for (const auto& line : lines) {
    mensagem += line.rfind("tiss.mensagem", 0) == 0;
    monitoramento += line.rfind("tiss.monitoramento", 0) == 0;
    qualidade += line.rfind("tiss.qualidade", 0) == 0;
  }
  EXPECT_EQ(mensagem, 68);
  EXPECT_EQ(monitoramento, 61);
  EXPECT_EQ(qualidade, 4);
}

TEST(ValidationTree, DirectListGivesEachRootWithItsChildren) {
  EXPECT_EQ(Lines(TTissValidator::ValidationIdentities(false)),
            (std::vector<std::string>{
                "tiss.mensagem\tR\tMensagem TISS", "tiss.mensagem.namespace\tR\tNamespace",
                "tiss.mensagem.schema\tR\tSchema XSD", "tiss.mensagem.loteguias\tR\tLote de Guias",
                "tiss.mensagem.hash\tR\tHash MD5", "tiss.monitoramento\tR\tMonitoramento TISS",
                "tiss.monitoramento.namespace\tR\tNamespace", "tiss.monitoramento.schema\tR\tSchema XSD",
                "tiss.monitoramento.loteguias\tR\tLote de Monitoramento", "tiss.monitoramento.hash\tR\tHash MD5",
                "tiss.qualidade\tR\tMonitoramento de Qualidade", "tiss.qualidade.namespace\tR\tNamespace",
                "tiss.qualidade.schema\tR\tSchema XSD", "tiss.qualidade.hash\tR\tHash MD5"}));
}

TEST(ValidationTree, EveryNodeBelowAKindOrAMonitoringGuideCanBeSwitchedOff) {
  for (const auto& identity : TTissValidator::ValidationIdentities(true)) {
    const std::string name = identity->Name();
    const bool belowKind =
        name.rfind("tiss.mensagem.loteguias.", 0) == 0 && std::count(name.begin(), name.end(), '.') > 3;
    const bool belowGuia = name.rfind("tiss.monitoramento.loteguias.guia.", 0) == 0;
    if (belowKind || belowGuia) {
      EXPECT_FALSE(identity->Required()) << name;
    }
  }
}

TEST(ValidationTree, ValidatorWithoutFileValidatesNothing) {
  TTissValidator validator(nullptr, "", Banco());
  EXPECT_EQ(validator.Validations().size(), 3u);
  EXPECT_EQ(validator.Validations(true).size(), 133u);
  EXPECT_TRUE(validator.Validate()->Empty());
}

TEST(ValidationTree, TreeWithoutDatabaseCannotBeBuilt) {
  try {
    TTissValidator validator(nullptr, "", nullptr);
    ADD_FAILURE() << "nothing raised";
  } catch (const EValidationException& e) {
    EXPECT_EQ(e.Message(), "Manager not defined.");
  }
}

// ---- runs ------------------------------------------------------------------------------------------

TEST(Validator, MessageRunsOnlyTheMessageTree) {
  TTissValidator validator(Bind(Lote(Guias("guiaConsulta", 2))), "tissV9_99_99.xsd", Banco());
  auto findings = validator.Validate();
  EXPECT_EQ(Origins(*findings), (std::vector<std::string>{"tiss.mensagem.loteguias.lotesemguias",
                                                           "tiss.mensagem.loteguias.lotecomguiasdetiposdiferentes",
                                                           "tiss.mensagem.loteguias.lotecommaisdecemguias"}));
  EXPECT_TRUE(validator.Validations()[0]->Validated());
  EXPECT_FALSE(validator.Validations()[1]->Validated());
  EXPECT_FALSE(validator.Validations()[2]->Validated());
  // The per-kind subtree ran on the consulta guides; the others never ran.
  const auto& lote = validator.Validations()[0]->Validations()[2]->Validations();
  EXPECT_TRUE(lote[3]->Validated());
  EXPECT_FALSE(lote[4]->Validated());

  // Running again gives the same findings.
  EXPECT_EQ(Origins(*validator.Validate()), Origins(*findings));
}

TEST(Validator, MessageOfAnotherTransactionGetsNoLoteFinding) {
  TTissValidator validator(Bind(Lote(Guias("guiaConsulta", 2), "VERIFICA_ELEGIBILIDADE")), "", Banco());
  EXPECT_TRUE(validator.Validate()->Empty());
  EXPECT_TRUE(validator.Validations()[0]->Validated());
  EXPECT_FALSE(validator.Validations()[0]->Validations()[2]->Validated());
}

TEST(Validator, MonitoringFileRunsOnlyTheMonitoringTree) {
  TTissValidator validator(Bind(Monitoramento(OperadoraComGuias(2))), "", Banco());
  auto findings = validator.Validate();
  EXPECT_EQ(Origins(*findings),
            std::vector<std::string>{"tiss.monitoramento.loteguias.lotecommaisdedezmilguias"});
  EXPECT_FALSE(validator.Validations()[0]->Validated());
  EXPECT_TRUE(validator.Validations()[1]->Validated());
  EXPECT_FALSE(validator.Validations()[2]->Validated());
}

TEST(Validator, QualityFileRunsOnlyTheQualityTree) {
  TTissValidator validator(Bind(Mensagem(Transacao("QUALIDADE"), "", "ans:mensagemEnvioANS")), "", Banco());
  EXPECT_TRUE(validator.Validate()->Empty());
  EXPECT_FALSE(validator.Validations()[0]->Validated());
  EXPECT_FALSE(validator.Validations()[1]->Validated());
  EXPECT_TRUE(validator.Validations()[2]->Validated());
}

}  // namespace
}  // namespace vexo::tiss::validation
