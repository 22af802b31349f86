// The template format, by example (every member is optional unless marked):
//
// {
//   "defaultFormat": {"font": "Liberation Sans", "size": 10},
//   "formats": {                          named formats (patches: only what they set changes)
//     "Title":    {"size": 14, "bold": true},
//     "Heading":  {"bold": true, "fill": "#D9D9D9", "border": "thin", "align": "center", "wrap": true},
//     "OddColor": {"fill": "#F2F2F2"},
//     "Date":     {"numberFormat": "dd/mm/yyyy"},
//     "Money":    {"format": "Cell", "numberFormat": "#,##0.00"}      "format" inherits named formats
//   },
//   "expressions": {"RowOddFormat": "<#if(mod(row(),2)=1;<#format row(OddColor)>;)>"},
//   "sheets": [{                           (required)
//     "name": "Data",                      (required) at most 31 characters, none of [ ] : * ? / or backslash
//     "defaultRowHeight": 12.75,           points
//     "defaultColumnWidth": 8.43,          spreadsheet character units
//     "cellPadding": 2,                    points between a cell's left or right edge and its text
//     "columns": {"A": 6, "B:D": 12, "E": {"width": 30, "hidden": false}},
//     "rows": {"1": 20, "3:4": {"height": 15, "hidden": false}},
//     "ranges": [                          applied in order, before "cells"
//       {"range": "A6:J6", "format": "Heading"},
//       {"range": "B2:E3", "box": "medium", "merge": true, "fill": "#FFFFFF"}
//     ],
//     "cells": {
//       "A1": "Guias TISS",                 a text (with tags) or a number
//       "A3": {"value": "<#Grupos.Nome>", "format": ["Bold"], "size": 11},
//       "B5": {"runs": [{"text": "1 - Registro ANS\n", "size": 6}, {"text": "<#Guia.Campo01>", "nobreak": true}]}
//     },
//     "merges": ["A1:J1"],                 a merge is drawn in the format of its top-left cell
//     "names": {"__Grupos__": "3:4", "__Valores__": "4:4", "__Table__": "8:8", "KeepRows_1_": "1:50"},
//     "autofilter": "A7:J8",
//     "page": {
//       "paper": "A4", "orientation": "landscape", "scale": 100, "fitToWidth": 1, "fitToHeight": 0,
//       "margins": {"left": 0.5118, "right": 0.5118, "top": 0.6771, "bottom": 0.7874, "header": 0.315, "footer": 0.315},
//       "centerHorizontally": true, "centerVertically": false,
//       "printArea": "A1:J8", "repeatRows": "7:7", "breakAfterRows": [50],
//       "gridLines": false, "headings": false,
//       "header": {"left": {"text": "&G", "image": "logo.png", "imageHeight": 28}, "right": "Página &P de &N"},
//       "footer": {"center": "&A"}
//     }
//   }]
// }
//
// Colours are "#RRGGBB". Borders are "none", "hair", "dotted", "dashed", "thin", "medium", "thick",
// "double" or {"style": "thin", "color": "#808080"}; "border" sets all four sides, "left", "right",
// "top" and "bottom" one each, "box" (ranges only) the outline of the range. "align" is "general",
// "left", "center", "right" or "justify"; "valign" "top", "center" or "bottom". "nobreak" keeps a wrapped
// cell's text (or, on a run, that run) on one line: a value such as a number, a date or a code, which
// comes down in size to fit its box instead of breaking. A run takes its font and "nobreak" from its cell.
#include "report/template.h"

#include <algorithm>

#include <QFile>
#include <nlohmann/json.hpp>

#include "report/exceptions.h"

namespace quelvar::report {
namespace {

using json = nlohmann::json;

// Every reading error becomes EReportTemplateError, and FromJson puts the template's name in front
// of the message.
[[noreturn]] void Fail(const std::string& message) { throw EReportTemplateError(message); }

// Takes exactly "#" followed by six hex digits of either case: "#D9d9D9" gives 0xD9D9D9. Any other
// type or length fails with the text in the message.
uint32_t ParseColor(const json& j) {
  if (!j.is_string()) Fail("Cor inválida: " + j.dump());
  std::string s = j.get<std::string>();
  if (s.size() != 7 || s[0] != '#') Fail("Cor inválida: \"" + s + "\"");
  uint32_t v = 0;
  for (size_t i = 1; i < 7; ++i) {
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i])));
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) Fail("Cor inválida: \"" + s + "\"");
    v = v * 16 + d;
  }
  return v;
}

