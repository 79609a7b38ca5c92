#pragma once
// A narrow handle on one SQLite database file, and its prepared statements.
//
// The preference store is the only user: it keeps one transaction open and
// turns each of its commit points into a COMMIT, so that values set between
// two commits reach the file together or not at all.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class SqliteStatement {
 public:
  enum class StepResult { kRow, kDone, kError };

  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // Parameters count from 1, as in SQL text ("?1").
  bool BindText(int index, std::string_view text);
  bool BindBlob(int index, const void* data, size_t size);
  bool BindInt(int index, int64_t value);
  StepResult Step();
  // Ready to run again; bindings are cleared too.
  void Reset();

  // Columns count from 0.
  int64_t ColumnInt(int column) const;
  std::string ColumnText(int column) const;
  // The bytes of a blob (or text) column; empty for NULL.
  std::string ColumnBlob(int column) const;

 private:
  friend class SqliteDatabase;
  explicit SqliteStatement(void* stmt) : stmt_(stmt) {}
  void* stmt_;  // sqlite3_stmt*
};

class SqliteDatabase {
 public:
  enum class OpenResult {
    kOk,
    kNotADatabase,  // the file exists but is no database, or a damaged one
    kFailed,        // the file could not be opened or created
  };

  SqliteDatabase() = default;
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  // Opens read-write, creating the file when it is missing, and checks the
  // whole file once, so that a file of another kind or with damaged pages is
  // found out here rather than at some later query.
  OpenResult Open(const std::string& path);
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  // Whether a transaction is open (one that failed is rolled back by
  // SQLite itself, which this then tells).
  bool InTransaction() const;

  // Runs statements that return no rows.
  bool Exec(const char* sql);
  // Null when the text does not compile.
  std::unique_ptr<SqliteStatement> Prepare(const char* sql);
  int64_t LastInsertRowId() const;
  std::string LastError() const;
  // What the last failure was, asked right after it.
  enum class ErrorKind {
    kDamage,    // the file is not a database, or is malformed
    kMismatch,  // the statement does not fit the file's tables
    kOther,     // anything else: busy, read-only, full, out of memory ...
  };
  ErrorKind LastErrorKind() const;

 private:
  void* db_ = nullptr;  // sqlite3*
};

}  // namespace platform
