// Replacing a settings file without ever leaving a half-written one behind.
#pragma once

#include <string>
#include <string_view>

namespace quelvar {

// Writes the bytes to a temporary file in the target's folder and renames it over the target, so a crash or a
// full disk leaves either the old file or the new one. Throws vexo::Exception when any step fails; the
// temporary file is removed then. A file that is replaced keeps its permission bits; a new one is
// readable and writable by the user only.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace quelvar
