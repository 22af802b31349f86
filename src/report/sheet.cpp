/*
 * Parses A1-style references, converts column names, builds format keys, applies format patches,
 * gives paper sizes and looks up cells, rows, columns and merges. ParseCellRef and ParseRowNumber
 * feed TRange::Parse, which gives 0-based corners in order. The workbook stores each distinct
 * TCellFormat once: AddFormat keys formats by Key(), cells hold only an index, and the constructor
 * puts the default format at index 0, which SetDefaultFormat only ever replaces. TFormatPatch lays
 * only the properties it sets over a format or over another patch.
 */
#include "report/sheet.h"

#include <cmath>
#include <sstream>

#include "report/exceptions.h"

namespace quelvar::report {
namespace {

// Accepts an optional '$' before the letters and before the digits, and upper-cases the letters:
// "$ap$9" gives col 41 and row 8. It fails when there are no letters, no digits, a non-digit after
// the letters, a row of 0, or a column past kMaxColumn.
bool ParseCellRef(const std::string& text, int& row, int& col) {
  size_t i = 0;
  std::string letters;
  if (i < text.size() && text[i] == '$') ++i;
  while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])))
    letters += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i++])));
  if (i < text.size() && text[i] == '$') ++i;
  // The digits must follow the letters, so a bare column such as "B" is rejected here.
  if (letters.empty() || i >= text.size()) return false;
  long long r = 0;
  for (; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    r = r * 10 + (text[i] - '0');
    // Stops as soon as the number passes the last row, so a long string of digits can never
    // overflow r.
    if (r > kMaxRow + 1) return false;
  }
  col = ColumnIndex(letters);
  if (col < 0 || r < 1) return false;
  row = static_cast<int>(r - 1);
  return true;
}

bool ParseRowNumber(const std::string& text, int& row) {
  // At most seven digits, the length of kMaxRow + 1 (1048576). "3" gives 0-based row 2.
  if (text.empty() || text.size() > 7) return false;
  long long r = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    r = r * 10 + (c - '0');
  }
  if (r < 1 || r > kMaxRow + 1) return false;
  row = static_cast<int>(r - 1);
  return true;
}

std::string BorderKey(const TBorder& b) {
  // Style and colour joined as "style/color", so Key() tells apart borders that differ in either.
  return std::to_string(static_cast<int>(b.Style)) + "/" + std::to_string(b.Color);
}

}  // namespace

// Bijective base 26, where A is 1 and Z is 26. "AP" gives 1*26 + 16 = 42, then 41 after the -1.
// "XFD" gives 24*676 + 6*26 + 4 = 16384, which is kMaxColumn after the -1. A fourth letter is
// always past the limit, so the size check rejects it.
int ColumnIndex(const std::string& letters) {
  if (letters.empty() || letters.size() > 3) return -1;
  int col = 0;
  for (char c : letters) {
    char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (u < 'A' || u > 'Z') return -1;
    col = col * 26 + (u - 'A' + 1);
  }
  return col - 1 > kMaxColumn ? -1 : col - 1;
}

