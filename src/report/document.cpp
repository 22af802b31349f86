#include "report/document.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <thread>
#include <cmath>
#include <list>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include <QBuffer>
#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include "report/arquivosaida.h"
#include "report/base.h"
#include "report/exceptions.h"
#include "report/numberformat.h"
#include "report/pdfjoin.h"
#include "report/textlayout.h"

namespace quelvar::report {
namespace {

constexpr long long kKeyStride = 16384;
constexpr double kHeaderFontSize = 9;
const uint32_t kGridColor = 0xC0C0C0;
const uint32_t kHeadingFill = 0xEEEEEE;

QColor Rgb(uint32_t rgb) { return QColor::fromRgb(rgb); }

QPen BorderPen(const TBorder& b) {
  QPen pen(Rgb(b.Color));
  pen.setCapStyle(Qt::SquareCap);
  switch (b.Style) {
    case TBorderStyle::Hair: pen.setWidthF(0.25); break;
    case TBorderStyle::Dotted: pen.setWidthF(0.75); pen.setStyle(Qt::DotLine); break;
    case TBorderStyle::Dashed: pen.setWidthF(0.75); pen.setStyle(Qt::DashLine); break;
    case TBorderStyle::Thin: pen.setWidthF(0.75); break;
    case TBorderStyle::Medium: pen.setWidthF(1.5); break;
    case TBorderStyle::Thick: pen.setWidthF(2.25); break;
    case TBorderStyle::Double: pen.setWidthF(0.6); break;
    case TBorderStyle::None: break;
  }
  return pen;
}

// The fills and borders of a page, gathered by colour and by pen and then drawn in one path a colour and
// one stroke a pen: a page of a form has some thousand border lines, and one painter call each would make
// its PDF page several times longer to write and to compress. A line that two neighbouring boxes share is
// drawn once.
class TBoxes {
public:
  void Fill(uint32_t color, const QRectF& r) {
    auto it = std::find_if(FFills.begin(), FFills.end(), [&](const auto& f) { return f.first == color; });
    if (it == FFills.end()) it = FFills.insert(FFills.end(), {color, {}});
    it->second.push_back(r);
  }

  void Box(const TCellFormat& f, const QRectF& r) {
    Border(f.Top, r.topLeft(), r.topRight());
    Border(f.Bottom, r.bottomLeft(), r.bottomRight());
    Border(f.Left, r.topLeft(), r.bottomLeft());
    Border(f.Right, r.topRight(), r.bottomRight());
  }

  void DrawFills(QPainter& p) const {
    p.setPen(Qt::NoPen);
    for (const auto& [color, rects] : FFills) {
      p.setBrush(Rgb(color));
      p.drawRects(rects.data(), static_cast<int>(rects.size()));
    }
    p.setBrush(Qt::NoBrush);
  }

  void DrawBorders(QPainter& p) {
    for (auto& [border, lines] : FLines) {
      // Each line from its smaller end, so that a shared edge is the same line whoever drew it.
      for (auto& l : lines)
        if (std::make_pair(l.x2(), l.y2()) < std::make_pair(l.x1(), l.y1())) l = QLineF(l.p2(), l.p1());
      auto key = [](const QLineF& l) { return std::make_tuple(l.x1(), l.y1(), l.x2(), l.y2()); };
      std::sort(lines.begin(), lines.end(), [&](const QLineF& a, const QLineF& b) { return key(a) < key(b); });
      lines.erase(std::unique(lines.begin(), lines.end(), [&](const QLineF& a, const QLineF& b) { return key(a) == key(b); }),
                  lines.end());
      p.setPen(BorderPen(border));
      p.drawLines(lines.data(), static_cast<int>(lines.size()));
    }
  }

private:
  void Border(const TBorder& b, QPointF a, QPointF z) {
    if (b.Style == TBorderStyle::None) return;
    auto it = std::find_if(FLines.begin(), FLines.end(), [&](const auto& g) { return g.first == b; });
    if (it == FLines.end()) it = FLines.insert(FLines.end(), {b, {}});
    if (b.Style == TBorderStyle::Double) {
      // Two thin lines a point and a half apart, across the edge.
      QPointF d = a.y() == z.y() ? QPointF(0, 0.75) : QPointF(0.75, 0);
      it->second.emplace_back(a - d, z - d);
      it->second.emplace_back(a + d, z + d);
    } else {
      it->second.emplace_back(a, z);
    }
  }

