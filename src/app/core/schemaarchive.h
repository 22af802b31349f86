// Writing the ANS schemas that travel inside the program into the product folder.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

namespace quelvar {

// Extracts the embedded schema archive into `productFolder`; its entries lie under
// "schemas/tiss/", so they form the schema folder. Returns the number of files written: a file
// whose content is already there is left alone. Raises vexo::Exception on failure.
size_t ExtractSchemas(const std::filesystem::path& productFolder);

// The same for a ZIP archive held in memory. Every entry name is checked before anything is
// written: an absolute name, a ".." step, a link or any other special entry refuses the whole
// archive. Each file is written under a temporary name and renamed into place, so a failure
// leaves the old file or the new one, never half of one, and no temporary file.
size_t ExtractZipArchive(std::string_view archive, const std::filesystem::path& folder);

}  // namespace quelvar
