/*
 * Unpacks a ZIP archive held in memory into a folder in two passes. CheckedEntries first stats
 * every entry and refuses unsafe names, links, special files and files whose size is unknown or
 * too large. Only then is each file read whole, with its CRC checked, and compared with the file
 * already on disk. A file is written only when it differs, through TTempFile, which writes a
 * hidden sibling and renames it over the target. Every error goes through Fail and throws
 * vexo::Exception, so the first bad entry stops the whole extraction.
 */
#include "app/core/schemaarchive.h"

#include <zip.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/core/errosarquivo.h"
#include "resources/resources.h"
#include "xml/exceptions.h"

namespace fs = std::filesystem;

namespace quelvar {
namespace {

// Far above any schema; an entry that claims more is not one of ours.
const zip_uint64_t kMaxEntrySize = 64u << 20;

// Every error path ends here: the fixed prefix names the schema extraction, and the caller's text
// completes the sentence.
[[noreturn]] void Fail(const std::string& what) {
  throw vexo::Exception("Não foi possível extrair os esquemas XSD: " + what + ".");
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// err is an errno value, turned into readable text by CausaErroArquivo.
[[noreturn]] void FailWriting(const fs::path& target, int err) {
  Fail("o arquivo " + Quoted(target.string()) + " não pôde ser gravado: " + CausaErroArquivo(err));
}

// Deleters for unique_ptr. zip_discard closes the archive without writing anything back, which is
// all a read-only archive needs.
struct ZipDiscard {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileClose {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// A relative path of plain steps: no root, no "." or "..", no empty step, no backslash or colon
// (other systems' separators and drive letters), no control character.
bool IsSafeName(const std::string& name, bool directory) {
  // For a directory entry the trailing "/" is dropped first, so "schemas/" is checked as
  // "schemas". A name that is only "/" becomes empty and is refused.
  std::string path = directory ? name.substr(0, name.size() - 1) : name;
  if (path.empty() || path.front() == '/') return false;
  for (unsigned char c : path) {
    if (c < 0x20 || c == 0x7F || c == '\\' || c == ':') return false;
  }
  size_t start = 0;
  // The <= lets a trailing separator produce a final empty step, so "a/" and "a//b" both fail.
  // Tracing "a/b": the step "a" ends at 1 and start becomes 2; the step "b" ends at 3 and start
  // becomes 4, which is past the size, so the loop stops.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string step = path.substr(start, end - start);
    if (step.empty() || step == "." || step == "..") return false;
    start = end + 1;
  }
  return true;
}

struct Entry {
  zip_uint64_t index;
  std::string name;
  zip_uint64_t size;
  bool directory;
};

std::vector<Entry> CheckedEntries(zip_t* zip) {
  std::vector<Entry> entries;
  zip_int64_t count = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
      Fail("a entrada " + std::to_string(i) + " do pacote não pôde ser lida");
    }
    std::string name = st.name;
    // In a ZIP, a name ending in "/" marks a directory entry.
    bool directory = !name.empty() && name.back() == '/';
    if (!IsSafeName(name, directory))
      Fail("a entrada " + Quoted(name) + " do pacote não é um nome de arquivo seguro");
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    // Only Unix archives record a file type, in the upper 16 bits of the external attributes. A
    // type of 0 (none recorded) is accepted. A Unix directory type also marks the entry as a
    // directory even without the trailing "/".
    if (zip_file_get_external_attributes(zip, static_cast<zip_uint64_t>(i), 0, &opsys, &attributes) == 0 &&
        opsys == ZIP_OPSYS_UNIX) {
      mode_t type = (attributes >> 16) & S_IFMT;
      if (type != 0 && type != S_IFREG && type != S_IFDIR) {
        Fail("a entrada " + Quoted(name) + " do pacote é um link ou um arquivo especial");
      }
      if (type == S_IFDIR) directory = true;
    }
    // Directories skip this check. A file with no recorded size is refused along with one above
    // kMaxEntrySize, because ReadEntry allocates entry.size bytes before reading.
    if (!directory && (!(st.valid & ZIP_STAT_SIZE) || st.size > kMaxEntrySize)) {
      Fail("a entrada " + Quoted(name) + " do pacote é grande demais");
    }
    entries.push_back({static_cast<zip_uint64_t>(i), name, st.size, directory});
  }
  return entries;
}

std::string ReadEntry(zip_t* zip, const Entry& entry) {
  std::unique_ptr<zip_file_t, ZipFileClose> file(zip_fopen_index(zip, entry.index, 0));
  if (!file) Fail("a entrada " + Quoted(entry.name) + " do pacote não pôde ser lida");
  // The buffer is sized from the stat. A read of 0 (early end) or a negative read (error) leaves
  // done short, and the check below reports that.
  std::string bytes(entry.size, '\0');
  zip_uint64_t done = 0;
  while (done < entry.size) {
    zip_int64_t n = zip_fread(file.get(), bytes.data() + done, entry.size - done);
    if (n <= 0) break;
    done += static_cast<zip_uint64_t>(n);
  }
  char extra = 0;
  // Reading to the end makes libzip check the entry's CRC.
  if (done != entry.size || zip_fread(file.get(), &extra, 1) != 0) {
    Fail("a entrada " + Quoted(entry.name) + " do pacote está danificada");
  }
  return bytes;
}

// True only for a regular file, judged without following a link, that has the same size and
// identical bytes. Any error or short read counts as different, so the file is rewritten.
bool SameContent(const fs::path& path, const std::string& bytes) {
  std::error_code ec;
  fs::file_status status = fs::symlink_status(path, ec);
  if (ec || !fs::is_regular_file(status) || fs::file_size(path, ec) != bytes.size() || ec) return false;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string current(bytes.size(), '\0');
  size_t done = 0;
  while (done < current.size()) {
    ssize_t n = ::read(fd, current.data() + done, current.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  return done == current.size() && current == bytes;
}

// A file being written under a temporary name beside its target; removed unless committed.
class TTempFile {
public:
  // The temporary is named ".<name>.XXXXXX" in the target's own folder, so the later rename stays
  // on one filesystem. mkostemp replaces the six X in place, which is why a writable char copy of
  // the pattern is needed.
  explicit TTempFile(const fs::path& target) : target_(target) {
    std::string hidden = ".";
    hidden += target.filename().string();
    hidden += ".XXXXXX";
    std::string pattern = (target.parent_path() / hidden).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    fd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) FailWriting(target, errno);
    path_ = name.data();
  }
  // Closes a descriptor that Write left open when it threw. It also unlinks the temporary unless
  // Commit renamed it, so a failure leaves no temporary file behind.
  ~TTempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(path_.c_str());
  }
  TTempFile(const TTempFile&) = delete;
  TTempFile& operator=(const TTempFile&) = delete;

  // Call once, before Commit. It writes the whole buffer, retries on EINTR and treats a zero-byte
  // write as EIO. The result of close is checked because a deferred write error can surface there.
  void Write(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) FailWriting(target_, n < 0 ? errno : EIO);
      done += static_cast<size_t>(n);
    }
    ::fchmod(fd_, 0644);
    int rc = ::close(fd_);
    fd_ = -1;
    if (rc != 0) FailWriting(target_, errno);
  }

