/*
 * Turns a report workbook into an .xlsx spreadsheet through libxlsxwriter, writing into an
 * in-memory file whose bytes are then copied into a replacement file that takes the target's place
 * once complete. WriteXlsx drives the order: refuse .xls names, open the replacement, create the
 * memory file, let Writer build every sheet and close the workbook, check the zip's parts against
 * the process file-size limit, copy, then conclude. Writer converts each sheet's columns, rows,
 * merges, cells and page setup in turn, making library formats on first use and caching them.
 * Library failures become EReportOutputError naming the user's file.
 */
#include "report/xlsxexport.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <xlsxwriter.h>
#include <zip.h>

#include "app/core/errosarquivo.h"
#include "report/arquivosaida.h"
#include "report/exceptions.h"
#include "report/numberformat.h"
#include "report/paginator.h"

namespace quelvar::report {
namespace {

// Excel keeps at most this many bytes in a cell.
constexpr size_t kMaxCellText = 32767;
// At most this many horizontal page breaks are handed to the library per sheet; any beyond it are
// dropped, keeping the lowest row numbers.
constexpr size_t kMaxBreaks = 1023;

// A colour of 0 goes over as the library's black constant; every other value passes unchanged.
lxw_color_t Color(uint32_t rgb) { return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : rgb; }

uint8_t BorderStyle(TBorderStyle s) {
  switch (s) {
    case TBorderStyle::None: return LXW_BORDER_NONE;
    case TBorderStyle::Hair: return LXW_BORDER_HAIR;
    case TBorderStyle::Dotted: return LXW_BORDER_DOTTED;
    case TBorderStyle::Dashed: return LXW_BORDER_DASHED;
    case TBorderStyle::Thin: return LXW_BORDER_THIN;
    case TBorderStyle::Medium: return LXW_BORDER_MEDIUM;
    case TBorderStyle::Thick: return LXW_BORDER_THICK;
    case TBorderStyle::Double: return LXW_BORDER_DOUBLE;
  }
  return LXW_BORDER_NONE;
}

// Cuts to at most kMaxCellText bytes without splitting a UTF-8 sequence: text[n] is the first byte
// left out, and while it is a continuation byte (10xxxxxx) the cut steps back. If a two-byte
// letter starts at byte 32766, byte 32767 is its continuation, so n becomes 32766 and the letter
// is left out whole.
std::string Clip(const std::string& text) {
  if (text.size() <= kMaxCellText) return text;
  size_t n = kMaxCellText;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return text.substr(0, n);
}

// Only what differs from the library's default is set: bold, italic and single underline when
// asked, and a colour only when it is not 0.
void SetFont(lxw_format* f, const TFontSpec& font) {
  format_set_font_name(f, font.Name.c_str());
  format_set_font_size(f, font.Size);
  if (font.Bold) format_set_bold(f);
  if (font.Italic) format_set_italic(f);
  if (font.Underline) format_set_underline(f, LXW_UNDERLINE_SINGLE);
  if (font.Color != 0) format_set_font_color(f, Color(font.Color));
}

// Header and footer texts in the spreadsheet's one-string form. Pictures stay out: the spreadsheet
// gets no files beside it.
std::string HeaderString(const std::array<THeaderFooterSection, 3>& sections) {
  // Each non-empty section is prefixed with its position code, and empty ones are left out.
  // Sections {"Relatório", "", "&G"} give "&LRelatório": the third loses its "&G" and is then
  // empty.
  static const char* const codes[] = {"&L", "&C", "&R"};
  std::string out;
  for (int k = 0; k < 3; ++k) {
    std::string text = sections[k].Text;
    for (size_t p; (p = text.find("&G")) != std::string::npos;) text.erase(p, 2);
    if (!text.empty()) out += codes[k] + text;
  }
  return out;
}

// Builds the whole workbook through libxlsxwriter. It keeps references to the book and both
// strings, so they must outlive it; WriteXlsx creates and uses it in one expression.
class Writer {
public:
  // Writes `path`; messages name `fileName`, the file the user asked for.
  Writer(const TWorkbook& book, const std::string& path, const std::string& fileName)
      : Book(book), Path(path), FileName(fileName) {}

