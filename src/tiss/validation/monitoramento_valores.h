// The field rules of the second half of a monitoring guide: its value block (valoresGuia), its
// procedure and item entries (procedimentos) and the package details of each entry (detalhePacote),
// and the three groups that hold them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tiss/validation/monitoramento_guias.h"

namespace vexo::tiss::validation {

// ---- groups ----------------------------------------------------------------------------------------

// "tiss.monitoramento.loteguias.guia.valores": fields 050 to 061 and 084.
class TValoresDaGuiaValidation final : public TGuiaMonitoramentoGrupoValidation {
public:
  using TGuiaMonitoramentoGrupoValidation::TGuiaMonitoramentoGrupoValidation;
};

// "tiss.monitoramento.loteguias.guia.procedimentos": fields 064 to 075 and 085, then the packages.
// Named apart from the claim-form TProcedimentosValidation, which shares the namespace.
class TProcedimentosMonitoramentoValidation final : public TGuiaMonitoramentoGrupoValidation {
public:
  using TGuiaMonitoramentoGrupoValidation::TGuiaMonitoramentoGrupoValidation;
};

// "tiss.monitoramento.loteguias.guia.procedimentos.detalhepacote": fields 077 to 079.
class TDetalhePacoteValidation final : public TGuiaMonitoramentoGrupoValidation {
public:
  using TGuiaMonitoramentoGrupoValidation::TGuiaMonitoramentoGrupoValidation;
};

// ---- values of the guide -----------------------------------------------------------------------------

// A rule on one element of valoresGuia; it checks nothing when the guide has no valoresGuia or the
// block lacks the element.
class TValorGuiaValidation : public TCampoMonitoramentoValidation {
protected:
  using TValorHandle = xml::Node<xml::TDoubleKind> (IValoresGuiaMonitoramento::*)();

  TValorGuiaValidation(const TRuleRow& ARow, const TRuleContext& AContext, const char* ACampo, TValorHandle AValor);

  void Validate(IGuiaMonitoramento& Guia) final;
  // AValor exists.
  virtual void ValidateValor(IGuiaMonitoramento& Guia, IValoresGuiaMonitoramento& AValores,
                             const xml::Node<xml::TDoubleKind>& AValor) = 0;

private:
  TValorHandle FValor;
};

// A value that must be 0 or more.
class TValorGuiaNaoNegativoValidation : public TValorGuiaValidation {
protected:
  // AReason holds one "%s": the value found, as money.
  TValorGuiaNaoNegativoValidation(const TRuleRow& ARow, const TRuleContext& AContext, const char* ACampo,
                                  TValorHandle AValor, const char* AReason);

  void ValidateValor(IGuiaMonitoramento& Guia, IValoresGuiaMonitoramento& AValores,
                     const xml::Node<xml::TDoubleKind>& AValor) final;

private:
  const char* FReason;
};

// A total that must equal the sum of one value over the guide's entries; the fix writes the sum.
class TValorGuiaSomaValidation : public TValorGuiaValidation {
protected:
  using TItemHandle = xml::Node<xml::TDoubleKind> (IProcedimentoMonitoramento::*)();

  // AReason holds two "%s": the total found and the sum, as money.
  TValorGuiaSomaValidation(const TRuleRow& ARow, const TRuleContext& AContext, const char* ACampo, TValorHandle AValor,
                           TItemHandle AItem, const char* AReason);

  void ValidateValor(IGuiaMonitoramento& Guia, IValoresGuiaMonitoramento& AValores,
                     const xml::Node<xml::TDoubleKind>& AValor) final;

private:
  TItemHandle FItem;
  const char* FReason;
};

// 050: valorTotalInformado is the sum of the entries' valorInformado.
class TCampo050Validation final : public TValorGuiaSomaValidation {
public:
  TCampo050Validation(const TRuleRow& ARow, const TRuleContext& AContext);
};

class TCampo051Validation final : public TValorGuiaNaoNegativoValidation {
public:
  TCampo051Validation(const TRuleRow& ARow, const TRuleContext& AContext);
};

class TCampo052Validation final : public TValorGuiaNaoNegativoValidation {
public:
  TCampo052Validation(const TRuleRow& ARow, const TRuleContext& AContext);
};

class TCampo053Validation final : public TValorGuiaNaoNegativoValidation {
public:
  TCampo053Validation(const TRuleRow& ARow, const TRuleContext& AContext);
};

class TCampo054Validation final : public TValorGuiaNaoNegativoValidation {
public:
  TCampo054Validation(const TRuleRow& ARow, const TRuleContext& AContext);
};

class TCampo055Validation final : public TValorGuiaNaoNegativoValidation {
public:
  TCampo055Validation(const TRuleRow& ARow, const TRuleContext& AContext);
};

class TCampo056Validation final : public TValorGuiaNaoNegativoValidation {
public:
  TCampo056Validation(const TRuleRow& ARow, const TRuleContext& AContext);
};

class TCampo057Validation final : public TValorGuiaNaoNegativoValidation {
public:
  TCampo057Validation(const TRuleRow& ARow, const TRuleContext& AContext);
};

class TCampo058Validation final : public TValorGuiaNaoNegativoValidation {
public:
  TCampo058Validation(const TRuleRow& ARow, const TRuleContext& AContext);
};

// 059: valorPagoGuia is both the sum of fields 052 to 057 and the sum of the entries' valorPagoProc;
// each check reports and fixes on its own.
class TCampo059Validation final : public TValorGuiaValidation {
public:
  TCampo059Validation(const TRuleRow& ARow, const TRuleContext& AContext);

protected:
  void ValidateValor(IGuiaMonitoramento& Guia, IValoresGuiaMonitoramento& AValores,
                     const xml::Node<xml::TDoubleKind>& AValor) override;
};

// 060: valorPagoFornecedores is the sum of the entries' valorPagoFornecedor.
class TCampo060Validation final : public TValorGuiaSomaValidation {
public:
  TCampo060Validation(const TRuleRow& ARow, const TRuleContext& AContext);
};

class TCampo061Validation final : public TValorGuiaNaoNegativoValidation {
public:
  TCampo061Validation(const TRuleRow& ARow, const TRuleContext& AContext);
};

// 084: valorTotalCoParticipacao is the sum of the entries' valorCoParticipacao.
class TCampo084Validation final : public TValorGuiaSomaValidation {
public:
  TCampo084Validation(const TRuleRow& ARow, const TRuleContext& AContext);
};

// ---- procedure and item entries ------------------------------------------------------------------------

// 064: the entry's table code is a term of TUSS table 87 on the date of realisation.
class TCampo064Validation final : public TCampoMonitoramentoValidation {
public:
  TCampo064Validation(const TRuleRow& ARow, const TRuleContext& AContext);

protected:
  void Validate(IGuiaMonitoramento& Guia) override;
};

// 065: the group code: not with the operator's own tables, a term of TUSS table 63, once per guide.
class TCampo065Validation final : public TCampoMonitoramentoValidation {
public:
  TCampo065Validation(const TRuleRow& ARow, const TRuleContext& AContext);

protected:
  void Validate(IGuiaMonitoramento& Guia) override;
};

// 066: the procedure code: in force in table 64 for tables 18 to 22, each table and code once per guide.
class TCampo066Validation final : public TCampoMonitoramentoValidation {
public:
  TCampo066Validation(const TRuleRow& ARow, const TRuleContext& AContext);

protected:
  void Validate(IGuiaMonitoramento& Guia) override;
};

// A quantity or value of each entry that must be more than 0, or 0 or more.
class TValorProcedimentoValidation : public TCampoMonitoramentoValidation {
protected:
  using TItemHandle = xml::Node<xml::TDoubleKind> (IProcedimentoMonitoramento::*)();

