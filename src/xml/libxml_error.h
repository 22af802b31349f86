// The text of a libxml2 error as a finding shows it.
#pragma once

#include <libxml/xmlerror.h>

#include <string>

namespace vexo::xml::detail {

// libxml2's text of an error, with each name and value of the file that it quotes cut as ShownValue
// cuts a value, and the rest of the text whole.
//
// libxml2 stops growing the buffer it writes a text into at 64000 bytes and leaves a longer text as
// the first 149 bytes it wrote, often inside the quoted value. Such a text is written again from what
// the error records (its code and quoted strings) where its wording is known; otherwise it ends at its
// last whole character, followed by "…".
std::string ShownErrorText(const xmlError& AError);

}  // namespace vexo::xml::detail
