/*
 * Fills a report template into a workbook, one sheet at a time, through a SheetFiller. The filler
 * finds bands, which are names of the form "__Table__", and nests them by their rows. It then
 * emits the template rows once, or once per record of a band's table, expanding "<#...>" tags in
 * cell texts. Merges, KeepRows_ names, the auto filter, the print area and the repeated rows are
 * moved onto the output rows they come to cover. Format, height and page-break tags are collected
 * while rows are emitted and applied by Finish once every row exists. RunRecord emits only one
 * record of an outermost band.
 */
#include "report/engine.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "report/exceptions.h"
#include "report/numberformat.h"
#include "report/textlayout.h"

namespace quelvar::report {
namespace {

constexpr size_t npos = std::string::npos;
// Bounds the nesting of Expand, EvalTag and EvalExpr: each nested tag, if branch or expression
// variable adds a level. An expression that refers to itself therefore stops with an error instead
// of recursing without end.
constexpr int kMaxDepth = 16;

// An all-whitespace or empty string gives an empty result.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A letter or underscore first, then letters, digits or underscores: "Guia" passes, while "1a" and
// "a.b" do not.
bool IsIdentifier(const std::string& s) {
  if (s.empty() || !IsIdentStart(s[0])) return false;
  return std::all_of(s.begin(), s.end(), IsIdentChar);
}

// The position of the ">" that closes the tag opened at `start` ("<#"); nested tags, parentheses and
// quoted texts inside it are skipped.
size_t FindTagEnd(const std::string& s, size_t start) {
  // A '>' inside parentheses does not close the tag, so "<#if(<#Qtd> > 1;a;b)>" ends at its last
  // '>'. The inner "<#Qtd>" is skipped by the recursive call. An unclosed tag, inner or outer,
  // gives npos.
  int paren = 0;
  bool quoted = false;
  for (size_t i = start + 2; i < s.size(); ++i) {
    char c = s[i];
    if (quoted) {
      if (c == '"') quoted = false;
      continue;
    }
    if (c == '"') {
      quoted = true;
    } else if (c == '<' && i + 1 < s.size() && s[i + 1] == '#') {
      size_t e = FindTagEnd(s, i);
      if (e == npos) return npos;
      i = e;
    } else if (c == '(') {
      ++paren;
    } else if (c == ')') {
      --paren;
    } else if (c == '>' && paren <= 0) {
      return i;
    }
  }
  return npos;
}

// Splits at separators that lie outside parentheses, quotes and nested tags.
std::vector<std::string> SplitArgs(const std::string& s, const std::string& separators) {
  // Starts with one empty piece, so an empty input gives one empty argument and "a;;b" gives
  // three. Quotes and nested tags are kept in the piece as written. Example: "x>1; \"a;b\"" split
  // at ";" gives "x>1" and " \"a;b\"".
  std::vector<std::string> out(1);
  int paren = 0;
  bool quoted = false;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (quoted) {
      out.back() += c;
      if (c == '"') quoted = false;
      continue;
    }
    if (c == '<' && i + 1 < s.size() && s[i + 1] == '#') {
      size_t e = FindTagEnd(s, i);
      // An unclosed nested tag takes in the rest of the text.
      if (e == npos) e = s.size() - 1;
      out.back() += s.substr(i, e - i + 1);
      i = e;
      continue;
    }
    if (c == '"') quoted = true;
    if (c == '(') ++paren;
    if (c == ')') --paren;
    if (paren == 0 && separators.find(c) != npos) {
      out.emplace_back();
      continue;
    }
    out.back() += c;
  }
  return out;
}

// "name(args)" -> args, when `s` is a call of `name`.
std::optional<std::string> CallArgs(const std::string& s, const std::string& name) {
  // Spaces are allowed between the name and "(": "row height( autofit; 80 )" with name "row
  // height" gives " autofit; 80 ". A text that only starts with the name, such as "rows(1)", fails
  // because its rest does not open with "(".
  if (!StartsWith(s, name)) return std::nullopt;
  std::string rest = Trim(s.substr(name.size()));
  if (rest.size() < 2 || rest.front() != '(' || rest.back() != ')') return std::nullopt;
  return rest.substr(1, rest.size() - 2);
}

// Empty is false. Text is false only when it is "" or "0", so "false" as text is true. Any other
// kind is true when its number is nonzero.
bool Truthy(const TVariant& v) {
  switch (v.GetKind()) {
    case TVariant::Kind::Empty: return false;
    case TVariant::Kind::Text: return !v.Text().empty() && v.Text() != "0";
    default: return v.Number() != 0;
  }
}

// Numbers and booleans give their number, and empty counts as 0. Any text, even "12", throws with
// `where` in the message.
double AsNumber(const TVariant& v, const std::string& where) {
  if (v.IsNumeric() || v.GetKind() == TVariant::Kind::Boolean) return v.Number();
  if (v.IsEmpty()) return 0;
  throw EReportTagError("Valor não numérico \"" + v.Text() + "\" em " + where);
}

// A band covers template rows First..Last inclusive. Children are the bands directly inside it, in
// order of first row.
struct Band {
  std::string Table;
  int First = 0, Last = 0;
  std::vector<Band*> Children;
};

enum class RangeKind { Merge, Keep, AutoFilter, PrintArea, RepeatRows };

// A template range to be re-placed on output rows. Owner is the innermost band that holds all its
// rows, or the root.
struct Mapped {
  RangeKind Kind;
  TRange Range;
  const Band* Owner = nullptr;
};

// One record being emitted. Stack holds these from the outermost band to the innermost, for field
// lookups and detail tables.
struct Record {
  const Band* Owner;
  std::shared_ptr<IReportTable> Table;
  int Row;
};

// RowOffset is the output row minus the template row, used to shift the addresses of format
// range(...). CellPatches are the format names that apply to this cell alone.
struct CellCtx {
  int OutRow = 0, OutCol = 0, RowOffset = 0;
  std::vector<std::string> CellPatches;
};

// A record of a table filled alone (TReportEngine::RunRecord).
struct OnlyRecord {
  const std::string* Table = nullptr;
  int Record = 0;
};

// Fills Dst, one sheet of Out, from the template sheet Src. Formats made by format tags are added
// to Out, so every sheet of the workbook shares them.
class SheetFiller {
public:
  SheetFiller(const TReportEngine& engine, const TTemplate& t, const TSheet& src, TWorkbook& out, TSheet& dst,
              OnlyRecord only)
      : Engine(engine), T(t), Src(src), Out(out), Dst(dst), Only(only) {}

