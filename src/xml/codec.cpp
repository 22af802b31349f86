#include "xml/codec.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <unordered_map>

#include "xml/exceptions.h"
#include "xml/utf16.h"

namespace vexo::xml {
namespace {

// Code points of bytes 0x80..0x9F; the five bytes Windows-1252 leaves undefined keep their C1 value.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t ByteToCodePoint(unsigned char b) {
  if (b >= 0x80 && b <= 0x9F) return kHigh[b - 0x80];
  return b;
}

const std::unordered_map<char32_t, unsigned char>& ReverseHigh() {
  static const auto* table = [] {
    auto* m = new std::unordered_map<char32_t, unsigned char>();
    for (unsigned i = 0; i < kHigh.size(); ++i) (*m)[kHigh[i]] = static_cast<unsigned char>(0x80 + i);
    return m;
  }();
  return *table;
}

}  // namespace

namespace {

// The index of the first byte at or above 0x80 from `from` on, or size when there is none; eight bytes
// at a time, as files are mostly ASCII and tens of megabytes long.
size_t NextHighByte(std::string_view bytes, size_t from) {
  constexpr uint64_t kHighBits = 0x8080808080808080ull;
  size_t i = from;
  while (i + 8 <= bytes.size()) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    if (word & kHighBits) break;
    i += 8;
  }
  while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
  return i;
}

}  // namespace

std::string AnsiToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  size_t i = 0;
  while (i < bytes.size()) {
    const size_t end = NextHighByte(bytes, i);
    out.append(bytes.data() + i, end - i);
    if (end == bytes.size()) break;
    AppendUtf8(out, ByteToCodePoint(static_cast<unsigned char>(bytes[end])));
    i = end + 1;
  }
  return out;
}

std::string Utf8ToAnsi(std::string_view utf8, bool* replaced) {
  std::string out;
  out.reserve(utf8.size());
  bool lost = false;
  size_t i = 0;
  const auto& reverse = ReverseHigh();
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      // A run of ASCII in one copy: texts are mostly ASCII, and some are hundreds of megabytes.
      size_t end = i + 1;
      // Eight bytes at a time while none has its high bit set.
      uint64_t word;
      while (end + sizeof word <= utf8.size()) {
        std::memcpy(&word, utf8.data() + end, sizeof word);
        if ((word & 0x8080808080808080ull) != 0) break;
        end += sizeof word;
      }
      while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) < 0x80) ++end;
      out.append(utf8.data() + i, end - i);
      i = end;
      continue;
    }
    char32_t cp = 0;
    if (!DecodeUtf8(utf8, i, cp)) {  // advances i past the broken sequence
      out.push_back('?');
      lost = true;
      continue;
    }
    if (cp >= 0xA0 && cp <= 0xFF) {
      out.push_back(static_cast<char>(cp));
    } else if (auto it = reverse.find(cp); it != reverse.end()) {
      out.push_back(static_cast<char>(it->second));
    } else {
      out.push_back('?');
      lost = true;
    }
  }
  if (replaced) *replaced = lost;
  return out;
}

bool IsAnsiCharacter(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return true;
  const auto& reverse = ReverseHigh();
  return reverse.find(cp) != reverse.end();
}

std::string AnsiRoundTrip(std::string_view utf8, bool* replaced) {
  return AnsiToUtf8(Utf8ToAnsi(utf8, replaced));
}

namespace {

TFileKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return TFileKind::Regular;
  if (S_ISDIR(mode)) return TFileKind::Directory;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return TFileKind::Device;
  if (S_ISFIFO(mode)) return TFileKind::Fifo;
  if (S_ISSOCK(mode)) return TFileKind::Socket;
  return TFileKind::Other;
}

const char* KindText(TFileKind kind) {
  switch (kind) {
    case TFileKind::Directory: return "a directory";
    case TFileKind::Device: return "a device";
    case TFileKind::Fifo: return "a FIFO";
    case TFileKind::Socket: return "a socket";
    default: return "not a regular file";
  }
}

[[noreturn]] void NotRegular(const std::string& path, TFileKind kind) {
  throw Exception("Cannot read \"" + path + "\": it is " + KindText(kind) + ", not a regular file.");
}

// Closes the descriptor it holds.
class FileDescriptor {
public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }

private:
  int fd_;
};

}  // namespace

TFileKind FileKindOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return TFileKind::Missing;
  return KindOfMode(st.st_mode);
}

std::string ReadAnsiFile(const std::string& path) {
  // Looked at before it is opened (opening a FIFO waits for a writer, opening a device may act), and
  // again once open, in case the name was changed in between.
  const TFileKind kind = FileKindOf(path);
  if (kind != TFileKind::Regular && kind != TFileKind::Missing) NotRegular(path, kind);
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.Get() < 0) throw Exception("Cannot open file \"" + path + "\".");
  struct stat st {};
  if (::fstat(file.Get(), &st) != 0) throw Exception("Cannot read file \"" + path + "\".");
  if (!S_ISREG(st.st_mode)) NotRegular(path, KindOfMode(st.st_mode));
  // Read a piece at a time into the text sized by the file (a buffer made first would be written over
  // twice: a large file costs its size in memory passes); a file that is all ASCII is already its UTF-8
  // text and is handed back without a second copy. The size seen may be stale (a file still growing):
  // reading goes on to the end.
  std::string bytes;
  bytes.reserve(static_cast<size_t>(st.st_size > 0 ? st.st_size : 0) + 1);
  const size_t kPiece = size_t{1} << 20;
  const std::unique_ptr<char[]> piece = std::make_unique_for_overwrite<char[]>(kPiece);
  for (;;) {
    const ssize_t n = ::read(file.Get(), piece.get(), kPiece);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw Exception("Cannot read file \"" + path + "\".");
    }
    if (n == 0) break;
    bytes.append(piece.get(), static_cast<size_t>(n));
  }
  if (NextHighByte(bytes, 0) == bytes.size()) return bytes;
  return AnsiToUtf8(bytes);
}

bool WriteAnsiFile(const std::string& path, std::string_view utf8) {
  bool replaced = false;
  std::string bytes = Utf8ToAnsi(utf8, &replaced);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw Exception("Cannot create file \"" + path + "\".");
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw Exception("Cannot write file \"" + path + "\".");
  return !replaced;
}

}  // namespace vexo::xml
