/*
 * Runs printing as a TProgressThread job that owns the printer the dialog set up. It passes its
 * page range to the base through Pages, with the first page made 0-based.
 */
#include "report/printing.h"

namespace quelvar::report {

// An empty file name, since printing writes no file.
TPrintingThread::TPrintingThread(QObject* AContext, std::shared_ptr<const TPrintSource> AXls,
                                 TProgressFeedback AProgressFeedback, TFinalFeedback AFinalFeedback,
                                 std::unique_ptr<QPrinter> APrinter, bool AAllSheets, vexo::xml::TDateTime APrintedAt,
                                 int AFirstPage, int ATotalPages, std::string ADocumentName)
    : TProgressThread(AContext, std::move(AXls), std::move(AProgressFeedback), std::move(AFinalFeedback), {},
                      AAllSheets, APrintedAt, std::move(ADocumentName)),
      FPrinter(std::move(APrinter)),
      FFirstPage(AFirstPage),
      FTotalPages(ATotalPages) {}

// The printer goes only once the job has ended.
TPrintingThread::~TPrintingThread() {
  // FPrinter is destroyed only after this body, so the worker must be stopped first.
  Cancelar();
  wait();
}

bool TPrintingThread::Work(const TPrintDocument& ADocument, const TJobControl& AControl) {
  return ADocument.Print(*FPrinter, AControl);
}

}  // namespace quelvar::report
