// A private data home for each settings test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/config.h"

namespace quelvar::test {

inline std::string ReadRaw(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buf;
  buf << in.rdbuf();
  return buf.str();
}

inline void WriteRaw(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Sets an environment variable (or unsets it, for a null value) for the life of the object.
class ScopedEnv {
public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
  std::string name_;
  std::optional<std::string> old_;
};

// Every test gets its own XDG data home and no registered validation names.
class SettingsTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "quelvar_settings_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    xdg_.emplace("XDG_DATA_HOME", root_.c_str());
    TConfig::SetValidationNamesProvider(nullptr);
  }
  void TearDown() override {
    TConfig::SetValidationNamesProvider(nullptr);
    xdg_.reset();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  std::filesystem::path ProductFolder() const { return root_ / "BrevinorTISS" / "QuelvarTISS"; }
  std::filesystem::path ConfigPath() const { return ProductFolder() / "config.json"; }
  std::filesystem::path IniPath() const { return ProductFolder() / "QuelvarTISS.ini"; }

  std::filesystem::path root_;
  std::optional<ScopedEnv> xdg_;
};

}  // namespace quelvar::test
