// How a save takes in what another copy of the program changed in the
// shared profiles file: a three-way merge by uid of this manager's records,
// the file's and the file's as this manager last read or wrote it.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/rules/career_gains.h"
#include "game/rules/debug_log.h"
#include "game/rules/player_profile_manager.h"
#include "game/rules/profile.h"
#include "gen_src/PlayerProfilesData.pb.h"

namespace {

using StoredRecord = PlayerProfilesData::Profile;

std::string RecordBytes(const StoredRecord& record) { return record.SerializeAsString(); }

// Both copies changed the profile: this copy's change stays, and what the
// other played since (counters, its cash record, its achievements) is added.
void AddTheirPlay(const StoredRecord& theirs, const std::string& was_bytes, StoredRecord* ours) {
  StoredRecord was;
  if (!was.ParseFromString(was_bytes)) return;
  PlayerData* data = ours->mutable_player_data();
  AddCareerGains(data->mutable_persistent_stats(), theirs.player_data().persistent_stats(),
                 was.player_data().persistent_stats());
  data->set_achievements(data->achievements() | theirs.player_data().achievements());
}

}  // namespace

void PlayerProfileManager::RememberStored(const PlayerProfilesData& stored) {
  stored_.clear();
  for (const StoredRecord& record : stored.profiles()) stored_.emplace(record.player_data().uid(), RecordBytes(record));
}

Profile* PlayerProfileManager::ReplaceRecord(Profile* profile, const StoredRecord& record) {
  auto it = std::find_if(profiles_.begin(), profiles_.end(), [profile](const auto& p) { return p.get() == profile; });
  if (it == profiles_.end()) return nullptr;
  StoredRecord* own = profile->GetRecord();
  const uint32_t uid = profile->GetUid();
  // The player views the record: it goes before the record changes.
  it->reset();
  own->CopyFrom(record);
  own->mutable_player_data()->set_uid(uid);
  *it = std::make_unique<Profile>(own);
  return it->get();
}

void PlayerProfileManager::MergeStored(const PlayerProfilesData& stored) {
  PlayerProfilesData* data = EnsureData();
  uint32_t highest = std::max(data->last_uid(), stored.last_uid());
  for (const PlayerProfilesData* list : {static_cast<const PlayerProfilesData*>(data), &stored}) {
    for (const StoredRecord& record : list->profiles()) highest = std::max(highest, record.player_data().uid());
  }
  // The file's records by uid, the first of a uid winning (as FindByUid
  // finds it); each left here at the end is one this manager does not have.
  std::map<uint32_t, const StoredRecord*> theirs;
  for (const StoredRecord& record : stored.profiles()) theirs.emplace(record.player_data().uid(), &record);

  std::vector<Profile*> deleted_there;
  std::vector<std::pair<Profile*, const StoredRecord*>> changed_there;
  for (const auto& profile : profiles_) {
    StoredRecord* own = profile->GetRecord();
    const uint32_t uid = profile->GetUid();
    const std::string mine = RecordBytes(*own);
    const auto was = stored_.find(uid);
    const auto their = theirs.find(uid);
    if (their == theirs.end()) {
      if (was != stored_.end() && was->second == mine) deleted_there.push_back(profile.get());
      continue;
    }
    const std::string there = RecordBytes(*their->second);
    if (was == stored_.end()) {
      // Both copies made a profile of this uid before either saved: this
      // one's takes a new uid and the other's joins.
      if (there != mine) {
        own->mutable_player_data()->set_uid(++highest);
        Log(kLogWarning, "Profiles: another copy of the game also made a profile of uid %u; this one's is now %u",
            uid, highest);
      } else {
        theirs.erase(their);
      }
      continue;
    }
    if (there == was->second || there == mine) {
      // Changed here only, or nowhere.
    } else if (mine == was->second) {
      changed_there.emplace_back(profile.get(), their->second);
    } else {
      AddTheirPlay(*their->second, was->second, own);
    }
    theirs.erase(their);
  }
  for (auto [profile, record] : changed_there) ReplaceRecord(profile, *record);
  for (Profile* profile : deleted_there) RemoveProfile(profile);
  // What the file has and this manager not: made by the other copy, or
  // deleted here, which stands unless the other copy changed it since.
  for (const StoredRecord& record : stored.profiles()) {
    const uint32_t uid = record.player_data().uid();
    const auto their = theirs.find(uid);
    if (their == theirs.end() || their->second != &record) continue;
    const auto was = stored_.find(uid);
    if (was != stored_.end() && was->second == RecordBytes(record)) continue;
    StoredRecord* own = data->add_profiles();
    own->CopyFrom(record);
    profiles_.push_back(std::make_unique<Profile>(own));
  }
  data->set_last_uid(highest);
}
