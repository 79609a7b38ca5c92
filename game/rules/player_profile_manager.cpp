#include "game/rules/player_profile_manager.h"

#include <google/protobuf/text_format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <random>
#include <system_error>

#include "engine/platform/file_system.h"
#include "engine/platform/folder_lock.h"
#include "game/rules/atomic_file_writer.h"
#include "game/rules/career_gains.h"
#include "game/rules/computer_player.h"
#include "game/rules/debug_log.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/profile.h"
#include "game/rules/saved_names.h"
#include "game/rules/user_file_reader.h"
#include "gen_src/PlayerProfilesData.pb.h"

namespace {

bool Fail(std::string* error, const std::string& reason) {
  Log(kLogError, "Profiles: %s", reason.c_str());
  if (error) *error = reason;
  return false;
}

uint64_t NewFileMark() {
  std::random_device draw;
  uint64_t mark = 0;
  while (mark == 0) mark = (uint64_t{draw()} << 32) | draw();
  return mark;
}

}  // namespace

PlayerProfileManager::PlayerProfileManager() : data_(std::make_unique<PlayerProfilesData>()) {}

PlayerProfileManager::~PlayerProfileManager() { Clear(); }

PlayerProfilesData* PlayerProfileManager::EnsureData() {
  if (!data_) data_ = std::make_unique<PlayerProfilesData>();
  return data_.get();
}

// --- Files -----------------------------------------------------------------------

PlayerProfileManager::Stored PlayerProfileManager::ReadStored(const std::string& path, PlayerProfilesData* stored,
                                                              std::string* reason) {
  stored->Clear();
  std::error_code ec;
  const bool exists = std::filesystem::exists(path, ec);
  if (ec) {
    *reason = "cannot look for " + path + ": " + ec.message();
    return Stored::kUnreadable;
  }
  if (!exists) {
    *reason = "no profiles file " + path + " yet";
    return Stored::kMissing;
  }
  std::string bytes;
  // Anything but a regular file (a FIFO would hold the open for good) holds
  // no profiles: it counts as damaged.
  const UserFileRead read = ReadUserFile(path, kMaxProfilesFileBytes, &bytes);
  // Unreadable is not damaged: the file may be fine, so it stays where it
  // is and nothing may be saved over it.
  if (read == UserFileRead::kCannotOpen || read == UserFileRead::kCannotRead) {
    *reason = "cannot read " + path;
    return Stored::kUnreadable;
  }
  // Every file Save writes holds something: an empty one was cut short.
  if (read != UserFileRead::kRead || bytes.empty() || !stored->ParseFromString(bytes)) {
    stored->Clear();
    *reason = "the profiles file " + path + " is damaged";
    return Stored::kDamaged;
  }
  for (int i = 0; i < stored->profiles_size(); ++i) {
    PlayerProfilesData::Profile* profile = stored->mutable_profiles(i);
    if (profile->has_player_data()) KeepNamesAsTyped(profile->mutable_player_data());
  }
  return Stored::kRead;
}

bool PlayerProfileManager::Load(const std::string& path, std::string* error) {
  Clear();
  EnsureData();
  set_aside_path_.clear();
  protected_path_.clear();
  stored_.clear();
  file_mark_.reset();
  path_ = path;

  std::string reason;
  switch (ReadStored(path, data_.get(), &reason)) {
    case Stored::kMissing:
      // A first start, not a fault: no warning or error line for it.
      Log(kLogTrace, "Profiles: %s", reason.c_str());
      if (error) *error = reason;
      return false;
    case Stored::kUnreadable:
      protected_path_ = path;
      return Fail(error, reason + "; it is kept and will not be overwritten");
    case Stored::kDamaged: {
      std::string why;
      if (!SetAside(path, &why)) {
        protected_path_ = path;
        return Fail(error, reason + " and cannot be set aside (" + why + "); it is kept and will not be overwritten");
      }
      return Fail(error, reason + "; it was set aside as " + set_aside_path_ + " and a new profiles file will be started");
    }
    case Stored::kRead:
      break;
  }
  for (int i = 0; i < data_->profiles_size(); ++i) profiles_.push_back(std::make_unique<Profile>(data_->mutable_profiles(i)));
  RememberStored(*data_);
  file_mark_ = data_->file_mark();
  return true;
}

bool PlayerProfileManager::SetAside(const std::string& path, std::string* error) {
  // Never replace an earlier set-aside copy: each may be someone's career.
  errno = 0;
  const std::string aside = platform::SetFileAside(path, ".corrupt");
  if (aside.empty()) {
    if (error) *error = errno != 0 ? std::strerror(errno) : "no free name to set it aside";
    return false;
  }
  set_aside_path_ = aside;
  set_aside_in_run_ = true;
  return true;
}

