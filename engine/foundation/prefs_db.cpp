/*
 * Keeps preference values in an SQLite database and replaces the database when it proves damaged.
 * Public calls wrap their queries in a step given to Run, which on damage lets Recover build a
 * fresh store and then repeats the step. Writes go through Write, which opens a transaction when
 * none is open; CommitOnce ends it. The selected install id and the list of user ids are held in
 * memory and must match the tables, so Recover loads both again. Open must come first, then
 * SelectInstall, before values are read or written.
 */
#include "engine/foundation/prefs_db.h"

#include "engine/foundation/trace_log.h"
#include "engine/platform/file_system.h"
#include "engine/platform/sqlite_database.h"

using platform::SqliteDatabase;
using platform::SqliteStatement;
using StepResult = platform::SqliteStatement::StepResult;

namespace {

// IF NOT EXISTS leaves a foreign table of the same name alone and still succeeds; compiling the
// queries is what finds it out. The primary and unique keys are needed by the ON CONFLICT clauses,
// which do not compile without them. The index on users is not unique, so renumbering may pass
// through equal positions.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS metaglobals ("
    "  key TEXT PRIMARY KEY NOT NULL, value BLOB);"
    "CREATE TABLE IF NOT EXISTS install ("
    "  id INTEGER PRIMARY KEY, key TEXT NOT NULL UNIQUE);"
    "CREATE TABLE IF NOT EXISTS globals ("
    "  install INTEGER NOT NULL, key TEXT NOT NULL, value BLOB,"
    "  PRIMARY KEY (install, key));"
    "CREATE TABLE IF NOT EXISTS users ("
    "  id INTEGER PRIMARY KEY, install INTEGER NOT NULL, position INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS users_by_install ON users (install, position);"
    "CREATE TABLE IF NOT EXISTS user_values ("
    "  user INTEGER NOT NULL, key TEXT NOT NULL, value BLOB,"
    "  PRIMARY KEY (user, key));";

// A disk that damages every new file as well is not helped by more.
constexpr int kMaxRecoveries = 3;

// Ready for new bindings: earlier results and bindings cleared.
SqliteStatement& Fresh(const std::unique_ptr<SqliteStatement>& query) {
  query->Reset();
  return *query;
}

}  // namespace

// Every query of the store, compiled once the tables are there. That they
// all compile is also the test that tables of these names are the store's.
struct TPrefsDB::Queries {
  std::unique_ptr<SqliteStatement> meta_get, meta_set, install_find, install_add, users_list,
      user_add, global_get, global_set, value_get, value_set, values_drop, user_drop,
      users_renumber;

  // Stops at the first query that does not compile, whose error stays the
  // database's last.
  bool Compile(SqliteDatabase& db) {
    // A null statement stands for an SQL text that did not compile, and the chain of && below ends
    // there.
    auto compile = [&db](std::unique_ptr<SqliteStatement>& query, const char* sql) {
      query = db.Prepare(sql);
      return query != nullptr;
    };
    return compile(meta_get, "SELECT value FROM metaglobals WHERE key = ?1") &&
           compile(meta_set,
                   "INSERT INTO metaglobals (key, value) VALUES (?1, ?2)"
                   " ON CONFLICT (key) DO UPDATE SET value = excluded.value") &&
           compile(install_find, "SELECT id FROM install WHERE key = ?1") &&
           compile(install_add, "INSERT INTO install (key) VALUES (?1)") &&
           compile(users_list, "SELECT id FROM users WHERE install = ?1 ORDER BY position") &&
           compile(user_add, "INSERT INTO users (install, position) VALUES (?1, ?2)") &&
           compile(global_get, "SELECT value FROM globals WHERE install = ?1 AND key = ?2") &&
           compile(global_set,
                   "INSERT INTO globals (install, key, value) VALUES (?1, ?2, ?3)"
                   " ON CONFLICT (install, key) DO UPDATE SET value = excluded.value") &&
           compile(value_get, "SELECT value FROM user_values WHERE user = ?1 AND key = ?2") &&
           compile(value_set,
                   "INSERT INTO user_values (user, key, value) VALUES (?1, ?2, ?3)"
                   " ON CONFLICT (user, key) DO UPDATE SET value = excluded.value") &&
           compile(values_drop, "DELETE FROM user_values WHERE user = ?1") &&
           compile(user_drop, "DELETE FROM users WHERE id = ?1") &&
           compile(users_renumber,
                   "UPDATE users SET position = position - 1 WHERE install = ?1 AND position > ?2");
  }
};

