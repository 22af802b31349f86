#include "report/textlayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <QFontMetricsF>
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

const QChar kEllipsis(0x2026);
constexpr double kUnlimited = std::numeric_limits<double>::infinity();
// A one-line text up to this long is laid out whole, as it always was.
constexpr int kWholeLine = 16384;

double SizeOf(const TFontSpec& font) { return font.Size > 0 ? font.Size : 10; }

TFontSpec Capped(TFontSpec font, double cap) {
  if (SizeOf(font) > cap) font.Size = cap;
  return font;
}

// A cell's text as one string, with the font of each stretch.
struct TRichText {
  struct TRun {
    int Start = 0, Length = 0;
    TFontSpec Font;
  };
  QString Text;
  std::vector<TRun> Runs;  // empty: the whole text in Base
  TFontSpec Base;
  // Stretches that are one value each (a number, a date, a code): no line starts inside one.
  std::vector<std::pair<int, int>> Whole;  // [start, end)

  int Size() const { return static_cast<int>(Text.size()); }
  const TFontSpec& FontAt(int position) const {
    for (const auto& run : Runs)
      if (position < run.Start + run.Length) return run.Font;
    return Runs.empty() ? Base : Runs.back().Font;
  }
  double LargestSize() const {
    double size = SizeOf(Base);
    for (const auto& run : Runs) size = std::max(size, SizeOf(run.Font));
    return size;
  }
  double SmallestSize(double cap) const {
    double size = Runs.empty() ? SizeOf(Base) : kUnlimited;
    for (const auto& run : Runs) size = std::min(size, SizeOf(run.Font));
    return std::min(size, cap);
  }
  // The text from `from` to `to`, its runs cut to match.
  TRichText Part(int from, int to) const {
    TRichText part;
    part.Base = Base;
    part.Text = Text.mid(from, to - from);
    for (const auto& run : Runs) {
      const int a = std::max(run.Start, from), b = std::min(run.Start + run.Length, to);
      if (a < b) part.Runs.push_back({a - from, b - a, run.Font});
    }
    for (const auto& [start, end] : Whole) {
      const int a = std::max(start, from), b = std::min(end, to);
      if (a < b) part.Whole.emplace_back(a - from, b - from);
    }
    return part;
  }
};

// With `noBreak` a text without runs is one value, kept whole; a text in runs keeps whole the runs
// that say so. A line break inside a value is a blank.
TRichText MakeRich(const std::string& text, const std::vector<TTextRun>& runs, const TFontSpec& font, bool wrap,
                   bool noBreak = false) {
  TRichText rich;
  rich.Base = font;
  if (runs.empty()) {
    rich.Text = ForLayout(text, wrap && !noBreak);
    if (noBreak && !rich.Text.isEmpty()) rich.Whole.emplace_back(0, rich.Size());
    return rich;
  }
  for (const auto& run : runs) {
    QString piece = ForLayout(run.Text, wrap && !run.NoBreak);
    if (piece.isEmpty()) continue;
    if (run.NoBreak) rich.Whole.emplace_back(rich.Size(), rich.Size() + static_cast<int>(piece.size()));
    rich.Runs.push_back({rich.Size(), static_cast<int>(piece.size()), run.Font});
    rich.Text += piece;
  }
  return rich;
}

// A cut that does not split a character written as two UTF-16 units.
int CharacterBoundary(const QString& text, int at) {
  if (at > 0 && at < text.size() && text.at(at).isLowSurrogate()) --at;
  return at;
}

// A laid-out text and how much of it a box of some height holds.
struct TLaidOut {
  std::unique_ptr<QTextLayout> Layout;
  int Fitting = 0;          // lines whose bottom is within the height
  double Height = 0;        // of those lines
  double Width = 0;         // of the widest of them
  int OverflowEnd = -1;     // where the first line past the height ends; -1 when every line fits
  bool Ended() const { return OverflowEnd < 0; }
};

