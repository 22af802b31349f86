/*
 * Checks a guide's declared totals against the sums of its items, and checks that no two items
 * share a sequencialItem. Each Visit clears the earlier messages, fetches the blocks it needs
 * through the *Presentes helpers and calls Validate only when they exist. Validate marks the rule
 * validated, applies the version gate, compares with SameAmount and reports an Error with a
 * MoneyFix or a Success. Sums come from the run's shared TLeiturasGuia when GetLeituras gives one,
 * and are otherwise computed from the lists. The six TTotalDespesas tables let one class check
 * each expense total.
 */
#include "tiss/validation/totais.h"

#include <cstdint>
#include <unordered_map>

#include "tiss/core/numbers.h"
#include "tiss/validation/itens.h"
#include "xml/node.h"

namespace vexo::tiss::validation {

const TTotalDespesas kTotalDiarias = {
    &IValorTotal::ValorDiarias,
    &IOutrasDespesas::TotalDiarias,
    "O valor total de diárias deve ser igual a soma do valor das despesas com diárias. O valor %s foi encontrado, "
    "porém o esperado é %s.",
    "O valor total de diárias informado na guia está correto.",
    "Não há valor total de diárias informado na guia.",
};

const TTotalDespesas kTotalTaxasAlugueis = {
    &IValorTotal::ValorTaxasAlugueis,
    &IOutrasDespesas::TotalTaxasAlugueis,
    "O valor total de taxas/aluguéis deve ser igual a soma do valor das despesas com taxas/aluguéis. O valor %s foi "
    "encontrado, porém o esperado é %s.",
    "O valor total de taxas/aluguéis informado na guia está correto.",
    "Não há valor total de taxas/aluguéis informado na guia.",
};

const TTotalDespesas kTotalMateriais = {
    &IValorTotal::ValorMateriais,
    &IOutrasDespesas::TotalMateriais,
    "O valor total de materiais deve ser igual a soma do valor das despesas com materiais. O valor %s foi "
    "encontrado, porém o esperado é %s.",
    "O valor total de materiais informado na guia está correto.",
    "Não há valor total de materiais informado na guia.",
};

const TTotalDespesas kTotalMedicamentos = {
    &IValorTotal::ValorMedicamentos,
    &IOutrasDespesas::TotalMedicamentos,
    "O valor total de medicamentos deve ser igual a soma do valor das despesas com medicamentos. O valor %s foi "
    "encontrado, porém o esperado é %s.",
    "O valor total de medicamentos informado na guia está correto.",
    "Não há valor total de medicamentos informado na guia.",
};

const TTotalDespesas kTotalOPME = {
    &IValorTotal::ValorOPME,
    &IOutrasDespesas::TotalOPME,
    "O valor total de OPME deve ser igual a soma do valor das despesas com OPME. O valor %s foi encontrado, porém o "
    "esperado é %s.",
    "O valor total de OPME informado na guia está correto.",
    "Não há valor total de OPME informado na guia.",
};

const TTotalDespesas kTotalGases = {
    &IValorTotal::ValorGasesMedicinais,
    &IOutrasDespesas::TotalGasesMedicinais,
    "O valor total de gases medicinais deve ser igual a soma do valor das despesas com gases medicinais. O valor %s "
    "foi encontrado, porém o esperado é %s.",
    "O valor total de gases medicinais informado na guia está correto.",
    "Não há valor total de gases medicinais informado na guia.",
};

namespace {

// The bounds below which a rule reports nothing, compared with the file's version as texts.
constexpr const char* kVersaoTotais = "3.00.00";
// The sequence rule starts at a later version than the total rules.
constexpr const char* kVersaoSequencial = "3.04.00";

// The first %s takes the declared amount, the second the computed sum; every total rule passes
// them in that order.
constexpr const char* kProcedimentosDiferente =
    "O valor total de procedimentos deve ser igual a soma do valor dos procedimentos da guia. O valor %s foi "
    "encontrado, porém o esperado é %s.";
constexpr const char* kProcedimentosCorreto = "O valor total de procedimentos informado na guia está correto.";
constexpr const char* kProcedimentosAusente = "Não há valor total de procedimentos informado na guia.";

// It speaks of procedures because valorTotalHonorarios is compared with the procedure sum.
constexpr const char* kHonorariosDiferente =
    "O valor total de honorários deve ser igual a soma do valor dos procedimentos da guia. O valor %s foi "
    "encontrado, porém o esperado é %s.";
constexpr const char* kHonorariosCorreto = "O valor total de honorários informado na guia está correto.";

constexpr const char* kGeralDiferente =
    "O valor total geral deve ser igual a soma do valor dos procedimentos/despesas. O valor %s foi encontrado, porém "
    "o esperado é %s.";
constexpr const char* kGeralCorreto = "O valor total geral informado na guia está correto.";

// The first %d takes the repeated number, the second the start line of the item that used it
// first.
constexpr const char* kSequencialRepetidoProcedimento =
    "O sequencial de número %d está repetido. O procedimento localizado na linha %d já o está utilizando.";
constexpr const char* kSequencialRepetidoDespesa =
    "O sequencial de número %d está repetido. A despesa localizada na linha %d já o está utilizando.";
// Appended to each repeat message, starting on a new line.
constexpr const char* kSequencialRegra =
    "\r\nEm uma mesma guia, o sequencial de referência do procedimento ou item assistencial não pode se repetir, "
    "inclusive considerando os itens assistenciais do Anexo de Outras Despesas.";
constexpr const char* kSequencialCorreto =
    "O sequencial de referência dos procedimentos ou itens assistenciais estão de acordo com o componente "
    "organizacional.";

template <class TGuia>
std::shared_ptr<IProcedimentosExecutados> ProcedimentosPresentes(TGuia& Guia) {
  // An absent list comes back as null, so a caller tests a single pointer.
  std::shared_ptr<IProcedimentosExecutados> lista = Guia.ProcedimentosExecutados();
  return Present(lista) ? lista : nullptr;
}

template <class TGuia>
std::shared_ptr<IOutrasDespesas> DespesasPresentes(TGuia& Guia) {
  std::shared_ptr<IOutrasDespesas> lista = Guia.OutrasDespesas();
  return Present(lista) ? lista : nullptr;
}

template <class TGuia>
std::shared_ptr<IValorTotal> ValorTotalPresente(TGuia& Guia) {
  // Null when the valorTotal block is absent; every total rule except the honorários one stops
  // there.
  std::shared_ptr<IValorTotal> bloco = Guia.ValorTotal();
  return Present(bloco) ? bloco : nullptr;
}

// The sums of the guide's lists, from the run's shared readings when the tree has them.
double SomaProcedimentos(TLeiturasGuia* ALeituras, IProcedimentosExecutados& AProcedimentos) {
  // The same sum either way; the shared readings only avoid walking the list again for each rule.
  return ALeituras ? ALeituras->TotalProcedimentos(AProcedimentos) : AProcedimentos.TotalProcedimentos();
}

double SomaDespesas(TLeiturasGuia* ALeituras, IOutrasDespesas& ADespesas, double (IOutrasDespesas::*ASoma)()) {
  // The member pointer is matched against the six known sums to pick the cached field. A table
  // with any other Soma falls through to the direct call at the end.
  if (!ALeituras) return (ADespesas.*ASoma)();
  const TLeiturasGuia::TTotaisDespesas& totais = ALeituras->TotaisDespesas(ADespesas);
  if (ASoma == &IOutrasDespesas::TotalDiarias) return totais.Diarias;
  if (ASoma == &IOutrasDespesas::TotalTaxasAlugueis) return totais.TaxasAlugueis;
  if (ASoma == &IOutrasDespesas::TotalMateriais) return totais.Materiais;
  if (ASoma == &IOutrasDespesas::TotalMedicamentos) return totais.Medicamentos;
  if (ASoma == &IOutrasDespesas::TotalOPME) return totais.OPME;
  if (ASoma == &IOutrasDespesas::TotalGasesMedicinais) return totais.GasesMedicinais;
  return (ADespesas.*ASoma)();
}

}  // namespace

// ---- procedures total ------------------------------------------------------------------------------

void TTotalizadorProcedimentosValidation::Visit(const std::shared_ptr<IGuiaSpSadt>& Guia) {
  // Cleared first so findings of the previous guide do not carry over.
  ClearMessages();
  auto valorTotal = ValorTotalPresente(*Guia);
  auto procedimentos = ProcedimentosPresentes(*Guia);
  // With either block absent the rule reports nothing for the guide.
  if (valorTotal && procedimentos) Validate(NumeroGuiaDe(*Guia), procedimentos, valorTotal);
}

void TTotalizadorProcedimentosValidation::Visit(const std::shared_ptr<IGuiaResumoInternacao>& Guia) {
  ClearMessages();
  auto valorTotal = ValorTotalPresente(*Guia);
  auto procedimentos = ProcedimentosPresentes(*Guia);
  if (valorTotal && procedimentos) Validate(NumeroGuiaDe(*Guia), procedimentos, valorTotal);
}

void TTotalizadorProcedimentosValidation::Visit(const std::shared_ptr<IGuiaHonorarios>& Guia) {
  ClearMessages();
  // Honorários guides keep their total in a separate node instead of a valorTotal block, and their
  // items in ProcedimentosRealizados.
  const xml::Node<xml::TDoubleKind> valorTotalHonorarios = Guia->ValorTotalHonorarios();
  std::shared_ptr<IProcedimentosExecutados> procedimentos = Guia->ProcedimentosRealizados();
  if (valorTotalHonorarios.HasNode() && Present(procedimentos))
    Validate(NumeroGuiaDe(*Guia), procedimentos, valorTotalHonorarios);
}

void TTotalizadorProcedimentosValidation::Validate(const xml::TSharedText& NumeroGuia,
                                                   const std::shared_ptr<IProcedimentosExecutados>& Procedimentos,
                                                   const std::shared_ptr<IValorTotal>& ValorTotal) {
  // Marked before the presence and version checks, so an early return still leaves the rule marked
  // validated.
  SetValidated();
  const xml::Node<xml::TDoubleKind> valorProcedimentos = ValorTotal->ValorProcedimentos();
  // This rule has no version gate. An absent valorProcedimentos is a success with no place.
  if (!valorProcedimentos.HasNode()) {
    Success(NumeroGuia, kProcedimentosAusente);
    return;
  }
  const double soma = SomaProcedimentos(GetLeituras(), *Procedimentos);
  const double declarado = Amount(valorProcedimentos);
  const TFindingPlace place = PlaceOf(valorProcedimentos);
  // The correct total carries the fix too: it writes the total in the money form the sum has.
  if (!SameAmount(soma, declarado))
    Error(NumeroGuia, FormatReason(kProcedimentosDiferente, {MoneyText(declarado), MoneyText(soma)}), place,
          MoneyFix(valorProcedimentos, soma));
  else
    Success(NumeroGuia, kProcedimentosCorreto, place, MoneyFix(valorProcedimentos, soma));
}

void TTotalizadorProcedimentosValidation::Validate(const xml::TSharedText& NumeroGuia,
                                                   const std::shared_ptr<IProcedimentosExecutados>& Procedimentos,
                                                   const xml::Node<xml::TDoubleKind>& ValorTotalHonorarios) {
  SetValidated();
  // Honorários totals are checked only from 3.00.00.
  if (!VersionAtLeast(kVersaoTotais)) return;
  const double soma = SomaProcedimentos(GetLeituras(), *Procedimentos);
  const double declarado = Amount(ValorTotalHonorarios);
  const TFindingPlace place = PlaceOf(ValorTotalHonorarios);
  // Unlike the procedures total, a correct honorários total is reported without a fix.
  if (!SameAmount(soma, declarado))
    Error(NumeroGuia, FormatReason(kHonorariosDiferente, {MoneyText(declarado), MoneyText(soma)}), place,
          MoneyFix(ValorTotalHonorarios, soma));
  else
    Success(NumeroGuia, kHonorariosCorreto, place);
}

// ---- expense totals --------------------------------------------------------------------------------

void TTotalizadorDespesasValidation::Visit(const std::shared_ptr<IGuiaSpSadt>& Guia) {
  ClearMessages();
  auto valorTotal = ValorTotalPresente(*Guia);
  auto despesas = DespesasPresentes(*Guia);
  if (valorTotal && despesas) Validate(NumeroGuiaDe(*Guia), despesas, valorTotal);
}

void TTotalizadorDespesasValidation::Visit(const std::shared_ptr<IGuiaResumoInternacao>& Guia) {
  ClearMessages();
  auto valorTotal = ValorTotalPresente(*Guia);
  auto despesas = DespesasPresentes(*Guia);
  if (valorTotal && despesas) Validate(NumeroGuiaDe(*Guia), despesas, valorTotal);
}

void TTotalizadorDespesasValidation::Validate(const xml::TSharedText& NumeroGuia,
                                              const std::shared_ptr<IOutrasDespesas>& Despesas,
                                              const std::shared_ptr<IValorTotal>& ValorTotal) {
  SetValidated();
  if (!VersionAtLeast(kVersaoTotais)) return;
  // Calls the getter held in the table, for example ValorDiarias for kTotalDiarias.
  const xml::Node<xml::TDoubleKind> elemento = ((*ValorTotal).*(FTotal->Elemento))();
  if (!elemento.HasNode()) {
    // A missing element is reported as success, not error.
    Success(NumeroGuia, FTotal->Ausente);
    return;
  }
  const double soma = SomaDespesas(GetLeituras(), *Despesas, FTotal->Soma);
  const double declarado = Amount(elemento);
  const TFindingPlace place = PlaceOf(elemento);
  if (!SameAmount(soma, declarado))
    Error(NumeroGuia, FormatReason(FTotal->Diferente, {MoneyText(declarado), MoneyText(soma)}), place,
          MoneyFix(elemento, soma));
  else
    Success(NumeroGuia, FTotal->Correto, place);
}

// ---- grand total -----------------------------------------------------------------------------------

void TTotalizadorGeralValidation::Visit(const std::shared_ptr<IGuiaSpSadt>& Guia) {
  ClearMessages();
  auto valorTotal = ValorTotalPresente(*Guia);
  if (valorTotal) Validate(NumeroGuiaDe(*Guia), ProcedimentosPresentes(*Guia), valorTotal, DespesasPresentes(*Guia));
}

void TTotalizadorGeralValidation::Visit(const std::shared_ptr<IGuiaResumoInternacao>& Guia) {
  ClearMessages();
  auto valorTotal = ValorTotalPresente(*Guia);
  if (valorTotal) Validate(NumeroGuiaDe(*Guia), ProcedimentosPresentes(*Guia), valorTotal, DespesasPresentes(*Guia));
}

void TTotalizadorGeralValidation::Validate(const xml::TSharedText& NumeroGuia,
                                           const std::shared_ptr<IProcedimentosExecutados>& Procedimentos,
                                           const std::shared_ptr<IValorTotal>& ValorTotal,
                                           const std::shared_ptr<IOutrasDespesas>& Despesas) {
  SetValidated();
  if (!VersionAtLeast(kVersaoTotais)) return;
  const xml::Node<xml::TDoubleKind> valorTotalGeral = ValorTotal->ValorTotalGeral();
  if (!valorTotalGeral.HasNode()) return;

  // The partial sums are rounded already; their sum is added in extended precision and not rounded again.
  TLeiturasGuia* leituras = GetLeituras();
  // An absent list adds 0. For example, procedures 100.10 and diárias 50.20 with the other sums at
  // 0 give 150.30, which is then compared with valorTotalGeral.
  long double soma = Procedimentos ? SomaProcedimentos(leituras, *Procedimentos) : 0.0;
  if (Despesas) {
    soma += SomaDespesas(leituras, *Despesas, &IOutrasDespesas::TotalDiarias);
    soma += SomaDespesas(leituras, *Despesas, &IOutrasDespesas::TotalTaxasAlugueis);
    soma += SomaDespesas(leituras, *Despesas, &IOutrasDespesas::TotalMateriais);
    soma += SomaDespesas(leituras, *Despesas, &IOutrasDespesas::TotalMedicamentos);
    soma += SomaDespesas(leituras, *Despesas, &IOutrasDespesas::TotalOPME);
    soma += SomaDespesas(leituras, *Despesas, &IOutrasDespesas::TotalGasesMedicinais);
  }
  // The extended sum is narrowed to double once, here, before the comparison.
  const double esperado = static_cast<double>(soma);
  const double declarado = Amount(valorTotalGeral);
  const TFindingPlace place = PlaceOf(valorTotalGeral);
  // The branches are in the other order from the other rules, with the same outcome: Success on a
  // match, otherwise Error with a fix.
  if (SameAmount(esperado, declarado))
    Success(NumeroGuia, kGeralCorreto, place);
  else
    Error(NumeroGuia, FormatReason(kGeralDiferente, {MoneyText(declarado), MoneyText(esperado)}), place,
          MoneyFix(valorTotalGeral, esperado));
}

// ---- item sequence ---------------------------------------------------------------------------------

template <class TGuia>
void TSequencialItemValidation::VisitGuia(const TGuia& Guia) {
  // Shared by the SP/SADT and resumo guides. When neither list is present, nothing is reported and
  // the rule is not marked validated.
  ClearMessages();
  auto procedimentos = ProcedimentosPresentes(*Guia);
  auto despesas = DespesasPresentes(*Guia);
  if (procedimentos && despesas)
    Validate(NumeroGuiaDe(*Guia), procedimentos, despesas);
  else if (procedimentos)
    ValidateProcedimentos(NumeroGuiaDe(*Guia), procedimentos);
  else if (despesas)
    ValidateDespesas(NumeroGuiaDe(*Guia), despesas);
}

void TSequencialItemValidation::Visit(const std::shared_ptr<IGuiaSpSadt>& Guia) { VisitGuia(Guia); }

void TSequencialItemValidation::Visit(const std::shared_ptr<IGuiaResumoInternacao>& Guia) { VisitGuia(Guia); }

void TSequencialItemValidation::Visit(const std::shared_ptr<IGuiaHonorarios>& Guia) {
  // Honorários guides have no expense list, so only procedures are checked.
  ClearMessages();
  std::shared_ptr<IProcedimentosExecutados> procedimentos = Guia->ProcedimentosRealizados();
  if (Present(procedimentos)) ValidateProcedimentos(NumeroGuiaDe(*Guia), procedimentos);
}

void TSequencialItemValidation::Validate(const xml::TSharedText& NumeroGuia,
                                         const std::shared_ptr<IProcedimentosExecutados>& Procedimentos,
                                         const std::shared_ptr<IOutrasDespesas>& Despesas) {
  SetValidated();
  if (!VersionAtLeast(kVersaoSequencial)) return;

  // Each number maps to the start line of the sequencialItem of the item that used it first.
  std::unordered_map<int32_t, int64_t> procedimentosPorNumero;
  // Kept apart from the procedure map so the message names the kind of item that owns the number.
  std::unordered_map<int32_t, int64_t> despesasPorNumero;
  const auto linhaDe = [](const xml::Node<int32_t>& ASequencial) -> int64_t {
    // The line reported is where the sequencialItem element starts, not where its item starts.
    return ASequencial.GetNode()->NodePosition().StartLine();
  };
  // The error is placed on the repeated element and carries no fix.
  const auto repetido = [&](const xml::Node<int32_t>& ASequencial, int32_t ANumero, int64_t ALinhaDoDono,
                            const char* ATexto) {
    Error(NumeroGuia,
          FormatReason(ATexto, {std::to_string(ANumero), std::to_string(ALinhaDoDono)}) + kSequencialRegra,
          PlaceOf(ASequencial));
  };

  if (Procedimentos) {
    for (const auto& procedimento : Procedimentos->Procedimentos()->AsReadOnlyList()) {
      // Null entries and items without sequencialItem are skipped, so they never clash.
      if (!procedimento) continue;
      const xml::Node<int32_t> sequencial = procedimento->SequencialItem();
      if (!sequencial.HasNode()) continue;
      const int32_t numero = sequencial.ValueOrDefault();
      const auto dono = procedimentosPorNumero.find(numero);
      // The first user of a number stays the owner, and a repeat is not recorded. Procedures
      // numbered 1, 2, 1 give one error on the third, naming the first one's line.
      if (dono == procedimentosPorNumero.end())
        procedimentosPorNumero.emplace(numero, linhaDe(sequencial));
      else
        repetido(sequencial, numero, dono->second, kSequencialRepetidoProcedimento);
    }
  }

  if (Despesas) {
    // Expenses are checked after every procedure is recorded. An expense numbered 3 after a
    // procedure numbered 3 is reported against the procedure's line, even when an earlier expense
    // also used 3.
    for (const auto& despesa : Despesas->Despesas()->AsReadOnlyList()) {
      if (!despesa) continue;
      const xml::Node<int32_t> sequencial = despesa->SequencialItem();
      if (!sequencial.HasNode()) continue;
      const int32_t numero = sequencial.ValueOrDefault();
      // A procedure holding the number is named before any earlier expense.
      if (const auto dono = procedimentosPorNumero.find(numero); dono != procedimentosPorNumero.end())
        repetido(sequencial, numero, dono->second, kSequencialRepetidoProcedimento);
      else if (const auto donaDespesa = despesasPorNumero.find(numero); donaDespesa != despesasPorNumero.end())
        repetido(sequencial, numero, donaDespesa->second, kSequencialRepetidoDespesa);
      else
        despesasPorNumero.emplace(numero, linhaDe(sequencial));
    }
  }

  // Messages were cleared on the visit, so this is a success only when no repeat was reported for
  // this guide.
  if (!HasErrors()) Success(NumeroGuia, kSequencialCorreto);
}

}  // namespace vexo::tiss::validation