  // The library's workbook is closed on every path, also when a sheet throws, so its handle and
  // temporary files are released before the exception goes on.
  void Write() {
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    Wb = workbook_new_opt(Path.c_str(), &options);
    if (!Wb) Fail("não foi possível iniciar a planilha");
    try {
      for (int s = 0; s < static_cast<int>(Book.Sheets.size()); ++s) WriteSheet(s);
    } catch (...) {
      workbook_close(Wb);
      throw;
    }
    // errno is cleared first so that only a cause set during closing is taken for the failure's
    // reason.
    errno = 0;
    const lxw_error err = workbook_close(Wb);
    const int cause = errno;
    if (err != LXW_NO_ERROR) FailToClose(err, cause);
  }

private:
  const TWorkbook& Book;
  // Path is what the library opens; FileName is only used in messages.
  const std::string& Path;
  const std::string& FileName;
  lxw_workbook* Wb = nullptr;
  // One slot per workbook format index, sized on first use and left null until that format is
  // first needed.
  std::vector<lxw_format*> Formats;
  // Formats made outside the template's own list, keyed "date/<index>" or "run/<font fields>", so
  // each is created once per workbook.
  std::map<std::string, lxw_format*> Extra;

  [[noreturn]] void Fail(const std::string& why) {
    throw EReportOutputError("Não foi possível gravar o arquivo \"" + FileName + "\": " + why);
  }

  // A file the library could not write (its own temporary files, or a file-size limit that the spreadsheet
  // passes) is told by the system's cause, as any other output's failure.
  [[noreturn]] void FailToClose(lxw_error err, int cause) {
    // Only file and zip errors with a system cause get the system's wording; any other error, or
    // one without a cause, gets the library's own message.
    switch (err) {
      case LXW_ERROR_CREATING_XLSX_FILE:
      case LXW_ERROR_CREATING_TMPFILE:
      case LXW_ERROR_READING_TMPFILE:
      case LXW_ERROR_ZIP_FILE_OPERATION:
      case LXW_ERROR_ZIP_FILE_ADD:
      case LXW_ERROR_ZIP_CLOSE:
        if (cause != 0) throw EReportOutputError(TextoFalhaGravacao(FileName, cause));
        break;
      default: break;
    }
    Fail(lxw_strerror(err));
  }

  void Check(lxw_error err) {
    if (err != LXW_NO_ERROR) Fail(lxw_strerror(err));
  }

  // Each call adds a new format to the workbook, so callers cache the result. A None border,
  // General horizontal and Bottom vertical alignment set nothing and keep the library's defaults;
  // so does an empty or "General" number format.
  lxw_format* Make(const TCellFormat& c, const std::string& numberFormat) {
    lxw_format* f = workbook_add_format(Wb);
    SetFont(f, c.Font);
    if (c.Fill) {
      format_set_pattern(f, LXW_PATTERN_SOLID);
      format_set_bg_color(f, Color(*c.Fill));
    }
    // The side's style and colour setters are passed in, so one body serves all four edges; a
    // colour of 0 keeps the default.
    auto border = [&](const TBorder& b, void (*style)(lxw_format*, uint8_t), void (*color)(lxw_format*, lxw_color_t)) {
      if (b.Style == TBorderStyle::None) return;
      style(f, BorderStyle(b.Style));
      if (b.Color != 0) color(f, Color(b.Color));
    };
    border(c.Left, format_set_left, format_set_left_color);
    border(c.Right, format_set_right, format_set_right_color);
    border(c.Top, format_set_top, format_set_top_color);
    border(c.Bottom, format_set_bottom, format_set_bottom_color);
    switch (c.HAlign) {
      case THAlign::Left: format_set_align(f, LXW_ALIGN_LEFT); break;
      case THAlign::Center: format_set_align(f, LXW_ALIGN_CENTER); break;
      case THAlign::Right: format_set_align(f, LXW_ALIGN_RIGHT); break;
      case THAlign::Justify: format_set_align(f, LXW_ALIGN_JUSTIFY); break;
      case THAlign::General: break;
    }
    switch (c.VAlign) {
      case TVAlign::Top: format_set_align(f, LXW_ALIGN_VERTICAL_TOP); break;
      case TVAlign::Center: format_set_align(f, LXW_ALIGN_VERTICAL_CENTER); break;
      case TVAlign::Bottom: break;
    }
    if (c.Wrap) format_set_text_wrap(f);
    if (!numberFormat.empty() && numberFormat != "General") format_set_num_format(f, numberFormat.c_str());
    return f;
  }

