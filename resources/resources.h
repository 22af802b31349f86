// Data embedded in the program at build time.
#pragma once

#include <string_view>

namespace quelvar::resources {

// The ZIP archive of the ANS XSD schemas of every supported version (entries under
// "schemas/tiss/", the older signature schema under "schemas/tiss/compat/").
std::string_view SchemaArchive();

}  // namespace quelvar::resources