// The database object exists from here on but is not open; until Open has run, queries_ is null
// and Run refuses every step.
TPrefsDB::TPrefsDB(bool commit_flag)
    : commit_flag_(commit_flag), db_(std::make_unique<SqliteDatabase>()) {}

TPrefsDB::~TPrefsDB() { Close(); }

void TPrefsDB::Open(const TString& path) {
  file_ = path.CStr();
  OpenStore();
}

// Tries the file, then a fresh file after moving a bad one aside, then memory. An empty file_ from
// here on means the store is in memory, which also keeps Recover from running.
void TPrefsDB::OpenStore() {
  // Statements must be finalized before their connection closes, so the queries go first here, in
  // SetAside and in Close.
  queries_.reset();
  db_->Close();
  if (!file_.empty()) {
    SqliteDatabase::OpenResult result = db_->Open(file_);
    // Once the bad file has been renamed, the same path is free and the second Open starts a new
    // file. If the rename fails, result keeps its error and the store goes to memory.
    if (result == SqliteDatabase::OpenResult::kNotADatabase &&
        SetAside("is not a database or is damaged")) {
      result = db_->Open(file_);
    }
    Tables tables = result == SqliteDatabase::OpenResult::kOk ? ReadyTables() : Tables::kFailed;
    if (tables == Tables::kReplace && SetAside("holds tables that are not the store's")) {
      bool opened = db_->Open(file_) == SqliteDatabase::OpenResult::kOk;
      tables = opened ? ReadyTables() : Tables::kFailed;
    }
    if (tables != Tables::kReady) {
      TraceLog("Preference store %s cannot be opened; preferences last for this run only",
               file_.c_str());
      // Cleared only after the trace line has used the name; the test below then opens the store
      // in memory.
      file_.clear();
    }
  }
  if (file_.empty() && (db_->Open(":memory:") != SqliteDatabase::OpenResult::kOk ||
                        ReadyTables() != Tables::kReady)) {
    TraceLog("Preference store: no store at all: %s", db_->LastError().c_str());
  }
}

TPrefsDB::Tables TPrefsDB::ReadyTables() {
  // Built in a local first, so that queries_ is set only when every query has compiled. The rest
  // of the class takes a non-null queries_ to mean a usable store.
  auto queries = std::make_unique<Queries>();
  if (!db_->Exec(kSchema) || !queries->Compile(*db_)) {
    Failed();
    // A database with tables of these names but of another kind, or a
    // damaged one, is replaced; one that cannot be written is not.
    return db_->LastErrorKind() == SqliteDatabase::ErrorKind::kOther ? Tables::kFailed
                                                                    : Tables::kReplace;
  }
  queries_ = std::move(queries);
  return Tables::kReady;
}

bool TPrefsDB::SetAside(const std::string& reason) {
  queries_.reset();
  db_->Close();
  // Never overwrite what may be someone's only copy: move it aside.
  std::string aside = file_ + ".bad";
  // With .bad and .bad1 already present, the loop stops at .bad2.
  for (int n = 1; platform::CanAccess(aside, platform::kAccessExists) && n < 1000; ++n) {
    aside = file_ + ".bad" + std::to_string(n);
  }
  if (!platform::RenameFile(file_, aside)) {
    TraceLog("Preference store %s %s and cannot be moved aside", file_.c_str(), reason.c_str());
    return false;
  }
  // A journal beside it belongs to it, not to the new store.
  platform::RenameFile(file_ + "-journal", aside + "-journal");
  TraceLog("Preference store %s %s; moved it to %s and started a new one without its values",
           file_.c_str(), reason.c_str(), aside.c_str());
  return true;
}

template <class Step>
bool TPrefsDB::Run(Step step) {
  // The step may run twice, the second time on a store with other statements, ids and users. It
  // must therefore fetch its queries and user ids anew each time and keep no pointer to them from
  // outside.
  if (!queries_) return false;
  if (step()) return true;
  return Recover() && queries_ && step();
}