// Names must be lowercase exactly as listed, because the map lookup is case-sensitive, so "Thin"
// fails.
TBorderStyle ParseBorderStyle(const std::string& s) {
  static const std::map<std::string, TBorderStyle> styles = {
      {"none", TBorderStyle::None},     {"hair", TBorderStyle::Hair},   {"dotted", TBorderStyle::Dotted},
      {"dashed", TBorderStyle::Dashed}, {"thin", TBorderStyle::Thin},   {"medium", TBorderStyle::Medium},
      {"thick", TBorderStyle::Thick},   {"double", TBorderStyle::Double}};
  auto it = styles.find(s);
  if (it == styles.end()) Fail("Borda inválida: \"" + s + "\"");
  return it->second;
}

// A plain name gives that style in black. An object defaults its style to "thin" and keeps black
// unless it has "color".
TBorder ParseBorder(const json& j) {
  TBorder b;
  if (j.is_string()) {
    b.Style = ParseBorderStyle(j.get<std::string>());
  } else if (j.is_object()) {
    b.Style = ParseBorderStyle(j.value("style", std::string("thin")));
    if (j.contains("color")) b.Color = ParseColor(j["color"]);
  } else {
    Fail("Borda inválida: " + j.dump());
  }
  return b;
}

// Types are strict: a number written as a string, such as "10", fails. `what` names the key in the
// message.
double Number(const json& j, const std::string& what) {
  if (!j.is_number()) Fail("Número esperado em \"" + what + "\": " + j.dump());
  return j.get<double>();
}

bool Bool(const json& j, const std::string& what) {
  if (!j.is_boolean()) Fail("Valor lógico esperado em \"" + what + "\": " + j.dump());
  return j.get<bool>();
}

std::string Text(const json& j, const std::string& what) {
  if (!j.is_string()) Fail("Texto esperado em \"" + what + "\": " + j.dump());
  return j.get<std::string>();
}

// Reads a parsed template into a TTemplate in place. LoadFile is held by reference, so the
// function passed in must outlive the reader; FromJson keeps the reader only for the duration of
// Read.
class TemplateReader {
public:
  TemplateReader(TTemplate& t, const std::function<std::string(const std::string&)>& loadFile)
      : T(t), LoadFile(loadFile) {}

  // Named formats come first, so the defaultFormat, ranges and cells can name them. The default
  // format must be set before the sheets, because every cell format is built over
  // Workbook.Format(0).
  void Read(const json& root) {
    if (!root.is_object()) Fail("O modelo deve ser um objeto JSON");
    if (root.contains("formats")) {
      const json& formats = root["formats"];
      if (!formats.is_object()) Fail("\"formats\" deve ser um objeto");
      // Named formats may inherit others declared anywhere in the list.
      for (auto it = formats.begin(); it != formats.end(); ++it) NamedFormat(formats, it.key(), 0);
    }
    if (root.contains("expressions")) {
      for (auto it = root["expressions"].begin(); it != root["expressions"].end(); ++it)
        T.Expressions[it.key()] = Text(it.value(), it.key());
    }
    if (root.contains("defaultFormat")) {
      TCellFormat f;
      Patch(root["defaultFormat"]).Apply(f);
      T.Workbook.SetDefaultFormat(f);
    }
    // The template must have at least one sheet.
    if (!root.contains("sheets") || !root["sheets"].is_array() || root["sheets"].empty())
      Fail("O modelo não tem planilhas");
    for (const json& s : root["sheets"]) ReadSheet(s);
  }

private:
  TTemplate& T;
  const std::function<std::string(const std::string&)>& LoadFile;
  // Names whose patch is still being built further up the recursion; meeting one of them again
  // means a cycle.
  std::map<std::string, bool> Resolving;

  // Memoized in T.Formats. For A {"format": "B"} and B {"format": "A"}, resolving A marks it,
  // resolving B then asks for A again while A is still marked, and that fails. The depth cap of 32
  // stops chains without cycles as well.
  const TFormatPatch& NamedFormat(const json& formats, const std::string& name, int depth) {
    auto done = T.Formats.find(name);
    if (done != T.Formats.end()) return done->second;
    if (!formats.contains(name)) Fail("Formato não declarado: \"" + name + "\"");
    if (Resolving[name] || depth > 32) Fail("Formato definido por si mesmo: \"" + name + "\"");
    Resolving[name] = true;
    TFormatPatch p = Patch(formats[name], &formats, depth + 1);
    Resolving[name] = false;
    return T.Formats[name] = p;
  }

