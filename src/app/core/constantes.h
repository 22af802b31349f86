// The folders the program works in and the files it keeps there.
//
// Files the program writes live in the product folder under the user's data home; read-only files that ship
// with the program (the TUSS database, the localiser's texts) live in the program's folder.
#pragma once

#include <string>

namespace quelvar {

class TConstantes {
public:
  TConstantes() = delete;

  // The user's data home: $XDG_DATA_HOME when it is an absolute path, else ~/.local/share. Created with its
  // missing parents (mode 0700) when absent, because a fresh account may not have it yet.
  static std::string ApplicationDataDirectory();

  // ApplicationDataDirectory() + "/BrevinorTISS"; created (one level) when missing.
  static std::string BaseDirectory();
  // BaseDirectory() + "/QuelvarTISS"; created when missing. Holds the settings, the local database, the
  // extracted schemas, the proxy ini, the update list and downloads.
  static std::string QuelvarDirectory();
  // QuelvarDirectory() + "/schemas/tiss/", with the trailing separator. Not created here: the extraction of
  // the schema archive creates it.
  static std::string SchemaTissDirectory();

  // The folder of the running executable, or <prefix>/share/quelvartiss when the executable is installed
  // in <prefix>/bin and that folder exists.
  static std::string ProgramDirectory();

  // In the product folder.
  static std::string ConfigFileName();          // "config.json"
  static std::string IniFileName();             // "QuelvarTISS.ini" (proxy settings)
  static std::string LocalDatabaseFileName();   // "quelvartiss.db"
  static std::string ChangelogFileName();       // "changelog.ini" (the downloaded update list)
  static std::string InstallerFileName();       // "atualizador.exe" (the downloaded installer)

  // In the program's folder (read only).
  static std::string TussDatabaseFileName();    // "tuss.db"
  static std::string LocalizerFileName();       // "ptbr.ini"
};

}  // namespace quelvar
