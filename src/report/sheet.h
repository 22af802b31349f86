// The sheet model every report is made of: a workbook of sheets whose cells hold a value and a format
// (font, fill, borders, alignment, number format), with row heights, column widths, merged ranges and
// the page setup. Templates are read into it, the engine fills it, and the renderers draw only what it
// holds. Rows and columns are 0-based here; templates write them as "A1" references.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "report/variant.h"

namespace quelvar::report {

// A rectangle of cells, both corners included.
struct TRange {
  int Row1 = 0, Col1 = 0, Row2 = 0, Col2 = 0;

  bool Contains(int row, int col) const { return row >= Row1 && row <= Row2 && col >= Col1 && col <= Col2; }
  bool ContainsRows(const TRange& other) const { return other.Row1 >= Row1 && other.Row2 <= Row2; }
  bool IsSingleCell() const { return Row1 == Row2 && Col1 == Col2; }
  bool operator==(const TRange&) const = default;

  // "A1", "B2:AP9", or rows only ("3:4", "7"), which span every column (Col2 = kMaxColumn).
  // Throws EReportTemplateError for anything else.
  static TRange Parse(const std::string& text);
  std::string ToString() const;
};

constexpr int kMaxColumn = 16383;  // XFD
constexpr int kMaxRow = 1048575;

// "A" -> 0, "AP" -> 41; -1 when the text is not a column name.
int ColumnIndex(const std::string& letters);
std::string ColumnName(int col);

enum class THAlign { General, Left, Center, Right, Justify };
enum class TVAlign { Top, Center, Bottom };
enum class TBorderStyle { None, Hair, Dotted, Dashed, Thin, Medium, Thick, Double };

struct TBorder {
  TBorderStyle Style = TBorderStyle::None;
  uint32_t Color = 0x000000;  // RGB
  bool operator==(const TBorder&) const = default;
};

struct TFontSpec {
  std::string Name = "Liberation Sans";
  double Size = 10;  // points
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  uint32_t Color = 0x000000;  // RGB
  bool operator==(const TFontSpec&) const = default;
};

struct TCellFormat {
  TFontSpec Font;
  std::optional<uint32_t> Fill;  // solid background, RGB
  TBorder Left, Right, Top, Bottom;
  THAlign HAlign = THAlign::General;
  TVAlign VAlign = TVAlign::Bottom;
  bool Wrap = false;
  // A wrapped text that is one value (a number, a date, a code): it never breaks across lines. Too wide
  // for its box, it comes down in size as a long text does, and only then ends with "…".
  bool NoBreak = false;
  std::string NumberFormat = "General";
  bool operator==(const TCellFormat&) const = default;

  // Borders, fill or anything else that shows on paper without a value.
  bool IsVisibleWhenEmpty() const;
  std::string Key() const;
};

// A change of some properties of a format. Named formats of a template are patches: "OddColor" sets
// only the fill, "Date" only the number format, so either lays over whatever the cell already has.
struct TFormatPatch {
  std::optional<std::string> FontName;
  std::optional<double> FontSize;
  std::optional<bool> Bold, Italic, Underline;
  std::optional<uint32_t> FontColor;
  std::optional<std::optional<uint32_t>> Fill;  // an empty inner value clears the fill
  std::optional<TBorder> Left, Right, Top, Bottom;
  std::optional<THAlign> HAlign;
  std::optional<TVAlign> VAlign;
  std::optional<bool> Wrap;
  std::optional<bool> NoBreak;
  std::optional<std::string> NumberFormat;

