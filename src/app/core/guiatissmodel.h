// The guide dialog ("Edição de Guia") without its widgets: its groups and items with their kinds and
// limits, which of them the file's version shows, the values read from the bound guide, and writing
// the edited values back into the bound document. The dialog only binds its widgets to this.
//
// Reading creates nothing. Writing changes exactly what the user changed: a field left as it was read
// is not written, so an element the user did not touch keeps its text as the file wrote it, and a field
// the file lacks and the user left empty does not become an empty element.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "app/core/blocosguia.h"
#include "app/core/listasguias.h"
#include "tiss/core/interfaces.h"
#include "xml/datetime.h"

namespace quelvar {

enum class TCampoDialogoGuia {
  NumeroGuia,
  NumeroCarteira,
  Nome,
  NumeroGuiaOperadora,
  DataAutorizacao,
  Senha,
  ValidadeSenha,
  RegimeAtendimento,
};

enum class TTipoItemDialogo {
  Texto,  // a text edit of at most TamanhoMaximo characters
  Data,   // a date edit without time and without the today and clear buttons
  Lista,  // a fixed drop-down list (TGuiaTissModel::ItensRegimeAtendimento)
};

struct TItemDialogoGuia {
  TCampoDialogoGuia Campo;
  const char* Rotulo;
  TTipoItemDialogo Tipo;
  int TamanhoMaximo;  // for text items; 0 otherwise
};

enum class TGrupoDialogo { DadosGuia, DadosBeneficiario, DadosAutorizacao, DadosAtendimento };

struct TGrupoDialogoGuia {
  TGrupoDialogo Grupo;
  const char* Titulo;
  std::span<const TItemDialogoGuia> Itens;
};

// What the dialog shows and what the user leaves in it. An empty date edit is an absent date.
struct TValoresGuiaTiss {
  std::string NumeroGuia;
  std::string NumeroCarteira;
  std::string Nome;
  std::string NumeroGuiaOperadora;
  std::optional<vexo::xml::TDate> DataAutorizacao;
  std::string Senha;
  std::optional<vexo::xml::TDate> ValidadeSenha;
  int RegimeAtendimento = -1;  // index into ItensRegimeAtendimento, -1 for no selection

  friend bool operator==(const TValoresGuiaTiss&, const TValoresGuiaTiss&) = default;
};

class TGuiaTissModel {
public:
  static constexpr const char* kCaption = "Edição de Guia";
  static constexpr const char* kSalvar = "Salvar";
  static constexpr const char* kCancelar = "Cancelar";

  // Keeps the version and the guide and takes the guide's blocks by its kind; reads nothing yet.
  TGuiaTissModel(std::string AVersaoTiss, std::shared_ptr<vexo::tiss::IGuiaTiss> AGuia);

  // Every group with its items, in the dialog's order (the buttons "Salvar" and "Cancelar" follow).
  static std::span<const TGrupoDialogoGuia> Grupos();
  static const std::array<const char*, 5>& ItensRegimeAtendimento();

  const std::string& VersaoTiss() const { return FVersaoTiss; }
  const std::shared_ptr<vexo::tiss::IGuiaTiss>& Guia() const { return FGuia; }

  // Visibility by the guide's kind and the file's version: the authorisation group for every kind but
  // consulta; the care group from "4.00.00" on for consulta and SP/SADT guides; the name before
  // "4.00.00" (the fields shown are those the version has).
  bool GrupoVisivel(TGrupoDialogo AGrupo) const;
  bool ItemVisivel(TCampoDialogoGuia ACampo) const;

  // The values as the dialog shows them when it opens. A date whose text is not a date shows empty
  // (its text is kept in DataAutorizacaoLida / ValidadeSenhaLida), and stays as written unless the
  // user enters one.
  TValoresGuiaTiss Ler();
  const TDataCelula& DataAutorizacaoLida() const { return FDataAutorizacaoLida; }
  const TDataCelula& ValidadeSenhaLida() const { return FValidadeSenhaLida; }

  // "Salvar": writes into the bound document each visible field whose value differs from what Ler
  // gave (Ler runs first when it has not). Authorisation fields and dates are written only when not
  // empty (clearing one never removes or blanks an element); the care regime, when an item is
  // selected, as its position plus one on two digits ("01" to "05"). An element that is written and
  // absent is created at its schema position.
  void Gravar(const TValoresGuiaTiss& AValores);

private:
  bool AntesDaVersao4() const;
  std::shared_ptr<vexo::xml::IXmlBinding> BlocoAtendimento() const;

  std::string FVersaoTiss;
  std::shared_ptr<vexo::tiss::IGuiaTiss> FGuia;
  TBlocosGuia FBlocos;
  std::optional<TValoresGuiaTiss> FLidos;
  TDataCelula FDataAutorizacaoLida;
  TDataCelula FValidadeSenhaLida;
};

}  // namespace quelvar
