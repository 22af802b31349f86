// tissprobe check FILE [--schemas DIR] [--tuss DB] [--config FILE]: the file loaded into a controller and
// validated as the program does it, with the enabled validations of a settings file (default: every
// validation enabled). Prints the findings the validate event delivers, one line each as `validate`
// prints them, then "N findings, E errors". Exit 0 when the file is valid, 1 when it is not, 2 on a
// usage or input error (also for a settings file that is not one).
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/core/config.h"
#include "probe.h"
#include "validation_output.h"

namespace tissprobe {
namespace {

// The names of a settings file as the program writes it: {"EnabledValidations": [...]}. Unlike the
// program, which falls back to the defaults, the probe refuses a file it cannot read as settings.
std::vector<std::string> EnabledValidationsOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw UsageError("cannot read settings file " + path);
  std::ostringstream text;
  text << in.rdbuf();
  const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
  const auto member = doc.is_object() ? doc.find("EnabledValidations") : doc.end();
  if (!doc.is_object() || member == doc.end() || !member->is_array())
    throw UsageError("settings file " + path + " has no \"EnabledValidations\" list");
  std::vector<std::string> names;
  for (const auto& item : *member) {
    if (!item.is_string()) throw UsageError("settings file " + path + " lists a name that is not a text");
    names.push_back(item.get<std::string>());
  }
  return names;
}

int RunCheck(const Args& args) {
  const ParsedArgs parsed = ParseArgs(args, {"--schemas", "--tuss", "--config"}, {});
  if (parsed.positional.size() != 1)
    throw UsageError("usage: check FILE [--schemas DIR] [--tuss DB] [--config FILE]");
  std::vector<std::string> enabled;
  if (parsed.Has("--config")) {
    enabled = EnabledValidationsOf(parsed.Get("--config"));
  } else {
    quelvar::TConfig defaults;
    defaults.SetDefaultInitialConfig();
    enabled = defaults.EnabledValidations();
  }
  const std::string schemas = parsed.Has("--schemas") ? parsed.Get("--schemas") : ProbeSchemaFolder();
  const ControllerRun run = RunController(parsed.positional[0], schemas, parsed.Get("--tuss", QUELVAR_TUSS_DB), enabled);
  WriteCheckListing(run.findings, stdout);
  if (run.failure) std::rethrow_exception(run.failure);
  ExitWithoutTeardown(run.valid ? 0 : 1);
}

Registration reg("check", "check FILE [--schemas DIR] [--tuss DB] [--config FILE]    a controller's validation run",
                 RunCheck);

}  // namespace
}  // namespace tissprobe
