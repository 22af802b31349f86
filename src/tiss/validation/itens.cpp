/*
 * Flattens each procedure or expense of a guide into a TItemGuia, asking once which elements are
 * present and reading their amounts, then runs the item rules over those records. TLeiturasGuia
 * keeps these readings, the list sums and the guide numbers for the rules that visit the same
 * guide one after another; without it each Validate reads its own copy. A Visit clears the rule's
 * messages and fetches the list. Validate then marks the rule as run and either reports the
 * no-items success or hands the items to the subclass's ValidateItens, which calls one shared
 * check. The consultation guide's single procedure is checked straight from its attendance data
 * instead.
 */
#include "tiss/validation/itens.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "tiss/core/numbers.h"
#include "tiss/validation/tuss.h"
#include "xml/mathutils.h"

namespace vexo::tiss::validation {

// Aggregate initialisation: the texts must stay in the field order of TTextosItens, as nothing
// checks which text lands in which field. Each %s is filled by FormatReason from its list in
// order: the value as written, then the expected amount.
const TTextosItens kTextosProcedimentos = {
    "Não há procedimentos na guia.",
    "A quantidade informada de procedimentos deve ser maior que zero. Valor encontrado: %s.",
    "A quantidade informada de procedimentos está válida.",
    "O valor do fator de redução ou acréscimo sobre o procedimento deve ser maior que zero. Caso não haja redução ou "
    "acréscimo o fator deverá ser igual a 1,00. Valor encontrado: %s.",
    "O valor do fator de redução ou acréscimo do procedimento está válido.",
    "O valor unitário do procedimento deve ser maior ou igual a zero. Valor encontrado: %s.",
    "O valor unitário do procedimento deve ter apenas duas casas decimais. O valor encontrado foi %s, porém o "
    "esperado é %s.",
    "O valor unitário do procedimento está válido.",
    "O valor total do procedimento deve ser maior ou igual a zero. Valor informado: %s.",
    "O valor total do procedimento deve considerar a quantidade de procedimentos realizados, o valor unitário e o "
    "fator de redução ou acréscimo. Caso não haja redução ou acréscimo sobre o valor do procedimento, o fator deverá "
    "ser igual a 1.00. O valor encontrado foi %s, porém o esperado é %s.",
    "O valor total do procedimento deve considerar a quantidade de procedimentos realizados, o valor unitário e o "
    "fator de redução ou acréscimo. O valor encontrado foi %s, porém o esperado é %s.",
    "O valor total do procedimento está válido.",
};

const TTextosItens kTextosDespesas = {
    "Não há despesas na guia.",
    "A quantidade informada de itens de despesa deve ser maior que zero. Valor encontrado: %s.",
    "A quantidade informada de itens de despesa está válida.",
    "O valor do fator de redução ou acréscimo sobre a despesa deve ser maior que zero. Caso não haja redução ou "
    "acréscimo o fator deverá ser igual a 1,00. Valor encontrado: %s.",
    "O valor do fator de redução ou acréscimo da despesa está válido.",
    "O valor unitário da despesa deve ser maior ou igual a zero. Valor encontrado: %s.",
    "O valor unitário da despesa deve ter apenas duas casas decimais. O valor encontrado foi %s, porém o esperado é "
    "%s.",
    "O valor unitário da despesa está válido.",
    "O valor total da despesa deve ser maior ou igual a zero. Valor informado: %s.",
    "O valor total do item da despesa deve considerar a quantidade de itens, o valor unitário e o fator de redução "
    "ou acréscimo. Caso não haja redução ou acréscimo sobre o valor do item de despesa, o fator deverá ser igual a "
    "1.00. O valor encontrado foi %s, porém o esperado é %s.",
    "O valor total do item da despesa deve considerar a quantidade de itens, o valor unitário e o fator de redução "
    "ou acréscimo. O valor encontrado foi %s, porém o esperado é %s.",
    "O valor total do item da despesa está válido.",
};

namespace {

// The procedure texts end in a space because the look-up's own text is appended after them. The
// valid expense text has none, as TDespesasCodigoValidation never asks for the look-up text.
constexpr const char* kCodigoProcedimentoValido = "O código do procedimento está válido. ";
constexpr const char* kCodigoProcedimentoInvalido = "O código do procedimento está inválido. ";
constexpr const char* kCodigoDespesaValido = "O código da despesa está válido.";
constexpr const char* kCodigoDespesaInvalido = "O código da despesa está inválido. ";

// The consultation has a single value and no quantity, factor or total, so it gets its own texts
// rather than a TTextosItens.
constexpr const char* kValorConsultaNegativo =
    "O valor do procedimento deve ser maior ou igual a zero. Valor informado: %s.";
constexpr const char* kValorConsultaDecimais =
    "O valor do procedimento deve ter apenas duas casas decimais. O valor encontrado foi %s, porém o esperado é %s.";
constexpr const char* kValorConsultaOk = "O valor do procedimento está válido.";

// Only these tables hold terms with a validity to look up; any other table text is not looked up.
bool TabelaComTermos(const std::string& ATabela) {
  return ATabela == "18" || ATabela == "19" || ATabela == "20" || ATabela == "22";
}

}  // namespace

namespace {

// As Amount, of an element known to be present.
double Finito(double AValue) { return std::isfinite(AValue) ? AValue : 0.0; }

// Fills the presence flags first; an amount is read only when its element exists, so an absent one
// stays 0 and the checks skip it by its flag. Total keeps the finite value used in comparisons,
// while TotalLido keeps the raw read, which may be NaN or infinite, for the sums.
void LerValores(TItemGuia& AItem) {
  AItem.TemData = AItem.DataExecucao.HasNode();
  AItem.TemTabela = AItem.CodigoTabela.HasNode();
  AItem.TemCodigo = AItem.CodigoProcedimento.HasNode();
  AItem.TemQuantidade = AItem.QuantidadeExecutada.HasNode();
  AItem.TemFator = AItem.ReducaoAcrescimo.HasNode();
  AItem.TemUnitario = AItem.ValorUnitario.HasNode();
  AItem.TemTotal = AItem.ValorTotal.HasNode();
  if (AItem.TemQuantidade) AItem.Quantidade = Finito(AItem.QuantidadeExecutada.Value());
  if (AItem.TemFator) AItem.Fator = Finito(AItem.ReducaoAcrescimo.Value());
  if (AItem.TemUnitario) AItem.Unitario = Finito(AItem.ValorUnitario.Value());
  if (AItem.TemTotal) {
    AItem.TotalLido = AItem.ValorTotal.Value();
    AItem.Total = Finito(AItem.TotalLido);
  }
}

}  // namespace

// Null entries are skipped, so the result can be shorter than the reserved size. A procedure
// without its identification block keeps empty table and code handles; ValidateCodigo then skips
// it through TemTabela and TemCodigo.
TItensGuia ItensDe(IProcedimentosExecutados& AProcedimentos) {
  TItensGuia itens;
  const auto lista = AProcedimentos.Procedimentos()->AsReadOnlyList();
  itens.reserve(static_cast<size_t>(lista.size()));
  for (const auto& procedimento : lista) {
    if (!procedimento) continue;
    TItemGuia item;
    item.DataExecucao = procedimento->DataExecucao();
    std::shared_ptr<IProcedimentoIdentificacao> identificacao = procedimento->Procedimento();
    if (Present(identificacao)) {
      item.CodigoTabela = identificacao->CodigoTabela();
      item.CodigoProcedimento = identificacao->CodigoProcedimento();
    }
    item.QuantidadeExecutada = procedimento->QuantidadeExecutada();
    item.ReducaoAcrescimo = procedimento->ReducaoAcrescimo();
    item.ValorUnitario = procedimento->ValorUnitario();
    item.ValorTotal = procedimento->ValorTotal();
    LerValores(item);
    itens.push_back(std::move(item));
  }
  return itens;
}

TItensGuia ItensDe(IOutrasDespesas& ADespesas) {
  TItensGuia itens;
  const auto lista = ADespesas.Despesas()->AsReadOnlyList();
  itens.reserve(static_cast<size_t>(lista.size()));
  for (const auto& despesa : lista) {
    if (!despesa) continue;
    TItemGuia item;
    // An expense without its executed-service block still counts as an item; it has nothing to check.
    std::shared_ptr<IDespesaExecutada> executada = despesa->DespesaExecutada();
    if (Present(executada)) {
      item.DataExecucao = executada->DataExecucao();
      item.CodigoTabela = executada->CodigoTabela();
      item.CodigoProcedimento = executada->CodigoProcedimento();
      item.QuantidadeExecutada = executada->QuantidadeExecutada();
      item.ReducaoAcrescimo = executada->ReducaoAcrescimo();
      item.ValorUnitario = executada->ValorUnitario();
      item.ValorTotal = executada->ValorTotal();
      LerValores(item);
      // The kind is what the sums of the kinds read, and only of an item with a total.
      if (item.TemTotal) {
        const xml::Node<std::string> codigo = despesa->CodigoDespesa();
        if (codigo.HasNode()) {
          item.TemCodigoDespesa = true;
          item.CodigoDespesa = codigo.Value();
        }
      }
    }
    // Pushed even when it has no executed block, so such an expense still makes the list non-empty
    // and keeps SemItens from being reported.
    itens.push_back(std::move(item));
  }
  return itens;
}

// ---- readings shared by the rules of a run -----------------------------------------------------------

namespace {

// The entry of a list: true when it already holds the list's reading.
template <class TLido>
bool Lido(TLido& AEntry, xml::IXmlBinding& ALista) {
  // A null element never matches, so a list without an element is read again on every call instead
  // of sharing a stale reading.
  std::shared_ptr<xml::IXmlNode> node = ALista.Node();
  if (node && AEntry.Lista == node) return true;
  AEntry.Lista = std::move(node);
  return false;
}

}  // namespace

// The returned reference points into the cache and stays valid only until the next call with a
// different list, or until Clear.
const TItensGuia& TLeiturasGuia::Itens(IProcedimentosExecutados& AProcedimentos) {
  if (!Lido(FProcedimentos, AProcedimentos)) FProcedimentos.Valor = ItensDe(AProcedimentos);
  return FProcedimentos.Valor;
}

const TItensGuia& TLeiturasGuia::Itens(IOutrasDespesas& ADespesas) {
  if (!Lido(FDespesas, ADespesas)) FDespesas.Valor = ItensDe(ADespesas);
  return FDespesas.Valor;
}

// Both sums come from the items already read, as the lists' own sums add them.
double TLeiturasGuia::TotalProcedimentos(IProcedimentosExecutados& AProcedimentos) {
  // Each sum has its own entry, so it is recomputed on a new list even when Itens was already
  // cached for it. Items without a total add nothing.
  if (!Lido(FTotalProcedimentos, AProcedimentos)) {
    double total = 0;
    for (const TItemGuia& item : Itens(AProcedimentos))
      if (item.TemTotal) total += item.TotalLido;
    // The raw totals are summed first and only the final sum is rounded. For example, 10.004 +
    // 10.004 gives 20.008, which is then rounded to cents once.
    FTotalProcedimentos.Valor = xml::TMathUtils::RoundToCents(total);
  }
  return FTotalProcedimentos.Valor;
}

const TLeiturasGuia::TTotaisDespesas& TLeiturasGuia::TotaisDespesas(IOutrasDespesas& ADespesas) {
  if (!Lido(FTotaisDespesas, ADespesas)) {
    const TItensGuia& itens = Itens(ADespesas);
    // As TotaisDespesasDe sums them, from the items already read.
    FTotaisDespesas.Valor = TotaisDespesasPorCodigo([&itens](const char* code) {
      double soma = 0;
      for (const TItemGuia& item : itens)
        if (item.TemCodigoDespesa && item.CodigoDespesa == code) soma += item.TotalLido;
      return soma;
    });
  }
  return FTotaisDespesas.Valor;
}

const xml::TSharedText& TLeiturasGuia::NumeroGuia(IGuiaTiss& AGuia) {
  std::shared_ptr<xml::IXmlNode> node = AGuia.Node();
  // A guide without an element is not kept in the map; the last such number overwrites the
  // previous one, and the returned reference points at that single slot.
  if (!node) return FNumeroSemElemento = AGuia.NumeroGuiaCompartilhado();
  auto [entry, novo] = FNumerosGuia.try_emplace(node.get());
  // A new key, or a held element that differs, is refilled from the guide. Otherwise every rule
  // and finding of the guide gets the same shared text object.
  if (novo || entry->second.first != node) entry->second = {std::move(node), AGuia.NumeroGuiaCompartilhado()};
  return entry->second.second;
}

// Clearing also releases the elements held as keys, so their addresses can be reused safely in the
// next run.
void TLeiturasGuia::Clear() {
  FNumerosGuia.clear();
  FNumeroSemElemento = nullptr;
  FProcedimentos = {};
  FDespesas = {};
  FTotalProcedimentos = {};
  FTotaisDespesas = {};
}

// ---- checks shared by both lines -------------------------------------------------------------------

void TItensValidation::ValidateQuantidade(const xml::TSharedText& NumeroGuia, const TItensGuia& AItens,
                                          const TTextosItens& ATextos) {
  // Zero and negative quantities are errors. A non-finite quantity was read as 0 by Finito, so it
  // is also reported, with the text as the file wrote it.
  for (const TItemGuia& item : AItens) {
    if (!item.TemQuantidade) continue;
    const TFindingPlace place = PlaceOf(item.QuantidadeExecutada.GetNode());
    if (item.Quantidade <= 0)
      Error(NumeroGuia, FormatReason(ATextos.QuantidadeErro, {TextOf(item.QuantidadeExecutada)}), place);
    else
      Success(NumeroGuia, ATextos.QuantidadeOk, place);
  }
}

void TItensValidation::ValidateFator(const xml::TSharedText& NumeroGuia, const TItensGuia& AItens,
                                     const TTextosItens& ATextos) {
  for (const TItemGuia& item : AItens) {
    if (!item.TemFator) continue;
    const TFindingPlace place = PlaceOf(item.ReducaoAcrescimo.GetNode());
    // The same rule as for quantity: zero or less is an error. A factor of 1.00 means no reduction
    // or increase and passes.
    if (item.Fator <= 0)
      Error(NumeroGuia, FormatReason(ATextos.FatorErro, {TextOf(item.ReducaoAcrescimo)}), place);
    else
      Success(NumeroGuia, ATextos.FatorOk, place);
  }
}

void TItensValidation::ValidateValorUnitario(const xml::TSharedText& NumeroGuia, const TItensGuia& AItens,
                                             const TTextosItens& ATextos) {
  for (const TItemGuia& item : AItens) {
    if (!item.TemUnitario) continue;
    const TFindingPlace place = PlaceOf(item.ValorUnitario.GetNode());
    const double valor = item.Unitario;
    const double arredondado = Rounded(valor);
    bool erro = false;
    // The two tests are independent, so a value such as -1.005 can get both errors. Success is
    // given only when neither fires.
    if (valor < 0) {
      Error(NumeroGuia, FormatReason(ATextos.UnitarioNegativo, {TextOf(item.ValorUnitario)}), place);
      erro = true;
    }
    // Only the decimals error carries MoneyFix, built from the element and the rounded amount; the
    // negative error offers no fix.
    if (!SameAmount(valor, arredondado)) {
      Error(NumeroGuia, FormatReason(ATextos.UnitarioDecimais, {TextOf(item.ValorUnitario), MoneyText(arredondado)}),
            place,
            MoneyFix(item.ValorUnitario, arredondado));
      erro = true;
    }
    if (!erro) Success(NumeroGuia, ATextos.UnitarioOk, place);
  }
}

void TItensValidation::ValidateValorTotal(const xml::TSharedText& NumeroGuia, const TItensGuia& AItens,
                                          const TTextosItens& ATextos) {
  for (const TItemGuia& item : AItens) {
    // An item missing its quantity, unit value or total gets no finding from this rule. A missing
    // factor does not skip the item.
    if (!item.TemQuantidade || !item.TemUnitario || !item.TemTotal) continue;
    const double quantidade = item.Quantidade;
    const double unitario = item.Unitario;
    const double total = item.Total;

    // Without a factor the item counts as if it were 1, but the text then leaves the factor out.
    double esperado;
    const char* diferente;
    if (item.TemFator) {
      // Factor times quantity first, held in extended precision; only the whole product becomes a double.
      const long double fatorQuantidade = static_cast<long double>(item.Fator) * quantidade;
      esperado = Rounded(static_cast<double>(static_cast<long double>(unitario) * fatorQuantidade));
      diferente = ATextos.TotalDiferenteComFator;
    } else {
      // Without a factor, for example quantity 2 and unit value 10.50, the product 21 goes through
      // Rounded and is compared with the total.
      const double produto = unitario * quantidade;
      esperado = Rounded(produto);
      diferente = ATextos.TotalDiferenteSemFator;
    }

    const TFindingPlace place = PlaceOf(item.ValorTotal.GetNode());
    bool erro = false;
    // As with the unit value, a negative total and a wrong total are reported separately, and the
    // mismatch error offers MoneyFix with the expected amount.
    if (total < 0) {
      Error(NumeroGuia, FormatReason(ATextos.TotalNegativo, {TextOf(item.ValorTotal)}), place);
      erro = true;
    }
    // Total is the finite reading, so a non-finite total in the file is compared as 0.
    if (!SameAmount(total, esperado)) {
      Error(NumeroGuia, FormatReason(diferente, {TextOf(item.ValorTotal), MoneyText(esperado)}), place,
            MoneyFix(item.ValorTotal, esperado));
      erro = true;
    }
    if (!erro) Success(NumeroGuia, ATextos.TotalOk, place);
  }
}

void TItensValidation::ValidateCodigo(const xml::TSharedText& NumeroGuia, const TItemGuia& AItem, const char* AValidText,
                                      bool AppendLookupText, const char* AInvalidText) {
  // The date is required because the term's validity is looked up on that day.
  if (!AItem.TemData || !AItem.TemTabela || !AItem.TemCodigo) return;
  const std::string tabela = AItem.CodigoTabela.Value();
  // The table text is compared exactly, so a table written with spaces or leading zeros is not
  // looked up and gets no finding.
  if (!TabelaComTermos(tabela)) return;
  // One look-up object per item, as the look-up caches its answer.
  TTussValidation termo(GetTussManager(), AItem.DataExecucao.Value(), tabela, AItem.CodigoProcedimento.Value());
  const TFindingPlace place = PlaceOf(AItem.CodigoProcedimento.GetNode());
  if (termo.IsValid()) {
    // A term in force has no look-up text as a rule, and the success text is then a constant one.
    const std::string lookup = AppendLookupText ? termo.ValidationMessage() : std::string();
    if (lookup.empty())
      Success(NumeroGuia, AValidText, place);
    else
      Success(NumeroGuia, AValidText + lookup, place);
  }
  else
    Error(NumeroGuia, AInvalidText + termo.ValidationMessage(), place);
}

// ---- lists handed over by the guide ----------------------------------------------------------------

void TProcedimentosValidation::Visit(const std::shared_ptr<IGuiaSpSadt>& Guia) {
  // Messages are cleared per guide before the list is fetched. A guide without the list gets no
  // finding and the rule is not marked as run, since SetValidated is inside Validate.
  ClearMessages();
  std::shared_ptr<IProcedimentosExecutados> procedimentos = Guia->ProcedimentosExecutados();
  if (Present(procedimentos)) Validate(NumeroGuiaDe(*Guia), procedimentos);
}

void TProcedimentosValidation::Visit(const std::shared_ptr<IGuiaResumoInternacao>& Guia) {
  ClearMessages();
  std::shared_ptr<IProcedimentosExecutados> procedimentos = Guia->ProcedimentosExecutados();
  if (Present(procedimentos)) Validate(NumeroGuiaDe(*Guia), procedimentos);
}

void TProcedimentosValidation::Visit(const std::shared_ptr<IGuiaHonorarios>& Guia) {
  ClearMessages();
  // The honorários guide names its list differently but binds it through the same interface, so it
  // shares Validate.
  std::shared_ptr<IProcedimentosExecutados> procedimentos = Guia->ProcedimentosRealizados();
  if (Present(procedimentos)) Validate(NumeroGuiaDe(*Guia), procedimentos);
}

void TProcedimentosValidation::Validate(const xml::TSharedText& NumeroGuia,
                                        const std::shared_ptr<IProcedimentosExecutados>& Procedimentos) {
  SetValidated();
  TItensGuia proprios;
  // Both branches yield a const lvalue, so no copy is made. proprios must live in this scope,
  // because itens may refer to it until the checks end.
  const TItensGuia& itens =
      GetLeituras() ? GetLeituras()->Itens(*Procedimentos) : (proprios = ItensDe(*Procedimentos));
  if (itens.empty())
    Success(NumeroGuia, kTextosProcedimentos.SemItens);
  else
    ValidateItens(NumeroGuia, itens, kTextosProcedimentos);
}

void TDespesasValidation::Visit(const std::shared_ptr<IGuiaSpSadt>& Guia) {
  ClearMessages();
  std::shared_ptr<IOutrasDespesas> despesas = Guia->OutrasDespesas();
  if (Present(despesas)) Validate(NumeroGuiaDe(*Guia), despesas);
}

void TDespesasValidation::Visit(const std::shared_ptr<IGuiaResumoInternacao>& Guia) {
  ClearMessages();
  std::shared_ptr<IOutrasDespesas> despesas = Guia->OutrasDespesas();
  if (Present(despesas)) Validate(NumeroGuiaDe(*Guia), despesas);
}

void TDespesasValidation::Validate(const xml::TSharedText& NumeroGuia, const std::shared_ptr<IOutrasDespesas>& Despesas) {
  SetValidated();
  TItensGuia proprios;
  // As for procedures: the cache is used when the run provides one, otherwise this rule reads its
  // own copy.
  const TItensGuia& itens = GetLeituras() ? GetLeituras()->Itens(*Despesas) : (proprios = ItensDe(*Despesas));
  if (itens.empty())
    Success(NumeroGuia, kTextosDespesas.SemItens);
  else
    ValidateItens(NumeroGuia, itens, kTextosDespesas);
}

// ---- codes -------------------------------------------------------------------------------------------

void TProcedimentosCodigoValidation::Visit(const std::shared_ptr<IGuiaConsulta>& Guia) {
  ClearMessages();
  ValidateCodigoProcedimento(NumeroGuiaDe(*Guia), Guia->DadosAtendimento());
}

void TProcedimentosCodigoValidation::ValidateItens(const xml::TSharedText& NumeroGuia, const TItensGuia& AItens,
                                                   const TTextosItens&) {
  // Each item is looked up separately; the look-up text is appended to the success text of
  // procedures.
  for (const TItemGuia& item : AItens)
    ValidateCodigo(NumeroGuia, item, kCodigoProcedimentoValido, true, kCodigoProcedimentoInvalido);
}

void TProcedimentosCodigoValidation::ValidateCodigoProcedimento(
    const xml::TSharedText& NumeroGuia, const std::shared_ptr<IDadosAtendimentoConsulta>& DadosAtendimento) {
  // Marked as run before any presence test, so a consultation without data, date or procedure
  // still counts as validated but gives no finding, unlike the lists.
  SetValidated();
  if (!Present(DadosAtendimento)) return;
  xml::Node<xml::TDateKind> data = DadosAtendimento->DataAtendimento();
  if (!data.HasNode()) return;
  std::shared_ptr<IProcedimentoConsulta> procedimento = DadosAtendimento->Procedimento();
  if (!Present(procedimento)) return;
  TItemGuia item;
  item.DataExecucao = std::move(data);
  item.CodigoTabela = procedimento->CodigoTabela();
  item.CodigoProcedimento = procedimento->CodigoProcedimento();
  // Set directly because the date was tested above. Quantity and value flags are left false, as
  // ValidateCodigo reads only date, table and code.
  item.TemData = true;
  item.TemTabela = item.CodigoTabela.HasNode();
  item.TemCodigo = item.CodigoProcedimento.HasNode();
  ValidateCodigo(NumeroGuia, item, kCodigoProcedimentoValido, true, kCodigoProcedimentoInvalido);
}

void TDespesasCodigoValidation::ValidateItens(const xml::TSharedText& NumeroGuia, const TItensGuia& AItens,
                                              const TTextosItens&) {
  for (const TItemGuia& item : AItens)
    ValidateCodigo(NumeroGuia, item, kCodigoDespesaValido, false, kCodigoDespesaInvalido);
}

// ---- consultation value ------------------------------------------------------------------------------

void TProcedimentosValorTotalValidation::Visit(const std::shared_ptr<IGuiaConsulta>& Guia) {
  ClearMessages();
  Validate(NumeroGuiaDe(*Guia), Guia->DadosAtendimento());
}

void TProcedimentosValorTotalValidation::Validate(const xml::TSharedText& NumeroGuia,
                                                  const std::shared_ptr<IDadosAtendimentoConsulta>& DadosAtendimento) {
  SetValidated();
  if (!Present(DadosAtendimento)) return;
  std::shared_ptr<IProcedimentoConsulta> procedimento = DadosAtendimento->Procedimento();
  if (!Present(procedimento)) return;
  const xml::Node<xml::TDoubleKind> valorProcedimento = procedimento->ValorProcedimento();
  if (!valorProcedimento.HasNode()) return;

  // Amount is used here, not Finito, so a non-finite value is handled however Amount handles it.
  const TFindingPlace place = PlaceOf(valorProcedimento);
  const std::string texto = TextOf(valorProcedimento);
  const double valor = Amount(valorProcedimento);
  const double arredondado = Rounded(valor);
  if (valor < 0) Error(NumeroGuia, FormatReason(kValorConsultaNegativo, {texto}), place);
  if (!SameAmount(valor, arredondado))
    Error(NumeroGuia, FormatReason(kValorConsultaDecimais, {texto, MoneyText(arredondado)}), place,
          MoneyFix(valorProcedimento, arredondado));
  // The messages were cleared by Visit, so an empty list means neither error above was raised for
  // this guide.
  if (ValidationMessages()->Empty()) Success(NumeroGuia, kValorConsultaOk, place);
}

}  // namespace vexo::tiss::validation
