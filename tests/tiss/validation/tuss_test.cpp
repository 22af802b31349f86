/*
 * Tests the TUSS term look-ups against small SQLite databases, each built from the real schema
 * plus one fixture, and against the database the build produces. TTussValidation and
 * TTuss64Validation take a shared TTussDatabase, a date, a table and a code. They ask nothing on
 * construction, answer at the first IsValid, ValidationReturn or ValidationMessage call, and keep
 * that answer. A TTussDatabase::TReadScope opens a run: while it lives, reads share one read
 * transaction and the database keeps its answers, so a writer with no busy timeout fails, and a
 * later run sees what was written. The remaining tests check the exception type and message for a
 * missing file, an unreadable file, bad dates, a table with no entity and a null database.
 */
#include "tiss/validation/tuss.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tiss/validation/sqlite.h"
#include "tiss/validation/tuss_schema.h"

namespace vexo::tiss::validation {
namespace {

namespace fs = std::filesystem;
using xml::EncodeDate;
using V = TValidationReturn;

// Turns each enum value into its spelling so that EXPECT_STREQ failures print readable names
// instead of numbers. A value outside the switch gives "?".
const char* Name(V v) {
  switch (v) {
    case V::vrValido: return "vrValido";
    case V::vrInativado: return "vrInativado";
    case V::vrNaoEncontrado: return "vrNaoEncontrado";
    case V::vrVigenciaNaoIniciada: return "vrVigenciaNaoIniciada";
    case V::vrEnvioConsolidado: return "vrEnvioConsolidado";
  }
  return "?";
}

// Reads the whole file in binary mode, so the fixture SQL reaches Execute byte for byte, including
// any accented text.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Each test name gets its own directory under the gtest temp dir, suffixed with the process id so
// separate test processes stay apart. Any leftover directory with the same name is wiped first, so
// every test starts empty.
fs::path ScratchDir(const std::string& name) {
  fs::path dir = fs::path(::testing::TempDir()) / ("quelvar_tuss_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// A small tuss.db: the real schema with the rows of one fixture.
std::string BuildDatabase(const fs::path& dir, const std::string& fixture) {
  // The schema must run before the fixture, because the fixture only inserts rows into the
  // schema's tables. The connection is a local, so it goes out of scope on return, before any
  // caller opens the path.
  const fs::path path = dir / "tuss.db";
  db::TConnection db(path.string(), db::TOpenMode::ReadWriteCreate);
  db.Execute(kTussSchemaSql);
  db.Execute(ReadText(fs::path(QUELVAR_FIXTURES_DIR) / "validation" / fixture));
  return path.string();
}

class TussLookup : public ::testing::Test {
protected:
  // The fixture database is built once and shared by every TussLookup test. Tests that write to a
  // database build their own copy in a separate ScratchDir, so this shared file stays as the
  // fixture left it.
  static void SetUpTestSuite() {
    dir_ = ScratchDir("lookups");
    path_ = BuildDatabase(dir_, "tuss_lookups.sql");
  }
  static void TearDownTestSuite() { fs::remove_all(dir_); }

  // A fresh TTussDatabase for each test, so answers kept by one test's run cannot carry into the
  // next.
  void SetUp() override { db_ = std::make_shared<TTussDatabase>(path_); }

  // Static because SetUpTestSuite and TearDownTestSuite are static. They are defined out of class
  // just below.
  static fs::path dir_;
  static std::string path_;
  std::shared_ptr<TTussDatabase> db_;
};

fs::path TussLookup::dir_;
std::string TussLookup::path_;

// One look-up and its expected outcome. y, m and d go straight to EncodeDate. In the first test a
// vrNaoEncontrado message is only the prefix, and the loop appends naoLocalizado to it.
struct Case {
  const char* tabela;
  const char* codigo;
  int y, m, d;
  V expected;
  const char* message;  // empty for a valid term
};

TEST_F(TussLookup, DecidesEachTermByItsStartAndInactivation) {
  // The shared tail of every not-found message, kept once so the cases below stay short.
  const std::string naoLocalizado =
      " da TUSS não foi localizado no componente de representação de conceitos em saúde do padrão TISS.";
  // Table and code are compared as exact text. "87"/"00" is found but "87"/"0" is not, "63"/"007"
  // is found but "63"/"7" is not, and the empty code gives a message with two spaces after
  // "código". A code holding quotes is matched literally and simply not found. Dates are printed
  // as dd/mm/yyyy: a start of 2020-01-01 shows as "01/01/2020".
  const Case cases[] = {
      // Start of validity: the start day itself is in force, the day before is not yet.
      {"22", "10000001", 2020, 1, 1, V::vrValido, ""},
      {"22", "10000001", 2019, 12, 31, V::vrVigenciaNaoIniciada,
       "O termo de código 10000001 da tabela 22 da TUSS entrará em vigência somente em 01/01/2020."},
      // Inactivated: the last day is still in force, the day after is not.
      {"22", "10000002", 2018, 6, 30, V::vrValido, ""},
      {"22", "10000002", 2018, 7, 1, V::vrInativado,
       "O termo de código 10000002 da tabela 22 da TUSS foi inativado em 30/06/2018."},
      {"22", "10000002", 2020, 1, 1, V::vrInativado,
       "O termo de código 10000002 da tabela 22 da TUSS foi inativado em 30/06/2018."},
      // Back in force after the inactivation.
      {"22", "10000003", 2020, 1, 1, V::vrValido, ""},
      {"22", "10000003", 2019, 1, 1, V::vrValido, ""},
      // Between the inactivation and the new start.
      {"22", "10000003", 2018, 12, 31, V::vrInativado,
       "O termo de código 10000003 da tabela 22 da TUSS foi inativado em 30/06/2018."},
      // Before its own start but not past the inactivation: the inactivation list keeps it in force.
      {"22", "10000003", 2018, 3, 1, V::vrValido, ""},
      // Only in the inactivation list.
      {"22", "10000004", 2021, 12, 31, V::vrValido, ""},
      {"22", "10000004", 2022, 1, 1, V::vrInativado,
       "O termo de código 10000004 da tabela 22 da TUSS foi inativado em 31/12/2021."},
      // Absent from both.
      {"22", "99999999", 2024, 1, 1, V::vrNaoEncontrado, "O termo de código 99999999 da tabela 22"},
      {"22", "1' OR '1'='1", 2024, 1, 1, V::vrNaoEncontrado, "O termo de código 1' OR '1'='1 da tabela 22"},
      {"22", "", 2024, 1, 1, V::vrNaoEncontrado, "O termo de código  da tabela 22"},
      // Tables are separate; the inactivation list is per table.
      {"19", "10000001", 2011, 1, 1, V::vrValido, ""},
      {"19", "10000001", 2013, 1, 1, V::vrInativado,
       "O termo de código 10000001 da tabela 19 da TUSS foi inativado em 31/12/2012."},
      {"20", "10000001", 2024, 1, 1, V::vrNaoEncontrado, "O termo de código 10000001 da tabela 20"},
      {"22", "60000775", 2024, 1, 1, V::vrNaoEncontrado, "O termo de código 60000775 da tabela 22"},
      {"18", "60000775", 2024, 1, 1, V::vrValido, ""},
      {"20", "90000001", 2024, 1, 1, V::vrValido, ""},
      // Leading zeros are part of the code.
      {"87", "00", 2024, 1, 1, V::vrValido, ""},
      {"87", "0", 2024, 1, 1, V::vrNaoEncontrado, "O termo de código 0 da tabela 87"},
      {"63", "007", 2016, 5, 1, V::vrValido, ""},
      {"63", "7", 2016, 5, 1, V::vrNaoEncontrado, "O termo de código 7 da tabela 63"},
  };
  // Every case runs even after one fails, since all checks are EXPECT rather than ASSERT.
  for (const Case& c : cases) {
    // Tags each failure with table/code and the date, unpadded, for example "22/10000001
    // 2019-12-31".
    SCOPED_TRACE(std::string(c.tabela) + "/" + c.codigo + " " + std::to_string(c.y) + "-" + std::to_string(c.m) +
                 "-" + std::to_string(c.d));
    // A new object per case, so every case is a first question and gets a fresh answer.
    TTussValidation lookup(db_, EncodeDate(c.y, c.m, c.d), c.tabela, c.codigo);
    EXPECT_STREQ(Name(lookup.ValidationReturn()), Name(c.expected));
    // IsValid is true only for vrValido. An inactivated term, or one whose validity has not
    // started, is not valid.
    EXPECT_EQ(lookup.IsValid(), c.expected == V::vrValido);
    // A valid term has an empty message. Every other result's message is compared in full.
    if (c.expected == V::vrNaoEncontrado)
      EXPECT_EQ(lookup.ValidationMessage(), c.message + naoLocalizado);
    else
      EXPECT_EQ(lookup.ValidationMessage(), c.message);
  }
}

TEST_F(TussLookup, Table64PeriodThatHoldsTheDateDecides) {
  // Each table-64 row is a period with a start, an optional end, and a consolidation flag with a
  // group. As the cases show, for 20000001 the first period is open and the next starts
  // 2022-01-01. So 2021-12-31 is still valid, while 2022-01-01 is consolidated under group 123. A
  // date that falls in a gap between periods reports the next period's start, as with 01/01/2021
  // for 20000003.
  const Case cases[] = {
      // The first open period ends the day before the next one starts.
      {"22", "20000001", 2021, 6, 15, V::vrValido, ""},
      {"22", "20000001", 2021, 12, 31, V::vrValido, ""},
      {"22", "20000001", 2022, 1, 1, V::vrEnvioConsolidado,
       "O termo de código 20000001 da tabela 22 da TUSS deverá ser enviado de forma consolidada, através do "
       "código de grupo 123 (de acordo com a tabela de domínio nº 64)."},
      {"22", "20000001", 2022, 6, 15, V::vrEnvioConsolidado,
       "O termo de código 20000001 da tabela 22 da TUSS deverá ser enviado de forma consolidada, através do "
       "código de grupo 123 (de acordo com a tabela de domínio nº 64)."},
      {"22", "20000001", 2020, 1, 1, V::vrValido, ""},
      {"22", "20000001", 2019, 12, 31, V::vrVigenciaNaoIniciada,
       "O termo de código 20000001 da tabela 22 da TUSS entrará em vigência somente em 01/01/2020."},
      // One closed period: its last day is in force, the next day is inactivated.
      {"22", "20000002", 2020, 12, 31, V::vrValido, ""},
      {"22", "20000002", 2021, 1, 1, V::vrInativado,
       "O termo de código 20000002 da tabela 22 da TUSS foi inativado em 31/12/2020."},
      // A gap between two periods: not yet started, with the next period's start.
      {"22", "20000003", 2020, 6, 30, V::vrValido, ""},
      {"22", "20000003", 2020, 7, 1, V::vrVigenciaNaoIniciada,
       "O termo de código 20000003 da tabela 22 da TUSS entrará em vigência somente em 01/01/2021."},
      {"22", "20000003", 2020, 12, 31, V::vrVigenciaNaoIniciada,
       "O termo de código 20000003 da tabela 22 da TUSS entrará em vigência somente em 01/01/2021."},
      {"22", "20000003", 2021, 1, 1, V::vrValido, ""},
      // A closed period under a group: consolidated inside it, inactivated after it.
      {"22", "20000004", 2020, 5, 1, V::vrEnvioConsolidado,
       "O termo de código 20000004 da tabela 22 da TUSS deverá ser enviado de forma consolidada, através do "
       "código de grupo 045 (de acordo com a tabela de domínio nº 64)."},
      {"22", "20000004", 2021, 5, 1, V::vrInativado,
       "O termo de código 20000004 da tabela 22 da TUSS foi inativado em 31/12/2020."},
      // Periods stored out of order are walked by start.
      {"19", "20000005", 2020, 12, 31, V::vrValido, ""},
      {"19", "20000005", 2021, 6, 1, V::vrEnvioConsolidado,
       "O termo de código 20000005 da tabela 19 da TUSS deverá ser enviado de forma consolidada, através do "
       "código de grupo 321 (de acordo com a tabela de domínio nº 64)."},
      {"19", "20000005", 2022, 6, 1, V::vrVigenciaNaoIniciada,
       "O termo de código 20000005 da tabela 19 da TUSS entrará em vigência somente em 01/01/2023."},
      {"19", "20000005", 2024, 1, 1, V::vrValido, ""},
      // Not found: unknown code, or the code under another table.
      {"22", "29999999", 2024, 1, 1, V::vrNaoEncontrado,
       "O termo de código 29999999 da tabela 22 da TUSS não foi localizado no componente de representação de "
       "conceitos em saúde do padrão TISS."},
      {"18", "20000001", 2024, 1, 1, V::vrNaoEncontrado,
       "O termo de código 20000001 da tabela 18 da TUSS não foi localizado no componente de representação de "
       "conceitos em saúde do padrão TISS."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tabela) + "/" + c.codigo + " " + std::to_string(c.y) + "-" + std::to_string(c.m) +
                 "-" + std::to_string(c.d));
    // Takes the same arguments as TTussValidation but answers from table 64's periods instead of
    // the term table and the inactivation list.
    TTuss64Validation lookup(db_, EncodeDate(c.y, c.m, c.d), c.tabela, c.codigo);
    EXPECT_STREQ(Name(lookup.ValidationReturn()), Name(c.expected));
    // A term that must be sent consolidated is not valid.
    EXPECT_EQ(lookup.IsValid(), c.expected == V::vrValido);
    // Here even not-found messages are written out whole, so there is no suffix to append.
    EXPECT_EQ(lookup.ValidationMessage(), c.message);
  }
}

// Checks that filling in an open period's end never reaches the database or the kept periods.
TEST_F(TussLookup, Table64FillingLeavesLaterLookupsUnchanged) {
  // The filled-in end of an open period is the loaded row's only; asking again gives the same answer.
  for (int i = 0; i < 3; ++i) {
    // Outside a run, each look-up fills in an end for the open period on its own loaded copy.
    // Asking three times must give the same answer each time.
    TTuss64Validation lookup(db_, EncodeDate(2021, 12, 31), "22", "20000001");
    EXPECT_TRUE(lookup.IsValid());
  }
  {
    // Inside a run the periods are the kept ones: the first period stays open there too.
    const TTussDatabase::TReadScope run(db_);
    for (int i = 0; i < 3; ++i) {
      TTuss64Validation lookup(db_, EncodeDate(2021, 12, 31), "22", "20000001");
      EXPECT_TRUE(lookup.IsValid());
      const std::vector<TTuss64>& periods = db_->Tuss64("22", "20000001");
      ASSERT_EQ(periods.size(), 2u);
      // The first period stays open even after three look-ups. The filled-in end lived only in
      // each look-up's copy.
      EXPECT_FALSE(periods[0].DataFimVigencia.has_value());
    }
  }
  // A separate read-only connection counts the NULL ends in the file. The count stays at 5, so no
  // look-up wrote an end date back.
  db::TConnection check(path_, db::TOpenMode::ReadOnly);
  auto st = check.Prepare("SELECT COUNT(*) FROM TB_TUSS_64 WHERE DATA_FIM_VIGENCIA IS NULL");
  ASSERT_TRUE(st.Step());
  EXPECT_EQ(st.ColumnInt64(0), 5);
}

TEST_F(TussLookup, MunicipalityIsLookedUpByItsCode) {
  // ExisteCidade matches the exact text: a code one digit short, or one with a trailing space, is
  // not found.
  EXPECT_TRUE(db_->ExisteCidade("3550308"));
  EXPECT_FALSE(db_->ExisteCidade("355030"));
  EXPECT_FALSE(db_->ExisteCidade("3550308 "));
}

TEST_F(TussLookup, TableWithoutEntityRaisesAtTheFirstQuestion) {
  // "64" belongs to TTuss64Validation, and "21" has no entity. "022", "22 " and "" show that the
  // table is not trimmed or turned into a number.
  for (const char* tabela : {"64", "21", "022", "22 ", ""}) {
    TTussValidation lookup(db_, EncodeDate(2024, 1, 1), tabela, "10000001");  // constructing asks nothing
    try {
      // The exception comes from this first question, not from the constructor, and its message
      // quotes the table text unchanged.
      lookup.IsValid();
      ADD_FAILURE() << "no exception for table \"" << tabela << "\"";
    } catch (const EValidationException& e) {
      EXPECT_EQ(e.Message(), std::string("Tabela ") + tabela + " do TISS não possui entidade correspondente.");
    }
  }
}

TEST_F(TussLookup, LookupWithoutDatabaseRaisesManagerNotDefined) {
  // With no database, the first question throws "Manager not defined." The table-64 class throws
  // the same exception type.
  TTussValidation lookup(nullptr, EncodeDate(2024, 1, 1), "22", "10000001");
  try {
    lookup.ValidationReturn();
    ADD_FAILURE() << "no exception";
  } catch (const EValidationException& e) {
    EXPECT_EQ(e.Message(), "Manager not defined.");
  }
  TTuss64Validation lookup64(nullptr, EncodeDate(2024, 1, 1), "22", "10000001");
  EXPECT_THROW(lookup64.IsValid(), EValidationException);
}

TEST_F(TussLookup, AnswerIsKeptAfterTheFirstQuestion) {
  const fs::path dir = ScratchDir("kept");
  const std::string path = BuildDatabase(dir, "tuss_lookups.sql");
  auto tuss = std::make_shared<TTussDatabase>(path);
  // Asked outside any run, so the look-up must release its read as soon as it answers.
  TTussValidation first(tuss, EncodeDate(2024, 1, 1), "22", "10000001");
  EXPECT_TRUE(first.IsValid());
  {
    // A writer gets in right after a look-up: no read is left open on the database.
    db::TConnection writer(path, db::TOpenMode::ReadWrite);
    // A busy timeout of 0 makes the insert fail at once if any read were still open. Its success
    // shows the look-up left none open.
    writer.Execute("PRAGMA busy_timeout = 0");
    writer.Execute("INSERT INTO TB_TUSS_INATIVADO VALUES ('22', '10000001', '2020-12-31')");
  }
  // The first object keeps its answer despite the new inactivation row dated 2020-12-31. A new
  // object reads again and sees vrInativado.
  EXPECT_TRUE(first.IsValid());
  EXPECT_EQ(first.ValidationMessage(), "");
  TTussValidation second(tuss, EncodeDate(2024, 1, 1), "22", "10000001");
  EXPECT_EQ(second.ValidationReturn(), V::vrInativado);
  // Drops the test's own handle before the directory is removed.
  tuss.reset();
  fs::remove_all(dir);
}

// A run reads inside one read transaction and keeps its answers: a writer waits for the run to end,
// and the look-ups after it see what it wrote.
TEST_F(TussLookup, ARunReadsOnceAndKeepsItsAnswersUntilItEnds) {
  const fs::path dir = ScratchDir("run");
  const std::string path = BuildDatabase(dir, "tuss_lookups.sql");
  auto tuss = std::make_shared<TTussDatabase>(path);
  {
    const TTussDatabase::TReadScope run(tuss);
    // Nesting a second scope on the same database is allowed and does not end the outer run early.
    const TTussDatabase::TReadScope nested(tuss);
    EXPECT_TRUE(TTussValidation(tuss, EncodeDate(2024, 1, 1), "22", "10000001").IsValid());
    db::TConnection writer(path, db::TOpenMode::ReadWrite);
    writer.Execute("PRAGMA busy_timeout = 0");
    // The run's open read transaction blocks the write. With no busy timeout, the insert throws at
    // once instead of waiting.
    EXPECT_THROW(writer.Execute("INSERT INTO TB_TUSS_INATIVADO VALUES ('22', '10000001', '2020-12-31')"),
                 db::ESqliteError);
    // Inside the run the answer is still valid, even though a write was just tried.
    EXPECT_TRUE(TTussValidation(tuss, EncodeDate(2024, 1, 1), "22", "10000001").IsValid());
  }
  {
    // Once both scopes have ended, the same insert goes through.
    db::TConnection writer(path, db::TOpenMode::ReadWrite);
    writer.Execute("PRAGMA busy_timeout = 0");
    writer.Execute("INSERT INTO TB_TUSS_INATIVADO VALUES ('22', '10000001', '2020-12-31')");
  }
  {
    const TTussDatabase::TReadScope run(tuss);
    // A new run reads again and sees the inactivation written after the last one ended.
    EXPECT_EQ(TTussValidation(tuss, EncodeDate(2024, 1, 1), "22", "10000001").ValidationReturn(), V::vrInativado);
  }
  tuss.reset();
  fs::remove_all(dir);
}

// Table-64 periods and municipality codes are kept for a run like the term dates, and forgotten with it.
TEST_F(TussLookup, ARunKeepsEachTable64AnswerUnderItsOwnCodeHoweverManyItAsks) {
  const TTussDatabase::TReadScope run(db_);
  // Enough codes for the kept answers to outgrow their first index several times.
  for (int pass = 0; pass < 2; ++pass) {
    // 500 distinct unknown codes, asked twice, push the kept index through several rounds of
    // growth. Each one still has to come back empty.
    for (int i = 0; i < 500; ++i) {
      const std::string codigo = std::to_string(30000000 + i);
      SCOPED_TRACE(codigo);
      EXPECT_TRUE(db_->Tuss64("22", codigo).empty());
      // Odd i asks 22/20000003, which has 2 periods. Even i asks 19/20000005, which has 3. Growth
      // of the index must not mix up their entries.
      const std::vector<TTuss64>& periods = db_->Tuss64(i % 2 ? "22" : "19", i % 2 ? "20000003" : "20000005");
      ASSERT_EQ(periods.size(), i % 2 ? 2u : 3u);
      EXPECT_EQ(periods.front().Codigo, i % 2 ? "20000003" : "20000005");
    }
  }
  EXPECT_EQ(db_->Tuss64("19", "20000005").size(), 3u);
  // Answers are kept under both table and code: 22/20000005 stays empty even though 19/20000005
  // has 3 periods.
  EXPECT_TRUE(db_->Tuss64("22", "20000005").empty());
}

// A run that asks for many codes reads table 64 whole: the answers stay those of the look-ups by
// code, periods in the same order, and a table that cannot be read whole still answers code by code.
TEST_F(TussLookup, ARunThatAsksManyTable64CodesGetsTheAnswersOfTheLookupsByCode) {
  // Joined without a separator, "222" and "0000001" give the same text as "22" and "20000001".
  // This pair must still come back empty.
  const std::vector<std::pair<std::string, std::string>> asked = {
      {"22", "20000001"}, {"22", "20000003"}, {"19", "20000005"}, {"22", "20000005"}, {"222", "0000001"}};
  // Compares the periods field by field. An ASSERT inside the lambda returns only from the lambda,
  // so the other asked pairs are still checked.
  const auto same = [](const std::vector<TTuss64>& got, const std::vector<TTuss64>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].Tabela, expected[i].Tabela);
      EXPECT_EQ(got[i].Codigo, expected[i].Codigo);
      EXPECT_EQ(got[i].EnvioConsolidado, expected[i].EnvioConsolidado);
      EXPECT_EQ(got[i].Grupo, expected[i].Grupo);
      EXPECT_EQ(got[i].DataInicioVigencia, expected[i].DataInicioVigencia);
      EXPECT_EQ(got[i].DataFimVigencia, expected[i].DataFimVigencia);
      EXPECT_EQ(got[i].DataFimImplantacao, expected[i].DataFimImplantacao);
    }
  };
  // The broken pass adds one row whose start has month 13, to show that the whole-table read falls
  // back to asking code by code.
  for (const bool broken : {false, true}) {
    SCOPED_TRACE(broken ? "a row with a date that is not a date" : "a sound table");
    const fs::path dir = ScratchDir(broken ? "whole64broken" : "whole64");
    const std::string path = BuildDatabase(dir, "tuss_lookups.sql");
    if (broken) {
      db::TConnection writer(path, db::TOpenMode::ReadWrite);
      writer.Execute("INSERT INTO TB_TUSS_64 VALUES ('22', '28888888', 0, NULL, '2020-13-01', NULL, '2020-01-01')");
    }
    auto tuss = std::make_shared<TTussDatabase>(path);
    std::vector<std::vector<TTuss64>> expected;
    // The expected answers come from single look-ups made outside any run, before the run reads
    // the table whole.
    for (const auto& [tabela, codigo] : asked) expected.push_back(tuss->Tuss64(tabela, codigo));
    ASSERT_EQ(expected[2].size(), 3u);
    {
      const TTussDatabase::TReadScope run(tuss);
      // 1500 unknown codes make the run ask for many codes, which per the comment above this test
      // leads it to read table 64 whole.
      for (int i = 0; i < 1500; ++i) EXPECT_TRUE(tuss->Tuss64("22", std::to_string(30000000 + i)).empty());
      for (size_t i = 0; i < asked.size(); ++i) {
        SCOPED_TRACE(asked[i].first + " " + asked[i].second);
        same(tuss->Tuss64(asked[i].first, asked[i].second), expected[i]);
      }
      // Only the code with the bad row raises ETussDatabaseError. The others already answered with
      // their by-code results.
      if (broken) EXPECT_THROW(tuss->Tuss64("22", "28888888"), ETussDatabaseError);
    }
    tuss.reset();
    fs::remove_all(dir);
  }
}

