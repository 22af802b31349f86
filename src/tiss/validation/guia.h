// The base of every node of the claim-form subtrees: it keeps the file's version text and the TUSS
// database lent by the per-kind lote validation, hands both to the children it makes, and runs its
// children on one guide. The group nodes (procedures, expenses, totals) are this class with the
// children of their row; the rules derive from it and override the Visit of the kinds they check.
#pragma once

#include <memory>
#include <string>

#include "tiss/validation/rules.h"

namespace vexo::tiss::validation {

class TGuiaTissValidation : public TNamedValidation {
public:
  TGuiaTissValidation(const TRuleRow& ARow, const TRuleContext& AContext);

  // The group run on one guide: clear, mark as run, then the guide accepts each child in order and
  // the child's findings follow. Rules override the kinds they check.
  using TNamedValidation::Visit;
  void Visit(const std::shared_ptr<IGuiaConsulta>& Guia) override;
  void Visit(const std::shared_ptr<IGuiaSpSadt>& Guia) override;
  void Visit(const std::shared_ptr<IGuiaResumoInternacao>& Guia) override;
  void Visit(const std::shared_ptr<IGuiaHonorarios>& Guia) override;
  void Visit(const std::shared_ptr<IGuiaOdonto>& Guia) override;

  // Required is the row's: false for every node below a per-kind validation, groups included, so the
  // user can switch each of them off.

  const std::string& GetVersaoTiss() const { return FVersaoTiss; }
  // Raises EValidationException "Manager not defined." when the tree was given no database.
  const std::shared_ptr<TTussDatabase>& GetTussManager() const;
  // The readings the rules of the run share; null when the tree was given none.
  TLeiturasGuia* GetLeituras() const { return FLeituras.get(); }
  // The guide's number as its findings hold it (null when it has none): with the readings of the run,
  // one text shared by every rule of the guide.
  xml::TSharedText NumeroGuiaDe(IGuiaTiss& AGuia) const;

protected:
  // A group makes its children from its row with its own version text and database.
  void RegisterValidations() override;

private:
  std::string FVersaoTiss;
  std::shared_ptr<TTussDatabase> FTussManager;
  std::shared_ptr<TLeiturasGuia> FLeituras;
};

}  // namespace vexo::tiss::validation
