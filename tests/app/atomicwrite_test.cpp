#include "app/core/atomicwrite.h"
#include "app/core/errosarquivo.h"
#include "file_size_limit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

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

using test::FileSizeLimit;

TEST(TReplacementFile, AWriteThatFailsIsAnErrorAndTheTargetStaysAsItWas) {
  const std::string dir = Folder("fails");
  const std::string target = dir + "/relatorio.txt";
  { std::ofstream(target) << "anterior"; }
  // Through Write, a piece at a time or in one large one, and through the path (a writer of its own).
  const std::vector<std::string> pieces = {std::string(100, 'x'), std::string(1 << 20, 'y')};
  for (const std::string& piece : pieces) {
    SCOPED_TRACE(piece.size());
    {
      FileSizeLimit limit(64 * 1024);
      TReplacementFile file(target);
      bool written = true;
      for (int i = 0; i < 2000 && written; ++i) written = file.Write(piece);
      EXPECT_FALSE(written);
      EXPECT_TRUE(file.Failed());
      try {
        file.Commit();
        ADD_FAILURE() << "committed";
      } catch (const vexo::Exception& e) {
        EXPECT_NE(std::string(e.what()).find(CausaErroArquivo(EFBIG)), std::string::npos) << e.what();
      }
    }
    EXPECT_EQ(Read(target), "anterior");
    EXPECT_EQ(Entries(dir), 1u);
  }
  {
    FileSizeLimit limit(64 * 1024);
    EXPECT_THROW(WriteFileAtomically(target, std::string(1 << 20, 'z')), vexo::Exception);
  }
  EXPECT_EQ(Read(target), "anterior");
  EXPECT_EQ(Entries(dir), 1u);
}

// The new file's name is made of the target's bytes as they are, and kept within the folder's limit.
TEST(TReplacementFile, AnyNameTheFolderTakesCanBeTheTarget) {
  const std::string dir = Folder("names");
  const long nameMax = ::pathconf(dir.c_str(), _PC_NAME_MAX);
  ASSERT_GT(nameMax, 20);
  const std::vector<std::string> names = {
      "rel\xe7\xe3o.pdf",                                     // Windows-1252, not UTF-8
      "rela\xc3\xa7\xc3\xa3o.pdf",                           // UTF-8
      std::string(static_cast<size_t>(nameMax) - 4, 'a') + ".pdf",  // as long as a name may be
      std::string(static_cast<size_t>(nameMax) - 13, 'b') + ".pdf",
      std::string(static_cast<size_t>(nameMax) - 15, 'c') + "\xc3\xa7.pdf",  // a letter of two bytes at the cut
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name.size());
    const std::string target = dir + "/" + name;
    for (const std::string& content : {std::string("primeiro"), std::string("segundo")}) {
      TReplacementFile file(target);
      EXPECT_LE(fs::path(file.Path()).filename().string().size(), static_cast<size_t>(nameMax));
      EXPECT_TRUE(file.Write(content));
      file.Commit();
      EXPECT_EQ(Read(target), content);
    }
    WriteFileAtomically(target, "terceiro");
    EXPECT_EQ(Read(target), "terceiro");
    fs::remove(target);
    EXPECT_EQ(Entries(dir), 0u);
  }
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

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A link stays a link: the file it names gets the content, keeps its permissions, and is written beside
// itself (nothing is left in the link's folder or its own).
TEST(WriteFileAtomically, ThroughALinkTheFileItNamesIsWrittenAndTheLinkStays) {
  const std::string dir = Folder("links");
  fs::create_directories(dir + "/real");
  fs::create_directories(dir + "/out");
  const std::string alvo = dir + "/real/alvo.pdf";
  { std::ofstream(alvo) << "anterior"; }
  ::chmod(alvo.c_str(), 0640);
  struct Case {
    const char* link;
    std::string names;  // what the link holds
    const char* file;   // the file written, in "real"
  } cases[] = {
      {"absoluto", alvo, "alvo.pdf"},
      {"relativo", "../real/alvo.pdf", "alvo.pdf"},
      {"cadeia", "relativo", "alvo.pdf"},           // a link to a link
      {"pendente", "../real/novo.pdf", "novo.pdf"},  // names a file not made yet
  };
  for (const auto& c : cases) fs::create_symlink(c.names, dir + "/out/" + c.link);
  const mode_t old = ::umask(022);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    const std::string link = dir + "/out/" + c.link;
    WriteFileAtomically(link, std::string("por ") + c.link, TNewFileMode::Usual);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link).string(), c.names);
    EXPECT_EQ(Read(dir + "/real/" + c.file), std::string("por ") + c.link);
  }
  ::umask(old);
  EXPECT_EQ(Mode(alvo), 0640u);
  EXPECT_EQ(Mode(dir + "/real/novo.pdf"), 0644u);  // a new file of the user's
  EXPECT_EQ(Names(dir + "/real"), (std::vector<std::string>{"alvo.pdf", "novo.pdf"}));
  EXPECT_EQ(Names(dir + "/out"), (std::vector<std::string>{"absoluto", "cadeia", "pendente", "relativo"}));

  // The same for a writer of its own.
  {
    TReplacementFile file(dir + "/out/relativo");
    EXPECT_TRUE(fs::equivalent(fs::path(file.Path()).parent_path(), dir + "/real"));
    EXPECT_TRUE(file.Write("do escritor"));
    file.Commit();
  }
  EXPECT_EQ(Read(alvo), "do escritor");
  EXPECT_TRUE(fs::is_symlink(dir + "/out/relativo"));
}