// Lays out `rich` with no font above `cap` points. With `wrap` the lines are `width` wide; lines are made
// until the text ends or one ends below `maxHeight`, which is the last one made.
TLaidOut Lay(const TRichText& rich, double cap, bool wrap, double width, double maxHeight) {
  TLaidOut out;
  QList<QTextLayout::FormatRange> formats;
  for (const auto& run : rich.Runs) {
    QTextLayout::FormatRange range;
    range.start = run.Start;
    range.length = run.Length;
    range.format.setFont(MakeFont(Capped(run.Font, cap)));
    range.format.setForeground(QColor::fromRgb(run.Font.Color));
    formats.append(range);
  }
  out.Layout = std::make_unique<QTextLayout>(rich.Text, MakeFont(Capped(rich.Base, cap)), LayoutDevice());
  QTextOption option;
  option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  option.setUseDesignMetrics(true);
  out.Layout->setTextOption(option);
  if (!formats.isEmpty()) out.Layout->setFormats(formats);
  out.Layout->setCacheEnabled(true);
  out.Layout->beginLayout();
  double y = 0;
  for (;;) {
    QTextLine line = out.Layout->createLine();
    if (!line.isValid()) break;
    line.setLineWidth(wrap ? std::max(width, 1.0) : 1e6);
    line.setPosition(QPointF(0, y));
    y += line.height();
    if (y > maxHeight) {
      out.OverflowEnd = line.textStart() + line.textLength();
      break;
    }
    ++out.Fitting;
    out.Height = y;
    out.Width = std::max(out.Width, line.naturalTextWidth());
  }
  out.Layout->endLayout();
  return out;
}

// Places the lines of `layout` in a box `box` wide.
void Align(QTextLayout& layout, double box, THAlign align) {
  for (int i = 0; i < layout.lineCount(); ++i) {
    QTextLine line = layout.lineAt(i);
    double x = 0;
    if (align == THAlign::Center) x = (box - line.naturalTextWidth()) / 2;
    else if (align == THAlign::Right) x = box - line.naturalTextWidth();
    line.setPosition(QPointF(x, line.position().y()));
  }
}

TTextBlock Block(TLaidOut laid, double box, THAlign align, double cap) {
  Align(*laid.Layout, box, align);
  TTextBlock block;
  block.Layout = std::move(laid.Layout);
  block.Width = laid.Width;
  block.Height = laid.Height;
  block.LargestSize = cap;
  return block;
}

// `rich` laid out in lines `width` wide until they pass `height`, its text cut after what can show: a
// generous guess of what the box holds, more when that guess ended inside the box or so near the box's
// end that its last line might break elsewhere.
TLaidOut LayBounded(const TRichText& rich, double cap, double width, double height) {
  const double small = rich.SmallestSize(cap);
  // No glyph worth counting is narrower than a fifth of its size, no line lower than its size.
  const double lines = std::min(height, 1e6) / small + 2, perLine = std::max(width, 1.0) / (0.2 * small) + 2;
  int count = static_cast<int>(std::min<double>(rich.Size(), lines * perLine + 16));
  for (;;) {
    count = CharacterBoundary(rich.Text, count);
    TLaidOut laid = Lay(count < rich.Size() ? rich.Part(0, count) : rich, cap, true, width, height);
    if (count >= rich.Size() || (!laid.Ended() && laid.OverflowEnd < count)) return laid;
    count = count > rich.Size() / 2 ? rich.Size() : count * 2;
  }
}

// The first value of `rich` that the lines of `layout` break: the line it begins on and where it ends.
struct TBrokenValue {
  int Line = -1;  // -1: no value is broken
  int End = 0;
};

TBrokenValue BrokenValue(const TRichText& rich, const QTextLayout& layout) {
  TBrokenValue broken;
  if (rich.Whole.empty()) return broken;
  int begin = -1;
  for (int i = 1; i < layout.lineCount(); ++i) {
    const int at = layout.lineAt(i).textStart();
    for (const auto& [start, end] : rich.Whole)
      if (start < at && at < end && (begin < 0 || start < begin)) {
        begin = start;
        broken.End = end;
      }
  }
  if (begin < 0) return broken;
  broken.Line = 0;
  while (broken.Line + 1 < layout.lineCount() && layout.lineAt(broken.Line + 1).textStart() <= begin) ++broken.Line;
  return broken;
}

