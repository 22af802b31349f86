#include <gtest/gtest.h>

#include "report/paginator.h"
#include "report_fixture.h"

namespace quelvar::report {
namespace {

// A sheet of `rows` rows of `height` points and `cols` columns of `width` characters, each cell
// holding a number.
TWorkbook Grid(int rows, int cols, double height = 15, double width = 10) {
  TWorkbook book;
  TSheet s;
  s.Name = "S";
  s.DefaultRowHeight = height;
  s.DefaultColumnWidth = width;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) s.SetValue(r, c, TVariant(r * 100 + c));
  book.Sheets.push_back(s);
  return book;
}

// Margins of half an inch all round; the printable A4 portrait area is then 523 x 770 points.
void HalfInch(TPageSetup& p) { p.Margins = {0.5, 0.5, 0.5, 0.5, 0.3, 0.3}; }

TEST(Paginator, RowsFillThePaperHeightAtTheScale) {
  struct Case {
    int rows;
    int scale;
    TOrientation orientation;
    size_t pages;
  } cases[] = {
      {51, 100, TOrientation::Portrait, 1},   // 51 x 15 = 765 <= 770
      {52, 100, TOrientation::Portrait, 2},
      {100, 100, TOrientation::Portrait, 2},
      {103, 100, TOrientation::Portrait, 3},
      {102, 50, TOrientation::Portrait, 1},   // 102 rows fit at half size
      {103, 50, TOrientation::Portrait, 2},
      {34, 100, TOrientation::Landscape, 1},  // (595 - 72) / 15 = 34.9 rows
      {35, 100, TOrientation::Landscape, 2},
  };
  for (const auto& c : cases) {
    TWorkbook book = Grid(c.rows, 2);
    HalfInch(book.Sheets[0].PageSetup);
    book.Sheets[0].PageSetup.Scale = c.scale;
    book.Sheets[0].PageSetup.Orientation = c.orientation;
    EXPECT_EQ(TPaginator::Paginate(book, 0).size(), c.pages) << c.rows << " rows at " << c.scale;
  }
}

TEST(Paginator, RepeatedRowsHeadEveryLaterPageAndTakeTheirRoom) {
  TWorkbook book = Grid(120, 2);
  HalfInch(book.Sheets[0].PageSetup);
  book.Sheets[0].PageSetup.RepeatRows = std::make_pair(0, 1);
  auto pages = TPaginator::Paginate(book, 0);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].RepeatedRows, 0);
  EXPECT_EQ(pages[0].Rows.size(), 51u);
  // Later pages: 2 heading rows + 49 body rows.
  EXPECT_EQ(pages[1].RepeatedRows, 2);
  EXPECT_EQ(pages[1].Rows, ([] {
              std::vector<int> rows{0, 1};
              for (int r = 51; r < 100; ++r) rows.push_back(r);
              return rows;
            }()));
  EXPECT_EQ(pages[2].Rows.front(), 0);
  EXPECT_EQ(pages[2].Rows[2], 100);
  EXPECT_EQ(pages[2].Rows.back(), 119);
}

TEST(Paginator, ColumnsTooWideRunDownThenAcrossOrFitToTheWidth) {
  // 42 columns of 12 characters (89 pixels, 66.75 points): 2803 points wide.
  TWorkbook book = Grid(60, 42, 15, 12);
  HalfInch(book.Sheets[0].PageSetup);
  auto pages = TPaginator::Paginate(book, 0);
  // 7 columns a page across (523 / 66.75), 6 strips; 2 pages down each.
  ASSERT_EQ(pages.size(), 12u);
  EXPECT_EQ(pages[0].Columns.front(), 0);
  EXPECT_EQ(pages[1].Columns.front(), 0);  // down first
  EXPECT_EQ(pages[1].Rows.front(), 51);
  EXPECT_EQ(pages[2].Columns.front(), 7);  // then across
  EXPECT_EQ(pages[0].Columns.size(), 7u);

  book.Sheets[0].PageSetup.FitToWidth = 1;
  pages = TPaginator::Paginate(book, 0);
  double scale = pages[0].Scale;
  EXPECT_NEAR(scale, 523.28 / 2803.5, 0.01);
  for (const auto& p : pages) EXPECT_EQ(p.Columns.size(), 42u);
  // At that scale a page holds 770 / 0.187 / 15 = 274 rows: all 60 on one page.
  EXPECT_EQ(pages.size(), 1u);

  // Fitting into two pages down too: 600 rows at the smaller of both scales.
  book = Grid(600, 42, 15, 12);
  HalfInch(book.Sheets[0].PageSetup);
  book.Sheets[0].PageSetup.FitToWidth = 1;
  book.Sheets[0].PageSetup.FitToHeight = 2;
  EXPECT_EQ(TPaginator::Paginate(book, 0).size(), 2u);
}

TEST(Paginator, ManualBreaksAndRangesKeptTogether) {
  TWorkbook book = Grid(60, 2);
  HalfInch(book.Sheets[0].PageSetup);
  book.Sheets[0].PageSetup.RowBreaks = {10, 20};
  auto pages = TPaginator::Paginate(book, 0);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[1].Rows.front(), 10);
  EXPECT_EQ(pages[2].Rows.front(), 20);
  EXPECT_EQ(pages[2].Rows.size(), 40u);

  // A range that would straddle the break moves whole to the next page; one taller than a page cannot
  // and is cut where the page ends.
  book.Sheets[0].PageSetup.RowBreaks.clear();
  book.Sheets[0].KeepTogether = {TRange{45, 0, 55, 1}};
  pages = TPaginator::Paginate(book, 0);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[1].Rows.front(), 45);
  book = Grid(200, 2);
  HalfInch(book.Sheets[0].PageSetup);
  book.Sheets[0].KeepTogether = {TRange{40, 0, 150, 1}};
  EXPECT_EQ(TPaginator::Paginate(book, 0)[1].Rows.front(), 51);
}

TEST(Paginator, PrintsThePrintAreaOrWhatShowsAndSkipsHiddenRows) {
  TWorkbook book = Grid(10, 3);
  TSheet& s = book.Sheets[0];
  s.Rows[3].Hidden = true;
  // A bordered empty cell far off prints; an empty cell in the default format does not.
  TCellFormat boxed;
  boxed.Bottom.Style = TBorderStyle::Thin;
  s.CellAt(14, 5).Format = book.AddFormat(boxed);
  s.CellAt(30, 9);
  auto page = TPaginator::Paginate(book, 0).front();
  EXPECT_EQ(page.Rows.size(), 14u);
  EXPECT_EQ(page.Columns.size(), 6u);
  s.PageSetup.PrintArea = TRange::Parse("B2:C5");
  page = TPaginator::Paginate(book, 0).front();
  EXPECT_EQ(page.Rows, (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(page.Columns, (std::vector<int>{1, 2}));
  // Nothing at all still gives a page to show.
  TWorkbook empty;
  empty.Sheets.emplace_back();
  EXPECT_EQ(TPaginator::Paginate(empty, 0).size(), 1u);
}

}  // namespace
}  // namespace quelvar::report
