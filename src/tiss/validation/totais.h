// The rules that look at a claim form as a whole: each total the guide declares against the sum of its
// items (procedures, daily rates, fees and rentals, materials, medicines, OPME, medical gases, the grand
// total, and the fees guide's total), and the item sequence numbers, which no two items of a guide may
// share.
#pragma once

#include <memory>
#include <string>

#include "tiss/validation/regra.h"

namespace vexo::tiss::validation {

// valorProcedimentos of SP/SADT and resumo de internação guides (every version), and
// valorTotalHonorarios of honorários guides (from 3.00.00), against the sum of the procedures.
class TTotalizadorProcedimentosValidation : public TGuiaRegraValidation {
public:
  using TGuiaRegraValidation::TGuiaRegraValidation;
  using TGuiaRegraValidation::Visit;
  void Visit(const std::shared_ptr<IGuiaSpSadt>& Guia) override;
  void Visit(const std::shared_ptr<IGuiaResumoInternacao>& Guia) override;
  void Visit(const std::shared_ptr<IGuiaHonorarios>& Guia) override;

protected:
  void Validate(const xml::TSharedText& NumeroGuia, const std::shared_ptr<IProcedimentosExecutados>& Procedimentos,
                const std::shared_ptr<IValorTotal>& ValorTotal);
  void Validate(const xml::TSharedText& NumeroGuia, const std::shared_ptr<IProcedimentosExecutados>& Procedimentos,
                const xml::Node<xml::TDoubleKind>& ValorTotalHonorarios);
};

// What sets one expense total apart from the others: its element in valorTotal, its sum, its texts.
struct TTotalDespesas {
  xml::Node<xml::TDoubleKind> (IValorTotal::*Elemento)();
  double (IOutrasDespesas::*Soma)();
  const char* Diferente;
  const char* Correto;
  const char* Ausente;
};

// One expense total of SP/SADT and resumo de internação guides against its sum (from 3.00.00).
class TTotalizadorDespesasValidation : public TGuiaRegraValidation {
public:
  TTotalizadorDespesasValidation(const TRuleRow& ARow, const TRuleContext& AContext, const TTotalDespesas& ATotal)
      : TGuiaRegraValidation(ARow, AContext), FTotal(&ATotal) {}
  using TGuiaRegraValidation::Visit;
  void Visit(const std::shared_ptr<IGuiaSpSadt>& Guia) override;
  void Visit(const std::shared_ptr<IGuiaResumoInternacao>& Guia) override;

protected:
  void Validate(const xml::TSharedText& NumeroGuia, const std::shared_ptr<IOutrasDespesas>& Despesas,
                const std::shared_ptr<IValorTotal>& ValorTotal);

private:
  const TTotalDespesas* FTotal;
};

extern const TTotalDespesas kTotalDiarias;
extern const TTotalDespesas kTotalTaxasAlugueis;
extern const TTotalDespesas kTotalMateriais;
extern const TTotalDespesas kTotalMedicamentos;
extern const TTotalDespesas kTotalOPME;
extern const TTotalDespesas kTotalGases;

class TTotalizadorDiariasValidation : public TTotalizadorDespesasValidation {
public:
  TTotalizadorDiariasValidation(const TRuleRow& ARow, const TRuleContext& AContext)
      : TTotalizadorDespesasValidation(ARow, AContext, kTotalDiarias) {}
};

class TTotalizadorTaxasAlugueisValidation : public TTotalizadorDespesasValidation {
public:
  TTotalizadorTaxasAlugueisValidation(const TRuleRow& ARow, const TRuleContext& AContext)
      : TTotalizadorDespesasValidation(ARow, AContext, kTotalTaxasAlugueis) {}
};

class TTotalizadorMateriaisValidation : public TTotalizadorDespesasValidation {
public:
  TTotalizadorMateriaisValidation(const TRuleRow& ARow, const TRuleContext& AContext)
      : TTotalizadorDespesasValidation(ARow, AContext, kTotalMateriais) {}
};

class TTotalizadorMedicamentosValidation : public TTotalizadorDespesasValidation {
public:
  TTotalizadorMedicamentosValidation(const TRuleRow& ARow, const TRuleContext& AContext)
      : TTotalizadorDespesasValidation(ARow, AContext, kTotalMedicamentos) {}
};

class TTotalizadorOPMEValidation : public TTotalizadorDespesasValidation {
public:
  TTotalizadorOPMEValidation(const TRuleRow& ARow, const TRuleContext& AContext)
      : TTotalizadorDespesasValidation(ARow, AContext, kTotalOPME) {}
};

class TTotalizadorGasesValidation : public TTotalizadorDespesasValidation {
public:
  TTotalizadorGasesValidation(const TRuleRow& ARow, const TRuleContext& AContext)
      : TTotalizadorDespesasValidation(ARow, AContext, kTotalGases) {}
};

// valorTotalGeral of SP/SADT and resumo de internação guides against the procedures plus the six expense
// sums (from 3.00.00). A block without valorTotalGeral gets no finding: there is nothing to place it on
// or to fix, and the schema check reports the missing element.
class TTotalizadorGeralValidation : public TGuiaRegraValidation {
public:
  using TGuiaRegraValidation::TGuiaRegraValidation;
  using TGuiaRegraValidation::Visit;
  void Visit(const std::shared_ptr<IGuiaSpSadt>& Guia) override;
  void Visit(const std::shared_ptr<IGuiaResumoInternacao>& Guia) override;

protected:
  // Either list may be null (absent).
  void Validate(const xml::TSharedText& NumeroGuia, const std::shared_ptr<IProcedimentosExecutados>& Procedimentos,
                const std::shared_ptr<IValorTotal>& ValorTotal, const std::shared_ptr<IOutrasDespesas>& Despesas);
};

// No two items of a guide share a sequencialItem, procedures and other expenses counted together
// (from 3.04.00).
class TSequencialItemValidation : public TGuiaRegraValidation {
public:
  using TGuiaRegraValidation::TGuiaRegraValidation;
  using TGuiaRegraValidation::Visit;
  void Visit(const std::shared_ptr<IGuiaSpSadt>& Guia) override;
  void Visit(const std::shared_ptr<IGuiaResumoInternacao>& Guia) override;
  void Visit(const std::shared_ptr<IGuiaHonorarios>& Guia) override;

protected:
  // Either list may be null (absent).
  void Validate(const xml::TSharedText& NumeroGuia, const std::shared_ptr<IProcedimentosExecutados>& Procedimentos,
                const std::shared_ptr<IOutrasDespesas>& Despesas);
  void ValidateProcedimentos(const xml::TSharedText& NumeroGuia,
                             const std::shared_ptr<IProcedimentosExecutados>& Procedimentos) {
    Validate(NumeroGuia, Procedimentos, nullptr);
  }
  void ValidateDespesas(const xml::TSharedText& NumeroGuia, const std::shared_ptr<IOutrasDespesas>& Despesas) {
    Validate(NumeroGuia, nullptr, Despesas);
  }

private:
  template <class TGuia>
  void VisitGuia(const TGuia& Guia);
};

}  // namespace vexo::tiss::validation
