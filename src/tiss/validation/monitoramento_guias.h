// The field rules of a monitoring guide: the guide-level fields (provider's TISS version, guide numbers
// and refund identification, the dates, the fields that depend on the kind of guide), the provider and
// beneficiary groups, and the base every field rule stands on.
//
// Each rule is named after the field's number in the ANS monitoring layout; its findings are errors
// that carry that number and the guide's number at the operator. The rules only read the guide:
// every element is asked whether it exists before its value or its children are read, so checking
// a file never adds an element to it.
#pragma once

#include <memory>
#include <string>

#include "tiss/validation/monitoramento.h"
#include "xml/solver.h"

namespace vexo::tiss::validation {

// A rule on one field of the monitoring layout. Visit clears the findings, marks the rule as run and
// checks the guide; Erro reports one violation of that guide.
class TCampoMonitoramentoValidation : public TGuiaMonitoramentoBaseValidation {
public:
  // ACampo: the field's number, three digits ("014").
  TCampoMonitoramentoValidation(const TRuleRow& ARow, const TRuleContext& AContext, const char* ACampo);

  const std::string& Campo() const { return FCampo; }

  using TGuiaMonitoramentoBaseValidation::Visit;
  void Visit(const std::shared_ptr<IGuiaMonitoramento>& Guia) final;

protected:
  virtual void Validate(IGuiaMonitoramento& Guia) = 0;
  // An error of the guide being checked, at APlace, with AFix (a new text for one element) when given.
  void Erro(std::string Reason, const TFindingPlace& APlace, std::shared_ptr<xml::ISolver> AFix = nullptr);

private:
  std::string FCampo;
  // The guide being checked, during Validate; its number is read by the first error only (most guides
  // have none, and a run makes this check tens of thousands of times), and then shared through the
  // readings by the guide's other findings.
  IGuiaMonitoramento* FGuia = nullptr;
};

// The fix that writes AValue into the element of AHandle (which exists).
template <class T>
std::shared_ptr<xml::ISolver> AlterarValor(const xml::Node<T>& AHandle, std::string AValue) {
  return xml::TUpdateNodeValueSolver::Create(AHandle.GetNode(), std::move(AValue));
}

// ---- groups ----------------------------------------------------------------------------------------

// "tiss.monitoramento.loteguias.guia.prestador": fields 014 and 015.
class TPrestadorExecutanteValidation final : public TGuiaMonitoramentoGrupoValidation {
public:
  using TGuiaMonitoramentoGrupoValidation::TGuiaMonitoramentoGrupoValidation;
};

// "tiss.monitoramento.loteguias.guia.beneficiario": fields 016 to 019.
class TDadosBeneficiarioValidation final : public TGuiaMonitoramentoGrupoValidation {
public:
  using TGuiaMonitoramentoGrupoValidation::TGuiaMonitoramentoGrupoValidation;
};

// ---- guide fields ------------------------------------------------------------------------------------

// 010: the provider's TISS version, required unless the guide is a refund (origin 4).
class TCampo010Validation final : public TCampoMonitoramentoValidation {
public:
  TCampo010Validation(const TRuleRow& ARow, const TRuleContext& AContext);

protected:
  void Validate(IGuiaMonitoramento& Guia) override;
};

// 014: the executing provider's CNPJ (identifier 1) or CPF (identifier 2) check digits.
class TCampo014Validation final : public TCampoMonitoramentoValidation {
public:
  TCampo014Validation(const TRuleRow& ARow, const TRuleContext& AContext);

protected:
  void Validate(IGuiaMonitoramento& Guia) override;
};

// 015: the executing provider's IBGE municipality.
class TCampo015Validation final : public TCampoMonitoramentoValidation {
public:
  TCampo015Validation(const TRuleRow& ARow, const TRuleContext& AContext);

protected:
  void Validate(IGuiaMonitoramento& Guia) override;
};

// 016: the beneficiary's national health card check digits.
class TCampo016Validation final : public TCampoMonitoramentoValidation {
public:
  TCampo016Validation(const TRuleRow& ARow, const TRuleContext& AContext);

protected:
  void Validate(IGuiaMonitoramento& Guia) override;
};

// 017 to 019: without a health card, the beneficiary's sex, birth date and municipality of residence.
// The three share the walk to the card-less data; each checks its own element.
class TDadoSemCartaoValidation : public TCampoMonitoramentoValidation {
protected:
  TDadoSemCartaoValidation(const TRuleRow& ARow, const TRuleContext& AContext, const char* ACampo,
                           const char* AFaltando);

