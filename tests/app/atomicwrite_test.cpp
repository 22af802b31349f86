#include "app/core/atomicwrite.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "xml/exceptions.h"

namespace quelvar {
namespace {

namespace fs = std::filesystem;

std::string Folder(const std::string& name) {
  const fs::path dir = fs::path(QUELVAR_BUILD_DIR) / "atomicwrite_tmp" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir.string();
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

size_t Entries(const std::string& dir) { return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {})); }

mode_t Mode(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(TReplacementFile, TheTargetChangesOnlyWhenTheNewFileIsCommitted) {
  const std::string dir = Folder("replace");
  const std::string target = dir + "/lista.pdf";
  { std::ofstream(target) << "anterior"; }
  ::chmod(target.c_str(), 0640);
  {
    TReplacementFile file(target);
    EXPECT_EQ(fs::path(file.Path()).parent_path(), fs::path(dir));
    std::ofstream(file.Path()) << "novo";
    EXPECT_EQ(Read(target), "anterior");
    file.Commit();
  }
  EXPECT_EQ(Read(target), "novo");
  EXPECT_EQ(Mode(target), 0640u);  // a replaced file keeps its permissions
  EXPECT_EQ(Entries(dir), 1u);

  // Given up (a failure, a cancel): the file beside goes, the target stays.
  {
    TReplacementFile file(target);
    std::ofstream(file.Path()) << "metade";
  }
  EXPECT_EQ(Read(target), "novo");
  EXPECT_EQ(Entries(dir), 1u);
}

TEST(TReplacementFile, ANewFileGetsTheUsersUsualPermissionsAndAMissingFolderIsAnError) {
  const std::string dir = Folder("new");
  const mode_t old = ::umask(022);
  {
    TReplacementFile file(dir + "/novo.xlsx");
    std::ofstream(file.Path()) << "x";
    file.Commit();
  }
  ::umask(old);
  EXPECT_EQ(Mode(dir + "/novo.xlsx"), 0644u);
  EXPECT_THROW(TReplacementFile(dir + "/nao/existe.pdf"), vexo::Exception);
}

}  // namespace
}  // namespace quelvar