  // Row breaks, print area and repeated rows are cleared, because EmitRow and Place set them again
  // in output row numbers.
  void Fill() {
    Dst.Name = Src.Name;
    Dst.Visible = Src.Visible;
    Dst.DefaultRowHeight = Src.DefaultRowHeight;
    Dst.CellPadding = Src.CellPadding;
    Dst.DefaultColumnWidth = Src.DefaultColumnWidth;
    Dst.Columns = Src.Columns;
    Dst.PageSetup = Src.PageSetup;
    Dst.PageSetup.RowBreaks.clear();
    Dst.PageSetup.PrintArea.reset();
    Dst.PageSetup.RepeatRows.reset();
    TemplateLastColumn = Src.LastColumn();
    // Merges widen the last template column, so row and range patches also reach merged columns
    // beyond the last filled cell.
    for (const auto& m : Src.Merges) TemplateLastColumn = std::max(TemplateLastColumn, m.Col2);

    // BuildBands must fill Starts and Ends before Emit, and Finish needs every row emitted.
    BuildBands();
    Emit(&Root);
    Finish();
  }

private:
  const TReportEngine& Engine;
  const TTemplate& T;
  const TSheet& Src;
  TWorkbook& Out;
  TSheet& Dst;
  OnlyRecord Only;

  // The whole sheet as a band with no table; it is emitted once.
  Band Root;
  std::vector<std::unique_ptr<Band>> Bands;
  // Starts and Ends hold pointers into this vector, so it must not grow once BuildBands has mapped
  // its ranges.
  std::vector<Mapped> Ranges;
  // Per owning band, the ranges keyed by their first template row (Starts) and by their last
  // (Ends).
  std::map<const Band*, std::multimap<int, const Mapped*>> Starts, Ends;
  std::vector<Record> Stack;
  int OutRow = 0;
  int TemplateLastColumn = -1;
  bool AutoPageBreaks = false;
  std::vector<std::pair<TRange, std::string>> RangePatches;
  std::vector<std::pair<int, std::string>> RowPatches;
  std::vector<std::pair<int, double>> AutofitRows;   // percent
  std::vector<std::pair<int, double>> FixedHeights;  // points
  // Keyed by base format index and format name. Every cell with the same base and patch shares one
  // new format.
  std::map<std::pair<int, std::string>, int> PatchedFormats;

