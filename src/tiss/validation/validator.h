// The top-level validator: one run of every check on one bound TISS file, all findings in one ordered
// list. It holds three roots, one per file kind (TISS message, monitoring, quality monitoring), each the
// composite of the namespace, schema, content and hash checks of its kind; every root gets the visit
// of the file's own kind, so only the root of that kind runs.
#pragma once

#include <memory>
#include <string>

#include "tiss/validation/rules.h"

namespace vexo::tiss::validation {

// "tiss.mensagem": its children on a TISS message.
class TMensagemTissValidation : public TNamedValidation {
public:
  TMensagemTissValidation(const TRuleRow& ARow, const TRuleContext& AContext);
  using TNamedValidation::Visit;
  void Visit(const std::shared_ptr<IMensagemTiss>& MensagemTiss) override;

protected:
  void RegisterValidations() override;

private:
  TRuleContext FContext;
};

// "tiss.monitoramento": its children on a monitoring file.
class TMonitoramentoValidation : public TNamedValidation {
public:
  TMonitoramentoValidation(const TRuleRow& ARow, const TRuleContext& AContext);
  using TNamedValidation::Visit;
  void Visit(const std::shared_ptr<IMonitoramento>& Monitoramento) override;

protected:
  void RegisterValidations() override;

private:
  TRuleContext FContext;
};

// "tiss.qualidade": its children on a quality-monitoring file.
class TMonitoramentoQualidadeValidation : public TNamedValidation {
public:
  TMonitoramentoQualidadeValidation(const TRuleRow& ARow, const TRuleContext& AContext);
  using TNamedValidation::Visit;
  void Visit(const std::shared_ptr<IMonitoramentoQualidade>& MonitoramentoQualidade) override;

protected:
  void RegisterValidations() override;

private:
  TRuleContext FContext;
};

// Built for one run on one file, validated once and dropped by its caller.
class TTissValidator {
public:
  // Builds the three trees whole; no query reaches the database here. ArquivoTiss may be empty (to
  // list the validations); ATussConnection belongs to the caller and is only lent to the rules.
  TTissValidator(std::shared_ptr<IArquivoTiss> ArquivoTiss, std::string ASchemaFilename,
                 std::shared_ptr<TTussDatabase> ATussConnection);

  // Every finding of the run, root by root in tree order. Empty without a file or for a file of no
  // known kind. Catches nothing: an exception of a check ends the run and reaches the caller.
  std::shared_ptr<TValidationMessages> Validate();

  // The three roots: message, monitoring, quality monitoring.
  const TValidationList& Validations() const { return FValidations; }
  // Each root followed by its own Validations(Recursive).
  TValidationIdentities Validations(bool Recursive) const;

  // The identities of every validation the program has, for the settings: a validator without a file
  // on an in-memory database, asked for Validations(Recursive).
  static TValidationIdentities ValidationIdentities(bool Recursive);

private:
  std::shared_ptr<IArquivoTiss> FArquivoTiss;
  std::shared_ptr<TTussDatabase> FTussConnection;
  std::shared_ptr<TLeiturasGuia> FLeituras;
  TValidationList FValidations;
};

}  // namespace vexo::tiss::validation
