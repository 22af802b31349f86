// Exceptions of the report engine: a template that cannot be read or filled, an output that cannot be
// written.
#pragma once

#include "xml/exceptions.h"

namespace quelvar::report {

VEXO_DECLARE_EXCEPTION(EReportException, vexo::Exception);
// A template resource the program does not carry.
VEXO_DECLARE_EXCEPTION(EReportResourceNotFound, EReportException);
// A template out of shape: bad JSON, a bad cell reference, bands that overlap.
VEXO_DECLARE_EXCEPTION(EReportTemplateError, EReportException);
// A tag that names no table, column, variable or expression, or that cannot be read.
VEXO_DECLARE_EXCEPTION(EReportTagError, EReportException);
// A PDF, printout or spreadsheet that could not be written.
VEXO_DECLARE_EXCEPTION(EReportOutputError, EReportException);

}  // namespace quelvar::report
