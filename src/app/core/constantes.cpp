/*
 * Works out the program's folders on Linux from the environment, the password database and
 * /proc/self/exe. Each getter recomputes its path on every call and creates the user data folders
 * along the way. As a result, asking for any file in the product folder creates the data home,
 * BrevinorTISS and QuelvarTISS in turn when they are missing.
 */
#include "app/core/constantes.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace quelvar {
namespace {

namespace fs = std::filesystem;

std::string HomeDirectory() {
  // An empty HOME is treated like an unset one. The user's password entry is the next source, and
  // "/" is the last resort.
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return home;
  // If the entry's strings do not fit this buffer, getpwuid_r fails and the result falls through
  // to "/".
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr)
    return found->pw_dir;
  return "/";
}

// Creates the missing folders of an absolute path, outermost first, private to the user.
void CreatePrivateFolders(const fs::path& dir) {
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return;
  std::vector<fs::path> missing;
  // The loop walks up until it reaches an existing ancestor, collecting each missing folder. The
  // self-parent check stops it at the root. For example, for /a/b/c with only /a present, it
  // collects c, then b.
  for (fs::path p = dir; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  // Folders are created outermost first, so each mkdir finds its parent in place. mkdir failures
  // are not checked here and surface when the folder is used.
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) ::mkdir(it->c_str(), 0700);
}

// One level only; a failure shows up when the folder is used.
std::string CreatedFolder(const std::string& dir) {
  std::error_code ec;
  fs::create_directory(dir, ec);
  return dir;
}

std::string StripTrailingSeparators(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

}  // namespace

std::string TConstantes::ApplicationDataDirectory() {
  std::string dir;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Relative values are to be ignored, as the XDG rules say.
  if (xdg != nullptr && xdg[0] == '/') {
    dir = xdg;
  } else {
    // HOME is stripped before the suffix is appended, so "/home/u/" does not produce a doubled
    // separator.
    dir = StripTrailingSeparators(HomeDirectory()) + "/.local/share";
  }
  dir = StripTrailingSeparators(dir);
  CreatePrivateFolders(dir);
  return dir;
}

std::string TConstantes::BaseDirectory() {
  return CreatedFolder(ApplicationDataDirectory() + "/BrevinorTISS");
}

std::string TConstantes::QuelvarDirectory() { return CreatedFolder(BaseDirectory() + "/QuelvarTISS"); }

std::string TConstantes::SchemaTissDirectory() { return QuelvarDirectory() + "/schemas/tiss/"; }

std::string TConstantes::ProgramDirectory() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // When /proc/self/exe cannot be read, the working directory is used instead.
  if (ec || exe.empty()) return StripTrailingSeparators(fs::current_path(ec).string());
  fs::path dir = exe.parent_path();
  // For example, /usr/bin/quelvartiss uses /usr/share/quelvartiss when that folder exists, and
  // /usr/bin otherwise.
  if (dir.filename() == "bin") {
    fs::path share = dir.parent_path() / "share" / "quelvartiss";
    if (fs::is_directory(share, ec)) return share.string();
  }
  return StripTrailingSeparators(dir.string());
}

std::string TConstantes::ConfigFileName() { return QuelvarDirectory() + "/config.json"; }
std::string TConstantes::IniFileName() { return QuelvarDirectory() + "/QuelvarTISS.ini"; }
std::string TConstantes::LocalDatabaseFileName() { return QuelvarDirectory() + "/quelvartiss.db"; }
std::string TConstantes::ChangelogFileName() { return QuelvarDirectory() + "/changelog.ini"; }
std::string TConstantes::InstallerFileName() { return QuelvarDirectory() + "/atualizador.exe"; }
std::string TConstantes::TussDatabaseFileName() { return ProgramDirectory() + "/tuss.db"; }
std::string TConstantes::LocalizerFileName() { return ProgramDirectory() + "/ptbr.ini"; }

}  // namespace quelvar
