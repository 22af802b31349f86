/*
 * The base claim-form validation keeps the version text, TUSS database and shared readings taken
 * from the rule context it was built with. RegisterValidations hands the same three to the
 * children of its row, and each per-kind Visit runs those children on the guide.
 */
#include "tiss/validation/guia.h"

#include "tiss/core/exceptions.h"
#include "tiss/validation/itens.h"

namespace vexo::tiss::validation {

TGuiaTissValidation::TGuiaTissValidation(const TRuleRow& ARow, const TRuleContext& AContext)
    : TNamedValidation(ARow),
      FVersaoTiss(AContext.VersaoTiss),
      FTussManager(AContext.TussManager),
      FLeituras(AContext.Leituras) {}

const std::shared_ptr<TTussDatabase>& TGuiaTissValidation::GetTussManager() const {
  // A childless row returns before this call in RegisterValidations, so only groups with children
  // and rules that ask for it need a database.
  if (!FTussManager) throw EValidationException::ManagerNotDefined();
  return FTussManager;
}

xml::TSharedText TGuiaTissValidation::NumeroGuiaDe(IGuiaTiss& AGuia) const {
  // With the run's readings every rule of the guide gets the one shared text; without them the
  // guide's own shared number is used.
  return FLeituras ? FLeituras->NumeroGuia(AGuia) : AGuia.NumeroGuiaCompartilhado();
}

void TGuiaTissValidation::RegisterValidations() {
  if (Row().Children.empty()) return;
  TRuleContext context;
  context.VersaoTiss = GetVersaoTiss();
  context.TussManager = GetTussManager();
  context.Leituras = FLeituras;
  RegisterRows(context);
}

void TGuiaTissValidation::Visit(const std::shared_ptr<IGuiaConsulta>& Guia) { RunValidations(Guia); }
void TGuiaTissValidation::Visit(const std::shared_ptr<IGuiaSpSadt>& Guia) { RunValidations(Guia); }
void TGuiaTissValidation::Visit(const std::shared_ptr<IGuiaResumoInternacao>& Guia) { RunValidations(Guia); }
void TGuiaTissValidation::Visit(const std::shared_ptr<IGuiaHonorarios>& Guia) { RunValidations(Guia); }
void TGuiaTissValidation::Visit(const std::shared_ptr<IGuiaOdonto>& Guia) { RunValidations(Guia); }

}  // namespace vexo::tiss::validation