// The last of `lines` lines of `laid` ended with "…": the text up to that line, then as much of the line
// as leaves room for the ellipsis. A value that begins on that line and that the lines broke (it goes on
// to `reach`) is cut where the line is full instead.
TLaidOut Elide(const TRichText& rich, const TLaidOut& laid, int lines, double cap, double width, int reach = -1) {
  const QTextLine last = laid.Layout->lineAt(lines - 1);
  const int start = last.textStart();
  int end = start + last.textLength();
  if (reach > end) {
    // The room left on the line holds no more of it than its narrowest glyphs would fill (see LayBounded).
    const double room = std::max(width - last.naturalTextWidth(), 0.0);
    const int more = static_cast<int>(room / (0.2 * rich.SmallestSize(cap))) + 2;
    end = CharacterBoundary(rich.Text, std::min(reach, end + more));
  }
  auto blank = [&](int at) { return rich.Text.at(at).isSpace() || rich.Text.at(at) == QChar(QChar::LineSeparator); };
  while (end > start && blank(end - 1)) --end;
  const QFontMetricsF metrics(MakeFont(Capped(rich.FontAt(std::max(end - 1, start)), cap)), LayoutDevice());
  while (end > start && metrics.horizontalAdvance(rich.Text.mid(start, end - start) + kEllipsis) > width)
    end = CharacterBoundary(rich.Text, end - 1);
  // A line that mixes fonts is measured for sure by laying it out.
  for (;;) {
    TRichText shown = rich.Part(0, end);
    shown.Text += kEllipsis;
    if (!shown.Runs.empty()) shown.Runs.back().Length += 1;
    TLaidOut out = Lay(shown, cap, true, width, kUnlimited);
    if (out.Layout->lineCount() <= lines || end <= start) return out;
    end = CharacterBoundary(rich.Text, end - 1);
  }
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
  const TRichText rich = MakeRich(text, runs, font, wrap);
  const double cap = rich.LargestSize();
  TLaidOut laid = Lay(rich, cap, wrap, width, kUnlimited);
  const double box = wrap ? width : std::max(width, laid.Width);
  return Block(std::move(laid), box, align, cap);
}