TEST_F(TussLookup, ARunKeepsTable64AndMunicipalityAnswersUntilItEnds) {
  const fs::path dir = ScratchDir("run64");
  const std::string path = BuildDatabase(dir, "tuss_lookups.sql");
  auto tuss = std::make_shared<TTussDatabase>(path);
  {
    const TTussDatabase::TReadScope run(tuss);
    // Known and unknown codes, plus a municipality, are asked once each so that the run keeps
    // their answers.
    EXPECT_EQ(tuss->Tuss64("22", "20000001").size(), 2u);
    EXPECT_TRUE(tuss->Tuss64("22", "29999999").empty());
    EXPECT_FALSE(tuss->ExisteCidade("9999999"));
    // Table and code are told apart, not run together.
    EXPECT_TRUE(tuss->Tuss64("222", "0000001").empty());
    // Asked again, these come back the same from the kept answers. The 222/0000001 query in
    // between did not overwrite the 22/20000001 entry.
    EXPECT_EQ(tuss->Tuss64("22", "20000001").size(), 2u);
    EXPECT_FALSE(tuss->ExisteCidade("9999999"));
  }
  {
    // Written after the run has ended, so the write is not blocked.
    db::TConnection writer(path, db::TOpenMode::ReadWrite);
    writer.Execute("PRAGMA busy_timeout = 0");
    writer.Execute("INSERT INTO TB_TUSS_64 VALUES ('22', '29999999', 0, NULL, '2020-01-01', NULL, '2020-01-01')");
    writer.Execute("INSERT INTO TB_CIDADE VALUES ('9999999')");
  }
  {
    const TTussDatabase::TReadScope run(tuss);
    // The new run forgets the old empty answers and finds the new period and the new municipality.
    EXPECT_EQ(tuss->Tuss64("22", "29999999").size(), 1u);
    EXPECT_TRUE(tuss->ExisteCidade("9999999"));
  }
  tuss.reset();
  fs::remove_all(dir);
}