namespace {

// Copies of the program hold the lock for one read and write of the file.
constexpr std::chrono::milliseconds kProfilesLockWait{250};

std::unique_ptr<platform::FolderLock> LockFolderOf(const std::string& path, std::string* problem) {
  return platform::FolderLock::Take(std::filesystem::path(path).parent_path().string(), kProfilesLockWait, problem);
}

// The binary form and its text form; false when either cannot be made.
bool EncodeProfiles(const PlayerProfilesData& data, std::string* binary, std::string* text) {
  return data.SerializeToString(binary) && google::protobuf::TextFormat::PrintToString(data, text);
}

}  // namespace

bool PlayerProfileManager::Save(const std::string& path, std::string* error) {
  if (!data_) return Fail(error, "no profiles to save");
  std::string reason;
  const std::unique_ptr<platform::FolderLock> lock = LockFolderOf(path, &reason);
  if (!lock) return Fail(error, "cannot save: " + reason);
  PlayerProfilesData stored;
  const Stored state = ReadStored(path, &stored, &reason);
  if (state == Stored::kUnreadable) {
    protected_path_ = path;
    return Fail(error, "refusing to overwrite " + path + ", which could not be read (" + reason + ")");
  }
  if (state == Stored::kDamaged) {
    std::string why;
    if (!SetAside(path, &why)) {
      protected_path_ = path;
      return Fail(error, reason + " and cannot be set aside (" + why + "); it will not be overwritten");
    }
    Log(kLogWarning, "Profiles: %s; it was set aside as %s", reason.c_str(), set_aside_path_.c_str());
  }
  protected_path_.clear();
  if (state == Stored::kRead) {
    MergeStored(path, stored);
  } else {
    if (state == Stored::kMissing && file_mark_) {
      Log(kLogWarning, "Profiles: %s is gone since this copy of the game read it; a new one is started with this "
          "copy's profiles", path.c_str());
    }
    data_->set_file_mark(NewFileMark());
  }
  // Present even at its default, so that no file of profiles is empty
  // (Load takes an empty one for a damaged file).
  data_->set_last_uid(data_->last_uid());
  // Profiles of this run only stay out of the file.
  PlayerProfilesData kept(*data_);
  auto* records = kept.mutable_profiles();
  const auto run_only = [this](const auto& record) { return run_only_.count(record.player_data().uid()) != 0; };
  records->erase(std::remove_if(records->begin(), records->end(), run_only), records->end());
  std::string binary;
  std::string text;
  if (!EncodeProfiles(kept, &binary, &text)) return Fail(error, "cannot encode the profiles");
  const WrittenWithTextForm written = WriteFileWithTextForm(path, binary, text, &reason);
  if (!written.file) {
    // The merged changes are this manager's now: the file still holds what
    // was read.
    if (state == Stored::kRead) RememberStored(stored);
    return Fail(error, "cannot save: " + reason);
  }
  // The text form is for people to read; the game never reads it.
  if (!written.text) Log(kLogWarning, "Profiles saved, but not their text form: %s", reason.c_str());
  RememberStored(kept);
  file_mark_ = kept.file_mark();
  return true;
}

namespace {

// Another copy of the program may still hold the profiles of a file that is
// gone, with uids that neither the new file nor a saved game shows: new
// uids leap past any it can hold (no file held a million profiles), by a
// random length, so that a file lost again does not lead to the same uids.
uint32_t LeapPastLostUids(uint32_t highest) {
  constexpr uint32_t kLeastLeap = 1u << 20;
  std::random_device draw;
  const uint32_t leap = kLeastLeap + draw() % (kLeastLeap << 4);
  return highest < PlayerProfileManager::kFirstRunOnlyUid - 1 - leap ? highest + leap : highest;
}

}  // namespace

bool PlayerProfileManager::MayFollowLostProfiles(uint32_t highest) const {
  return highest > 0 || file_mark_.has_value() || set_aside_in_run_;
}

uint32_t PlayerProfileManager::TakeUid(uint32_t highest) {
  // A uid a saved game's seat holds stays that seat's, whatever became of
  // the profiles file that gave it.
  if (highest_elsewhere_) highest = std::max(highest, highest_elsewhere_());
  if (path_.empty()) return highest + 1;
  // A uid counts as taken only once the file holds it: another copy of the
  // program reading the file then never hands it out too.
  std::string reason;
  const std::unique_ptr<platform::FolderLock> lock = LockFolderOf(path_, &reason);
  PlayerProfilesData stored;
  Stored state = Stored::kUnreadable;
  if (lock) state = ReadStored(path_, &stored, &reason);
  if (state == Stored::kRead || state == Stored::kMissing) {
    for (const auto& record : stored.profiles()) highest = std::max(highest, record.player_data().uid());
    highest = std::max(highest, stored.last_uid());
    if (state == Stored::kMissing) {
      if (MayFollowLostProfiles(highest)) highest = LeapPastLostUids(highest);
      stored.set_file_mark(NewFileMark());
    }
    const uint32_t uid = highest + 1;
    stored.set_last_uid(uid);
    std::string binary;
    std::string text;
    if (!EncodeProfiles(stored, &binary, &text)) {
      reason = "cannot encode the profiles";
    } else if (WriteFileWithTextForm(path_, binary, text, &reason).file) {
      return uid;
    }
  }
  // A file that is damaged or cannot be read is not written here: Load and
  // Save say what becomes of it.
  // Drawn at random, so that a slot saved with it in one run binds no
  // profile of another run.
  std::random_device draw;
  uint32_t uid = 0;
  while (uid == 0 || FindByUid(uid) != nullptr) uid = kFirstRunOnlyUid | (draw() & ~kFirstRunOnlyUid);
  run_only_.insert(uid);
  Log(kLogWarning, "Profiles: no uid could be recorded in %s (%s); the new profile lasts for this run only",
      path_.c_str(), reason.c_str());
  return uid;
}