  void Validate(IGuiaMonitoramento& Guia) final;
  // The rule's element in the card-less data.
  virtual bool TemDado(IDadosSemCartaoMonitoramento& ADados) = 0;
  // What the rule checks of its element once it is there.
  virtual void ValidateDado(IGuiaMonitoramento& Guia, IDadosSemCartaoMonitoramento& ADados) {}

private:
  const char* FFaltando;
};

class TCampo017Validation final : public TDadoSemCartaoValidation {
public:
  TCampo017Validation(const TRuleRow& ARow, const TRuleContext& AContext);

protected:
  bool TemDado(IDadosSemCartaoMonitoramento& ADados) override;
};

class TCampo018Validation final : public TDadoSemCartaoValidation {
public:
  TCampo018Validation(const TRuleRow& ARow, const TRuleContext& AContext);

protected:
  bool TemDado(IDadosSemCartaoMonitoramento& ADados) override;
  void ValidateDado(IGuiaMonitoramento& Guia, IDadosSemCartaoMonitoramento& ADados) override;
};

class TCampo019Validation final : public TDadoSemCartaoValidation {
public:
  TCampo019Validation(const TRuleRow& ARow, const TRuleContext& AContext);

protected:
  bool TemDado(IDadosSemCartaoMonitoramento& ADados) override;
  void ValidateDado(IGuiaMonitoramento& Guia, IDadosSemCartaoMonitoramento& ADados) override;
};

// 023 to 025: the twenty zeros that guide numbers and refund identification carry, or must not carry,
// according to the guide's origin.
class TCampo023Validation final : public TCampoMonitoramentoValidation {
public:
  TCampo023Validation(const TRuleRow& ARow, const TRuleContext& AContext);

protected:
  void Validate(IGuiaMonitoramento& Guia) override;
};

class TCampo024Validation final : public TCampoMonitoramentoValidation {
public:
  TCampo024Validation(const TRuleRow& ARow, const TRuleContext& AContext);

protected:
  void Validate(IGuiaMonitoramento& Guia) override;
};

class TCampo025Validation final : public TCampoMonitoramentoValidation {
public:
  TCampo025Validation(const TRuleRow& ARow, const TRuleContext& AContext);

protected:
  void Validate(IGuiaMonitoramento& Guia) override;
};

// ---- dates -------------------------------------------------------------------------------------------

// A date of the guide must lie before the reference date of the run (check 1); some must also not lie
// before another date of the guide (check 2). The two checks are independent.
class TDataMonitoramentoValidation : public TCampoMonitoramentoValidation {
public:
  xml::TDate DataAtual() const { return FDataAtual; }

protected:
  using TDataHandle = xml::Node<xml::TDateKind> (IGuiaMonitoramento::*)();

  TDataMonitoramentoValidation(const TRuleRow& ARow, const TRuleContext& AContext, const char* ACampo,
                               TDataHandle AData, const char* AAnteriorDataAtual);

  void Validate(IGuiaMonitoramento& Guia) final;
  // Check 2 on the rule's element, which exists; none by default.
  virtual void ValidateOrdem(IGuiaMonitoramento& Guia, const xml::Node<xml::TDateKind>& AData) {}
  // Check 2 of the common form: AAnterior, when present, must not lie after the rule's date.
  void ExigirNaoAnterior(const xml::Node<xml::TDateKind>& AData, const xml::Node<xml::TDateKind>& AAnterior,
                         const char* AReason);

private:
  xml::TDate FDataAtual;
  TDataHandle FData;
  const char* FAnteriorDataAtual;
};

class TCampo029Validation final : public TDataMonitoramentoValidation {
public:
  TCampo029Validation(const TRuleRow& ARow, const TRuleContext& AContext);
};

class TCampo030Validation final : public TDataMonitoramentoValidation {
public:
  TCampo030Validation(const TRuleRow& ARow, const TRuleContext& AContext);
};

class TCampo031Validation final : public TDataMonitoramentoValidation {
public:
  TCampo031Validation(const TRuleRow& ARow, const TRuleContext& AContext);

protected:
  void ValidateOrdem(IGuiaMonitoramento& Guia, const xml::Node<xml::TDateKind>& AData) override;
};

class TCampo032Validation final : public TDataMonitoramentoValidation {
public:
  TCampo032Validation(const TRuleRow& ARow, const TRuleContext& AContext);

protected:
  void ValidateOrdem(IGuiaMonitoramento& Guia, const xml::Node<xml::TDateKind>& AData) override;
};

class TCampo033Validation final : public TDataMonitoramentoValidation {
public:
  TCampo033Validation(const TRuleRow& ARow, const TRuleContext& AContext);

protected:
  void ValidateOrdem(IGuiaMonitoramento& Guia, const xml::Node<xml::TDateKind>& AData) override;
};

// 080: also, for an inclusion (tipoRegistro 1), the processing month must be the file's competence.
class TCampo080Validation final : public TDataMonitoramentoValidation {
public:
  TCampo080Validation(const TRuleRow& ARow, const TRuleContext& AContext);

  const std::string& Competencia() const { return FCompetencia; }

protected:
  void ValidateOrdem(IGuiaMonitoramento& Guia, const xml::Node<xml::TDateKind>& AData) override;

private:
  std::string FCompetencia;
};

// ---- fields that depend on the kind of guide ---------------------------------------------------------

// An element allowed only for some kinds of guide (tipoEventoAtencao) and required for some of them,
// depending on the guide's origin (origemEventoAtencao). At most one of the two errors per guide.
struct TPresencaCampo;

class TPresencaValidation : public TCampoMonitoramentoValidation {
protected:
  TPresencaValidation(const TRuleRow& ARow, const TRuleContext& AContext, const TPresencaCampo& ACampo);

  void Validate(IGuiaMonitoramento& Guia) final;

private:
  const TPresencaCampo& FPresenca;
};

class TCampo034Validation final : public TPresencaValidation {
public:
  TCampo034Validation(const TRuleRow& ARow, const TRuleContext& AContext);
};

class TCampo038Validation final : public TPresencaValidation {
public:
  TCampo038Validation(const TRuleRow& ARow, const TRuleContext& AContext);
};

class TCampo039Validation final : public TPresencaValidation {
public:
  TCampo039Validation(const TRuleRow& ARow, const TRuleContext& AContext);
};

class TCampo040Validation final : public TPresencaValidation {
public:
  TCampo040Validation(const TRuleRow& ARow, const TRuleContext& AContext);
};

class TCampo045Validation final : public TPresencaValidation {
public:
  TCampo045Validation(const TRuleRow& ARow, const TRuleContext& AContext);
};

class TCampo046Validation final : public TPresencaValidation {
public:
  TCampo046Validation(const TRuleRow& ARow, const TRuleContext& AContext);
};

class TCampo049Validation final : public TPresencaValidation {
public:
  TCampo049Validation(const TRuleRow& ARow, const TRuleContext& AContext);
};

}  // namespace vexo::tiss::validation