TTextBlock LayoutInBox(const std::string& text, const std::vector<TTextRun>& runs, const TFontSpec& font,
                       double width, double height, THAlign align, double minSize, bool noBreak) {
  const TRichText rich = MakeRich(text, runs, font, true, noBreak);
  // The whole text shows, and no value in it is broken across lines.
  auto fits = [&](const TLaidOut& laid) { return laid.Ended() && BrokenValue(rich, *laid.Layout).Line < 0; };
  const double largest = rich.LargestSize();
  TLaidOut laid = LayBounded(rich, largest, width, height);
  if (fits(laid)) return Block(std::move(laid), width, align, largest);

  // The largest sizes come down half a point at a time, the largest cap that fits wins; a text in
  // several sizes (a label and its value) keeps its smallest: the value comes down to the label's size.
  const double smallest = rich.SmallestSize(largest);
  const double lowest = smallest < largest ? std::max(minSize, smallest) : minSize;
  std::vector<double> caps;
  for (double cap = largest - 0.5; cap > lowest; cap -= 0.5) caps.push_back(cap);
  if (lowest < largest) caps.push_back(lowest);
  size_t lo = 0, hi = caps.size();
  std::optional<TLaidOut> fitting;
  double fittingCap = largest;
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    TLaidOut attempt = LayBounded(rich, caps[mid], width, height);
    if (fits(attempt)) {
      fitting = std::move(attempt);
      fittingCap = caps[mid];
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  if (fitting) return Block(std::move(*fitting), width, align, fittingCap);

  const double cap = caps.empty() ? largest : caps.back();
  if (!caps.empty()) laid = LayBounded(rich, cap, width, height);
  int lines = std::max(laid.Fitting, 1), reach = -1;
  // A broken value that shows ends the text: on its first line, cut with "…".
  if (const TBrokenValue broken = BrokenValue(rich, *laid.Layout); broken.Line >= 0 && broken.Line < lines) {
    lines = broken.Line + 1;
    reach = broken.End;
  }
  TLaidOut elided = Elide(rich, laid, lines, cap, width, reach);
  // The lines shown, the first of them even when the box is lower than it.
  elided.Height = 0;
  elided.Width = 0;
  for (int i = 0; i < elided.Layout->lineCount(); ++i) {
    elided.Height += elided.Layout->lineAt(i).height();
    elided.Width = std::max(elided.Width, elided.Layout->lineAt(i).naturalTextWidth());
  }
  TTextBlock block = Block(std::move(elided), width, align, cap);
  block.Elided = true;
  return block;
}

TTextBlock LayoutOneLine(const std::string& text, const std::vector<TTextRun>& runs, const TFontSpec& font,
                         double visible, THAlign align) {
  const TRichText rich = MakeRich(text, runs, font, false);
  const double cap = rich.LargestSize();
  const int total = rich.Size();
  auto whole = [&] {
    TLaidOut laid = Lay(rich, cap, false, 0, kUnlimited);
    const double box = laid.Width;
    return Block(std::move(laid), box, THAlign::Left, cap);
  };
  if (total <= kWholeLine) return whole();
  // A stretch from the side the text grows from, long enough to run past what shows.
  int count = static_cast<int>(std::max(visible, 1.0) / (0.2 * rich.SmallestSize(cap))) + 16;
  for (;;) {
    if (count >= total) return whole();
    int from = 0, to = count;
    if (align == THAlign::Right) {
      from = total - count;
      to = total;
    } else if (align == THAlign::Center) {
      from = (total - count) / 2;
      to = from + count;
    }
    from = CharacterBoundary(rich.Text, from);
    to = CharacterBoundary(rich.Text, to);
    TLaidOut laid = Lay(rich.Part(from, to), cap, false, 0, kUnlimited);
    if (laid.Width > visible) {
      const double box = laid.Width;
      return Block(std::move(laid), box, THAlign::Left, cap);
    }
    count *= 2;
  }
}

double AutofitHeight(const TWorkbook& workbook, const TSheet& sheet, int row, double percent) {
  constexpr double kMaxHeight = 409.0;
  const double oneLine = [&] {
    TTextBlock b = LayoutText("Xg", {}, workbook.Format(0).Font, false, 0, THAlign::Left);
    return b.Height;
  }();
  // No row grows past its limit: a text is laid out only until it is taller than that.
  const double limit = percent > 0 ? kMaxHeight * 100 / percent + 1 : kMaxHeight;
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
      const std::string text = cell.Runs.empty() ? FormatValue(cell.Value, f.NumberFormat) : std::string();
      const TRichText rich = MakeRich(text, cell.Runs, f.Font, f.Wrap);
      double height;
      if (f.Wrap) {
        const TLaidOut laid = LayBounded(rich, rich.LargestSize(), width - 2 * sheet.CellPadding, limit);
        height = laid.Ended() ? laid.Height : limit;
      } else {
        // One line: as high as its largest font, whatever its length.
        TRichText line = rich;
        if (line.Size() > kWholeLine) {
          line.Text.clear();
          line.Runs.clear();
          for (const auto& run : rich.Runs) {
            TRichText head = rich.Part(run.Start, run.Start + std::min(run.Length, 64));
            line.Runs.push_back({line.Size(), head.Size(), run.Font});
            line.Text += head.Text;
          }
          if (rich.Runs.empty()) line.Text = rich.Text.left(CharacterBoundary(rich.Text, 64));
        }
        height = Lay(line, line.LargestSize(), false, 0, kUnlimited).Height;
      }
      tallest = std::max(tallest, height);
    }
  }
  // About a point and a half of room, as spreadsheets leave, in whole pixels at 96 dpi.
  double height = (tallest + 1.5) * percent / 100.0;
  height = std::ceil(height / 0.75) * 0.75;
  return std::clamp(height, 0.75, kMaxHeight);
}

}  // namespace quelvar::report