  void BuildBands() {
    int lastRow = Src.RowCount() - 1;
    // Names and ranges may reach past the last filled row, and the root band must cover those rows
    // too; kMaxRow caps whole-column ranges.
    auto rowsOf = [&](const TRange& r) { lastRow = std::max(lastRow, std::min(r.Row2, kMaxRow)); };
    for (const auto& [name, range] : Src.Names) {
      // "__Guia__" gives the table "Guia". The length test rejects "____", which has no name.
      if (name.size() > 4 && StartsWith(name, "__") && name.compare(name.size() - 2, 2, "__") == 0) {
        auto b = std::make_unique<Band>();
        b->Table = name.substr(2, name.size() - 4);
        b->First = range.Row1;
        b->Last = range.Row2;
        rowsOf(range);
        Bands.push_back(std::move(b));
      }
    }
    // Ties on first row put the longer band first, so it becomes the parent. With __A__ on rows
    // 2–9 and __B__ on rows 2–4, B becomes a child of A.
    std::sort(Bands.begin(), Bands.end(), [](const auto& a, const auto& b) {
      return a->First != b->First ? a->First < b->First : a->Last > b->Last;
    });
    std::vector<Band*> open{&Root};
    for (auto& b : Bands) {
      while (open.size() > 1 && open.back()->Last < b->First) open.pop_back();
      Band* parent = open.back();
      // Bands must nest fully: a band that runs past its parent, or one with exactly the parent's
      // rows, is rejected.
      if (parent != &Root) {
        if (b->Last > parent->Last)
          throw EReportTemplateError("As bandas __" + parent->Table + "__ e __" + b->Table + "__ se sobrepõem");
        if (b->First == parent->First && b->Last == parent->Last)
          throw EReportTemplateError("As bandas __" + parent->Table + "__ e __" + b->Table + "__ ocupam as mesmas linhas");
      }
      parent->Children.push_back(b.get());
      open.push_back(b.get());
    }

    for (const auto& m : Src.Merges) Ranges.push_back({RangeKind::Merge, m});
    for (const auto& [name, range] : Src.Names)
      if (StartsWith(name, "KeepRows_")) Ranges.push_back({RangeKind::Keep, range});
    if (Src.AutoFilter) Ranges.push_back({RangeKind::AutoFilter, *Src.AutoFilter});
    const auto& page = Src.PageSetup;
    if (page.PrintArea) Ranges.push_back({RangeKind::PrintArea, *page.PrintArea});
    // Repeated rows become a full-width range, so they are mapped like any other range.
    if (page.RepeatRows)
      Ranges.push_back({RangeKind::RepeatRows, TRange{page.RepeatRows->first, 0, page.RepeatRows->second, kMaxColumn}});
    for (auto& r : Ranges) rowsOf(r.Range);
    Root.First = 0;
    Root.Last = lastRow;

    // Each range must lie wholly inside, wholly around or wholly apart from each band. The
    // innermost band holding it becomes its owner, so it is placed once per record of that band.
    // Example: a merge on row 3 with A (2–9) and B (2–4) is owned by B.
    for (auto& r : Ranges) {
      const Band* owner = &Root;
      for (const auto& b : Bands) {
        bool disjoint = r.Range.Row2 < b->First || r.Range.Row1 > b->Last;
        bool inside = r.Range.Row1 >= b->First && r.Range.Row2 <= b->Last;
        bool contains = r.Range.Row1 <= b->First && r.Range.Row2 >= b->Last;
        if (!disjoint && !inside && !contains)
          throw EReportTemplateError("A faixa " + r.Range.ToString() + " cruza a borda da banda __" + b->Table + "__");
        if (inside && (owner == &Root || (b->First >= owner->First && b->Last <= owner->Last))) owner = b.get();
      }
      // Repeated rows are one range for the sheet, so they cannot repeat with a band's records.
      if (r.Kind == RangeKind::RepeatRows && owner != &Root)
        throw EReportTemplateError("As linhas repetidas " + r.Range.ToString() + " estão dentro de uma banda");
      r.Owner = owner;
      Starts[owner].emplace(r.Range.Row1, &r);
      Ends[owner].emplace(r.Range.Row2, &r);
    }
  }

  // Only the innermost enclosing record is asked for a detail table of the band's name. Without
  // one, the engine's table of that name is used, and a missing table throws.
  std::shared_ptr<IReportTable> TableFor(const Band& band) {
    if (!Stack.empty()) {
      const Record& outer = Stack.back();
      if (auto detail = outer.Table->Detail(outer.Row, band.Table)) return detail;
    }
    auto table = Engine.Table(band.Table);
    if (!table) throw EReportTagError("A banda __" + band.Table + "__ não corresponde a nenhuma tabela");
    return table;
  }

