// tissprobe report, run as a program: each list report of a fixture after `check`, as PDF and spreadsheet.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../tools/probe_run.h"
#include "report_fixture.h"

namespace quelvar::report::test {
namespace {

probe_test::ProbeRun Probe(const std::string& args) { return probe_test::RunProbe("report " + args); }

std::string Fixture(const std::string& relative) { return std::string(QUELVAR_FIXTURES_DIR "/") + relative; }

TEST(ReportProbe, GuidesOfALoteListEveryGuideWithItsTotalInPdfAndSpreadsheet) {
  const std::string dir = TempDir("report_probe_guides");
  const std::string lote = Fixture("app/lote_sp_sadt_tres_guias_4_01_00.xml");
  const auto pdf = Probe("guides " + lote + " --pdf " + dir + "/guias.pdf");
  ASSERT_EQ(pdf.status, 0) << pdf.out;
  EXPECT_EQ(pdf.out, "report.guiastiss: 1 page(s)\n");
  const std::string text = PdfText(dir + "/guias.pdf");
  for (const char* s : {"S-1", "1.234,50", "S-2", "40,00", "S-3", "0,10", "Valor Total",
                        "lote_sp_sadt_tres_guias_4_01_00.xml", "4.01.00", "Lote de Guias"})
    EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;

  ASSERT_EQ(Probe("guides " + lote + " --xlsx " + dir + "/guias.xlsx").status, 0);
  const std::string sheet = ZipEntry(dir + "/guias.xlsx", "xl/worksheets/sheet1.xml");
  const std::string strings = ZipEntry(dir + "/guias.xlsx", "xl/sharedStrings.xml");
  for (const char* s : {"S-1", "S-2", "S-3"}) EXPECT_NE(strings.find(s), std::string::npos) << s;
  for (const char* v : {"<v>1234.5</v>", "<v>40</v>", "<v>0.1</v>"}) EXPECT_NE(sheet.find(v), std::string::npos) << v;
}

TEST(ReportProbe, EachKindWritesItsPagesAndRefusesAFileWithoutItsList) {
  const std::string dir = TempDir("report_probe_kinds");
  struct Caso {
    const char* Kind;
    const char* Fixture;
    int Status;
    const char* Out;
  } casos[] = {
      {"monitoring", "app/monitoramento_datas_3_02_00.xml", 0, "report.guiasmonitoramento: 1 page(s)\n"},
      {"findings", "app/lote_sp_sadt_tres_guias_4_01_00.xml", 0, "report.mensagens: "},
      {"monitoring", "app/lote_sp_sadt_tres_guias_4_01_00.xml", 1, ""},
      {"guides", "app/monitoramento_datas_3_02_00.xml", 1, ""},
  };
  int i = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.Kind) + " " + c.Fixture);
    const std::string pages = dir + "/" + std::to_string(++i);
    const auto run = Probe(std::string(c.Kind) + " " + Fixture(c.Fixture) + " --pages " + pages);
    EXPECT_EQ(run.status, c.Status);
    EXPECT_EQ(run.out.rfind(c.Out, 0), 0u) << run.out;
    if (c.Status == 0) {
      EXPECT_TRUE(std::filesystem::exists(pages + "/page-001.png"));
    }
  }
  EXPECT_EQ(Probe("tables " + Fixture("app/monitoramento_datas_3_02_00.xml") + " --pdf x.pdf").status, 2);
  EXPECT_EQ(Probe("guides " + Fixture("app/monitoramento_datas_3_02_00.xml")).status, 2);
}

// A write that fails (here a file-size limit, as a full disk) is an error: exit 1 with the reason, no
// page count, the file that was there as it was, and nothing left beside it.
TEST(ReportProbe, AnOutputThatCannotBeWrittenIsAnErrorAndLeavesTheOldFile) {
  const std::string dir = TempDir("report_probe_full");
  const std::string lote = Fixture("app/lote_sp_sadt_tres_guias_4_01_00.xml");
  const std::string pages = dir + "/paginas";
  std::filesystem::create_directories(pages);
  for (const char* name : {"/guias.pdf", "/guias.xlsx", "/paginas/page-001.png"}) WriteFile(dir + name, "anterior");
  // The schemas are read where they lie: the probe's own folder would be written on a first run.
  const std::string schemas = " --schemas " QUELVAR_SHARED_DIR "/tiss-schemas/";
  for (const std::string& output : {"--pdf " + dir + "/guias.pdf", "--xlsx " + dir + "/guias.xlsx", "--pages " + pages}) {
    SCOPED_TRACE(output);
    const auto run = probe_test::RunProbeWithFileSizeLimit("report guides " + lote + schemas + " " + output, 8);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("Não foi possível gravar"), std::string::npos) << run.err;
  }
  for (const char* name : {"/guias.pdf", "/guias.xlsx", "/paginas/page-001.png"})
    EXPECT_EQ(ReadFile(dir + name), "anterior") << name;
  EXPECT_EQ(DirEntries(dir), (std::vector<std::string>{"guias.pdf", "guias.xlsx", "paginas"}));
  EXPECT_EQ(DirEntries(pages), (std::vector<std::string>{"page-001.png"}));
}

// The lines of stderr, without Qt's note on the environment a probe without a display runs in.
std::vector<std::string> ErrorLines(const std::string& err) {
  std::vector<std::string> lines;
  std::istringstream text(err);
  for (std::string line; std::getline(text, line);)
    if (line.rfind("QStandardPaths:", 0) != 0) lines.push_back(line);
  return lines;
}

const std::string kSchemas = " --schemas " QUELVAR_SHARED_DIR "/tiss-schemas/";

