/*
 * Loads and saves the enabled-validation list as a JSON object with one array member, and keeps a
 * process-wide provider of the default names behind a mutex. Load falls back to
 * SetDefaultInitialConfig whenever ReadConfigFile reports the file missing or broken. Save uses
 * the same reader to decide whether an existing file must be moved aside to a .bak before the
 * atomic write replaces it.
 */
#include "app/core/config.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/core/atomicwrite.h"
#include "app/core/constantes.h"
#include "app/core/errosarquivo.h"
#include "xml/exceptions.h"

namespace quelvar {
namespace {

const char* const kMember = "EnabledValidations";

// Function-local statics are built on first use, so a registration made from another file's static
// initialiser finds them ready.
std::mutex& ProviderMutex() {
  static std::mutex mutex;
  return mutex;
}

TValidationNamesProvider& Provider() {
  static TValidationNamesProvider provider;
  return provider;
}

enum class FileState { Missing, Broken, Valid };

// Reads the file as settings. A member the file lacks keeps its empty default, as a plain deserializer
// would; anything else out of shape makes the file broken.
FileState ReadConfigFile(const std::string& path, std::vector<std::string>* names) {
  std::error_code ec;
  // An error from exists, such as a folder that cannot be searched, also reads as Missing, so Load
  // falls back to the defaults.
  if (!std::filesystem::exists(path, ec)) return FileState::Missing;
  std::ifstream in(path, std::ios::binary);
  if (!in) return FileState::Broken;
  std::ostringstream buf;
  buf << in.rdbuf();
  if (in.bad()) return FileState::Broken;

  // With exceptions off, malformed JSON yields a discarded value, which the object check below
  // rejects.
  nlohmann::json doc = nlohmann::json::parse(buf.str(), nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) return FileState::Broken;  // also a parse failure (discarded value)
  std::vector<std::string> result;
  auto member = doc.find(kMember);
  // A present member must be an array of strings. For example, ["A", 3] fails at 3, and names is
  // left untouched because results go to it only at the end.
  if (member != doc.end()) {
    if (!member->is_array()) return FileState::Broken;
    for (const auto& item : *member) {
      if (!item.is_string()) return FileState::Broken;
      result.push_back(item.get<std::string>());
    }
  }
  *names = std::move(result);
  return FileState::Valid;
}

}  // namespace

void TConfig::SetValidationNamesProvider(TValidationNamesProvider provider) {
  std::lock_guard<std::mutex> lock(ProviderMutex());
  Provider() = std::move(provider);
}

void TConfig::SetDefaultInitialConfig() {
  // The provider is copied under the lock and called after the lock is released, so a provider
  // that itself calls SetValidationNamesProvider does not block on the non-recursive mutex.
  TValidationNamesProvider provider;
  {
    std::lock_guard<std::mutex> lock(ProviderMutex());
    provider = Provider();
  }
  FEnabledValidations.clear();
  if (provider) FEnabledValidations = provider();
}

TConfig TConfig::Load() {
  TConfig config;
  std::vector<std::string> names;
  if (ReadConfigFile(TConstantes::ConfigFileName(), &names) == FileState::Valid) {
    config.FEnabledValidations = std::move(names);
  } else {
    config.SetDefaultInitialConfig();
  }
  return config;
}

void TConfig::Save() const {
  const std::string path = TConstantes::ConfigFileName();
  nlohmann::json doc = nlohmann::json::object();
  doc[kMember] = FEnabledValidations;
  // With error_handler_t::replace, invalid UTF-8 in a name is written as U+FFFD instead of
  // throwing.
  std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);

  // The user's broken file is kept aside rather than silently overwritten.
  std::vector<std::string> ignored;
  std::error_code ec;
  // Only an existing regular file that reads as broken is renamed. A missing file or a valid one
  // is simply replaced, and an older .bak is overwritten by the rename.
  if (std::filesystem::is_regular_file(path, ec) && ReadConfigFile(path, &ignored) == FileState::Broken) {
    const std::string backup = path + ".bak";
    if (std::rename(path.c_str(), backup.c_str()) != 0)
      throw vexo::Exception("Não foi possível guardar o arquivo de configurações ilegível como \"" + backup +
                            "\": " + CausaErroArquivo(errno) + ".");
  }
  WriteFileAtomically(path, text);
}

// This goes through Load, so a missing or broken file gives the provider's default names.
std::vector<std::string> TConfig::GetEnabledValidations() { return Load().FEnabledValidations; }

}  // namespace quelvar
