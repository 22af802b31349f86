// The printing of the preview on a worker thread: the pages the print dialog chose, on the printer it set up.
#pragma once

#include <memory>

#include <QPrinter>

#include "report/progressthread.h"

namespace quelvar::report {

class TPrintingThread : public TProgressThread {
public:
  // Created stopped; start() runs it. APrinter comes set up by the print dialog and belongs to the job from
  // here. AFirstPage is 1-based; ATotalPages -1 prints to the last page.
  TPrintingThread(QObject* AContext, std::shared_ptr<const TPrintSource> AXls, TProgressFeedback AProgressFeedback,
                  TFinalFeedback AFinalFeedback, std::unique_ptr<QPrinter> APrinter, bool AAllSheets,
                  vexo::xml::TDateTime APrintedAt, int AFirstPage, int ATotalPages, std::string ADocumentName = {});
  ~TPrintingThread() override;

  int FirstPage() const { return FFirstPage; }
  int TotalPages() const { return FTotalPages; }

protected:
  bool Work(const TPrintDocument& ADocument, const TJobControl& AControl) override;
  std::pair<int, int> Pages() const override { return {FFirstPage - 1, FTotalPages}; }

private:
  std::unique_ptr<QPrinter> FPrinter;
  int FFirstPage;
  int FTotalPages;
};

}  // namespace quelvar::report