  // Walks the rows of `level`. At a child's first row, the child is emitted once per record and
  // the walk jumps past the child's rows; any other row is emitted once. `open` records the output
  // row where each range starting in this level began. Since `open` is local, a range owned by a
  // band is placed anew for each record.
  void Emit(const Band* level) {
    std::map<const Mapped*, int> open;
    auto& starts = Starts[level];
    auto& ends = Ends[level];
    for (int r = level->First; r <= level->Last;) {
      for (auto [it, end] = starts.equal_range(r); it != end; ++it) open[it->second] = OutRow;
      const Band* child = nullptr;
      for (const Band* c : level->Children)
        if (c->First == r) child = c;
      int last = r;
      if (child) {
        auto table = TableFor(*child);
        int first = 0, end = table->RowCount();
        // Only an outermost band of the chosen table is cut to one record, clamped to the table.
        // Record 5 of a 3-row table gives first = end = 3, which emits nothing; record -1 emits
        // record 0.
        if (Only.Table && Stack.empty() && child->Table == *Only.Table) {
          first = std::clamp(Only.Record, 0, end);
          end = std::min(end, first + 1);
        }
        for (int i = first; i < end; ++i) {
          Stack.push_back({child, table, i});
          Emit(child);
          Stack.pop_back();
        }
        last = child->Last;
      } else {
        EmitRow(r);
      }
      // A range whose rows produced no output, such as a band with no records, has OutRow - 1
      // below its start and is not placed.
      for (auto [it, end] = ends.equal_range(last); it != end; ++it) {
        auto o = open.find(it->second);
        if (o != open.end() && OutRow - 1 >= o->second) Place(*it->second, o->second, OutRow - 1);
      }
      r = last + 1;
    }
  }

  // Columns stay as in the template, and only the rows become output rows.
  void Place(const Mapped& m, int first, int last) {
    TRange r{first, m.Range.Col1, last, m.Range.Col2};
    switch (m.Kind) {
      case RangeKind::Merge:
        // A merge can shrink to one cell when a band inside it has no records; it is then left
        // out.
        if (!r.IsSingleCell()) Dst.Merges.push_back(r);
        break;
      case RangeKind::Keep: Dst.KeepTogether.push_back(r); break;
      case RangeKind::AutoFilter: Dst.AutoFilter = r; break;
      case RangeKind::PrintArea: Dst.PageSetup.PrintArea = r; break;
      case RangeKind::RepeatRows: Dst.PageSetup.RepeatRows = std::make_pair(first, last); break;
    }
  }

  // Template rows past Src.RowCount, reached only through names or ranges, give empty output rows.
  void EmitRow(int r) {
    int o = OutRow++;
    if (o >= static_cast<int>(Dst.Rows.size())) Dst.Rows.resize(o + 1);
    TRowInfo& row = Dst.Rows[o];
    if (r < Src.RowCount()) {
      const TRowInfo& src = Src.Rows[r];
      row.Height = src.Height;
      row.Hidden = src.Hidden;
      row.Format = src.Format;
      row.Cells.resize(src.Cells.size());
      for (size_t c = 0; c < src.Cells.size(); ++c) {
        CellCtx ctx{o, static_cast<int>(c), o - r, {}};
        TCell cell = src.Cells[c];
        // Each rich-text run is expanded on its own, and the cell's value becomes the joined
        // texts. A plain value is expanded only when it holds a tag, so a lone tag keeps its
        // value's kind.
        if (!cell.Runs.empty()) {
          std::string all;
          for (auto& run : cell.Runs) {
            run.Text = Display(Expand(run.Text, ctx, 0));
            all += run.Text;
          }
          cell.Value = TVariant(all);
        } else if (cell.Value.IsText() && cell.Value.Text().find("<#") != npos) {
          cell.Value = Expand(cell.Value.Text(), ctx, 0);
        }
        // Format patches apply in the order the cell's tags named them.
        for (const auto& p : ctx.CellPatches) cell.Format = Patched(cell.Format, p);
        Dst.Rows[o].Cells[c] = std::move(cell);
      }
    }
    // A break before template row r + 1 becomes a break before output row o + 1.
    if (Src.PageSetup.RowBreaks.count(r + 1)) Dst.PageSetup.RowBreaks.insert(o + 1);
  }

