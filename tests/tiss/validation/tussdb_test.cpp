// The build tool that writes tuss.db from the TUSS CSV sources, run on small sources of our own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tiss/validation/sqlite.h"

namespace vexo::tiss::validation {
namespace {

namespace fs = std::filesystem;

// Both paths come from build-time definitions: kTool is the tussdb binary in the build directory,
// and kSources is the fixture directory holding the test's own CSV sources.
const fs::path kTool = fs::path(QUELVAR_BUILD_DIR) / "tussdb";
const fs::path kSources = fs::path(QUELVAR_FIXTURES_DIR) / "validation" / "tussdb";

// Single quotes make the shell treat a path that holds spaces as one word.
std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// Runs the tool as `tool sources output` with all its output discarded. It returns the tool's exit
// code when the process exited normally, and -1 otherwise, such as when it was killed by a signal.
int RunTool(const fs::path& sources, const fs::path& output) {
  const std::string command = Quote(kTool) + " " + Quote(sources) + " " + Quote(output) + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Prints the result of a query, one line per row and columns joined by '|', with SQL NULL shown as
// "NULL". For example, the row (22, 00012345, 2024-02-29) gives "22|00012345|2024-02-29\n". The
// database is opened read-only.
std::string Rows(const fs::path& dbPath, const char* sql) {
  db::TConnection db(dbPath.string(), db::TOpenMode::ReadOnly);
  auto st = db.Prepare(sql);
  std::string out;
  while (st.Step()) {
    for (int i = 0; i < st.ColumnCount(); ++i) out += (i ? "|" : "") + (st.ColumnIsNull(i) ? "NULL" : st.ColumnText(i));
    out += "\n";
  }
  return out;
}

class TussDbTool : public ::testing::Test {
protected:
  void SetUp() override {
    // The directory is per process and is wiped before use, so files left over from an earlier run
    // with the same pid cannot change a result.
    dir_ = fs::path(::testing::TempDir()) / ("quelvar_tussdb_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(TussDbTool, MapsTheSourcesIntoTheTables) {
  const fs::path out = dir_ / "tuss.db";
  ASSERT_EQ(RunTool(kSources, out), 0);
  // Rows come in CODIGO order, so the expected text does not depend on the order in which the tool
  // inserted them.
  EXPECT_EQ(Rows(out, "SELECT * FROM TB_TUSS_22 ORDER BY CODIGO"),
            "00012345|2016-01-01|2016-03-01\n"
            "10101012|2009-02-01|2010-10-01\n"
            "20000001|2019-05-01|2019-05-01\n");  // no end of implantation: the start date
  // The end of validity becomes the last day of its month.
  EXPECT_EQ(Rows(out, "SELECT * FROM TB_TUSS_INATIVADO ORDER BY CODIGO"),
            "22|00012345|2024-02-29\n"
            "22|20000001|2023-12-31\n");
  EXPECT_EQ(Rows(out, "SELECT * FROM TB_TUSS_87 ORDER BY CODIGO"),
            "00|2009-01-01|2009-01-01\n"
            "98|2009-01-01|2009-01-01\n");
  EXPECT_EQ(Rows(out, "SELECT * FROM TB_CIDADE ORDER BY CODIGO"), "1100015\n3550308\n");
  // These tables must exist even with no rows; a missing table would make the query fail rather
  // than count 0.
  for (const char* table : {"TB_TUSS_18", "TB_TUSS_19", "TB_TUSS_20", "TB_TUSS_63", "TB_TUSS_64"})
    EXPECT_EQ(Rows(out, (std::string("SELECT COUNT(*) FROM ") + table).c_str()), "0\n") << table;
  // After a successful run, no temporary file may be left beside the output.
  EXPECT_FALSE(fs::exists(dir_ / "tuss.db.tmp"));
}

// The two outputs are compared byte for byte, so anything that varies from run to run in the
// written file fails this test.
TEST_F(TussDbTool, SameSourcesGiveTheSameFile) {
  ASSERT_EQ(RunTool(kSources, dir_ / "a.db"), 0);
  ASSERT_EQ(RunTool(kSources, dir_ / "b.db"), 0);
  EXPECT_EQ(ReadBytes(dir_ / "a.db"), ReadBytes(dir_ / "b.db"));
}

TEST_F(TussDbTool, BadSourceFailsAndKeepsThePreviousDatabase) {
  const fs::path out = dir_ / "tuss.db";
  ASSERT_EQ(RunTool(kSources, out), 0);
  const std::string before = ReadBytes(out);

  // The expected header of tabela22.csv; every case except "header" keeps it, so each case breaks
  // only the data rule it is named after.
  const std::string header =
      "Código do Termo;Termo;Data de início de vigência;Data de fim de vigência;Data de fim de implantação\n";
  struct Case {
    const char* name;
    std::string tabela22;
  };
  const Case cases[] = {
      {"month 13", header + "10101012;x;2009-13;;\n"},
      {"no start", header + "10101012;x;;;\n"},
      {"duplicate", header + "10101012;x;2009-01;;\n10101012;y;2009-01;;\n"},
      {"code", header + "1010101X;x;2009-01;;\n"},
      {"code too long", header + "10101012345;x;2009-01;;\n"},
      {"fields", header + "10101012;a;b;2009-01;;\n"},
      {"quote", header + "10101012;\"x;2009-01;;\n"},
      {"header", "Codigo;Termo;Inicio;Fim;Implantacao\n10101012;x;2009-01;;\n"},
  };
  // The two other sources are copied unchanged, so each run differs from a good one only in
  // tabela22.csv.
  const fs::path bad = dir_ / "bad";
  fs::create_directories(bad);
  fs::copy_file(kSources / "tabela87.csv", bad / "tabela87.csv");
  fs::copy_file(kSources / "municipios.csv", bad / "municipios.csv");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file is truncated and rewritten for each case, so one case's rows never leak into the
    // next.
    std::ofstream(bad / "tabela22.csv", std::ios::binary | std::ios::trunc) << c.tabela22;
    EXPECT_NE(RunTool(bad, out), 0);
    // The database written by the first good run must stay byte-identical after each failed run.
    EXPECT_EQ(ReadBytes(out), before);
    EXPECT_FALSE(fs::exists(dir_ / "tuss.db.tmp"));
  }
}

}  // namespace
}  // namespace vexo::tiss::validation
