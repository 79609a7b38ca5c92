// TQmHiscores: the local scores, medals and accounts of the current user,
// and the file that keeps them.
#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "engine/foundation/cipher.h"
#include "engine/foundation/file.h"
#include "engine/foundation/trace_log.h"
#include "engine/foundation/unique_id.h"
#include "engine/foundation/user_name.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/online/hiscore_file.h"
#include "engine/online/qm_hiscores.h"
#include "engine/online/text_buffer.h"
#include "engine/platform/file_system.h"
#include "engine/platform/folder_lock.h"
#include "engine/platform/small_file_reader.h"

// [SECTION] Scores and medals -------------------------------------------------

bool TQmHiscores::AddScore(int score, bool keep_best_only, const char* game_data) {
  HiscoreEntry row;
  row.score = score;
  row.name = user_name_;
  row.game_data = game_data ? game_data : "";
  row.version = version_;
  row.anonymous = true;
  row.submitted = false;
  // Its guid keeps it from being counted twice when the change is made again.
  row.guid = NewGuidString();
  return Change([table = score_type_, row, keep_best_only](HiscoreLocalData& data) {
    data.AddScore(table, row, keep_best_only);
  });
}

void TQmHiscores::AwardMedal(const TString& medal_name, int per_flag, const char* game_data) {
  HiscoreMedal medal;
  medal.name = medal_name;
  medal.per = per_flag == 0 ? kMedalPerGame : kMedalPerType;
  medal.mode = score_type_;
  medal.game_data = game_data ? game_data : "";
  if (local_.HoldsMedal(user_name_, medal)) return;
  Change([user = user_name_, medal](HiscoreLocalData& data) { data.AwardMedal(user, medal); });
}

void TQmHiscores::RemoveUser(const TString& user_name) {
  // The medals a pending submission carries went with the user.
  if (pending_medal_user_ == user_name) pending_medals_.clear();
  Change([user_name](HiscoreLocalData& data) { data.RemoveUser(user_name); });
}

bool TQmHiscores::Change(LocalChange change) {
  change(local_);
  if (!saving_enabled_) return true;
  unsaved_changes_.push_back(std::move(change));
  return SaveLocalData();
}

const HiscoreTable* TQmHiscores::CurrentTable() const { return local_.FindTable(score_type_); }

const HiscoreEntry* TQmHiscores::FindUserRow(bool unsubmitted_only) const {
  const HiscoreTable* table = CurrentTable();
  if (!table) return nullptr;
  for (const HiscoreEntry& row : table->rows) {
    if (row.name == user_name_ && !(unsubmitted_only && row.submitted)) return &row;
  }
  return nullptr;
}

const HiscoreEntry* TQmHiscores::FindOwnGlobalRow() const {
  const std::vector<HiscoreEntry>& global_rows = global_table_.rows;
  if (own_global_row_ >= 0 && own_global_row_ < static_cast<int>(global_rows.size())) {
    return &global_rows[static_cast<size_t>(own_global_row_)];
  }
  const HiscoreTable* local = CurrentTable();
  if (!local) return nullptr;
  TString name = user_name_;
  if (const HiscoreAccount* account = local_.FindAccount(user_name_)) {
    name = account->account_name;
  } else if (!submitted_name_.IsEmpty()) {
    name = submitted_name_;
  }
  // A global row is the user's when one of the user's local scores went up
  // with it: same name, and a local row of the same guid at or above it.
  for (const HiscoreEntry& global : global_rows) {
    if (global.name != name) continue;
    for (const HiscoreEntry& row : local->rows) {
      if (row.score < global.score) break;
      if (row.guid == global.guid) return &global;
    }
  }
  return nullptr;
}

bool TQmHiscores::GetUserScore(int kind, int* score, int* rank, char* game_data, int game_data_capacity) const {
  const HiscoreEntry* row = nullptr;
  switch (kind) {
    case 0: row = FindUserRow(true); break;
    case 1: row = FindOwnGlobalRow(); break;
    case 2: row = FindUserRow(false); break;
    default: return false;
  }
  if (!row) return false;
  if (score) *score = row->score;
  if (rank) *rank = row->rank;
  CopyToBuffer(row->game_data, game_data, game_data_capacity);
  return true;
}

