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

// Vertical room between a cell's top or bottom edge and its text, in points.
constexpr double kCellVerticalPadding = 0.75;
// The smallest type, in points on paper, that a text too long for its box is set in.
constexpr double kMinimumPrintedSize = 4.0;

// The font a template describes, sized for the layout device (1 pixel = 1 point).
QFont MakeFont(const TFontSpec& fontSpec);

// A laid-out text: lines positioned from (0, 0) in points inside a box `Width` wide.
struct TTextBlock {
  std::unique_ptr<QTextLayout> Layout;
  double Width = 0;   // widest line
  double Height = 0;  // all lines
  // The box could not show the whole text: the last line shown ends with "…".
  bool Elided = false;
  // The size of the largest type used, in points; below the text's own largest size when it was shrunk.
  double LargestSize = 0;
};

// Lays out `text` (or, when `runs` is not empty, the runs each in its own font) in `font`. With `wrap`
// the lines break at words (or anywhere in a word too long) to fit `width` and "\n" breaks the line;
// without it the text stays on one line. Lines are aligned in `width` by `align` (General = left).
TTextBlock LayoutText(const std::string& text, const std::vector<TTextRun>& runs, const TFontSpec& font,
                      bool wrap, double width, THAlign align);

// A wrapped text laid out in a box `width` by `height` points: as it is when it fits; otherwise in
// smaller type, the largest sizes coming down half a point at a time to `minSize` (a text in several
// sizes, a label and its value, down to its smallest size and no further); and what still does not fit
// ends, on the last whole line the box holds, with "…". At least one line shows.
// A value (`text` with `noBreak`, or a run with NoBreak) fits only on one line: it is never broken
// across lines, and when it does not fit even in the smallest type it is cut on its first line with "…".
// Only the text that shows is laid out, so the cost follows the box, not the text.
TTextBlock LayoutInBox(const std::string& text, const std::vector<TTextRun>& runs, const TFontSpec& font,
                       double width, double height, THAlign align, double minSize, bool noBreak = false);

// A text on one line of which only a stretch `visible` points long shows: from its start (Left), to its
// end (Right) or around its middle (Center). Laid out as LayoutText does, but a text far longer than
// that stretch is cut where it leaves it, so that the glyphs that show sit where they would.
TTextBlock LayoutOneLine(const std::string& text, const std::vector<TTextRun>& runs, const TFontSpec& font,
                         double visible, THAlign align);

// The height a row needs for its texts, in points: the tallest of its cells (merged ranges of one row
// count with their whole width), times `percent` / 100, at least one line of the default font, at most
// 409 points.
double AutofitHeight(const TWorkbook& workbook, const TSheet& sheet, int row, double percent);

}  // namespace quelvar::report