  lxw_format* FormatOf(int index) {
    // An index outside 0..FormatCount()-1, such as -1, falls back to format 0.
    if (Formats.empty()) Formats.assign(Book.FormatCount(), nullptr);
    if (index < 0 || index >= Book.FormatCount()) index = 0;
    if (!Formats[index]) Formats[index] = Make(Book.Format(index), Book.Format(index).NumberFormat);
    return Formats[index];
  }

  // A date under the general format still shows as a date.
  lxw_format* DateFormatOf(int index) {
    const TCellFormat& c = Book.Format(index);
    if (IsDateFormat(c.NumberFormat)) return FormatOf(index);
    std::string key = "date/" + std::to_string(index);
    auto& f = Extra[key];
    if (!f) f = Make(c, "dd/mm/yyyy");
    return f;
  }

  // The key holds every font field, so runs in the same font share one format; only the font is
  // set, with no fill, border or alignment.
  lxw_format* RunFormat(const TFontSpec& font) {
    std::string key = "run/" + font.Name + "/" + std::to_string(font.Size) + "/" + std::to_string(font.Bold) +
                      std::to_string(font.Italic) + std::to_string(font.Underline) + "/" + std::to_string(font.Color);
    auto& f = Extra[key];
    if (!f) {
      f = workbook_add_format(Wb);
      SetFont(f, font);
    }
    return f;
  }

  // Runs take precedence over the value. Two or more non-empty runs become a rich string; a single
  // one, or a rich string the library refuses, is written as the joined text in the cell's format,
  // clipped, and an all-empty set of runs as a blank.
  void WriteCell(lxw_worksheet* ws, int r, int c, const TCell& cell) {
    lxw_format* f = FormatOf(cell.Format);
    if (!cell.Runs.empty()) {
      // Every text is copied before any tuple is built, so the data() pointers the tuples hold
      // stay valid until the write.
      std::vector<std::string> texts;
      std::vector<lxw_rich_string_tuple> tuples;
      std::vector<lxw_rich_string_tuple*> list;
      for (const auto& run : cell.Runs)
        if (!run.Text.empty()) texts.push_back(run.Text);
      if (texts.size() >= 2) {
        size_t k = 0;
        for (const auto& run : cell.Runs) {
          if (run.Text.empty()) continue;
          tuples.push_back({RunFormat(run.Font), texts[k++].data()});
        }
        for (auto& t : tuples) list.push_back(&t);
        // The library reads the list up to a null entry.
        list.push_back(nullptr);
        if (worksheet_write_rich_string(ws, r, c, list.data(), f) == LXW_NO_ERROR) return;
      }
      std::string all;
      for (const auto& t : texts) all += t;
      if (all.empty()) Check(worksheet_write_blank(ws, r, c, f));
      else Check(worksheet_write_string(ws, r, c, Clip(all).c_str(), f));
      return;
    }
    // An empty text is written as a blank, and a date as its day number under a format that shows
    // it as a date.
    switch (cell.Value.GetKind()) {
      case TVariant::Kind::Empty: Check(worksheet_write_blank(ws, r, c, f)); break;
      case TVariant::Kind::Text:
        if (cell.Value.Text().empty()) Check(worksheet_write_blank(ws, r, c, f));
        else Check(worksheet_write_string(ws, r, c, Clip(cell.Value.Text()).c_str(), f));
        break;
      case TVariant::Kind::Number: Check(worksheet_write_number(ws, r, c, cell.Value.Number(), f)); break;
      case TVariant::Kind::Date: Check(worksheet_write_number(ws, r, c, cell.Value.Number(), DateFormatOf(cell.Format))); break;
      case TVariant::Kind::Boolean: Check(worksheet_write_boolean(ws, r, c, cell.Value.Boolean(), f)); break;
    }
  }