int TQmHiscores::GetTableCount(bool local) const {
  if (!local) return static_cast<int>(global_table_.rows.size());
  const HiscoreTable* table = CurrentTable();
  return table ? static_cast<int>(table->rows.size()) : 0;
}

bool TQmHiscores::GetEntry(bool local, int index, int* rank, char* name, int name_capacity, bool* anonymous,
                           int* score, char* game_data, int game_data_capacity) const {
  const HiscoreTable* table = local ? CurrentTable() : &global_table_;
  if (!table || index < 0 || index >= static_cast<int>(table->rows.size())) return false;
  const HiscoreEntry& row = table->rows[static_cast<size_t>(index)];
  if (rank) *rank = row.rank;
  CopyToBuffer(row.name, name, name_capacity);
  if (anonymous) *anonymous = row.anonymous;
  if (score) *score = row.score;
  CopyToBuffer(row.game_data, game_data, game_data_capacity);
  return true;
}

bool TQmHiscores::GetAccount(TString* account_name, TString* password) const {
  const HiscoreAccount* account = local_.FindAccount(user_name_);
  if (!account) return false;
  if (account_name) *account_name = account->account_name;
  if (password) *password = account->password;
  return true;
}

int TQmHiscores::CountMedals() const {
  const HiscoreMedalList* medals = local_.FindMedals(user_name_);
  return medals ? static_cast<int>(medals->size()) : 0;
}

int TQmHiscores::CountUnsubmittedMedals() const {
  const HiscoreMedalList* medals = local_.FindMedals(user_name_);
  if (!medals) return 0;
  int count = 0;
  for (const HiscoreMedal& medal : *medals) count += medal.submitted ? 0 : 1;
  return count;
}

bool TQmHiscores::GetMedal(int index, TString* medal_name, int* per_code, TString* mode, TString* game_data) const {
  const HiscoreMedalList* medals = local_.FindMedals(user_name_);
  if (!medals || index < 0 || index >= static_cast<int>(medals->size())) return false;
  const HiscoreMedal& medal = (*medals)[static_cast<size_t>(index)];
  if (medal_name) *medal_name = medal.name;
  if (per_code) *per_code = medal.per == TString(kMedalPerGame) ? 0 : 1;
  if (mode) *mode = medal.mode;
  if (game_data) *game_data = medal.game_data;
  return true;
}

bool TQmHiscores::IsValidUserName(const char* text) { return ::IsValidUserName(text ? text : ""); }

// [SECTION] The file ------------------------------------------------------------

namespace {

// Copies of the program hold the lock for one read and write of the file.
constexpr std::chrono::milliseconds kHiscoreLockWait{250};

// The real path of the file; empty without a user folder.
std::string HiscorePath() { return ResolvePath(kHiscoreFileName, false).CStr(); }

std::unique_ptr<platform::FolderLock> LockFolderOf(const std::string& path, std::string* problem) {
  return platform::FolderLock::Take(path.substr(0, path.rfind('/')), kHiscoreLockWait, problem);
}

}  // namespace

