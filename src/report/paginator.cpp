/*
 * Cuts a sheet into printed pages. PrintRange finds what prints and EffectiveScale turns the page
 * setup into a scale. Paginate calls both, splits the range into column groups that fit the scaled
 * printable width and row groups that fit its height, and then crosses the two. PageStartRows runs
 * Paginate again and reads off the first non-repeated row of each later page in the first column
 * group.
 */
#include "report/paginator.h"

#include <algorithm>
#include <limits>

namespace quelvar::report {
namespace {

// The paper less its margins, in points.
struct Area {
  double Width, Height;  // printable, points
};

// Margins are in inches, hence the factor 72. Each side stays at least 36 points so later
// divisions by it never meet zero or a negative: paper 612 points wide with 0.75-inch side margins
// gives 612 − 108 = 504.
Area Printable(const TPageSetup& setup) {
  auto [pw, ph] = setup.PaperSizePoints();
  const auto& m = setup.Margins;
  return {std::max(pw - (m.Left + m.Right) * 72, 36.0), std::max(ph - (m.Top + m.Bottom) * 72, 36.0)};
}

}  // namespace

TRange TPaginator::PrintRange(const TWorkbook& workbook, const TSheet& sheet) {
  // Row2 and Col2 of -1 mean nothing was found; the range always starts at row 0, column 0, even
  // when the first used cell lies further down.
  TRange used{0, 0, -1, -1};
  // Visibility is looked up once per format, not once per cell.
  std::vector<bool> visible(workbook.FormatCount());
  for (int i = 0; i < workbook.FormatCount(); ++i) visible[i] = workbook.Format(i).IsVisibleWhenEmpty();
  for (int r = 0; r < sheet.RowCount(); ++r) {
    const auto& cells = sheet.Rows[r].Cells;
    for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
      const TCell& cell = cells[c];
      // A format index outside the workbook's formats counts as no format.
      bool shows = !cell.Value.IsEmpty() || !cell.Runs.empty() ||
                   (cell.Format >= 0 && cell.Format < workbook.FormatCount() && visible[cell.Format]);
      if (!shows) continue;
      used.Row2 = std::max(used.Row2, r);
      used.Col2 = std::max(used.Col2, c);
    }
  }
  // A merge widens the range even when its cells are empty, so the whole merged block prints.
  for (const auto& m : sheet.Merges) {
    used.Row2 = std::max(used.Row2, m.Row2);
    used.Col2 = std::max(used.Col2, m.Col2);
  }
  if (sheet.PageSetup.PrintArea) {
    TRange area = *sheet.PageSetup.PrintArea;
    // A print area that runs to kMaxColumn (whole rows chosen) is cut to columns 0 through the
    // last used one, or column 0 alone when none is used; any other print area replaces the used
    // range as it stands.
    if (area.Col2 == kMaxColumn) {
      area.Col1 = 0;
      area.Col2 = std::max(used.Col2, 0);
    }
    return area;
  }
  return used;
}

double TPaginator::EffectiveScale(const TWorkbook& workbook, const TSheet& sheet) {
  const TPageSetup& setup = sheet.PageSetup;
  // Without fitting, the percentage is clamped to 10..400, so 75 gives 0.75 and 500 gives 4.
  if (setup.FitToWidth <= 0 && setup.FitToHeight <= 0) return std::clamp(setup.Scale, 10, 400) / 100.0;
  TRange range = PrintRange(workbook, sheet);
  Area area = Printable(setup);
  double heading = setup.PrintHeadings ? 1 : 0;
  double width = heading * kHeadingWidth, height = heading * kHeadingHeight;
  for (int c = range.Col1; c <= range.Col2; ++c) width += sheet.ColumnWidthPoints(c);
  for (int r = range.Row1; r <= range.Row2; ++r) height += sheet.RowHeight(r);
  double scale = 1;
  // Fitting only shrinks, never enlarges: content 1008 points wide on 504 printable points with
  // FitToWidth 1 gives 0.5. The height test can only lower it further, and 0.1 is the floor.
  if (setup.FitToWidth > 0 && width > 0) scale = std::min(scale, area.Width * setup.FitToWidth / width);
  if (setup.FitToHeight > 0 && height > 0) scale = std::min(scale, area.Height * setup.FitToHeight / height);
  return std::max(scale, 0.1);
}