  // Columns, rows, merges and cells go first, then page setup, page breaks, the autofilter and
  // visibility.
  void WriteSheet(int index) {
    const TSheet& sheet = Book.Sheets[index];
    lxw_worksheet* ws = workbook_add_worksheet(Wb, sheet.Name.c_str());
    if (!ws) Fail("nome de planilha inválido: " + sheet.Name);

    worksheet_set_default_row(ws, sheet.DefaultRowHeight, LXW_FALSE);
    // Columns run up to the last one holding a cell, ending a merge or having an entry of its own.
    int lastCol = sheet.LastColumn();
    for (const auto& m : sheet.Merges) lastCol = std::max(lastCol, m.Col2);
    for (int c = 0; c <= std::max(lastCol, sheet.Columns.empty() ? -1 : sheet.Columns.rbegin()->first); ++c) {
      auto it = sheet.Columns.find(c);
      bool hidden = it != sheet.Columns.end() && it->second.Hidden;
      // A negative width means none was given, so the sheet's default is used.
      double width = it != sheet.Columns.end() && it->second.Width >= 0 ? it->second.Width : sheet.DefaultColumnWidth;
      // A column with no entry of its own is set only when the default width is not 8.43.
      if (it == sheet.Columns.end() && sheet.DefaultColumnWidth == 8.43) continue;
      lxw_row_col_options opt{};
      opt.hidden = hidden;
      Check(worksheet_set_column_opt(ws, c, c, width, nullptr, &opt));
    }
    for (int r = 0; r < sheet.RowCount(); ++r) {
      const TRowInfo& row = sheet.Rows[r];
      // A row without its own height is written only when hidden, and then with the default
      // height.
      if (row.Height < 0 && !row.Hidden) continue;
      lxw_row_col_options opt{};
      opt.hidden = row.Hidden;
      Check(worksheet_set_row_opt(ws, r, row.Height < 0 ? sheet.DefaultRowHeight : row.Height, nullptr, &opt));
    }

    // Every cell of a merge except its top-left one; the top-left is written afterwards by
    // WriteCell over the merge's blank. A merge of rows 2–3 and columns 1–2 covers (2,2), (3,1)
    // and (3,2).
    std::set<std::pair<int, int>> covered;
    for (const auto& m : sheet.Merges) {
      Check(worksheet_merge_range(ws, m.Row1, m.Col1, m.Row2, m.Col2, "", FormatOf(sheet.FormatAt(m.Row1, m.Col1))));
      for (int r = m.Row1; r <= m.Row2; ++r)
        for (int c = m.Col1; c <= m.Col2; ++c)
          if (r != m.Row1 || c != m.Col1) covered.insert({r, c});
    }
    for (int r = 0; r < sheet.RowCount(); ++r) {
      const auto& cells = sheet.Rows[r].Cells;
      for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
        const TCell& cell = cells[c];
        if (covered.count({r, c})) continue;
        // An empty cell in format 0 is left out unless a merge is found at it.
        if (cell.Value.IsEmpty() && cell.Runs.empty() && cell.Format == 0 && !sheet.MergeAt(r, c)) continue;
        WriteCell(ws, r, c, cell);
      }
    }

