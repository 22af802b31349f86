// Replacing a settings file without ever leaving a half-written one behind.
#pragma once

#include <string>
#include <string_view>

namespace quelvar {

// The permissions of a file that did not exist: the user's alone (settings, the program's own files), or the
// ones every program gives a new file of the user, 0666 less the umask (the user's documents).
enum class TNewFileMode { Private, Usual };

// Writes the bytes to a temporary file in the target's folder and renames it over the target, so a crash or a
// full disk leaves either the old file or the new one. Throws vexo::Exception with the text of the failure
// (the file and the cause) when any step fails; the temporary file is removed then. A file that is replaced
// keeps its permission bits; a new one gets those of ANewFile.
void WriteFileAtomically(const std::string& path, std::string_view bytes,
                         TNewFileMode ANewFile = TNewFileMode::Private);

// The same for a writer that takes a path (a PDF or a spreadsheet writer): it writes Path(), a new file
// beside the target, and Commit() renames that over the target once it is complete. Without Commit() (the
// writer failed, the job was cancelled) the file beside is removed and the target stays as it was. A file
// that is replaced keeps its permission bits; a new one gets the usual ones for the user's umask.
class TReplacementFile {
public:
  // Creates the file beside the target; throws vexo::Exception with the text of the failure when the folder
  // cannot take it.
  explicit TReplacementFile(const std::string& target);
  ~TReplacementFile();
  TReplacementFile(const TReplacementFile&) = delete;
  TReplacementFile& operator=(const TReplacementFile&) = delete;

  const std::string& Path() const { return path_; }
  const std::string& Target() const { return target_; }
  // Flushes the written file to the disk and renames it over the target; throws vexo::Exception with the text
  // of the failure.
  void Commit();

private:
  std::string target_;
  std::string path_;
  bool committed_ = false;
};

}  // namespace quelvar
