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

TEST(WriteFileAtomically, ANewFileGetsThePermissionsAskedForAndAReplacedOneKeepsItsOwn) {
  const std::string dir = Folder("modes");
  struct Case {
    const char* name;
    TNewFileMode mode;
    mode_t umask;
    mode_t expected;
  } cases[] = {
      {"config.json", TNewFileMode::Private, 022, 0600},
      {"lote.xml", TNewFileMode::Usual, 022, 0644},
      {"grupo.xml", TNewFileMode::Usual, 002, 0664},
  };
  for (const auto& c : cases) {
    const mode_t old = ::umask(c.umask);
    WriteFileAtomically(dir + "/" + c.name, "<a/>", c.mode);
    ::umask(old);
    EXPECT_EQ(Mode(dir + "/" + c.name), c.expected) << c.name;
    EXPECT_EQ(Read(dir + "/" + c.name), "<a/>");
  }
  ::chmod((dir + "/lote.xml").c_str(), 0640);
  WriteFileAtomically(dir + "/lote.xml", "<b/>", TNewFileMode::Usual);
  EXPECT_EQ(Mode(dir + "/lote.xml"), 0640u);
  EXPECT_EQ(Read(dir + "/lote.xml"), "<b/>");
  EXPECT_EQ(Entries(dir), 3u);
}

TEST(WriteFileAtomically, AFailureNamesTheFileAndItsCause) {
  const std::string dir = Folder("failure");
  const std::string target = dir + "/nao/lote.xml";
  try {
    WriteFileAtomically(target, "<a/>", TNewFileMode::Usual);
    ADD_FAILURE() << "written";
  } catch (const vexo::Exception& e) {
    EXPECT_EQ(e.Message(),
              "Não foi possível gravar o arquivo \"" + target + "\": a pasta \"" + dir + "/nao\" não existe.");
  }
  EXPECT_EQ(Entries(dir), 0u);
}

}  // namespace
}  // namespace quelvar
