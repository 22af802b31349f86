// Report templates: JSON files of our own under resources/reports, compiled into the program as
// ":/reports/<name>.json". A template holds the sheets as they print before filling (texts with tags,
// formats, merges, widths, page setup), the bands and rows to keep together as defined names, the named
// formats that format tags apply, and named expressions. The format is described in template.cpp.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "report/sheet.h"

namespace quelvar::report {

// Reads the bytes of a file the program carries under ":/reports/"; throws EReportResourceNotFound.
std::string ReadReportResource(const std::string& fileName);

struct TTemplate {
  std::string Name;
  TWorkbook Workbook;
  // Named formats, for cells ("format": "Title") and for format tags (<#format cell(Date)>).
  std::map<std::string, TFormatPatch> Formats;
  // Named expressions: template texts that a tag <#Name> stands for.
  std::map<std::string, std::string> Expressions;

  // Reads a template from JSON text; pictures named in it are read with `loadFile` (by default from
  // the program's resources). Throws EReportTemplateError when the text is out of shape.
  static std::shared_ptr<const TTemplate> FromJson(
      const std::string& json, const std::string& name = {},
      const std::function<std::string(const std::string&)>& loadFile = ReadReportResource);
  // The template resource "<name>.json".
  static std::shared_ptr<const TTemplate> FromResource(const std::string& resourceName);
};

}  // namespace quelvar::report