  // Used once all named formats are stored, when reading the defaultFormat, ranges, cells and
  // runs. It returns a copy of the patch.
  TFormatPatch Named(const std::string& name) const {
    auto it = T.Formats.find(name);
    if (it == T.Formats.end()) Fail("Formato não declarado: \"" + name + "\"");
    return it->second;
  }

  // The properties of a format object; "format" names the formats it starts from.
  TFormatPatch Patch(const json& j, const json* formats = nullptr, int depth = 0) {
    if (!j.is_object()) Fail("Formato inválido: " + j.dump());
    TFormatPatch p;
    // Bases are merged in the order listed, so later names win, and the object's own keys are
    // merged last (929) so they win over every base. For {"format": ["Heading", "OddColor"],
    // "bold": false}, the fill comes from OddColor over Heading's, and bold is false.
    if (j.contains("format")) {
      const json& base = j["format"];
      std::vector<std::string> names;
      if (base.is_string()) names.push_back(base.get<std::string>());
      else if (base.is_array())
        for (const json& n : base) names.push_back(Text(n, "format"));
      else Fail("\"format\" deve ser um nome ou uma lista de nomes");
      for (const auto& n : names) p.Merge(formats ? NamedFormat(*formats, n, depth) : Named(n));
    }
    TFormatPatch own;
    // Keys this loop does not know are skipped, so the same object can also carry "range", "box",
    // "merge", "value", "runs", "text" or "format". Keys are visited sorted, which puts "border"
    // before "bottom", "left", "right" and "top", so a single side always overrides "border"
    // whatever the written order.
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      const json& v = it.value();
      // "fill" set to null or "none" stores an empty inner value, which Apply turns into clearing
      // the fill rather than leaving it.
      if (k == "font") own.FontName = Text(v, k);
      else if (k == "size") own.FontSize = Number(v, k);
      else if (k == "bold") own.Bold = Bool(v, k);
      else if (k == "italic") own.Italic = Bool(v, k);
      else if (k == "underline") own.Underline = Bool(v, k);
      else if (k == "color") own.FontColor = ParseColor(v);
      else if (k == "fill") own.Fill = v.is_null() || v == "none" ? std::optional<uint32_t>() : ParseColor(v);
      else if (k == "border") own.Left = own.Right = own.Top = own.Bottom = ParseBorder(v);
      else if (k == "left") own.Left = ParseBorder(v);
      else if (k == "right") own.Right = ParseBorder(v);
      else if (k == "top") own.Top = ParseBorder(v);
      else if (k == "bottom") own.Bottom = ParseBorder(v);
      else if (k == "align") own.HAlign = ParseHAlign(Text(v, k));
      else if (k == "valign") own.VAlign = ParseVAlign(Text(v, k));
      else if (k == "wrap") own.Wrap = Bool(v, k);
      else if (k == "nobreak") own.NoBreak = Bool(v, k);
      else if (k == "numberFormat") own.NumberFormat = Text(v, k);
    }
    // Own keys win over the base formats.
    p.Merge(own);
    return p;
  }

  // Only the lowercase names listed are accepted.
  static THAlign ParseHAlign(const std::string& s) {
    if (s == "general") return THAlign::General;
    if (s == "left") return THAlign::Left;
    if (s == "center") return THAlign::Center;
    if (s == "right") return THAlign::Right;
    if (s == "justify") return THAlign::Justify;
    Fail("Alinhamento inválido: \"" + s + "\"");
  }

  // Only the lowercase names listed are accepted.
  static TVAlign ParseVAlign(const std::string& s) {
    if (s == "top") return TVAlign::Top;
    if (s == "center") return TVAlign::Center;
    if (s == "bottom") return TVAlign::Bottom;
    Fail("Alinhamento vertical inválido: \"" + s + "\"");
  }

  // Columns "B:D" give {1, 3}, and rows "3:4" give {2, 3}. Unlike TRange::Parse, reversed spans
  // such as "4:3" fail instead of swapping. Row 0 or a key that is not a number turns into -1,
  // which fails.
  static std::vector<std::pair<int, int>> Spans(const std::string& key, bool columns) {
    auto colon = key.find(':');
    std::string a = key.substr(0, colon), b = colon == std::string::npos ? a : key.substr(colon + 1);
    int from, to;
    if (columns) {
      from = ColumnIndex(a);
      to = ColumnIndex(b);
    } else {
      try {
        from = std::stoi(a) - 1;
        to = std::stoi(b) - 1;
      } catch (...) {
        from = to = -1;
      }
    }
    if (from < 0 || to < from || (!columns && to > kMaxRow))
      Fail(std::string(columns ? "Coluna" : "Linha") + " inválida: \"" + key + "\"");
    return {{from, to}};
  }

  // Works in this order: sheet properties, columns, rows, format patches from ranges and cells,
  // cells, merges, names, the autofilter and the page. The sheet joins the workbook only once all
  // of these have read without error.
  void ReadSheet(const json& j) {
    if (!j.is_object()) Fail("Planilha inválida");
    TSheet sheet;
    // A missing name reads as null, which Text rejects. The characters and the 31-character limit
    // are the spreadsheet's rules for sheet names.
    sheet.Name = Text(j.value("name", json()), "name");
    if (sheet.Name.empty() || sheet.Name.size() > 31 || sheet.Name.find_first_of("[]:*?/\\") != std::string::npos)
      Fail("Nome de planilha inválido: \"" + sheet.Name + "\"");
    // Only sheets read before this one are compared, which is enough to reject any repeated name.
    if (T.Workbook.FindSheet(sheet.Name)) Fail("Planilha repetida: \"" + sheet.Name + "\"");
    if (j.contains("visible")) sheet.Visible = Bool(j["visible"], "visible");
    if (j.contains("defaultRowHeight")) sheet.DefaultRowHeight = Number(j["defaultRowHeight"], "defaultRowHeight");
    if (j.contains("defaultColumnWidth"))
      sheet.DefaultColumnWidth = Number(j["defaultColumnWidth"], "defaultColumnWidth");
    // A negative padding is read as 0.
    if (j.contains("cellPadding")) sheet.CellPadding = std::max(Number(j["cellPadding"], "cellPadding"), 0.0);
    if (j.contains("columns")) {
      for (auto it = j["columns"].begin(); it != j["columns"].end(); ++it) {
        for (auto [from, to] : Spans(it.key(), true)) {
          for (int c = from; c <= to; ++c) {
            // Creates an entry for every column in the span. A number sets only the width, while
            // an object may set the width, hidden, both or neither.
            TColumnInfo& info = sheet.Columns[c];
            if (it.value().is_object()) {
              if (it.value().contains("width")) info.Width = Number(it.value()["width"], "width");
              if (it.value().contains("hidden")) info.Hidden = Bool(it.value()["hidden"], "hidden");
            } else {
              info.Width = Number(it.value(), it.key());
            }
          }
        }
      }
    }
    if (j.contains("rows")) {
      for (auto it = j["rows"].begin(); it != j["rows"].end(); ++it) {
        for (auto [from, to] : Spans(it.key(), false)) {
          // The rows are grown to cover the span before they are indexed.
          if (to >= static_cast<int>(sheet.Rows.size())) sheet.Rows.resize(to + 1);
          for (int r = from; r <= to; ++r) {
            TRowInfo& info = sheet.Rows[r];
            if (it.value().is_object()) {
              if (it.value().contains("height")) info.Height = Number(it.value()["height"], "height");
              if (it.value().contains("hidden")) info.Hidden = Bool(it.value()["hidden"], "hidden");
            } else {
              info.Height = Number(it.value(), it.key());
            }
          }
        }
      }
    }

    // Formats gather as patches per cell, then each cell gets its whole format once.
    std::map<std::pair<int, int>, TFormatPatch> patches;
    if (j.contains("ranges")) {
      for (const json& r : j["ranges"]) {
        TRange range = TRange::Parse(Text(r.value("range", json()), "range"));
        // A row-only range would patch all 16384 columns of each row, so ranges must name columns.
        if (range.Col2 == kMaxColumn) Fail("Faixa sem colunas: \"" + range.ToString() + "\"");
        TFormatPatch p = Patch(r);
        for (int row = range.Row1; row <= range.Row2; ++row)
          for (int col = range.Col1; col <= range.Col2; ++col) patches[{row, col}].Merge(p);
        // Applied after the range's own patch, so on the edges it overrides a "border". Corner
        // cells get two sides, and a single cell gets all four.
        if (r.contains("box")) {
          TBorder b = ParseBorder(r["box"]);
          for (int col = range.Col1; col <= range.Col2; ++col) {
            patches[{range.Row1, col}].Top = b;
            patches[{range.Row2, col}].Bottom = b;
          }
          for (int row = range.Row1; row <= range.Row2; ++row) {
            patches[{row, range.Col1}].Left = b;
            patches[{row, range.Col2}].Right = b;
          }
        }
        // A one-cell merge is dropped, since it changes nothing.
        if (r.value("merge", false) && !range.IsSingleCell()) sheet.Merges.push_back(range);
      }
    }
    std::map<std::pair<int, int>, TCell> cells;
    if (j.contains("cells")) {
      for (auto it = j["cells"].begin(); it != j["cells"].end(); ++it) {
        TRange ref = TRange::Parse(it.key());
        // Rejects ranges and row numbers: "7" reads as a whole row whose Col2 is kMaxColumn, so it
        // fails here.
        if (!ref.IsSingleCell() || ref.Col2 == kMaxColumn) Fail("Célula inválida: \"" + it.key() + "\"");
        const json& v = it.value();
        TCell cell;
        // Creates a patch entry even for a plain text or number. That way every listed cell gets a
        // format and a place in the sheet, and the cell's own keys are merged over the ranges'.
        auto& patch = patches[{ref.Row1, ref.Col1}];
        if (v.is_string()) {
          cell.Value = TVariant(v.get<std::string>());
        } else if (v.is_number()) {
          cell.Value = TVariant(v.get<double>());
        } else if (v.is_object()) {
          patch.Merge(Patch(v));
          if (v.contains("value")) {
            const json& value = v["value"];
            if (value.is_string()) cell.Value = TVariant(value.get<std::string>());
            else if (value.is_number()) cell.Value = TVariant(value.get<double>());
            else if (!value.is_null()) Fail("Valor inválido em " + it.key());
          }
          if (v.contains("runs")) {
            if (!v["runs"].is_array()) Fail("\"runs\" deve ser uma lista em " + it.key());
            // Only the text is kept for now. The run fonts depend on the cell's final format,
            // which the loop at 1073 supplies.
            for (const json& run : v["runs"]) cell.Runs.push_back({Text(run.value("text", json()), "text"), {}});
          }
        } else if (!v.is_null()) {
          Fail("Valor inválido em " + it.key());
        }
        cells[{ref.Row1, ref.Col1}] = std::move(cell);
        // Keeps the runs' JSON for the second pass, which reads their font keys.
        if (v.is_object() && v.contains("runs")) RunPatches[{ref.Row1, ref.Col1}] = v["runs"];
      }
    }
    // Each patch goes over the default format, and AddFormat gives equal results the same index.
    for (auto& [pos, patch] : patches) {
      TCellFormat f = T.Workbook.Format(0);
      patch.Apply(f);
      TCell& cell = sheet.CellAt(pos.first, pos.second);
      cell.Format = T.Workbook.AddFormat(f);
    }
    // Values are set after the formats. Every listed cell already has a patch entry, so CellAt
    // finds the cell the format loop made.
    for (auto& [pos, c] : cells) {
      TCell& cell = sheet.CellAt(pos.first, pos.second);
      cell.Value = c.Value;
      cell.Runs = c.Runs;
      if (!cell.Runs.empty()) {
        // runs[i] matches cell.Runs[i], since both were taken in order from the same array.
        const json& runs = RunPatches[pos];
        std::string all;
        for (size_t i = 0; i < cell.Runs.size(); ++i) {
          const TCellFormat& format = T.Workbook.Format(cell.Format);
          const TFormatPatch patch = Patch(runs[i]);
          cell.Runs[i].Font = format.Font;
          patch.ApplyToFont(cell.Runs[i].Font);
          // A run starts from the cell's font, and its own keys change only what they set:
          // {"text": "1 - Registro ANS\n", "size": 6} is 6 points in the cell's font otherwise.
          // Without "nobreak" a run takes the cell's.
          cell.Runs[i].NoBreak = patch.NoBreak.value_or(format.NoBreak);
          all += cell.Runs[i].Text;
        }
        // The value is the runs' texts joined, so code that reads only Value still sees the whole
        // text.
        cell.Value = TVariant(all);
      }
    }
    // Cleared so the next sheet starts with no runs.
    RunPatches.clear();

    if (j.contains("merges"))
      for (const json& m : j["merges"]) {
        TRange r = TRange::Parse(Text(m, "merges"));
        if (r.Col2 == kMaxColumn) Fail("Mesclagem sem colunas: \"" + r.ToString() + "\"");
        if (!r.IsSingleCell()) sheet.Merges.push_back(r);
      }
    // Checks every pair, including merges from "ranges" and from "merges". Two ranges overlap when
    // their row spans and their column spans both meet, so A1:B2 and B2:C3 fail because they share
    // B2.
    for (size_t a = 0; a < sheet.Merges.size(); ++a)
      for (size_t b = a + 1; b < sheet.Merges.size(); ++b) {
        const TRange &x = sheet.Merges[a], &y = sheet.Merges[b];
        if (x.Row1 <= y.Row2 && y.Row1 <= x.Row2 && x.Col1 <= y.Col2 && y.Col1 <= x.Col2)
          Fail("Mesclagens sobrepostas: " + x.ToString() + " e " + y.ToString());
      }
    // Each value is parsed as a range, so "3:4" names rows over every column.
    if (j.contains("names"))
      for (auto it = j["names"].begin(); it != j["names"].end(); ++it)
        sheet.Names[it.key()] = TRange::Parse(Text(it.value(), it.key()));
    if (j.contains("autofilter")) sheet.AutoFilter = TRange::Parse(Text(j["autofilter"], "autofilter"));
    if (j.contains("page")) ReadPage(j["page"], sheet.PageSetup);
    T.Workbook.Sheets.push_back(std::move(sheet));
  }

  THeaderFooterSection Section(const json& j) {
    THeaderFooterSection s;
    // A plain string is the text alone, with no picture.
    if (j.is_string()) {
      s.Text = j.get<std::string>();
      return s;
    }
    if (!j.is_object()) Fail("Seção de cabeçalho inválida: " + j.dump());
    if (j.contains("text")) s.Text = Text(j["text"], "text");
    // The name goes through LoadFile, and the bytes it returns are stored as they are.
    if (j.contains("image")) s.Image = LoadFile(Text(j["image"], "image"));
    if (j.contains("imageWidth")) s.ImageWidth = Number(j["imageWidth"], "imageWidth");
    if (j.contains("imageHeight")) s.ImageHeight = Number(j["imageHeight"], "imageHeight");
    return s;
  }

  // A position the JSON leaves out keeps what the section already held.
  void HeaderFooter(const json& j, std::array<THeaderFooterSection, 3>& out) {
    if (!j.is_object()) Fail("Cabeçalho ou rodapé inválido");
    if (j.contains("left")) out[0] = Section(j["left"]);
    if (j.contains("center")) out[1] = Section(j["center"]);
    if (j.contains("right")) out[2] = Section(j["right"]);
  }

  void ReadPage(const json& j, TPageSetup& p) {
    if (!j.is_object()) Fail("\"page\" deve ser um objeto");
    if (j.contains("paper")) {
      const json& paper = j["paper"];
      static const std::map<std::string, int> names = {{"A4", 9}, {"A3", 8}, {"A5", 11}, {"Letter", 1}, {"Legal", 5}};
      // An integer code is accepted, then checked against the known sizes at 1142, so 9 passes and
      // 2 fails.
      if (paper.is_number_integer()) p.PaperSize = paper.get<int>();
      else if (paper.is_string() && names.count(paper.get<std::string>())) p.PaperSize = names.at(paper.get<std::string>());
      else Fail("Papel inválido: " + paper.dump());
      if (TPageSetup::PaperPoints(p.PaperSize).first == 0) Fail("Papel inválido: " + paper.dump());
    }
    if (j.contains("orientation")) {
      std::string o = Text(j["orientation"], "orientation");
      if (o == "portrait") p.Orientation = TOrientation::Portrait;
      else if (o == "landscape") p.Orientation = TOrientation::Landscape;
      else Fail("Orientação inválida: \"" + o + "\"");
    }
    if (j.contains("scale")) {
      // Truncated before the range check, so 9.9 becomes 9 and fails.
      p.Scale = static_cast<int>(Number(j["scale"], "scale"));
      if (p.Scale < 10 || p.Scale > 400) Fail("Escala fora de 10 a 400: " + std::to_string(p.Scale));
    }
    if (j.contains("fitToWidth")) p.FitToWidth = static_cast<int>(Number(j["fitToWidth"], "fitToWidth"));
    if (j.contains("fitToHeight")) p.FitToHeight = static_cast<int>(Number(j["fitToHeight"], "fitToHeight"));
    // Checked after both are read, so a negative value in either one fails.
    if (p.FitToWidth < 0 || p.FitToHeight < 0) Fail("Ajuste de páginas negativo");
    if (j.contains("margins")) {
      const json& m = j["margins"];
      // The negative check also runs for margins the JSON does not set, which keep their defaults.
      auto get = [&](const char* k, double& v) {
        if (m.contains(k)) v = Number(m[k], k);
        if (v < 0) Fail(std::string("Margem negativa: ") + k);
      };
      get("left", p.Margins.Left);
      get("right", p.Margins.Right);
      get("top", p.Margins.Top);
      get("bottom", p.Margins.Bottom);
      get("header", p.Margins.Header);
      get("footer", p.Margins.Footer);
    }
    if (j.contains("centerHorizontally")) p.CenterHorizontally = Bool(j["centerHorizontally"], "centerHorizontally");
    if (j.contains("centerVertically")) p.CenterVertically = Bool(j["centerVertically"], "centerVertically");
    if (j.contains("printArea")) p.PrintArea = TRange::Parse(Text(j["printArea"], "printArea"));
    if (j.contains("repeatRows")) {
      TRange r = TRange::Parse(Text(j["repeatRows"], "repeatRows"));
      // Only the rows are kept: "7:7" gives (6, 6).
      p.RepeatRows = std::make_pair(r.Row1, r.Row2);
    }
    if (j.contains("breakAfterRows"))
      for (const json& r : j["breakAfterRows"]) {
        // Template rows are 1-based, and a page ends after that row. Row 50 ends the page after
        // the 50th row, and stored as is, 50 is the 0-based index of the row that starts the next
        // page.
        int row = static_cast<int>(Number(r, "breakAfterRows"));
        if (row < 1 || row > kMaxRow) Fail("Quebra de página inválida: " + r.dump());
        p.RowBreaks.insert(row);
      }
    if (j.contains("gridLines")) p.PrintGridLines = Bool(j["gridLines"], "gridLines");
    if (j.contains("headings")) p.PrintHeadings = Bool(j["headings"], "headings");
    if (j.contains("header")) HeaderFooter(j["header"], p.Header);
    if (j.contains("footer")) HeaderFooter(j["footer"], p.Footer);
  }

  std::map<std::pair<int, int>, json> RunPatches;
};

}  // namespace