  std::vector<std::pair<uint32_t, std::vector<QRectF>>> FFills;
  std::vector<std::pair<TBorder, std::vector<QLineF>>> FLines;
};

THAlign EffectiveAlign(const TCellFormat& f, const TCell& cell) {
  if (f.HAlign == THAlign::Justify) return THAlign::Left;
  if (f.HAlign != THAlign::General) return f.HAlign;
  if (!cell.Runs.empty()) return THAlign::Left;
  switch (cell.Value.GetKind()) {
    case TVariant::Kind::Number:
    case TVariant::Kind::Date: return THAlign::Right;
    case TVariant::Kind::Boolean: return THAlign::Center;
    default: return THAlign::Left;
  }
}

bool CellIsEmpty(const TCell* cell) { return !cell || (cell->Value.IsEmpty() && cell->Runs.empty()); }

void AppendFont(std::string& key, const TFontSpec& font) {
  key += font.Name;
  key += '\x1f';
  key.append(reinterpret_cast<const char*>(&font.Size), sizeof font.Size);
  key += static_cast<char>(font.Bold | font.Italic << 1 | font.Underline << 2);
  key.append(reinterpret_cast<const char*>(&font.Color), sizeof font.Color);
}

}  // namespace

// The texts laid out on the pages drawn so far, by text, font and box: every page of a form prints the
// same labels, and many of the same values. The texts used longest ago go first, as the values of a long
// report are countless.
class TLayoutCache {
public:
  // A wrapped text is laid out in a box `width` by `extent` and may shrink to `minSize` points (kept on
  // one line with `noBreak`); a one-line text shows over `extent`.
  const TTextBlock& Get(const std::string& text, const std::vector<TTextRun>& runs, const TFontSpec& font, bool wrap,
                        bool noBreak, double width, double extent, double minSize, THAlign align) {
    FKey.clear();
    FKey += text;
    for (const auto& run : runs) {
      FKey += '\x1e';
      FKey += run.Text;
      AppendFont(FKey, run.Font);
      FKey += static_cast<char>(run.NoBreak);
    }
    FKey += '\x1d';
    AppendFont(FKey, font);
    for (double d : {width, extent, minSize}) FKey.append(reinterpret_cast<const char*>(&d), sizeof d);
    FKey += static_cast<char>(static_cast<int>(align) << 2 | noBreak << 1 | wrap);
    auto it = FIndex.find(FKey);
    if (it != FIndex.end()) {
      FEntries.splice(FEntries.begin(), FEntries, it->second);
      return it->second->Block;
    }
    if (FEntries.size() >= kBound) {
      FIndex.erase(FEntries.back().Key);
      FEntries.pop_back();
    }
    FEntries.push_front({FKey, wrap ? LayoutInBox(text, runs, font, width, extent, align, minSize, noBreak)
                                    : LayoutOneLine(text, runs, font, extent, align)});
    FIndex.emplace(FEntries.front().Key, FEntries.begin());
    return FEntries.front().Block;
  }

private:
  struct TEntry {
    std::string Key;
    TTextBlock Block;
  };
  // About five pages of a form's texts.
  static constexpr size_t kBound = 1024;
  std::list<TEntry> FEntries;  // the most recently used first
  std::unordered_map<std::string_view, std::list<TEntry>::iterator> FIndex;
  std::string FKey;
};

namespace {

// Draws a cell's text inside `cell` (its box), `padding` from its left and right edges, letting a one-line
// text run over `room` (the box widened over empty neighbours). A wrapped text too long for its box
// shrinks down to `minSize` points and then ends with "…" (LayoutInBox); a value in it never breaks.
void DrawCellText(QPainter& p, TLayoutCache& layouts, const TCell& cell, const TCellFormat& f, const QRectF& box,
                  const QRectF& room, double padding, double minSize) {
  std::string text = cell.Runs.empty() ? FormatValue(cell.Value, f.NumberFormat) : std::string();
  if (cell.Runs.empty() && text.empty()) return;
  THAlign align = EffectiveAlign(f, cell);
  double innerLeft = box.left() + padding, innerWidth = std::max(box.width() - 2 * padding, 1.0);
  double extent;
  if (f.Wrap) {
    extent = box.height() - 2 * kCellVerticalPadding;
  } else {
    // What shows of the line: from where it is anchored to the far side of the room.
    const double middle = innerLeft + innerWidth / 2;
    extent = align == THAlign::Right    ? innerLeft + innerWidth - room.left()
             : align == THAlign::Center ? 2 * std::max(middle - room.left(), room.right() - middle)
                                        : room.right() - innerLeft;
  }
  const TTextBlock& block =
      layouts.Get(text, cell.Runs, f.Font, f.Wrap, f.NoBreak, f.Wrap ? innerWidth : 0, extent,
                  f.Wrap ? minSize : 0, align);
  double x = innerLeft;
  if (!f.Wrap) {
    if (align == THAlign::Right) x = innerLeft + innerWidth - block.Width;
    else if (align == THAlign::Center) x = innerLeft + (innerWidth - block.Width) / 2;
  }
  double y;
  switch (f.VAlign) {
    case TVAlign::Top: y = box.top() + kCellVerticalPadding; break;
    case TVAlign::Center: y = box.top() + (box.height() - block.Height) / 2; break;
    default: y = box.bottom() - block.Height - kCellVerticalPadding; break;
  }
  p.setPen(Rgb(f.Font.Color));
  // Most texts lie well inside their room: only one that reaches its edge is clipped, as clipping every
  // text costs a saved and restored painter state, which a PDF page writes out in full each time.
  const QRectF clip = f.Wrap ? box : room;
  bool inside = true;
  for (int i = 0; i < block.Layout->lineCount() && inside; ++i) {
    const QTextLine line = block.Layout->lineAt(i);
    const QRectF ink(x + line.x() - 1, y + line.y(), line.naturalTextWidth() + 2, line.height());
    inside = clip.contains(ink);
  }
  if (inside) {
    block.Layout->draw(&p, QPointF(x, y));
    return;
  }
  p.save();
  p.setClipRect(clip, Qt::IntersectClip);
  block.Layout->draw(&p, QPointF(x, y));
  p.restore();
}

// A header or footer text as runs, its codes replaced.
struct HeaderContext {
  int Page, Pages;
  std::string Date, Time, Sheet, File;
  std::string FontName;
};

std::vector<TTextRun> HeaderRuns(const std::string& text, const HeaderContext& ctx, bool& hasPicture) {
  std::vector<TTextRun> runs;
  TFontSpec font;
  font.Name = ctx.FontName;
  font.Size = kHeaderFontSize;
  std::string current;
  auto flush = [&] {
    if (!current.empty()) runs.push_back({current, font});
    current.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '&' || i + 1 >= text.size()) {
      current += c;
      continue;
    }
    char code = text[++i];
    switch (code) {
      case '&': current += '&'; break;
      case 'P': current += std::to_string(ctx.Page); break;
      case 'N': current += std::to_string(ctx.Pages); break;
      case 'D': current += ctx.Date; break;
      case 'T': current += ctx.Time; break;
      case 'A': current += ctx.Sheet; break;
      case 'F': current += ctx.File; break;
      case 'G': hasPicture = true; break;
      case 'B': flush(); font.Bold = !font.Bold; break;
      case 'I': flush(); font.Italic = !font.Italic; break;
      case 'U': flush(); font.Underline = !font.Underline; break;
      case 'L': case 'C': case 'R': case 'S': case 'X': case 'Y': case 'E': case 'Z': break;
      case 'K': i = std::min(text.size() - 1, i + 6); break;
      case '"': {
        flush();
        size_t end = text.find('"', i + 1);
        std::string fontSpec = text.substr(i + 1, (end == std::string::npos ? text.size() : end) - i - 1);
        auto comma = fontSpec.find(',');
        std::string name = fontSpec.substr(0, comma);
        if (!name.empty() && name != "-") font.Name = name;
        std::string style = comma == std::string::npos ? "" : fontSpec.substr(comma + 1);
        font.Bold = style.find("Bold") != std::string::npos || style.find("Negrito") != std::string::npos;
        font.Italic = style.find("Italic") != std::string::npos || style.find("Itálico") != std::string::npos;
        i = end == std::string::npos ? text.size() : end;
        break;
      }
      default:
        if (std::isdigit(static_cast<unsigned char>(code))) {
          flush();
          size_t j = i;
          while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
          font.Size = std::stod(text.substr(i, j - i));
          i = j - 1;
        } else {
          current += '&';
          current += code;
        }
    }
  }
  flush();
  return runs;
}

std::string FormatAt(vexo::xml::TDateTime value, const char* format) { return FormatValue(TVariant::Date(value), format); }

}  // namespace