TEST(TussDatabase, MissingFileRaisesNotFoundAndCreatesNothing) {
  const fs::path dir = ScratchDir("missing");
  const fs::path path = dir / "tuss.db";
  // Constructing the database with a missing path raises nothing. Only the first question does.
  auto tuss = std::make_shared<TTussDatabase>(path.string());
  TTussValidation lookup(tuss, EncodeDate(2024, 1, 1), "22", "10101012");
  // Asking twice shows that the failure is not kept: the second question raises again with the
  // same message and class name.
  for (int i = 0; i < 2; ++i) {
    try {
      lookup.IsValid();
      ADD_FAILURE() << "no exception";
    } catch (const ETussDatabaseNotFound& e) {
      EXPECT_EQ(e.Message(), "Banco de dados TUSS não encontrado: " + path.string());
      EXPECT_EQ(e.ClassName(), "ETussDatabaseNotFound");
      // The controller turns TISS exceptions into one error finding.
      EXPECT_NE(dynamic_cast<const ETissException*>(&e), nullptr);
    }
  }
  // The table-64 look-up and ExisteCidade raise the same not-found error, even with a date of 0.
  EXPECT_THROW(TTuss64Validation(tuss, 0, "22", "1").IsValid(), ETussDatabaseNotFound);
  EXPECT_THROW(tuss->ExisteCidade("3550308"), ETussDatabaseNotFound);
  // The file is never created, and the scratch directory is still empty after all three failures.
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(fs::is_empty(dir));
  fs::remove_all(dir);
}

