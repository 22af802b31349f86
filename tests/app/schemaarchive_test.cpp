/*
 * Tests ExtractSchemas, which unpacks the built-in schema archive under schemas/tiss in a folder,
 * and ExtractZipArchive, which unpacks zip bytes it is given. Each test gets its own temporary
 * folder, emptied before and after the test, and Listing reports every path beneath it in
 * relative, slash-separated form. MakeZip builds archives in memory with libzip so that tests can
 * choose entry names and Unix file kinds. The tests check that extraction reproduces the shared
 * schema tree byte for byte, that a second run writes only files that differ, and that bad
 * entries, failed writes and damaged archives raise vexo::Exception without leaving stray files.
 */
#include "app/core/schemaarchive.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "xml/exceptions.h"

namespace quelvar {
namespace {

namespace fs = std::filesystem;

// This tree serves as the reference that extracted files are compared with.
const fs::path kShared = fs::path(QUELVAR_SHARED_DIR) / "tiss-schemas";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class SchemaArchive : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id and the test name keep concurrent runs and separate tests from sharing one
    // folder.
    folder_ = fs::temp_directory_path() /
              ("quelvar-archive-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    // The folder appears only once something has been extracted; until then the listing is empty.
    if (!fs::exists(folder_)) return names;
    for (const auto& e : fs::recursive_directory_iterator(folder_)) {
      names.push_back(fs::relative(e.path(), folder_).generic_string());
    }
    return names;
  }

  fs::path folder_;
};

struct ZipEntry {
  std::string name;
  std::string content;
  // By default an entry is a regular file with rw-r--r-- permissions. The mode is stored in the
  // upper 16 bits of the external attributes.
  zip_uint32_t mode = 0100644;
};

// A small archive built on the spot, for names and kinds our own archive never holds.
std::string MakeZip(const std::vector<ZipEntry>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  // The entries go into an empty, growable memory buffer rather than a file.
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  EXPECT_NE(zip, nullptr);
  // The extra reference keeps the buffer alive after zip_close releases the archive's hold on it,
  // so that the finished bytes can be read back.
  zip_source_keep(buffer);
  for (const auto& e : entries) {
    zip_source_t* data = zip_source_buffer(zip, e.content.data(), e.content.size(), 0);
    // ZIP_FL_ENC_RAW stores the name bytes exactly as given, so names with "..", backslashes or
    // drive letters reach the archive unaltered.
    zip_int64_t index = zip_file_add(zip, e.name.c_str(), data, ZIP_FL_ENC_RAW);
    EXPECT_GE(index, 0) << e.name;
    // With ZIP_OPSYS_UNIX the shifted mode is recorded as a Unix file kind and permissions, which
    // is how the link and fifo cases are marked.
    zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX, e.mode << 16);
  }
  // zip_close writes the finished archive, including its central directory, into the buffer.
  EXPECT_EQ(zip_close(zip), 0);
  zip_stat_t st;
  // The buffer's size after closing is the size of the whole archive.
  zip_source_stat(buffer, &st);
  std::string bytes(st.size, '\0');
  zip_source_open(buffer);
  zip_source_read(buffer, bytes.data(), bytes.size());
  zip_source_close(buffer);
  zip_source_free(buffer);
  zip_error_fini(&error);
  return bytes;
}

TEST_F(SchemaArchive, ExtractsEverySharedSchemaFileUnderSchemasTiss) {
  size_t shared = 0;
  for (const auto& e : fs::recursive_directory_iterator(kShared)) {
    if (!e.is_regular_file()) continue;
    ++shared;
    fs::path relative = fs::relative(e.path(), kShared);
    fs::path extracted = folder_ / "schemas" / "tiss" / relative;
    // Checking that nothing exists beforehand means the later checks cannot pass on leftovers.
    ASSERT_FALSE(fs::exists(extracted));
  }
  // The return value is the number of files written, which here is every regular file in the
  // shared tree.
  EXPECT_EQ(ExtractSchemas(folder_), shared);
  size_t found = 0;
  for (const auto& e : fs::recursive_directory_iterator(kShared)) {
    if (!e.is_regular_file()) continue;
    fs::path extracted = folder_ / "schemas" / "tiss" / fs::relative(e.path(), kShared);
    ASSERT_TRUE(fs::is_regular_file(extracted)) << extracted;
    EXPECT_EQ(ReadFile(extracted), ReadFile(e.path())) << extracted;
    ++found;
  }
  EXPECT_EQ(found, shared);
  // The nested compat folder shows that subfolders are kept.
  EXPECT_TRUE(fs::is_regular_file(folder_ / "schemas/tiss/compat/tissAssinaturaDigital_v1.01.xsd"));
  EXPECT_TRUE(fs::is_regular_file(folder_ / "schemas/tiss/tissV4_01_00.xsd"));
}

