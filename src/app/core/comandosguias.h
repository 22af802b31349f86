// The commands of the claim-form guide list without their widgets: finding a guide by its row, ending
// a guide edit, deleting guides, and the claim-form menu with the form each entry shows.
//
// Every command that changes the bound document gives back the document written anew; the editor puts
// that text in place of its own, marks it modified, tells the controller Modify and validates it
// again. Nothing here recomputes the hash in the file's epilogue: the run after an edit or a deletion
// reports it as for any other change.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/guiatissmodel.h"
#include "tiss/core/interfaces.h"

namespace quelvar {

// ---- the guide tool bar and the selection mode -------------------------------------------------------

inline constexpr const char* kEditarGuia = "Editar Guia";
inline constexpr const char* kSelecionarGuiasParaExclusao = "Selecionar Guias para Exclusão";
inline constexpr const char* kConfirmar = "Confirmar";
inline constexpr const char* kCancelar = "Cancelar";

// The claim-form grid browses (one focused row, the guide tool bar) or, between "Selecionar Guias para
// Exclusão" and "Confirmar" or "Cancelar", selects guides for deletion (several rows with check boxes
// in the row indicator, the bar of "Confirmar" and "Cancelar" in place of the guide tool bar).
struct TModoSelecaoGuias {
  bool SelecaoMultipla;
  bool CaixasDeSelecao;
  bool BarraGuiasVisivel;
  bool BarraSelecaoVisivel;
};
constexpr TModoSelecaoGuias ModoSelecaoGuias(bool ASelecionando) {
  return {ASelecionando, ASelecionando, !ASelecionando, ASelecionando};
}

// The row to focus again after an edit's validation refilled the table: the one at the edited row's
// Ordem, or the last one.
constexpr int LinhaDaOrdem(int32_t AOrdem, int ALinhas) {
  return ALinhas <= 0 ? -1 : (AOrdem < 1 ? 0 : (AOrdem > ALinhas ? ALinhas - 1 : AOrdem - 1));
}

// ---- guides by row -----------------------------------------------------------------------------------

// The first guide of the bound lote whose element has that identifier (a row's NodeId); null when the
// file has no lote de guias or no guide has it.
std::shared_ptr<vexo::tiss::IGuiaTiss> GuiaPorNodeId(vexo::tiss::IArquivoTiss& AArquivo, int64_t ANodeId);
// The guides of the given rows, in the rows' order; identifiers of no guide are left out.
std::vector<std::shared_ptr<vexo::tiss::IGuiaTiss>> GuiasPorNodeIds(vexo::tiss::IArquivoTiss& AArquivo,
                                                                    const std::vector<int64_t>& ANodeIds);

// The whole document of a bound element written anew (indented), as the editor then shows it.
std::string DocumentoReescrito(vexo::xml::IXmlBinding& ABinding);

// ---- editing -----------------------------------------------------------------------------------------

// After the dialog closed with "Salvar" (TGuiaTissModel::Gravar has run): reports the edit to the usage
// log with the guide's kind, its number as edited and the version, and returns the new text.
std::string ConcluirEdicaoGuia(const TGuiaTissModel& AModelo);

// ---- deleting ----------------------------------------------------------------------------------------

inline constexpr const char* kTituloConfirmacao = "Confirmação";
inline constexpr const char* kMinimoUmaGuia = "O arquivo XML deve conter o mínimo de 1 (uma) guia.";

// "Deseja excluir 3 guia(s) selecionada(s) do arquivo XML?"
std::string PerguntaExclusao(size_t AQuantidade);

// The questions of a deletion, answered by the window's dialogs (or by a test).
struct TDialogosExclusao {
  // A yes/no question with No as the default button; true for Yes.
  std::function<bool(const std::string& ATitulo, const std::string& AMensagem)> PerguntarSimNao;
  // An information message.
  std::function<void(const std::string& AMensagem)> Informar;
};

// Deletes the given guides after asking (PerguntaExclusao, under kTituloConfirmacao). On No nothing
// happens. On Yes, a list as long as the lote or longer is refused with kMinimoUmaGuia and nothing is
// deleted; otherwise each guide is deleted in list order (ExcluirGuia), the deletion is reported to the
// usage log with the list's size and the version, and the document written anew is returned. Nothing is
// returned when nothing changed.
std::optional<std::string> ExcluirGuias(vexo::tiss::IArquivoTiss& AArquivo,
                                        const std::vector<std::shared_ptr<vexo::tiss::IGuiaTiss>>& AGuias,
                                        const TDialogosExclusao& ADialogos);

// Deletes one guide from the lote: refused with kMinimoUmaGuia (through AInformar) when it is the lote's
// only guide. Otherwise the first item of the list of the guide's kind whose element is the guide's
// leaves the document, and the deletion is reported to the usage log (also when no item matched).
// False when refused.
bool ExcluirGuia(vexo::tiss::IArquivoTiss& AArquivo, const std::shared_ptr<vexo::tiss::IGuiaTiss>& AGuia,
                 const std::function<void(const std::string&)>& AInformar);

// ---- the claim-form menu ---------------------------------------------------------------------------

// The menu's entries, in its order.
enum TItemMenuFormularios : int {
  mfGuiaConsulta,
  mfGuiaSpSadt,
  mfGuiaResumoInternacao,
  mfGuiaHonorarios,
  mfGuiaOdontologia,
  mfAnexoOutrasDespesas,
  mfSeparador,
  mfLoteGuias,
  mfLoteOutrasDespesas,
  mfCount
};

// The entries' captions ("" for the separator).
const std::array<const char*, mfCount>& TextosMenuFormularios();
inline constexpr const char* kDicaBotaoFormularios = "Formulários das Guias TISS e Anexo de Outras Despesas";

struct TMenuFormularios {
  // False for a file that is not a lote de guias: the button and the menu stay as they were.
  bool Atualizar = false;
  bool BotaoVisivel = false;
  std::array<bool, mfCount> Visivel{};
};

// Which entries fit the bound file: for a lote with guides, the form of the lote's kind, the Anexo de
// Outras Despesas for SP/SADT and hospitalisation lotes, and the whole-lote entries.
TMenuFormularios AtualizarMenuFormularios(vexo::tiss::IArquivoTiss& AArquivo);

// The reports an entry shows.
enum class TFormulario {
  Consulta,
  SpSadt,
  ResumoInternacao,
  Honorarios,
  Odonto,
  AnexoOutrasDespesas,
};

// One claim-form report to show: which form, and the guide's element or -1 for every guide of the lote.
struct TPedidoFormulario {
  TFormulario Formulario;
  int64_t NodeId;
  friend bool operator==(const TPedidoFormulario&, const TPedidoFormulario&) = default;
};

// The report a menu entry asks for, given the focused row's NodeId; nothing for the separator, for a
// file without a lote of guides, and for the Anexo entries of a lote that is neither SP/SADT nor
// hospitalisation.
std::optional<TPedidoFormulario> PedidoFormulario(vexo::tiss::IArquivoTiss& AArquivo, TItemMenuFormularios AItem,
                                                  int64_t ANodeIdFocado);

}  // namespace quelvar
