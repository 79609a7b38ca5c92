#include "engine/foundation/prefs_db.h"

#include "engine/foundation/trace_log.h"
#include "engine/platform/file_system.h"
#include "engine/platform/sqlite_database.h"

using platform::SqliteDatabase;
using platform::SqliteStatement;
using StepResult = platform::SqliteStatement::StepResult;

namespace {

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

}  // namespace

TPrefsDB::TPrefsDB(bool commit_flag)
    : commit_flag_(commit_flag), db_(std::make_unique<SqliteDatabase>()) {}

TPrefsDB::~TPrefsDB() { Close(); }

bool TPrefsDB::Open(const TString& path) {
  std::string file = path.IsEmpty() ? std::string(":memory:") : std::string(path.CStr());
  SqliteDatabase::OpenResult result = db_->Open(file);
  if (result == SqliteDatabase::OpenResult::kNotADatabase) {
    // Never overwrite what may be someone's only copy: move it aside.
    std::string aside = file + ".bad";
    for (int n = 1; platform::CanAccess(aside, platform::kAccessExists) && n < 1000; ++n) {
      aside = file + ".bad" + std::to_string(n);
    }
    if (platform::RenameFile(file, aside)) {
      set_aside_path_ = aside.c_str();
      TraceLog("Preference store %s is not a database; moved it to %s and started a new one",
               file.c_str(), aside.c_str());
      result = db_->Open(file);
    } else {
      TraceLog("Preference store %s is not a database and cannot be moved aside", file.c_str());
    }
  }
  if (result != SqliteDatabase::OpenResult::kOk) {
    TraceLog("Preference store %s cannot be opened; preferences last for this run only",
             file.c_str());
    if (db_->Open(":memory:") != SqliteDatabase::OpenResult::kOk) return false;
  }
  if (!CreateSchema()) {
    TraceLog("Preference store %s: %s", file.c_str(), db_->LastError().c_str());
    return false;
  }
  db_->Exec("BEGIN");
  return true;
}

bool TPrefsDB::CreateSchema() { return db_->Exec(kSchema); }

bool TPrefsDB::GetMetaValue(const char* key, std::string* value) {
  auto query = db_->Prepare("SELECT value FROM metaglobals WHERE key = ?1");
  if (!query) return false;
  query->BindText(1, key);
  if (query->Step() != StepResult::kRow) return false;
  *value = query->ColumnBlob(0);
  return true;
}

void TPrefsDB::SetMetaValue(const char* key, const std::string& value) {
  auto update = db_->Prepare(
      "INSERT INTO metaglobals (key, value) VALUES (?1, ?2)"
      " ON CONFLICT (key) DO UPDATE SET value = excluded.value");
  if (!update) return;
  update->BindText(1, key);
  update->BindBlob(2, value.data(), value.size());
  update->Step();
}

void TPrefsDB::SelectInstall(const TString& install_key) {
  auto find = db_->Prepare("SELECT id FROM install WHERE key = ?1");
  if (!find) return;
  find->BindText(1, install_key.CStr());
  if (find->Step() == StepResult::kRow) {
    install_id_ = find->ColumnInt(0);
  } else {
    auto add = db_->Prepare("INSERT INTO install (key) VALUES (?1)");
    if (!add) return;
    add->BindText(1, install_key.CStr());
    if (add->Step() != StepResult::kDone) return;
    install_id_ = db_->LastInsertRowId();
    if (commit_flag_) Commit();
  }
  LoadUsers();
}

void TPrefsDB::LoadUsers() {
  user_ids_.clear();
  auto query = db_->Prepare("SELECT id FROM users WHERE install = ?1 ORDER BY position");
  if (!query) return;
  query->BindInt(1, install_id_);
  while (query->Step() == StepResult::kRow) user_ids_.push_back(query->ColumnInt(0));
}

void TPrefsDB::EnsureUser(int user) {
  auto add = db_->Prepare("INSERT INTO users (install, position) VALUES (?1, ?2)");
  if (!add) return;
  while (user >= GetUserCount()) {
    add->Reset();
    add->BindInt(1, install_id_);
    add->BindInt(2, GetUserCount());
    if (add->Step() != StepResult::kDone) return;
    user_ids_.push_back(db_->LastInsertRowId());
  }
}

bool TPrefsDB::GetValue(const TString& key, int user, std::string* value) {
  std::unique_ptr<SqliteStatement> query;
  if (user < 0) {
    query = db_->Prepare("SELECT value FROM globals WHERE install = ?1 AND key = ?2");
    if (!query) return false;
    query->BindInt(1, install_id_);
  } else {
    EnsureUser(user);
    if (user >= GetUserCount()) return false;
    query = db_->Prepare("SELECT value FROM user_values WHERE user = ?1 AND key = ?2");
    if (!query) return false;
    query->BindInt(1, user_ids_[static_cast<size_t>(user)]);
  }
  query->BindText(2, key.CStr());
  if (query->Step() != StepResult::kRow) return false;
  *value = query->ColumnBlob(0);
  return true;
}

void TPrefsDB::SetValue(const TString& key, const std::string& value, int user) {
  std::unique_ptr<SqliteStatement> update;
  if (user < 0) {
    update = db_->Prepare(
        "INSERT INTO globals (install, key, value) VALUES (?1, ?2, ?3)"
        " ON CONFLICT (install, key) DO UPDATE SET value = excluded.value");
    if (!update) return;
    update->BindInt(1, install_id_);
  } else {
    EnsureUser(user);
    if (user >= GetUserCount()) return;
    update = db_->Prepare(
        "INSERT INTO user_values (user, key, value) VALUES (?1, ?2, ?3)"
        " ON CONFLICT (user, key) DO UPDATE SET value = excluded.value");
    if (!update) return;
    update->BindInt(1, user_ids_[static_cast<size_t>(user)]);
  }
  update->BindText(2, key.CStr());
  update->BindBlob(3, value.data(), value.size());
  if (update->Step() != StepResult::kDone) {
    TraceLog("Preference %s not stored: %s", key.CStr(), db_->LastError().c_str());
  }
}

void TPrefsDB::RemoveUser(int user) {
  if (static_cast<unsigned>(user) >= static_cast<unsigned>(GetUserCount())) return;
  int64_t id = user_ids_[static_cast<size_t>(user)];
  auto drop_values = db_->Prepare("DELETE FROM user_values WHERE user = ?1");
  auto drop_user = db_->Prepare("DELETE FROM users WHERE id = ?1");
  auto renumber = db_->Prepare(
      "UPDATE users SET position = position - 1 WHERE install = ?1 AND position > ?2");
  if (!drop_values || !drop_user || !renumber) return;
  drop_values->BindInt(1, id);
  drop_values->Step();
  drop_user->BindInt(1, id);
  drop_user->Step();
  renumber->BindInt(1, install_id_);
  renumber->BindInt(2, user);
  renumber->Step();
  user_ids_.erase(user_ids_.begin() + user);
  if (commit_flag_) Commit();
}

void TPrefsDB::Commit() {
  if (!db_->IsOpen()) return;
  if (!db_->Exec("COMMIT")) {
    TraceLog("Preference store not written: %s", db_->LastError().c_str());
  }
  db_->Exec("BEGIN");
}

void TPrefsDB::Close() {
  if (!db_->IsOpen()) return;
  if (commit_flag_) {
    if (!db_->Exec("COMMIT")) TraceLog("Preference store not written: %s", db_->LastError().c_str());
  } else {
    db_->Exec("ROLLBACK");
  }
  db_->Close();
}
