// Writes a workbook as a spreadsheet file (.xlsx): values with their kinds, formats, merges, widths and
// heights, page setup, print range, repeated rows, page breaks (manual ones and those that keep ranges
// whole) and the autofilter.
#pragma once

#include <string>

#include "report/sheet.h"

namespace quelvar::report {

// Throws EReportOutputError when the file cannot be written, and for a name ending in ".xls": no
// library here writes the Excel 97-2003 format, and a .xlsx body under that name would not open.
void WriteXlsx(const TWorkbook& workbook, const std::string& fileName);

}  // namespace quelvar::report
