// The printed pages of a workbook: what the preview shows, the printer prints and the PDF holds, all
// drawn by one renderer with QPainter from the filled sheet. The page header and footer (with &P of &N
// counted over the document, &D and &T at the document's time) are drawn on every page.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QSizeF>

#include "report/paginator.h"
#include "report/sheet.h"
#include "xml/datetime.h"

class QPainter;
class QPrinter;

namespace quelvar::report {

// Which pages a job prints and how it tells its progress and learns that it should stop. Pages are
// 0-based; PageCount -1 runs to the last page.
struct TJobControl {
  int FirstPage = 0;
  int PageCount = -1;
  // After each page: the page's place in the job (1-based) and the job's page count.
  std::function<void(int page, int total)> Progress;
  // Asked before each page; true stops the job.
  std::function<bool()> Canceled;
};

class TPrintDocument {
public:
  // The pages of the workbook's active sheet, or of every visible sheet with the page numbers running
  // on. `printedAt` is what &D and &T show; `fileName` what &F shows.
  TPrintDocument(std::shared_ptr<const TWorkbook> workbook, vexo::xml::TDateTime printedAt, bool allSheets = false,
                 std::string fileName = {});

  int PageCount() const { return static_cast<int>(FPages.size()); }
  const TPage& Page(int index) const { return FPages.at(index); }
  // The paper of a page as it lies, in points.
  QSizeF PageSize(int index) const;

  // Draws a page; the painter must map points to its device with the paper's top-left at (0, 0).
  void DrawPage(QPainter& painter, int index) const;
  // A picture of a page on white paper at `dpi` dots per inch.
  QImage PagePicture(int index, double dpi) const;

  // Writes the job's pages to a PDF file (fonts embedded). The file appears, or replaces the one that was
  // there, only once it is complete. Returns false when the job was cancelled (nothing is written then);
  // throws EReportOutputError when the file cannot be written.
  bool ExportToPdf(const std::string& fileName, const TJobControl& control = {}) const;
  // Prints the job's pages on `printer` (already set up by the print dialog). Returns false when
  // cancelled; throws EReportOutputError when printing cannot start.
  bool Print(QPrinter& printer, const TJobControl& control = {}) const;

private:
  std::shared_ptr<const TWorkbook> FWorkbook;
  vexo::xml::TDateTime FPrintedAt;
  std::string FFileName;
  std::vector<TPage> FPages;
  // Per sheet: the merge that holds a cell, keyed by row * 16384 + column.
  std::vector<std::vector<std::pair<long long, int>>> FMergeIndex;

  int MergeAt(int sheet, int row, int col) const;
  void DrawHeaderFooter(QPainter& painter, int index) const;
  void DrawCells(QPainter& painter, const TPage& page) const;
  std::pair<int, int> JobRange(const TJobControl& control) const;
};

}  // namespace quelvar::report