// ---- the source -----------------------------------------------------------------------------------------

TPrintSource::TPrintSource(std::shared_ptr<TWorkbook> workbook) : FWorkbook(std::move(workbook)) {}

TPrintSource::TPrintSource(TReportEngine engine, std::shared_ptr<const TTemplate> aTemplate, std::string table,
                           std::shared_ptr<const TTemplate> headerFooter)
    : FEngine(std::move(engine)),
      FTable(std::move(table)),
      FHeaderFooter(std::move(headerFooter)),
      FTemplate(std::move(aTemplate)) {
  const auto records = FEngine.Table(FTable);
  FRecords = records ? records->RowCount() : 0;
  // A row that takes its height from its texts may lay one record out on more pages than another.
  for (const auto& row : FTemplate->Workbook.Sheets.front().Rows)
    for (const auto& cell : row.Cells) {
      auto mentions = [](const std::string& text) { return text.find("row height") != std::string::npos; };
      if (cell.Value.IsText() && mentions(cell.Value.Text())) FUniform = false;
      for (const auto& run : cell.Runs)
        if (mentions(run.Text)) FUniform = false;
    }
}

int TPrintSource::PartCount() const { return FWorkbook ? 1 : FRecords; }

bool TPrintSource::UniformParts() const { return FUniform; }

std::shared_ptr<const TWorkbook> TPrintSource::Part(int index) const {
  if (FWorkbook) return FWorkbook;
  std::shared_ptr<const TTemplate> aTemplate;
  {
    std::lock_guard lock(FMutex);
    aTemplate = FTemplate;
  }
  auto book = std::make_shared<TWorkbook>(FEngine.RunRecord(*aTemplate, FTable, index));
  if (FHeaderFooter) AplicarCabecalhoRodape(*book, *FHeaderFooter);
  return book;
}

