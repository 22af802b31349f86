/*
 * Runs the report engine over templates, writes the result with WriteXlsx and reads the package
 * back. ZipEntry pulls single parts out of the file, such as the sheet, shared strings, workbook
 * and styles, so the tests can search their XML. Lista builds the shared workbook from the
 * lista.json fixture, using a row table and an empty group table. The tests also check rich runs,
 * page breaks for rows kept together, refused names and paths, and XlsxFileName. A failed write,
 * including one stopped by a file-size limit, must leave an existing file untouched and no other
 * file in its folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "report/base.h"
#include "report/exceptions.h"
#include "../app/file_size_limit.h"
#include "report/xlsxexport.h"
#include "report_fixture.h"

namespace quelvar::report {
namespace {

using test::Count;
using test::FixtureTemplate;
using test::TempDir;
using test::ZipEntry;

// One row of the table fed to the list template; Lista turns each field into a named column.
struct Linha {
  int Ordem;
  std::string Nome;
  std::string Data;
  double Valor;
};

TWorkbook Lista(int rows) {
  std::vector<Linha> linhas;
  // The first name holds &, < and >, so the shared strings must escape them; every row carries the
  // same date text and value.
  for (int i = 0; i < rows; ++i) linhas.push_back({i + 1, i == 0 ? "Conceição & Filhos <Ltda>" : "João", "2024-03-05", 1234.5});
  auto table = TRowTable<Linha>::Create(linhas);
  table->Column("Ordem", &Linha::Ordem).Column("Nome", &Linha::Nome).Column("Data", &Linha::Data).Column("Valor", &Linha::Valor);
  TReportEngine engine;
  // The group table is present but empty, which is why the heading rows move up in the output.
  engine.AddTable("Grupos", GruposTable(std::make_shared<std::vector<TGrupo>>()));
  engine.AddTable("Table", table);
  return engine.Run(*FixtureTemplate("lista.json"));
}

class XlsxExport : public test::ReportTest {};

TEST_F(XlsxExport, SheetReadBackHoldsTheCellsMergesAndPrintSetup) {
  TWorkbook book = Lista(3);
  // Page setup is changed on the built workbook after the engine run, so these settings reach the
  // file only through WriteXlsx.
  book.Sheets[0].PageSetup.Orientation = TOrientation::Landscape;
  book.Sheets[0].PageSetup.FitToWidth = 1;
  book.Sheets[0].PageSetup.CenterHorizontally = true;
  std::string file = TempDir("xlsx") + "/lista.xlsx";
  WriteXlsx(book, file);

  std::string sheet = ZipEntry(file, "xl/worksheets/sheet1.xml");
  std::string strings = ZipEntry(file, "xl/sharedStrings.xml");
  std::string workbook = ZipEntry(file, "xl/workbook.xml");
  std::string styles = ZipEntry(file, "xl/styles.xml");
  ASSERT_FALSE(sheet.empty());
  // No groups: the heading rows come up two rows.
  // Texts with accents and markup characters, numbers as numbers, dates as date serials.
  for (const char* s : {"Guias de Ação e Atenção", "Conceição &amp; Filhos &lt;Ltda&gt;", "Nome do Beneficiário", "Dados da Guia"})
    EXPECT_NE(strings.find(s), std::string::npos) << s;
  EXPECT_NE(sheet.find("<c r=\"A6\""), std::string::npos);
  EXPECT_NE(sheet.find("<v>1234.5</v>"), std::string::npos);
  EXPECT_NE(sheet.find("<v>45356</v>"), std::string::npos);  // 05/03/2024
  EXPECT_NE(styles.find("formatCode=\"dd/mm/yyyy\""), std::string::npos);
  EXPECT_NE(styles.find("formatCode=\"#,##0.00\""), std::string::npos);
  EXPECT_NE(styles.find("Liberation Sans"), std::string::npos);
  EXPECT_NE(styles.find("rgb=\"FFF2F2F2\""), std::string::npos);  // the odd-row fill

  EXPECT_NE(sheet.find("<mergeCell ref=\"A4:D4\"/>"), std::string::npos) << sheet;
  // Header row 5 plus data rows 6 to 8 for the three rows give the filter A5:D8.
  EXPECT_NE(sheet.find("<autoFilter ref=\"A5:D8\"/>"), std::string::npos);
  EXPECT_NE(sheet.find("<pageSetup paperSize=\"9\""), std::string::npos);
  EXPECT_NE(sheet.find("orientation=\"landscape\""), std::string::npos);
  // fitToHeight 0 leaves the page count in height free while the width is fitted to one page.
  EXPECT_NE(sheet.find("fitToHeight=\"0\""), std::string::npos);
  EXPECT_NE(sheet.find("<printOptions horizontalCentered=\"1\"/>"), std::string::npos);
  EXPECT_NE(sheet.find("<pageMargins left=\"0.5118\" right=\"0.5118\" top=\"0.6771\" bottom=\"0.7874\" header=\"0.315\" footer=\"0.315\""), std::string::npos);
  EXPECT_NE(sheet.find("<col min=\"2\" max=\"2\" width=\"40.7109375\""), std::string::npos);
  EXPECT_NE(workbook.find("_xlnm.Print_Titles"), std::string::npos);
  // Print titles repeat row 5 on every printed page.
  EXPECT_NE(workbook.find("Data!$5:$5"), std::string::npos);
  // The spreadsheet never carries the program's page header and footer.
  EXPECT_NE(sheet.find("<oddHeader></oddHeader>"), std::string::npos);
  EXPECT_EQ(sheet.find("&amp;P"), std::string::npos);
}

TEST_F(XlsxExport, RowsKeptTogetherBecomePageBreaks) {
  // The expected breaks after rows 30 and 60 mean three 30-row copies of the kept-together block,
  // one per table row, with a manual break between each pair.
  auto tpl = TTemplate::FromJson(R"({"sheets": [{"name": "Formulario",
      "defaultRowHeight": 20, "cells": {"A1": "<#auto page breaks><#T.N>", "A30": "fim do formulário"},
      "names": {"__T__": "1:30", "KeepRows_1_": "1:30"}}]})");
  auto t = TRowTable<int>::Create(std::vector<int>{1, 2, 3});
  t->Column("N", [](const int& n) { return TVariant(n); });
  TReportEngine engine;
  engine.AddTable("T", t);
  TWorkbook book = engine.Run(*tpl);
  std::string file = TempDir("xlsx_breaks") + "/formulario.xlsx";
  WriteXlsx(book, file);
  std::string sheet = ZipEntry(file, "xl/worksheets/sheet1.xml");
  EXPECT_NE(sheet.find("<rowBreaks count=\"2\" manualBreakCount=\"2\"><brk id=\"30\" max=\"16383\" man=\"1\"/>"
                       "<brk id=\"60\" max=\"16383\" man=\"1\"/></rowBreaks>"),
            std::string::npos)
      << sheet;
}

TEST_F(XlsxExport, RichTextBoxesKeepTheirRunFonts) {
  // The runs' sizes and bold end up as separate rich-text runs in the shared string, and the
  // <#Valor> tag takes the value set on the engine.
  auto tpl = TTemplate::FromJson(R"({"sheets": [{"name": "S", "cells": {
      "A1": {"wrap": true, "runs": [{"text": "1 - Registro ANS\n", "size": 6}, {"text": "<#Valor>", "size": 10, "bold": true}]}}}]})");
  TReportEngine engine;
  engine.SetValue("Valor", TVariant("345678"));
  std::string file = TempDir("xlsx_rich") + "/rich.xlsx";
  WriteXlsx(engine.Run(*tpl), file);
  std::string strings = ZipEntry(file, "xl/sharedStrings.xml");
  EXPECT_NE(strings.find("<sz val=\"6\"/>"), std::string::npos) << strings;
  EXPECT_NE(strings.find("<b/><sz val=\"10\"/>"), std::string::npos) << strings;
  EXPECT_NE(strings.find(">345678</t>"), std::string::npos) << strings;
}

TEST_F(XlsxExport, OnlyTheXlsxFormatIsWrittenAndFailuresAreErrors) {
  TWorkbook book = Lista(1);
  std::string dir = TempDir("xlsx_fail");
  // A .xls name in either case throws and creates no file, and a path in a missing folder throws
  // the same error type.
  EXPECT_THROW(WriteXlsx(book, dir + "/lista.xls"), EReportOutputError);
  EXPECT_THROW(WriteXlsx(book, dir + "/lista.XLS"), EReportOutputError);
  EXPECT_FALSE(std::filesystem::exists(dir + "/lista.xls"));
  EXPECT_THROW(WriteXlsx(book, "/nonexistent-folder/lista.xlsx"), EReportOutputError);
}

TEST_F(XlsxExport, AFailedWriteLeavesTheOldFileAsItWasAndNothingBeside) {
  const std::string dir = TempDir("xlsx_replace");
  const std::string xlsx = dir + "/lista.xlsx";
  { std::ofstream(xlsx) << "anterior"; }
  TWorkbook bad = Lista(3);
  // A copy of the first sheet is appended under a name with brackets, so the write fails only
  // after the first sheet has been handled.
  bad.Sheets.push_back(bad.Sheets.front());
  bad.Sheets.back().Name = "Dados [2]";  // a name the spreadsheet refuses, met after the first sheet
  EXPECT_THROW(WriteXlsx(bad, xlsx), EReportOutputError);
  // The old content survives the failure, and the later good write replaces it.
  EXPECT_EQ(test::ReadFile(xlsx), "anterior");
  WriteXlsx(Lista(3), xlsx);
  EXPECT_NE(ZipEntry(xlsx, "xl/worksheets/sheet1.xml").find("<sheetData>"), std::string::npos);
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    (void)entry;
    ++files;
  }
  // A single entry in the folder means neither write left a temporary file beside the target.
  EXPECT_EQ(files, 1u);
}

// Under a file-size limit that the spreadsheet fits in but a part of it does not, the part would be cut
// where the library keeps it: the export fails with the limit's cause, and the old file stays.
TEST_F(XlsxExport, APartCutByTheFileSizeLimitFailsTheExport) {
  const std::string dir = TempDir("xlsx_limit");
  const std::string xlsx = dir + "/lista.xlsx";
  // 2000 rows make the sheet part larger than 128 KiB uncompressed while the zipped package stays
  // below that size; the two asserts confirm this before the limit is applied.
  const TWorkbook book = Lista(2000);
  WriteXlsx(book, xlsx);
  const size_t whole = test::ReadFile(xlsx).size();
  const size_t sheet = ZipEntry(xlsx, "xl/worksheets/sheet1.xml").size();
  const rlim_t limit = 128 * 1024;
  ASSERT_LT(whole, limit);
  ASSERT_GT(sheet, limit);
  { std::ofstream(xlsx) << "anterior"; }
  try {
    // The limit is held only for this scope, so it covers the write alone.
    quelvar::test::FileSizeLimit under(limit);
    WriteXlsx(book, xlsx);
    // Reached only if WriteXlsx returned without throwing.
    ADD_FAILURE() << "written";
  } catch (const EReportOutputError& e) {
    EXPECT_EQ(e.Message(), "Não foi possível gravar o arquivo \"" + xlsx + "\": o arquivo ficaria grande demais.");
  }
  EXPECT_EQ(test::ReadFile(xlsx), "anterior");
  // The failed write also leaves no other entry in the folder.
  EXPECT_EQ(test::DirEntries(dir), std::vector<std::string>{"lista.xlsx"});
}

TEST_F(XlsxExport, ANameTypedWithXlsIsSavedAsXlsx) {
  struct Case {
    const char* typed;
    const char* saved;
  } cases[] = {{"/a/lista.xls", "/a/lista.xlsx"}, {"/a/LISTA.XLS", "/a/LISTA.xlsx"}, {"/a/lista.xlsx", "/a/lista.xlsx"},
               {"/a/lista.pdf", "/a/lista.pdf"}, {"/a/xls", "/a/xls"}, {"/a/lista.xls.txt", "/a/lista.xls.txt"}};
  // A trailing .xls in any case becomes .xlsx and the stem keeps its case; other extensions, a
  // bare name "xls" and ".xls.txt" stay as typed.
  for (const auto& c : cases) EXPECT_EQ(XlsxFileName(c.typed), c.saved) << c.typed;
}

}  // namespace
}  // namespace quelvar::report