// A name that is a folder's, or a link to one, is refused as a folder before anything is written, and so
// is one of a pipe, which a file put in its place would do away with; links without end and a link into a
// missing folder are told by their cause.
TEST(TReplacementFile, ANameWithoutAFileToReplaceIsRefusedWithItsCause) {
  const std::string dir = Folder("refused");
  fs::create_directories(dir + "/pasta");
  fs::create_symlink("pasta", dir + "/atalho");
  ASSERT_EQ(::mkfifo((dir + "/fila").c_str(), 0600), 0);
  fs::create_symlink("fila", dir + "/para-fila");
  fs::create_symlink("laco2", dir + "/laco1");
  fs::create_symlink("laco1", dir + "/laco2");
  fs::create_symlink("nao/existe.pdf", dir + "/perdido");
  const std::string pasta = "o nome é de uma pasta";
  struct Case {
    std::string target;
    std::string cause;
  } cases[] = {
      {dir + "/pasta", pasta},
      {dir + "/pasta/", pasta},
      {dir + "/pasta/.", pasta},
      {dir + "/pasta/..", pasta},
      {dir + "/nova/", pasta},  // a name ending in a slash can only be a folder's
      {"/", pasta},
      {dir + "/atalho", pasta},
      {dir + "/atalho/", pasta},
      {dir + "/fila", "o nome é de um pipe (FIFO)"},
      {dir + "/para-fila", "o nome é de um pipe (FIFO)"},
      {dir + "/laco1", "há links simbólicos demais no caminho"},
      {dir + "/perdido", "a pasta \"" + dir + "/nao\" não existe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    try {
      TReplacementFile file(c.target);
      ADD_FAILURE() << "made " << file.Path();
    } catch (const vexo::Exception& e) {
      EXPECT_EQ(e.Message(), "Não foi possível gravar o arquivo \"" + c.target + "\": " + c.cause + ".");
    }
  }
  EXPECT_EQ(Names(dir),
            (std::vector<std::string>{"atalho", "fila", "laco1", "laco2", "para-fila", "pasta", "perdido"}));
  EXPECT_TRUE(fs::is_fifo(dir + "/fila"));
  EXPECT_EQ(Entries(dir + "/pasta"), 0u);
  EXPECT_TRUE(fs::is_symlink(dir + "/atalho"));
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
