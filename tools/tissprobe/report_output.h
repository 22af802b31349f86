// What the commands that write reports (form, report) share: the Qt application painting needs, and the
// page pictures.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include <QGuiApplication>

#include "report/document.h"

namespace tissprobe {

// Fonts and painting need a QGuiApplication; the probe never has a display.
inline void EnsureGuiApplication() {
  if (QGuiApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "tissprobe";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
}

// Writes one PNG a page of the document (page-001.png ...) at 110 dpi into `dir`, creating it; the path of
// the first picture that cannot be written, or empty when all were.
inline std::string WritePagePictures(const quelvar::report::TPrintDocument& document, const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (int i = 0; i < document.PageCount(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/page-%03d.png", i + 1);
    if (!document.PagePicture(i, 110).save(QString::fromStdString(dir + name))) return dir + name;
  }
  return {};
}

}  // namespace tissprobe
