#include "app/core/atomicwrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

#include "app/core/errosarquivo.h"
#include "xml/exceptions.h"

namespace quelvar {
namespace {

[[noreturn]] void Fail(const std::string& path, int err) { throw vexo::Exception(TextoFalhaGravacao(path, err)); }

// A file of its own beside the target ("." + the target's name + a random part + ".tmp"), created
// exclusively with the given mode less the umask; -1 with errno when the folder takes none.
int CreateBeside(const std::string& target, mode_t mode, std::string& name) {
  std::filesystem::path t(target);
  std::filesystem::path dir = t.parent_path();
  const std::string prefix = (dir.empty() ? std::string(".") : dir.string()) + "/." + t.filename().string() + ".";
  std::random_device random;
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = prefix;
    for (int i = 0; i < 8; ++i) name += kChars[random() % (sizeof kChars - 1)];
    name += ".tmp";
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Closes and removes the temporary file unless it was renamed into place.
class TempFile {
public:
  TempFile(const std::string& target, mode_t mode) {
    fd_ = CreateBeside(target, mode, name_);
    created_ = fd_ >= 0;
  }
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (created_ && !kept_) ::unlink(name_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  bool Opened() const { return created_; }
  int Fd() const { return fd_; }
  const char* Name() const { return name_.c_str(); }
  int Close() {
    int rc = ::close(fd_);
    fd_ = -1;
    return rc;
  }
  void Keep() { kept_ = true; }

private:
  std::string name_;
  int fd_ = -1;
  bool created_ = false;
  bool kept_ = false;
};

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes, TNewFileMode ANewFile) {
  TempFile temp(path, ANewFile == TNewFileMode::Private ? 0600 : 0666);
  if (!temp.Opened()) Fail(path, errno);
  // The replacement keeps the permissions of the file it replaces (a user's file stays readable by
  // whoever could read it).
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && ::fchmod(temp.Fd(), old.st_mode & 07777) != 0) Fail(path, errno);

  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(temp.Fd(), data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(path, errno);
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::fsync(temp.Fd()) != 0) Fail(path, errno);
  if (temp.Close() != 0) Fail(path, errno);
  if (std::rename(temp.Name(), path.c_str()) != 0) Fail(path, errno);
  temp.Keep();
}

TReplacementFile::TReplacementFile(const std::string& target) : target_(target) {
  // With the mode a new file of the user gets (0666 less the umask).
  std::string name;
  const int fd = CreateBeside(target, 0666, name);
  if (fd < 0) Fail(target, errno);
  ::close(fd);
  path_ = name;
}

TReplacementFile::~TReplacementFile() {
  if (!committed_ && !path_.empty()) ::unlink(path_.c_str());
}

void TReplacementFile::Commit() {
  struct stat old {};
  if (::stat(target_.c_str(), &old) == 0 && ::chmod(path_.c_str(), old.st_mode & 07777) != 0) Fail(target_, errno);
  int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail(target_, errno);
  const int synced = ::fsync(fd);
  const int err = errno;
  ::close(fd);
  if (synced != 0) Fail(target_, err);
  if (std::rename(path_.c_str(), target_.c_str()) != 0) Fail(target_, errno);
  committed_ = true;
}

}  // namespace quelvar
