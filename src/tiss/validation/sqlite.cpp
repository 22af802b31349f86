/*
 * Wraps the SQLite C API in owning types. TConnection holds a sqlite3 handle opened with flags
 * from TOpenMode, TStatement holds a prepared statement, and TTransaction brackets work on a
 * connection with BEGIN, then COMMIT or ROLLBACK. Each failure becomes an ESqliteError that
 * carries the text built by ErrorText (file, step, SQLite's reason) and SQLite's extended result
 * code, which is switched on as soon as the file opens. A statement reports its errors through its
 * own database handle, so it does not need its TConnection object to still exist.
 */
#include "tiss/validation/sqlite.h"

#include <sqlite3.h>

#include <climits>
#include <utility>

namespace vexo::db {
namespace {

// The return after the switch gives a value outside the three enumerators read-only flags, never
// write or create.
int OpenFlags(TOpenMode mode) {
  switch (mode) {
    case TOpenMode::ReadOnly:
      return SQLITE_OPEN_READONLY;
    case TOpenMode::ReadWrite:
      return SQLITE_OPEN_READWRITE;
    case TOpenMode::ReadWriteCreate:
      return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  }
  return SQLITE_OPEN_READONLY;
}

std::string ErrorText(const std::string& path, std::string_view what, std::string_view reason) {
  std::string text = "Erro no banco de dados SQLite ";
  text += path;
  text += " (";
  text += what;
  text += "): ";
  text += reason;
  return text;
}

// SQLite takes text lengths as int, so a longer text throws (with result code 0) rather than being
// cut short by the cast.
int Length(std::string_view s) {
  if (s.size() > static_cast<size_t>(INT_MAX)) throw ESqliteError("Texto grande demais para o SQLite.");
  return static_cast<int>(s.size());
}

}  // namespace

bool ESqliteError::IsBusy() const {
  // An extended code keeps its primary code in the low 8 bits, so SQLITE_BUSY_SNAPSHOT masks to
  // SQLITE_BUSY and counts as busy.
  const int primary = resultCode_ & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

TConnection::TConnection(const std::string& path, TOpenMode mode) : path_(path) {
  // No URI forms: a file name is only ever a file name.
  const int rc = sqlite3_open_v2(path.c_str(), &db_, OpenFlags(mode), nullptr);
  // Open can fail and still hand back a handle. The message and code are read from that handle
  // before Close frees it, and errstr(rc) is used only when no handle was made.
  if (rc != SQLITE_OK) {
    std::string reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    const int code = db_ ? sqlite3_extended_errcode(db_) : rc;
    Close();
    throw ESqliteError(ErrorText(path_, "abrir", reason), code);
  }
  // From here on, errcodes and step results carry extended codes.
  sqlite3_extended_result_codes(db_, 1);
}

TConnection::~TConnection() { Close(); }

// The source is left with a null handle, so its destructor closes nothing.
TConnection::TConnection(TConnection&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), path_(std::move(other.path_)) {}

TConnection& TConnection::operator=(TConnection&& other) noexcept {
  // Without this guard, a self-move would close the handle it is about to keep.
  if (this != &other) {
    Close();
    db_ = std::exchange(other.db_, nullptr);
    path_ = std::move(other.path_);
  }
  return *this;
}

void TConnection::Close() noexcept {
  // close_v2 waits for statements still alive instead of failing.
  if (db_) sqlite3_close_v2(db_);
  // Cleared so a second Close, as in the destructor after a move-assign, does nothing.
  db_ = nullptr;
}

void TConnection::Check(int rc, std::string_view what) const {
  // ROW and DONE pass so that step results can go through the same check.
  if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
  throw ESqliteError(ErrorText(path_, what, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)),
                     db_ ? sqlite3_extended_errcode(db_) : rc);
}

void TConnection::SetBusyTimeout(int milliseconds) { Check(sqlite3_busy_timeout(db_, milliseconds), "espera"); }

void TConnection::Execute(const std::string& sql) {
  char* message = nullptr;
  // sqlite3_exec runs the statements of the text in order and stops at the first one that fails.
  const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    std::string reason = message ? message : sqlite3_errstr(rc);
    // The message is allocated by SQLite and is freed only after it has been copied into reason.
    sqlite3_free(message);
    throw ESqliteError(ErrorText(path_, "executar", reason), sqlite3_extended_errcode(db_));
  }
}

TStatement TConnection::Prepare(std::string_view sql) { return TStatement(*this, sql); }

int64_t TConnection::LastInsertRowId() const { return sqlite3_last_insert_rowid(db_); }

