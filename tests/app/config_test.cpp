/*
 * Tests TConfig, which keeps the list of enabled validation names in config.json. When the file is
 * missing or cannot be read, Load falls back to every name from the provider set with
 * SetValidationNamesProvider. Save writes the list as JSON indented by two spaces and keeps a file
 * it could not read as .bak. GetEnabledValidations reads the file again on every call.
 * SettingsTest supplies a temporary settings root, reached through ConfigPath and ProductFolder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/core/config.h"
#include "app/core/constantes.h"
#include "settings_fixture.h"
#include "xml/exceptions.h"

namespace quelvar {
namespace {

namespace fs = std::filesystem;
using test::ReadRaw;
using test::WriteRaw;

class Config : public test::SettingsTest {};

void ProvideNames(std::vector<std::string> names) {
  // The lambda captures names by value, so the provider returns the same list on every call.
  TConfig::SetValidationNamesProvider([names] { return names; });
}

const std::vector<std::string> kTree = {"tiss", "tiss.mensagem", "tiss.mensagem.schema",
                                        "tiss.mensagem.loteguias.spsadt.procedimento.valortotal"};

TEST_F(Config, MissingConfigEnablesEveryValidationOfTheTreeWithoutWritingTheFile) {
  ProvideNames(kTree);
  // The loaded object and the static getter both give the whole tree, and neither of them creates
  // the file.
  EXPECT_EQ(TConfig::Load().EnabledValidations(), kTree);
  EXPECT_EQ(TConfig::GetEnabledValidations(), kTree);
  EXPECT_FALSE(fs::exists(ConfigPath()));
}

TEST_F(Config, WithoutRegisteredValidationsTheDefaultListIsEmpty) {
  // No provider is set in this test, so the fallback list is empty.
  EXPECT_TRUE(TConfig::Load().EnabledValidations().empty());
}

TEST_F(Config, FirstStartWritesEveryNameIndentedByTwo) {
  ProvideNames({"tiss", "tiss.mensagem"});
  TConfig::Load().Save();
  EXPECT_EQ(ReadRaw(ConfigPath()),
            "{\n"
            "  \"EnabledValidations\": [\n"
            "    \"tiss\",\n"
            "    \"tiss.mensagem\"\n"
            "  ]\n"
            "}");
}

TEST_F(Config, SavedListRoundTripsInItsOrder) {
  ProvideNames(kTree);
  const std::vector<std::vector<std::string>> lists = {
      {"z.last", "a.first", "tiss.mensagem"},
      {},  // an empty list stays empty: every validation that is not required is off
      {"Tiss", "tiss"},
  };
  for (const auto& list : lists) {
    TConfig config;
    config.EnabledValidations() = list;
    config.Save();
    EXPECT_EQ(TConfig::Load().EnabledValidations(), list);
  }
}

TEST_F(Config, MissingMemberReadsAsEmptyListAndUnknownMembersAreIgnored) {
  ProvideNames(kTree);
  // QuelvarDirectory creates the product folder, which must exist before the file can be written
  // into it.
  TConstantes::QuelvarDirectory();
  WriteRaw(ConfigPath(), "{}");
  // An object without the member reads as an empty list, not as the fallback.
  EXPECT_TRUE(TConfig::GetEnabledValidations().empty());
  WriteRaw(ConfigPath(), R"({"Outro": 1, "EnabledValidations": ["a"]})");
  EXPECT_EQ(TConfig::GetEnabledValidations(), std::vector<std::string>{"a"});
}

TEST_F(Config, BrokenConfigGivesDefaultsAndIsKeptAsBakWhenReplaced) {
  ProvideNames(kTree);
  // Each text fails in a different way: empty, cut short, an array at the root, a string or null
  // instead of a list, a non-string item, or bytes that are not UTF-8.
  const char* broken[] = {
      "",
      "{\"EnabledValidations\": [\"tiss\"",
      "[\"tiss\"]",
      "{\"EnabledValidations\": \"tiss\"}",
      "{\"EnabledValidations\": null}",
      "{\"EnabledValidations\": [\"tiss\", 3]}",
      "{\"EnabledValidations\": [\"tiss\xC3\"]}",  // not UTF-8
  };
  for (const char* text : broken) {
    // The .bak left by the previous text is removed, so each text is checked against its own
    // backup.
    fs::remove(ConfigPath().string() + ".bak");
    TConstantes::QuelvarDirectory();
    WriteRaw(ConfigPath(), text);

    TConfig config = TConfig::Load();
    EXPECT_EQ(config.EnabledValidations(), kTree) << text;
    EXPECT_EQ(ReadRaw(ConfigPath()), text) << "loading must not touch the file";

    config.Save();
    // The unreadable text survives as .bak when the file is replaced.
    EXPECT_EQ(ReadRaw(ConfigPath().string() + ".bak"), text);
    EXPECT_EQ(TConfig::Load().EnabledValidations(), kTree);
  }
}

TEST_F(Config, ValidConfigIsReplacedWithoutBackup) {
  TConfig config;
  config.EnabledValidations() = {"a"};
  config.Save();
  config.EnabledValidations() = {"b"};
  config.Save();
  // A file that was read without trouble is replaced with no backup.
  EXPECT_FALSE(fs::exists(ConfigPath().string() + ".bak"));
  EXPECT_EQ(TConfig::GetEnabledValidations(), std::vector<std::string>{"b"});
}

TEST_F(Config, EnabledValidationsAreReadAnewOnEveryCall) {
  TConfig config;
  config.EnabledValidations() = {"a"};
  config.Save();
  EXPECT_EQ(TConfig::GetEnabledValidations(), std::vector<std::string>{"a"});
  // Changing the file behind the object's back is seen on the next read.
  WriteRaw(ConfigPath(), R"({"EnabledValidations": ["a", "b"]})");
  EXPECT_EQ(TConfig::GetEnabledValidations(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(Config, FailedWriteRaisesAndLeavesNoTemporaryFile) {
  // A folder at the file's path makes the write fail.
  fs::create_directories(ConfigPath() / "occupied");  // a folder where the file should be
  TConfig config;
  EXPECT_THROW(config.Save(), vexo::Exception);
  // Only the name config.json, here that folder, may remain in the product folder, so the write's
  // temporary file must be removed when it fails.
  for (const auto& entry : fs::directory_iterator(ProductFolder()))
    EXPECT_EQ(entry.path().filename(), "config.json") << entry.path();
}

}  // namespace
}  // namespace quelvar
