/*
 * Finds the lote of an ENVIO_LOTE_GUIAS message and runs its validations without ever creating an
 * element. Every path goes from LoteGuiasDaMensagem to a Visit of ILoteGuias. The composite passes
 * the lote, even a null one, to its children. Each per-kind validation walks the guides of one
 * kind in turn, giving each guide every child. The three whole-lote rules share one base that
 * clears, marks validated and hands the list from GuiasDoLote to a single Validate.
 * GuiasTissPresentes guards each read of guiasTISS, so an absent lote or guiasTISS simply means no
 * guides.
 */
#include "tiss/validation/lote.h"

#include <array>

#include "tiss/core/numbers.h"

namespace vexo::tiss::validation {
namespace {

// The lote's guiasTISS when both exist; reading a list of an absent binding would create its element.
std::shared_ptr<IGuiasTiss> GuiasTissPresentes(const std::shared_ptr<ILoteGuias>& LoteGuias) {
  // A null lote and a lote whose element is absent both give null, so callers stop before touching
  // guiasTISS.
  if (!LoteGuias || !LoteGuias->HasNode()) return nullptr;
  std::shared_ptr<IGuiasTiss> guias = LoteGuias->GuiasTiss();
  if (!guias || !guias->HasNode()) return nullptr;
  return guias;
}

// Only declared: the five specializations below map each guide kind to its own list on guiasTISS,
// so ListaDoTipo<T> resolves only for those kinds.
template <class T>
TComplexList<T> ListaDoTipo(IGuiasTiss& Guias);
template <>
TComplexList<IGuiaConsulta> ListaDoTipo<IGuiaConsulta>(IGuiasTiss& Guias) {
  return Guias.GuiasConsulta();
}
template <>
TComplexList<IGuiaSpSadt> ListaDoTipo<IGuiaSpSadt>(IGuiasTiss& Guias) {
  return Guias.GuiasSpSadt();
}
template <>
TComplexList<IGuiaResumoInternacao> ListaDoTipo<IGuiaResumoInternacao>(IGuiasTiss& Guias) {
  return Guias.GuiasResumoInternacao();
}
template <>
TComplexList<IGuiaHonorarios> ListaDoTipo<IGuiaHonorarios>(IGuiasTiss& Guias) {
  return Guias.GuiasHonorarios();
}
template <>
TComplexList<IGuiaOdonto> ListaDoTipo<IGuiaOdonto>(IGuiasTiss& Guias) {
  return Guias.GuiasOdonto();
}

// The names the mixed-kinds finding gives the kinds, in the order of TEnumTipoGuia.
constexpr std::array<const char*, kTipoGuiaCount> kNomesTipoGuia = {"Consulta", "SP-SADT", "Resumo de Internação",
                                                                     "Honorários", "Odonto"};

}  // namespace

std::shared_ptr<ILoteGuias> LoteGuiasDaMensagem(const std::shared_ptr<IMensagemTiss>& MensagemTiss) {
  // Each link is tested before the next is read: no message or no prestadorParaOperadora element
  // gives null, while a missing loteGuias comes back as a binding whose HasNode is false.
  if (!MensagemTiss) return nullptr;
  std::shared_ptr<IPrestadorParaOperadora> prestador = MensagemTiss->PrestadorParaOperadora();
  if (!prestador || !prestador->HasNode()) return nullptr;
  return prestador->LoteGuias();
}

std::vector<std::shared_ptr<IGuiaTiss>> GuiasDoLote(const std::shared_ptr<ILoteGuias>& LoteGuias) {
  // Guias() is asked for only after both lote and guiasTISS are known to exist, so null, absent
  // lote and absent guiasTISS all give an empty vector.
  if (!GuiasTissPresentes(LoteGuias)) return {};
  return LoteGuias->Guias();
}

std::string NumeroGuiaNaPosicao(const std::shared_ptr<ILoteGuias>& LoteGuias, int64_t Line, int64_t LinePos) {
  if (!GuiasTissPresentes(LoteGuias)) return {};
  // A position that no guide element spans gives a null guide, and so an empty number.
  std::shared_ptr<IGuiaTiss> guia = LoteGuias->GuiaTissByPosition(Line, LinePos);
  return guia ? guia->NumeroGuia() : std::string();
}

// ---- lote composite --------------------------------------------------------------------------------

TLoteGuiasValidation::TLoteGuiasValidation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TNamedValidation(ARow), FContext(AContext) {}

// The children are built from the rule rows with the context kept at construction.
void TLoteGuiasValidation::RegisterValidations() { RegisterRows(FContext); }

void TLoteGuiasValidation::Visit(const std::shared_ptr<IMensagemTiss>& MensagemTiss) {
  // For any other transaction nothing runs and the earlier findings stay as they were.
  if (MensagemTiss->TipoTransacao() != tmEnvioLoteGuias) return;
  Visit(LoteGuiasDaMensagem(MensagemTiss));
}

void TLoteGuiasValidation::Visit(const std::shared_ptr<ILoteGuias>& LoteGuias) {
  if (LoteGuias) {
    RunValidations(LoteGuias);
    return;
  }
  // A null lote bypasses RunValidations: findings are reset and marked validated here, and each
  // child visits the null lote itself, so a rule such as lotesemguias still reports on a message
  // with no lote.
  ClearMessages();
  SetValidated();
  for (const auto& child : Validations()) {
    child->Visit(LoteGuias);
    // Each child's findings are appended right after its own visit, in child order.
    AddValidationMessages(*child->ValidationMessages());
  }
}

// ---- per kind --------------------------------------------------------------------------------------

template <class T>
TLoteGuiaTissValidation<T>::TLoteGuiaTissValidation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TNamedValidation(ARow), FContext(AContext) {}

template <class T>
void TLoteGuiaTissValidation<T>::RegisterValidations() {
  RegisterRows(FContext);
}

template <class T>
void TLoteGuiaTissValidation<T>::Visit(const std::shared_ptr<IMensagemTiss>& MensagemTiss) {
  if (MensagemTiss->TipoTransacao() != tmEnvioLoteGuias) return;
  Visit(LoteGuiasDaMensagem(MensagemTiss));
}

template <class T>
void TLoteGuiaTissValidation<T>::Visit(const std::shared_ptr<ILoteGuias>& LoteGuias) {
  std::shared_ptr<IGuiasTiss> guiasTiss = GuiasTissPresentes(LoteGuias);
  // These returns come before ClearMessages, so a lote with no guiasTISS or no guides of kind T
  // keeps the findings of any earlier run.
  if (!guiasTiss) return;
  TComplexList<T> lista = ListaDoTipo<T>(*guiasTiss);
  if (!lista || lista->Count() == 0) return;
  // The guides are taken as a vector before the loop, and each one is visited in that order.
  const std::vector<std::shared_ptr<T>> guias = lista->AsReadOnlyList();
  ClearMessages();
  SetValidated();
  for (const auto& guia : guias) {
    for (const auto& child : Validations()) {
      // Findings are grouped by guide and then by child: each child's findings are copied right
      // after that guide accepts it.
      guia->Accept(*child);
      AddValidationMessages(*child->ValidationMessages());
    }
    // A batch's guides are read one after another: what the rules bound of one is not kept to the end.
    ReleaseBindingsBelow(*guia);
  }
}

// These five instantiations match the extern declarations in the header, so the member definitions
// in this file serve every user.
template class TLoteGuiaTissValidation<IGuiaConsulta>;
template class TLoteGuiaTissValidation<IGuiaSpSadt>;
template class TLoteGuiaTissValidation<IGuiaResumoInternacao>;
template class TLoteGuiaTissValidation<IGuiaHonorarios>;
template class TLoteGuiaTissValidation<IGuiaOdonto>;

// ---- the three lote rules --------------------------------------------------------------------------

void TLoteRuleValidation::Visit(const std::shared_ptr<IMensagemTiss>& MensagemTiss) {
  // Unlike the composite, the transaction type is not checked: any message's lote is validated.
  Visit(LoteGuiasDaMensagem(MensagemTiss));
}

void TLoteRuleValidation::Visit(const std::shared_ptr<ILoteGuias>& LoteGuias) {
  // A null or absent lote reaches Validate with an empty guide list.
  ClearMessages();
  SetValidated();
  Validate(LoteGuias, GuiasDoLote(LoteGuias));
}

void TLoteSemGuiasValidation::Validate(const std::shared_ptr<ILoteGuias>& LoteGuias,
                                       const std::vector<std::shared_ptr<IGuiaTiss>>& Guias) {
  if (!Guias.empty()) {
    AddValidationMessage(
        TValidationMessage::CreateSuccess(this, "O lote atende o limite mínimo exigido de 1 guia.", "", 0, 0, 0));
    return;
  }
  const TFindingPlace lote = PositionOf(LoteGuias);
  AddValidationMessage(TValidationMessage::CreateError(
      this,
      "Como o tipo da transação foi definida como sendo \"ENVIO_LOTE_GUIAS\", é necessário que o XML contenha um "
      "lote com pelo menos uma guia TISS. Porém, não foram localizadas guias TISS no conteúdo do XML.",
      "", lote.Line, lote.LinePos, 0));
}

void TLoteComGuiasDeTiposDiferentesValidation::Validate(const std::shared_ptr<ILoteGuias>&,
                                                        const std::vector<std::shared_ptr<IGuiaTiss>>& Guias) {
  // An empty lote gives neither success nor error from this rule.
  if (Guias.empty()) return;
  std::array<int64_t, kTipoGuiaCount> contagem{};
  for (const auto& guia : Guias) {
    // A kind outside 0 to kTipoGuiaCount-1 is not counted and does not appear in the text.
    const int tipo = static_cast<int>(guia->TipoGuia());
    if (tipo >= 0 && tipo < kTipoGuiaCount) ++contagem[static_cast<size_t>(tipo)];
  }
  std::string tipos;
  int tiposComGuias = 0;
  // The text follows the order of kTiposGuia, not document order. For example, 2 Odonto guides
  // followed by 3 Consulta guides give "3 de Consulta, 2 de Odonto", and tiposComGuias is 2.
  for (TEnumTipoGuia tipo : kTiposGuia) {
    const int64_t quantidade = contagem[static_cast<size_t>(tipo)];
    if (quantidade == 0) continue;
    // The post-increment puts ", " before every counted kind except the first.
    if (tiposComGuias++ > 0) tipos += ", ";
    tipos += std::to_string(quantidade) + " de " + kNomesTipoGuia[static_cast<size_t>(tipo)];
  }
  // One counted kind passes, and so does none (every guide of an uncounted kind).
  if (tiposComGuias <= 1) {
    AddValidationMessage(
        TValidationMessage::CreateSuccess(this, "Todas as guias do lote são do mesmo tipo.", "", 0, 0, 0));
    return;
  }
  // A mixed lote's error is placed at the first guide of the list, whatever its kind.
  const TFindingPlace primeira = PositionOf(Guias.front());
  AddValidationMessage(TValidationMessage::CreateError(
      this,
      "Um lote só pode conter guias de um mesmo tipo. Porém, foram encontradas tipos diferentes de guias dentro do "
      "lote (" +
          tipos + ").",
      "", primeira.Line, primeira.LinePos, 0));
}

void TLoteComMaisDeCemGuiasValidation::Validate(const std::shared_ptr<ILoteGuias>&,
                                                const std::vector<std::shared_ptr<IGuiaTiss>>& Guias) {
  constexpr size_t kLimite = 100;
  // Exactly 100 guides still passes.
  if (Guias.size() <= kLimite) {
    AddValidationMessage(TValidationMessage::CreateSuccess(
        this, "O lote não excede o limite máximo permitido de 100 guias.", "", 0, 0, 0));
    return;
  }
  // Index 100 is the 101st guide, the first one over the limit. With 130 guides the error sits at
  // the 101st, and the text gives the total through CountText(130).
  const TFindingPlace excedente = PositionOf(Guias[kLimite]);
  AddValidationMessage(TValidationMessage::CreateError(
      this,
      "De acordo com o padrão TISS, um lote pode conter no máximo 100 guias. Porém, " +
          CountText(static_cast<int64_t>(Guias.size())) + " guias foram encontradas no XML.",
      "", excedente.Line, excedente.LinePos, 0));
}

}  // namespace vexo::tiss::validation
