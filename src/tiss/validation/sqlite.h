// A thin layer over SQLite: one connection, prepared statements with bound parameters, and a
// transaction guard. Values only ever reach SQL as bound parameters; SQL texts are the program's own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "xml/exceptions.h"

struct sqlite3;
struct sqlite3_stmt;

namespace vexo::db {

// Any failure reported by SQLite; the message names the database file and SQLite's own reason.
// ResultCode is SQLite's extended result code, or 0 when the failure is the wrapper's own.
class ESqliteError : public Exception {
public:
  explicit ESqliteError(const std::string& message, int resultCode = 0)
      : Exception(message), resultCode_(resultCode) {}
  std::string ClassName() const override { return "ESqliteError"; }
  int ResultCode() const { return resultCode_; }
  // SQLITE_BUSY or SQLITE_LOCKED (with their extended codes): another connection holds the file.
  bool IsBusy() const;

private:
  int resultCode_;
};

enum class TOpenMode {
  ReadOnly,         // never writes, never creates: a missing file fails to open
  ReadWrite,        // the file must exist
  ReadWriteCreate,  // creates the file when missing
};

class TStatement;

class TConnection {
public:
  // Opens the file at once; throws ESqliteError when SQLite cannot open it. The path is a plain file
  // name (no URI forms), so ":memory:" is the only special name.
  TConnection(const std::string& path, TOpenMode mode);
  ~TConnection();
  TConnection(const TConnection&) = delete;
  TConnection& operator=(const TConnection&) = delete;
  TConnection(TConnection&& other) noexcept;
  TConnection& operator=(TConnection&& other) noexcept;

  const std::string& Path() const { return path_; }

  // How long a statement waits for another connection's lock before it fails with SQLITE_BUSY.
  void SetBusyTimeout(int milliseconds);

  // Runs one or more statements without parameters (schema scripts, pragmas, BEGIN/COMMIT).
  void Execute(const std::string& sql);
  TStatement Prepare(std::string_view sql);

  int64_t LastInsertRowId() const;
  int64_t Changes() const;

  sqlite3* Handle() const { return db_; }
  // Throws ESqliteError for a result code that is not a success, with the connection's message.
  void Check(int rc, std::string_view what) const;

private:
  void Close() noexcept;

  sqlite3* db_ = nullptr;
  std::string path_;
};

// A prepared statement. Parameters and columns are numbered as SQLite numbers them: parameters from 1,
// columns from 0. It may outlive its connection object: SQLite keeps the database open until the last
// statement on it is finalized.
class TStatement {
public:
  TStatement() = default;
  TStatement(const TConnection& connection, std::string_view sql);
  ~TStatement();
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;
  TStatement(TStatement&& other) noexcept;
  TStatement& operator=(TStatement&& other) noexcept;

  TStatement& BindText(int index, std::string_view value);
  TStatement& BindInt64(int index, int64_t value);
  TStatement& BindDouble(int index, double value);
  TStatement& BindNull(int index);

  // Steps once: true when a row is ready to read, false when the statement is done.
  bool Step();
  // Runs a statement that returns no rows to its end.
  void Run();
  // Makes the statement ready for new parameters; also ends the read it held open.
  void Reset() noexcept;

  int ColumnCount() const;
  bool ColumnIsNull(int column) const;
  std::string ColumnText(int column) const;
  int64_t ColumnInt64(int column) const;
  double ColumnDouble(int column) const;

private:
  void Finalize() noexcept;
  sqlite3_stmt* Need() const;

  void Check(int rc, std::string_view what) const;

  sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement when the scope that reads it ends, however it ends, so that no read stays open
// between look-ups.
class TStatementScope {
public:
  explicit TStatementScope(TStatement& statement) : statement_(statement) { statement_.Reset(); }
  ~TStatementScope() { statement_.Reset(); }
  TStatementScope(const TStatementScope&) = delete;
  TStatementScope& operator=(const TStatementScope&) = delete;

private:
  TStatement& statement_;
};

// BEGIN on construction; ROLLBACK on destruction unless Commit() ran.
class TTransaction {
public:
  explicit TTransaction(TConnection& connection);
  ~TTransaction();
  TTransaction(const TTransaction&) = delete;
  TTransaction& operator=(const TTransaction&) = delete;
  void Commit();

private:
  TConnection& connection_;
  bool done_ = false;
};

}  // namespace vexo::db
