/*
 * Tests the report engine from end to end. Each test builds row tables over plain structs or
 * record tables with fields named at run time, registers them on a TReportEngine by name, and runs
 * a JSON template, either a fixture or an inline one. It then checks the produced workbook: cell
 * texts and value kinds, formats, merges, autofilter, repeated rows, keep-together ranges, row
 * breaks and pagination. It also checks that filling one record alone matches its share of the
 * whole sheet. Bad tags must raise EReportTagError, and bands of the wrong shape must raise
 * EReportTemplateError.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "report/base.h"
#include "report/engine.h"
#include "report/exceptions.h"
#include "report/paginator.h"
#include "report_fixture.h"

namespace quelvar::report {
namespace {

using test::FixtureTemplate;

// Row type behind the "Table" band; Data is held as text so the engine's date handling can be fed
// a valid date, a non-date and an empty string.
struct GuiaRow {
  int Ordem;
  std::string Nome;
  std::string Data;
  double Valor;
};

// Ordem, Nome and Valor are bound by member pointer, while Data goes through a lambda that wraps
// the raw text in a TVariant, so the column yields text and any date comes from the template's
// format.
std::shared_ptr<IReportTable> Guias(std::vector<GuiaRow> rows) {
  auto t = TRowTable<GuiaRow>::Create(std::move(rows));
  t->Column("Ordem", &GuiaRow::Ordem).Column("Nome", &GuiaRow::Nome).Column("Valor", &GuiaRow::Valor);
  t->Column("Data", [](const GuiaRow& r) { return TVariant(r.Data); });
  return t;
}

// Two groups with two and one name/value pairs; the first test expects each group to fill its
// title row followed by one row per pair.
std::shared_ptr<const std::vector<TGrupo>> TwoGroups() {
  auto grupos = std::make_shared<std::vector<TGrupo>>();
  grupos->emplace_back("Informações Gerais");
  grupos->back().Valores().emplace_back("Nome", "lote.xml");
  grupos->back().Valores().emplace_back("Tamanho", "1,50 KB");
  grupos->emplace_back("Lote de Guias");
  grupos->back().Valores().emplace_back("Nº do Lote", "42");
  return grupos;
}

// The sheet as rows of cell texts (formatted), for comparing whole sheets.
std::vector<std::vector<std::string>> Texts(const TSheet& sheet, int columns) {
  // Reads every row up to RowCount but only the first `columns` columns, through ToString, so
  // blank cells compare as "" and two sheets compare row by row.
  std::vector<std::vector<std::string>> out;
  for (int r = 0; r < sheet.RowCount(); ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < columns; ++c) row.push_back(sheet.Value(r, c).ToString());
    out.push_back(row);
  }
  return out;
}

// Adds nothing to test::ReportTest; it only gives the tests below their suite name.
class Engine : public test::ReportTest {};

TEST_F(Engine, FillsNestedBandsAndTheTableCellByCell) {
  TReportEngine engine;
  engine.AddTable("Grupos", GruposTable(TwoGroups()));
  // The three Data texts cover a valid date, a text that is not a date and an empty text; the
  // expected output shows the first as 05/03/2024 and the others unchanged.
  engine.AddTable("Table", Guias({{1, "Maria da Conceição", "2024-03-05", 1234.5},
                                  {2, "João Filho", "data inválida", 10},
                                  {3, "Zé", "", 0}}));
  TWorkbook book = engine.Run(*FixtureTemplate("lista.json"));
  ASSERT_EQ(book.Sheets.size(), 1u);
  const TSheet& s = book.Sheets[0];
  using Row = std::vector<std::string>;
  EXPECT_EQ(Texts(s, 4), (std::vector<Row>{
                             {"Guias de Ação e Atenção", "", "", ""},
                             {"", "", "", ""},
                             {"Informações Gerais", "", "", ""},
                             {"Nome:", "lote.xml", "", ""},
                             {"Tamanho:", "1,50 KB", "", ""},
                             {"Lote de Guias", "", "", ""},
                             {"Nº do Lote:", "42", "", ""},
                             {"", "", "", ""},
                             {"Dados da Guia", "", "", ""},
                             {"Ordem", "Nome do Beneficiário", "Data", "Valor Total"},
                             {"1", "Maria da Conceição", "05/03/2024", "1234,5"},
                             {"2", "João Filho", "data inválida", "10"},
                             {"3", "Zé", "", "0"},
                         }));
  // A cell that is one tag keeps the value's kind; a date text under a date format becomes a date, and
  // a text that is no date stays as written.
  EXPECT_EQ(s.Value(10, 0).GetKind(), TVariant::Kind::Number);
  // Row 10 (0-based) is the first data row: title, blank, five group rows, blank, section title
  // and heading come before it.
  EXPECT_EQ(s.Value(10, 2).GetKind(), TVariant::Kind::Date);
  EXPECT_EQ(s.Value(11, 2), TVariant("data inválida"));
  EXPECT_EQ(s.Value(12, 2).GetKind(), TVariant::Kind::Empty);
  EXPECT_EQ(book.Format(s.FindCell(10, 3)->Format).NumberFormat, "#,##0.00");

  // Ranges move and grow with the rows: the heading merge, the autofilter over heading and data,
  // the repeated heading row.
  EXPECT_EQ(s.Merges, (std::vector<TRange>{TRange::Parse("A9:D9")}));
  ASSERT_TRUE(s.AutoFilter);
  EXPECT_EQ(*s.AutoFilter, TRange::Parse("A10:D13"));
  ASSERT_TRUE(s.PageSetup.RepeatRows);
  EXPECT_EQ(*s.PageSetup.RepeatRows, std::make_pair(9, 9));
  EXPECT_TRUE(s.Names.empty());
}

TEST_F(Engine, FormatTagsLayNamedFormatsOverCellsRowsAndRanges) {
  TReportEngine engine;
  // An empty group list, so the group band fills no rows.
  engine.AddTable("Grupos", GruposTable(std::make_shared<std::vector<TGrupo>>()));
  engine.AddTable("Table", Guias({{1, "a", "", 1}, {2, "b", "", 2}, {3, "c", "", 3}}));
  TWorkbook book = engine.Run(*FixtureTemplate("lista.json"));
  const TSheet& s = book.Sheets[0];
  // No groups: the group band leaves no rows, so the data starts on row 6 (0-based 5).
  ASSERT_EQ(s.Value(5, 1), TVariant("a"));
  // Rows 5 to 7 are the three data rows. odd tests the 1-based row number: r=5 is row 6, no fill;
  // r=6 is row 7, fill F2F2F2; r=7 is row 8, no fill.
  for (int r = 5; r <= 7; ++r) {
    bool odd = (r + 1) % 2 == 1;
    for (int c = 0; c < 4; ++c) {
      const TCellFormat& f = book.Format(s.FindCell(r, c)->Format);
      EXPECT_EQ(f.Fill.has_value(), odd) << r << "," << c;
      if (odd) {
        EXPECT_EQ(*f.Fill, 0xF2F2F2u);
      }
      // The patch keeps what the cell had.
      EXPECT_EQ(f.Left.Style, TBorderStyle::Thin);
    }
  }
  // The column formats survive under the row patch: date on Data, number on Valor.
  EXPECT_EQ(book.Format(s.FindCell(5, 2)->Format).NumberFormat, "dd/mm/yyyy");
  EXPECT_EQ(book.Format(s.FindCell(5, 3)->Format).NumberFormat, "#,##0.00");
}

TEST_F(Engine, AutofitGrowsARowToItsWrappedText) {
  TReportEngine engine;
  engine.AddTable("Grupos", GruposTable(std::make_shared<std::vector<TGrupo>>()));
  std::string longText;
  // Forty copies of "palavra " make a 320-character name.
  for (int i = 0; i < 40; ++i) longText += "palavra ";
  engine.AddTable("Table", Guias({{1, "curto", "", 1}, {2, longText, "", 2}}));
  TWorkbook book = engine.Run(*FixtureTemplate("lista.json"));
  const TSheet& s = book.Sheets[0];
  // With no groups the data starts at 0-based row 5, so rows 5 and 6 hold the short and long
  // names.
  double shortRow = s.RowHeight(5), longRow = s.RowHeight(6);
  // The short row stays at about one text line's height.
  EXPECT_GE(shortRow, 11.0);
  EXPECT_LE(shortRow, 15.0);
  // 320 characters in a column 40 characters wide: several lines.
  EXPECT_GT(longRow, 4 * shortRow);
}

TEST_F(Engine, DetailTablesFeedNestedBandsPerOuterRecord) {
  struct Proc {
    std::string Codigo;
  };
  struct Guia {
    std::string Numero;
    std::vector<Proc> Procs;
  };
  auto guias = TRowTable<Guia>::Create(std::vector<Guia>{{"G1", {{"10101012"}, {"20202020"}}}, {"G2", {}}, {"G3", {{"30303030"}}}});
  guias->Column("Numero", &Guia::Numero);
  // Each outer Guia builds its own child table from its Procs, so the nested "Procedimento" band
  // sees only that record's procedures.
  guias->Detail("Procedimento", [](const Guia& g) {
    auto t = TRowTable<Proc>::Create(g.Procs);
    t->Column("Codigo", &Proc::Codigo);
    return std::static_pointer_cast<IReportTable>(t);
  });
  // __Table__ spans rows 1 and 2 and __Procedimento__ is row 2 nested inside it; B2 mixes an outer
  // tag and an inner tag in one cell.
  auto tpl = TTemplate::FromJson(R"({"sheets": [{"name": "S",
      "cells": {"A1": "<#Table.Numero>", "B2": "<#Table.Numero>/<#Procedimento.Codigo>", "A3": "fim"},
      "merges": ["B2:C2"],
      "names": {"__Table__": "1:2", "__Procedimento__": "2:2"}}]})");
  TReportEngine engine;
  engine.AddTable("Table", guias);
  TWorkbook book = engine.Run(*tpl);
  const TSheet& s = book.Sheets[0];
  using Row = std::vector<std::string>;
  // Each guia fills its A row and then one B row per procedure. G2 has no procedures, so the
  // nested band leaves no row for it. "fim" lands right after the last record.
  EXPECT_EQ(Texts(s, 2), (std::vector<Row>{{"G1", ""}, {"", "G1/10101012"}, {"", "G1/20202020"}, {"G2", ""},
                                            {"G3", ""}, {"", "G3/30303030"}, {"fim", ""}}));
  // The B2:C2 merge is copied onto every nested row: rows 2 and 3 for G1's two codes and row 6 for
  // G3's one.
  EXPECT_EQ(s.Merges, (std::vector<TRange>{TRange::Parse("B2:C2"), TRange::Parse("B3:C3"), TRange::Parse("B6:C6")}));
}

TEST_F(Engine, OneRecordAPageWhenTheTemplateKeepsItsRowsTogether) {
  struct Pagina {
    std::string Campo01, Campo02, Campo07, Campo22, Campo23;
  };
  std::vector<Pagina> paginas;
  for (int i = 1; i <= 3; ++i)
    paginas.push_back({"345678", "G" + std::to_string(i), "Beneficiário " + std::to_string(i), "1.234,50", "Observação"});
  auto table = TRowTable<Pagina>::Create(paginas);
  table->Column("Campo01", &Pagina::Campo01).Column("Campo02", &Pagina::Campo02).Column("Campo07", &Pagina::Campo07);
  table->Column("Campo22", &Pagina::Campo22).Column("Campo23", &Pagina::Campo23);
  TReportEngine engine;
  engine.AddTable("Guia", table);
  TWorkbook book = engine.Run(*FixtureTemplate("formulario.json"));
  const TSheet& s = book.Sheets[0];
  // Three records of the fixture's 50-row block give 150 rows.
  ASSERT_EQ(s.RowCount(), 150);
  // Each record repeats the 50 rows with their boxes.
  EXPECT_EQ(s.Merges.size(), 3u * 7);
  // Row 53 is row 3 of the second record. The cell holds the label, a newline and the value as two
  // runs: a size-6 label and a bold value.
  EXPECT_EQ(s.Value(53, 5), TVariant("2- Nº Guia no Prestador\nG2"));
  ASSERT_EQ(s.FindCell(53, 5)->Runs.size(), 2u);
  EXPECT_EQ(s.FindCell(53, 5)->Runs[1].Text, "G2");
  EXPECT_TRUE(s.FindCell(53, 5)->Runs[1].Font.Bold);
  EXPECT_EQ(s.FindCell(53, 5)->Runs[0].Font.Size, 6);
  // One keep-together range per record, over rows 50·p to 50·p+49 and columns 0 to 18.
  EXPECT_EQ(s.KeepTogether, (std::vector<TRange>{{0, 0, 49, 18}, {50, 0, 99, 18}, {100, 0, 149, 18}}));
  auto pages = TPaginator::Paginate(book, 0);
  ASSERT_EQ(pages.size(), 3u);
  // The last page ends with the last row that prints something.
  const int last[] = {49, 99, 111};
  for (int p = 0; p < 3; ++p) {
    // Each page starts at its record's first row, 0, 50 and 100.
    EXPECT_EQ(pages[p].Rows.front(), 50 * p);
    EXPECT_EQ(pages[p].Rows.back(), last[p]);
  }
}

TEST_F(Engine, ARecordFilledAloneIsItsShareOfTheSheetFilledWhole) {
  // Only Campo02 and Campo07 are set; the other three fields stay empty in every record.
  auto table = TRecordTable::Create({"Campo01", "Campo02", "Campo07", "Campo22", "Campo23"});
  for (int i = 1; i <= 3; ++i) {
    const int r = table->AddRecord();
    table->Set(r, "Campo02", TVariant("G" + std::to_string(i)));
    table->Set(r, "Campo07", TVariant("Beneficiário " + std::to_string(i)));
  }
  TReportEngine engine;
  engine.AddTable("Guia", table);
  const auto tpl = FixtureTemplate("formulario.json");
  ASSERT_TRUE(TReportEngine::FillsByRecord(*tpl, "Guia"));
  const TWorkbook whole = engine.Run(*tpl);
  // 19 columns cover the keep-together width 0 to 18.
  const auto all = Texts(whole.Sheets[0], 19);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // RunRecord fills the sheet with record i alone. Its rows may stop before 50, but those
    // present must equal rows 50·i onward of the whole sheet.
    const TWorkbook alone = engine.RunRecord(*tpl, "Guia", i);
    const TSheet& s = alone.Sheets[0];
    const auto texts = Texts(s, 19);
    ASSERT_LE(texts.size(), 50u);
    EXPECT_TRUE(std::equal(texts.begin(), texts.end(), all.begin() + 50 * i));
    // Row 3 here is the same cell as row 53 of the whole sheet when i is 1.
    EXPECT_EQ(s.Value(3, 5), TVariant("2- Nº Guia no Prestador\nG" + std::to_string(i + 1)));
    ASSERT_EQ(s.Merges.size(), 7u);
    // Record i's merges are the whole sheet's merges 7·i to 7·i+6, shifted up by 50·i rows.
    for (size_t m = 0; m < s.Merges.size(); ++m) {
      TRange there = whole.Sheets[0].Merges[7 * i + m];
      there.Row1 -= 50 * i;
      there.Row2 -= 50 * i;
      EXPECT_EQ(s.Merges[m], there);
    }
    EXPECT_EQ(s.KeepTogether, (std::vector<TRange>{{0, 0, 49, 18}}));
    EXPECT_EQ(TPaginator::Paginate(alone, 0).size(), 1u);
  }

  // Only a sheet that is all the table's band fills by record: nothing above it, one sheet, no range of
  // the whole sheet.
  const char* others[] = {
      R"({"sheets": [{"name": "S", "cells": {"A1": "Título", "A2": "<#Guia.Campo02>"}, "names": {"__Guia__": "2:2"}}]})",
      R"({"sheets": [{"name": "S", "cells": {"A1": "<#Guia.Campo02>", "A2": "fim"}, "names": {"__Guia__": "1:1"}}]})",
      R"({"sheets": [{"name": "S", "cells": {"A1": "<#Guia.Campo02>"}, "names": {"__Outra__": "1:1"}}]})",
      R"({"sheets": [{"name": "S", "cells": {"A1": "<#Guia.Campo02>"}, "names": {"__Guia__": "1:1"}},
                     {"name": "T", "cells": {"A1": "x"}}]})",
      R"({"sheets": [{"name": "S", "cells": {"A1": "<#Guia.Campo02>"}, "names": {"__Guia__": "1:1"},
                      "page": {"printArea": "A1:B1"}}]})",
  };
  // In order, the five templates break that rule with a title above the band, a row after it, a
  // band named for another table, a second sheet and a print area.
  for (const char* json : others) EXPECT_FALSE(TReportEngine::FillsByRecord(*TTemplate::FromJson(json), "Guia")) << json;
}

TEST_F(Engine, RecordsWithFieldsNamedAtRunTimeFillTheBand) {
  std::vector<std::string> fields;
  // Field names Campo25_1 to Campo25_3 are built at run time.
  for (int line = 1; line <= 3; ++line) fields.push_back("Campo25_" + std::to_string(line));
  auto pages = TRecordTable::Create(fields);
  int page = pages->AddRecord();
  pages->Set(page, "Campo25_2", TVariant("10101012"));
  // A field outside the created list is a tag error.
  EXPECT_THROW(pages->Set(page, "Campo25_4", TVariant("x")), EReportTagError);
  // page+1 is record 1, which does not exist yet, so Set throws out_of_range.
  EXPECT_THROW(pages->Set(page + 1, "Campo25_1", TVariant("x")), std::out_of_range);
  // Values kept once read back in every record that holds them; a field set again holds the last value.
  const int other = pages->AddRecord();
  pages->Set(other, "Campo25_2", TVariant("10101012"));
  // An empty string is kept as Text, not turned into an Empty value.
  pages->Set(other, "Campo25_1", TVariant(""));
  pages->Set(other, "Campo25_3", TVariant(2.5));
  // The second Set replaces 2.5 with "03".
  pages->Set(other, "Campo25_3", TVariant("03"));
  EXPECT_EQ(pages->Get(other, "Campo25_2"), TVariant("10101012"));
  EXPECT_EQ(pages->Get(other, "Campo25_1").GetKind(), TVariant::Kind::Text);
  EXPECT_EQ(pages->Get(other, "Campo25_3"), TVariant("03"));
  // A field never set reads back as Empty.
  EXPECT_EQ(pages->Get(page, "Campo25_3").GetKind(), TVariant::Kind::Empty);
  EXPECT_EQ(pages->Get(page, "Campo25_2"), TVariant("10101012"));
  // Record 2 does not exist; Get returns an empty value here, while Set on a missing record
  // throws.
  EXPECT_TRUE(pages->Get(2, "Campo25_2").IsEmpty());
  // One band of three rows per record, with one field per row.
  auto tpl = TTemplate::FromJson(R"({"sheets": [{"name": "S",
      "cells": {"A1": "<#Guia.Campo25_1>", "A2": "<#Guia.Campo25_2>", "A3": "<#Guia.Campo25_3>"},
      "names": {"__Guia__": "1:3"}}]})");
  TReportEngine engine;
  engine.AddTable("Guia", pages);
  const TSheet s = engine.Run(*tpl).Sheets[0];
  // Record 0 never set Campo25_1, so its cell is empty.
  EXPECT_TRUE(s.Value(0, 0).IsEmpty());
  EXPECT_EQ(s.Value(1, 0), TVariant("10101012"));
  auto wrong = TTemplate::FromJson(R"({"sheets": [{"name": "S", "cells": {"A1": "<#Guia.Campo26_1>"},
      "names": {"__Guia__": "1:1"}}]})");
  // A field the table lacks fails at Run time, not at template load.
  EXPECT_THROW(engine.Run(*wrong), EReportTagError);
}

TEST_F(Engine, ABreakAfterABandRowStartsEachRecordOnANewPage) {
  // The break after template row 1 sits inside the one-row band, so each record's copy carries it.
  auto tpl = TTemplate::FromJson(R"({"sheets": [{"name": "S", "cells": {"A1": "<#T.N>", "A2": "fim"},
      "names": {"__T__": "1:1"}, "page": {"breakAfterRows": [1]}}]})");
  auto t = TRowTable<int>::Create(std::vector<int>{1, 2, 3});
  t->Column("N", [](const int& n) { return TVariant(n); });
  TReportEngine engine;
  engine.AddTable("T", t);
  TWorkbook book = engine.Run(*tpl);
  // Breaks after output rows 1, 2 and 3 put each record on its own page, and "fim" on a fourth.
  EXPECT_EQ(book.Sheets[0].PageSetup.RowBreaks, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(TPaginator::Paginate(book, 0).size(), 4u);
}

TEST_F(Engine, VariablesExpressionsAndConditions) {
  auto tpl = TTemplate::FromJson(R"({
      "expressions": {"Titulo": "Relatório de <#Nome>", "Par": "<#if(mod(row(),2)=0;par;ímpar)>"},
      "sheets": [{"name": "S", "cells": {
        "A1": "<#Titulo>", "A2": "<#Par>", "A3": "<#Par>", "A4": "<#Date>",
        "A5": "<#if(<#Total> > 100;\"alto\";baixo)>", "A6": "<#if(and(len(<#Nome>)=4, not(isempty(<#Nome>)));sim;não)>",
        "A7": "<#Total>", "A8": "Total: <#Total>", "A9": "<#Total * 2 + 1>", "A10": "<#Nome & \"!\">"}}]})");
  TReportEngine engine;
  // Nome and Total are variables that the expressions and tags read.
  engine.SetValue("Nome", TVariant("Lote"));
  engine.SetValue("Total", TVariant(150.5));
  engine.SetValue("Date", TVariant::Date(vexo::xml::EncodeDate(2024, 1, 31)));
  const TSheet s = engine.Run(*tpl).Sheets[0];
  EXPECT_EQ(s.Value(0, 0), TVariant("Relatório de Lote"));
  // row() is 1-based: A2 gives 2, mod 0, "par"; A3 gives 3, "ímpar".
  EXPECT_EQ(s.Value(1, 0), TVariant("par"));
  EXPECT_EQ(s.Value(2, 0), TVariant("ímpar"));
  EXPECT_EQ(s.Value(3, 0).ToString(), "31/01/2024");
  // A quoted branch keeps its quotes in the output text.
  EXPECT_EQ(s.Value(4, 0), TVariant("\"alto\""));
  EXPECT_EQ(s.Value(5, 0), TVariant("sim"));
  // A cell that is one tag keeps Total as a number; mixed with text, it formats as "150,5".
  EXPECT_EQ(s.Value(6, 0), TVariant(150.5));
  EXPECT_EQ(s.Value(7, 0), TVariant("Total: 150,5"));
  // 150.5 × 2 + 1 = 302.
  EXPECT_EQ(s.Value(8, 0), TVariant(302.0));
  EXPECT_EQ(s.Value(9, 0), TVariant("Lote!"));
}

TEST_F(Engine, TagsThatNameNothingAndBandsOutOfShapeAreErrors) {
  struct Case {
    std::string cells;
    std::string names;
  } tagErrors[] = {
      {R"({"A1": "<#Desconhecida>"})", "{}"},
      {R"({"A1": "<#T.Falta>"})", R"({"__T__": "1:1"})"},
      {R"({"A1": "<#T.N>"})", "{}"},                      // outside its band
      {R"({"A1": "<#X.N>"})", R"({"__X__": "1:1"})"},     // no table X
      {R"({"A1": "<#format cell(Nenhum)>"})", "{}"},
      {R"({"A1": "<#if(1;a;b;c)>"})", "{}"},
      {R"({"A1": "<#mod(1,0)>"})", "{}"},
      {R"({"A1": "<#T.N"})", "{}"},
      {R"({"A1": "<#funcao(1)>"})", "{}"},
  };
  auto t = TRowTable<int>::Create(std::vector<int>{1});
  t->Column("N", [](const int& n) { return TVariant(n); });
  // Each case gets a fresh engine with the one-row table T, so only the tag itself can fail.
  for (const auto& c : tagErrors) {
    auto tpl = TTemplate::FromJson(R"({"sheets": [{"name": "S", "cells": )" + c.cells + R"(, "names": )" + c.names + "}]}");
    TReportEngine engine;
    engine.AddTable("T", t);
    EXPECT_THROW(engine.Run(*tpl), EReportTagError) << c.cells;
  }
  const char* shapeErrors[] = {
      R"("names": {"__A__": "1:3", "__B__": "2:5"})",               // overlapping bands
      R"("names": {"__A__": "1:3", "__B__": "1:3"})",               // the same rows
      R"("names": {"__A__": "2:3"}, "merges": ["A1:A2"])",          // a merge across a band's edge
      R"("names": {"__A__": "2:3"}, "page": {"repeatRows": "2:2"})",
  };
  // Tables A and B are both registered, so only the band layout can raise the template error.
  for (const char* e : shapeErrors) {
    auto tpl = TTemplate::FromJson(std::string(R"({"sheets": [{"name": "S", )") + e + "}]}");
    TReportEngine engine;
    engine.AddTable("A", t);
    engine.AddTable("B", t);
    EXPECT_THROW(engine.Run(*tpl), EReportTemplateError) << e;
  }
}

}  // namespace
}  // namespace quelvar::report
