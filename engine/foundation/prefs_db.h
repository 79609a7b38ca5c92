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
// Values are enciphered by the owner (TPrefs); this class stores bytes. A
// write opens a transaction, which the next commit point commits, so values
// set between two commit points reach the file together, and values set
// after the last one are dropped when the store closes without its commit
// flag. No transaction is open between a commit point and the next write:
// another copy of the program sharing the file reads and writes it
// meanwhile without waiting, and sees what was committed.
//
// A damaged store is never kept: a file that is not a database or is
// malformed, found at open or by any later query, and a database whose
// tables of these names are not the store's, is renamed aside (".bad",
// ".bad1", ...) with a trace line, and a fresh store takes its place; a query
// that met the damage runs again on the fresh store. Every write that is
// lost all the same leaves a trace line.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/tstring.h"

namespace platform {
class SqliteDatabase;
class SqliteStatement;
}  // namespace platform

class TPrefsDB {
 public:
  explicit TPrefsDB(bool commit_flag);
  ~TPrefsDB();
  TPrefsDB(const TPrefsDB&) = delete;
  TPrefsDB& operator=(const TPrefsDB&) = delete;

  // Opens (or creates) the file at path; an empty path, or a file that can
  // be neither opened nor replaced, keeps the store in memory for this run.
  void Open(const TString& path);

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

 private:
  struct Queries;
  enum class Tables { kReady, kReplace, kFailed };

  // Opens file_ with the store's tables, replacing a damaged or foreign
  // file, else falls back to memory; then opens the first transaction.
  void OpenStore();
  // Makes the store's tables and compiles every query.
  Tables ReadyTables();
  // Closes the file and renames it aside, with a trace line.
  bool SetAside(const std::string& reason);
  // Runs a step of queries; when it failed because the file is damaged,
  // replaces the store and runs it once more. False when it failed.
  template <class Step>
  bool Run(Step step);
  // Sets the damaged file aside and starts a fresh store holding this run's
  // installation and meta values. False when the failure was no damage.
  bool Recover();

  // Notes the database's last failure; always false.
  bool Failed();
  bool ReadBlob(platform::SqliteStatement& query, std::string* value, bool* found);
  bool Write(platform::SqliteStatement& query);
  bool FindInstall();
  bool LoadUsers();
  bool EnsureUser(int user);
  // The get or set query of the globals (user -1) or of a user (made when
  // missing), with the owner and the key bound; null when the user cannot be
  // made.
  platform::SqliteStatement* ValueQuery(bool set, const TString& key, int user);
  bool CommitOnce();

  bool commit_flag_;
  std::unique_ptr<platform::SqliteDatabase> db_;
  std::unique_ptr<Queries> queries_;
  std::string file_;  // empty for a store in memory
  TString install_key_;
  std::map<std::string, std::string> meta_written_;
  int64_t install_id_ = -1;
  std::vector<int64_t> user_ids_;
  int recoveries_ = 0;
  bool damaged_ = false;
  std::string last_error_;
};
