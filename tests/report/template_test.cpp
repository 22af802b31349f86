/*
 * Checks how TTemplate::FromJson turns a JSON template into a workbook and its expressions, and
 * how TRange and the column helpers read spreadsheet references. One large template covers format
 * inheritance, range formats, boxes, merges, rich runs, names and page setup, and each part is
 * read back through the sheet's accessors. A list of malformed templates must each throw
 * EReportTemplateError. The API counts from zero while the JSON uses spreadsheet labels, so row
 * "2" is RowHeight(1) and cell C2 is FindCell(1, 2).
 */
#include <gtest/gtest.h>

#include "report/exceptions.h"
#include "report/template.h"
#include "report_fixture.h"

namespace quelvar::report {
namespace {

class Template : public test::ReportTest {};

TEST_F(Template, ReadsSheetsFormatsRangesAndPageSetup) {
  auto t = TTemplate::FromJson(R"({
    "defaultFormat": {"size": 9},
    "formats": {"Base": {"bold": true, "border": "thin"}, "Filho": {"format": "Base", "fill": "#102030", "numberFormat": "0.00"},
                "Valor": {"nobreak": true}},
    "expressions": {"E": "<#X>"},
    "sheets": [{"name": "Dados", "defaultRowHeight": 11, "defaultColumnWidth": 5,
      "columns": {"A": 10, "B:C": {"width": 3, "hidden": true}},
      "rows": {"2": 20, "4:5": {"height": 8}},
      "ranges": [{"range": "A1:C2", "format": "Filho"}, {"range": "B4:D6", "box": {"style": "medium", "color": "#FF0000"}, "merge": true}],
      "cells": {"A1": "texto", "B1": 12.5, "C2": {"value": "x", "italic": true, "align": "right", "valign": "center", "wrap": true},
                "A8": {"runs": [{"text": "rótulo\n", "size": 6}, {"text": "<#V>", "bold": true, "nobreak": true}]},
                "A9": {"format": "Valor", "runs": [{"text": "rótulo\n", "nobreak": false}, {"text": "<#V>"}]}},
      "names": {"__T__": "3:4", "KeepRows_1_": "A1:C9"},
      "autofilter": "A1:C2",
      "page": {"paper": "Letter", "orientation": "landscape", "scale": 60, "fitToWidth": 1,
               "margins": {"left": 0.2, "top": 0.4}, "centerHorizontally": true, "printArea": "A1:D9",
               "repeatRows": "2:3", "breakAfterRows": [5], "gridLines": true, "headings": true,
               "header": {"right": "Página &P"}, "footer": {"center": {"text": "&A"}}}}]})");
  ASSERT_EQ(t->Workbook.Sheets.size(), 1u);
  const TWorkbook& book = t->Workbook;
  const TSheet& s = book.Sheets[0];
  EXPECT_EQ(s.Name, "Dados");
  // Format 0 is the workbook default, taken from defaultFormat.
  EXPECT_EQ(book.Format(0).Font.Size, 9);
  EXPECT_EQ(s.ColumnWidth(0), 10);
  // Column B lies in "B:C", which is hidden, so its width reads 0 despite width 3; column D has no
  // entry and falls back to defaultColumnWidth 5.
  EXPECT_EQ(s.ColumnWidth(1), 0);  // hidden
  EXPECT_EQ(s.ColumnWidth(3), 5);
  EXPECT_EQ(s.RowHeight(1), 20);
  // Index 4 is row 5, inside the "4:5" entry; index 6 is row 7, which has no entry and gets
  // defaultRowHeight 11.
  EXPECT_EQ(s.RowHeight(4), 8);
  EXPECT_EQ(s.RowHeight(6), 11);

