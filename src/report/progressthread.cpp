/*
 * Runs a print or PDF job on its own thread. run builds a TPrintDocument from the shared source
 * and fills a TJobControl with the subclass's page range, a progress callback and a cancel test.
 * It then calls Work. Progress and outcome reach the window only as queued calls through Post,
 * which drops them once the window is gone.
 */
#include "report/progressthread.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <exception>
#include <typeinfo>

namespace quelvar::report {
namespace {

// The name of the type of the exception being handled, for one that is no std::exception.
std::string CurrentExceptionTypeName() {
  // Uses the C++ ABI to name the exception's type; the raw name is kept when demangling fails.
  const std::type_info* type = abi::__cxa_current_exception_type();
  if (!type) return "unknown";
  int status = 0;
  char* demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type->name();
  std::free(demangled);
  return name;
}

}  // namespace

TProgressThread::TProgressThread(QObject* AContext, std::shared_ptr<const TPrintSource> AXls,
                                 TProgressFeedback AProgressFeedback, TFinalFeedback AFinalFeedback,
                                 std::string AFileName, bool AAllSheets, vexo::xml::TDateTime APrintedAt,
                                 std::string ADocumentName)
    : FContext(AContext),
      FXls(std::move(AXls)),
      FProgressFeedback(std::move(AProgressFeedback)),
      FFinalFeedback(std::move(AFinalFeedback)),
      FFileName(std::move(AFileName)),
      FAllSheets(AAllSheets),
      FPrintedAt(APrintedAt),
      FDocumentName(std::move(ADocumentName)) {}

TProgressThread::~TProgressThread() {
  Cancelar();
  wait();
}

void TProgressThread::Cancelar() {
  FCanceled = true;
  requestInterruption();
}

int TProgressThread::Percentual(int APage, int ATotal) {
  // A total of zero or less reads as done.
  if (ATotal <= 0) return 100;
  // Page 1 of 3 gives 33, page 2 of 3 gives 67.
  return static_cast<int>(std::lround(APage * 100.0 / ATotal));
}

QString TProgressThread::TextoProgresso(int APage, int ATotal) {
  return QStringLiteral("Page %1 of %2").arg(APage).arg(ATotal);
}

void TProgressThread::Post(std::function<void()> AFeedback) {
  // Queued, never blocking: the window may be waiting for this thread right now.
  if (QObject* context = FContext.data())
    QMetaObject::invokeMethod(context, std::move(AFeedback), Qt::QueuedConnection);
}

void TProgressThread::run() {
  bool success = false;
  QString message;
  try {
    TPrintDocument document(FXls, FPrintedAt, FAllSheets, FDocumentName);
    TJobControl control;
    std::tie(control.FirstPage, control.PageCount) = Pages();
    // Percent and text are worked out on the worker and copied into the queued call, so it never
    // reads the thread's state.
    control.Progress = [this](int page, int total) {
      if (!FProgressFeedback) return;
      const int percent = Percentual(page, total);
      const QString text = TextoProgresso(page, total);
      Post([feedback = FProgressFeedback, percent, text] { feedback(percent, text); });
    };
    control.Canceled = [this] { return FCanceled.load(); };
    // A job that got to its end succeeded, even when the cancel came after its last page.
    success = Work(document, control);
    if (!success) message = QString::fromUtf8(kOperacaoCancelada);
  } catch (const std::exception& e) {
    message = QString::fromUtf8(e.what());
  } catch (...) {
    message = QStringLiteral("Unexpected error: ") + QString::fromStdString(CurrentExceptionTypeName());
  }
  // A cancel outweighs an error: a job that failed after being cancelled reports the cancel.
  if (!success && FCanceled) message = QString::fromUtf8(kOperacaoCancelada);
  if (FFinalFeedback) Post([feedback = FFinalFeedback, success, message] { feedback(success, message); });
}

}  // namespace quelvar::report
