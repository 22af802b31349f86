/*
 * Holds the validation tree as a flat pre-order vector of nodes, each with its parent, its
 * children's indices and a check state, alongside a list of enabled names. A leaf starts checked
 * when its name is listed; a group's state is derived from the leaves below it. Alterar computes
 * new states on a copy, pushing a change down to the leaves and recomputing the groups above, then
 * writes back only the changed nodes, updating the name list and calling the callback for each.
 */
#include "app/core/arvorevalidacoes.h"

#include <algorithm>
#include <memory>

#include "tiss/validation/tuss.h"
#include "tiss/validation/validator.h"

namespace quelvar {

using vexo::tiss::validation::IValidation;
using vexo::tiss::validation::TValidationList;

TArvoreValidacoes::TArvoreValidacoes(const TValidationList& ARaizes, std::vector<std::string>& AHabilitadas)
    : FHabilitadas(AHabilitadas) {
  for (const auto& raiz : ARaizes) FRaizes.push_back(Adicionar(*raiz, kNenhum, AHabilitadas));
}

TValidationList TArvoreValidacoes::ValidacoesDoPrograma() {
  // The trees are built whole without a query: the database is never opened.
  vexo::tiss::validation::TTissValidator validator(
      nullptr, "", std::make_shared<vexo::tiss::validation::TTussDatabase>(":memory:"));
  return validator.Validations();
}

int TArvoreValidacoes::Adicionar(const IValidation& AValidation, int APai,
                                 const std::vector<std::string>& AHabilitadas) {
  // The index is taken before the children are added, so a parent's index is always below its
  // children's.
  const int indice = static_cast<int>(FNos.size());
  FNos.push_back(TNo{TValidationIdentification(AValidation), TEstadoMarcacao::emDesmarcado, APai, {}});
  for (const auto& filho : AValidation.Validations()) {
    const int f = Adicionar(*filho, indice, AHabilitadas);
    // The node is indexed again rather than held by reference, since the recursive push_back may
    // reallocate FNos.
    FNos[static_cast<size_t>(indice)].Filhos.push_back(f);
  }
  TNo& no = FNos[static_cast<size_t>(indice)];
  if (no.Filhos.empty()) {
    const bool habilitada =
        std::find(AHabilitadas.begin(), AHabilitadas.end(), no.Identificacao.Name()) != AHabilitadas.end();
    no.Estado = habilitada ? TEstadoMarcacao::emMarcado : TEstadoMarcacao::emDesmarcado;
  } else {
    // A group's state comes from the leaves already built below it, read by index from this
    // snapshot of every node's state.
    std::vector<TEstadoMarcacao> estados;
    estados.reserve(FNos.size());
    for (const TNo& n : FNos) estados.push_back(n.Estado);
    no.Estado = EstadoComposto(indice, estados);
  }
  return indice;
}

TEstadoMarcacao TArvoreValidacoes::EstadoComposto(int ANo, const std::vector<TEstadoMarcacao>& AEstados) const {
  bool algumaHabilitada = false;
  bool algumaDesabilitada = false;
  std::vector<int> pendentes{ANo};
  while (!pendentes.empty()) {
    const int n = pendentes.back();
    pendentes.pop_back();
    const TNo& no = FNos[static_cast<size_t>(n)];
    // Only leaves count, so group states met on the way never affect the result.
    if (no.Filhos.empty()) {
      (AEstados[static_cast<size_t>(n)] == TEstadoMarcacao::emDesmarcado ? algumaDesabilitada : algumaHabilitada) =
          true;
      continue;
    }
    pendentes.insert(pendentes.end(), no.Filhos.begin(), no.Filhos.end());
  }
  // With no enabled leaf a required group shows partial, never unchecked; otherwise a mix gives
  // partial and all enabled gives checked.
  if (!algumaHabilitada)
    return FNos[static_cast<size_t>(ANo)].Identificacao.Required() ? TEstadoMarcacao::emParcial
                                                                    : TEstadoMarcacao::emDesmarcado;
  return algumaDesabilitada ? TEstadoMarcacao::emParcial : TEstadoMarcacao::emMarcado;
}

void TArvoreValidacoes::Propagar(int ANo, TEstadoMarcacao AEstado, std::vector<TEstadoMarcacao>& AEstados) const {
  const TNo& no = FNos[static_cast<size_t>(ANo)];
  if (no.Filhos.empty()) {
    // Required leaves ignore an uncheck, so a group holding a checked required leaf cannot become
    // unchecked.
    if (AEstado == TEstadoMarcacao::emDesmarcado && no.Identificacao.Required()) return;
    AEstados[static_cast<size_t>(ANo)] = AEstado;
    return;
  }
  for (int filho : no.Filhos) Propagar(filho, AEstado, AEstados);
  AEstados[static_cast<size_t>(ANo)] = EstadoComposto(ANo, AEstados);
}

void TArvoreValidacoes::Descendentes(int ANo, std::vector<int>& ANos) const {
  for (int filho : FNos[static_cast<size_t>(ANo)].Filhos) {
    ANos.push_back(filho);
    Descendentes(filho, ANos);
  }
}

int TArvoreValidacoes::Localizar(const std::string& AName) const {
  if (AName.empty()) return kNenhum;
  // Tree order is the order the nodes were added in.
  for (size_t i = 0; i < FNos.size(); ++i)
    if (FNos[i].Identificacao.Name() == AName) return static_cast<int>(i);
  return kNenhum;
}

TArvoreValidacoes::TAlteracao TArvoreValidacoes::Alterar(int ANo, TEstadoMarcacao ANovoEstado,
                                                         const TAoAlterar& AAoAlterar) {
  TAlteracao resultado;
  // Partial is only derived, never set; such a request or an index out of range returns an empty
  // result and changes nothing.
  if (ANo < 0 || static_cast<size_t>(ANo) >= FNos.size() || ANovoEstado == TEstadoMarcacao::emParcial)
    return resultado;
  const TNo& alvo = FNos[static_cast<size_t>(ANo)];
  if (ANovoEstado == TEstadoMarcacao::emDesmarcado && alvo.Identificacao.Required() &&
      alvo.Estado != TEstadoMarcacao::emDesmarcado) {
    resultado.Recusada = true;
    resultado.RecusadoPor = ANo;
    return resultado;
  }

  // The copy lets EstadoComposto read the new leaf states while FNos still holds the old ones that
  // the loop below compares against.
  std::vector<TEstadoMarcacao> estados;
  estados.reserve(FNos.size());
  for (const TNo& n : FNos) estados.push_back(n.Estado);
  Propagar(ANo, ANovoEstado, estados);
  for (int pai = alvo.Pai; pai != kNenhum; pai = FNos[static_cast<size_t>(pai)].Pai)
    estados[static_cast<size_t>(pai)] = EstadoComposto(pai, estados);

  // The node itself, then the ones below it, then the ones above it, nearest first.
  std::vector<int> ordem{ANo};
  Descendentes(ANo, ordem);
  for (int pai = alvo.Pai; pai != kNenhum; pai = FNos[static_cast<size_t>(pai)].Pai) ordem.push_back(pai);
  for (int n : ordem) {
    TNo& no = FNos[static_cast<size_t>(n)];
    const TEstadoMarcacao novo = estados[static_cast<size_t>(n)];
    // Only real changes touch the name list and the callback; checked and partial keep a name
    // enabled, unchecked removes it, and a name is pushed only when absent.
    if (no.Estado == novo) continue;
    no.Estado = novo;
    const std::string& name = no.Identificacao.Name();
    const auto existente = std::find(FHabilitadas.begin(), FHabilitadas.end(), name);
    if (novo == TEstadoMarcacao::emDesmarcado) {
      if (existente != FHabilitadas.end()) FHabilitadas.erase(existente);
    } else if (existente == FHabilitadas.end()) {
      FHabilitadas.push_back(name);
    }
    resultado.Alterados.push_back(n);
    if (AAoAlterar) AAoAlterar(n, novo);
  }
  return resultado;
}

}  // namespace quelvar