void TPrintSource::SetPrintOption(bool TPageSetup::*option, bool value) {
  if (FWorkbook) {
    if (!FWorkbook->Sheets.empty()) FWorkbook->Sheet(FWorkbook->ActiveSheet).PageSetup.*option = value;
    return;
  }
  std::lock_guard lock(FMutex);
  auto changed = std::make_shared<TTemplate>(*FTemplate);
  changed->Workbook.Sheets.front().PageSetup.*option = value;
  FTemplate = std::move(changed);
}

// ---- the document ---------------------------------------------------------------------------------------

TPrintDocument::TPrintDocument(std::shared_ptr<TWorkbook> workbook, vexo::xml::TDateTime printedAt, bool allSheets,
                               std::string fileName)
    : TPrintDocument(std::make_shared<const TPrintSource>(std::move(workbook)), printedAt, allSheets,
                     std::move(fileName)) {}

TPrintDocument::TPrintDocument(std::shared_ptr<const TPrintSource> source, vexo::xml::TDateTime printedAt,
                               bool allSheets, std::string fileName)
    : FSource(std::move(source)),
      FPrintedAt(printedAt),
      FFileName(std::move(fileName)),
      FAllSheets(allSheets),
      FLayouts(std::make_unique<TLayoutCache>()) {
  const int parts = FSource->PartCount();
  if (parts == 0) return;
  auto first = PartOf(0);
  auto paper = [](const TPageSetup& setup) {
    auto [w, h] = setup.PaperSizePoints();
    return TPaper{setup.PaperSize, setup.Orientation, QSizeF(w, h)};
  };
  if (FSource->ByRecord()) FPapers.push_back(paper(first->Book->Sheets.front().PageSetup));
  else
    for (const TPage& page : first->Pages) FPapers.push_back(paper(first->Book->Sheets[page.Sheet].PageSetup));
  if (FSource->UniformParts()) {
    FPagesPerPart = static_cast<int>(first->Pages.size());
    FPageCount = FPagesPerPart * parts;
    return;
  }
  // Counting the pages of each record means laying each out once, without drawing it.
  FPartStarts.push_back(0);
  for (int p = 0; p < parts; ++p)
    FPartStarts.push_back(FPartStarts.back() + static_cast<int>((p == 0 ? first : LayOut(p))->Pages.size()));
  FPageCount = FPartStarts.back();
}

TPrintDocument::TPrintDocument(const TPrintDocument& other, TForkTag)
    : FSource(other.FSource),
      FPrintedAt(other.FPrintedAt),
      FFileName(other.FFileName),
      FAllSheets(other.FAllSheets),
      FPageCount(other.FPageCount),
      FPartStarts(other.FPartStarts),
      FPagesPerPart(other.FPagesPerPart),
      FPapers(other.FPapers),
      FLayouts(std::make_unique<TLayoutCache>()) {}

TPrintDocument::~TPrintDocument() = default;

std::shared_ptr<const TPrintDocument::TPart> TPrintDocument::LayOut(int index) const {
  auto part = std::make_shared<TPart>();
  part->Index = index;
  part->Book = FSource->Part(index);
  const TWorkbook& book = *part->Book;
  const int sheets = static_cast<int>(book.Sheets.size());
  part->MergeIndex.resize(sheets);
  for (int s = 0; s < sheets; ++s) {
    const TSheet& sheet = book.Sheets[s];
    auto& merges = part->MergeIndex[s];
    for (int m = 0; m < static_cast<int>(sheet.Merges.size()); ++m) {
      const TRange& r = sheet.Merges[m];
      for (int row = r.Row1; row <= r.Row2; ++row)
        for (int col = r.Col1; col <= r.Col2; ++col) merges.emplace_back(row * kKeyStride + col, m);
    }
    std::sort(merges.begin(), merges.end());
  }
  for (int s = 0; s < sheets; ++s) {
    if (FAllSheets ? !book.Sheets[s].Visible : s != book.ActiveSheet) continue;
    auto pages = TPaginator::Paginate(book, s);
    part->Pages.insert(part->Pages.end(), pages.begin(), pages.end());
  }
  return part;
}

std::shared_ptr<const TPrintDocument::TPart> TPrintDocument::PartOf(int index) const {
  if (!FLastPart || FLastPart->Index != index) FLastPart = LayOut(index);
  return FLastPart;
}

std::pair<int, int> TPrintDocument::Locate(int index) const {
  if (index < 0 || index >= FPageCount) throw std::out_of_range("TPrintDocument: página " + std::to_string(index));
  if (FPartStarts.empty()) return {index / FPagesPerPart, index % FPagesPerPart};
  const int part = static_cast<int>(std::upper_bound(FPartStarts.begin(), FPartStarts.end(), index) - FPartStarts.begin()) - 1;
  return {part, index - FPartStarts[part]};
}

int TPrintDocument::TPart::MergeAt(int sheet, int row, int col) const {
  const auto& index = MergeIndex[sheet];
  long long key = row * kKeyStride + col;
  auto it = std::lower_bound(index.begin(), index.end(), std::make_pair(key, -1));
  return it != index.end() && it->first == key ? it->second : -1;
}

