// The list of the findings of a file's last validation, as the findings panel of the editor shows them:
// one line per finding with its number and its text.
#pragma once

#include <memory>
#include <string>

#include "app/core/mensagens.h"
#include "report/dataset.h"

namespace quelvar::report {

// The findings table as a report table: the columns Id, MsgId, SolverButton, MsgType, Msg, Reason,
// SrcText, Line, LinePos and FilePos, as the table defines them.
std::shared_ptr<IReportTable> TabelaMensagens(TMensagensTable AMensagens);

class TMensagensReport : public TDatasetReport {
public:
  // The rows as the findings table holds them at this moment.
  TMensagensReport(std::string AFileName, const std::shared_ptr<vexo::tiss::IArquivoTiss>& AArquivoTiss,
                   const TMensagensTable& AMensagens, std::shared_ptr<IClock> AClock = nullptr);

  std::string Name() override { return "report.mensagens"; }

protected:
  std::string TemplateResourceName() override { return "ReportMensagensTemplate"; }
};

}  // namespace quelvar::report
