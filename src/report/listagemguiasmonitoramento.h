// The list of the guides of a monitoring file ("Guias de Monitoramento" of the editor): each guide on one
// line of 42 columns fitted to the page's width, followed by its procedures.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/core/listasguias.h"
#include "report/dataset.h"

namespace quelvar::report {

class TListagemGuiasMonitoramentoReport : public TDatasetReport {
public:
  // The rows as the editor's table holds them at this moment, each with its procedures.
  TListagemGuiasMonitoramentoReport(std::string AFileName,
                                    const std::shared_ptr<vexo::tiss::IArquivoTiss>& AArquivoTiss,
                                    std::vector<TGuiaMonitoramentoLinha> AGuias,
                                    std::shared_ptr<IClock> AClock = nullptr);

  std::string Name() override { return "report.guiasmonitoramento"; }

protected:
  // The inherited tables, and "Procedimento": the procedures of the guide whose line the band is on.
  void Setup(TReportSetupArgs& Args) override;
  std::string TemplateResourceName() override { return "ReportGuiasMonitoramentoTemplate"; }
};

}  // namespace quelvar::report
