// Output shared by the commands that list findings of an XML text.
#pragma once

#include <string>

#include "xml/message.h"

namespace tissprobe {

// One line per finding: type name, line, column, file position, reason and source text (the last
// two as JSON strings), separated by tabs.
std::string FindingLines(const vexo::xml::TXmlMessages& findings);

}  // namespace tissprobe
