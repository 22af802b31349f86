// The widget tests need an application object; without a display they draw off screen.
#include <gtest/gtest.h>

#include <QLocale>

#include "app/gui/aplicacao.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
  // The program's own application object: its error display is under test too.
  quelvar::TQuelvarApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