  void Apply(TCellFormat& format) const;
  void ApplyToFont(TFontSpec& font) const;
  // Lays `over` on this patch: what `over` sets wins.
  void Merge(const TFormatPatch& over);
};

// A piece of a cell's text in its own font (a box that holds a small label and a larger value).
struct TTextRun {
  std::string Text;
  TFontSpec Font;
  // The piece is one value, kept on one line as TCellFormat::NoBreak keeps a cell's text.
  bool NoBreak = false;
  bool operator==(const TTextRun&) const = default;
};

struct TCell {
  TVariant Value;
  int Format = 0;  // index in the workbook's format list
  // When not empty, the cell's text is the concatenation of the runs' texts, each drawn in its font.
  std::vector<TTextRun> Runs;
};

struct TRowInfo {
  double Height = -1;  // points; -1 = the sheet's default height
  bool Hidden = false;
  std::vector<TCell> Cells;  // by column; a missing cell is empty in the row's default format
  int Format = -1;           // the format of cells the row does not hold; -1 = the workbook's default
};

struct TColumnInfo {
  double Width = -1;  // spreadsheet character units (as the spreadsheet shows them); -1 = default
  bool Hidden = false;
};

// Texts of a header or footer section use the spreadsheet codes &P (page), &N (pages), &D (date),
// &T (time), &A (sheet name), &F (file name), &B / &I / &U (bold, italic, underline on or off),
// &nn (font size), &G (the section's picture) and && (an ampersand); "\n" breaks the line.
struct THeaderFooterSection {
  std::string Text;
  std::string Image;  // PNG or JPEG bytes, drawn where &G stands
  double ImageWidth = 0, ImageHeight = 0;  // points; 0 = from the picture at 96 dpi
  bool Empty() const { return Text.empty() && Image.empty(); }
  bool operator==(const THeaderFooterSection&) const = default;
};

enum class TOrientation { Portrait, Landscape };

struct TMargins {  // inches, as the spreadsheet keeps them
  double Left = 0.7, Right = 0.7, Top = 0.75, Bottom = 0.75, Header = 0.3, Footer = 0.3;
  bool operator==(const TMargins&) const = default;
};

struct TPageSetup {
  int PaperSize = 9;  // spreadsheet paper codes: 1 Letter, 5 Legal, 8 A3, 9 A4, 11 A5
  TOrientation Orientation = TOrientation::Portrait;
  int Scale = 100;        // percent, 10 to 400; ignored when fitting
  int FitToWidth = 0;     // pages across; 0 = no fitting
  int FitToHeight = 0;    // pages down when fitting; 0 = as many as needed
  TMargins Margins;
  bool CenterHorizontally = false;
  bool CenterVertically = false;
  std::optional<TRange> PrintArea;
  std::optional<std::pair<int, int>> RepeatRows;  // first and last row printed atop every page
  bool PrintGridLines = false;
  bool PrintHeadings = false;
  std::set<int> RowBreaks;  // a new page starts at each of these rows
  std::array<THeaderFooterSection, 3> Header, Footer;  // left, centre, right

  // The paper in points, portrait; {0,0} for an unknown code.
  static std::pair<double, double> PaperPoints(int paperSize);
  // The paper as it lies, in points.
  std::pair<double, double> PaperSizePoints() const;
  bool HasHeaderOrFooter() const;
};

struct TSheet {
  std::string Name;
  bool Visible = true;
  double DefaultRowHeight = 12.75;  // points
  double DefaultColumnWidth = 8.43;  // character units
  // Room between a cell's left or right edge and its text on the printed page, in points.
  double CellPadding = 2.0;
  std::vector<TRowInfo> Rows;
  std::map<int, TColumnInfo> Columns;
  std::vector<TRange> Merges;
  std::optional<TRange> AutoFilter;
  // Row ranges that a page break must not split when the pages are laid out automatically.
  std::vector<TRange> KeepTogether;
  // Defined names of the sheet; in a template they mark bands ("__Table__") and rows to keep together
  // ("KeepRows_1_"). A filled sheet has none.
  std::map<std::string, TRange> Names;
  TPageSetup PageSetup;

  // The cell, or nullptr when the sheet holds none there.
  const TCell* FindCell(int row, int col) const;
  TCell& CellAt(int row, int col);  // created when missing
  void SetValue(int row, int col, TVariant value);
  TVariant Value(int row, int col) const;
  int FormatAt(int row, int col) const;  // the cell's format, or the row's, or 0

  double RowHeight(int row) const;      // points; 0 for a hidden row
  double ColumnWidth(int col) const;    // character units; 0 for a hidden column
  double ColumnWidthPoints(int col) const;
  int RowCount() const { return static_cast<int>(Rows.size()); }
  // The last column that holds a cell, or -1.
  int LastColumn() const;
  // The merged range that holds the cell, or nullptr (a plain scan; renderers index the merges).
  const TRange* MergeAt(int row, int col) const;
};

// Character units to points: a width w shows w digits of the default font plus the cell padding,
// (w * 7 + 5) pixels at 96 dpi.
double ColumnWidthToPoints(double width);

class TWorkbook {
public:
  TWorkbook();

  std::vector<TSheet> Sheets;
  int ActiveSheet = 0;

  const TCellFormat& Format(int index) const { return FFormats.at(index); }
  int FormatCount() const { return static_cast<int>(FFormats.size()); }
  // The index of a format equal to `format`, added when new. Index 0 is the default format.
  int AddFormat(const TCellFormat& format);
  void SetDefaultFormat(const TCellFormat& format);

  TSheet& Sheet(int index) { return Sheets.at(index); }
  const TSheet& Sheet(int index) const { return Sheets.at(index); }
  TSheet* FindSheet(const std::string& name);

private:
  std::vector<TCellFormat> FFormats;
  std::unordered_map<std::string, int> FIndex;
};

}  // namespace quelvar::report