TPage TPrintDocument::Page(int index) const {
  auto [part, local] = Locate(index);
  return PartOf(part)->Pages.at(local);
}

const TPrintDocument::TPaper& TPrintDocument::PaperOf(int index) const {
  Locate(index);
  return FSource->ByRecord() ? FPapers.front() : FPapers.at(index);
}

QSizeF TPrintDocument::PageSize(int index) const { return PaperOf(index).Size; }

void TPrintDocument::DrawPage(QPainter& painter, int index) const {
  auto [partIndex, local] = Locate(index);
  const auto part = PartOf(partIndex);
  const TPage& page = part->Pages.at(local);
  painter.save();
  DrawCells(painter, *part, page);
  painter.restore();
  painter.save();
  DrawHeaderFooter(painter, *part, page, index);
  painter.restore();
}

void TPrintDocument::DrawCells(QPainter& p, const TPart& part, const TPage& page) const {
  const TWorkbook& book = *part.Book;
  const TSheet& sheet = book.Sheets[page.Sheet];
  const TPageSetup& setup = sheet.PageSetup;
  const double s = page.Scale;
  const double minSize = kMinimumPrintedSize / s;
  auto [pw, ph] = setup.PaperSizePoints();
  const double L = setup.Margins.Left * 72, R = setup.Margins.Right * 72;
  const double T = setup.Margins.Top * 72, B = setup.Margins.Bottom * 72;
  const double W = pw - L - R, H = ph - T - B;
  const bool headings = setup.PrintHeadings;
  const double hw = headings ? kHeadingWidth : 0, hh = headings ? kHeadingHeight : 0;

  const int nr = static_cast<int>(page.Rows.size()), nc = static_cast<int>(page.Columns.size());
  std::vector<double> colX(nc + 1, hw), rowY(nr + 1, hh);
  for (int j = 0; j < nc; ++j) colX[j + 1] = colX[j] + sheet.ColumnWidthPoints(page.Columns[j]);
  for (int i = 0; i < nr; ++i) rowY[i + 1] = rowY[i] + sheet.RowHeight(page.Rows[i]);
  std::unordered_map<int, int> colAt;
  for (int j = 0; j < nc; ++j) colAt[page.Columns[j]] = j;

  double x0 = L, y0 = T;
  if (setup.CenterHorizontally && colX[nc] * s < W) x0 += (W - colX[nc] * s) / 2;
  if (setup.CenterVertically && rowY[nr] * s < H) y0 += (H - rowY[nr] * s) / 2;
  p.translate(x0, y0);
  p.scale(s, s);
  p.setClipRect(QRectF((L - x0) / s, (T - y0) / s, W / s, H / s));
  p.setRenderHint(QPainter::Antialiasing, false);

  auto cellRect = [&](int i, int j) { return QRectF(colX[j], rowY[i], colX[j + 1] - colX[j], rowY[i + 1] - rowY[i]); };

  // Merged ranges as they show on this page: the union of their cells here.
  struct MergeOnPage {
    int Merge;
    QRectF Rect;
    int TopRow, LeftCol;  // indexes on the page of the first printed row and column
  };
  std::unordered_map<int, int> mergeSlot;
  std::vector<MergeOnPage> merges;
  // The merge that holds each cell of the page (row by row), or -1.
  std::vector<int> mergeOf(static_cast<size_t>(nr) * nc);
  auto merged = [&](int i, int j) { return mergeOf[static_cast<size_t>(i) * nc + j] >= 0; };
  for (int i = 0; i < nr; ++i)
    for (int j = 0; j < nc; ++j) {
      int m = mergeOf[static_cast<size_t>(i) * nc + j] = part.MergeAt(page.Sheet, page.Rows[i], page.Columns[j]);
      if (m < 0) continue;
      // A range repeated atop the page and met again below counts as two pieces.
      int key = m * 2 + (i < page.RepeatedRows ? 1 : 0);
      auto it = mergeSlot.find(key);
      if (it == mergeSlot.end()) {
        mergeSlot[key] = static_cast<int>(merges.size());
        merges.push_back({m, cellRect(i, j), i, j});
      } else {
        merges[it->second].Rect = merges[it->second].Rect.united(cellRect(i, j));
      }
    }

  if (setup.PrintGridLines) {
    QPen pen(Rgb(kGridColor));
    pen.setWidthF(0.5);
    p.setPen(pen);
    std::vector<QLineF> grid;
    for (int j = 0; j <= nc; ++j) grid.emplace_back(QPointF(colX[j], rowY[0]), QPointF(colX[j], rowY[nr]));
    for (int i = 0; i <= nr; ++i) grid.emplace_back(QPointF(colX[0], rowY[i]), QPointF(colX[nc], rowY[i]));
    p.drawLines(grid.data(), static_cast<int>(grid.size()));
  }

  // Fills, then borders, then texts, so a neighbour's fill never hides a border or a text.
  TBoxes boxes;
  for (int i = 0; i < nr; ++i)
    for (int j = 0; j < nc; ++j) {
      if (merged(i, j)) continue;
      const TCellFormat& f = book.Format(sheet.FormatAt(page.Rows[i], page.Columns[j]));
      if (f.Fill) boxes.Fill(*f.Fill, cellRect(i, j));
      boxes.Box(f, cellRect(i, j));
    }
  for (const auto& m : merges) {
    const TRange& r = sheet.Merges[m.Merge];
    const TCellFormat& f = book.Format(sheet.FormatAt(r.Row1, r.Col1));
    if (f.Fill) boxes.Fill(*f.Fill, m.Rect);
    else if (setup.PrintGridLines) boxes.Fill(0xFFFFFF, m.Rect.adjusted(0.5, 0.5, -0.5, -0.5));
    boxes.Box(f, m.Rect);
  }
  boxes.DrawFills(p);
  boxes.DrawBorders(p);

  for (int i = 0; i < nr; ++i) {
    int row = page.Rows[i];
    for (int j = 0; j < nc; ++j) {
      int col = page.Columns[j];
      if (merged(i, j)) continue;
      const TCell* cell = sheet.FindCell(row, col);
      if (CellIsEmpty(cell)) continue;
      const TCellFormat& f = book.Format(cell->Format);
      QRectF box = cellRect(i, j), room = box;
      if (!f.Wrap) {
        THAlign align = EffectiveAlign(f, *cell);
        auto free = [&](int k) {
          int c = page.Columns[k];
          return !merged(i, k) && CellIsEmpty(sheet.FindCell(row, c));
        };
        if (align == THAlign::Left || align == THAlign::Center)
          for (int k = j + 1; k < nc && free(k); ++k) room.setRight(colX[k + 1]);
        if (align == THAlign::Right || align == THAlign::Center)
          for (int k = j - 1; k >= 0 && free(k); --k) room.setLeft(colX[k]);
      }
      DrawCellText(p, *FLayouts, *cell, f, box, room, sheet.CellPadding, minSize);
    }
  }
  for (const auto& m : merges) {
    const TRange& r = sheet.Merges[m.Merge];
    const TCell* cell = sheet.FindCell(r.Row1, r.Col1);
    if (CellIsEmpty(cell)) continue;
    DrawCellText(p, *FLayouts, *cell, book.Format(cell->Format), m.Rect, m.Rect, sheet.CellPadding, minSize);
  }

  if (headings) {
    TFontSpec font = book.Format(0).Font;
    QPen pen(Rgb(0x808080));
    pen.setWidthF(0.5);
    auto heading = [&](const QRectF& r, const std::string& text) {
      p.fillRect(r, Rgb(kHeadingFill));
      p.setPen(pen);
      p.drawRect(r);
      TTextBlock b = LayoutText(text, {}, font, false, r.width(), THAlign::Left);
      p.setPen(Qt::black);
      b.Layout->draw(&p, QPointF(r.left() + (r.width() - b.Width) / 2, r.top() + (r.height() - b.Height) / 2));
    };
    for (int j = 0; j < nc; ++j) heading(QRectF(colX[j], 0, colX[j + 1] - colX[j], hh), ColumnName(page.Columns[j]));
    for (int i = 0; i < nr; ++i) heading(QRectF(0, rowY[i], hw, rowY[i + 1] - rowY[i]), std::to_string(page.Rows[i] + 1));
    p.fillRect(QRectF(0, 0, hw, hh), Rgb(kHeadingFill));
  }
}

