// The list of the claim-form guides of a lote de guias ("Guias TISS" of the editor): one line per guide
// with its kind, number, total, beneficiary and authorisation, under the file's information groups.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/core/listasguias.h"
#include "report/dataset.h"

namespace quelvar::report {

class TListagemGuiasTissReport : public TDatasetReport {
public:
  // The rows as the editor's table holds them at this moment.
  TListagemGuiasTissReport(std::string AFileName, const std::shared_ptr<vexo::tiss::IArquivoTiss>& AArquivoTiss,
                           std::vector<TGuiaTissLinha> AGuias, std::shared_ptr<IClock> AClock = nullptr);

  std::string Name() override { return "report.guiastiss"; }

protected:
  std::string TemplateResourceName() override { return "ReportGuiasTissTemplate"; }
};

}  // namespace quelvar::report
