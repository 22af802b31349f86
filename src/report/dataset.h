// Reports over a table of row structs that the editor keeps (its guides and findings lists). The table
// stays the editor's: the engine reads it while it runs and keeps no cursor in it.
#pragma once

#include <memory>
#include <string>

#include "report/base.h"
#include "report/table.h"

namespace quelvar::report {

class TDatasetReport : public TReportBase {
public:
  const std::shared_ptr<IReportTable>& Dataset() const { return FDataset; }

protected:
  TDatasetReport(std::string AFileName, const std::shared_ptr<vexo::tiss::IArquivoTiss>& AArquivoTiss,
                 std::shared_ptr<IReportTable> ADataset, std::shared_ptr<IClock> AClock = nullptr);

  // Variable "Date" (now), table "Grupos" (the information groups), table "Table" (the dataset, with
  // its details for nested bands) and the template TemplateResourceName(); the page header and footer
  // stay on.
  void Setup(TReportSetupArgs& Args) override;
  // Row structs have no cursor to keep or restore: nothing to do around the run.
  void BeforeRun() override {}
  void AfterRun() override {}
  virtual std::string TemplateResourceName() = 0;

private:
  std::shared_ptr<IReportTable> FDataset;
};

}  // namespace quelvar::report