void TPrintDocument::DrawHeaderFooter(QPainter& p, const TPart& part, const TPage& page, int index) const {
  const TSheet& sheet = part.Book->Sheets[page.Sheet];
  const TPageSetup& setup = sheet.PageSetup;
  if (!setup.HasHeaderOrFooter()) return;
  auto [pw, ph] = setup.PaperSizePoints();
  const double L = setup.Margins.Left * 72, R = setup.Margins.Right * 72;
  const double W = pw - L - R;
  HeaderContext ctx{index + 1, PageCount(), FormatAt(FPrintedAt, "dd/mm/yyyy"), FormatAt(FPrintedAt, "hh:mm"),
                    sheet.Name, FFileName, part.Book->Format(0).Font.Name};

  auto drawBand = [&](const std::array<THeaderFooterSection, 3>& sections, bool header) {
    for (int k = 0; k < 3; ++k) {
      const THeaderFooterSection& section = sections[k];
      if (section.Empty()) continue;
      bool hasPicture = false;
      auto runs = HeaderRuns(section.Text, ctx, hasPicture);
      QImage picture;
      double iw = 0, ih = 0;
      if (!section.Image.empty() &&
          picture.loadFromData(reinterpret_cast<const uchar*>(section.Image.data()), static_cast<int>(section.Image.size()))) {
        iw = section.ImageWidth;
        ih = section.ImageHeight;
        double natW = picture.width() * 0.75, natH = picture.height() * 0.75;
        if (iw <= 0 && ih <= 0) {
          iw = natW;
          ih = natH;
        } else if (iw <= 0) {
          iw = natH > 0 ? natW * ih / natH : 0;
        } else if (ih <= 0) {
          ih = natW > 0 ? natH * iw / natW : 0;
        }
      }
      const double gap = iw > 0 && !runs.empty() ? 4 : 0;
      THAlign align = k == 0 ? THAlign::Left : k == 1 ? THAlign::Center : THAlign::Right;
      TTextBlock text;
      if (!runs.empty()) text = LayoutText({}, runs, runs.front().Font, true, std::max(W - iw - gap, 10.0), THAlign::Left);
      double groupWidth = iw + gap + text.Width;
      double height = std::max(ih, text.Height);
      double left = k == 0 ? L : k == 1 ? L + (W - groupWidth) / 2 : pw - R - groupWidth;
      double top = header ? setup.Margins.Header * 72 : ph - setup.Margins.Footer * 72 - height;
      if (iw > 0) p.drawImage(QRectF(left, top, iw, ih), picture);
      if (text.Layout) {
        // Lines of a right or centred section line up on that side of their block.
        for (int i = 0; i < text.Layout->lineCount(); ++i) {
          QTextLine line = text.Layout->lineAt(i);
          double x = align == THAlign::Right ? text.Width - line.naturalTextWidth()
                     : align == THAlign::Center ? (text.Width - line.naturalTextWidth()) / 2 : 0;
          line.setPosition(QPointF(x, line.position().y()));
        }
        p.setPen(Qt::black);
        text.Layout->draw(&p, QPointF(left + iw + gap, top + (height - text.Height) / 2));
      }
    }
  };
  drawBand(setup.Header, true);
  drawBand(setup.Footer, false);
}

