// The PDF export of the preview on a worker thread: the pages of the report, one by one, to a
// file that takes the place of the chosen one only once it is complete.
#pragma once

#include "report/progressthread.h"

namespace quelvar::report {

class TPdfThread : public TProgressThread {
public:
  // Created stopped; start() runs it. With AAllSheets every visible sheet is written, the page numbers
  // running on (the reports of the program have one sheet each; a PDF outline is not written).
  TPdfThread(QObject* AContext, std::shared_ptr<const TPrintSource> AXls, TProgressFeedback AProgressFeedback,
             TFinalFeedback AFinalFeedback, std::string AFileName, bool AAllSheets, vexo::xml::TDateTime APrintedAt,
             std::string ADocumentName = {});
  ~TPdfThread() override;

protected:
  bool Work(const TPrintDocument& ADocument, const TJobControl& AControl) override;
};

}  // namespace quelvar::report