bool TQmHiscores::ReadStoredFile(const std::string& path, HiscoreLocalData* stored) {
  local_file_kept_ = false;
  std::string bytes;
  // Not a FIFO or a device: the start must never wait on this file.
  const platform::SmallFileRead read = platform::ReadSmallFile(path, kMaxHiscoreFileSize, &bytes);
  const int error = errno;
  if (read != platform::SmallFileRead::kRead || bytes != known_bytes_) known_bytes_.clear();
  switch (read) {
    case platform::SmallFileRead::kRead:
      // Deciphering and reading a full file costs more than the save
      // itself: the data held is the file's already.
      if (!known_bytes_.empty()) return false;
      break;
    case platform::SmallFileRead::kTooLarge:
      SetAside(path, "is larger than any table of scores");
      return false;
    case platform::SmallFileRead::kNotRegular:
      TraceLog("HiScores: %s is %s, not a file of scores. Ignoring it.\n", path.c_str(),
               platform::IsDirectory(path) ? "a folder" : "a FIFO, a device or a socket");
      return false;
    case platform::SmallFileRead::kCannotOpen:
    case platform::SmallFileRead::kCannotRead: {
      // A link that leads nowhere may be the user's own doing (the table
      // moved to another disk that is not there now): it is kept, not
      // replaced.
      if (const std::string broken = platform::BrokenLinkReason(path); !broken.empty()) {
        SetAside(path, broken.c_str());
      } else if (error == ENOENT || !platform::IsRegularFile(path)) {
        // None yet.
      } else if (!platform::IsOwnRegularFile(path)) {
        // Another user's file holds nothing of this user's: the next save
        // replaces it with a file of this user's alone.
        TraceLog("HiScores: %s cannot be read and is another user's; the next score replaces it\n", path.c_str());
      } else {
        SetAside(path, "cannot be read");
      }
      return false;
    }
  }
  std::string plain_text;
  switch (DecodeHiscoreFile(bytes, *cipher_, &plain_text)) {
    case HiscoreFileCheck::kTooShort:
      // An empty file holds nothing to keep.
      if (!bytes.empty()) SetAside(path, "is too short to hold scores");
      return false;
    case HiscoreFileCheck::kMismatch:
      TraceLog("HiScores: Checksum did not match! Ignoring saved score data.\n");
      SetAside(path, "is damaged or was written with another key");
      return false;
    case HiscoreFileCheck::kMatch:
      break;
  }
  ReadHiscorePlainText(plain_text, stored);
  known_bytes_ = std::move(bytes);
  return true;
}

void TQmHiscores::SetAside(const std::string& path, const char* why) {
  const std::string aside = platform::SetFileAside(path, ".unreadable");
  if (aside.empty()) {
    local_file_kept_ = true;
    TraceLog("HiScores: %s %s, nor can it be set aside; no score is stored over it\n", path.c_str(), why);
    return;
  }
  local_set_aside_ = aside;
  TraceLog("HiScores: %s %s; it was set aside as %s and a new table is started\n", path.c_str(), why,
           aside.c_str());
}

void TQmHiscores::LoadLocalData() {
  local_.Clear();
  local_set_aside_.clear();
  local_file_kept_ = false;
  unsaved_changes_.clear();
  known_bytes_.clear();
  const std::string path = HiscorePath();
  if (path.empty()) return;
  // So that no save of another copy comes between reading a damaged file
  // and setting it aside. Saves replace the file whole, so it is read
  // without the lock too.
  std::string problem;
  const std::unique_ptr<platform::FolderLock> lock = LockFolderOf(path, &problem);
  if (!lock) TraceLog("HiScores: %s; %s is read without it\n", problem.c_str(), path.c_str());
  HiscoreLocalData stored;
  if (ReadStoredFile(path, &stored)) local_ = std::move(stored);
}

bool TQmHiscores::SaveLocalData() {
  if (!saving_enabled_) return true;
  const std::string path = HiscorePath();
  std::string problem = "there is no user folder";
  const std::unique_ptr<platform::FolderLock> lock = path.empty() ? nullptr : LockFolderOf(path, &problem);
  if (!lock) {
    TraceLog("HiScores: the scores could not be stored in %s: %s\n", kHiscoreFileName, problem.c_str());
    return false;
  }
  // What another copy of the program stored since this one last read the
  // file stays: this copy's changes are made again over it.
  HiscoreLocalData stored;
  if (ReadStoredFile(path, &stored)) {
    local_ = std::move(stored);
    for (const LocalChange& change : unsaved_changes_) change(local_);
  }
  if (local_file_kept_) {
    TraceLog("HiScores: the scores could not be stored in %s, which could not be read\n", kHiscoreFileName);
    return false;
  }
  const std::string bytes = EncodeHiscoreFile(BuildHiscorePlainText(local_), *cipher_);
  // The file layer writes a temporary file and renames it into place, so
  // an interrupted save leaves the previous file whole. It holds enciphered
  // passwords: the user's alone, whatever stood under its name.
  TFile file;
  const bool saved = !bytes.empty() && file.Open(kHiscoreFileName, kFileWriteOwnerOnly) &&
                     file.Write(bytes.data(), bytes.size()) == bytes.size() && file.Close();
  if (!saved) {
    TraceLog("HiScores: the scores could not be stored in %s\n", kHiscoreFileName);
    return false;
  }
  unsaved_changes_.clear();
  known_bytes_ = bytes;
  return true;
}
