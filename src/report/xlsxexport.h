// Writes a workbook as a spreadsheet file (.xlsx): values with their kinds, formats, merges, widths and
// heights, page setup, print range, repeated rows, page breaks (manual ones and those that keep ranges
// whole) and the autofilter.
#pragma once

#include <string>

#include "report/sheet.h"

namespace quelvar::report {

// The file appears, or replaces the one that was there, only once it is complete. Throws
// EReportOutputError when the file cannot be written, and for a name ending in ".xls": no library here
// writes the Excel 97-2003 format, and a .xlsx body under that name would not open.
void WriteXlsx(const TWorkbook& workbook, const std::string& fileName);

// The name a spreadsheet the user asked for is saved under: a name typed with ".xls" (any case) gets
// ".xlsx", any other name stays as it is.
std::string XlsxFileName(const std::string& fileName);

}  // namespace quelvar::report
