// The check tree of the validation settings: every validation of the program, as the validator nests
// them, each node ticked, unticked or partially ticked, and the list of enabled names it edits.
//
// A leaf's state is whether its name is enabled. A composite's state follows the leaves below it: all
// enabled is ticked, none is unticked (partially ticked for a required composite, which never shows as
// off), a mix is partially ticked; its own name plays no part in it. Changing a node changes the leaves
// below it and then the composites around it; every node whose state changes, the one the user touched
// and those changed along, enables or disables its own name. A required validation is never unticked,
// neither by the user nor along with another node.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "tiss/validation/validation.h"

namespace quelvar {

// Name, description and required flag of one validation, copied from it.
class TValidationIdentification {
public:
  explicit TValidationIdentification(const vexo::tiss::validation::IValidation& AValidation)
      : FName(AValidation.Name()), FDescription(AValidation.Description()), FRequired(AValidation.Required()) {}
  TValidationIdentification(std::string AName, std::string ADescription, bool ARequired)
      : FName(std::move(AName)), FDescription(std::move(ADescription)), FRequired(ARequired) {}

  const std::string& Name() const { return FName; }
  const std::string& Description() const { return FDescription; }
  bool Required() const { return FRequired; }

private:
  std::string FName;
  std::string FDescription;
  bool FRequired;
};

enum class TEstadoMarcacao { emDesmarcado, emMarcado, emParcial };

class TArvoreValidacoes {
public:
  static constexpr int kNenhum = -1;

  struct TNo {
    TValidationIdentification Identificacao;
    TEstadoMarcacao Estado = TEstadoMarcacao::emDesmarcado;
    int Pai = kNenhum;
    std::vector<int> Filhos;
  };

  // What a change did: refused (a required validation would be unticked; RecusadoPor is the node that
  // refused) or the nodes whose state changed, in the order they changed.
  struct TAlteracao {
    bool Recusada = false;
    int RecusadoPor = kNenhum;
    std::vector<int> Alterados;
  };

  // Told of every node whose state changed, after the enabled list took it in.
  using TAoAlterar = std::function<void(int ANo, TEstadoMarcacao ANovoEstado)>;

  // The tree of the validations and their descendants, each child list in its order, the states taken
  // from the enabled names. Building changes nothing in the list.
  TArvoreValidacoes(const vexo::tiss::validation::TValidationList& ARaizes,
                    std::vector<std::string>& AHabilitadas);
  // The tree of every validation of the program (a validator without a file on an in-memory database).
  static vexo::tiss::validation::TValidationList ValidacoesDoPrograma();

  size_t Count() const { return FNos.size(); }
  const TNo& No(int AIndice) const { return FNos.at(static_cast<size_t>(AIndice)); }
  // The top-level nodes, in order.
  const std::vector<int>& Raizes() const { return FRaizes; }
  // The first node in tree order whose validation has exactly this name; kNenhum when none (or empty).
  int Localizar(const std::string& AName) const;

  // The user sets a node to ticked or unticked (partially ticked is not asked for: it comes from the
  // leaves). The enabled list and AAoAlterar follow every node that changed.
  TAlteracao Alterar(int ANo, TEstadoMarcacao ANovoEstado, const TAoAlterar& AAoAlterar = {});

private:
  int Adicionar(const vexo::tiss::validation::IValidation& AValidation, int APai,
                const std::vector<std::string>& AHabilitadas);
  // A composite's state from the states of the leaves below it.
  TEstadoMarcacao EstadoComposto(int ANo, const std::vector<TEstadoMarcacao>& AEstados) const;
  // Sets the leaves below ANo (ANo itself when it is a leaf) to the state, leaving the required ones as
  // they are when unticking, and brings every composite below ANo, and ANo, up to date.
  void Propagar(int ANo, TEstadoMarcacao AEstado, std::vector<TEstadoMarcacao>& AEstados) const;
  // The nodes below ANo in tree order.
  void Descendentes(int ANo, std::vector<int>& ANos) const;

  std::vector<TNo> FNos;
  std::vector<int> FRaizes;
  std::vector<std::string>& FHabilitadas;
};

}  // namespace quelvar
