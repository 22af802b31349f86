/*
 * Runs the PDF export as a TProgressThread job whose Work hands the file name and job control to
 * the document's own export.
 */
#include "report/pdfexporting.h"

namespace quelvar::report {

TPdfThread::TPdfThread(QObject* AContext, std::shared_ptr<const TPrintSource> AXls, TProgressFeedback AProgressFeedback,
                       TFinalFeedback AFinalFeedback, std::string AFileName, bool AAllSheets,
                       vexo::xml::TDateTime APrintedAt, std::string ADocumentName)
    : TProgressThread(AContext, std::move(AXls), std::move(AProgressFeedback), std::move(AFinalFeedback),
                      std::move(AFileName), AAllSheets, APrintedAt, std::move(ADocumentName)) {}

// Stops and joins here, before this class's part is gone, since the worker calls this class's
// Work.
TPdfThread::~TPdfThread() {
  Cancelar();
  wait();
}

bool TPdfThread::Work(const TPrintDocument& ADocument, const TJobControl& AControl) {
  return ADocument.ExportToPdf(FileName(), AControl);
}

}  // namespace quelvar::report