  // An exact name match is tried first, then a match without regard to case. Among
  // case-insensitive matches, the last one found wins. The base format is copied, the named patch
  // applied, and the result added to Out as a new format.
  int Patched(int format, const std::string& name) {
    auto key = std::make_pair(format, name);
    auto it = PatchedFormats.find(key);
    if (it != PatchedFormats.end()) return it->second;
    auto named = T.Formats.find(name);
    if (named == T.Formats.end()) {
      // Format names are matched without regard to case, as spreadsheet names are.
      for (auto n = T.Formats.begin(); n != T.Formats.end(); ++n)
        if (std::equal(n->first.begin(), n->first.end(), name.begin(), name.end(),
                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); }))
          named = n;
    }
    if (named == T.Formats.end()) throw EReportTagError("Formato não declarado no modelo: \"" + name + "\"");
    TCellFormat f = Out.Format(format);
    named->second.Apply(f);
    int index = Out.AddFormat(f);
    PatchedFormats[key] = index;
    return index;
  }

  // An empty value shows as an empty text.
  static std::string Display(const TVariant& v) { return v.GetKind() == TVariant::Kind::Empty ? std::string() : v.ToString(); }

  // A text with no tag is returned as written. When exactly one piece is a nonempty tag value and
  // nothing else is literal text, that value keeps its kind: "<#a><#b>" with a empty gives b
  // itself. Only empty tags give an empty value, so a cell holding just "<#format cell(x)>" ends
  // up empty. Anything else becomes the joined text.
  TVariant Expand(const std::string& text, CellCtx& ctx, int depth) {
    if (text.find("<#") == npos) return TVariant(text);
    if (depth > kMaxDepth) throw EReportTagError("Expressões aninhadas demais em \"" + text + "\"");
    std::string out;
    std::optional<TVariant> single;
    int pieces = 0;
    size_t i = 0;
    while (i < text.size()) {
      size_t pos = text.find("<#", i);
      if (pos == npos) {
        out += text.substr(i);
        ++pieces;
        break;
      }
      if (pos > i) {
        out += text.substr(i, pos - i);
        ++pieces;
      }
      size_t end = FindTagEnd(text, pos);
      if (end == npos) throw EReportTagError("Tag sem \">\" final em \"" + text + "\"");
      TVariant v = EvalTag(text.substr(pos + 2, end - pos - 2), ctx, depth + 1);
      if (!v.IsEmpty()) {
        ++pieces;
        single = v;
      }
      out += Display(v);
      i = end + 1;
    }
    if (pieces == 1 && single) return *single;
    if (pieces == 0) return TVariant();
    return TVariant(out);
  }

  // Forms are tried in order: format tags, row height, auto page breaks, if, a bare name,
  // table.field, and then an expression. Tags that act on formats, heights or breaks return empty
  // and leave no text.
  TVariant EvalTag(const std::string& content, CellCtx& ctx, int depth) {
    std::string c = Trim(content);
    if (StartsWith(c, "format ")) {
      std::string what = Trim(c.substr(7));
      if (auto a = CallArgs(what, "cell")) {
        // A cell patch applies to this cell only. A row patch applies in Finish across every
        // template column of this output row.
        ctx.CellPatches.push_back(Trim(*a));
      } else if (auto a = CallArgs(what, "row")) {
        RowPatches.emplace_back(ctx.OutRow, Trim(*a));
      } else if (auto a = CallArgs(what, "range")) {
        auto args = SplitArgs(*a, ";,");
        if (args.size() != 2) throw EReportTagError("Tag inválida: <#" + c + ">");
        TRange r = TRange::Parse(Trim(args[0]));
        // The range is written in template rows and is shifted by the row's offset. A tag in
        // template row 2 emitted at output row 10 moves the range down by 8.
        r.Row1 += ctx.RowOffset;
        r.Row2 += ctx.RowOffset;
        if (r.Row1 < 0) throw EReportTagError("Faixa fora da planilha em <#" + c + ">");
        RangePatches.emplace_back(r, Trim(args[1]));
      } else {
        throw EReportTagError("Tag inválida: <#" + c + ">");
      }
      return {};
    }
    if (auto a = CallArgs(c, "row height")) {
      auto args = SplitArgs(*a, ";,");
      std::string first = Trim(args[0]);
      // "autofit" takes an optional percent, 100 when missing. Any other first argument is a fixed
      // height in points, clamped to 0–409 in Finish.
      if (first == "autofit") {
        double pct = 100;
        if (args.size() > 1) pct = AsNumber(EvalExpr(args[1], ctx, depth), "<#" + c + ">");
        AutofitRows.emplace_back(ctx.OutRow, pct);
      } else {
        FixedHeights.emplace_back(ctx.OutRow, AsNumber(EvalExpr(first, ctx, depth), "<#" + c + ">"));
      }
      return {};
    }
    // Without this tag, Finish drops every KeepRows_ range.
    if (c == "auto page breaks") {
      AutoPageBreaks = true;
      return {};
    }
    if (auto a = CallArgs(c, "if")) {
      // Split at ";" only, so the branches may hold commas. The chosen branch is expanded as cell
      // text, not evaluated, and spaces after ";" are kept. A missing else branch gives empty.
      auto args = SplitArgs(*a, ";");
      if (args.size() < 2 || args.size() > 3) throw EReportTagError("Tag inválida: <#" + c + ">");
      bool cond = Truthy(EvalExpr(args[0], ctx, depth));
      std::string branch = cond ? args[1] : (args.size() > 2 ? args[2] : std::string());
      return Expand(branch, ctx, depth + 1);
    }
    if (IsIdentifier(c)) return Variable(c, ctx, depth);
    auto dot = c.find('.');
    if (dot != npos && IsIdentifier(c.substr(0, dot)) && IsIdentifier(c.substr(dot + 1)))
      return Field(c.substr(0, dot), c.substr(dot + 1));
    return EvalExpr(c, ctx, depth);
  }

  // Engine values come before template expressions of the same name. An expression's text is
  // expanded like a cell, so it may hold tags.
  TVariant Variable(const std::string& name, CellCtx& ctx, int depth) {
    auto& values = Engine.Values();
    auto v = values.find(name);
    if (v != values.end()) return v->second;
    auto e = T.Expressions.find(name);
    if (e != T.Expressions.end()) return Expand(e->second, ctx, depth + 1);
    throw EReportTagError("A tag <#" + name + "> não corresponde a nenhuma variável nem expressão");
  }

  // The innermost record of a band with that table name answers. The name is the band's name, also
  // for detail tables. Outside such a band, or for an unknown column, the tag throws.
  TVariant Field(const std::string& table, const std::string& column) {
    for (auto it = Stack.rbegin(); it != Stack.rend(); ++it) {
      if (it->Owner->Table != table) continue;
      if (!it->Table->HasColumn(column))
        throw EReportTagError("A tabela " + table + " não tem a coluna " + column);
      return it->Table->Value(it->Row, column);
    }
    throw EReportTagError("A tag <#" + table + "." + column + "> está fora de uma banda __" + table + "__");
  }

  // Expressions of if() and of tags that are neither names nor fields.
  class Expr {
  public:
    Expr(SheetFiller& f, CellCtx& ctx, const std::string& s, int depth) : F(f), Ctx(ctx), S(s), Depth(depth) {}

    // Characters left after a full expression make it invalid.
    TVariant Parse() {
      TVariant v = Compare();
      Skip();
      if (P != S.size()) Fail();
      return v;
    }

  private:
    SheetFiller& F;
    CellCtx& Ctx;
    const std::string& S;
    int Depth;
    size_t P = 0;

    [[noreturn]] void Fail() { throw EReportTagError("Expressão inválida: \"" + S + "\""); }
    void Skip() {
      while (P < S.size() && std::isspace(static_cast<unsigned char>(S[P]))) ++P;
    }
    bool Match(const char* op) {
      Skip();
      size_t n = std::char_traits<char>::length(op);
      if (S.compare(P, n, op) == 0) {
        P += n;
        return true;
      }
      return false;
    }

    TVariant Compare() {
      TVariant a = Concat();
      // Two-character operators are tried before "<", ">" and "=", so "<=" is not read as "<"
      // followed by "=".
      for (const char* op : {"<=", ">=", "<>", "=", "<", ">"}) {
        if (!Match(op)) continue;
        TVariant b = Concat();
        int cmp;
        // Numbers, booleans and empties compare as numbers, with empty as 0. Otherwise both sides
        // compare as displayed texts, byte by byte.
        bool numeric = (a.IsNumeric() || a.GetKind() == TVariant::Kind::Boolean || a.IsEmpty()) &&
                       (b.IsNumeric() || b.GetKind() == TVariant::Kind::Boolean || b.IsEmpty()) &&
                       !(a.IsText() && b.IsText());
        if (numeric) {
          double x = AsNumber(a, S), y = AsNumber(b, S);
          cmp = x < y ? -1 : x > y ? 1 : 0;
        } else {
          std::string x = Display(a), y = Display(b);
          cmp = x < y ? -1 : x > y ? 1 : 0;
        }
        std::string o = op;
        bool r = o == "=" ? cmp == 0 : o == "<>" ? cmp != 0 : o == "<" ? cmp < 0 : o == ">" ? cmp > 0 : o == "<=" ? cmp <= 0 : cmp >= 0;
        return TVariant(r);
      }
      return a;
    }

    TVariant Concat() {
      TVariant a = Add();
      while (Match("&")) a = TVariant(Display(a) + Display(Add()));
      return a;
    }

    // Both operands must be numeric, otherwise AsNumber throws. Evaluation runs left to right: 10
    // - 3 - 2 gives 5.
    TVariant Add() {
      TVariant a = Mul();
      for (;;) {
        Skip();
        if (P < S.size() && (S[P] == '+' || S[P] == '-')) {
          char op = S[P++];
          double x = AsNumber(a, S), y = AsNumber(Mul(), S);
          a = TVariant(op == '+' ? x + y : x - y);
        } else {
          return a;
        }
      }
    }

    TVariant Mul() {
      TVariant a = Unary();
      for (;;) {
        Skip();
        if (P < S.size() && (S[P] == '*' || S[P] == '/')) {
          char op = S[P++];
          double x = AsNumber(a, S), y = AsNumber(Unary(), S);
          // Dividing by zero throws instead of giving an infinite value.
          if (op == '/' && y == 0) throw EReportTagError("Divisão por zero em \"" + S + "\"");
          a = TVariant(op == '*' ? x * y : x / y);
        } else {
          return a;
        }
      }
    }

    TVariant Unary() {
      // Recursive, so "--2" gives 2.
      if (Match("-")) return TVariant(-AsNumber(Unary(), S));
      return Primary();
    }

    TVariant Primary() {
      Skip();
      if (P >= S.size()) Fail();
      char c = S[P];
      // Digits and dots only, with no sign or exponent; a lone "." fails in stod.
      if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') {
        size_t start = P;
        while (P < S.size() && (std::isdigit(static_cast<unsigned char>(S[P])) || S[P] == '.')) ++P;
        try {
          return TVariant(std::stod(S.substr(start, P - start)));
        } catch (...) {
          Fail();
        }
      }
      // There is no escape: the text ends at the next quote.
      if (c == '"') {
        size_t end = S.find('"', P + 1);
        if (end == npos) Fail();
        std::string text = S.substr(P + 1, end - P - 1);
        P = end + 1;
        return TVariant(text);
      }
      if (c == '(') {
        ++P;
        TVariant v = Compare();
        if (!Match(")")) Fail();
        return v;
      }
      // A nested tag inside an expression is evaluated as a tag, so "<#Total> * 2" works.
      if (c == '<' && P + 1 < S.size() && S[P + 1] == '#') {
        size_t end = FindTagEnd(S, P);
        if (end == npos) Fail();
        TVariant v = F.EvalTag(S.substr(P + 2, end - P - 2), Ctx, Depth + 1);
        P = end + 1;
        return v;
      }
      if (!IsIdentStart(c)) Fail();
      size_t start = P;
      while (P < S.size() && IsIdentChar(S[P])) ++P;
      std::string name = S.substr(start, P - start);
      Skip();
      if (P < S.size() && S[P] == '(') {
        ++P;
        std::vector<TVariant> args;
        Skip();
        if (P < S.size() && S[P] == ')') {
          ++P;
        } else {
          // Arguments are separated by "," or ";", and each is a full expression. All of them are
          // evaluated before Call, so and/or do not skip later arguments.
          for (;;) {
            args.push_back(Compare());
            Skip();
            if (P < S.size() && (S[P] == ',' || S[P] == ';')) {
              ++P;
              continue;
            }
            if (!Match(")")) Fail();
            break;
          }
        }
        return Call(name, args);
      }
      if (P < S.size() && S[P] == '.') {
        ++P;
        size_t cs = P;
        while (P < S.size() && IsIdentChar(S[P])) ++P;
        std::string column = S.substr(cs, P - cs);
        if (!IsIdentifier(column)) Fail();
        return F.Field(name, column);
      }
      // true and false are recognised in any case, so a variable with either name cannot be
      // reached from an expression.
      std::string lower = name;
      for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      if (lower == "true") return TVariant(true);
      if (lower == "false") return TVariant(false);
      return F.Variable(name, Ctx, Depth + 1);
    }

    // Function names are matched without regard to case. row() and col() give the 1-based output
    // position of the cell. mod is floored, taking the divisor's sign: mod(-7;3) = -7 - 3 *
    // floor(-2.33) = 2. and() with no arguments is true, and or() with none is false.
    TVariant Call(const std::string& name, const std::vector<TVariant>& args) {
      std::string n = name;
      for (auto& ch : n) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      auto want = [&](size_t count) {
        if (args.size() != count) throw EReportTagError("Número errado de argumentos de " + name + " em \"" + S + "\"");
      };
      if (n == "row") {
        want(0);
        return TVariant(Ctx.OutRow + 1);
      }
      if (n == "col") {
        want(0);
        return TVariant(Ctx.OutCol + 1);
      }
      if (n == "mod") {
        want(2);
        double a = AsNumber(args[0], S), b = AsNumber(args[1], S);
        if (b == 0) throw EReportTagError("Divisão por zero em \"" + S + "\"");
        return TVariant(a - b * std::floor(a / b));
      }
      if (n == "and" || n == "or") {
        bool r = n == "and";
        for (const auto& a : args) r = n == "and" ? (r && Truthy(a)) : (r || Truthy(a));
        return TVariant(r);
      }
      if (n == "not") {
        want(1);
        return TVariant(!Truthy(args[0]));
      }
      // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so "ação" is 6
      // bytes and 4 characters.
      if (n == "len") {
        want(1);
        std::string t = Display(args[0]);
        int count = 0;
        for (unsigned char ch : t)
          if ((ch & 0xC0) != 0x80) ++count;
        return TVariant(count);
      }
      if (n == "isempty") {
        want(1);
        return TVariant(args[0].IsEmpty());
      }
      throw EReportTagError("Função desconhecida " + name + " em \"" + S + "\"");
    }
  };

  TVariant EvalExpr(const std::string& text, CellCtx& ctx, int depth) {
    if (depth > kMaxDepth) throw EReportTagError("Expressões aninhadas demais em \"" + text + "\"");
    std::string s = Trim(text);
    return Expr(*this, ctx, s, depth).Parse();
  }

  void Finish() {
    if (static_cast<int>(Dst.Rows.size()) > OutRow) Dst.Rows.resize(OutRow);
    // Row patches come before range patches, so a range's format is applied over a row's. CellAt
    // may create cells that the row did not have.
    for (const auto& [row, name] : RowPatches) {
      for (int c = 0; c <= TemplateLastColumn; ++c) {
        TCell& cell = Dst.CellAt(row, c);
        cell.Format = Patched(cell.Format, name);
      }
    }
    // Cut at the last emitted row and at the last template column. A range starting beyond that
    // column patches only its first column: with the last column 4, a range from column 7 patches
    // column 7.
    for (const auto& [range, name] : RangePatches) {
      for (int r = range.Row1; r <= range.Row2 && r < OutRow; ++r)
        for (int c = range.Col1; c <= std::min(range.Col2, std::max(TemplateLastColumn, range.Col1)); ++c) {
          TCell& cell = Dst.CellAt(r, c);
          cell.Format = Patched(cell.Format, name);
        }
    }
    // Texts under a date format: a date text becomes a date, anything else stays as written.
    std::map<int, bool> dateFormats;
    // Runs after the patches, so formats set by tags count. Each format's date test is cached by
    // index, and rich-text cells are left alone.
    for (auto& row : Dst.Rows)
      for (auto& cell : row.Cells) {
        if (!cell.Value.IsText() || cell.Value.Text().empty() || !cell.Runs.empty()) continue;
        auto it = dateFormats.find(cell.Format);
        if (it == dateFormats.end())
          it = dateFormats.emplace(cell.Format, IsDateFormat(Out.Format(cell.Format).NumberFormat)).first;
        if (it->second) cell.Value = TVariant::DateFromText(cell.Value.Text());
      }
    for (const auto& [row, height] : FixedHeights) Dst.Rows[row].Height = std::clamp(height, 0.0, 409.0);
    // Autofit runs after every fixed height, so it wins on a row that has both. It also comes
    // after the patches and date conversion, which may change what the row holds.
    for (const auto& [row, pct] : AutofitRows) Dst.Rows[row].Height = AutofitHeight(Out, Dst, row, pct);
    if (!AutoPageBreaks) Dst.KeepTogether.clear();
  }
};

}  // namespace

