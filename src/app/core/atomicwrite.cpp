#include "app/core/atomicwrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include "xml/exceptions.h"

namespace quelvar {
namespace {

[[noreturn]] void Fail(const std::string& path, int err) {
  throw vexo::Exception("Cannot write file \"" + path + "\": " + std::strerror(err) + ".");
}

// Closes and removes the temporary file unless it was renamed into place.
class TempFile {
public:
  explicit TempFile(std::string pattern) : name_(pattern.begin(), pattern.end()) {
    name_.push_back('\0');
    fd_ = ::mkstemp(name_.data());
    created_ = fd_ >= 0;
  }
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (created_ && !kept_) ::unlink(name_.data());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  bool Opened() const { return created_; }
  int Fd() const { return fd_; }
  const char* Name() const { return name_.data(); }
  int Close() {
    int rc = ::close(fd_);
    fd_ = -1;
    return rc;
  }
  void Keep() { kept_ = true; }

private:
  std::vector<char> name_;
  int fd_ = -1;
  bool created_ = false;
  bool kept_ = false;
};

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  std::filesystem::path target(path);
  std::filesystem::path dir = target.parent_path();
  std::string pattern = (dir.empty() ? std::string(".") : dir.string()) + "/." +
                        target.filename().string() + ".XXXXXX";
  TempFile temp(pattern);
  if (!temp.Opened()) Fail(path, errno);
  // The replacement keeps the permissions of the file it replaces (a user's file stays readable by
  // whoever could read it); a new file stays private to the user.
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
  std::filesystem::path t(target);
  std::filesystem::path dir = t.parent_path();
  const std::string prefix = (dir.empty() ? std::string(".") : dir.string()) + "/." + t.filename().string() + ".";
  // A name of our own that no other file has: created exclusively, with the mode a new file of the user
  // gets (0666 less the umask), which mkstemp would narrow to the user alone.
  std::random_device random;
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = prefix;
    for (int i = 0; i < 8; ++i) name += kChars[random() % (sizeof kChars - 1)];
    name += ".tmp";
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      path_ = name;
      return;
    }
    if (errno != EEXIST) Fail(target, errno);
  }
  Fail(target, EEXIST);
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
