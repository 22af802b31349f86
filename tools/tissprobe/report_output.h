// What the commands that write reports (form, report) share: the Qt application painting needs, and the
// page pictures.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>

#include "report/arquivosaida.h"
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

// Writes one PNG a page of the document (page-001.png ...) at 110 dpi into `dir`, creating it, each as a
// report file is written (complete or not at all); the first picture that cannot be written, with the
// reason, or empty when all were.
inline std::string WritePagePictures(const quelvar::report::TPrintDocument& document, const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (int i = 0; i < document.PageCount(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/page-%03d.png", i + 1);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!document.PagePicture(i, 110).save(&buffer, "PNG")) return dir + name;
    try {
      quelvar::report::GravarArquivoSaida(dir + name, std::string_view(png.constData(), static_cast<size_t>(png.size())));
    } catch (const vexo::Exception& e) {
      return dir + name + ": " + e.Message();
    }
  }
  return {};
}

}  // namespace tissprobe
