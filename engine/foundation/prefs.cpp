/*
 * Stores preferences as enciphered text in a database and deciphers them on the way out. The
 * constructor sets everything up in a fixed order; after that SetString enciphers and passes the
 * bytes to the database, and GetString does the reverse. The integer calls are the string calls
 * with decimal text. User numbers below -1 are turned away here, before they reach the database.
 */
#include "engine/foundation/prefs.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/foundation/cipher.h"
#include "engine/foundation/config.h"
#include "engine/foundation/file.h"
#include "engine/foundation/prefs_db.h"
#include "engine/foundation/trace_log.h"
#include "engine/foundation/virtual_paths.h"

namespace {

constexpr const char* kLastKey = "lastkey";
constexpr size_t kMaxInstallFileSize = 4096;

std::string Trimmed(const std::string& text) {
  const char* blanks = " \t\r\n\v\f";
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return std::string();
  size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

}  // namespace

// The order matters: MakeInstallKey needs the cipher and may read the last key from the open
// database, so it runs after Open and before that key is overwritten. SelectInstall then needs the
// finished install key.
TPrefs::TPrefs(bool commit_flag) : commit_flag_(commit_flag) {
  key_text_ = GetConfig("encryptionkey");
  if (key_text_.IsEmpty()) TraceLog("ERROR: No encryption key set before TPrefsDB construction!");
  cipher_ = std::make_unique<TCipher>(key_text_);
  db_ = std::make_unique<TPrefsDB>(commit_flag);
  TString path = ResolvePath(kPrefsFileName, false);
  if (path.IsEmpty()) TraceLog("No user data folder: preferences last for this run only");
  db_->Open(path);
  install_key_ = MakeInstallKey();
  std::string last_key(install_key_.CStr(), static_cast<size_t>(install_key_.Length()) + 1);
  db_->SetMetaValue(kLastKey, last_key);
  db_->SelectInstall(install_key_);
  // Not held until the first value is set: another copy would wait on it.
  if (commit_flag_) db_->Commit();
}

// Close commits what is pending when the commit flag is set and rolls it back otherwise.
TPrefs::~TPrefs() { db_->Close(); }

TString TPrefs::MakeInstallKey() {
  TFile file;
  if (file.Open(kInstallKeyFileName, kFileReadText)) {
    std::string text(kMaxInstallFileSize, '\0');
    text.resize(file.Read(text.data(), text.size()));
    // A line end or blanks around the key would make another installation
    // out of the same one.
    text = Trimmed(text);
    if (!text.empty()) {
      TString key(text.data(), static_cast<int>(text.size()));
      // Lower case, so that a key typed with other capitals still names the same installation.
      key.ToLower();
      return cipher_->EncryptString(key);
    }
    // The file is there but blank, so the installation used last is taken again. Its key was
    // stored enciphered and must not be enciphered a second time.
    std::string stored;
    if (db_->GetMetaValue(kLastKey, &stored)) {
      return TString(stored.data(), static_cast<int>(stored.size()));
    }
    return TString("unknown");
  }
  TString key = GetConfig("installkey");
  key.ToLower();
  if (key.IsEmpty()) key = "unknown";
  return cipher_->EncryptString(key);
}

TString TPrefs::GetString(const TString& key, const TString& fallback, int user) {
  if (user < -1) return fallback;
  std::string stored;
  if (!db_->GetValue(key, user, &stored)) return fallback;
  // The first call has no output buffer and only asks for the size needed; the second fills the
  // buffer and gives 0 on success. The text's true length is then taken from GetOutputSize.
  int needed = cipher_->Decrypt(stored.data(), static_cast<int>(stored.size()), nullptr, 0, false);
  if (needed <= 0) return TString();
  std::vector<char> plain(static_cast<size_t>(needed));
  if (cipher_->Decrypt(stored.data(), static_cast<int>(stored.size()), plain.data(), needed,
                       false) != 0) {
    return TString();
  }
  return TString(plain.data(), cipher_->GetOutputSize());
}

void TPrefs::SetString(const TString& key, const TString& value, int user, bool commit) {
  if (user < -1) return;
  if (key_text_.IsEmpty()) {
    TraceLog("Preference %s not stored: no encryption key is set", key.CStr());
    return;
  }
  int needed = cipher_->Encrypt(value.CStr(), value.Length(), nullptr, 0, false);
  if (needed <= 0) return;
  std::string sealed(static_cast<size_t>(needed), '\0');
  if (cipher_->Encrypt(value.CStr(), value.Length(), sealed.data(), needed, false) != 0) return;
  sealed.resize(static_cast<size_t>(cipher_->GetOutputSize()));
  db_->SetValue(key, sealed, user);
  // Without a commit here the value waits in the open transaction for the next commit point.
  if (commit && commit_flag_) db_->Commit();
}

int TPrefs::GetInt(const TString& key, int fallback, int user) {
  // The fallback travels as text and is parsed back. A stored value that does not decipher comes
  // as empty text and so gives 0, not the fallback.
  return atoi(GetString(key, TString::Format("%d", fallback), user).CStr());
}

void TPrefs::SetInt(const TString& key, int value, int user, bool commit) {
  SetString(key, TString::Format("%d", value), user, commit);
}

int TPrefs::GetUserCount() const { return db_->GetUserCount(); }

void TPrefs::RemoveUser(int user) { db_->RemoveUser(user); }
