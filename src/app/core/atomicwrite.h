// Replacing a file without ever leaving a half-written one behind.
#pragma once

#include <string>
#include <string_view>

namespace quelvar {

// The permissions of a file that did not exist: the user's alone (settings, the program's own files), or the
// ones every program gives a new file of the user, 0666 less the umask (the user's documents).
enum class TNewFileMode { Private, Usual };

// Writes the bytes to a new file in the target's folder and renames it over the target, so a crash or a
// full disk leaves either the old file or the new one. Throws vexo::Exception with the text of the failure
// (the file and the cause) when any step fails; the new file is removed then. A file that is replaced keeps
// its permission bits; a new one gets those of ANewFile.
//
// A target that is a symbolic link stays one: the file it names (through any chain of links, and made
// when it does not exist) is the one written, beside that file and renamed over it. A folder, or a link
// to one, is refused as a folder ("o nome é de uma pasta"), and a device, a pipe or a socket as what it
// is, before anything is written.
void WriteFileAtomically(const std::string& path, std::string_view bytes,
                         TNewFileMode ANewFile = TNewFileMode::Private);

// The same for a writer of its own: it writes the new file beside the target, through Write or (a writer
// that takes a path, such as the spreadsheet library) to Path(), and Commit() renames it over the target
// once it is complete. Without Commit() (the writer failed, the job was cancelled) the new file is
// removed and the target stays as it was.
//
// The new file has a hidden name of its own in the target's folder, made of bytes and kept within the
// folder's name limit whatever the target's name: a target whose name is not UTF-8, or is as long as a
// name may be, is written like any other.
class TReplacementFile {
public:
  // Creates the new file; throws vexo::Exception with the text of the failure when the folder cannot take it.
  explicit TReplacementFile(const std::string& target, TNewFileMode ANewFile = TNewFileMode::Usual);
  ~TReplacementFile();
  TReplacementFile(const TReplacementFile&) = delete;
  TReplacementFile& operator=(const TReplacementFile&) = delete;

  const std::string& Path() const { return path_; }
  const std::string& Target() const { return target_; }
  // Appends to the new file. False once a write has failed (a full disk, a file-size limit): the
  // writer may stop there, and Commit reports the reason.
  bool Write(const char* data, size_t size);
  bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
  // A write has failed.
  bool Failed() const { return error_ != 0; }
  // Size of the new file: what Write took, or what a writer that took Path() left there.
  unsigned long long Size() const;
  // Writes out what Write holds, flushes the file to the disk and renames it over the target; throws
  // vexo::Exception with the text of the failure (the file and the cause) when any write or step failed, the
  // target then unchanged.
  void Commit();

private:
  bool Flush();

  std::string target_;
  std::string file_;  // the target, or the file its link names
  std::string path_;
  int fd_ = -1;
  std::string buffer_;
  int error_ = 0;  // errno of the first failed write
  bool committed_ = false;
};

}  // namespace quelvar