// --- Profiles ----------------------------------------------------------------------

Profile* PlayerProfileManager::AddProfile(int kind) {
  PlayerProfilesData* data = EnsureData();
  const uint32_t uid = TakeUid(HighestStoredUid(*data));
  if (run_only_.count(uid) == 0) data->set_last_uid(uid);

  PlayerProfilesData_Profile* record = data->add_profiles();
  record->mutable_player_data()->set_uid(uid);
  profiles_.push_back(std::make_unique<Profile>(record));
  Profile* profile = profiles_.back().get();

  Player* player = profile->GetPlayer();
  if (kind == kProfileHuman) {
    player->CreateAdvisor();
  } else if (kind == kProfileComputer) {
    ComputerPlayer* ai = player->CreateAI();
    player->GetData()->mutable_ai()->mutable_characterism()->set_personality_flags(0);
    if (ai != nullptr) ai->LogTraits();
  }
  return profile;
}

void PlayerProfileManager::RemoveProfile(Profile* profile) {
  auto it = std::find_if(profiles_.begin(), profiles_.end(),
                         [profile](const auto& p) { return p.get() == profile; });
  if (it == profiles_.end() || !data_) return;
  std::unique_ptr<Profile> removed = std::move(*it);
  profiles_.erase(it);

  auto* records = data_->mutable_profiles();
  const int count = records->size();
  int index = -1;
  for (int i = 0; i < count; ++i) {
    if (records->Mutable(i) == removed->GetRecord()) index = i;
  }
  // The player views the record it is about to lose: it goes first.
  removed.reset();
  if (index < 0) return;
  // The last record moves into the gap. The field swaps element pointers,
  // so the records of the other profiles keep their addresses.
  records->SwapElements(index, count - 1);
  records->RemoveLast();
}

Profile* PlayerProfileManager::FindByUid(uint32_t uid) const {
  for (const auto& p : profiles_) {
    if (p->GetUid() == uid) return p.get();
  }
  return nullptr;
}

Profile* PlayerProfileManager::FindByName(const std::string& name) const {
  for (const auto& p : profiles_) {
    if (p->GetRecord()->player_data().name() == name) return p.get();
  }
  return nullptr;
}

Profile* PlayerProfileManager::FindBySetupName(const std::string& name) const {
  for (const auto& p : profiles_) {
    if (p->GetRecord()->player_data().setup_name() == name) return p.get();
  }
  return nullptr;
}

void PlayerProfileManager::UpdateFromGame(GameModel* model) {
  if (model == nullptr) return;
  model->SettlePlayTime();
  for (int i = 0; i < model->GetPlayerCount(); ++i) {
    Player* seat = model->GetPlayer(i);
    const PlayerData* player = seat->GetData();
    Profile* profile = FindByUid(player->uid());
    if (profile == nullptr) continue;
    // Added, not copied: several seats may play one (computer) profile, and
    // each seat's totals hold only its own play on top of the career.
    PlayerData* record = profile->GetRecord()->mutable_player_data();
    AddCareerGains(record->mutable_persistent_stats(), player->persistent_stats(), seat->GetCareerStart());
    record->set_achievements(record->achievements() | player->achievements());
    seat->MarkCareerStart();
  }
}

bool PlayerProfileManager::IsRunOnly(const Profile& profile) const { return run_only_.count(profile.GetUid()) != 0; }

uint32_t PlayerProfileManager::HighestStoredUid(const PlayerProfilesData& data) const {
  // After last_uid; a hand-edited file whose last_uid lags behind its
  // records must still not hand out a uid twice.
  uint32_t highest = data.last_uid();
  for (const auto& record : data.profiles()) {
    const uint32_t uid = record.player_data().uid();
    if (run_only_.count(uid) == 0) highest = std::max(highest, uid);
  }
  return highest;
}

void PlayerProfileManager::Clear() {
  profiles_.clear();
  data_.reset();
  run_only_.clear();
}
