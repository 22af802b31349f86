#include "report/document.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include "report/arquivosaida.h"
#include "report/exceptions.h"
#include "report/numberformat.h"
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

void DrawBorder(QPainter& p, const TBorder& b, QPointF a, QPointF z) {
  if (b.Style == TBorderStyle::None) return;
  p.setPen(BorderPen(b));
  if (b.Style == TBorderStyle::Double) {
    // Two thin lines a point and a half apart, across the edge.
    QPointF d = a.y() == z.y() ? QPointF(0, 0.75) : QPointF(0.75, 0);
    p.drawLine(a - d, z - d);
    p.drawLine(a + d, z + d);
  } else {
    p.drawLine(a, z);
  }
}

void DrawBox(QPainter& p, const TCellFormat& f, const QRectF& r) {
  DrawBorder(p, f.Top, r.topLeft(), r.topRight());
  DrawBorder(p, f.Bottom, r.bottomLeft(), r.bottomRight());
  DrawBorder(p, f.Left, r.topLeft(), r.bottomLeft());
  DrawBorder(p, f.Right, r.topRight(), r.bottomRight());
}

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

// Draws a cell's text inside `cell` (its box), letting a one-line text run over `room` (the box widened
// over empty neighbours).
void DrawCellText(QPainter& p, const TCell& cell, const TCellFormat& f, const QRectF& box, const QRectF& room) {
  std::string text = cell.Runs.empty() ? FormatValue(cell.Value, f.NumberFormat) : std::string();
  if (cell.Runs.empty() && text.empty()) return;
  THAlign align = EffectiveAlign(f, cell);
  double innerLeft = box.left() + kCellPadding, innerWidth = std::max(box.width() - 2 * kCellPadding, 1.0);
  TTextBlock block = LayoutText(text, cell.Runs, f.Font, f.Wrap, innerWidth, f.Wrap ? align : THAlign::Left);
  double x = innerLeft;
  if (!f.Wrap) {
    if (align == THAlign::Right) x = innerLeft + innerWidth - block.Width;
    else if (align == THAlign::Center) x = innerLeft + (innerWidth - block.Width) / 2;
  }
  double y;
  switch (f.VAlign) {
    case TVAlign::Top: y = box.top() + 0.75; break;
    case TVAlign::Center: y = box.top() + (box.height() - block.Height) / 2; break;
    default: y = box.bottom() - block.Height - 0.75; break;
  }
  p.save();
  p.setClipRect(f.Wrap ? box : room, Qt::IntersectClip);
  p.setPen(Rgb(f.Font.Color));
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

TPrintDocument::TPrintDocument(std::shared_ptr<const TWorkbook> workbook, vexo::xml::TDateTime printedAt,
                               bool allSheets, std::string fileName)
    : FWorkbook(std::move(workbook)), FPrintedAt(printedAt), FFileName(std::move(fileName)) {
  const int sheets = static_cast<int>(FWorkbook->Sheets.size());
  FMergeIndex.resize(sheets);
  for (int s = 0; s < sheets; ++s) {
    const TSheet& sheet = FWorkbook->Sheets[s];
    auto& index = FMergeIndex[s];
    for (int m = 0; m < static_cast<int>(sheet.Merges.size()); ++m) {
      const TRange& r = sheet.Merges[m];
      for (int row = r.Row1; row <= r.Row2; ++row)
        for (int col = r.Col1; col <= r.Col2; ++col) index.emplace_back(row * kKeyStride + col, m);
    }
    std::sort(index.begin(), index.end());
  }
  for (int s = 0; s < sheets; ++s) {
    if (allSheets ? !FWorkbook->Sheets[s].Visible : s != FWorkbook->ActiveSheet) continue;
    auto pages = TPaginator::Paginate(*FWorkbook, s);
    FPages.insert(FPages.end(), pages.begin(), pages.end());
  }
}

int TPrintDocument::MergeAt(int sheet, int row, int col) const {
  const auto& index = FMergeIndex[sheet];
  long long key = row * kKeyStride + col;
  auto it = std::lower_bound(index.begin(), index.end(), std::make_pair(key, -1));
  return it != index.end() && it->first == key ? it->second : -1;
}

QSizeF TPrintDocument::PageSize(int index) const {
  auto [w, h] = FWorkbook->Sheets[FPages.at(index).Sheet].PageSetup.PaperSizePoints();
  return QSizeF(w, h);
}

void TPrintDocument::DrawPage(QPainter& painter, int index) const {
  const TPage& page = FPages.at(index);
  painter.save();
  DrawCells(painter, page);
  painter.restore();
  painter.save();
  DrawHeaderFooter(painter, index);
  painter.restore();
}

void TPrintDocument::DrawCells(QPainter& p, const TPage& page) const {
  const TWorkbook& book = *FWorkbook;
  const TSheet& sheet = book.Sheets[page.Sheet];
  const TPageSetup& setup = sheet.PageSetup;
  const double s = page.Scale;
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
  for (int i = 0; i < nr; ++i)
    for (int j = 0; j < nc; ++j) {
      int m = MergeAt(page.Sheet, page.Rows[i], page.Columns[j]);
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
    for (int j = 0; j <= nc; ++j) p.drawLine(QPointF(colX[j], rowY[0]), QPointF(colX[j], rowY[nr]));
    for (int i = 0; i <= nr; ++i) p.drawLine(QPointF(colX[0], rowY[i]), QPointF(colX[nc], rowY[i]));
  }

  // Fills, then borders, then texts, so a neighbour's fill never hides a border or a text.
  for (int i = 0; i < nr; ++i)
    for (int j = 0; j < nc; ++j) {
      if (MergeAt(page.Sheet, page.Rows[i], page.Columns[j]) >= 0) continue;
      const TCellFormat& f = book.Format(sheet.FormatAt(page.Rows[i], page.Columns[j]));
      if (f.Fill) p.fillRect(cellRect(i, j), Rgb(*f.Fill));
    }
  for (const auto& m : merges) {
    const TRange& r = sheet.Merges[m.Merge];
    const TCellFormat& f = book.Format(sheet.FormatAt(r.Row1, r.Col1));
    if (f.Fill) p.fillRect(m.Rect, Rgb(*f.Fill));
    else if (setup.PrintGridLines) p.fillRect(m.Rect.adjusted(0.5, 0.5, -0.5, -0.5), Qt::white);
  }
  for (int i = 0; i < nr; ++i)
    for (int j = 0; j < nc; ++j) {
      if (MergeAt(page.Sheet, page.Rows[i], page.Columns[j]) >= 0) continue;
      DrawBox(p, book.Format(sheet.FormatAt(page.Rows[i], page.Columns[j])), cellRect(i, j));
    }
  for (const auto& m : merges) {
    const TRange& r = sheet.Merges[m.Merge];
    DrawBox(p, book.Format(sheet.FormatAt(r.Row1, r.Col1)), m.Rect);
  }

  for (int i = 0; i < nr; ++i) {
    int row = page.Rows[i];
    for (int j = 0; j < nc; ++j) {
      int col = page.Columns[j];
      if (MergeAt(page.Sheet, row, col) >= 0) continue;
      const TCell* cell = sheet.FindCell(row, col);
      if (CellIsEmpty(cell)) continue;
      const TCellFormat& f = book.Format(cell->Format);
      QRectF box = cellRect(i, j), room = box;
      if (!f.Wrap) {
        THAlign align = EffectiveAlign(f, *cell);
        auto free = [&](int k) {
          int c = page.Columns[k];
          return MergeAt(page.Sheet, row, c) < 0 && CellIsEmpty(sheet.FindCell(row, c));
        };
        if (align == THAlign::Left || align == THAlign::Center)
          for (int k = j + 1; k < nc && free(k); ++k) room.setRight(colX[k + 1]);
        if (align == THAlign::Right || align == THAlign::Center)
          for (int k = j - 1; k >= 0 && free(k); --k) room.setLeft(colX[k]);
      }
      DrawCellText(p, *cell, f, box, room);
    }
  }
  for (const auto& m : merges) {
    const TRange& r = sheet.Merges[m.Merge];
    const TCell* cell = sheet.FindCell(r.Row1, r.Col1);
    if (CellIsEmpty(cell)) continue;
    DrawCellText(p, *cell, book.Format(cell->Format), m.Rect, m.Rect);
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

void TPrintDocument::DrawHeaderFooter(QPainter& p, int index) const {
  const TPage& page = FPages.at(index);
  const TSheet& sheet = FWorkbook->Sheets[page.Sheet];
  const TPageSetup& setup = sheet.PageSetup;
  if (!setup.HasHeaderOrFooter()) return;
  auto [pw, ph] = setup.PaperSizePoints();
  const double L = setup.Margins.Left * 72, R = setup.Margins.Right * 72;
  const double W = pw - L - R;
  HeaderContext ctx{index + 1, PageCount(), FormatAt(FPrintedAt, "dd/mm/yyyy"), FormatAt(FPrintedAt, "hh:mm"),
                    sheet.Name, FFileName, FWorkbook->Format(0).Font.Name};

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

QPageLayout LayoutOf(const TPageSetup& setup) {
  auto [w, h] = TPageSetup::PaperPoints(setup.PaperSize);
  if (w == 0) std::tie(w, h) = TPageSetup::PaperPoints(9);
  return QPageLayout(QPageSize(QSizeF(w, h), QPageSize::Point), 
                     setup.Orientation == TOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0));
}

// Runs the pages of a job on a paged device whose painter is already begun.
template <class NewPage>
bool RunJob(const TPrintDocument& doc, QPainter& painter, int first, int count, const TJobControl& control,
            NewPage newPage) {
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

bool TPrintDocument::ExportToPdf(const std::string& fileName, const TJobControl& control) const {
  auto [first, count] = JobRange(control);
  // The pages go to a file beside the target, which takes its place only once it is complete: a cancel
  // or a failure never leaves half a PDF, nor harms a file that was there.
  const std::unique_ptr<TReplacementFile> out = CriarArquivoSaida(fileName);
  const std::unique_ptr<QIODevice> device = DispositivoSaida(*out);
  // A write that failed (a full disk) ends the job at the next page: the rest could not be written either.
  TJobControl job = control;
  job.Canceled = [&] { return out->Failed() || (control.Canceled && control.Canceled()); };
  auto sheetOf = [&](int index) -> const TPageSetup& { return FWorkbook->Sheets[FPages.at(index).Sheet].PageSetup; };
  bool done = false;
  {
    QPdfWriter writer(device.get());
    writer.setCreator(QStringLiteral("QuelvarTISS"));
    writer.setResolution(1200);
    const TPageSetup& primeira =
        count > 0 ? sheetOf(first) : FWorkbook->Sheets.empty() ? TPageSetup() : FWorkbook->Sheets[0].PageSetup;
    writer.setPageLayout(LayoutOf(primeira));
    QPainter painter;
    if (!painter.begin(&writer)) throw EReportOutputError("Não foi possível criar o arquivo \"" + fileName + "\"");
    done = RunJob(*this, painter, first, count, job, [&](int index) {
      writer.setPageLayout(LayoutOf(sheetOf(index)));
      writer.newPage();
    });
    painter.end();
  }
  if (!done && !out->Failed()) return false;
  ConcluirArquivoSaida(*out, fileName);
  return true;
}

bool TPrintDocument::Print(QPrinter& printer, const TJobControl& control) const {
  auto [first, count] = JobRange(control);
  if (count == 0) return true;
  auto sheetOf = [&](int index) -> const TPageSetup& { return FWorkbook->Sheets[FPages.at(index).Sheet].PageSetup; };
  printer.setFullPage(true);
  printer.setPageLayout(LayoutOf(sheetOf(first)));
  QPainter painter;
  if (!painter.begin(&printer)) throw EReportOutputError("Não foi possível iniciar a impressão");
  bool done = RunJob(*this, painter, first, count, control, [&](int index) {
    printer.setPageLayout(LayoutOf(sheetOf(index)));
    printer.newPage();
  });
  if (!done) printer.abort();
  painter.end();
  return done;
}

}  // namespace quelvar::report