int64_t TConnection::Changes() const { return sqlite3_changes64(db_); }

TStatement::TStatement(const TConnection& connection, std::string_view sql) {
  const char* tail = nullptr;
  // prepare_v2 compiles only the first statement. The tail is ignored, so any text after that
  // statement never runs.
  connection.Check(sqlite3_prepare_v2(connection.Handle(), sql.data(), Length(sql), &stmt_, &tail),
                   "preparar");
  // Text holding only whitespace or comments prepares with OK but gives no statement; rejecting it
  // means every constructed TStatement holds one.
  if (!stmt_) throw ESqliteError(ErrorText(connection.Path(), "preparar", "comando vazio"));
}

TStatement::~TStatement() { Finalize(); }

TStatement::TStatement(TStatement&& other) noexcept : stmt_(std::exchange(other.stmt_, nullptr)) {}

TStatement& TStatement::operator=(TStatement&& other) noexcept {
  if (this != &other) {
    Finalize();
    stmt_ = std::exchange(other.stmt_, nullptr);
  }
  return *this;
}

void TStatement::Finalize() noexcept {
  if (stmt_) sqlite3_finalize(stmt_);
  stmt_ = nullptr;
}

void TStatement::Check(int rc, std::string_view what) const {
  if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
  // The handle comes from the statement itself, so this works after the TConnection has moved or
  // been destroyed.
  sqlite3* db = sqlite3_db_handle(Need());
  const char* file = sqlite3_db_filename(db, "main");
  throw ESqliteError(ErrorText(file ? file : "", what, sqlite3_errmsg(db)), sqlite3_extended_errcode(db));
}

sqlite3_stmt* TStatement::Need() const {
  // Default-constructed and moved-from statements hold null, so every use goes through here and
  // throws instead of handing null to SQLite.
  if (!stmt_) throw ESqliteError("Comando SQLite não preparado.");
  return stmt_;
}

TStatement& TStatement::BindText(int index, std::string_view value) {
  // A null pointer would bind NULL; an empty text must stay an empty text.
  const char* data = value.data() ? value.data() : "";
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive this call.
  Check(sqlite3_bind_text(Need(), index, data, Length(value), SQLITE_TRANSIENT), "associar");
  return *this;
}

TStatement& TStatement::BindInt64(int index, int64_t value) {
  Check(sqlite3_bind_int64(Need(), index, value), "associar");
  return *this;
}

TStatement& TStatement::BindDouble(int index, double value) {
  Check(sqlite3_bind_double(Need(), index, value), "associar");
  return *this;
}

TStatement& TStatement::BindNull(int index) {
  Check(sqlite3_bind_null(Need(), index), "associar");
  return *this;
}

bool TStatement::Step() {
  const int rc = sqlite3_step(Need());
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // Check throws for every code other than OK, ROW and DONE.
  Check(rc, "executar");
  return false;
}

void TStatement::Run() {
  while (Step()) {
  }
}

void TStatement::Reset() noexcept {
  if (!stmt_) return;
  // The return of reset only repeats the last step's error, so it is ignored. clear_bindings then
  // makes every parameter that is not bound again read as NULL.
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

int TStatement::ColumnCount() const { return sqlite3_column_count(Need()); }

bool TStatement::ColumnIsNull(int column) const { return sqlite3_column_type(Need(), column) == SQLITE_NULL; }

std::string TStatement::ColumnText(int column) const {
  // The text is taken before the byte count so that the count measures the converted text. A NULL
  // column gives an empty string, the same as ''; ColumnIsNull tells the two apart.
  const unsigned char* text = sqlite3_column_text(Need(), column);
  const int bytes = sqlite3_column_bytes(Need(), column);
  if (!text) return {};
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes));
}

int64_t TStatement::ColumnInt64(int column) const { return sqlite3_column_int64(Need(), column); }

double TStatement::ColumnDouble(int column) const { return sqlite3_column_double(Need(), column); }

TTransaction::TTransaction(TConnection& connection) : connection_(connection) { connection_.Execute("BEGIN"); }

TTransaction::~TTransaction() {
  if (done_) return;
  try {
    // A destructor must not throw, so the failure of ROLLBACK is swallowed.
    connection_.Execute("ROLLBACK");
  } catch (...) {
    // The transaction may already be gone (SQLite rolls back on some errors by itself).
  }
}

void TTransaction::Commit() {
  connection_.Execute("COMMIT");
  // Set only after COMMIT succeeds, so a failed COMMIT still leads to a ROLLBACK attempt.
  done_ = true;
}

}  // namespace vexo::db
