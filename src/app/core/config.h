// The settings file "config.json": the names of the enabled validations.
//
// Nothing is cached: every caller loads the file anew, so a change saved by the settings dialog applies to
// the next validation run.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quelvar {

// Gives the names of every validation, composites included, in the order of the validator's recursive
// identity list. The validation engine registers it; until then the list is empty.
using TValidationNamesProvider = std::function<std::vector<std::string>()>;

class TConfig {
public:
  TConfig() = default;  // an empty list

  // The settings from "config.json" in the product folder, or the default settings when the file is missing
  // or cannot be read as settings. A broken file is left as it is.
  static TConfig Load();
  // Writes "config.json" (JSON indented by 2), replacing the file atomically. A file that cannot be read as
  // settings is first kept as "config.json.bak". Throws vexo::Exception when the file cannot be written.
  void Save() const;

  // A new list of the enabled names, loaded from the file at every call.
  static std::vector<std::string> GetEnabledValidations();

  // Enables every validation: the list becomes the provider's names, in its order.
  void SetDefaultInitialConfig();

  std::vector<std::string>& EnabledValidations() { return FEnabledValidations; }
  const std::vector<std::string>& EnabledValidations() const { return FEnabledValidations; }

  // Registers the source of the default names; an empty function restores the empty default.
  static void SetValidationNamesProvider(TValidationNamesProvider provider);

private:
  std::vector<std::string> FEnabledValidations;
};

}  // namespace quelvar