// A value of the same name is replaced.
void TReportEngine::SetValue(const std::string& name, TVariant value) { FValues[name] = std::move(value); }

void TReportEngine::AddTable(const std::string& name, std::shared_ptr<IReportTable> table) {
  FTables[name] = std::move(table);
}

std::shared_ptr<IReportTable> TReportEngine::Table(const std::string& name) const {
  auto it = FTables.find(name);
  return it == FTables.end() ? nullptr : it->second;
}

TWorkbook TReportEngine::Run(const TTemplate& aTemplate) const { return Fill(aTemplate, nullptr, 0); }

TWorkbook TReportEngine::RunRecord(const TTemplate& aTemplate, const std::string& table, int record) const {
  return Fill(aTemplate, &table, record);
}

// True when the template has one sheet whose band for `table` starts at row 0 and reaches the last
// row. No merge may end below the band. Example: a band on rows 0–39 passes with 40 rows and fails
// with 41.
bool TReportEngine::FillsByRecord(const TTemplate& aTemplate, const std::string& table) {
  if (aTemplate.Workbook.Sheets.size() != 1) return false;
  const TSheet& sheet = aTemplate.Workbook.Sheets.front();
  auto band = sheet.Names.find("__" + table + "__");
  if (band == sheet.Names.end() || band->second.Row1 != 0 || band->second.Row2 + 1 < sheet.RowCount()) return false;
  for (const auto& m : sheet.Merges)
    if (m.Row2 > band->second.Row2) return false;
  // Ranges of the whole sheet would be one range over every record, not one a record.
  const TPageSetup& page = sheet.PageSetup;
  return !page.PrintArea && !page.RepeatRows && !sheet.AutoFilter;
}

// The copy keeps the template's formats and workbook settings, and its sheets are rebuilt in
// order. Each filler holds a reference to the sheet just added, which stays valid because no sheet
// is added while it fills. ActiveSheet is clamped, so it is 0 when there are no sheets.
TWorkbook TReportEngine::Fill(const TTemplate& aTemplate, const std::string* onlyTable, int onlyRecord) const {
  TWorkbook out = aTemplate.Workbook;
  out.Sheets.clear();
  for (const TSheet& src : aTemplate.Workbook.Sheets) {
    out.Sheets.emplace_back();
    SheetFiller(*this, aTemplate, src, out, out.Sheets.back(), {onlyTable, onlyRecord}).Fill();
  }
  out.ActiveSheet = std::clamp(aTemplate.Workbook.ActiveSheet, 0, std::max(0, static_cast<int>(out.Sheets.size()) - 1));
  return out;
}

}  // namespace quelvar::report
