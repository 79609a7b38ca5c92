/*
 * Wraps SQLite's C interface, holding its handles as void pointers that are cast back here, so
 * users of the header need no SQLite include. Open must answer kOk before Exec or Prepare can
 * succeed; until then they fail without calling SQLite. A prepared statement is bound, stepped
 * while it answers kRow, and Reset before it is bound for another run. After a failure,
 * LastErrorKind sorts the code kept on the connection, so it must be asked before another call
 * replaces that code.
 */
#include "engine/platform/sqlite_database.h"

#include <sqlite3.h>

#include <cstring>

namespace platform {
namespace {
sqlite3_stmt* S(void* p) { return static_cast<sqlite3_stmt*>(p); }
sqlite3* D(void* p) { return static_cast<sqlite3*>(p); }
}  // namespace

SqliteStatement::~SqliteStatement() { sqlite3_finalize(S(stmt_)); }

bool SqliteStatement::BindText(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's buffer may go as
  // soon as this returns.
  return sqlite3_bind_text64(S(stmt_), index, text.data(), text.size(), SQLITE_TRANSIENT,
                             SQLITE_UTF8) == SQLITE_OK;
}

bool SqliteStatement::BindBlob(int index, const void* data, size_t size) {
  // A null pointer would bind NULL; an empty value must stay an empty blob.
  static const char kEmpty = 0;
  return sqlite3_bind_blob64(S(stmt_), index, data ? data : &kEmpty, size, SQLITE_TRANSIENT) ==
         SQLITE_OK;
}

bool SqliteStatement::BindInt(int index, int64_t value) {
  return sqlite3_bind_int64(S(stmt_), index, value) == SQLITE_OK;
}

SqliteStatement::StepResult SqliteStatement::Step() {
  int rc = sqlite3_step(S(stmt_));
  if (rc == SQLITE_ROW) return StepResult::kRow;
  if (rc == SQLITE_DONE) return StepResult::kDone;
  return StepResult::kError;
}

void SqliteStatement::Reset() {
  // Resetting alone keeps the bound values, so they are cleared separately; a parameter left
  // unbound in the next run then reads as NULL.
  sqlite3_reset(S(stmt_));
  sqlite3_clear_bindings(S(stmt_));
}

int64_t SqliteStatement::ColumnInt(int column) const {
  return sqlite3_column_int64(S(stmt_), column);
}

std::string SqliteStatement::ColumnText(int column) const {
  const unsigned char* text = sqlite3_column_text(S(stmt_), column);
  // Asked after the text call, which may convert the value and so change its length; the count
  // also keeps embedded NUL bytes.
  int size = sqlite3_column_bytes(S(stmt_), column);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size))
              : std::string();
}

std::string SqliteStatement::ColumnBlob(int column) const {
  const void* data = sqlite3_column_blob(S(stmt_), column);
  int size = sqlite3_column_bytes(S(stmt_), column);
  return data ? std::string(static_cast<const char*>(data), static_cast<size_t>(size))
              : std::string();
}

SqliteDatabase::~SqliteDatabase() { Close(); }

SqliteDatabase::OpenResult SqliteDatabase::Open(const std::string& path) {
  Close();
  if (path.empty()) return OpenResult::kFailed;
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open can still hand out a connection, which has to be closed.
    sqlite3_close(db);
    return OpenResult::kFailed;
  }
  sqlite3_busy_timeout(db, 2000);
  // SQLite reads pages lazily: read them all now. The check answers "ok", a
  // list of faults, or an error when even the schema cannot be read.
  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr);
  bool damaged = false;
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(check);
    const unsigned char* answer = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
    damaged = rc == SQLITE_ROW &&
              !(answer && std::strcmp(reinterpret_cast<const char*>(answer), "ok") == 0);
    // A row counts as success, so that below any rc but SQLITE_OK means the check itself failed.
    if (rc == SQLITE_ROW) rc = SQLITE_OK;
  }
  // Must come before sqlite3_close, which refuses while a statement is unfinalized.
  sqlite3_finalize(check);
  if (rc != SQLITE_OK || damaged) {
    // The low byte is the primary code: an extended 267 gives 11, SQLITE_CORRUPT.
    int primary = rc & 0xff;
    sqlite3_close(db);
    return (damaged || primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
               ? OpenResult::kNotADatabase
               : OpenResult::kFailed;
  }
  // Set only now, so a failed Open leaves the object closed.
  db_ = db;
  return OpenResult::kOk;
}

void SqliteDatabase::Close() {
  // With sqlite3_close_v2 the connection lives on until its last statement is finalized, so a
  // SqliteStatement may outlive this object.
  if (db_) sqlite3_close_v2(D(db_));
  db_ = nullptr;
}

bool SqliteDatabase::InTransaction() const { return db_ && sqlite3_get_autocommit(D(db_)) == 0; }

bool SqliteDatabase::Exec(const char* sql) {
  return db_ && sqlite3_exec(D(db_), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::unique_ptr<SqliteStatement> SqliteDatabase::Prepare(const char* sql) {
  if (!db_) return nullptr;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(D(db_), sql, -1, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return nullptr;
  }
  return std::unique_ptr<SqliteStatement>(new SqliteStatement(stmt));
}

int64_t SqliteDatabase::LastInsertRowId() const {
  return db_ ? sqlite3_last_insert_rowid(D(db_)) : 0;
}

std::string SqliteDatabase::LastError() const {
  return db_ ? sqlite3_errmsg(D(db_)) : "database not open";
}

SqliteDatabase::ErrorKind SqliteDatabase::LastErrorKind() const {
  if (!db_) return ErrorKind::kOther;
  switch (sqlite3_errcode(D(db_)) & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: return ErrorKind::kDamage;
    case SQLITE_ERROR: return ErrorKind::kMismatch;
    default: return ErrorKind::kOther;
  }
}

}  // namespace platform
