/*
 * Tests TPrintDocument, which lays a filled workbook, or a TPrintSource filled record by record,
 * out in pages, writes PDFs, prints through a QPrinter and draws page pictures. The checks read
 * the PDFs back with PdfText, PdfPages and the pdffonts tool. They cover accented text, embedded
 * fonts, page ranges, cancelling, an old target file kept until a job completes, long jobs written
 * in pieces, errors inside a piece, rows that grow with their text, and wide sheets. Lista and
 * Formulario build the list and form inputs that the tests share.
 */
#include <gtest/gtest.h>

#include <QPrinter>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "report/base.h"
#include "report/document.h"
#include "report/exceptions.h"
#include "report_fixture.h"

namespace quelvar::report {
namespace {

using test::Count;
using test::FixtureTemplate;
using test::PdfPages;
using test::PdfText;
using test::RunCommand;
using test::TempDir;

struct Linha {
  int Ordem;
  std::string Nome;
  std::string Data;
  double Valor;
};

// A fixed print time, so the footer reads "Gerado em 15/03/2024 às 14:30".
const vexo::xml::TDateTime kPrintedAt = vexo::xml::EncodeDate(2024, 3, 15) + vexo::xml::EncodeTime(14, 30, 0, 0);

// The list fixture filled with `rows` guides, with the program's page header and footer.
std::shared_ptr<TWorkbook> Lista(int rows, bool headerAndFooter = true) {
  // Rows cycle through the four names and nine dates, with Valor set to 1234.5 times the index.
  // Row 9 gets 9 × 1234.5 = 11110.5, printed "11.110,50", and row 4 gets "2024-03-05", printed
  // "05/03/2024".
  std::vector<Linha> linhas;
  const char* nomes[] = {"Maria da Conceição Araújo", "João Filho", "Fluxo de Atenção Básica", "Zé"};
  for (int i = 0; i < rows; ++i) linhas.push_back({i + 1, nomes[i % 4], "2024-03-0" + std::to_string(1 + i % 9), 1234.5 * i});
  auto table = TRowTable<Linha>::Create(linhas);
  table->Column("Ordem", &Linha::Ordem).Column("Nome", &Linha::Nome).Column("Data", &Linha::Data).Column("Valor", &Linha::Valor);
  // A single group, "Informações Gerais", with the file name, fills the Grupos table that the
  // template reads.
  auto grupos = std::make_shared<std::vector<TGrupo>>();
  grupos->emplace_back("Informações Gerais");
  grupos->back().Valores().emplace_back("Nome", "lote_ação.xml");
  TReportEngine engine;
  engine.AddTable("Grupos", GruposTable(grupos));
  engine.AddTable("Table", table);
  auto book = std::make_shared<TWorkbook>(engine.Run(*FixtureTemplate("lista.json")));
  // The header and footer template is applied to the finished workbook; passing false leaves the
  // pages without "Página" lines.
  if (headerAndFooter) AplicarCabecalhoRodape(*book, *TTemplate::FromResource(kPageHeaderAndFooterTemplate));
  return book;
}

class Document : public test::ReportTest {};

TEST_F(Document, PdfHoldsTheFilledTextsWithAccentsAndItsFontsEmbedded) {
  // 150 rows must span at least three pages, so the first and the last "Página n de N" lines
  // differ.
  TPrintDocument doc(Lista(150), kPrintedAt, false, "lote_ação.xml");
  const int pages = doc.PageCount();
  ASSERT_GE(pages, 3);
  std::string pdf = TempDir("pdf_texts") + "/lista.pdf";
  ASSERT_TRUE(doc.ExportToPdf(pdf));
  EXPECT_EQ(PdfPages(pdf), pages);
  std::string text = PdfText(pdf);
  const std::string of = " de " + std::to_string(pages);
  EXPECT_NE(text.find("Página 1" + of), std::string::npos);
  EXPECT_NE(text.find("Página " + std::to_string(pages) + of), std::string::npos);
  for (const char* expected :
       {"Guias de Ação e Atenção", "Informações Gerais", "lote_ação.xml", "Maria da Conceição Araújo", "João Filho",
        "Fluxo de Atenção Básica", "Nome do Beneficiário", "05/03/2024", "11.110,50", "QuelvarTISS",
        "Gerado em 15/03/2024 às 14:30", "Desenvolvido por Brevinor",
        "www.brevinor.com.br"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  // The heading row repeats atop every page.
  EXPECT_EQ(Count(text, "Nome do Beneficiário"), static_cast<size_t>(pages));
  // No ligature glyph stands for "fi" or "fl".
  EXPECT_EQ(text.find("\xEF\xAC\x81"), std::string::npos);
  EXPECT_EQ(text.find("\xEF\xAC\x82"), std::string::npos);

  std::string fonts = RunCommand("pdffonts '" + pdf + "'");
  EXPECT_NE(fonts.find("LiberationSans"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("LiberationSans-Bold"), std::string::npos) << fonts;
  // Every font line says "yes" under "emb".
  std::istringstream lines(fonts);
  std::string line;
  int fontLines = 0;
  // The two getline calls skip pdffonts' heading line and its line of dashes, so the loop sees
  // font lines only.
  std::getline(lines, line);
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    ++fontLines;
    EXPECT_NE(line.find(" yes "), std::string::npos) << line;
    EXPECT_EQ(line.find("Type 3"), std::string::npos) << line;
  }
  // At least two font lines are expected: the regular and the bold face checked above.
  EXPECT_GE(fontLines, 2);
}

TEST_F(Document, APrintedRangeHoldsThosePagesCountedFromOne) {
  TPrintDocument doc(Lista(500), kPrintedAt);
  ASSERT_GE(doc.PageCount(), 10);
  const int total = doc.PageCount();
  std::string pdf = TempDir("print_range") + "/impressao.pdf";
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));
  std::vector<std::pair<int, int>> progress;
  TJobControl job;
  // FirstPage counts from zero, so FirstPage 2 with PageCount 3 prints the document's pages 3, 4
  // and 5. Progress counts 1 to 3 within the job.
  job.FirstPage = 2;
  job.PageCount = 3;
  job.Progress = [&](int page, int count) { progress.emplace_back(page, count); };
  EXPECT_TRUE(doc.Print(printer, job));
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
  EXPECT_EQ(PdfPages(pdf), 3);
  std::string text = PdfText(pdf);
  // The footers still count over the whole document, so every printed page says "de" the full
  // total.
  const std::string tail = " de " + std::to_string(total);
  EXPECT_NE(text.find("Página 3" + tail), std::string::npos);
  EXPECT_NE(text.find("Página 5" + tail), std::string::npos);
  EXPECT_EQ(text.find("Página 2" + tail), std::string::npos);
  EXPECT_EQ(text.find("Página 6" + tail), std::string::npos);
}

// Files beside the target that a job left behind.
size_t LeftBehind(const std::string& dir) {
  // Counts the entries of dir whose names start with a dot; the tests expect none after a
  // cancelled, failed or completed export.
  size_t n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().front() == '.') ++n;
  return n;
}

TEST_F(Document, ACancelledJobStopsAtTheNextPageAndLeavesNoFileNorHarmsTheOldOne) {
  TPrintDocument doc(Lista(200), kPrintedAt);
  ASSERT_GE(doc.PageCount(), 4);
  const std::string dir = TempDir("cancel");
  const std::string pdf = dir + "/parcial.pdf";
  int done = 0;
  TJobControl job;
  job.Progress = [&](int, int) { ++done; };
  // Canceled turns true once Progress has run twice, so the job stops with two pages done and
  // returns false rather than throwing.
  job.Canceled = [&] { return done == 2; };
  EXPECT_FALSE(doc.ExportToPdf(pdf, job));
  EXPECT_EQ(done, 2);
  EXPECT_FALSE(std::filesystem::exists(pdf));

  // A file at the target stays as it was until a job completes; then the new one takes its place.
  { std::ofstream(pdf) << "anterior"; }
  done = 0;
  EXPECT_FALSE(doc.ExportToPdf(pdf, job));
  EXPECT_EQ(test::ReadFile(pdf), "anterior");
  EXPECT_EQ(LeftBehind(dir), 0u);
  // An export without a job control runs to the end and replaces the old file with all of the
  // document's pages.
  EXPECT_TRUE(doc.ExportToPdf(pdf));
  EXPECT_EQ(PdfPages(pdf), doc.PageCount());
  EXPECT_EQ(LeftBehind(dir), 0u);
}

TEST_F(Document, AFileThatCannotBeCreatedIsAnError) {
  TPrintDocument doc(Lista(3), kPrintedAt);
  // A target folder that does not exist makes ExportToPdf throw EReportOutputError rather than
  // return false, which here marks only a cancelled job.
  EXPECT_THROW(doc.ExportToPdf("/nonexistent-folder/x.pdf"), EReportOutputError);
}

TEST_F(Document, PagePicturesShowThePaperAndTheGridAndHeadingsWhenAsked) {
  auto book = Lista(60);
  TPrintDocument doc(book, kPrintedAt);
  QImage page = doc.PagePicture(0, 96);
  EXPECT_EQ(page.size(), QSize(794, 1123));  // A4 at 96 dpi
  std::string dir = TempDir("pictures");
  page.save(QString::fromStdString(dir + "/lista_1.png"));
  // The pixel at (5,5) must be white, the paper's colour.
  EXPECT_EQ(page.pixelColor(5, 5), QColor(Qt::white));

  book->Sheets[0].PageSetup.PrintGridLines = true;
  book->Sheets[0].PageSetup.PrintHeadings = true;
  TPrintDocument withGrid(book, kPrintedAt);
  QImage grid = withGrid.PagePicture(0, 96);
  grid.save(QString::fromStdString(dir + "/lista_grade.png"));
  EXPECT_NE(grid, page);
  // The headings take room: the same rows need at least as many pages.
  EXPECT_GE(withGrid.PageCount(), doc.PageCount());

  // A landscape form, one record a page, no header or footer.
  struct Pagina {
    std::string Campo01, Campo02, Campo07, Campo22, Campo23;
  };
  auto table = TRowTable<Pagina>::Create(std::vector<Pagina>{
      {"345678", "0001", "Ana Flávia Gonçalves", "1.234,50", "Paciente em observação; retorno em 15 dias."},
      {"345678", "0002", "Luís Filho", "0,00", ""}});
  table->Column("Campo01", &Pagina::Campo01).Column("Campo02", &Pagina::Campo02).Column("Campo07", &Pagina::Campo07);
  table->Column("Campo22", &Pagina::Campo22).Column("Campo23", &Pagina::Campo23);
  TReportEngine engine;
  engine.AddTable("Guia", table);
  auto form = std::make_shared<TWorkbook>(engine.Run(*FixtureTemplate("formulario.json")));
  TPrintDocument forms(form, kPrintedAt);
  ASSERT_EQ(forms.PageCount(), 2);
  QImage first = forms.PagePicture(0, 96);
  // The form template turns the page, so the picture is 1123 by 794 pixels, the earlier size
  // swapped.
  EXPECT_EQ(first.size(), QSize(1123, 794));
  first.save(QString::fromStdString(dir + "/formulario_1.png"));
  std::string pdf = dir + "/formulario.pdf";
  forms.ExportToPdf(pdf);
  std::string text = PdfText(pdf);
  EXPECT_NE(text.find("Ana Flávia Gonçalves"), std::string::npos);
  EXPECT_NE(text.find("2- Nº Guia no Prestador"), std::string::npos);
  // No header template was applied to the form, so no "Página" text appears in its PDF.
  EXPECT_EQ(text.find("Página"), std::string::npos);
}

// The engine of a form of `records` pages, one guide a page.
TReportEngine Formulario(int records) {
  // Campo22 is never set, so that field stays empty. Campo02 carries "G-1" to "G-n", so each page
  // can be found by its guide.
  auto table = TRecordTable::Create({"Campo01", "Campo02", "Campo07", "Campo22", "Campo23"});
  for (int i = 1; i <= records; ++i) {
    const int r = table->AddRecord();
    table->Set(r, "Campo01", TVariant("345678"));
    table->Set(r, "Campo02", TVariant("G-" + std::to_string(i)));
    table->Set(r, "Campo07", TVariant(i % 2 ? "Ana Flávia Gonçalves" : "Luís Filho"));
    table->Set(r, "Campo23", TVariant("Observação da guia " + std::to_string(i)));
  }
  TReportEngine engine;
  engine.AddTable("Guia", table);
  return engine;
}

TEST_F(Document, AFormFilledRecordByRecordPrintsWhatTheWholeSheetPrints) {
  const auto tpl = FixtureTemplate("formulario.json");
  const TReportEngine engine = Formulario(4);
  // whole fills the sheet in one run, while byRecord fills one "Guia" record at a time through
  // TPrintSource. Page(2).Rows starting at 0 shows that each record is laid out on its own sheet,
  // with rows counted from zero.
  TPrintDocument whole(std::make_shared<TWorkbook>(engine.Run(*tpl)), kPrintedAt);
  const auto source = std::make_shared<TPrintSource>(engine, tpl, "Guia");
  TPrintDocument byRecord(source, kPrintedAt);
  ASSERT_EQ(byRecord.PageCount(), 4);
  ASSERT_EQ(whole.PageCount(), 4);
  EXPECT_EQ(byRecord.PageSize(3), whole.PageSize(3));
  // A record prints as it prints alone, which is how the last record of the whole sheet prints.
  const QImage last = byRecord.PagePicture(3, 72);
  EXPECT_EQ(last, whole.PagePicture(3, 72));
  EXPECT_EQ(byRecord.Page(2).Rows.front(), 0);
  const std::string dir = TempDir("por_registro");
  ASSERT_TRUE(whole.ExportToPdf(dir + "/inteira.pdf"));
  ASSERT_TRUE(byRecord.ExportToPdf(dir + "/registros.pdf"));
  const std::string text = PdfText(dir + "/registros.pdf");
  // Both ways of filling must give the very same PDF text, every page included.
  EXPECT_EQ(text, PdfText(dir + "/inteira.pdf"));
  for (const char* guia : {"G-1", "G-2", "G-3", "G-4"}) EXPECT_NE(text.find(guia), std::string::npos) << guia;
  // A page range of a job fills only the records it prints.
  TJobControl job;
  job.FirstPage = 2;
  job.PageCount = 1;
  // With FirstPage 2 and PageCount 1, only the third record, "G-3", is printed.
  ASSERT_TRUE(byRecord.ExportToPdf(dir + "/terceira.pdf", job));
  const std::string third = PdfText(dir + "/terceira.pdf");
  EXPECT_NE(third.find("G-3"), std::string::npos);
  EXPECT_EQ(third.find("G-2"), std::string::npos);

  // The preview's options change every record's sheet from then on.
  source->SetPrintOption(&TPageSetup::PrintGridLines, true);
  auto gridBook = std::make_shared<TWorkbook>(engine.Run(*tpl));
  gridBook->Sheets[0].PageSetup.PrintGridLines = true;
  EXPECT_EQ(TPrintDocument(source, kPrintedAt).PagePicture(3, 72), TPrintDocument(gridBook, kPrintedAt).PagePicture(3, 72));
  EXPECT_NE(TPrintDocument(source, kPrintedAt).PagePicture(3, 72), last);
}

// The fonts of a PDF that are not embedded (pdffonts says "no" under "emb"), and how many fonts it has.
std::pair<int, int> FontsNotEmbedded(const std::string& pdf) {
  std::istringstream lines(RunCommand("pdffonts '" + pdf + "'"));
  std::string line;
  int fonts = 0, missing = 0;
  for (int n = 0; std::getline(lines, line); ++n) {
    if (n < 2) continue;
    ++fonts;
    std::istringstream words(line);
    std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
    // name type encoding emb sub uni object ID, the type being two words
    if (w.size() < 8 || w[w.size() - 5] != "yes") ++missing;
  }
  return {missing, fonts};
}

TEST_F(Document, ALongJobWrittenInPiecesPutsEveryPageInItsPlace) {
  // Jobs of 512 pages and more are written in pieces of 256 pages by several threads and joined.
  const int records = 520;
  const auto source = std::make_shared<TPrintSource>(Formulario(records), FixtureTemplate("formulario.json"), "Guia",
                                                     TTemplate::FromResource(kPageHeaderAndFooterTemplate));
  const TPrintDocument doc(source, kPrintedAt);
  ASSERT_EQ(doc.PageCount(), records);
  const std::string dir = TempDir("em_pedacos");
  std::vector<int> progress;
  TJobControl job;
  job.Progress = [&](int page, int count) {
    // Progress must report each page once, in order from 1 to 520, even though several threads
    // write the pieces.
    EXPECT_EQ(count, records);
    progress.push_back(page);
  };
  ASSERT_TRUE(doc.ExportToPdf(dir + "/todas.pdf", job));
  ASSERT_EQ(progress.size(), static_cast<size_t>(records));
  for (int n = 0; n < records; ++n) ASSERT_EQ(progress[n], n + 1);
  EXPECT_EQ(PdfPages(dir + "/todas.pdf"), records);
  const auto [missing, fonts] = FontsNotEmbedded(dir + "/todas.pdf");
  EXPECT_EQ(missing, 0);
  EXPECT_GE(fonts, 2);

  // Each page in its place: the text of a job of that page alone, whichever piece it fell in.
  const std::string text = PdfText(dir + "/todas.pdf");
  std::vector<std::string> pages;
  // Splits the extracted text at form feeds, one per page, and keeps each form feed so a piece
  // matches the text of a single-page export.
  for (size_t from = 0, to; (to = text.find('\f', from)) != std::string::npos; from = to + 1)
    pages.push_back(text.substr(from, to - from) + "\f");
  ASSERT_EQ(pages.size(), static_cast<size_t>(records));
  for (int p = 0; p < records; ++p) {
    const std::string n = std::to_string(p + 1);
    const size_t guia = pages[p].find("G-" + n);
    ASSERT_NE(guia, std::string::npos) << p;
    // The character after "G-n" must not be a digit, so "G-1" is not matched inside "G-10" or
    // "G-100".
    ASSERT_FALSE(std::isdigit(static_cast<unsigned char>(pages[p][guia + 2 + n.size()]))) << p;
    ASSERT_NE(pages[p].find("Página " + n + " de 520"), std::string::npos) << p;
  }
  // Pages 0, 255, 256, 511 and 519 sit at the edges of the pieces. Each one exported alone must
  // give the same text as its page in the joined file.
  for (int p : {0, 255, 256, 511, 519}) {
    TJobControl one;
    one.FirstPage = p;
    one.PageCount = 1;
    const std::string pdf = dir + "/pagina_" + std::to_string(p) + ".pdf";
    ASSERT_TRUE(doc.ExportToPdf(pdf, one));
    EXPECT_EQ(pages[p], PdfText(pdf)) << p;
  }

  // Cancelled after its first piece, it writes nothing and leaves nothing behind.
  int done = 0;
  TJobControl cancel;
  cancel.Progress = [&](int, int) { ++done; };
  cancel.Canceled = [&] { return done > 0; };
  EXPECT_FALSE(doc.ExportToPdf(dir + "/cancelada.pdf", cancel));
  // Canceled turns true after the first progress call, yet done reaches 256: the whole first piece
  // is written before the cancel takes effect, and no file results.
  EXPECT_EQ(done, 256);
  EXPECT_FALSE(std::filesystem::exists(dir + "/cancelada.pdf"));
  EXPECT_EQ(LeftBehind(dir), 0u);
}

TEST_F(Document, AnErrorWhileAPieceIsWrittenEndsTheJobAndLeavesNoFile) {
  // A record far into a long job cannot be filled: the piece that holds it fails, and so does the job.
  const auto tpl = TTemplate::FromJson(R"({"sheets": [{"name": "S", "cells": {"A1": "<#T.N * 2>"}, "names": {"__T__": "1:1"}}]})");
  auto table = TRecordTable::Create({"N"});
  for (int i = 0; i < 520; ++i) table->Set(table->AddRecord(), "N", i == 300 ? TVariant("x") : TVariant(static_cast<double>(i)));
  TReportEngine engine;
  engine.AddTable("T", table);
  const TPrintDocument doc(std::make_shared<TPrintSource>(engine, tpl, "T"), kPrintedAt);
  ASSERT_EQ(doc.PageCount(), 520);
  const std::string dir = TempDir("pedaco_com_erro");
  // The failure comes out of ExportToPdf as EReportTagError, and neither the target nor any dot
  // file remains.
  EXPECT_THROW(doc.ExportToPdf(dir + "/erro.pdf"), EReportTagError);
  EXPECT_FALSE(std::filesystem::exists(dir + "/erro.pdf"));
  EXPECT_EQ(LeftBehind(dir), 0u);
}

TEST_F(Document, RecordsWhoseRowsGrowWithTheirTextsAreCountedOneByOne) {
  // Three rows a record, each as tall as its text: a long text lays its record out on two pages.
  const auto tpl = TTemplate::FromJson(R"({
      "formats": {"Texto": {"wrap": true, "valign": "top"}},
      "sheets": [{"name": "S", "columns": {"A": 30},
        "cells": {"A1": {"value": "<#row height(autofit)><#T.Texto>", "format": "Texto"},
                  "A2": {"value": "<#row height(autofit)><#T.Texto>", "format": "Texto"},
                  "A3": {"value": "<#row height(autofit)>fim de <#T.Nome>", "format": "Texto"}},
        "names": {"__T__": "1:3"}}]})");
  struct Registro {
    std::string Nome, Texto;
  };
  std::string longo;
  // 400 repetitions of "palavra " give R2 about 3200 characters in a 30-wide column, so its three
  // rows take two pages. R1 fills page 1, R2 pages 2 and 3, and R3 page 4.
  for (int i = 0; i < 400; ++i) longo += "palavra ";
  auto table = TRowTable<Registro>::Create(std::vector<Registro>{{"R1", "curto"}, {"R2", longo}, {"R3", "curto"}});
  table->Column("Nome", &Registro::Nome).Column("Texto", &Registro::Texto);
  TReportEngine engine;
  engine.AddTable("T", table);
  TPrintDocument doc(std::make_shared<TPrintSource>(engine, tpl, "T", TTemplate::FromResource(kPageHeaderAndFooterTemplate)),
                     kPrintedAt);
  ASSERT_EQ(doc.PageCount(), 4);
  const std::string pdf = TempDir("registros_altos") + "/registros.pdf";
  ASSERT_TRUE(doc.ExportToPdf(pdf));
  ASSERT_EQ(PdfPages(pdf), 4);
  const std::string text = PdfText(pdf);
  // Each page in its place, its header counting over the whole document.
  std::vector<std::string> pages;
  for (size_t from = 0, to; (to = text.find('\f', from)) != std::string::npos; from = to + 1)
    pages.push_back(text.substr(from, to - from));
  ASSERT_EQ(pages.size(), 4u);
  // Page 2 holds only the first part of R2's long text, so there is no "fim de" line to check on
  // it.
  const char* fins[] = {"fim de R1", nullptr, "fim de R2", "fim de R3"};
  for (int p = 0; p < 4; ++p) {
    EXPECT_NE(pages[p].find("Página " + std::to_string(p + 1) + " de 4"), std::string::npos) << p;
    if (fins[p]) EXPECT_NE(pages[p].find(fins[p]), std::string::npos) << p;
  }
}

TEST_F(Document, FortyTwoColumnsFitThePageWidthWithTheProceduresUnderEachGuide) {
  struct Proc {
    std::string Codigo;
    double Valor;
  };
  struct Guia {
    int Ordem;
    std::vector<Proc> Procs;
  };
  std::vector<Guia> guias;
  // Guide i has i % 3 procedures, each valued 150 × i, so every third guide has none and the
  // others have one or two.
  for (int i = 1; i <= 150; ++i) guias.push_back({i, std::vector<Proc>(i % 3, Proc{"10101012", 150.0 * i})});
  auto table = TRowTable<Guia>::Create(guias);
  table->Column("C0", &Guia::Ordem);
  for (int c = 1; c < 42; ++c)
    table->Column("C" + std::to_string(c), [c](const Guia& g) -> TVariant {
      // Columns 8 and 16 to 19 hold dates, columns 29 and up hold numbers, and the rest hold fixed
      // texts. Guide 10 gives "2024-02-10", printed "10/02/2024".
      if (c == 8 || (c >= 16 && c <= 19)) return TVariant("2024-02-1" + std::to_string(g.Ordem % 10));
      if (c >= 29) return TVariant(g.Ordem * 10.5 + c);
      return TVariant("v" + std::to_string(c));
    });
  // The Procedimento detail builds each guide's procedure table from that guide's Procs, so the
  // rows follow the guide they belong to.
  table->Detail("Procedimento", [](const Guia& g) {
    auto t = TRowTable<Proc>::Create(g.Procs);
    t->Column("P0", [](const Proc&) { return TVariant("Consulta em consultório"); });
    t->Column("P1", [](const Proc&) { return TVariant("22"); });
    t->Column("P2", &Proc::Codigo).Column("P4", &Proc::Valor);
    t->Column("P3", [](const Proc&) { return TVariant(1.0); });
    return std::static_pointer_cast<IReportTable>(t);
  });
  TReportEngine engine;
  engine.AddTable("Table", table);
  auto book = std::make_shared<TWorkbook>(engine.Run(*FixtureTemplate("monitoramento.json")));
  AplicarCabecalhoRodape(*book, *TTemplate::FromResource(kPageHeaderAndFooterTemplate));
  TPrintDocument doc(book, kPrintedAt);
  ASSERT_GE(doc.PageCount(), 2);
  // Every page must carry all 42 columns, C0 to C41, so the sheet is fitted to the page width
  // rather than split across pages by column.
  for (int p = 0; p < doc.PageCount(); ++p) EXPECT_EQ(doc.Page(p).Columns.size(), 42u);
  std::string dir = TempDir("monitoramento");
  doc.PagePicture(0, 150).save(QString::fromStdString(dir + "/monitoramento_1.png"));
  std::string pdf = dir + "/monitoramento.pdf";
  doc.ExportToPdf(pdf);
  std::string text = PdfText(pdf);
  // The first and the last headings on the first page.
  std::string firstPage = text.substr(0, text.find('\f'));
  EXPECT_NE(firstPage.find("Ordem"), std::string::npos);
  EXPECT_NE(firstPage.find("Participação"), std::string::npos) << firstPage;
  EXPECT_NE(text.find("Consulta em consultório"), std::string::npos);
  EXPECT_NE(text.find("10/02/2024"), std::string::npos);
}

}  // namespace
}  // namespace quelvar::report