  // A1 lies in range A1:C2 with format Filho, which adds a fill and a number format to its parent
  // Base (bold, thin border); the size 9 comes from the default format.
  const TCellFormat& a1 = book.Format(s.FindCell(0, 0)->Format);
  EXPECT_TRUE(a1.Font.Bold);
  EXPECT_EQ(a1.Font.Size, 9);
  EXPECT_EQ(a1.Left.Style, TBorderStyle::Thin);
  EXPECT_EQ(*a1.Fill, 0x102030u);
  EXPECT_EQ(a1.NumberFormat, "0.00");
  EXPECT_EQ(s.Value(0, 0), TVariant("texto"));
  EXPECT_EQ(s.Value(0, 1), TVariant(12.5));
  const TCellFormat& c2 = book.Format(s.FindCell(1, 2)->Format);
  // C2's own italic, alignment and wrap are laid over the bold it gets from the range format.
  EXPECT_TRUE(c2.Font.Italic && c2.Font.Bold && c2.Wrap);
  EXPECT_EQ(c2.HAlign, THAlign::Right);
  EXPECT_EQ(c2.VAlign, TVAlign::Center);
  // A box draws the outline only.
  const TCellFormat& b4 = book.Format(s.FindCell(3, 1)->Format);
  EXPECT_EQ(b4.Top.Style, TBorderStyle::Medium);
  EXPECT_EQ(b4.Left.Color, 0xFF0000u);
  // B4 is the top-left corner of B4:D6, so its right edge stays None, and C5 at (4, 2) lies inside
  // the box and gets no top edge.
  EXPECT_EQ(b4.Right.Style, TBorderStyle::None);
  EXPECT_EQ(book.Format(s.FindCell(4, 2)->Format).Top.Style, TBorderStyle::None);
  // "merge": true on a range adds that range to the sheet's merges.
  EXPECT_EQ(s.Merges, (std::vector<TRange>{TRange::Parse("B4:D6")}));
  const TCell* a8 = s.FindCell(7, 0);
  ASSERT_EQ(a8->Runs.size(), 2u);
  EXPECT_EQ(a8->Runs[0].Font.Size, 6);
  EXPECT_TRUE(a8->Runs[1].Font.Bold);
  // A run without a size takes 9 from the default format, and the cell value is the runs' texts
  // joined in order.
  EXPECT_EQ(a8->Runs[1].Font.Size, 9);
  EXPECT_EQ(s.Value(7, 0), TVariant("rótulo\n<#V>"));
  // A value kept on one line: a run says so, or takes it from its cell's format.
  EXPECT_FALSE(a8->Runs[0].NoBreak);
  EXPECT_TRUE(a8->Runs[1].NoBreak);
  EXPECT_FALSE(book.Format(a8->Format).NoBreak);
  const TCell* a9 = s.FindCell(8, 0);
  // A9's format Valor sets nobreak, so its second run inherits it while the first run's explicit
  // false wins.
  EXPECT_TRUE(book.Format(a9->Format).NoBreak);
  EXPECT_FALSE(a9->Runs[0].NoBreak);
  EXPECT_TRUE(a9->Runs[1].NoBreak);

