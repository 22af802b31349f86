// Shared by the report tests: a Qt application for fonts and painting, templates from the fixtures,
// and readers for the files the reports write.
#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <gtest/gtest.h>

#include "report/template.h"

namespace quelvar::report::test {

// Fonts and painting need a QGuiApplication; tests run without a display.
inline void EnsureQtApp() {
  static QGuiApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "report_tests";
    static char* argv[] = {name, nullptr};
    return new QGuiApplication(argc, argv);
  }();
  (void)app;
}

class ReportTest : public ::testing::Test {
protected:
  void SetUp() override { EnsureQtApp(); }
};

inline std::string FixturePath(const std::string& name) { return std::string(QUELVAR_FIXTURES_DIR) + "/report/" + name; }

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The names in a folder, sorted.
inline std::vector<std::string> DirEntries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A template of the tests' own, with its pictures read beside it.
inline std::shared_ptr<const TTemplate> FixtureTemplate(const std::string& name) {
  return TTemplate::FromJson(ReadFile(FixturePath(name)), name,
                             [](const std::string& file) { return ReadFile(FixturePath(file)); });
}

// A fresh folder under the build's temporary space.
inline std::string TempDir(const std::string& name) {
  std::string dir = std::string(QUELVAR_BUILD_DIR) + "/report_tests_tmp/" + name;
  std::string cmd = "rm -rf '" + dir + "' && mkdir -p '" + dir + "'";
  if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot create " << dir;
  return dir;
}

// Standard output of a command.
inline std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  pclose(pipe);
  return out;
}

inline std::string PdfText(const std::string& pdf) { return RunCommand("pdftotext -layout '" + pdf + "' -"); }

inline int PdfPages(const std::string& pdf) {
  std::string info = RunCommand("pdfinfo '" + pdf + "'");
  auto p = info.find("Pages:");
  return p == std::string::npos ? -1 : std::stoi(info.substr(p + 6));
}

// One member of a zip file (an .xlsx part), via unzip.
inline std::string ZipEntry(const std::string& zip, const std::string& entry) {
  return RunCommand("unzip -p '" + zip + "' '" + entry + "'");
}

inline size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size())) ++n;
  return n;
}

}  // namespace quelvar::report::test
