// The template engine: fills a template with variables and tables into a workbook.
//
// Tags, in any cell text (several per cell, mixed with plain text):
//   <#Table.Column>           a column of the current record of the band walking Table
//   <#Name>                   a variable, or a named expression of the template
//   <#format cell(F)>         lays the named format F over this cell
//   <#format row(F)>          ... over every cell of this row
//   <#format range(A8:J8;F)>  ... over a range given in template rows, moved with the band
//   <#row height(autofit)>    the row grows (or shrinks) to its wrapped texts; <#row height(autofit;105)>
//                             adds 5 per cent; <#row height(30)> sets 30 points
//   <#auto page breaks>       pages break so that no "KeepRows_n_" range is split
//   <#if(cond;then;else)>     then/else are template texts; cond is an expression of numbers, "texts",
//                             tags, Table.Column, variables, + - * / & = <> < > <= >=, and the
//                             functions row() and col() (of the filled cell, 1-based), mod(a,b),
//                             and(...), or(...), not(x), len(t), isempty(x)
// A cell whose whole text is one tag takes the value's kind (a number stays a number).
//
// Bands are defined names "__Table__" over whole rows: the rows repeat once per record of Table; a band
// inside another repeats per record of the detail table of the outer record (or, when the outer table
// has no detail by that name, of the report's table of that name). A band of no records leaves no rows.
// Merges, rows kept together ("KeepRows_n_"), the print area, the autofilter and page breaks after a row
// move and repeat with the rows they lie in. After filling, a text in a cell whose number format shows
// dates is read as a date when it is one (TVariant::DateFromText) and otherwise stays as it is.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "report/sheet.h"
#include "report/table.h"
#include "report/template.h"
#include "report/variant.h"

namespace quelvar::report {

class TReportEngine {
public:
  void SetValue(const std::string& name, TVariant value);
  void AddTable(const std::string& name, std::shared_ptr<IReportTable> table);
  const std::map<std::string, TVariant>& Values() const { return FValues; }
  std::shared_ptr<IReportTable> Table(const std::string& name) const;

  // Throws EReportTagError for a tag that names nothing, EReportTemplateError for bands that overlap
  // or ranges that cross a band's edge.
  TWorkbook Run(const TTemplate& aTemplate) const;
  // The same as if `table` held only its record `record`: the band of that table, outside any other
  // band, is filled once, for that record. Safe to call from several threads at once.
  TWorkbook RunRecord(const TTemplate& aTemplate, const std::string& table, int record) const;
  // Whether the template is one sheet that is all the band of `table` (nothing above or below it), so
  // that the sheet filled with every record is the sheets of the single records one below the other.
  static bool FillsByRecord(const TTemplate& aTemplate, const std::string& table);

private:
  TWorkbook Fill(const TTemplate& aTemplate, const std::string* onlyTable, int onlyRecord) const;

  std::map<std::string, TVariant> FValues;
  std::map<std::string, std::shared_ptr<IReportTable>> FTables;
};

}  // namespace quelvar::report