  // A row-only reference such as "3:4" covers zero-based rows 2 to 3 across every column up to
  // kMaxColumn.
  EXPECT_EQ(s.Names.at("__T__"), (TRange{2, 0, 3, kMaxColumn}));
  EXPECT_EQ(*s.AutoFilter, TRange::Parse("A1:C2"));
  const TPageSetup& p = s.PageSetup;
  // The paper name "Letter" maps to size code 1.
  EXPECT_EQ(p.PaperSize, 1);
  EXPECT_EQ(p.Orientation, TOrientation::Landscape);
  EXPECT_EQ(p.Scale, 60);
  EXPECT_EQ(p.FitToWidth, 1);
  EXPECT_DOUBLE_EQ(p.Margins.Left, 0.2);
  EXPECT_DOUBLE_EQ(p.Margins.Right, 0.7);  // untouched
  EXPECT_DOUBLE_EQ(p.Margins.Top, 0.4);
  EXPECT_TRUE(p.CenterHorizontally && p.PrintGridLines && p.PrintHeadings);
  EXPECT_EQ(*p.PrintArea, TRange::Parse("A1:D9"));
  // repeatRows "2:3" becomes the zero-based pair 1, 2, while breakAfterRows keeps its number as
  // given.
  EXPECT_EQ(*p.RepeatRows, std::make_pair(1, 2));
  EXPECT_EQ(p.RowBreaks, std::set<int>{5});
  // Header and footer each hold three parts: the right part is index 2 and the center part is
  // index 1.
  EXPECT_EQ(p.Header[2].Text, "Página &P");
  EXPECT_EQ(p.Footer[1].Text, "&A");
  EXPECT_EQ(t->Expressions.at("E"), "<#X>");
}

// Each text breaks one rule: not JSON, no sheets, an empty, slashed or repeated sheet name, a row
// 0 or digit-first cell, an unknown format, color or border, formats that name each other,
// overlapping merges, an unknown paper, a scale of 5, a negative margin, or a numeric column key.
TEST_F(Template, RejectsTemplatesOutOfShape) {
  const char* bad[] = {
      "not json",
      R"({"sheets": []})",
      R"({"sheets": [{"name": ""}]})",
      R"({"sheets": [{"name": "a/b"}]})",
      R"({"sheets": [{"name": "S"}, {"name": "S"}]})",
      R"({"sheets": [{"name": "S", "cells": {"A0": "x"}}]})",
      R"({"sheets": [{"name": "S", "cells": {"1A": "x"}}]})",
      R"({"sheets": [{"name": "S", "cells": {"A1": {"format": "Nenhum"}}}]})",
      R"({"sheets": [{"name": "S", "cells": {"A1": {"color": "vermelho"}}}]})",
      R"({"sheets": [{"name": "S", "cells": {"A1": {"border": "grossa"}}}]})",
      R"({"formats": {"A": {"format": "B"}, "B": {"format": "A"}}, "sheets": [{"name": "S"}]})",
      R"({"sheets": [{"name": "S", "merges": ["A1:B2", "B2:C3"]}]})",
      R"({"sheets": [{"name": "S", "page": {"paper": "A7"}}]})",
      R"({"sheets": [{"name": "S", "page": {"scale": 5}}]})",
      R"({"sheets": [{"name": "S", "page": {"margins": {"left": -1}}}]})",
      R"({"sheets": [{"name": "S", "columns": {"1": 3}}]})",
  };
  for (const char* json : bad) EXPECT_THROW(TTemplate::FromJson(json, "teste"), EReportTemplateError) << json;
}

TEST_F(Template, CellReferencesReadLikeTheSpreadsheets) {
  EXPECT_EQ(TRange::Parse("A1"), (TRange{0, 0, 0, 0}));
  // Dollar signs are ignored; AP is 1 × 26 + 16 = 42, so index 41, and row 8 is index 7.
  EXPECT_EQ(TRange::Parse("$AP$8"), (TRange{7, 41, 7, 41}));
  // Lowercase letters are accepted and reversed corners are put in order, giving rows 0 to 8 and
  // columns 0 to 2.
  EXPECT_EQ(TRange::Parse("c9:a1"), (TRange{0, 0, 8, 2}));
  EXPECT_EQ(TRange::Parse("3:4"), (TRange{2, 0, 3, kMaxColumn}));
  EXPECT_EQ(TRange::Parse("A8:J8").ToString(), "A8:J8");
  EXPECT_EQ(ColumnName(0), "A");
  EXPECT_EQ(ColumnName(26), "AA");
  EXPECT_EQ(ColumnName(41), "AP");
  // XFD is 24 × 676 + 6 × 26 + 4 = 16384, the last column; XFE is one past it and yields -1.
  EXPECT_EQ(ColumnIndex("XFD"), kMaxColumn);
  EXPECT_EQ(ColumnIndex("XFE"), -1);
  // A column without a row is refused, and so is a range with nothing after the colon.
  EXPECT_THROW(TRange::Parse("A"), EReportTemplateError);
  EXPECT_THROW(TRange::Parse("A1:"), EReportTemplateError);
}

}  // namespace
}  // namespace quelvar::report
