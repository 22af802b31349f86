// Fonts and text layout shared by row autofit and the renderers. Text is laid out in points on a fixed
// 72-dpi device without hinting, so the preview, the printer and the PDF break lines in the same places.
// Fonts are shaped without ligatures or kerning: "fi" stays two letters in the PDF's text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QFont>
#include <QTextLayout>

#include "report/sheet.h"

namespace quelvar::report {

// Horizontal room between a cell's edge and its text, in points.
constexpr double kCellPadding = 2.0;

// The font a template describes, sized for the layout device (1 pixel = 1 point).
QFont MakeFont(const TFontSpec& fontSpec);

// A laid-out text: lines positioned from (0, 0) in points inside a box `Width` wide.
struct TTextBlock {
  std::unique_ptr<QTextLayout> Layout;
  double Width = 0;   // widest line
  double Height = 0;  // all lines
};

// Lays out `text` (or, when `runs` is not empty, the runs each in its own font) in `font`. With `wrap`
// the lines break at words (or anywhere in a word too long) to fit `width` and "\n" breaks the line;
// without it the text stays on one line. Lines are aligned in `width` by `align` (General = left).
TTextBlock LayoutText(const std::string& text, const std::vector<TTextRun>& runs, const TFontSpec& font,
                      bool wrap, double width, THAlign align);

// The height a row needs for its texts, in points: the tallest of its cells (merged ranges of one row
// count with their whole width), times `percent` / 100, at least one line of the default font, at most
// 409 points.
double AutofitHeight(const TWorkbook& workbook, const TSheet& sheet, int row, double percent);

}  // namespace quelvar::report