std::vector<TPage> TPaginator::Paginate(const TWorkbook& workbook, int sheetIndex) {
  const TSheet& sheet = workbook.Sheet(sheetIndex);
  const TPageSetup& setup = sheet.PageSetup;
  TRange range = PrintRange(workbook, sheet);
  double scale = EffectiveScale(workbook, sheet);
  Area area = Printable(setup);
  double heading = setup.PrintHeadings ? 1 : 0;
  // Room in unscaled points: 504 printable points at scale 0.5 hold 1008, less 27 for the row
  // numbers when headings print.
  double availW = area.Width / scale - heading * kHeadingWidth;
  double availH = area.Height / scale - heading * kHeadingHeight;

  std::vector<std::vector<int>> colPages;
  {
    std::vector<int> current;
    double used = 0;
    // Hidden columns (width 0) are skipped. A page always takes at least one column, even one
    // wider than the room; the 1e-6 absorbs rounding.
    for (int c = range.Col1; c <= range.Col2; ++c) {
      double w = sheet.ColumnWidthPoints(c);
      if (w <= 0) continue;
      if (!current.empty() && used + w > availW + 1e-6) {
        colPages.push_back(std::move(current));
        current.clear();
        used = 0;
      }
      current.push_back(c);
      used += w;
    }
    if (!current.empty()) colPages.push_back(std::move(current));
  }

  std::vector<int> repeat;
  double repeatHeight = 0;
  // Hidden repeated rows are left out of both the list and its height.
  if (setup.RepeatRows) {
    for (int r = setup.RepeatRows->first; r <= setup.RepeatRows->second; ++r) {
      if (sheet.RowHeight(r) <= 0) continue;
      repeat.push_back(r);
      repeatHeight += sheet.RowHeight(r);
    }
  }
  // A page that starts below the repeated rows prints them first.
  auto needsRepeat = [&](int firstRow) { return !repeat.empty() && firstRow > setup.RepeatRows->second; };

  std::vector<std::vector<int>> rowPages;
  {
    std::vector<int> visibleRows;
    for (int r = range.Row1; r <= range.Row2; ++r)
      if (sheet.RowHeight(r) > 0) visibleRows.push_back(r);
    size_t i = 0;
    while (i < visibleRows.size()) {
      int first = visibleRows[i];
      // A page that prints the repeated rows has their height less for its own rows.
      double room = availH - (needsRepeat(first) ? repeatHeight : 0);
      std::vector<int> page;
      double used = 0;
      while (i < visibleRows.size()) {
        int r = visibleRows[i];
        // A manual break starts a new page, except at a page's first row, which would leave a page
        // empty.
        if (!page.empty() && setup.RowBreaks.count(r)) break;
        double h = sheet.RowHeight(r);
        if (!page.empty() && used + h > room + 1e-6) {
          // Move a range that must stay whole to the next page when it fits there.
          int breakAt = r;
          for (const auto& keep : sheet.KeepTogether) {
            // A kept range counts only if it holds the overflowing row, starts after the page's
            // first row (so the page keeps at least one row) and starts before the current break.
            // Among the ranges that fit a fresh page, the earliest start wins.
            if (keep.Row1 > r || keep.Row2 < r || keep.Row1 <= first || keep.Row1 >= breakAt) continue;
            double keepHeight = 0;
            for (int k = keep.Row1; k <= keep.Row2; ++k) keepHeight += sheet.RowHeight(k);
            double fresh = availH - (needsRepeat(keep.Row1) ? repeatHeight : 0);
            if (keepHeight <= fresh + 1e-6) breakAt = keep.Row1;
          }
          // Rows from the break on are taken back off this page, and i steps back with them so
          // they open the next page.
          while (!page.empty() && page.back() >= breakAt) {
            page.pop_back();
            --i;
          }
          break;
        }
        page.push_back(r);
        used += h;
        ++i;
      }
      // Every row page holds at least one row, so rows.front() below is always valid.
      rowPages.push_back(std::move(page));
    }
  }

  std::vector<TPage> pages;
  // Row pages inside column groups: pages run down, then across.
  for (const auto& cols : colPages) {
    for (const auto& rows : rowPages) {
      TPage p;
      p.Sheet = sheetIndex;
      p.Scale = scale;
      p.Columns = cols;
      if (needsRepeat(rows.front())) {
        p.Rows = repeat;
        p.RepeatedRows = static_cast<int>(repeat.size());
      }
      p.Rows.insert(p.Rows.end(), rows.begin(), rows.end());
      pages.push_back(std::move(p));
    }
  }
  // No visible column or no visible row leaves a single page with no columns and no rows.
  if (pages.empty()) {
    TPage p;
    p.Sheet = sheetIndex;
    p.Scale = scale;
    pages.push_back(p);
  }
  return pages;
}

std::vector<int> TPaginator::PageStartRows(const TWorkbook& workbook, int sheetIndex) {
  std::vector<int> starts;
  auto pages = Paginate(workbook, sheetIndex);
  // An empty first page means nothing prints, so there are no starts.
  if (pages.empty() || pages.front().Columns.empty()) return starts;
  int firstColumn = pages.front().Columns.front();
  for (size_t i = 1; i < pages.size(); ++i) {
    const TPage& p = pages[i];
    // Only pages of the first column group count, and page 0 is skipped by starting at 1.
    if (p.Columns.front() != firstColumn || p.Rows.size() <= static_cast<size_t>(p.RepeatedRows)) continue;
    starts.push_back(p.Rows[p.RepeatedRows]);
  }
  return starts;
}

}  // namespace quelvar::report
