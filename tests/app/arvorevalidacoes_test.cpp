/*
 * Checks TArvoreValidacoes, the tick tree built from validations and a list of enabled names. A
 * small fixed tree with required nodes at several depths checks three things. Leaf states come
 * from the list and composite states from their leaves. Alterar spreads a change down to leaves
 * and up to composites, refuses to untick required nodes, and reports each changed node through a
 * callback. The list is kept in step with the states. A last test applies the same rules to the
 * program's real validation tree.
 */
#include "app/core/arvorevalidacoes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tiss/validation/validator.h"

namespace quelvar {
namespace {

using vexo::tiss::validation::IValidation;
using vexo::tiss::validation::TValidation;
using vexo::tiss::validation::TValidationList;

// A validation with a name, a required flag and children given at construction.
class TNoTeste : public TValidation {
public:
  // Children are kept and handed over in RegisterValidations, so each node's children are exactly
  // its constructor arguments.
  TNoTeste(std::string name, bool required, TValidationList filhos)
      : FName(std::move(name)), FRequired(required), FFilhos(std::move(filhos)) {}
  std::string Name() const override { return FName; }
  std::string Description() const override { return "Descrição " + FName; }
  bool Required() const override { return FRequired; }

protected:
  void RegisterValidations() override {
    for (auto& filho : FFilhos) AddValidation(filho);
  }

private:
  std::string FName;
  bool FRequired;
  TValidationList FFilhos;
};

// Leaving out the children makes a leaf.
std::shared_ptr<IValidation> No(std::string name, bool required, TValidationList filhos = {}) {
  return TValidation::Create<TNoTeste>(std::move(name), required, std::move(filhos));
}

// a (required)        b
//   a.r (required)      b.x
//   a.g                 b.r (required)
//     a.g.x             b.y
//     a.g.y
//   a.z
TValidationList Arvore() {
  // Two roots: a is required and has a required leaf, while b is not required but holds one. a.g
  // is a composite one level down, so changes must travel two levels.
  return {No("a", true, {No("a.r", true), No("a.g", false, {No("a.g.x", false), No("a.g.y", false)}), No("a.z", false)}),
          No("b", false, {No("b.x", false), No("b.r", true), No("b.y", false)})};
}

// The names in depth-first pre-order, which is the order the tree's nodes are expected to stand
// in.
const std::vector<std::string> kTodas = {"a", "a.r", "a.g", "a.g.x", "a.g.y", "a.z", "b", "b.x", "b.r", "b.y"};

using E = TEstadoMarcacao;

// Keyed by name so that whole trees compare in one check; names in Arvore are unique, so no entry
// is overwritten.
std::map<std::string, E> Estados(const TArvoreValidacoes& arvore) {
  std::map<std::string, E> estados;
  for (size_t i = 0; i < arvore.Count(); ++i)
    estados[arvore.No(static_cast<int>(i)).Identificacao.Name()] = arvore.No(static_cast<int>(i)).Estado;
  return estados;
}

TEST(ArvoreValidacoes, LeavesFollowTheEnabledNamesAndCompositesFollowTheirLeaves) {
  struct Case {
    const char* what;
    std::vector<std::string> habilitadas;
    std::map<std::string, E> esperado;
  };
  // In every case, "a" is at least partly on because it is required, while "b" depends only on its
  // leaves.
  const Case cases[] = {
      {"every name", kTodas,
       {{"a", E::emMarcado}, {"a.r", E::emMarcado}, {"a.g", E::emMarcado}, {"a.g.x", E::emMarcado},
        {"a.g.y", E::emMarcado}, {"a.z", E::emMarcado}, {"b", E::emMarcado}, {"b.x", E::emMarcado},
        {"b.r", E::emMarcado}, {"b.y", E::emMarcado}}},
      // A required composite with every leaf off still shows as partly on; the others as off.
      {"no name", {},
       {{"a", E::emParcial}, {"a.r", E::emDesmarcado}, {"a.g", E::emDesmarcado}, {"a.g.x", E::emDesmarcado},
        {"a.g.y", E::emDesmarcado}, {"a.z", E::emDesmarcado}, {"b", E::emDesmarcado}, {"b.x", E::emDesmarcado},
        {"b.r", E::emDesmarcado}, {"b.y", E::emDesmarcado}}},
      {"one leaf of a group", {"a.g.y"},
       {{"a", E::emParcial}, {"a.r", E::emDesmarcado}, {"a.g", E::emParcial}, {"a.g.x", E::emDesmarcado},
        {"a.g.y", E::emMarcado}, {"a.z", E::emDesmarcado}, {"b", E::emDesmarcado}, {"b.x", E::emDesmarcado},
        {"b.r", E::emDesmarcado}, {"b.y", E::emDesmarcado}}},
      // A composite's own name plays no part in its state.
      {"composite names only", {"a", "a.g", "b"},
       {{"a", E::emParcial}, {"a.r", E::emDesmarcado}, {"a.g", E::emDesmarcado}, {"a.g.x", E::emDesmarcado},
        {"a.g.y", E::emDesmarcado}, {"a.z", E::emDesmarcado}, {"b", E::emDesmarcado}, {"b.x", E::emDesmarcado},
        {"b.r", E::emDesmarcado}, {"b.y", E::emDesmarcado}}},
      {"all leaves of b", {"b.x", "b.r", "b.y"},
       {{"a", E::emParcial}, {"a.r", E::emDesmarcado}, {"a.g", E::emDesmarcado}, {"a.g.x", E::emDesmarcado},
        {"a.g.y", E::emDesmarcado}, {"a.z", E::emDesmarcado}, {"b", E::emMarcado}, {"b.x", E::emMarcado},
        {"b.r", E::emMarcado}, {"b.y", E::emMarcado}}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> habilitadas = c.habilitadas;
    TArvoreValidacoes arvore(Arvore(), habilitadas);
    EXPECT_EQ(Estados(arvore), c.esperado) << c.what;
    // Building changes nothing in the list.
    EXPECT_EQ(habilitadas, c.habilitadas) << c.what;
  }
}

// Raizes, Filhos and Pai hold indices into the same flat node list. With kTodas, a is 0, a.g is 2
// and b is 6, so b.Filhos[1] is b.r at 8.
TEST(ArvoreValidacoes, NodesStandInTreeOrderUnderTheirParents) {
  std::vector<std::string> habilitadas = kTodas;
  TArvoreValidacoes arvore(Arvore(), habilitadas);
  ASSERT_EQ(arvore.Count(), kTodas.size());
  for (size_t i = 0; i < kTodas.size(); ++i) EXPECT_EQ(arvore.No(static_cast<int>(i)).Identificacao.Name(), kTodas[i]);
  ASSERT_EQ(arvore.Raizes().size(), 2u);
  const auto& b = arvore.No(arvore.Raizes()[1]);
  EXPECT_EQ(b.Identificacao.Description(), "Descrição b");
  ASSERT_EQ(b.Filhos.size(), 3u);
  EXPECT_EQ(arvore.No(b.Filhos[1]).Identificacao.Name(), "b.r");
  EXPECT_TRUE(arvore.No(b.Filhos[1]).Identificacao.Required());
  EXPECT_EQ(arvore.No(b.Filhos[1]).Pai, arvore.Raizes()[1]);
}

// Covers a required composite and required leaves under both roots. The refusal names the touched
// node itself and reports nothing through the callback.
TEST(ArvoreValidacoes, UntickingARequiredValidationIsRefusedAndChangesNothing) {
  for (const char* name : {"a", "a.r", "b.r"}) {
    std::vector<std::string> habilitadas = kTodas;
    TArvoreValidacoes arvore(Arvore(), habilitadas);
    const auto antes = Estados(arvore);
    int avisos = 0;
    const int no = arvore.Localizar(name);
    // The callback gets the index of each changed node and its new state.
    const auto alteracao = arvore.Alterar(no, E::emDesmarcado, [&](int, E) { ++avisos; });
    EXPECT_TRUE(alteracao.Recusada) << name;
    EXPECT_EQ(alteracao.RecusadoPor, no) << name;
    EXPECT_TRUE(alteracao.Alterados.empty()) << name;
    EXPECT_EQ(avisos, 0) << name;
    EXPECT_EQ(Estados(arvore), antes) << name;
    EXPECT_EQ(habilitadas, kTodas) << name;
  }
}

// b.r survives the untick, so b turns partial rather than off and keeps its name in the list.
TEST(ArvoreValidacoes, UntickingACompositeLeavesItsRequiredValidationsOn) {
  std::vector<std::string> habilitadas = kTodas;
  TArvoreValidacoes arvore(Arvore(), habilitadas);
  std::vector<std::pair<std::string, E>> avisos;
  const auto alteracao = arvore.Alterar(arvore.Localizar("b"), E::emDesmarcado, [&](int no, E estado) {
    avisos.emplace_back(arvore.No(no).Identificacao.Name(), estado);
  });
  EXPECT_FALSE(alteracao.Recusada);
  const auto estados = Estados(arvore);
  EXPECT_EQ(estados.at("b.x"), E::emDesmarcado);
  EXPECT_EQ(estados.at("b.y"), E::emDesmarcado);
  EXPECT_EQ(estados.at("b.r"), E::emMarcado);
  EXPECT_EQ(estados.at("b"), E::emParcial);
  // Every node that changed, the touched one first, and nothing else.
  const std::vector<std::pair<std::string, E>> esperados = {
      {"b", E::emParcial}, {"b.x", E::emDesmarcado}, {"b.y", E::emDesmarcado}};
  // b.r is not reported because its state did not change.
  EXPECT_EQ(avisos, esperados);
  EXPECT_EQ(alteracao.Alterados.size(), 3u);
  const std::vector<std::string> restantes = {"a", "a.r", "a.g", "a.g.x", "a.g.y", "a.z", "b", "b.r"};
  // Only b.x and b.y leave the list; the other names keep their order.
  EXPECT_EQ(habilitadas, restantes);
}

// With an empty list, only "a" starts partly on, because it is required.
TEST(ArvoreValidacoes, TickingAndUntickingFlowDownToLeavesAndUpToComposites) {
  std::vector<std::string> habilitadas;
  TArvoreValidacoes arvore(Arvore(), habilitadas);
  std::vector<std::pair<std::string, E>> avisos;
  const auto aviso = [&](int no, E estado) { avisos.emplace_back(arvore.No(no).Identificacao.Name(), estado); };

  // Names are appended to the list in the order the nodes are reported.
  arvore.Alterar(arvore.Localizar("a.g"), E::emMarcado, aviso);
  const std::vector<std::pair<std::string, E>> marcados = {
      {"a.g", E::emMarcado}, {"a.g.x", E::emMarcado}, {"a.g.y", E::emMarcado}};
  // "a" stays partly on: it was so already, its other leaves still off.
  EXPECT_EQ(avisos, marcados);
  EXPECT_EQ(habilitadas, (std::vector<std::string>{"a.g", "a.g.x", "a.g.y"}));

  avisos.clear();
  // After a.r, "a" still has a.z off and stays partial, so it is not reported. a.z completes it,
  // and "a" is reported and appended after that leaf.
  arvore.Alterar(arvore.Localizar("a.r"), E::emMarcado, aviso);
  arvore.Alterar(arvore.Localizar("a.z"), E::emMarcado, aviso);
  const std::vector<std::pair<std::string, E>> completos = {
      {"a.r", E::emMarcado}, {"a.z", E::emMarcado}, {"a", E::emMarcado}};
  EXPECT_EQ(avisos, completos);
  EXPECT_EQ(habilitadas, (std::vector<std::string>{"a.g", "a.g.x", "a.g.y", "a.r", "a.z", "a"}));

  // One leaf off: its group and the root turn partial; the partial names stay enabled.
  avisos.clear();
  // Reports go upward: the leaf, then its group, then the root.
  arvore.Alterar(arvore.Localizar("a.g.x"), E::emDesmarcado, aviso);
  const std::vector<std::pair<std::string, E>> parciais = {
      {"a.g.x", E::emDesmarcado}, {"a.g", E::emParcial}, {"a", E::emParcial}};
  EXPECT_EQ(avisos, parciais);
  EXPECT_EQ(habilitadas, (std::vector<std::string>{"a.g", "a.g.y", "a.r", "a.z", "a"}));

  // Asking for the state a node already has changes nothing.
  avisos.clear();
  EXPECT_TRUE(arvore.Alterar(arvore.Localizar("a.g.y"), E::emMarcado, aviso).Alterados.empty());
  EXPECT_TRUE(avisos.empty());
}

TEST(ArvoreValidacoes, AnUntickedNameLeavesOnlyItsFirstOccurrence) {
  // The list holds b.x twice.
  std::vector<std::string> habilitadas = {"b.x", "b.y", "b.x"};
  TArvoreValidacoes arvore(Arvore(), habilitadas);
  // The callback may be left out.
  arvore.Alterar(arvore.Localizar("b.x"), E::emDesmarcado);
  EXPECT_EQ(habilitadas, (std::vector<std::string>{"b.y", "b.x"}));
}

TEST(ArvoreValidacoes, LocalizarFindsTheFirstNodeOfExactlyThatName) {
  std::vector<std::string> habilitadas;
  TValidationList raizes = Arvore();
  // The copy lands at index 10, after every node of Arvore.
  raizes.push_back(No("a.g", false));  // a second node of the same name, later in the tree
  TArvoreValidacoes arvore(raizes, habilitadas);
  // The search is exact and case-sensitive; an empty name or any near miss gives kNenhum.
  EXPECT_EQ(arvore.Localizar("a.g"), 2);
  EXPECT_EQ(arvore.Localizar("A.G"), TArvoreValidacoes::kNenhum);
  EXPECT_EQ(arvore.Localizar("a.g."), TArvoreValidacoes::kNenhum);
  EXPECT_EQ(arvore.Localizar(""), TArvoreValidacoes::kNenhum);
}

TEST(ArvoreValidacoes, TheProgramsTreeShowsEveryValidationAndKeepsTheRequiredOnes) {
  std::vector<std::string> habilitadas;
  // Every identity's name, in the order given, so every node should start fully on.
  for (const auto& identity : vexo::tiss::validation::TTissValidator::ValidationIdentities(true))
    habilitadas.push_back(identity->Name());
  const std::vector<std::string> todas = habilitadas;
  TArvoreValidacoes arvore(TArvoreValidacoes::ValidacoesDoPrograma(), habilitadas);
  ASSERT_EQ(arvore.Count(), todas.size());
  ASSERT_EQ(arvore.Raizes().size(), 3u);
  int obrigatorias = 0;
  for (size_t i = 0; i < arvore.Count(); ++i) {
    const auto& no = arvore.No(static_cast<int>(i));
    // The program's tree must list the identities in the same order.
    EXPECT_EQ(no.Identificacao.Name(), todas[i]);
    EXPECT_EQ(no.Estado, E::emMarcado) << no.Identificacao.Name();
    if (!no.Identificacao.Required()) continue;
    ++obrigatorias;
    // A refusal changes nothing, so the tree is still fully on for the next node.
    EXPECT_TRUE(arvore.Alterar(static_cast<int>(i), E::emDesmarcado).Recusada) << no.Identificacao.Name();
  }
  EXPECT_GT(obrigatorias, 0);
  // Unticking every validation that is not required leaves exactly the required leaves on.
  for (size_t i = 0; i < arvore.Count(); ++i) {
    if (arvore.No(static_cast<int>(i)).Identificacao.Required()) continue;
    // Composites are unticked too; one that holds a required leaf stays partial and is not
    // refused.
    EXPECT_FALSE(arvore.Alterar(static_cast<int>(i), E::emDesmarcado).Recusada);
  }
  for (size_t i = 0; i < arvore.Count(); ++i) {
    const auto& no = arvore.No(static_cast<int>(i));
    // Only leaves are checked here; composites follow from their leaves and are checked through
    // the list below.
    if (no.Filhos.empty()) {
      EXPECT_EQ(no.Estado == E::emMarcado, no.Identificacao.Required()) << no.Identificacao.Name();
    }
    // The enabled list holds exactly the names of the nodes still on, fully or partly.
    const bool habilitada = std::find(habilitadas.begin(), habilitadas.end(), no.Identificacao.Name()) != habilitadas.end();
    EXPECT_EQ(habilitada, no.Estado != E::emDesmarcado) << no.Identificacao.Name();
  }
}

}  // namespace
}  // namespace quelvar