bool TPrefsDB::Recover() {
  // Only damage is worth a new store; a locked or full disk, for example, would fail again. A
  // store in memory has no file to set aside. The count covers the whole life of the object, so a
  // fourth recovery is refused.
  if (!damaged_ || file_.empty() || recoveries_ >= kMaxRecoveries) return false;
  ++recoveries_;
  // When the file cannot be moved, clearing the name makes OpenStore go to memory rather than open
  // the damaged file again.
  if (!SetAside("is damaged (" + last_error_ + ")")) file_.clear();
  OpenStore();
  if (!queries_) return false;
  // Calls Write, FindInstall and LoadUsers directly and not through Run, so a failure here cannot
  // start another recovery inside this one. The meta values go first: when FindInstall then adds
  // the row and commits, they are committed with it.
  for (const auto& [key, value] : meta_written_) {
    SqliteStatement& set = Fresh(queries_->meta_set);
    set.BindText(1, key);
    set.BindBlob(2, value.data(), value.size());
    if (!Write(set)) return false;
  }
  return install_key_.IsEmpty() || (FindInstall() && LoadUsers());
}

bool TPrefsDB::Failed() {
  // Set afresh at each failure, so Recover judges the latest one. The false result lets callers
  // write "return Failed()" or put it at the end of an || chain.
  damaged_ = db_->LastErrorKind() == SqliteDatabase::ErrorKind::kDamage;
  last_error_ = db_->LastError();
  return false;
}

bool TPrefsDB::ReadBlob(SqliteStatement& query, std::string* value, bool* found) {
  StepResult result = query.Step();
  // An error and a missing row are kept apart: an error returns false and may lead to recovery,
  // while a missing row returns true with found false and leaves value untouched.
  if (result == StepResult::kError) return Failed();
  *found = result == StepResult::kRow;
  if (*found) *value = query.ColumnBlob(0);
  // A SELECT left standing on a row would keep its read lock on the file.
  query.Reset();
  return true;
}

bool TPrefsDB::Write(SqliteStatement& query) {
  // Taken for writing at once: a read lock held first could only wait on
  // another copy's write to the end.
  if (!db_->InTransaction() && !db_->Exec("BEGIN IMMEDIATE")) {
    query.Reset();
    return Failed();
  }
  bool ok = query.Step() == StepResult::kDone || Failed();
  query.Reset();
  return ok;
}

// A failed read gives false just as a missing row does, so the caller cannot tell them apart.
bool TPrefsDB::GetMetaValue(const char* key, std::string* value) {
  bool found = false;
  Run([&] {
    SqliteStatement& get = Fresh(queries_->meta_get);
    get.BindText(1, key);
    return ReadBlob(get, value, &found);
  });
  return found;
}

void TPrefsDB::SetMetaValue(const char* key, const std::string& value) {
  // Remembered before the write, so that a recovery during it can put the value into the fresh
  // store. The step then writes it once more, which the upsert turns into a plain update.
  meta_written_[key] = value;
  bool stored = Run([&] {
    SqliteStatement& set = Fresh(queries_->meta_set);
    set.BindText(1, key);
    set.BindBlob(2, value.data(), value.size());
    return Write(set);
  });
  if (!stored) TraceLog("Preference store: %s not stored: %s", key, last_error_.c_str());
}

void TPrefsDB::SelectInstall(const TString& install_key) {
  // Set before the step runs, because both FindInstall and Recover read it.
  install_key_ = install_key;
  if (!Run([&] { return FindInstall() && LoadUsers(); })) {
    TraceLog("Preference store: the installation's row cannot be had: %s", last_error_.c_str());
  }
}

bool TPrefsDB::FindInstall() {
  SqliteStatement& find = Fresh(queries_->install_find);
  find.BindText(1, install_key_.CStr());
  StepResult result = find.Step();
  if (result == StepResult::kError) return Failed();
  if (result == StepResult::kRow) {
    // The id must be read before the reset, which gives up the row.
    install_id_ = find.ColumnInt(0);
    find.Reset();
    return true;
  }
  SqliteStatement& add = Fresh(queries_->install_add);
  add.BindText(1, install_key_.CStr());
  if (!Write(add)) return false;
  // The id of the latest insert on this connection, so it is read before anything else is
  // inserted.
  install_id_ = db_->LastInsertRowId();
  return !commit_flag_ || CommitOnce();
}

bool TPrefsDB::LoadUsers() {
  // The list is in order of position, so a user's number is the index of its row id. Clearing
  // first drops ids that belonged to a store since replaced.
  user_ids_.clear();
  SqliteStatement& list = Fresh(queries_->users_list);
  list.BindInt(1, install_id_);
  StepResult result;
  while ((result = list.Step()) == StepResult::kRow) user_ids_.push_back(list.ColumnInt(0));
  if (result == StepResult::kError) return Failed();
  list.Reset();
  return true;
}