    const TPageSetup& p = sheet.PageSetup;
    worksheet_set_paper(ws, static_cast<uint8_t>(p.PaperSize));
    if (p.Orientation == TOrientation::Landscape) worksheet_set_landscape(ws);
    else worksheet_set_portrait(ws);
    worksheet_set_margins(ws, p.Margins.Left, p.Margins.Right, p.Margins.Top, p.Margins.Bottom);
    std::string header = HeaderString(p.Header), footer = HeaderString(p.Footer);
    lxw_header_footer_options hopt{};
    hopt.margin = p.Margins.Header > 0 ? p.Margins.Header : 0.3;
    // An empty text still carries the margin.
    Check(worksheet_set_header_opt(ws, header.c_str(), &hopt));
    lxw_header_footer_options fopt{};
    fopt.margin = p.Margins.Footer > 0 ? p.Margins.Footer : 0.3;
    Check(worksheet_set_footer_opt(ws, footer.c_str(), &fopt));
    // The options take only margins above 0; a sheet that has none (the SP/SADT form's) says so itself.
    if (p.Margins.Header <= 0) ws->margin_header = 0;
    if (p.Margins.Footer <= 0) ws->margin_footer = 0;
    // Fitting to pages takes precedence over a scale, and a scale of 100 is not written.
    if (p.FitToWidth > 0 || p.FitToHeight > 0)
      worksheet_fit_to_pages(ws, static_cast<uint16_t>(p.FitToWidth), static_cast<uint16_t>(p.FitToHeight));
    else if (p.Scale != 100)
      worksheet_set_print_scale(ws, static_cast<uint16_t>(p.Scale));
    if (p.CenterHorizontally) worksheet_center_horizontally(ws);
    if (p.CenterVertically) worksheet_center_vertically(ws);
    // Gridlines always show on screen and print only when asked.
    worksheet_gridlines(ws, p.PrintGridLines ? LXW_SHOW_ALL_GRIDLINES : LXW_SHOW_SCREEN_GRIDLINES);
    if (p.PrintHeadings) worksheet_print_row_col_headers(ws);
    if (p.RepeatRows) Check(worksheet_repeat_rows(ws, p.RepeatRows->first, p.RepeatRows->second));
    if (p.PrintArea) {
      // The printed range comes from the paginator rather than straight from the page setup.
      TRange a = TPaginator::PrintRange(Book, sheet);
      Check(worksheet_print_area(ws, a.Row1, a.Col1, a.Row2, a.Col2));
    }
    // The set sorts the rows and drops duplicates; manual breaks outside 1..RowCount()-1 are
    // ignored, and with ranges to keep together the paginator's page starts are added.
    std::set<int> breaks;
    for (int b : p.RowBreaks)
      if (b > 0 && b < sheet.RowCount()) breaks.insert(b);
    if (!sheet.KeepTogether.empty())
      for (int b : TPaginator::PageStartRows(Book, index)) breaks.insert(b);
    if (!breaks.empty()) {
      std::vector<lxw_row_t> list(breaks.begin(), breaks.end());
      if (list.size() > kMaxBreaks) list.resize(kMaxBreaks);
      // The library takes 0 as the end of the list.
      list.push_back(0);
      Check(worksheet_set_h_pagebreaks(ws, list.data()));
    }
    if (sheet.AutoFilter) {
      const TRange& a = *sheet.AutoFilter;
      // The filter's last column is kept at most at max(lastCol, Col1): with Col1 = 0, Col2 = 10
      // and lastCol = 4 it ends at column 4.
      Check(worksheet_autofilter(ws, a.Row1, a.Col1, a.Row2, std::min(a.Col2, std::max(lastCol, a.Col1))));
    }
    // The active sheet is never hidden, even when it is not marked visible.
    if (!sheet.Visible && index != Book.ActiveSheet) worksheet_hide(ws);
    if (index == Book.ActiveSheet) worksheet_activate(ws);
  }
};

// A file in memory, which the library writes by a name of its own (it takes nothing but a name).
class MemoryFile {
public:
  // An anonymous in-memory file; a failure to create one is told with the system's cause.
  explicit MemoryFile(const std::string& fileName) : Fd(::memfd_create("planilha", MFD_CLOEXEC)) {
    if (Fd < 0) throw EReportOutputError(TextoFalhaGravacao(fileName, errno));
  }
  ~MemoryFile() { ::close(Fd); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // The library takes only a name, and this path opens the same memory file.
  std::string Path() const { return "/proc/self/fd/" + std::to_string(Fd); }

  // The library writes each part of the spreadsheet to a temporary file first and never learns that a
  // write there failed: under a file-size limit a part larger than the limit is cut at it, and the
  // spreadsheet, a sound zip of a part without its end, would look written. A part as long as the limit
  // is taken for one cut there.
  bool APartReachedTheFileSizeLimit() const {
    rlimit limit{};
    // Without a limit, or when it cannot be read, nothing can have been cut.
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return false;
    // A duplicate is handed to libzip, which closes the descriptor it owns when the archive is
    // discarded; on failure it keeps no hold, so the duplicate is closed here.
    const int fd = ::dup(Fd);
    int error = 0;
    zip_t* zip = fd < 0 ? nullptr : zip_fdopen(fd, ZIP_RDONLY, &error);
    if (!zip) {
      if (fd >= 0) ::close(fd);
      return false;
    }
    bool reached = false;
    for (zip_int64_t i = 0, n = zip_get_num_entries(zip, 0); i < n && !reached; ++i) {
      zip_stat_t entry;
      // An uncompressed part at least as large as the limit counts: with a limit of 1048576 bytes,
      // a part of exactly 1048576 bytes is taken for one cut there.
      reached = zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &entry) == 0 &&
                (entry.valid & ZIP_STAT_SIZE) && entry.size >= limit.rlim_cur;
    }
    zip_discard(zip);
    return reached;
  }

