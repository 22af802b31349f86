// Breaks a sheet into printed pages as a spreadsheet does: the print area (or the used range) is cut
// into columns that fit the paper's width and rows that fit its height, at the page setup's scale (or
// the scale that fits the columns into FitToWidth pages across), with the repeated rows atop every page
// after the first, a new page at every manual break, and a page broken before a range kept together
// when that range would otherwise be split and fits a page. Pages run down, then across.
#pragma once

#include <vector>

#include "report/sheet.h"

namespace quelvar::report {

struct TPage {
  int Sheet = 0;
  std::vector<int> Rows;  // printed rows, the repeated rows first
  int RepeatedRows = 0;   // how many of Rows are repeated rows
  std::vector<int> Columns;
  double Scale = 1;  // 1 = 100 %
};

// Width of the row-number column and height of the column-letter row printed with the headings, in
// points before scaling.
constexpr double kHeadingWidth = 27;
constexpr double kHeadingHeight = 12.75;

class TPaginator {
public:
  // One page at least: a sheet with nothing to print gives a single empty page.
  static std::vector<TPage> Paginate(const TWorkbook& workbook, int sheetIndex);
  // The rows where printed pages start (the first column of pages), first page excluded.
  static std::vector<int> PageStartRows(const TWorkbook& workbook, int sheetIndex);
  // The printed range: the print area, or the cells that hold a value or show a format, with merges.
  // Row2 < Row1 when nothing prints.
  static TRange PrintRange(const TWorkbook& workbook, const TSheet& sheet);
  // The scale the page setup gives the sheet (the fitting scale when fitting is asked).
  static double EffectiveScale(const TWorkbook& workbook, const TSheet& sheet);
};

}  // namespace quelvar::report