bool TPrefsDB::EnsureUser(int user) {
  // Adds users until the number exists: with one user present, asking for user 3 adds positions 1,
  // 2 and 3. An id joins the list only after its row is written, so the count does not run ahead
  // of the table.
  while (user >= GetUserCount()) {
    SqliteStatement& add = Fresh(queries_->user_add);
    add.BindInt(1, install_id_);
    add.BindInt(2, GetUserCount());
    if (!Write(add)) return false;
    user_ids_.push_back(db_->LastInsertRowId());
  }
  return true;
}

SqliteStatement* TPrefsDB::ValueQuery(bool set, const TString& key, int user) {
  SqliteStatement* query = nullptr;
  if (user < 0) {
    query = &Fresh(set ? queries_->global_set : queries_->global_get);
    query->BindInt(1, install_id_);
  } else {
    // Even a get may write here: a missing user is added, which opens a transaction that lasts
    // until the next commit point.
    if (!EnsureUser(user)) return nullptr;
    query = &Fresh(set ? queries_->value_set : queries_->value_get);
    query->BindInt(1, user_ids_[static_cast<size_t>(user)]);
  }
  // Both the get and the set queries have the owner as parameter 1 and the key as 2; a set still
  // needs its value bound as 3.
  query->BindText(2, key.CStr());
  return query;
}

bool TPrefsDB::GetValue(const TString& key, int user, std::string* value) {
  bool found = false;
  bool read = Run([&] {
    SqliteStatement* get = ValueQuery(false, key, user);
    return get && ReadBlob(*get, value, &found);
  });
  // True only when a user could not be added. For the globals the user is -1, which no count
  // reaches, so a failed read of those leaves no line here.
  if (!read && user >= GetUserCount()) {
    TraceLog("Preference store: user %d not added: %s", user, last_error_.c_str());
  }
  return found;
}

void TPrefsDB::SetValue(const TString& key, const std::string& value, int user) {
  bool stored = Run([&] {
    SqliteStatement* set = ValueQuery(true, key, user);
    if (!set) return false;
    set->BindBlob(3, value.data(), value.size());
    return Write(*set);
  });
  if (!stored) TraceLog("Preference %s not stored: %s", key.CStr(), last_error_.c_str());
}

void TPrefsDB::RemoveUser(int user) {
  // As unsigned, a negative number becomes a huge one, so one comparison refuses both ends of the
  // range.
  if (static_cast<unsigned>(user) >= static_cast<unsigned>(GetUserCount())) return;
  bool removed = Run([&] {
    // A fresh store after damage may hold fewer users.
    if (user >= GetUserCount()) return true;
    int64_t id = user_ids_[static_cast<size_t>(user)];
    SqliteStatement& drop_values = Fresh(queries_->values_drop);
    drop_values.BindInt(1, id);
    SqliteStatement& drop_user = Fresh(queries_->user_drop);
    drop_user.BindInt(1, id);
    // Closes the gap: when user 1 of 0, 1, 2 goes, the row at position 2 moves to 1. Erasing the
    // id shifts the list in the same way, and is done only after all three writes have succeeded.
    SqliteStatement& renumber = Fresh(queries_->users_renumber);
    renumber.BindInt(1, install_id_);
    renumber.BindInt(2, user);
    if (!Write(drop_values) || !Write(drop_user) || !Write(renumber)) return false;
    user_ids_.erase(user_ids_.begin() + user);
    return true;
  });
  if (!removed) {
    TraceLog("Preference store: user %d not removed: %s", user, last_error_.c_str());
    return;
  }
  if (commit_flag_) Commit();
}

bool TPrefsDB::CommitOnce() {
  // A commit that fails leaves the transaction open: the next commit point
  // tries its values again.
  return !db_->InTransaction() || db_->Exec("COMMIT") || Failed();
}

void TPrefsDB::Commit() {
  // Does nothing when there is no usable store or no open transaction.
  if (!queries_ || CommitOnce()) return;
  // Copied because Recover may overwrite last_error_ with a later failure. After a successful
  // recovery the values of the lost transaction are gone, but the store can be used again.
  std::string error = last_error_;
  if (!Recover()) TraceLog("Preference store not written: %s", error.c_str());
}

void TPrefsDB::Close() {
  // Makes a second call harmless, as when the destructor runs after the owner has closed the
  // store.
  if (!db_->IsOpen()) return;
  if (commit_flag_) {
    Commit();
  } else if (db_->InTransaction()) {
    // Without the commit flag, everything written since the last commit is dropped here.
    db_->Exec("ROLLBACK");
  }
  queries_.reset();
  db_->Close();
}
