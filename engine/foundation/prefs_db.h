#pragma once
// TPrefsDB: the preference store's file, an SQLite database "prefsdb.dat" in
// the user's data folder, laid out as the store's views:
//
//   metaglobals (key, value)                 "lastkey": the install key last
//                                            used, with its NUL, not enciphered
//   install     (id, key)                    one row per installation
//   globals     (install, key, value)        an installation's global values
//   users       (id, install, position)      its users, numbered 0, 1, 2, ...
//   user_values (user, key, value)           each user's values
//
// Values are enciphered by the owner (TPrefs); this class stores bytes. One
// transaction is always open: a commit point commits it and opens the next,
// so values set between two commit points reach the file together, and
// values set after the last one are dropped when the store closes without
// its commit flag.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/tstring.h"

namespace platform {
class SqliteDatabase;
}

class TPrefsDB {
 public:
  explicit TPrefsDB(bool commit_flag);
  ~TPrefsDB();
  TPrefsDB(const TPrefsDB&) = delete;
  TPrefsDB& operator=(const TPrefsDB&) = delete;

  // Opens (or creates) the file at path; an empty path keeps the store in
  // memory for this run. A file that is not a database is renamed aside
  // (".bad", ".bad1", ...) with a trace line, and a new one is started.
  bool Open(const TString& path);

  // The metaglobals row; false when it is missing.
  bool GetMetaValue(const char* key, std::string* value);
  void SetMetaValue(const char* key, const std::string& value);

  // Selects the installation's row, adding it (and committing when the
  // commit flag is set) when it is new.
  void SelectInstall(const TString& install_key);

  // user -1 is the installation's globals; 0 and up a user, created (empty,
  // with every user before it) when missing.
  bool GetValue(const TString& key, int user, std::string* value);
  void SetValue(const TString& key, const std::string& value, int user);

  int GetUserCount() const { return static_cast<int>(user_ids_.size()); }
  // Later users move down by one. Commits when the commit flag is set.
  void RemoveUser(int user);

  void Commit();
  // Commits when the commit flag is set, then closes.
  void Close();

  // The path the damaged file was moved to, when that happened.
  const TString& SetAsidePath() const { return set_aside_path_; }

 private:
  bool CreateSchema();
  void EnsureUser(int user);
  void LoadUsers();

  bool commit_flag_;
  std::unique_ptr<platform::SqliteDatabase> db_;
  int64_t install_id_ = -1;
  std::vector<int64_t> user_ids_;
  TString set_aside_path_;
};