// A full disk is told in the user's words, in the same shape for every output, and nothing else is printed
// (the spreadsheet library names no file of its own); the old files stay and nothing is left beside them.
TEST(ReportProbe, AFullDiskIsToldTheSameWayForEveryOutput) {
  const std::string dir = std::filesystem::canonical(TempDir("report_probe_full_disk")).string();
  const std::string lote = Fixture("app/lote_sp_sadt_tres_guias_4_01_00.xml");
  const std::string pages = dir + "/paginas";
  std::filesystem::create_directories(pages);
  for (const char* name : {"/guias.pdf", "/guias.xlsx", "/paginas/page-001.png"}) WriteFile(dir + name, "anterior");
  const auto cannot = [](const std::string& file) {
    return "Não foi possível gravar o arquivo \"" + file + "\": não há espaço livre no disco.";
  };
  struct Case {
    std::string output;
    std::string error;
  } cases[] = {
      {"--pdf " + dir + "/guias.pdf", "EReportOutputError: " + cannot(dir + "/guias.pdf")},
      {"--xlsx " + dir + "/guias.xlsx", "EReportOutputError: " + cannot(dir + "/guias.xlsx")},
      {"--pages " + pages, "cannot write " + pages + "/page-001.png: " + cannot(pages + "/page-001.png")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    const auto run = probe_test::RunProbeOnFullDisk("report guides " + lote + kSchemas + " " + c.output, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ErrorLines(run.err), (std::vector<std::string>{c.error}));
  }
  for (const char* name : {"/guias.pdf", "/guias.xlsx", "/paginas/page-001.png"})
    EXPECT_EQ(ReadFile(dir + name), "anterior") << name;
  EXPECT_EQ(DirEntries(dir), (std::vector<std::string>{"guias.pdf", "guias.xlsx", "paginas"}));
  EXPECT_EQ(DirEntries(pages), (std::vector<std::string>{"page-001.png"}));
}

// A user's `ulimit -f` smaller than the output: the write fails with its cause, told as a full disk is,
// instead of the probe being ended by the limit's signal with a file half written beside the output.
TEST(ReportProbe, AWritePastTheFileSizeLimitFailsInsteadOfEndingTheProbe) {
  const std::string dir = TempDir("report_probe_ulimit");
  const std::string lote = Fixture("app/lote_sp_sadt_tres_guias_4_01_00.xml");
  const std::string pages = dir + "/paginas";
  std::filesystem::create_directories(pages);
  for (const char* name : {"/guias.pdf", "/guias.xlsx", "/paginas/page-001.png"}) WriteFile(dir + name, "anterior");
  const std::string tooLarge = ": o arquivo ficaria grande demais.";
  struct Case {
    std::string output;
    std::string file;
  } cases[] = {
      {"--pdf " + dir + "/guias.pdf", dir + "/guias.pdf"},
      {"--xlsx " + dir + "/guias.xlsx", dir + "/guias.xlsx"},
      {"--pages " + pages, pages + "/page-001.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    const auto run = probe_test::RunProbeUnderFileSizeLimit("report guides " + lote + kSchemas + " " + c.output, 8);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("Não foi possível gravar o arquivo \"" + c.file + "\"" + tooLarge), std::string::npos)
        << run.err;
  }
  for (const char* name : {"/guias.pdf", "/guias.xlsx", "/paginas/page-001.png"})
    EXPECT_EQ(ReadFile(dir + name), "anterior") << name;
  EXPECT_EQ(DirEntries(dir), (std::vector<std::string>{"guias.pdf", "guias.xlsx", "paginas"}));
  EXPECT_EQ(DirEntries(pages), (std::vector<std::string>{"page-001.png"}));
}

// Each output named by a link goes to the file the link names (one made anew when the link names nothing
// yet); the links stay, and nothing is left beside either.
TEST(ReportProbe, AnOutputNamedByALinkWritesTheFileTheLinkNames) {
  namespace fs = std::filesystem;
  const std::string dir = TempDir("report_probe_links");
  const std::string lote = Fixture("app/lote_sp_sadt_tres_guias_4_01_00.xml");
  fs::create_directories(dir + "/real");
  fs::create_directories(dir + "/paginas");
  WriteFile(dir + "/real/guias.pdf", "anterior");
  fs::create_symlink("real/guias.pdf", dir + "/guias.pdf");
  fs::create_symlink("real/guias.xlsx", dir + "/guias.xlsx");  // names nothing yet
  fs::create_symlink("../real/page-001.png", dir + "/paginas/page-001.png");
  struct Case {
    std::string output;
    std::string file;
    std::string start;  // of the file's content
  } cases[] = {
      {"--pdf " + dir + "/guias.pdf", "/real/guias.pdf", "%PDF"},
      {"--xlsx " + dir + "/guias.xlsx", "/real/guias.xlsx", "PK"},
      {"--pages " + dir + "/paginas", "/real/page-001.png", "\x89PNG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    const auto run = Probe("guides " + lote + kSchemas + " " + c.output);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadFile(dir + c.file).substr(0, c.start.size()), c.start);
  }
  EXPECT_TRUE(fs::is_symlink(dir + "/guias.pdf"));
  EXPECT_TRUE(fs::is_symlink(dir + "/guias.xlsx"));
  EXPECT_TRUE(fs::is_symlink(dir + "/paginas/page-001.png"));
  EXPECT_EQ(DirEntries(dir), (std::vector<std::string>{"guias.pdf", "guias.xlsx", "paginas", "real"}));
  EXPECT_EQ(DirEntries(dir + "/paginas"), (std::vector<std::string>{"page-001.png"}));
  EXPECT_EQ(DirEntries(dir + "/real"), (std::vector<std::string>{"guias.pdf", "guias.xlsx", "page-001.png"}));
}

}  // namespace
}  // namespace quelvar::report::test