QImage TPrintDocument::PagePicture(int index, double dpi) const {
  QSizeF size = PageSize(index);
  QImage image(std::max(1, static_cast<int>(std::lround(size.width() * dpi / 72))),
               std::max(1, static_cast<int>(std::lround(size.height() * dpi / 72))), QImage::Format_ARGB32_Premultiplied);
  image.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
  image.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
  image.fill(Qt::white);
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.scale(dpi / 72, dpi / 72);
  DrawPage(p, index);
  return image;
}

std::pair<int, int> TPrintDocument::JobRange(const TJobControl& control) const {
  int first = std::clamp(control.FirstPage, 0, PageCount());
  int count = control.PageCount < 0 ? PageCount() - first : std::min(control.PageCount, PageCount() - first);
  return {first, std::max(count, 0)};
}

namespace {

QPageLayout LayoutOf(int paperCode, TOrientation orientation) {
  auto [w, h] = TPageSetup::PaperPoints(paperCode);
  if (w == 0) std::tie(w, h) = TPageSetup::PaperPoints(9);
  return QPageLayout(QPageSize(QSizeF(w, h), QPageSize::Point),
                     orientation == TOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0));
}

// Qt's PDF writer takes two buffers of ten megabytes for each page it compresses. The allocator hands
// blocks of that size back to the system when they are freed, and the next page maps them again and
// touches them anew: a long job spent more time in that than in drawing its pages. From the first job on,
// the program keeps freed memory of up to 32 MB for reuse instead.
void KeepFreedMemoryForReuse() {
  static std::once_flag once;
  std::call_once(once, [] {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
  });
}

// Runs the pages of a job on a paged device whose painter is already begun.
template <class NewPage>
bool RunJob(const TPrintDocument& doc, QPainter& painter, int first, int count, const TJobControl& control,
            NewPage newPage) {
  KeepFreedMemoryForReuse();
  const double k = painter.device()->logicalDpiX() / 72.0;
  for (int n = 0; n < count; ++n) {
    if (control.Canceled && control.Canceled()) return false;
    if (n > 0) newPage(first + n);
    painter.save();
    painter.scale(k, painter.device()->logicalDpiY() / 72.0);
    doc.DrawPage(painter, first + n);
    painter.restore();
    if (control.Progress) control.Progress(n + 1, count);
  }
  return true;
}

}  // namespace

QPageLayout TPrintDocument::PageLayout(int index) const {
  const TPaper& paper = PaperOf(index);
  return LayoutOf(paper.Code, paper.Orientation);
}

namespace {

// A long PDF job is written in pieces of this many pages, each by one of several threads, and the pieces
// are joined in their order as they come: drawing and compressing the pages is what a long job spends its
// time on, and one writer does it one page at a time. A job of fewer than two pieces is written whole.
constexpr int kPagesPerPiece = 256;

int PdfWriters() { return static_cast<int>(std::min(4u, std::max(1u, std::thread::hardware_concurrency()))); }

}  // namespace

bool TPrintDocument::WritePdf(QIODevice& device, int first, int count, const TJobControl& control,
                              const std::string& fileName) const {
  QPdfWriter writer(&device);
  writer.setCreator(QStringLiteral("QuelvarTISS"));
  writer.setResolution(1200);
  writer.setPageLayout(count > 0 ? PageLayout(first) : LayoutOf(9, TOrientation::Portrait));
  QPainter painter;
  if (!painter.begin(&writer)) throw EReportOutputError("Não foi possível criar o arquivo \"" + fileName + "\"");
  const bool done = RunJob(*this, painter, first, count, control, [&](int index) {
    writer.setPageLayout(PageLayout(index));
    writer.newPage();
  });
  painter.end();
  return done;
}

