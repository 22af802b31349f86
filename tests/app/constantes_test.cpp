/*
 * Tests TConstantes, which works out the program's folders and file paths. It places a base folder
 * under the XDG data home, a product folder inside that, and files either in the product folder or
 * beside the executable. Folders are created on first request, except the schema folder, whose
 * path is only returned.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/core/constantes.h"
#include "settings_fixture.h"

namespace quelvar {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnv;

class Constantes : public test::SettingsTest {};

TEST_F(Constantes, BaseAndProductFoldersAreCreatedOnFirstAskAndSchemaFolderIsNot) {
  // Nothing exists before the first request.
  EXPECT_FALSE(fs::exists(root_ / "BrevinorTISS"));
  EXPECT_EQ(TConstantes::BaseDirectory(), (root_ / "BrevinorTISS").string());
  EXPECT_TRUE(fs::is_directory(root_ / "BrevinorTISS"));
  EXPECT_EQ(TConstantes::QuelvarDirectory(), ProductFolder().string());
  EXPECT_TRUE(fs::is_directory(ProductFolder()));
  // The schema path ends in a slash, and asking for it does not create it.
  EXPECT_EQ(TConstantes::SchemaTissDirectory(), ProductFolder().string() + "/schemas/tiss/");
  EXPECT_FALSE(fs::exists(ProductFolder() / "schemas"));
}

TEST_F(Constantes, DataHomeFallsBackToHomeWhenUnsetEmptyOrRelative) {
  // An unset, empty or relative XDG_DATA_HOME is each ignored in favour of HOME/.local/share.
  const char* values[] = {nullptr, "", "relative/data"};
  for (const char* value : values) {
    fs::path home = root_ / "home";
    // home is removed so that .local is created again on each pass, with permissions set by the
    // code under test.
    fs::remove_all(home);
    ScopedEnv homeEnv("HOME", home.c_str());
    ScopedEnv xdg("XDG_DATA_HOME", value);
    EXPECT_EQ(TConstantes::QuelvarDirectory(), (home / ".local/share/BrevinorTISS/QuelvarTISS").string())
        << (value ? value : "(unset)");
    // A fresh account lacks ~/.local/share; it is made private.
    auto perms = fs::status(home / ".local").permissions();
    // Only the owner bits may be set, which means mode 0700.
    EXPECT_EQ(perms & fs::perms::all, fs::perms::owner_all);
  }
}

TEST_F(Constantes, TrailingSeparatorOfDataHomeIsNotDoubled) {
  // A data home with a trailing slash gives the same base path as one without it.
  ScopedEnv xdg("XDG_DATA_HOME", (root_.string() + "/").c_str());
  EXPECT_EQ(TConstantes::BaseDirectory(), (root_ / "BrevinorTISS").string());
}

TEST_F(Constantes, EveryFileHasItsFolder) {
  // On Linux /proc/self/exe links to the running test binary, whose folder is the program folder.
  std::string program = fs::read_symlink("/proc/self/exe").parent_path().string();
  struct Case {
    std::string (*path)();
    std::string expected;
  };
  const Case cases[] = {
      {TConstantes::ConfigFileName, ProductFolder().string() + "/config.json"},
      {TConstantes::IniFileName, ProductFolder().string() + "/QuelvarTISS.ini"},
      {TConstantes::LocalDatabaseFileName, ProductFolder().string() + "/quelvartiss.db"},
      {TConstantes::ChangelogFileName, ProductFolder().string() + "/changelog.ini"},
      {TConstantes::InstallerFileName, ProductFolder().string() + "/atualizador.exe"},
      {TConstantes::TussDatabaseFileName, program + "/tuss.db"},
      {TConstantes::LocalizerFileName, program + "/ptbr.ini"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.path(), c.expected);
  EXPECT_EQ(TConstantes::ProgramDirectory(), program);
}

}  // namespace
}  // namespace quelvar
