#include "report/textlayout.h"

#include <algorithm>
#include <cmath>

#include <QImage>
#include <QTextCharFormat>

#include "report/numberformat.h"

namespace quelvar::report {
namespace {

// 72 dpi: a font of n points is n pixels high here.
QPaintDevice* LayoutDevice() {
  static QImage* device = [] {
    auto* image = new QImage(1, 1, QImage::Format_ARGB32);
    image->setDotsPerMeterX(2835);
    image->setDotsPerMeterY(2835);
    return image;
  }();
  return device;
}

QString ForLayout(const std::string& text, bool wrap) {
  QString s = QString::fromStdString(text);
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  s.replace(QChar('\r'), QChar('\n'));
  s.replace(QChar('\n'), wrap ? QChar(QChar::LineSeparator) : QChar(' '));
  return s;
}

}  // namespace

QFont MakeFont(const TFontSpec& fontSpec) {
  QFont f(QString::fromStdString(fontSpec.Name.empty() ? std::string("Liberation Sans") : fontSpec.Name));
  f.setPointSizeF(fontSpec.Size > 0 ? fontSpec.Size : 10);
  f.setBold(fontSpec.Bold);
  f.setItalic(fontSpec.Italic);
  f.setUnderline(fontSpec.Underline);
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setKerning(false);
  f.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::PreferNoShaping | QFont::ForceOutline));
  return f;
}

TTextBlock LayoutText(const std::string& text, const std::vector<TTextRun>& runs, const TFontSpec& font,
                      bool wrap, double width, THAlign align) {
  TTextBlock block;
  QString all;
  QList<QTextLayout::FormatRange> formats;
  if (runs.empty()) {
    all = ForLayout(text, wrap);
  } else {
    for (const auto& run : runs) {
      QString piece = ForLayout(run.Text, wrap);
      if (piece.isEmpty()) continue;
      QTextLayout::FormatRange range;
      range.start = static_cast<int>(all.size());
      range.length = static_cast<int>(piece.size());
      range.format.setFont(MakeFont(run.Font));
      range.format.setForeground(QColor::fromRgb(run.Font.Color));
      formats.append(range);
      all += piece;
    }
  }
  block.Layout = std::make_unique<QTextLayout>(all, MakeFont(font), LayoutDevice());
  QTextOption option;
  option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  option.setUseDesignMetrics(true);
  block.Layout->setTextOption(option);
  if (!formats.isEmpty()) block.Layout->setFormats(formats);
  block.Layout->setCacheEnabled(true);
  block.Layout->beginLayout();
  double y = 0;
  for (;;) {
    QTextLine line = block.Layout->createLine();
    if (!line.isValid()) break;
    line.setLineWidth(wrap ? std::max(width, 1.0) : 1e6);
    line.setPosition(QPointF(0, y));
    y += line.height();
    block.Width = std::max(block.Width, line.naturalTextWidth());
  }
  block.Layout->endLayout();
  block.Height = y;
  double box = wrap ? width : std::max(width, block.Width);
  for (int i = 0; i < block.Layout->lineCount(); ++i) {
    QTextLine line = block.Layout->lineAt(i);
    double x = 0;
    if (align == THAlign::Center) x = (box - line.naturalTextWidth()) / 2;
    else if (align == THAlign::Right) x = box - line.naturalTextWidth();
    line.setPosition(QPointF(x, line.position().y()));
  }
  return block;
}

double AutofitHeight(const TWorkbook& workbook, const TSheet& sheet, int row, double percent) {
  const double oneLine = [&] {
    TTextBlock b = LayoutText("Xg", {}, workbook.Format(0).Font, false, 0, THAlign::Left);
    return b.Height;
  }();
  double tallest = oneLine;
  if (row < sheet.RowCount()) {
    const auto& cells = sheet.Rows[row].Cells;
    for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
      const TCell& cell = cells[c];
      if (cell.Value.IsEmpty() && cell.Runs.empty()) continue;
      double width = sheet.ColumnWidthPoints(c);
      if (const TRange* m = sheet.MergeAt(row, c)) {
        if (m->Row1 != m->Row2 || m->Col1 != c) continue;
        width = 0;
        for (int k = m->Col1; k <= m->Col2; ++k) width += sheet.ColumnWidthPoints(k);
      }
      const TCellFormat& f = workbook.Format(cell.Format);
      TTextBlock b = LayoutText(FormatValue(cell.Value, f.NumberFormat), cell.Runs, f.Font, f.Wrap,
                                width - 2 * kCellPadding, f.HAlign);
      tallest = std::max(tallest, b.Height);
    }
  }
  // About a point and a half of room, as spreadsheets leave, in whole pixels at 96 dpi.
  double height = (tallest + 1.5) * percent / 100.0;
  height = std::ceil(height / 0.75) * 0.75;
  return std::clamp(height, 0.75, 409.0);
}

}  // namespace quelvar::report