TEST(TussDatabase, BrokenDatabaseRaisesTussDatabaseError) {
  const fs::path dir = ScratchDir("broken");
  {
    // A plain text file that SQLite cannot open as a database. The error must name the file.
    std::ofstream(dir / "garbage.db") << "this is not a database, only text long enough to look like a header";
  }
  {
    // A valid SQLite file that lacks the TUSS tables. The SQLite error text is passed on in the
    // message.
    db::TConnection empty((dir / "empty.db").string(), db::TOpenMode::ReadWriteCreate);
    empty.Execute("CREATE TABLE OTHER (X TEXT)");
  }
  {
    // The real schema with one date written as dd/mm/yyyy and one impossible date, February 30.
    // Each must be reported with the raw stored text.
    db::TConnection bad((dir / "baddate.db").string(), db::TOpenMode::ReadWriteCreate);
    bad.Execute(kTussSchemaSql);
    bad.Execute("INSERT INTO TB_TUSS_22 VALUES ('1', '01/02/2020', '2020-02-01')");
    bad.Execute("INSERT INTO TB_TUSS_22 VALUES ('2', '2020-02-30', '2020-02-01')");
  }
  struct BrokenCase {
    const char* file;
    const char* codigo;
    const char* contains;
  };
  // Each case needs only a substring of the message, since the full text includes paths and SQLite
  // wording.
  const BrokenCase cases[] = {{"garbage.db", "1", "garbage.db"},
                              {"empty.db", "1", "no such table: TB_TUSS_22"},
                              {"baddate.db", "1", "Data inválida \"01/02/2020\""},
                              {"baddate.db", "2", "Data inválida \"2020-02-30\""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto tuss = std::make_shared<TTussDatabase>((dir / c.file).string());
    TTussValidation lookup(tuss, EncodeDate(2024, 1, 1), "22", c.codigo);
    try {
      lookup.IsValid();
      ADD_FAILURE() << "no exception";
    } catch (const ETussDatabaseError& e) {
      EXPECT_NE(e.Message().find(c.contains), std::string::npos) << e.Message();
    }
  }
  fs::remove_all(dir);
}

// The database the build makes from the shared TUSS sources.
TEST(BuiltTussDatabase, HoldsTheTermsAndMunicipalities) {
  // QUELVAR_TUSS_DB is the database the build makes. A missing file stops the test here instead of
  // failing every look-up.
  ASSERT_TRUE(fs::exists(QUELVAR_TUSS_DB)) << QUELVAR_TUSS_DB;
  auto tuss = std::make_shared<TTussDatabase>(QUELVAR_TUSS_DB);
  const xml::TDate day = EncodeDate(2024, 1, 10);

  TTussValidation consulta(tuss, day, "22", "10101012");
  EXPECT_TRUE(consulta.IsValid());
  EXPECT_EQ(consulta.ValidationMessage(), "");

  // A code that differs by one digit from a known code is not found, with the full not-found
  // message.
  TTussValidation madeUp(tuss, day, "22", "10101011");
  EXPECT_EQ(madeUp.ValidationReturn(), V::vrNaoEncontrado);
  EXPECT_EQ(madeUp.ValidationMessage(),
            "O termo de código 10101011 da tabela 22 da TUSS não foi localizado no componente de representação de "
            "conceitos em saúde do padrão TISS.");

  // "2021-04" becomes the first day of April.
  TTussValidation lateStart(tuss, EncodeDate(2021, 3, 31), "22", "31101275");
  // A term asked the day before its start reports the start as dd/mm/yyyy. From that day on, it is
  // valid.
  EXPECT_EQ(lateStart.ValidationMessage(),
            "O termo de código 31101275 da tabela 22 da TUSS entrará em vigência somente em 01/04/2021.");
  EXPECT_TRUE(TTussValidation(tuss, EncodeDate(2021, 4, 1), "22", "31101275").IsValid());

  // Table 87 holds these seven codes as text, so "00" keeps its leading zeros.
  for (const char* codigo : {"00", "18", "19", "20", "22", "90", "98"})
    EXPECT_TRUE(TTussValidation(tuss, day, "87", codigo).IsValid()) << codigo;
  // Tables 18 and 64 are empty in the built database, so codes found in the fixture are not found
  // here.
  EXPECT_EQ(TTussValidation(tuss, day, "18", "60000775").ValidationReturn(), V::vrNaoEncontrado);
  EXPECT_EQ(TTuss64Validation(tuss, day, "22", "10101012").ValidationReturn(), V::vrNaoEncontrado);

  EXPECT_TRUE(tuss->ExisteCidade("3550308"));
  EXPECT_TRUE(tuss->ExisteCidade("5200050"));
  // A code of all zeros is not a municipality in the built database.
  EXPECT_FALSE(tuss->ExisteCidade("0000000"));

  db::TConnection db(QUELVAR_TUSS_DB, db::TOpenMode::ReadOnly);
  struct Count {
    const char* sql;
    int64_t expected;
  };
  // Row counts in the built tables. The GLOB checks show that every stored date ends in day 01,
  // and the typeof check shows codes are stored as text.
  const Count counts[] = {
      {"SELECT COUNT(*) FROM TB_TUSS_22", 5941},
      {"SELECT COUNT(*) FROM TB_CIDADE", 5571},
      {"SELECT COUNT(*) FROM TB_TUSS_87", 7},
      {"SELECT COUNT(*) FROM TB_TUSS_18", 0},
      {"SELECT COUNT(*) FROM TB_TUSS_19", 0},
      {"SELECT COUNT(*) FROM TB_TUSS_20", 0},
      {"SELECT COUNT(*) FROM TB_TUSS_63", 0},
      {"SELECT COUNT(*) FROM TB_TUSS_64", 0},
      // Every month became its first day; codes stay text.
      {"SELECT COUNT(*) FROM TB_TUSS_22 WHERE DATA_FIM_IMPLANTACAO NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-01'", 0},
      {"SELECT COUNT(*) FROM TB_TUSS_22 WHERE DATA_INICIO_VIGENCIA NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-01'", 0},
      {"SELECT COUNT(*) FROM TB_TUSS_22 WHERE typeof(CODIGO) <> 'text'", 0},
  };
  for (const auto& c : counts) {
    // Each query returns one row. ASSERT on Step stops the test if a query yields nothing.
    auto st = db.Prepare(c.sql);
    ASSERT_TRUE(st.Step());
    EXPECT_EQ(st.ColumnInt64(0), c.expected) << c.sql;
  }
}

}  // namespace
}  // namespace vexo::tiss::validation
