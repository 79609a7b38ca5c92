#include "game/rules/player_profile_manager.h"

#include <google/protobuf/text_format.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "game/rules/atomic_file_writer.h"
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

}  // namespace

PlayerProfileManager::PlayerProfileManager() : data_(std::make_unique<PlayerProfilesData>()) {}

PlayerProfileManager::~PlayerProfileManager() { Clear(); }

PlayerProfilesData* PlayerProfileManager::EnsureData() {
  if (!data_) data_ = std::make_unique<PlayerProfilesData>();
  return data_.get();
}

// --- Files -----------------------------------------------------------------------

bool PlayerProfileManager::Load(const std::string& path, std::string* error) {
  Clear();
  EnsureData();
  set_aside_path_.clear();
  protected_path_.clear();

  std::error_code ec;
  const bool exists = std::filesystem::exists(path, ec);
  if (ec) {
    protected_path_ = path;
    return Fail(error, "cannot look for " + path + ": " + ec.message());
  }
  if (!exists) return Fail(error, "no profiles file " + path + " yet");

  std::string bytes;
  // Anything but a regular file (a FIFO would hold the open for good) holds
  // no profiles: it is set aside like a damaged file.
  const UserFileRead read = ReadUserFile(path, kMaxProfilesFileBytes, &bytes);
  if (read == UserFileRead::kCannotOpen) {
    // Unreadable is not damaged: the file may be fine, so it stays where
    // it is and nothing may be saved over it.
    protected_path_ = path;
    return Fail(error, "cannot open " + path + " for reading");
  }
  if (read == UserFileRead::kCannotRead) {
    protected_path_ = path;
    return Fail(error, "cannot read " + path);
  }
  // Every file Save writes holds something: an empty one was cut short.
  const bool damaged = read != UserFileRead::kRead || bytes.empty() || !data_->ParseFromString(bytes);
  if (damaged) {
    data_->Clear();
    std::string reason;
    if (!SetAside(path, &reason)) {
      protected_path_ = path;
      return Fail(error, "the profiles file " + path + " is damaged and cannot be set aside (" +
                             reason + "); it is kept and will not be overwritten");
    }
    return Fail(error, "the profiles file " + path + " is damaged; it was set aside as " +
                           set_aside_path_ + " and a new profiles file will be started");
  }

  for (int i = 0; i < data_->profiles_size(); ++i) {
    PlayerProfilesData::Profile* profile = data_->mutable_profiles(i);
    if (profile->has_player_data()) KeepNamesAsTyped(profile->mutable_player_data());
    profiles_.push_back(std::make_unique<Profile>(profile));
  }
  return true;
}

bool PlayerProfileManager::SetAside(const std::string& path, std::string* error) {
  // Never replace an earlier set-aside copy: each may be someone's career.
  for (int n = 0; n < 1000; ++n) {
    const std::string candidate =
        path + ".corrupt" + (n == 0 ? std::string() : "." + std::to_string(n));
    std::error_code ec;
    if (std::filesystem::exists(candidate, ec) || ec) continue;
    std::filesystem::rename(path, candidate, ec);
    if (ec) {
      if (error) *error = ec.message();
      return false;
    }
    set_aside_path_ = candidate;
    return true;
  }
  if (error) *error = "no free name to set it aside";
  return false;
}

bool PlayerProfileManager::Save(const std::string& path, std::string* error) {
  if (!data_) return Fail(error, "no profiles to save");
  if (!protected_path_.empty() && protected_path_ == path) {
    return Fail(error, "refusing to overwrite " + path + ", which could not be read");
  }
  // Present even at its default, so that no file of profiles is empty
  // (Load takes an empty one for a damaged file).
  data_->set_last_uid(data_->last_uid());
  std::string binary;
  if (!data_->SerializeToString(&binary)) return Fail(error, "cannot encode the profiles");
  std::string text;
  if (!google::protobuf::TextFormat::PrintToString(*data_, &text)) {
    return Fail(error, "cannot write the text form of the profiles");
  }
  std::string reason;
  if (!WriteFileWithTextForm(path, binary, text, &reason).Both()) {
    return Fail(error, "cannot save: " + reason);
  }
  return true;
}

// --- Profiles ----------------------------------------------------------------------

Profile* PlayerProfileManager::AddProfile(int kind) {
  PlayerProfilesData* data = EnsureData();
  // last_uid + 1; a hand-edited file whose last_uid lags behind its records
  // must still not hand out a uid twice.
  uint32_t highest = data->last_uid();
  for (const auto& record : data->profiles()) highest = std::max(highest, record.player_data().uid());
  const uint32_t uid = highest + 1;
  data->set_last_uid(uid);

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

namespace {
// A counter's total after a seat's play since its career start; a counter
// that went down (never in play) adds nothing, and the total stops at the
// counter's limit rather than wrapping.
uint32_t AddSeatGain(uint32_t total, uint32_t now, uint32_t start) {
  const uint64_t gain = now > start ? now - start : 0;
  return static_cast<uint32_t>(std::min<uint64_t>(uint64_t{total} + gain, UINT32_MAX));
}
}  // namespace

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
    PlayerData::PersistentStats* to = record->mutable_persistent_stats();
    const PlayerData::PersistentStats& now = player->persistent_stats();
    const PlayerData::PersistentStats& start = seat->GetCareerStart();
    to->set_wins(AddSeatGain(to->wins(), now.wins(), start.wins()));
    to->set_losses(AddSeatGain(to->losses(), now.losses(), start.losses()));
    to->set_ties(AddSeatGain(to->ties(), now.ties(), start.ties()));
    to->set_games_played(AddSeatGain(to->games_played(), now.games_played(), start.games_played()));
    to->set_time_played(AddSeatGain(to->time_played(), now.time_played(), start.time_played()));
    to->set_total_salary(AddSeatGain(to->total_salary(), now.total_salary(), start.total_salary()));
    if (now.highest_cash() > to->highest_cash()) to->set_highest_cash(now.highest_cash());
    record->set_achievements(record->achievements() | player->achievements());
    seat->MarkCareerStart();
  }
}

void PlayerProfileManager::Clear() {
  profiles_.clear();
  data_.reset();
}
