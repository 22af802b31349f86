// The printed pages of a report: what the preview shows, the printer prints and the PDF holds, all
// drawn by one renderer with QPainter from the filled sheet, which is filled whole or one record at a
// time. The page header and footer (with &P of &N counted over the document, &D and &T at the
// document's time) are drawn on every page.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <QImage>
#include <QPageLayout>
#include <QSizeF>

#include "report/engine.h"
#include "report/paginator.h"
#include "report/sheet.h"
#include "report/template.h"
#include "xml/datetime.h"

class QIODevice;
class QPainter;
class QPrinter;

namespace quelvar::report {

class TLayoutCache;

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

// What a report prints: a filled workbook, or a template that is filled one record at a time as the pages
// of that record are drawn. A claim form of a lote prints thousands of pages, each one record of the
// table "Guia" on a sheet that is all that record's band: its pages are filled, laid out, drawn and let go
// one record at a time, so the memory it needs does not grow with the pages. Several threads may read one
// source (the preview draws while a PDF job writes); the print options change only while no job runs.
class TPrintSource {
public:
  // A workbook filled whole. The print options change it.
  explicit TPrintSource(std::shared_ptr<TWorkbook> workbook);
  // The template filled for one record of `table` at a time by `engine` (which holds the report's
  // variables and tables), each record alone on its pages; TReportEngine::FillsByRecord must hold.
  // `headerFooter`, when given, is laid on the sheet of each record (AplicarCabecalhoRodape).
  TPrintSource(TReportEngine engine, std::shared_ptr<const TTemplate> aTemplate, std::string table,
               std::shared_ptr<const TTemplate> headerFooter = nullptr);

  // Parts print one after the other: the workbook is one part; a template filled by record has one
  // part a record of its table.
  int PartCount() const;
  // The workbook of a part, filled now for a record (errors of the template's tags are thrown here).
  std::shared_ptr<const TWorkbook> Part(int index) const;
  // Whether every part lays out into as many pages as the first: a record's pages never depend on its
  // values unless a row of the band takes its height from them.
  bool UniformParts() const;
  bool ByRecord() const { return !FWorkbook; }

  // An option of the page setup of the sheet that prints (grid lines, headings), as the preview toggles
  // it.
  void SetPrintOption(bool TPageSetup::*option, bool value);

private:
  std::shared_ptr<TWorkbook> FWorkbook;
  TReportEngine FEngine;
  std::string FTable;
  int FRecords = 0;
  bool FUniform = true;
  std::shared_ptr<const TTemplate> FHeaderFooter;
  mutable std::mutex FMutex;
  std::shared_ptr<const TTemplate> FTemplate;  // replaced, never changed, when an option changes
};

// The pages of a print source, laid out and drawn. A document draws on one thread at a time (it keeps the
// last record it filled and the texts it laid out); every job makes its own over the same source.
class TPrintDocument {
public:
  // The pages of the source: of the workbook's active sheet, or of every visible sheet with the page
  // numbers running on; of a template filled by record, the pages of each record in turn. `printedAt` is
  // what &D and &T show; `fileName` what &F shows.
  TPrintDocument(std::shared_ptr<const TPrintSource> source, vexo::xml::TDateTime printedAt, bool allSheets = false,
                 std::string fileName = {});
  // The pages of a filled workbook.
  TPrintDocument(std::shared_ptr<TWorkbook> workbook, vexo::xml::TDateTime printedAt, bool allSheets = false,
                 std::string fileName = {});
  ~TPrintDocument();

  int PageCount() const { return FPageCount; }
  // How a page lays out its sheet (rows and columns of its part's sheet).
  TPage Page(int index) const;
  // The paper of a page as it lies, in points.
  QSizeF PageSize(int index) const;

  // Draws a page; the painter must map points to its device with the paper's top-left at (0, 0).
  void DrawPage(QPainter& painter, int index) const;
  // A picture of a page on white paper at `dpi` dots per inch.
  QImage PagePicture(int index, double dpi) const;

  // Writes the job's pages to a PDF file (fonts embedded). A long job is written in pieces by several
  // threads, each over a document of its own, and joined in order. The file appears, or replaces the one
  // that was there, only once it is complete. Returns false when the job was cancelled (nothing is written then);
  // throws EReportOutputError when the file cannot be written.
  bool ExportToPdf(const std::string& fileName, const TJobControl& control = {}) const;
  // Prints the job's pages on `printer` (already set up by the print dialog). Returns false when
  // cancelled; throws EReportOutputError when printing cannot start.
  bool Print(QPrinter& printer, const TJobControl& control = {}) const;

private:
  // A document over the same pages and texts for another thread, which lays out and draws on its own.
  struct TForkTag {};
  TPrintDocument(const TPrintDocument& other, TForkTag);

  // A part of the source laid out: its workbook, its pages, and per sheet the merge that holds a cell,
  // keyed by row * 16384 + column.
  struct TPart {
    int Index = -1;
    std::shared_ptr<const TWorkbook> Book;
    std::vector<TPage> Pages;
    std::vector<std::vector<std::pair<long long, int>>> MergeIndex;
    int MergeAt(int sheet, int row, int col) const;
  };

  std::shared_ptr<const TPrintSource> FSource;
  vexo::xml::TDateTime FPrintedAt;
  std::string FFileName;
  bool FAllSheets;
  int FPageCount = 0;
  // The first page of each part, and one past the last page at the end; empty when the parts are uniform,
  // every part then having FPagesPerPart pages.
  std::vector<int> FPartStarts;
  int FPagesPerPart = 0;
  struct TPaper {
    int Code;  // the page setup's paper code
    TOrientation Orientation;
    QSizeF Size;  // as it lies, in points
  };
  // The paper of each page of a workbook printed whole; of a template filled by record, the one paper of
  // its sheet.
  std::vector<TPaper> FPapers;
  // The part whose pages were drawn last: drawing the pages of a record in turn fills it once.
  mutable std::shared_ptr<const TPart> FLastPart;
  std::unique_ptr<TLayoutCache> FLayouts;

  std::shared_ptr<const TPart> LayOut(int part) const;
  std::shared_ptr<const TPart> PartOf(int part) const;
  // The part of a page and the page's place in it.
  std::pair<int, int> Locate(int index) const;
  const TPaper& PaperOf(int index) const;
  QPageLayout PageLayout(int index) const;
  void DrawHeaderFooter(QPainter& painter, const TPart& part, const TPage& page, int index) const;

  void DrawCells(QPainter& painter, const TPart& part, const TPage& page) const;
  std::pair<int, int> JobRange(const TJobControl& control) const;
  // Writes pages [first, first + count) as one PDF to `device`; false when the job was cancelled.
  bool WritePdf(QIODevice& device, int first, int count, const TJobControl& control, const std::string& fileName) const;
  // The same pages written in pieces by `writers` threads and joined in their order.
  bool WritePdfInPieces(QIODevice& device, int first, int count, const TJobControl& control,
                        const std::string& fileName, int writers) const;
};

}  // namespace quelvar::report
