#pragma once
// TPrefs: the per-installation and per-user preferences of the application
// (user names, the current user, volumes, full screen ...), kept in
// "user:prefsdb.dat" (engine/foundation/prefs_db.h).
//
// Every value is enciphered with TCipher under the setting encryptionkey.
// The store is partitioned by install key, a text naming the installation:
// each installation sees only its own values. Within one there are global
// values (user -1) and numbered users (0, 1, 2, ...); addressing a user at
// or above the count creates the missing users, for reading as for writing.
// Other negative user numbers are refused.
//
// Commit points, when the commit flag is set: a new installation's row, a
// Set with commit true, a user removal, and destruction.
#include <memory>

#include "engine/foundation/tstring.h"

class TCipher;
class TPrefsDB;

inline constexpr const char* kPrefsFileName = "user:prefsdb.dat";
inline constexpr const char* kInstallKeyFileName = "install.txt";

class TPrefs {
 public:
  explicit TPrefs(bool commit_flag);
  ~TPrefs();
  TPrefs(const TPrefs&) = delete;
  TPrefs& operator=(const TPrefs&) = delete;

  // A key not stored gives the default; a value that does not decipher with
  // the current key gives an empty text.
  TString GetString(const TString& key, const TString& fallback, int user);
  // Refused (with a trace line) while no encryption key is set: values
  // enciphered without the key could never be read with it.
  void SetString(const TString& key, const TString& value, int user, bool commit);
  int GetInt(const TString& key, int fallback, int user);
  void SetInt(const TString& key, int value, int user, bool commit);

  int GetUserCount() const;
  void RemoveUser(int user);

  // The install key in use (the enciphered text form).
  const TString& GetInstallKey() const { return install_key_; }

 private:
  TString MakeInstallKey();

  std::unique_ptr<TCipher> cipher_;
  TString key_text_;
  bool commit_flag_;
  std::unique_ptr<TPrefsDB> db_;
  TString install_key_;
};
