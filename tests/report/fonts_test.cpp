#include <gtest/gtest.h>

#include <QFontInfo>

#include "report/textlayout.h"
#include "report_fixture.h"

// Fontconfig keeps its caches until the process ends; that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace quelvar::report {
namespace {

class Fonts : public test::ReportTest {};

TEST_F(Fonts, ReportsPrintInLiberationSans) {
  TFontSpec fontSpec;
  EXPECT_EQ(QFontInfo(MakeFont(fontSpec)).family(), "Liberation Sans");
  fontSpec.Name = "Arial";  // templates may name the metric twin
  EXPECT_EQ(QFontInfo(MakeFont(fontSpec)).family(), "Liberation Sans");
}

TEST_F(Fonts, TextWrapsAtWordsInsideTheWidthAndBreaksAtNewLines) {
  TFontSpec fontSpec;
  TTextBlock one = LayoutText("Atenção", {}, fontSpec, false, 10, THAlign::Left);
  EXPECT_EQ(one.Layout->lineCount(), 1);
  EXPECT_GT(one.Width, 30);
  TTextBlock wrapped = LayoutText("uma frase com várias palavras", {}, fontSpec, true, 60, THAlign::Left);
  EXPECT_GE(wrapped.Layout->lineCount(), 3);
  EXPECT_LE(wrapped.Width, 60.5);
  TTextBlock lines = LayoutText("rótulo\nvalor", {}, fontSpec, true, 500, THAlign::Left);
  EXPECT_EQ(lines.Layout->lineCount(), 2);
  // Without wrapping a line break does not break the line.
  EXPECT_EQ(LayoutText("rótulo\nvalor", {}, fontSpec, false, 500, THAlign::Left).Layout->lineCount(), 1);
}

}  // namespace
}  // namespace quelvar::report
