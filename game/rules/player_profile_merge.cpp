// How a save takes in what another copy of the program changed in the
// shared profiles file: a three-way merge by uid of this manager's records,
// the file's and the file's as this manager last read or wrote it.
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/rules/career_gains.h"
#include "game/rules/debug_log.h"
#include "game/rules/player_profile_manager.h"
#include "game/rules/profile.h"
#include "gen_src/PlayerProfilesData.pb.h"

namespace {

using StoredRecord = PlayerProfilesData::Profile;

std::string RecordBytes(const StoredRecord& record) { return record.SerializeAsString(); }

// The field's content alone, to compare.
std::string FieldBytes(const google::protobuf::Message& message, const google::protobuf::FieldDescriptor* field) {
  std::unique_ptr<google::protobuf::Message> copy(message.New());
  copy->CopyFrom(message);
  std::unique_ptr<google::protobuf::Message> alone(message.New());
  message.GetReflection()->SwapFields(copy.get(), alone.get(), {field});
  return alone->SerializeAsString();
}

// Each field of ours that this copy left as it was takes the other copy's
// change; where both changed one, ours stays: this save is the later.
void TakeTheirEdits(const google::protobuf::Message& was, const google::protobuf::Message& theirs,
                    google::protobuf::Message* ours, const std::vector<int>& skipped) {
  const google::protobuf::Descriptor* type = ours->GetDescriptor();
  for (int i = 0; i < type->field_count(); ++i) {
    const google::protobuf::FieldDescriptor* field = type->field(i);
    if (std::find(skipped.begin(), skipped.end(), field->number()) != skipped.end()) continue;
    const std::string before = FieldBytes(was, field);
    if (FieldBytes(theirs, field) == before || FieldBytes(*ours, field) != before) continue;
    std::unique_ptr<google::protobuf::Message> copy(theirs.New());
    copy->CopyFrom(theirs);
    ours->GetReflection()->SwapFields(copy.get(), ours, {field});
  }
}

// The career of a profile both copies changed since was. A reset is an
// edit: the copy that reset keeps its career, with only the play saved
// after the reset added. This save writes this copy's reset, so the other's
// play that the file holds came before it; the other's reset is in the
// file already, so this copy's play since was came after it.
void MergeCareers(const PlayerData::PersistentStats& was, const PlayerData::PersistentStats& theirs,
                  PlayerData::PersistentStats* ours) {
  if (ours->reset_mark() != was.reset_mark()) return;
  if (theirs.reset_mark() != was.reset_mark()) {
    PlayerData::PersistentStats played_here(*ours);
    *ours = theirs;
    AddCareerGains(ours, played_here, was);
    return;
  }
  AddCareerGains(ours, theirs, was);
}

// Both copies changed the profile: field by field, the edits of both stay
// (see TakeTheirEdits), and what the other played since (counters, its
// cash record, its achievements) is added to this copy's play.
void MergeBothChanges(const StoredRecord& theirs, const std::string& was_bytes, StoredRecord* ours) {
  StoredRecord was;
  if (!was.ParseFromString(was_bytes)) return;
  TakeTheirEdits(was, theirs, ours, {StoredRecord::kPlayerDataFieldNumber});
  TakeTheirEdits(was.player_data(), theirs.player_data(), ours->mutable_player_data(),
                 {PlayerData::kUidFieldNumber, PlayerData::kPersistentStatsFieldNumber,
                  PlayerData::kAchievementsFieldNumber});
  PlayerData* data = ours->mutable_player_data();
  MergeCareers(was.player_data().persistent_stats(), theirs.player_data().persistent_stats(),
               data->mutable_persistent_stats());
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

void PlayerProfileManager::MergeStored(const std::string& path, const PlayerProfilesData& stored) {
  PlayerProfilesData* data = EnsureData();
  if (file_mark_ && stored.file_mark() != *file_mark_) {
    // Started anew (the one read was set aside as damaged, or deleted): no
    // record in it is an edit or a deletion of one of this manager's.
    Log(kLogWarning, "Profiles: %s is not the file this copy of the game read, which is gone; its %d profiles and "
        "this copy's %d are kept side by side", path.c_str(), stored.profiles_size(), CountProfiles());
    stored_.clear();
  }
  if (stored.has_file_mark()) {
    data->set_file_mark(stored.file_mark());
  } else {
    data->clear_file_mark();
  }
  file_mark_ = stored.file_mark();
  uint32_t highest = std::max(HighestStoredUid(*data), HighestStoredUid(stored));
  // A new uid must also pass those the saved games' seats hold; read only
  // when one is needed.
  bool elsewhere_counted = false;
  const auto next_uid = [&] {
    if (!elsewhere_counted && highest_elsewhere_) highest = std::max(highest, highest_elsewhere_());
    elsewhere_counted = true;
    return ++highest;
  };
  // The file's records by uid, the first of a uid winning (as FindByUid
  // finds it); each left here at the end is one this manager does not have.
  std::map<uint32_t, const StoredRecord*> theirs;
  for (const StoredRecord& record : stored.profiles()) theirs.emplace(record.player_data().uid(), &record);

  std::vector<Profile*> deleted_there;
  // Profiles whose record takes another content: each player views its
  // record, so it is built anew after (see ReplaceRecord).
  std::vector<std::pair<Profile*, StoredRecord>> replaced;
  for (const auto& profile : profiles_) {
    StoredRecord* own = profile->GetRecord();
    const uint32_t uid = profile->GetUid();
    const std::string mine = RecordBytes(*own);
    const auto was = stored_.find(uid);
    const auto their = theirs.find(uid);
    if (their == theirs.end()) {
      // A deletion stands, whatever either copy did with the profile since.
      if (was != stored_.end()) {
        if (was->second != mine) {
          Log(kLogWarning, "Profiles: profile %u was deleted by another copy of the game; what was played with it here "
              "since is not kept", uid);
        }
        deleted_there.push_back(profile.get());
      }
      continue;
    }
    const std::string there = RecordBytes(*their->second);
    if (was == stored_.end()) {
      // Both copies made a profile of this uid before either saved: this
      // one's takes a new uid and the other's joins.
      if (there != mine) {
        own->mutable_player_data()->set_uid(next_uid());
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
      replaced.emplace_back(profile.get(), *their->second);
    } else {
      StoredRecord merged(*own);
      MergeBothChanges(*their->second, was->second, &merged);
      replaced.emplace_back(profile.get(), std::move(merged));
    }
    theirs.erase(their);
  }
  for (const auto& [profile, record] : replaced) ReplaceRecord(profile, record);
  for (Profile* profile : deleted_there) RemoveProfile(profile);
  // What the file has and this manager not: made by the other copy, or
  // deleted here, which stands.
  for (const StoredRecord& record : stored.profiles()) {
    const uint32_t uid = record.player_data().uid();
    const auto their = theirs.find(uid);
    if (their == theirs.end() || their->second != &record) continue;
    if (stored_.count(uid) != 0) continue;
    StoredRecord* own = data->add_profiles();
    own->CopyFrom(record);
    profiles_.push_back(std::make_unique<Profile>(own));
  }
  data->set_last_uid(highest);
}
