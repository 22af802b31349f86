/*
 * Implements the guide-list commands over the bound TISS file. Guides are found through the lote
 * that LoteGuiasDe gives and matched on the identifier NodeIdDe reads from their element. Deletion
 * goes through the lote's per-kind lists and reports to the usage log through TLogManager.
 * Commands that change the file hand back the whole owning document serialised again by
 * DocumentoReescrito. The menu functions decide visibility and the report to show from the lote's
 * kind and guide count alone, and share ComOutrasDespesas so both agree on which lotes have an
 * Anexo de Outras Despesas.
 */
#include "app/core/comandosguias.h"

#include <unordered_map>

#include "app/core/listasguias.h"
#include "app/core/logmanager.h"
#include "xml/node.h"

namespace quelvar {

using namespace vexo::tiss;
namespace xml = vexo::xml;

namespace {

// Removes the first item of the list whose element is AId; false when none is.
template <class T>
bool RemoverDaLista(const TComplexList<T>& ALista, int64_t AId) {
  // The function returns right after Delete, so the shifted indices never matter. It stops at the
  // first match, so an identifier held by two items removes only one of them.
  for (int32_t i = 0; i < ALista->Count(); ++i) {
    if (NodeIdDe(*ALista->GetItem(i)) == AId) {
      ALista->Delete(i);
      return true;
    }
  }
  return false;
}

}  // namespace

// ---- guides by row -----------------------------------------------------------------------------------

std::shared_ptr<IGuiaTiss> GuiaPorNodeId(IArquivoTiss& AArquivo, int64_t ANodeId) {
  const auto lote = LoteGuiasDe(AArquivo);
  if (!lote) return nullptr;
  for (const auto& guia : lote->Guias())
    if (NodeIdDe(*guia) == ANodeId) return guia;
  return nullptr;
}

std::vector<std::shared_ptr<IGuiaTiss>> GuiasPorNodeIds(IArquivoTiss& AArquivo, const std::vector<int64_t>& ANodeIds) {
  std::vector<std::shared_ptr<IGuiaTiss>> guias;
  const auto lote = LoteGuiasDe(AArquivo);
  if (!lote) return guias;
  // The first guide of each identifier, as GuiaPorNodeId finds it, without a walk per row.
  std::unordered_map<int64_t, std::shared_ptr<IGuiaTiss>> porId;
  // emplace keeps the first entry for a repeated identifier, so the map agrees with
  // GuiaPorNodeId's first-match walk. For example, guides with ids 7, 9, 7 map 7 to the first of
  // them.
  for (const auto& guia : lote->Guias()) porId.emplace(NodeIdDe(*guia), guia);
  // The result follows ANodeIds' order. An id asked for twice yields its guide twice, and an id
  // matching no guide adds nothing.
  for (int64_t id : ANodeIds)
    if (auto it = porId.find(id); it != porId.end()) guias.push_back(it->second);
  return guias;
}

// This serialises the node's owner document, not the node alone, so the caller receives the whole
// file's text.
std::string DocumentoReescrito(xml::IXmlBinding& ABinding) { return ABinding.Node()->OwnerDocument()->Xml(); }

// ---- editing -----------------------------------------------------------------------------------------

std::string ConcluirEdicaoGuia(const TGuiaTissModel& AModelo) {
  const auto& guia = AModelo.Guia();
  // The log gets the guide's kind and number as they stand in the model now, with the model's TISS
  // version rather than the file's.
  TLogManager::EditarGuiaTiss(guia->TipoGuia(), guia->NumeroGuia(), AModelo.VersaoTiss());
  return DocumentoReescrito(*guia);
}

// ---- deleting ----------------------------------------------------------------------------------------

std::string PerguntaExclusao(size_t AQuantidade) {
  // AQuantidade is written in digits with no singular form, so 1 gives "Deseja excluir 1 guia(s)
  // selecionada(s) do arquivo XML?".
  return "Deseja excluir " + std::to_string(AQuantidade) + " guia(s) selecionada(s) do arquivo XML?";
}

bool ExcluirGuia(IArquivoTiss& AArquivo, const std::shared_ptr<IGuiaTiss>& AGuia,
                 const std::function<void(const std::string&)>& AInformar) {
  const auto lote = LoteGuiasDe(AArquivo);
  if (!lote || !AGuia) return false;
  // A lote with a single guide is refused before anything is read or removed. The message is shown
  // only when AInformar is set.
  if (lote->QtdGuias() == 1) {
    if (AInformar) AInformar(kMinimoUmaGuia);
    return false;
  }
  // Kind, number and identifier are read before the removal, because the log call after it still
  // needs them.
  const TEnumTipoGuia tipo = AGuia->TipoGuia();
  const std::string numero = AGuia->NumeroGuia();
  const int64_t id = NodeIdDe(*AGuia);
  const auto guias = lote->GuiasTiss();
  // A kind outside these five removes nothing, and RemoverDaLista's result is not checked, so the
  // log entry and true follow even when no item matched.
  switch (tipo) {
    case tgConsulta: RemoverDaLista(guias->GuiasConsulta(), id); break;
    case tgSPSADT: RemoverDaLista(guias->GuiasSpSadt(), id); break;
    case tgResumoInternacao: RemoverDaLista(guias->GuiasResumoInternacao(), id); break;
    case tgHonorarios: RemoverDaLista(guias->GuiasHonorarios(), id); break;
    case tgOdonto: RemoverDaLista(guias->GuiasOdonto(), id); break;
  }
  TLogManager::ExcluirGuiaTiss(tipo, numero, AArquivo.Versao());
  return true;
}

std::optional<std::string> ExcluirGuias(IArquivoTiss& AArquivo, const std::vector<std::shared_ptr<IGuiaTiss>>& AGuias,
                                        const TDialogosExclusao& ADialogos) {
  const auto lote = LoteGuiasDe(AArquivo);
  if (!lote) return std::nullopt;
  // A missing question callback counts as No, so nothing is deleted and nothing is returned.
  if (!ADialogos.PerguntarSimNao || !ADialogos.PerguntarSimNao(kTituloConfirmacao, PerguntaExclusao(AGuias.size())))
    return std::nullopt;
  // This check is made once for the whole list before any removal. For example, in a lote of 3
  // guides a selection of 3 is refused, while a selection of 2 goes ahead.
  if (AGuias.size() >= static_cast<size_t>(lote->QtdGuias())) {
    if (ADialogos.Informar) ADialogos.Informar(kMinimoUmaGuia);
    return std::nullopt;
  }
  // Each ExcluirGuia writes its own log entry and its result is not checked. One more entry for
  // the whole batch follows.
  for (const auto& guia : AGuias) ExcluirGuia(AArquivo, guia, ADialogos.Informar);
  TLogManager::ExcluirGuiasTiss(static_cast<int>(AGuias.size()), AArquivo.Versao());
  // The document is returned once the confirmation and the size check have passed, even if some
  // calls above removed nothing.
  return DocumentoReescrito(AArquivo);
}

// ---- the claim-form menu ---------------------------------------------------------------------------

const std::array<const char*, mfCount>& TextosMenuFormularios() {
  // The array is built once on first call. Its order follows TItemMenuFormularios, with an empty
  // caption at mfSeparador.
  static const std::array<const char*, mfCount> textos = {
      "Guia de Consulta",         "Guia de SP/SADT", "Guia de Resumo de Internação",
      "Guia de Honorários",       "Guia de Odontologia", "Anexo de Outras Despesas",
      "",                         "Lote de Guias",   "Lote de Outras Despesas"};
  return textos;
}

namespace {

// These are the two lote kinds that offer the Anexo de Outras Despesas, both as a menu entry and
// as a report request.
bool ComOutrasDespesas(TEnumTipoGuia ATipo) { return ATipo == tgSPSADT || ATipo == tgResumoInternacao; }

}  // namespace

TMenuFormularios AtualizarMenuFormularios(IArquivoTiss& AArquivo) {
  TMenuFormularios menu;
  // A file that is not a lote de guias leaves Atualizar false, so the window keeps the menu as it
  // was. A lote with no guides returns Atualizar true with every entry and the button hidden.
  if (AArquivo.TipoTransacao() != tmEnvioLoteGuias) return menu;
  menu.Atualizar = true;
  const auto lote = LoteGuiasDe(AArquivo);
  if (!lote) return menu;
  const int32_t quantidade = lote->QtdGuias();
  if (quantidade == 0) return menu;
  menu.BotaoVisivel = true;
  const TEnumTipoGuia tipo = lote->TipoGuia();
  menu.Visivel[mfGuiaConsulta] = tipo == tgConsulta;
  menu.Visivel[mfGuiaSpSadt] = tipo == tgSPSADT;
  menu.Visivel[mfGuiaResumoInternacao] = tipo == tgResumoInternacao;
  menu.Visivel[mfGuiaHonorarios] = tipo == tgHonorarios;
  menu.Visivel[mfGuiaOdontologia] = tipo == tgOdonto;
  menu.Visivel[mfAnexoOutrasDespesas] = ComOutrasDespesas(tipo);
  // Past the zero check above, this is true for any positive count. The separator and the
  // lote-wide Anexo entry both depend on it.
  menu.Visivel[mfLoteGuias] = quantidade > 0;
  menu.Visivel[mfLoteOutrasDespesas] = menu.Visivel[mfLoteGuias] && ComOutrasDespesas(tipo);
  menu.Visivel[mfSeparador] = menu.Visivel[mfLoteGuias];
  return menu;
}

std::optional<TPedidoFormulario> PedidoFormulario(IArquivoTiss& AArquivo, TItemMenuFormularios AItem,
                                                  int64_t ANodeIdFocado) {
  const auto lote = LoteGuiasDe(AArquivo);
  if (!lote || lote->QtdGuias() == 0) return std::nullopt;
  const TEnumTipoGuia tipo = lote->TipoGuia();
  // A NodeId of -1 in the request means every guide of the lote. Only mfLoteGuias and
  // mfLoteOutrasDespesas ask for it; other entries pass the focused row's NodeId.
  bool loteInteiro = false;
  switch (AItem) {
    case mfGuiaConsulta:
    case mfGuiaSpSadt:
    case mfGuiaResumoInternacao:
    case mfGuiaHonorarios:
    case mfGuiaOdontologia:
      break;
    case mfLoteGuias:
      loteInteiro = true;
      break;
    case mfAnexoOutrasDespesas:
    case mfLoteOutrasDespesas:
      if (!ComOutrasDespesas(tipo)) return std::nullopt;
      return TPedidoFormulario{TFormulario::AnexoOutrasDespesas, AItem == mfLoteOutrasDespesas ? -1 : ANodeIdFocado};
    // The separator and any value outside the enum give nothing.
    default:
      return std::nullopt;
  }
  // The form follows the lote's kind, whichever guide entry was chosen.
  static constexpr TFormulario kPorTipo[] = {TFormulario::Consulta, TFormulario::SpSadt,
                                             TFormulario::ResumoInternacao, TFormulario::Honorarios,
                                             TFormulario::Odonto};
  // The array is indexed by the lote's kind, not by AItem, so with an SP/SADT lote the Consulta
  // entry still yields the SpSadt form. The array's order must match the values of these five
  // TEnumTipoGuia kinds.
  return TPedidoFormulario{kPorTipo[tipo], loteInteiro ? -1 : ANodeIdFocado};
}

}  // namespace quelvar
