// The lote tree of a monitoring file: the lote composite that runs the 10,000-guide rule on the file and
// the guide tree on every monitoring guide, the guide tree with the reference date and competence it
// hands to its date rules, and the base of the per-guide rules and groups.
#pragma once

#include <memory>
#include <string>

#include "tiss/validation/rules.h"

namespace vexo::tiss::validation {

// The guide's number at the operator (numeroGuia_operadora) as stored, empty when absent; every
// monitoring field finding carries it.
std::string NumeroGuiaMonitoramento(const std::shared_ptr<IGuiaMonitoramento>& Guia);
// The monitoring guides of a file, none when it has no operadoraParaANS (nothing is created to read them).
std::vector<std::shared_ptr<IGuiaMonitoramento>> GuiasMonitoramentoDoArquivo(
    const std::shared_ptr<IMonitoramento>& Monitoramento);

// "tiss.monitoramento.loteguias": its file-level children run on the file, then the guide tree
// (TGuiaMonitoramentoValidation) on each guide in document order.
class TMonitoramentoLoteValidation : public TNamedValidation {
public:
  TMonitoramentoLoteValidation(const TRuleRow& ARow, const TRuleContext& AContext);

  using TNamedValidation::Visit;
  void Visit(const std::shared_ptr<IMonitoramento>& Monitoramento) override;

protected:
  void RegisterValidations() override;

private:
  TRuleContext FContext;
};

// "tiss.monitoramento.loteguias.lotecommaisdedezmilguias": at most 10,000 guides.
class TLoteComMaisDeDezMilGuiasValidation : public TNamedValidation {
public:
  TLoteComMaisDeDezMilGuiasValidation(const TRuleRow& ARow, const TRuleContext&) : TNamedValidation(ARow) {}

  using TNamedValidation::Visit;
  void Visit(const std::shared_ptr<IMonitoramento>& Monitoramento) override;
};

// "tiss.monitoramento.loteguias.guia": its children on one guide. The reference date and the
// competence are fixed when the tree is built and handed to every child.
class TGuiaMonitoramentoValidation : public TNamedValidation {
public:
  TGuiaMonitoramentoValidation(const TRuleRow& ARow, const TRuleContext& AContext);

  using TNamedValidation::Visit;
  void Visit(const std::shared_ptr<IGuiaMonitoramento>& Guia) override;

  // The header's dataRegistroTransacao (a date, 00:00) when the file is a monitoring file that has it
  // and it reads as a date; else the local date and time of now.
  xml::TDate GetDataAtual() const;
  // The header's competenciaLote text, empty when absent.
  std::string GetCompetencia() const;
  const std::string& GetVersaoTiss() const { return FContext.VersaoTiss; }
  // Raises EValidationException "Manager not defined." when the tree was given no database.
  const std::shared_ptr<TTussDatabase>& GetTussManager() const;

protected:
  void RegisterValidations() override;

private:
  TRuleContext FContext;
};

// Base of every per-guide monitoring rule and group. Required is the row's (false for all of them).
class TGuiaMonitoramentoBaseValidation : public TNamedValidation {
public:
  TGuiaMonitoramentoBaseValidation(const TRuleRow& ARow, const TRuleContext& AContext);

  // The file's version text ("3.03.03", "1.04.00").
  const std::string& GetVersaoTiss() const { return FVersaoTiss; }
  // Raises EValidationException "Manager not defined." when the tree was given no database.
  const std::shared_ptr<TTussDatabase>& GetTussManager() const;

private:
  std::string FVersaoTiss;
  std::shared_ptr<TTussDatabase> FTussManager;
};

// A group of per-guide rules (prestador, beneficiário, valores, procedimentos, pacote): its children on
// one guide, made from its row with its own version text and database.
class TGuiaMonitoramentoGrupoValidation : public TGuiaMonitoramentoBaseValidation {
public:
  TGuiaMonitoramentoGrupoValidation(const TRuleRow& ARow, const TRuleContext& AContext);

  using TGuiaMonitoramentoBaseValidation::Visit;
  void Visit(const std::shared_ptr<IGuiaMonitoramento>& Guia) override;

protected:
  void RegisterValidations() override;

private:
  TRuleContext FContext;
};

}  // namespace vexo::tiss::validation