  // rename replaces the target in one step. committed_ is set only after it succeeds, so on
  // failure the destructor still removes the temporary.
  void Commit() {
    if (::rename(path_.c_str(), target_.c_str()) != 0) {
      FailWriting(target_, errno);
    }
    committed_ = true;
  }

private:
  fs::path target_;
  std::string path_;
  int fd_ = -1;
  bool committed_ = false;
};

// create_directories reports no error when the folder already exists. is_directory catches the
// case where a regular file holds the name, which gets its own message.
void CreateFolder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!ec && fs::is_directory(folder, ec)) return;
  Fail("a pasta " + Quoted(folder.string()) + " não pôde ser criada: " +
       (ec ? CausaErroArquivo(ec.value()) : "há um arquivo com esse nome"));
}

}  // namespace

size_t ExtractZipArchive(std::string_view archive, const fs::path& folder) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
  if (source == nullptr) {
    zip_error_fini(&error);
    Fail("o pacote de esquemas não pôde ser lido");
  }
  // On failure the archive does not own the source, so the source is freed here. On success
  // zip_discard releases it together with the archive.
  std::unique_ptr<zip_t, ZipDiscard> zip(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!zip) {
    zip_source_free(source);
    zip_error_fini(&error);
    Fail("o pacote de esquemas está danificado");
  }
  zip_error_fini(&error);

  // Every name is checked first, so that a hostile archive writes nothing at all.
  std::vector<Entry> entries = CheckedEntries(zip.get());
  // The folder is created only after every entry has passed its checks.
  CreateFolder(folder);
  size_t written = 0;
  for (const auto& entry : entries) {
    // Entries come in archive order, and a file may come before its directory's entry, so each
    // file creates its own parent folder.
    fs::path target = folder / entry.name;
    if (entry.directory) {
      CreateFolder(target);
      continue;
    }
    std::string bytes = ReadEntry(zip.get(), entry);
    CreateFolder(target.parent_path());
    // Files that are already up to date are not counted in the returned number.
    if (SameContent(target, bytes)) continue;
    TTempFile temp(target);
    temp.Write(bytes);
    temp.Commit();
    ++written;
  }
  return written;
}

size_t ExtractSchemas(const fs::path& productFolder) {
  return ExtractZipArchive(resources::SchemaArchive(), productFolder);
}

}  // namespace quelvar