bool TPrintDocument::WritePdfInPieces(QIODevice& device, int first, int count, const TJobControl& control,
                                      const std::string& fileName, int writers) const {
  const int pieces = (count + kPagesPerPiece - 1) / kPagesPerPiece;
  // The pieces written ahead of the one being joined are bounded, and so is the memory they hold.
  const int ahead = 2 * writers;
  std::mutex mutex;
  std::condition_variable changed;
  int next = 0, joined = 0;
  std::map<int, QByteArray> written;
  std::exception_ptr error;
  std::atomic<bool> stop = false;
  TJobControl pieceControl;
  pieceControl.Canceled = [&] { return stop.load(); };

  auto write = [&] {
    const TPrintDocument doc(*this, TForkTag{});
    for (;;) {
      int piece;
      {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return stop || next >= pieces || next < joined + ahead; });
        if (stop || next >= pieces) return;
        piece = next++;
      }
      const int from = first + piece * kPagesPerPiece;
      QBuffer buffer;
      buffer.open(QIODevice::WriteOnly);
      try {
        if (!doc.WritePdf(buffer, from, std::min(kPagesPerPiece, first + count - from), pieceControl, fileName)) return;
      } catch (...) {
        std::lock_guard lock(mutex);
        if (!error) error = std::current_exception();
        stop = true;
        changed.notify_all();
        return;
      }
      std::lock_guard lock(mutex);
      written.emplace(piece, buffer.buffer());
      changed.notify_all();
    }
  };
  std::vector<std::thread> threads;
  auto finish = [&] {
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    changed.notify_all();
    for (auto& t : threads) t.join();
    threads.clear();
  };
  try {
    for (int w = 0; w < writers; ++w) threads.emplace_back(write);
    TPdfJoiner joiner(device);
    for (int piece = 0; piece < pieces; ++piece) {
      QByteArray bytes;
      bool canceled = false;
      {
        // A cancel is heard while the piece is being written, not only once it is done.
        std::unique_lock lock(mutex);
        while (!error && written.count(piece) == 0 && !canceled)
          if (!changed.wait_for(lock, std::chrono::milliseconds(50), [&] { return error || written.count(piece) > 0; })) {
            lock.unlock();
            canceled = control.Canceled && control.Canceled();
            lock.lock();
          }
        if (error) break;
        if (!canceled) {
          auto it = written.find(piece);
          bytes = std::move(it->second);
          written.erase(it);
        }
      }
      if (canceled || (control.Canceled && control.Canceled())) {
        finish();
        return false;
      }
      joiner.Append(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
      {
        std::lock_guard lock(mutex);
        ++joined;
      }
      changed.notify_all();
      const int pages = std::min(kPagesPerPiece, count - piece * kPagesPerPiece);
      if (control.Progress)
        for (int n = 1; n <= pages; ++n) control.Progress(piece * kPagesPerPiece + n, count);
    }
    finish();
    if (error) std::rethrow_exception(error);
    joiner.Finish();
  } catch (...) {
    finish();
    throw;
  }
  return true;
}

bool TPrintDocument::ExportToPdf(const std::string& fileName, const TJobControl& control) const {
  auto [first, count] = JobRange(control);
  // The pages go to a file beside the target, which takes its place only once it is complete: a cancel
  // or a failure never leaves half a PDF, nor harms a file that was there.
  const std::unique_ptr<TReplacementFile> out = CriarArquivoSaida(fileName);
  const std::unique_ptr<QIODevice> device = DispositivoSaida(*out);
  // A write that failed (a full disk) ends the job at the next page: the rest could not be written either.
  TJobControl job = control;
  job.Canceled = [&] { return out->Failed() || (control.Canceled && control.Canceled()); };
  const int writers = PdfWriters();
  const bool done = count >= 2 * kPagesPerPiece && writers > 1
                        ? WritePdfInPieces(*device, first, count, job, fileName, writers)
                        : WritePdf(*device, first, count, job, fileName);
  if (!done && !out->Failed()) return false;
  ConcluirArquivoSaida(*out, fileName);
  return true;
}

bool TPrintDocument::Print(QPrinter& printer, const TJobControl& control) const {
  auto [first, count] = JobRange(control);
  if (count == 0) return true;
  printer.setFullPage(true);
  printer.setPageLayout(PageLayout(first));
  QPainter painter;
  if (!painter.begin(&printer)) throw EReportOutputError("Não foi possível iniciar a impressão");
  bool done = RunJob(*this, painter, first, count, control, [&](int index) {
    printer.setPageLayout(PageLayout(index));
    printer.newPage();
  });
  if (!done) printer.abort();
  painter.end();
  return done;
}

}  // namespace quelvar::report
