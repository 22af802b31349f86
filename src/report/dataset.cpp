/*
 * Sets up a dataset report: the current date from the report's clock, the information groups and
 * the dataset as tables, and the template the subclass names.
 */
#include "report/dataset.h"

namespace quelvar::report {

TDatasetReport::TDatasetReport(std::string AFileName, const std::shared_ptr<vexo::tiss::IArquivoTiss>& AArquivoTiss,
                               std::shared_ptr<IReportTable> ADataset, std::shared_ptr<IClock> AClock)
    : TReportBase(std::move(AFileName), AArquivoTiss, std::move(AClock)), FDataset(std::move(ADataset)) {}

void TDatasetReport::Setup(TReportSetupArgs& Args) {
  Args.Report().SetValue("Date", TVariant::Date(Clock()->Now()));
  Args.Report().AddTable("Grupos", GruposTable(GruposPtr()));
  // A null dataset adds no "Table", so the template then finds no such table.
  if (FDataset) Args.Report().AddTable("Table", FDataset);
  Args.SetTemplate(TemplateResourceName());
}

}  // namespace quelvar::report