  // AReason holds one "%s": the element's text as the file writes it.
  TValorProcedimentoValidation(const TRuleRow& ARow, const TRuleContext& AContext, const char* ACampo,
                               TItemHandle AValor, bool AMaiorQueZero, const char* AReason);

  void Validate(IGuiaMonitoramento& Guia) final;

private:
  TItemHandle FValor;
  bool FMaiorQueZero;
  const char* FReason;
};

class TCampo070Validation final : public TValorProcedimentoValidation {
public:
  TCampo070Validation(const TRuleRow& ARow, const TRuleContext& AContext);
};

class TCampo071Validation final : public TValorProcedimentoValidation {
public:
  TCampo071Validation(const TRuleRow& ARow, const TRuleContext& AContext);
};

class TCampo072Validation final : public TValorProcedimentoValidation {
public:
  TCampo072Validation(const TRuleRow& ARow, const TRuleContext& AContext);
};

class TCampo073Validation final : public TValorProcedimentoValidation {
public:
  TCampo073Validation(const TRuleRow& ARow, const TRuleContext& AContext);
};

class TCampo074Validation final : public TValorProcedimentoValidation {
public:
  TCampo074Validation(const TRuleRow& ARow, const TRuleContext& AContext);
};

class TCampo085Validation final : public TValorProcedimentoValidation {
public:
  TCampo085Validation(const TRuleRow& ARow, const TRuleContext& AContext);
};

// 075: the supplier's CNPJ check digits.
class TCampo075Validation final : public TCampoMonitoramentoValidation {
public:
  TCampo075Validation(const TRuleRow& ARow, const TRuleContext& AContext);

protected:
  void Validate(IGuiaMonitoramento& Guia) override;
};

// ---- packages ------------------------------------------------------------------------------------------

// A rule on the package items of the entries. Packages belong only to entries of the operator's
// package tables (90 and 98): any other entry with items gets one finding at its first item, and its
// items are not examined.
class TPacoteValidation : public TCampoMonitoramentoValidation {
protected:
  // APrecisaDataRealizacao: the rule skips every entry of a guide without dataRealizacao.
  TPacoteValidation(const TRuleRow& ARow, const TRuleContext& AContext, const char* ACampo,
                    bool APrecisaDataRealizacao);

  void Validate(IGuiaMonitoramento& Guia) final;
  // The items of one package entry, in document order; ADataRealizacao is the guide's date of realisation.
  virtual void ValidateItens(const std::vector<std::shared_ptr<IDetalhePacoteMonitoramento>>& AItens,
                             xml::TDate ADataRealizacao) = 0;

private:
  bool FPrecisaDataRealizacao;
};

class TCampo077Validation final : public TPacoteValidation {
public:
  TCampo077Validation(const TRuleRow& ARow, const TRuleContext& AContext);

protected:
  void ValidateItens(const std::vector<std::shared_ptr<IDetalhePacoteMonitoramento>>& AItens,
                     xml::TDate ADataRealizacao) override;
};

class TCampo078Validation final : public TPacoteValidation {
public:
  TCampo078Validation(const TRuleRow& ARow, const TRuleContext& AContext);

protected:
  void ValidateItens(const std::vector<std::shared_ptr<IDetalhePacoteMonitoramento>>& AItens,
                     xml::TDate ADataRealizacao) override;
};

class TCampo079Validation final : public TPacoteValidation {
public:
  TCampo079Validation(const TRuleRow& ARow, const TRuleContext& AContext);

protected:
  void ValidateItens(const std::vector<std::shared_ptr<IDetalhePacoteMonitoramento>>& AItens,
                     xml::TDate ADataRealizacao) override;
};

}  // namespace vexo::tiss::validation
