/*
 * Support shared by the profile editors: it tracks the profile being edited, tests names and shows
 * problems. The profile is remembered by uid plus a serialized copy of its record, and looked up
 * again through the game's profile list at each use, so no Profile pointer is held between calls.
 * Names are compared in upper case throughout. The accept helpers answer true when the editor may
 * go on, and otherwise put the reason on its problem line.
 */
#include "game/menus/edited_profile.h"

#include "engine/windows/text.h"
#include "game/menus/menu_lookup.h"
#include "game/menus/player_profile_menu.h"
#include "game/presentation/kestrane_game.h"
#include "game/rules/career_gains.h"
#include "game/rules/player.h"
#include "game/rules/profile.h"
#include "gen_src/PlayerData.pb.h"
#include "gen_src/PlayerProfilesData.pb.h"

void EditedProfile::Set(Profile* profile) {
  // A separate flag tells whether a profile is set, so uid 0 needs no special meaning.
  set_ = profile != nullptr;
  uid_ = profile ? profile->GetUid() : 0;
  Keep();
}

void EditedProfile::Keep() {
  const Profile* profile = Get();
  kept_ = profile ? profile->GetRecord()->SerializeAsString() : std::string();
}

// The kept bytes are parsed into a local record first, so bytes that do not parse leave the
// profile as it is. The kept copy stays, and a second Undo goes back to the same state.
void EditedProfile::Undo() {
  Profile* profile = Get();
  PlayerProfilesData::Profile record;
  if (!profile || !record.ParseFromString(kept_)) return;
  KestraneGame::Instance()->GetProfiles().ReplaceRecord(profile, record);
}

Profile* EditedProfile::Get() const {
  KestraneGame* game = KestraneGame::Existing();
  return set_ && game ? game->GetProfiles().FindByUid(uid_) : nullptr;
}

PlayerData* EditedProfile::Data() const {
  Profile* profile = Get();
  return profile && profile->GetPlayer() ? profile->GetPlayer()->GetData() : nullptr;
}

void ResetCareerStats(PlayerData* data) {
  if (data) ResetCareer(data->mutable_persistent_stats());
}

namespace {

// The set-up lists end in an entry of this name that makes a new profile:
// a profile of that name could never be chosen.
bool IsNewProfileEntryName(const std::string& upper) { return upper == UpperCaseName(LocalText("player.new").CStr()); }

bool IsAnotherProfilesName(const std::string& upper, const Profile* own) {
  // The name the profile has already (two copies of the program may each
  // have made a "Default"): keeping it makes no new clash.
  if (own && own->GetPlayer() && own->GetPlayer()->GetUpperCaseName() == upper) return false;
  for (const auto& profile : KestraneGame::Instance()->GetProfiles().GetProfiles()) {
    // Profiles without a player have no name to clash with and are passed over.
    if (profile.get() != own && profile->GetPlayer() && profile->GetPlayer()->GetUpperCaseName() == upper) return true;
  }
  return false;
}

}  // namespace

bool IsNameTakenByAnother(const std::string& name, const Profile* own) {
  const std::string upper = UpperCaseName(name);
  return IsNewProfileEntryName(upper) || IsAnotherProfilesName(upper, own);
}

void ShowProfileProblem(TWindow* editor, const TString& text) {
  TText* line = menus::MenuChild<TText>(editor, "profile_problem");
  // An empty text only hides the line; its old label stays until the next problem replaces it.
  if (!text.IsEmpty()) menus::SetText(line, text);
  menus::SetShown(line, !text.IsEmpty());
}

TString OpeningProfileNotice(const Profile* profile) {
  const bool run_only = profile && KestraneGame::Instance()->GetProfiles().IsRunOnly(*profile);
  return run_only ? LocalText("menu.profile.runonly") : TString();
}

bool SayNameProblem(TWindow* editor, const std::string& name, const Profile* own) {
  const std::string upper = UpperCaseName(name);
  TString problem;
  // The reserved name is tested first, so its message wins when another profile also bears that
  // name.
  if (IsNewProfileEntryName(upper)) {
    problem = LocalText("menu.profile.namereserved", LocalText("player.new"));
  } else if (IsAnotherProfilesName(upper, own)) {
    problem = LocalText("menu.profile.nametaken");
  }
  ShowProfileProblem(editor, problem);
  return problem.IsEmpty();
}

bool SaveProfilesOrSayOnce(TWindow* editor, bool* said) {
  // The save is tried on each call, even after the failure was told. First failure: message and
  // false; second failure: true, without a new message.
  if (KestraneGame::Instance()->SaveProfiles() || *said) return true;
  *said = true;
  ShowProfileProblem(editor, LocalText("menu.profile.notsaved"));
  return false;
}

const TString& NamePrompt() {
  static const TString prompt = LocalText("enternameprompt");
  return prompt;
}