  // Hands what was written to `out` a piece at a time; stops at the first write that fails, which
  // ConcluirArquivoSaida reports.
  void CopyTo(TReplacementFile& out) const {
    // Reads 64 KiB at a time at explicit offsets, so the descriptor's own position does not
    // matter; interrupted reads are retried and a failed read throws naming the target.
    std::vector<char> buffer(size_t{1} << 16);
    for (off_t at = 0;;) {
      const ssize_t n = ::pread(Fd, buffer.data(), buffer.size(), at);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw EReportOutputError(TextoFalhaGravacao(out.Target(), errno));
      // A read of 0 bytes is the end of the file.
      if (n == 0 || !out.Write(buffer.data(), static_cast<size_t>(n))) return;
      at += n;
    }
  }

private:
  int Fd;
};

// Compares the last four characters case-blind: "Guia.XLS" matches; "a.xlsx" does not, its tail
// being "xlsx".
bool EndsWithXls(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  for (auto& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".xls";
}

}  // namespace

void WriteXlsx(const TWorkbook& workbook, const std::string& fileName) {
  if (EndsWithXls(fileName))
    throw EReportOutputError("O formato Excel 97-2003 (.xls) não é suportado; salve o arquivo como .xlsx.");
  // Written beside the target and renamed over it once complete: a failure leaves the old file as it was.
  const std::unique_ptr<TReplacementFile> out = CriarArquivoSaida(fileName);
  // The library writes into memory, and the bytes go to the new file as every report's do: a full disk is
  // told like any other output's, and the library, which prints its own failures, never meets it.
  const MemoryFile memory(fileName);
  Writer(workbook, memory.Path(), fileName).Write();
  // A cut part is reported as a file too large, with EFBIG, before anything reaches the target.
  if (memory.APartReachedTheFileSizeLimit()) throw EReportOutputError(TextoFalhaGravacao(fileName, EFBIG));
  memory.CopyTo(*out);
  ConcluirArquivoSaida(*out, fileName);
}

std::string XlsxFileName(const std::string& fileName) {
  // "Guia.XLS" becomes "Guia.xlsx"; any other name is returned unchanged.
  return EndsWithXls(fileName) ? fileName.substr(0, fileName.size() - 4) + ".xlsx" : fileName;
}

}  // namespace quelvar::report
