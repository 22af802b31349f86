// A print or PDF job of the preview on a worker thread of its own. The job tells its progress after each
// page and how it ended through the window's event queue only: the worker never waits for the window, so a
// window that waits for its worker (when it closes) cannot deadlock with it. The window is held through a
// guarded pointer, and feedback for a window that is gone is dropped.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "report/document.h"
#include "report/sheet.h"
#include "xml/datetime.h"

namespace quelvar::report {

// The text a job shows when it stopped because the user asked it to.
inline constexpr const char* kOperacaoCancelada = "Operation canceled by the user.";

class TProgressThread : public QThread {
public:
  // Percentage done and the progress text ("Page 2 of 5"), on the window's thread.
  using TProgressFeedback = std::function<void(int APercent, const QString& AText)>;
  // Whether the job ended well, and why not, on the window's thread.
  using TFinalFeedback = std::function<void(bool ASuccess, const QString& AMessage)>;

  // Asks the job to stop at its next page, waits for it, and frees it.
  ~TProgressThread() override;

  // Asks the job to stop at its next page; it then ends as cancelled.
  void Cancelar();
  bool Canceled() const { return FCanceled; }
  const std::string& FileName() const { return FFileName; }
  bool AllSheets() const { return FAllSheets; }

  // What the progress feedback gets after page APage of ATotal.
  static int Percentual(int APage, int ATotal);
  static QString TextoProgresso(int APage, int ATotal);

protected:
  // The job draws the pages of AXls on a document of its own (never changing the source) and tells
  // AContext through the two feedbacks. The pages of the job carry APrintedAt in their header and
  // ADocumentName as the file's name.
  TProgressThread(QObject* AContext, std::shared_ptr<const TPrintSource> AXls, TProgressFeedback AProgressFeedback,
                  TFinalFeedback AFinalFeedback, std::string AFileName, bool AAllSheets,
                  vexo::xml::TDateTime APrintedAt, std::string ADocumentName);

  // The job: false when it stopped at a cancel. An exception ends it as failed with its message.
  virtual bool Work(const TPrintDocument& ADocument, const TJobControl& AControl) = 0;
  // The pages the job prints: 0-based first page and count (-1: to the end).
  virtual std::pair<int, int> Pages() const { return {0, -1}; }

private:
  void run() override;
  void Post(std::function<void()> AFeedback);

  QPointer<QObject> FContext;
  std::shared_ptr<const TPrintSource> FXls;
  TProgressFeedback FProgressFeedback;
  TFinalFeedback FFinalFeedback;
  std::string FFileName;
  bool FAllSheets;
  vexo::xml::TDateTime FPrintedAt;
  std::string FDocumentName;
  std::atomic<bool> FCanceled{false};
};

}  // namespace quelvar::report
