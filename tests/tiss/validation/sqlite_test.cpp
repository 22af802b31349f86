/*
 * Tests the SQLite wrapper. TConnection opens a database in read-only, read-write or create mode.
 * TStatement is prepared from a connection, bound with chained Bind calls, run or stepped row by
 * row, and read by column. TTransaction rolls back on scope exit unless Commit was called.
 * ESqliteError carries the database path, SQLite's message and the result code. Each test works in
 * a fresh folder under the gtest temp dir, emptied before and after it.
 */
#include "tiss/validation/sqlite.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace vexo::db {
namespace {

namespace fs = std::filesystem;

class Sqlite : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id in the folder name keeps concurrent test processes from sharing files.
    dir_ = fs::path(::testing::TempDir()) / ("quelvar_sqlite_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string File(const char* name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

TEST_F(Sqlite, ReadOnlyOpenOfMissingFileFailsAndCreatesNothing) {
  // Neither ReadOnly nor ReadWrite creates a missing file; only ReadWriteCreate does.
  EXPECT_THROW(TConnection(File("missing.db"), TOpenMode::ReadOnly), ESqliteError);
  EXPECT_THROW(TConnection(File("missing.db"), TOpenMode::ReadWrite), ESqliteError);
  EXPECT_FALSE(fs::exists(File("missing.db")));
  TConnection created(File("created.db"), TOpenMode::ReadWriteCreate);
  EXPECT_TRUE(fs::exists(File("created.db")));
}

TEST_F(Sqlite, ReadOnlyConnectionRefusesWrites) {
  {
    // The table is created in its own scope, so that connection is closed before the read-only one
    // opens the file.
    TConnection db(File("a.db"), TOpenMode::ReadWriteCreate);
    db.Execute("CREATE TABLE T (V TEXT)");
  }
  TConnection ro(File("a.db"), TOpenMode::ReadOnly);
  EXPECT_THROW(ro.Execute("INSERT INTO T VALUES ('x')"), ESqliteError);
  auto st = ro.Prepare("SELECT COUNT(*) FROM T");
  ASSERT_TRUE(st.Step());
  // Reads still work on the read-only connection, and the count of 0 shows the refused insert left
  // nothing behind.
  EXPECT_EQ(st.ColumnInt64(0), 0);
}

TEST_F(Sqlite, BoundTextStaysData) {
  TConnection db(File("b.db"), TOpenMode::ReadWriteCreate);
  db.Execute("CREATE TABLE T (V TEXT, N INTEGER, D REAL)");
  const std::string hostile = "x'); DROP TABLE T; --";
  auto insert = db.Prepare("INSERT INTO T VALUES (?1, ?2, ?3)");
  // Bind calls chain on the statement. The hostile text is bound as a parameter, so it is stored
  // verbatim and the table survives.
  insert.BindText(1, hostile).BindInt64(2, 42).BindDouble(3, 1.5).Run();
  // Reset is needed before the prepared statement can run a second time. All three parameters are
  // bound again anyway.
  insert.Reset();
  insert.BindText(1, std::string_view()).BindNull(2).BindNull(3).Run();  // empty text, not NULL
  // Changes counts only the rows of the last run. Row id 2 is the second insert.
  EXPECT_EQ(db.Changes(), 1);
  EXPECT_EQ(db.LastInsertRowId(), 2);

  auto select = db.Prepare("SELECT V, N, D FROM T ORDER BY rowid");
  ASSERT_TRUE(select.Step());
  EXPECT_EQ(select.ColumnCount(), 3);
  EXPECT_EQ(select.ColumnText(0), hostile);
  EXPECT_EQ(select.ColumnInt64(1), 42);
  EXPECT_DOUBLE_EQ(select.ColumnDouble(2), 1.5);
  ASSERT_TRUE(select.Step());
  // ColumnIsNull tells the empty text in the second row apart from the NULL integer next to it.
  EXPECT_FALSE(select.ColumnIsNull(0));
  EXPECT_EQ(select.ColumnText(0), "");
  EXPECT_TRUE(select.ColumnIsNull(1));
  // Step returns false once the rows are exhausted.
  EXPECT_FALSE(select.Step());
}

TEST_F(Sqlite, TransactionRollsBackUnlessCommitted) {
  TConnection db(File("c.db"), TOpenMode::ReadWriteCreate);
  db.Execute("CREATE TABLE T (V INTEGER)");
  {
    // This transaction ends without Commit, so insert 1 is rolled back and group_concat shows only
    // 2.
    TTransaction tx(db);
    db.Execute("INSERT INTO T VALUES (1)");
  }
  {
    TTransaction tx(db);
    db.Execute("INSERT INTO T VALUES (2)");
    tx.Commit();
  }
  auto st = db.Prepare("SELECT group_concat(V) FROM T");
  ASSERT_TRUE(st.Step());
  EXPECT_EQ(st.ColumnText(0), "2");
}

TEST_F(Sqlite, ErrorsNameTheDatabaseAndTheReason) {
  TConnection db(File("d.db"), TOpenMode::ReadWriteCreate);
  try {
    db.Prepare("SELECT * FROM NOWHERE");
    ADD_FAILURE() << "no exception";
  } catch (const ESqliteError& e) {
    EXPECT_NE(e.Message().find(File("d.db")), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find("no such table: NOWHERE"), std::string::npos) << e.Message();
  }
  // A default-constructed statement has no prepared query. Stepping it throws rather than
  // crashing.
  TStatement empty;
  EXPECT_THROW(empty.Step(), ESqliteError);
}

TEST_F(Sqlite, StatementMayOutliveItsConnectionObject) {
  TStatement kept;
  {
    TConnection db(File("e.db"), TOpenMode::ReadWriteCreate);
    // The statement is moved out of the scope in which its connection object is destroyed.
    kept = db.Prepare("SELECT 1");
    ASSERT_TRUE(kept.Step());
    kept.Reset();
  }
  // The database stays open until the statement goes; nothing leaks or dangles.
}

TEST_F(Sqlite, ErrorsTellALockHeldElsewhereFromAnUnreadableFile) {
  TConnection holder(File("lock.db"), TOpenMode::ReadWriteCreate);
  // The exclusive transaction stays open across Execute calls on the holder.
  holder.Execute("CREATE TABLE T (V TEXT); BEGIN EXCLUSIVE; INSERT INTO T VALUES ('x');");
  TConnection waiter(File("lock.db"), TOpenMode::ReadWrite);
  // A 50 ms busy timeout makes the blocked read fail quickly with a busy code instead of waiting.
  waiter.SetBusyTimeout(50);
  try {
    waiter.Execute("SELECT * FROM T");
    ADD_FAILURE() << "read through an exclusive lock";
  } catch (const ESqliteError& e) {
    EXPECT_TRUE(e.IsBusy()) << e.ResultCode();
  }
  // Once the holder commits, the lock is released and the same waiter connection can read.
  holder.Execute("COMMIT");
  EXPECT_NO_THROW(waiter.Execute("SELECT * FROM T"));

  {
    // 4096 bytes of 'x' are not a SQLite database. Opening still succeeds, and only the first
    // query fails, with a code that IsBusy must not confuse with a lock.
    std::FILE* f = std::fopen(File("lixo.db").c_str(), "wb");
    std::fputs(std::string(4096, 'x').c_str(), f);
    std::fclose(f);
  }
  TConnection garbage(File("lixo.db"), TOpenMode::ReadWrite);
  try {
    garbage.Execute("SELECT * FROM sqlite_master");
    ADD_FAILURE() << "read a file that is not a database";
  } catch (const ESqliteError& e) {
    EXPECT_FALSE(e.IsBusy());
    EXPECT_EQ(e.ResultCode(), 26);  // SQLITE_NOTADB
  }
}

}  // namespace
}  // namespace vexo::db