// Reads from the Qt resources under ":/reports/" and returns the file's bytes unchanged. Throws
// EReportResourceNotFound when the resource is absent.
std::string ReadReportResource(const std::string& fileName) {
  QFile file(QString::fromStdString(":/reports/" + fileName));
  if (!file.open(QIODevice::ReadOnly)) throw EReportResourceNotFound("Recurso não encontrado: " + fileName);
  QByteArray bytes = file.readAll();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

std::shared_ptr<const TTemplate> TTemplate::FromJson(const std::string& text, const std::string& name,
                                                     const std::function<std::string(const std::string&)>& loadFile) {
  // Parses without exceptions: a syntax error gives a discarded value, which is reported with the
  // template name.
  json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) throw EReportTemplateError("Modelo de relatório com JSON inválido: " + name);
  auto t = std::make_shared<TTemplate>();
  t->Name = name;
  // JSON type errors and reading errors are rethrown as EReportTemplateError prefixed with the
  // template name. Exceptions of any other type pass through unchanged.
  try {
    TemplateReader(*t, loadFile).Read(root);
  } catch (const nlohmann::json::exception& e) {
    throw EReportTemplateError("Modelo de relatório inválido (" + name + "): " + e.what());
  } catch (const EReportTemplateError& e) {
    throw EReportTemplateError("Modelo de relatório inválido (" + name + "): " + e.Message());
  }
  return t;
}

std::shared_ptr<const TTemplate> TTemplate::FromResource(const std::string& resourceName) {
  // The resource name is given without ".json", which is appended here.
  return FromJson(ReadReportResource(resourceName + ".json"), resourceName);
}

}  // namespace quelvar::report
