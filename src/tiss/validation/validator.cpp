/*
 * Defines the three root composites and the validator that drives them. Each root builds its
 * children from its rule rows and context when Create calls RegisterValidations. On a visit of its
 * own file kind, a root prefetches its children's schema checks and then runs them through
 * RunValidations. The validator builds all three roots from one shared context. Validate casts the
 * file to its kind, visits every root with it and gathers the roots' findings in root order.
 */
#include "tiss/validation/validator.h"

#include "tiss/validation/itens.h"
#include "tiss/validation/schema.h"
#include "tiss/validation/tree.h"
#include "tiss/validation/tuss.h"

namespace vexo::tiss::validation {

// ---- roots -----------------------------------------------------------------------------------------

TMensagemTissValidation::TMensagemTissValidation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TNamedValidation(ARow), FContext(AContext) {}

// Create calls this after construction, so FContext is already set when the rows build the
// children.
void TMensagemTissValidation::RegisterValidations() { RegisterRows(FContext); }

void TMensagemTissValidation::Visit(const std::shared_ptr<IMensagemTiss>& MensagemTiss) {
  PrefetchSchemaChecks(Validations(), MensagemTiss);
  RunValidations(MensagemTiss);
}

TMonitoramentoValidation::TMonitoramentoValidation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TNamedValidation(ARow), FContext(AContext) {}

void TMonitoramentoValidation::RegisterValidations() { RegisterRows(FContext); }

void TMonitoramentoValidation::Visit(const std::shared_ptr<IMonitoramento>& Monitoramento) {
  PrefetchSchemaChecks(Validations(), Monitoramento);
  RunValidations(Monitoramento);
}

TMonitoramentoQualidadeValidation::TMonitoramentoQualidadeValidation(const TRuleRow& ARow,
                                                                     const TRuleContext& AContext)
    : TNamedValidation(ARow), FContext(AContext) {}

void TMonitoramentoQualidadeValidation::RegisterValidations() { RegisterRows(FContext); }

void TMonitoramentoQualidadeValidation::Visit(const std::shared_ptr<IMonitoramentoQualidade>& MonitoramentoQualidade) {
  PrefetchSchemaChecks(Validations(), MonitoramentoQualidade);
  RunValidations(MonitoramentoQualidade);
}

// ---- validator -------------------------------------------------------------------------------------

TTissValidator::TTissValidator(std::shared_ptr<IArquivoTiss> ArquivoTiss, std::string ASchemaFilename,
                               std::shared_ptr<TTussDatabase> ATussConnection)
    : FArquivoTiss(std::move(ArquivoTiss)), FTussConnection(ATussConnection) {
  TRuleContext context;
  context.ArquivoTiss = FArquivoTiss;
  // A null file, as when only listing identities, gives an empty version.
  context.VersaoTiss = FArquivoTiss ? FArquivoTiss->Versao() : std::string();
  context.SchemaFilename = std::move(ASchemaFilename);
  context.TussManager = std::move(ATussConnection);
  // One readings store, shared by every rule through the context.
  FLeituras = std::make_shared<TLeiturasGuia>();
  context.Leituras = FLeituras;
  // Each row becomes one root, in row order, which is also the order of the roots' findings in
  // Validate.
  for (const TRuleRow& root : TissValidatorRoots()) FValidations.push_back(BuildRule(root, context));
}

std::shared_ptr<TValidationMessages> TTissValidator::Validate() {
  auto result = std::make_shared<TValidationMessages>();
  // The database does not change under a run: one read for all its look-ups.
  const TTussDatabase::TReadScope tussRead(FTussConnection);
  // Readings are of this run's tree: none is kept from before, none after.
  FLeituras->Clear();
  // Clears the readings when Validate leaves, even when a check throws.
  struct TClearAfter {
    TLeiturasGuia& Leituras;
    ~TClearAfter() { Leituras.Clear(); }
  } clearAfter{*FLeituras};
  // The file's kind, asked in this order; a file of none of them is visited by no root.
  const auto mensagem = std::dynamic_pointer_cast<IMensagemTiss>(FArquivoTiss);
  // At most one of the three pointers is non-null, because each later cast runs only when the
  // earlier ones came out null.
  const auto monitoramento = mensagem ? nullptr : std::dynamic_pointer_cast<IMonitoramento>(FArquivoTiss);
  const auto qualidade =
      mensagem || monitoramento ? nullptr : std::dynamic_pointer_cast<IMonitoramentoQualidade>(FArquivoTiss);
  for (const auto& root : FValidations) {
    if (mensagem)
      root->Visit(mensagem);
    else if (monitoramento)
      root->Visit(monitoramento);
    else if (qualidade)
      root->Visit(qualidade);
    // A root that was not visited adds whatever list it already holds.
    result->AddRange(*root->ValidationMessages());
  }
  return result;
}

TValidationIdentities TTissValidator::Validations(bool Recursive) const {
  TValidationIdentities identities;
  for (const auto& root : FValidations) {
    // The root's own snapshot comes first, because a validation's Validations(Recursive) leaves
    // itself out.
    identities.push_back(TValidationIdentity::Of(*root));
    TValidationIdentities descendants = root->Validations(Recursive);
    identities.insert(identities.end(), descendants.begin(), descendants.end());
  }
  return identities;
}

TValidationIdentities TTissValidator::ValidationIdentities(bool Recursive) {
  // The database is never opened: building the trees sends no query.
  TTissValidator validator(nullptr, "", std::make_shared<TTussDatabase>(":memory:"));
  return validator.Validations(Recursive);
}

}  // namespace vexo::tiss::validation
