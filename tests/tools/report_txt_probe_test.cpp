// tissprobe report-txt, run as a program: the findings text report as the editor writes its file.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "probe_run.h"
#include "xml/codec.h"

namespace {

// The folder is a compile-time macro string, and adjacent literals join, so the path is that
// folder, a slash and the name.
std::string Fixture(const std::string& name) { return std::string(QUELVAR_FIXTURES_DIR "/") + name; }

std::string TempFile(const std::string& name, const std::string& bytes) {
  std::string path = ::testing::TempDir() + name;
  // Binary mode writes the bytes as given, with no newline translation. The unnamed stream is
  // flushed and closed at the end of this statement, before the path is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// The report's lines, each of which must end with CR LF.
std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    // A report that does not end in CR LF is recorded as one failure and the loop stops, so the
    // trailing bytes are not returned as a line.
    const size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "the last line has no CR LF";
      break;
    }
    const std::string line = bytes.substr(start, end - start);
    // A CR or LF left inside a line is a line break that is not part of a CR LF pair.
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a bare line break in: " << line;
    // Each line is turned from the code page into UTF-8 so the expectations below can be written
    // as UTF-8 literals.
    lines.push_back(vexo::xml::AnsiToUtf8(line));
    start = end + 2;
  }
  return lines;
}

TEST(ReportTxtProbe, FaultyLoteGivesTheLayoutInWindows1252WithCrLf) {
  const auto run = probe_test::RunProbe("report-txt " + Fixture("validation/lote_spsadt_dois_erros_3_00_01.xml"));
  // A lote with findings exits 1, while the valid lote in the next test exits 0.
  EXPECT_EQ(run.status, 1);
  // Bytes of the code page, not UTF-8.
  EXPECT_NE(run.out.find("RELAT\xD3RIO DE MENSAGENS DE VALIDA\xC7\xC3O DE ARQUIVO XML TISS\r\n"), std::string::npos);
  const std::vector<std::string> lines = CrLfLines(run.out);
  ASSERT_GE(lines.size(), 10u);
  EXPECT_EQ(lines[0], std::string(59, '='));
  EXPECT_EQ(lines[2], std::string(59, '='));
  EXPECT_EQ(lines[4], "Arquivo: lote_spsadt_dois_erros_3_00_01.xml");
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6], "Versão TISS: 3.00.01");
  EXPECT_EQ(lines[8].rfind("Qtde de mensagens: ", 0), 0u);
  // 19 is the length of "Qtde de mensagens: ", so this reads the count that follows it.
  const int count = std::stoi(lines[8].substr(19));
  int rows = 0;
  // Each finding is a block found by its "No: " line. A dashed rule sits two lines above it,
  // TRECHO two lines below and DESCRIÇÃO four lines below. The blocks are numbered from 1 in
  // order, and their number must equal the count line.
  for (size_t i = 9; i < lines.size(); ++i) {
    if (lines[i].rfind("No: ", 0) != 0) continue;
    ++rows;
    EXPECT_EQ(lines[i], "No: " + std::to_string(rows));
    EXPECT_EQ(lines[i - 2], std::string(59, '-'));
    EXPECT_EQ(lines[i + 2].rfind("TRECHO: ", 0), 0u);
    EXPECT_EQ(lines[i + 4].rfind("DESCRIÇÃO: ", 0), 0u);
  }
  EXPECT_EQ(rows, count);
  EXPECT_NE(run.out.find("TRECHO: <ans:atendimentoRN>X</ans:atendimentoRN>\r\n"), std::string::npos);
}

TEST(ReportTxtProbe, MultiLineFindingsContinueUnderTheFirstLinesText) {
  const auto run = probe_test::RunProbe("report-txt " + Fixture("app/lote_sp_sadt_valido_3_00_01.xml"));
  EXPECT_EQ(run.status, 0);
  const std::vector<std::string> lines = CrLfLines(run.out);
  ASSERT_GE(lines.size(), 2u);
  // The second line of a description is indented by 11 spaces, the width of "DESCRIÇÃO: ", so its
  // text starts under the first line's text.
  EXPECT_EQ(lines[lines.size() - 2], "DESCRIÇÃO: Arquivo válido!");
  EXPECT_EQ(lines.back(), "           Nenhum erro foi encontrado no arquivo.");
}

TEST(ReportTxtProbe, TextThatIsNotWellFormedHasNoVersionBlock) {
  const auto run = probe_test::RunProbe("report-txt " + TempFile("report_txt_broken.xml", "<a><b></a>"));
  EXPECT_EQ(run.status, 1);
  const std::vector<std::string> lines = CrLfLines(run.out);
  ASSERT_GE(lines.size(), 8u);
  // With no version block, the count line moves up from index 8 to index 6.
  EXPECT_EQ(lines[4], "Arquivo: report_txt_broken.xml");
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6].rfind("Qtde de mensagens: ", 0), 0u);
}

TEST(ReportTxtProbe, UsageErrorsExitWithTwo) {
  // Each of these exits 2: no file argument, a file that does not exist, and a config path that
  // does not exist.
  EXPECT_EQ(probe_test::RunProbe("report-txt").status, 2);
  EXPECT_EQ(probe_test::RunProbe("report-txt /nonexistent/file.xml").status, 2);
  EXPECT_EQ(probe_test::RunProbe("report-txt " + Fixture("app/lote_sp_sadt_valido_3_00_01.xml") + " --config /nonexistent")
                .status,
            2);
}

}  // namespace