TEST_F(SchemaArchive, SecondExtractionWritesNothingAndAChangedFileIsRestored) {
  ExtractSchemas(folder_);
  fs::path file = folder_ / "schemas/tiss/tissV4_01_00.xsd";
  struct stat before;
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  EXPECT_EQ(ExtractSchemas(folder_), 0u);
  struct stat after;
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  // An unchanged inode means the file was neither rewritten in place nor swapped for a copy.
  EXPECT_EQ(after.st_ino, before.st_ino);  // not even replaced by an equal copy

  std::ofstream(file, std::ios::binary | std::ios::trunc) << "edited";
  // Only the edited file differs from the archive, so only one file is written.
  EXPECT_EQ(ExtractSchemas(folder_), 1u);
  EXPECT_EQ(ReadFile(file), ReadFile(kShared / "tissV4_01_00.xsd"));
}

TEST_F(SchemaArchive, HostileEntriesRefuseTheWholeArchive) {
  struct Case {
    std::string name;
    zip_uint32_t mode;
  };
  // The cases cover parent steps, absolute and drive-letter paths, backslash separators, an empty
  // path segment and entries that are not regular files.
  const Case cases[] = {
      {"../evil.xsd", 0100644},
      {"schemas/tiss/../../../evil.xsd", 0100644},
      {"schemas/tiss/..", 0100644},
      {"/tmp/evil.xsd", 0100644},
      {"schemas\\..\\..\\evil.xsd", 0100644},
      {"C:/evil.xsd", 0100644},
      {"schemas//tiss/evil.xsd", 0100644},
      {"schemas/tiss/link.xsd", 0120777},  // a symbolic link
      {"schemas/tiss/fifo", 0010644},
  };
  for (const auto& c : cases) {
    // A valid entry comes first, so an empty folder afterwards shows that every entry is checked
    // before anything is written.
    std::string zip = MakeZip({{"schemas/tiss/good.xsd", "<schema/>"}, {c.name, "/etc/passwd", c.mode}});
    try {
      ExtractZipArchive(zip, folder_);
      ADD_FAILURE() << c.name << ": extracted";
    } catch (const vexo::Exception& e) {
      // rfind with position 0 can match only at the start, so this checks a prefix of the message.
      EXPECT_EQ(std::string(e.what()).rfind("Não foi possível extrair os esquemas XSD: a entrada", 0), 0u) << e.what();
    }
    EXPECT_TRUE(Listing().empty()) << c.name;  // nothing written, not even the good entry
    // The entries must not land outside the folder either, for example in the temporary directory
    // itself.
    EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "evil.xsd"));
  }
}

TEST_F(SchemaArchive, FailureLeavesNoTemporaryFile) {
  // A folder stands where a file should go: the rename fails.
  fs::create_directories(folder_ / "schemas/tiss/blocked.xsd");
  std::string zip = MakeZip({{"schemas/tiss/a.xsd", "a"}, {"schemas/tiss/blocked.xsd", "b"}});
  EXPECT_THROW(ExtractZipArchive(zip, folder_), vexo::Exception);
  // a.xsd, written before the failure, stays, and blocked.xsd is still the folder. No other entry
  // exists, so no temporary file survives the failed write.
  std::vector<std::string> expected = {"schemas", "schemas/tiss", "schemas/tiss/a.xsd", "schemas/tiss/blocked.xsd"};
  std::vector<std::string> listing = Listing();
  std::sort(listing.begin(), listing.end());
  EXPECT_EQ(listing, expected);
}

TEST_F(SchemaArchive, DamagedArchiveRaises) {
  std::string zip = MakeZip({{"schemas/tiss/a.xsd", std::string(1000, 'a')}});
  EXPECT_THROW(ExtractZipArchive("not a zip at all", folder_), vexo::Exception);
  // Cutting the archive in half loses its central directory, which a zip keeps at its end.
  std::string truncated = zip.substr(0, zip.size() / 2);
  EXPECT_THROW(ExtractZipArchive(truncated, folder_), vexo::Exception);
  EXPECT_TRUE(Listing().empty());
}

}  // namespace
}  // namespace quelvar
