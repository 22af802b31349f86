#include "app/core/atomicwrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <random>

#include "app/core/errosarquivo.h"
#include "xml/exceptions.h"

namespace quelvar {
namespace {

// The message names the file the user asked for; the cause of a missing folder is about the file written.
[[noreturn]] void Fail(const std::string& target, const std::string& file, int err) {
  throw vexo::Exception(TextoFalhaGravacao(target, err, file));
}

// The kernel follows no more links than this in one path.
constexpr int kMaxLinks = 40;

constexpr size_t kBufferSize = size_t{1} << 16;
// What the new file's name adds to the part taken from the target's: ".", "." and eight letters, ".tmp".
constexpr size_t kNameExtra = 1 + 1 + 8 + 4;

// The folder and the name of the target, as bytes.
void SplitTarget(const std::string& target, std::string& dir, std::string& name) {
  const size_t slash = target.rfind('/');
  if (slash == std::string::npos) {
    dir = ".";
    name = target;
  } else {
    dir = slash == 0 ? std::string("/") : target.substr(0, slash);
    name = target.substr(slash + 1);
  }
}

// "pasta/", "pasta/.", "pasta/..", "/": a name that can only be a folder's.
bool NamesAFolder(const std::string& path) {
  if (path.empty()) return false;
  const size_t slash = path.rfind('/');
  const std::string_view name = std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
  return name.empty() || name == "." || name == "..";
}

// The file a write to `target` replaces: the target itself or, when it is a link, the file the link names,
// followed to the end of a chain of links (a link that names nothing names the file to make). Replacing
// that file, and not the link, keeps the link and whatever else names the file. The cause when there is
// no file to replace there (a folder, links without end, a device or a pipe), or empty.
std::string FileOf(const std::string& target, std::string& file) {
  file = target;
  for (int links = 0;; ++links) {
    if (NamesAFolder(file)) return CausaErroArquivo(EISDIR);
    struct stat st {};
    // A path that cannot be looked at is left to the creation of the new file, which tells why.
    if (::lstat(file.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    if (S_ISDIR(st.st_mode)) return CausaErroArquivo(EISDIR);
    // Put in the place of a device, a pipe or a socket, the new file would do away with it.
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "o nome é de um dispositivo";
    if (S_ISFIFO(st.st_mode)) return "o nome é de um pipe (FIFO)";
    if (S_ISSOCK(st.st_mode)) return "o nome é de um socket";
    if (!S_ISLNK(st.st_mode)) return "o nome é de um arquivo especial";
    if (links == kMaxLinks) return CausaErroArquivo(ELOOP);
    char named[PATH_MAX];
    const ssize_t size = ::readlink(file.c_str(), named, sizeof named);
    if (size <= 0 || static_cast<size_t>(size) >= sizeof named) return {};
    std::string next(named, static_cast<size_t>(size));
    // A relative link is read from the link's folder.
    const size_t slash = file.rfind('/');
    if (next.front() != '/' && slash != std::string::npos) next.insert(0, file, 0, slash + 1);
    file = std::move(next);
  }
}

// The longest name the folder takes.
size_t NameMax(const std::string& dir) {
  const long max = ::pathconf(dir.c_str(), _PC_NAME_MAX);
  return max > 0 ? static_cast<size_t>(max) : size_t{NAME_MAX};
}

// The start of the target's name that leaves room for what the new file's name adds, not ending inside
// a UTF-8 sequence (a name that is not UTF-8 is cut anywhere: it is only bytes).
std::string NameHead(const std::string& name, size_t room) {
  if (name.size() <= room) return name;
  size_t cut = room;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut);
}

}  // namespace

TReplacementFile::TReplacementFile(const std::string& target, TNewFileMode ANewFile) : target_(target) {
  if (const std::string cause = FileOf(target, file_); !cause.empty())
    throw vexo::Exception(TextoFalhaGravacao(target_, cause));
  std::string dir, name;
  SplitTarget(file_, dir, name);
  const size_t nameMax = NameMax(dir);
  const std::string prefix = (dir == "/" ? std::string() : dir) + "/." +
                             NameHead(name, nameMax > kNameExtra ? nameMax - kNameExtra : 0) + ".";
  // A name of our own that no other file has, created exclusively with the new file's mode (less the
  // umask), which mkstemp would narrow to the user alone.
  std::random_device random;
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path = prefix;
    for (int i = 0; i < 8; ++i) path += kChars[random() % (sizeof kChars - 1)];
    path += ".tmp";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                            ANewFile == TNewFileMode::Private ? 0600 : 0666);
    if (fd >= 0) {
      fd_ = fd;
      path_ = std::move(path);
      return;
    }
    if (errno != EEXIST) Fail(target_, file_, errno);
  }
  Fail(target_, file_, EEXIST);
}

TReplacementFile::~TReplacementFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !path_.empty()) ::unlink(path_.c_str());
}

bool TReplacementFile::Flush() {
  const char* data = buffer_.data();
  size_t left = buffer_.size();
  while (left > 0 && error_ == 0) {
    const ssize_t n = ::write(fd_, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      break;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  buffer_.clear();
  return error_ == 0;
}

bool TReplacementFile::Write(const char* data, size_t size) {
  if (error_ != 0) return false;
  if (buffer_.size() + size > kBufferSize && !Flush()) return false;
  if (size >= kBufferSize) {
    // A large piece goes straight to the file.
    buffer_.assign(data, size);
    return Flush();
  }
  if (buffer_.capacity() < kBufferSize) buffer_.reserve(kBufferSize);
  buffer_.append(data, size);
  return true;
}

unsigned long long TReplacementFile::Size() const {
  struct stat st {};
  if (::stat(path_.c_str(), &st) != 0) return 0;
  return static_cast<unsigned long long>(st.st_size) + buffer_.size();
}

void TReplacementFile::Commit() {
  if (!Flush()) Fail(target_, file_, error_);
  // The replacement keeps the permissions of the file it replaces (a user's file stays readable by
  // whoever could read it).
  struct stat old {};
  if (::stat(file_.c_str(), &old) == 0 && ::fchmod(fd_, old.st_mode & 07777) != 0) Fail(target_, file_, errno);
  // A full disk or a lost connection may show only when the data reaches it.
  if (::fsync(fd_) != 0) Fail(target_, file_, errno);
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0) Fail(target_, file_, errno);
  if (std::rename(path_.c_str(), file_.c_str()) != 0) Fail(target_, file_, errno);
  committed_ = true;
}

void WriteFileAtomically(const std::string& path, std::string_view bytes, TNewFileMode ANewFile) {
  TReplacementFile file(path, ANewFile);
  file.Write(bytes);
  file.Commit();
}

}  // namespace quelvar
