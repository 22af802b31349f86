// tissprobe guides and tissprobe delete-guides, run as a program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "probe_run.h"
#include "xml/codec.h"

namespace {

// Runs tissprobe guides and delete-guides, then splits their tab-separated output with Cells to
// check single columns. guides prints a header and one row per guide, and for a monitoring file it
// adds a blank line and a table of procedures. delete-guides prints the file text in ANSI, and
// that text is written back to disk and listed again to confirm which guides remain.
std::string Fixture(const std::string& name) { return std::string(QUELVAR_FIXTURES_DIR "/") + name; }

const std::string kTresGuias = Fixture("app/lote_sp_sadt_tres_guias_4_01_00.xml");

// The cells of a TSV line.
std::vector<std::string> Cells(const std::string& line) {
  // Every tab ends a cell and the rest of the line is the last one, so n tabs give n+1 cells and
  // empty cells are kept: "a\t\tb" gives {"a", "", "b"}, and a line without tabs gives one cell.
  std::vector<std::string> cells;
  size_t start = 0;
  for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    cells.push_back(line.substr(start, tab - start));
  cells.push_back(line.substr(start));
  return cells;
}

TEST(GuidesProbe, ListsEveryGuideOfAnSpSadtLoteWithItsTotal) {
  const auto run = probe_test::RunProbe("guides " + kTresGuias);
  EXPECT_EQ(run.status, 0);
  const auto lines = run.Lines();
  // The header plus one row for each of the three guides.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0],
            "NodeId\tOrdem\tTipoGuia\tNumeroGuiaPrestador\tValorTotal\tBeneficiarioNumeroCarteira\tBeneficiarioNome\t"
            "AutorizacaoNumeroGuiaOperadora\tAutorizacaoData\tAutorizacaoSenha\tAutorizacaoDataValidade");
  struct Row {
    const char* ordem;
    const char* numero;
    const char* total;
    const char* data;
  } rows[] = {{"1", "S-1", "1.234,50", "20/04/2023"}, {"2", "S-2", "40,00", "2023-04-31"}, {"3", "S-3", "0,10", ""}};
  for (size_t i = 0; i < 3; ++i) {
    const auto cells = Cells(lines[i + 1]);
    // Each row must have as many cells as the header's eleven columns, empty ones included.
    ASSERT_EQ(cells.size(), 11u);
    EXPECT_EQ(cells[1], rows[i].ordem);
    EXPECT_EQ(cells[2], "SP/SADT");
    EXPECT_EQ(cells[3], rows[i].numero);
    EXPECT_EQ(cells[4], rows[i].total);
    EXPECT_EQ(cells[8], rows[i].data);
  }
}

TEST(GuidesProbe, AMonitoringFileGivesItsGuidesThenItsProcedures) {
  const auto run = probe_test::RunProbe("guides " + Fixture("tiss/monitoramento/guias_1_05_00.xml"));
  EXPECT_EQ(run.status, 0);
  const auto lines = run.Lines();
  // Lines are the guide header, two guide rows, a blank separator, the procedure header and two
  // procedure rows.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(Cells(lines[0]).size(), 50u);
  EXPECT_EQ(Cells(lines[0])[49], "ValorTotalCoParticipacao");
  EXPECT_EQ(Cells(lines[1])[21], "P-1");
  EXPECT_EQ(Cells(lines[2])[21], "P-2");
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4],
            "NodeId\tOrdem\tCodigoTabela\tGrupoProcedimento\tCodigoProcedimento\tCodigoDente\tCodigoRegiao\tDenteFace\t"
            "QuantidadeInformada\tValorInformado\tQuantidadePaga\tValorPagoProc\tValorPagoFornecedor\t"
            "ValorCoParticipacao");
  // Each procedure carries its guide's NodeId.
  EXPECT_EQ(Cells(lines[5])[0], Cells(lines[1])[0]);
  EXPECT_EQ(Cells(lines[6])[0], Cells(lines[2])[0]);
  EXPECT_EQ(Cells(lines[5])[9], "150,50");
}

// No guide list means exit 1 with nothing on stdout.
TEST(GuidesProbe, AFileWithoutAGuideListPrintsNothingAndExitsOne) {
  const auto run = probe_test::RunProbe("guides " + Fixture("tiss/monitoramento/smoke/qualidade_3_03_03.xml"));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
}

TEST(GuidesProbe, DeleteGuidesPrintsTheTextWithoutThoseGuides) {
  const auto run = probe_test::RunProbe("delete-guides " + kTresGuias + " S-1 S-3");
  EXPECT_EQ(run.status, 0);
  const std::string text = vexo::xml::AnsiToUtf8(run.out);
  EXPECT_EQ(text.find("<ans:numeroGuiaPrestador>S-1<"), std::string::npos);
  EXPECT_EQ(text.find("<ans:numeroGuiaPrestador>S-3<"), std::string::npos);
  EXPECT_NE(text.find("<ans:numeroGuiaPrestador>S-2<"), std::string::npos);
  // The printed text must begin with the XML declaration.
  EXPECT_EQ(text.rfind("<?xml", 0), 0u);

  // What it printed lists the one guide left.
  const std::string path = ::testing::TempDir() + "guides_probe_deleted.xml";
  // The text is written back in the ANSI code page, as the probe printed it, before it is listed
  // again.
  ASSERT_TRUE(vexo::xml::WriteAnsiFile(path, text));
  const auto listed = probe_test::RunProbe("guides " + path);
  ASSERT_EQ(listed.Lines().size(), 2u);
  EXPECT_EQ(Cells(listed.Lines()[1])[3], "S-2");
}

// Removing every guide or a monitoring file's guide exits 1, an unknown number such as S-9 exits
// 2, and none of them prints anything.
TEST(GuidesProbe, DeleteGuidesRefusesToEmptyTheLoteAndUnknownNumbers) {
  struct Case {
    std::string args;
    int status;
  } cases[] = {
      {kTresGuias + " S-1 S-2 S-3", 1},
      {kTresGuias + " S-9", 2},
      {Fixture("tiss/monitoramento/guias_1_05_00.xml") + " P-1", 1},
  };
  for (const auto& c : cases) {
    const auto run = probe_test::RunProbe("delete-guides " + c.args);
    EXPECT_EQ(run.status, c.status) << c.args;
    EXPECT_EQ(run.out, "") << c.args;
  }
}

}  // namespace