std::string ColumnName(int col) {
  std::string name;
  // The inverse of ColumnIndex, built right to left. Col 41 gives c = 42: (42-1)%26 = 15 is 'P',
  // then c = 41/26 = 1 gives 'A', which makes "AP". A negative col gives an empty string.
  for (int c = col + 1; c > 0; c = (c - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
  return name;
}

TRange TRange::Parse(const std::string& text) {
  auto colon = text.find(':');
  std::string a = text.substr(0, colon);
  std::string b = colon == std::string::npos ? a : text.substr(colon + 1);
  TRange r;
  // Row-only text is tried first: "3:4" gives rows 2..3 over every column. Text that fails this is
  // read again as cell references, and a single reference such as "A1" serves as both corners.
  if (ParseRowNumber(a, r.Row1) && ParseRowNumber(b, r.Row2)) {
    r.Col1 = 0;
    r.Col2 = kMaxColumn;
  } else if (!ParseCellRef(a, r.Row1, r.Col1) || !ParseCellRef(b, r.Row2, r.Col2)) {
    throw EReportTemplateError("Referência de célula inválida: \"" + text + "\"");
  }
  // Each axis is ordered on its own, so "C5:A1" gives the same range as "A1:C5".
  if (r.Row2 < r.Row1) std::swap(r.Row1, r.Row2);
  if (r.Col2 < r.Col1) std::swap(r.Col1, r.Col2);
  return r;
}

std::string TRange::ToString() const {
  // A range over every column prints as rows only, whether it was read as "3:4" or as "A3:XFD4",
  // so Parse reads the printed form back to the same range.
  if (Col1 == 0 && Col2 == kMaxColumn) return std::to_string(Row1 + 1) + ":" + std::to_string(Row2 + 1);
  std::string a = ColumnName(Col1) + std::to_string(Row1 + 1);
  if (IsSingleCell()) return a;
  return a + ":" + ColumnName(Col2) + std::to_string(Row2 + 1);
}

bool TCellFormat::IsVisibleWhenEmpty() const {
  // Font and alignment do not count, because without a value they draw nothing.
  return Fill.has_value() || Left.Style != TBorderStyle::None || Right.Style != TBorderStyle::None ||
         Top.Style != TBorderStyle::None || Bottom.Style != TBorderStyle::None;
}

// Writes every field into one string, so two formats have the same key exactly when their fields
// match. AddFormat uses this key to find an existing format.
std::string TCellFormat::Key() const {
  std::ostringstream k;
  // A missing fill is written as -1, which no RGB value cast to long long can equal. The bools
  // print as 0/1 and each alignment enum is a single digit, so the fields written without
  // separators still keep fixed widths.
  k << Font.Name << '|' << Font.Size << '|' << Font.Bold << Font.Italic << Font.Underline << '|' << Font.Color << '|'
    << (Fill ? static_cast<long long>(*Fill) : -1LL) << '|' << BorderKey(Left) << '|' << BorderKey(Right) << '|'
    << BorderKey(Top) << '|' << BorderKey(Bottom) << '|' << static_cast<int>(HAlign) << static_cast<int>(VAlign)
    << Wrap << NoBreak << '|' << NumberFormat;
  return k.str();
}

void TFormatPatch::ApplyToFont(TFontSpec& font) const {
  if (FontName) font.Name = *FontName;
  if (FontSize) font.Size = *FontSize;
  if (Bold) font.Bold = *Bold;
  if (Italic) font.Italic = *Italic;
  if (Underline) font.Underline = *Underline;
  if (FontColor) font.Color = *FontColor;
}

// Only properties the patch sets change f. A set Fill whose inner value is empty clears the fill
// instead of leaving it.
void TFormatPatch::Apply(TCellFormat& f) const {
  ApplyToFont(f.Font);
  if (Fill) f.Fill = *Fill;
  if (Left) f.Left = *Left;
  if (Right) f.Right = *Right;
  if (Top) f.Top = *Top;
  if (Bottom) f.Bottom = *Bottom;
  if (HAlign) f.HAlign = *HAlign;
  if (VAlign) f.VAlign = *VAlign;
  if (Wrap) f.Wrap = *Wrap;
  if (NoBreak) f.NoBreak = *NoBreak;
  if (NumberFormat) f.NumberFormat = *NumberFormat;
}

// Every property set in o replaces the one held here, and properties o leaves unset keep their
// current value. Layering patches in order therefore makes the last one win.
void TFormatPatch::Merge(const TFormatPatch& o) {
  if (o.FontName) FontName = o.FontName;
  if (o.FontSize) FontSize = o.FontSize;
  if (o.Bold) Bold = o.Bold;
  if (o.Italic) Italic = o.Italic;
  if (o.Underline) Underline = o.Underline;
  if (o.FontColor) FontColor = o.FontColor;
  if (o.Fill) Fill = o.Fill;
  if (o.Left) Left = o.Left;
  if (o.Right) Right = o.Right;
  if (o.Top) Top = o.Top;
  if (o.Bottom) Bottom = o.Bottom;
  if (o.HAlign) HAlign = o.HAlign;
  if (o.VAlign) VAlign = o.VAlign;
  if (o.Wrap) Wrap = o.Wrap;
  if (o.NoBreak) NoBreak = o.NoBreak;
  if (o.NumberFormat) NumberFormat = o.NumberFormat;
}

std::pair<double, double> TPageSetup::PaperPoints(int paperSize) {
  // Points per millimetre (72 points to the inch, 25.4 mm to the inch). A4, 210 x 297 mm, comes to
  // about 595.3 x 841.9 points, while Letter is 8.5 x 11 inches, or 612 x 792.
  constexpr double mm = 72.0 / 25.4;
  switch (paperSize) {
    case 1: return {612, 792};
    case 5: return {612, 1008};
    case 8: return {297 * mm, 420 * mm};
    case 9: return {210 * mm, 297 * mm};
    case 11: return {148 * mm, 210 * mm};
    default: return {0, 0};
  }
}

std::pair<double, double> TPageSetup::PaperSizePoints() const {
  auto p = PaperPoints(PaperSize);
  // An unknown paper code falls back to code 9, so callers always get a real size.
  if (p.first == 0) p = PaperPoints(9);
  if (Orientation == TOrientation::Landscape) std::swap(p.first, p.second);
  return p;
}

bool TPageSetup::HasHeaderOrFooter() const {
  for (const auto& s : Header)
    if (!s.Empty()) return true;
  for (const auto& s : Footer)
    if (!s.Empty()) return true;
  return false;
}

const TCell* TSheet::FindCell(int row, int col) const {
  // A negative row or column, or one past what the sheet holds, gives nullptr rather than an
  // exception.
  if (row < 0 || row >= static_cast<int>(Rows.size()) || col < 0) return nullptr;
  const auto& cells = Rows[row].Cells;
  return col < static_cast<int>(cells.size()) ? &cells[col] : nullptr;
}

TCell& TSheet::CellAt(int row, int col) {
  // Grows the rows and the row's cells up to the position asked for. New rows carry Format -1, so
  // cells added to them get format 0.
  if (row >= static_cast<int>(Rows.size())) Rows.resize(row + 1);
  auto& r = Rows[row];
  if (col >= static_cast<int>(r.Cells.size())) {
    // Cells added to fill the row take the row's format, or the default when the row has none, so
    // growing a row does not change how its missing cells look.
    int fmt = r.Format < 0 ? 0 : r.Format;
    size_t old = r.Cells.size();
    r.Cells.resize(col + 1);
    for (size_t i = old; i < r.Cells.size(); ++i) r.Cells[i].Format = fmt;
  }
  return r.Cells[col];
}

void TSheet::SetValue(int row, int col, TVariant value) { CellAt(row, col).Value = std::move(value); }

TVariant TSheet::Value(int row, int col) const {
  const TCell* c = FindCell(row, col);
  return c ? c->Value : TVariant();
}

int TSheet::FormatAt(int row, int col) const {
  if (const TCell* c = FindCell(row, col)) return c->Format;
  // A position the row does not hold takes the row's format, which matches the format CellAt gives
  // it when the cell is created.
  if (row >= 0 && row < static_cast<int>(Rows.size()) && Rows[row].Format >= 0) return Rows[row].Format;
  return 0;
}

double TSheet::RowHeight(int row) const {
  if (row >= 0 && row < static_cast<int>(Rows.size())) {
    const auto& r = Rows[row];
    // A hidden row measures 0 whatever height it sets. A row past the end of Rows, or one with
    // Height -1, takes the sheet default.
    if (r.Hidden) return 0;
    if (r.Height >= 0) return r.Height;
  }
  return DefaultRowHeight;
}

double TSheet::ColumnWidth(int col) const {
  auto it = Columns.find(col);
  if (it == Columns.end()) return DefaultColumnWidth;
  if (it->second.Hidden) return 0;
  // A column entry with Width -1 exists only to carry Hidden, so its width is the sheet default.
  return it->second.Width >= 0 ? it->second.Width : DefaultColumnWidth;
}

double TSheet::ColumnWidthPoints(int col) const { return ColumnWidthToPoints(ColumnWidth(col)); }

int TSheet::LastColumn() const {
  int last = -1;
  // Rows only hold cells up to their last one, so the longest row gives the last column. An empty
  // sheet gives -1.
  for (const auto& r : Rows) last = std::max(last, static_cast<int>(r.Cells.size()) - 1);
  return last;
}

const TRange* TSheet::MergeAt(int row, int col) const {
  // Returns the first merge that holds the cell. The template reader rejects overlapping merges,
  // so in a sheet it read only one merge can match.
  for (const auto& m : Merges)
    if (m.Contains(row, col)) return &m;
  return nullptr;
}

double ColumnWidthToPoints(double width) {
  if (width <= 0) return 0;
  // Widths below one character scale at 12 pixels per unit with no padding. Otherwise the width is
  // 7 pixels per unit plus 5 pixels of padding. The default 8.43 gives round(59.01) + 5 = 64
  // pixels, and 0.75 points per pixel makes that 48 points.
  double pixels = width < 1 ? std::round(width * 12) : std::round(width * 7) + 5;
  return pixels * 0.75;
}

// Puts the default format at index 0. Every cell and row with format 0, and every cell the sheet
// does not hold, relies on this entry existing.
TWorkbook::TWorkbook() { AddFormat(TCellFormat()); }

int TWorkbook::AddFormat(const TCellFormat& format) {
  std::string key = format.Key();
  auto it = FIndex.find(key);
  // An equal format returns the index it already has, so formats never repeat in FFormats.
  if (it != FIndex.end()) return it->second;
  FFormats.push_back(format);
  int index = static_cast<int>(FFormats.size()) - 1;
  FIndex.emplace(std::move(key), index);
  return index;
}

void TWorkbook::SetDefaultFormat(const TCellFormat& format) {
  // Re-keys index 0. If the new default equals another stored format, the key then points at 0,
  // and from then on AddFormat returns 0 for that format.
  FIndex.erase(FFormats[0].Key());
  FFormats[0] = format;
  FIndex[format.Key()] = 0;
}

TSheet* TWorkbook::FindSheet(const std::string& name) {
  for (auto& s : Sheets)
    if (s.Name == name) return &s;
  return nullptr;
}

}  // namespace quelvar::report
