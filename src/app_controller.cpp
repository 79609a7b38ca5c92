/*
 * Ties the preference store, the high-score client, the sound manager and the window script
 * together behind one global instance. Create builds the object, registers it and selects the
 * stored user again; Destroy undoes this in reverse. The current user lives in the store and not
 * in a member, so methods that need it read it through GetCurrentUser. Script calls arrive through
 * the bindings made in the constructor and act on the same members the game reads through its
 * interfaces.
 */
#include "src/app_controller.h"

#include <algorithm>

#include "engine/foundation/platform.h"
#include "engine/foundation/prefs.h"
#include "engine/online/qm_hiscores.h"
#include "engine/script/lua/lua.h"
#include "engine/sound/sound_manager.h"
#include "engine/windows/game_state.h"
#include "engine/windows/image.h"
#include "engine/windows/modal_window.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"
#include "game/base/sound_bank.h"
#include "game/base/volume_levels.h"
#include "game/presentation/kestrane_game.h"
#include "game/rules/money_text.h"
#include "game/rules/player.h"
#include "game/rules/profile.h"
#include "src/configure_engine_settings.h"

namespace {

// Owned here: set by Create, deleted and cleared by Destroy.
AppController* g_instance = nullptr;

constexpr const char* kCurrentUserKey = "curuser";
constexpr const char* kFullScreenKey = "fullscreen";
constexpr const char* kNameKey = "name";
constexpr const char* kSoundOffKey = "soundoff";
constexpr int kInstallWide = -1;
// Equal to kInstallWide on purpose of use: passing "no user" to the store reads and writes the
// install-wide values, so callers need no special case.
constexpr int kNoUser = -1;
// The high-score client's parameters.
constexpr int kUserNameParameter = 1;
constexpr int kScoreTypeParameter = 2;
// The per values of the two medals: once per user, once per user and type.
constexpr int kOncePerUser = 0;
constexpr int kOncePerUserAndType = 1;
// Sounds without a group, such as the buttons'.
constexpr int kUngroupedVolumeGroup = 0;

// A script argument as a flag: true, or a number other than 0.
bool LuaFlag(lua_State* L, int index) {
  // Lua counts the number 0 as true, so numbers are compared by hand. The type test is strict: the
  // string "0" still gives true, and a missing argument gives false.
  if (lua_type(L, index) == LUA_TNUMBER) return lua_tonumber(L, index) != 0;
  return lua_toboolean(L, index) != 0;
}

}  // namespace

AppController* AppController::Create() {
  // The old instance goes first, so its script functions are removed before the new one binds the
  // same names.
  Destroy();
  g_instance = new AppController();
  AppServices::Install(g_instance);
  SetHiscoreServices(g_instance);
  // Re-selects the stored user: the high-score client's name, the volumes.
  g_instance->SetCurrentUser(g_instance->GetCurrentUser());
  return g_instance;
}

AppController* AppController::Instance() { return g_instance; }

void AppController::Destroy() {
  if (!g_instance) return;
  // Each registration is cleared only while it still points here, so services installed by someone
  // else stay. This comes before the delete, which would otherwise leave the pointers dangling.
  if (AppServices::Instance() == g_instance) AppServices::Install(nullptr);
  if (GetHiscoreServices() == g_instance) SetHiscoreServices(nullptr);
  delete g_instance;
  g_instance = nullptr;
}

AppController::AppController() {
  BindScriptFunctions();
  prefs_ = std::make_unique<TPrefs>(true);
  hiscores_ = std::make_unique<TQmHiscores>(true);
  // Matches the initial game_mode_ of 0; SetCurrentGameMode keeps the two in step afterwards.
  hiscores_->SetParameter(kScoreTypeParameter, kGameModeNames[0]);
}

AppController::~AppController() {
  // The functions go first: nothing may reach the store while it closes.
  bindings_.RemoveAll();
  prefs_.reset();
  hiscores_.reset();
}

void AppController::BindScriptFunctions() {
  lua_State* L = GetWindowScriptState();
  // Without a script state nothing is bound, and the object works for C++ callers alone.
  if (!L) return;
  bindings_.Add(L, "ToggleFullScreen", this, &AppController::ToggleFullScreen);
  bindings_.Add(L, "ToggleSoundMute", this, &AppController::ToggleSoundMute);
  bindings_.Add(L, "SetCurrentGameMode", this, &AppController::SetCurrentGameMode);
  bindings_.Add(L, "GetNumUsers", this, &AppController::GetNumUsers);
  bindings_.Add(L, "CreateNewUser", this, &AppController::CreateNewUser);
  bindings_.Add(L, "SetCurrentUser", this, &AppController::SetCurrentUser);
  bindings_.Add(L, "ChangeCurrentUserName", this, &AppController::ChangeCurrentUserName);
  bindings_.Add(L, "DeleteUser", this, &AppController::DeleteUser);
  bindings_.Add(L, "IsNameInUse", this, &AppController::IsNameInUse);
  bindings_.Add(L, "QuitToMainMenu", this, &AppController::QuitToMainMenu);
  // Bound raw because it reads its arguments from the Lua stack and pushes its own result.
  bindings_.AddRaw(L, "LogHighScore", this, &AppController::LogHighScore);
  bindings_.Add(L, "NumMedalsToSubmit", this, &AppController::NumMedalsToSubmit);
  bindings_.Add(L, "NumEarnedMedals", this, &AppController::NumEarnedMedals);
  bindings_.Add(L, "GetMedalName", this, &AppController::GetMedalName);
  bindings_.Add(L, "GetMedalType", this, &AppController::GetMedalType);
  bindings_.Add(L, "GetMedalGameMode", this, &AppController::GetMedalGameMode);
  bindings_.Add(L, "GetMedalGameData", this, &AppController::GetMedalGameData);
  bindings_.Add(L, "GetQMGameModeName", this, &AppController::GetQMGameModeName);
  bindings_.Add(L, "GetQMMedalName", this, &AppController::GetQMMedalName);
  bindings_.Add(L, "CanShowSplash", this, &AppController::CanShowSplash);
  bindings_.Add(L, "GetCurrentGameSlot", this, &AppController::GetCurrentGameSlot);
  bindings_.Add(L, "AjustGenericPopupPosition", this, &AppController::AjustGenericPopupPosition);
  bindings_.Add(L, "HasNoHumanProfiles", this, &AppController::HasNoHumanProfiles);
  bindings_.Add(L, "SetGameSavedFlag", this, &AppController::SetGameSavedFlag);
  bindings_.Add(L, "IsInGame", this, &AppController::IsInGame);
}

// --- Display and activation ----------------------------------------------------

bool AppController::IsFullScreen() const {
  TPlatform* platform = TPlatform::Instance();
  return platform && platform->IsFullScreen();
}

void AppController::SaveFullScreen() { prefs_->SetInt(kFullScreenKey, IsFullScreen() ? 1 : 0, kInstallWide, true); }

// A first start is full screen.
void AppController::ApplyDisplayMode() {
  // Only a stored 1 means full screen; other values give a window.
  const bool full_screen = prefs_->GetInt(kFullScreenKey, 1, kInstallWide) == 1;
  if (TPlatform* platform = TPlatform::Instance()) platform->SetDisplay(kDisplayWidth, kDisplayHeight, full_screen);
  ApplyUserVolumes();
}

void AppController::SetInactive(bool inactive) {
  // Leaving and coming back both raise the flag. A repeated call with the same state does not, and
  // nothing here lowers it: that is left to SetPausePending.
  if (inactive != inactive_) pause_pending_ = true;
  inactive_ = inactive;
  if (TWindowManager* manager = GetWindowManager()) manager->SetInactive(inactive);
}

bool AppController::ToggleFullScreen() {
  TPlatform* platform = TPlatform::Instance();
  if (!platform) return false;
  // The new mode is the opposite of what the platform shows now, not of the stored value. It is
  // stored only after the switch has worked, so a failed one leaves the preference as it was.
  const bool full_screen = !platform->IsFullScreen();
  if (!platform->SetFullScreen(full_screen)) return false;
  prefs_->SetInt(kFullScreenKey, full_screen ? 1 : 0, kInstallWide, true);
  return true;
}

// --- Users and volumes ----------------------------------------------------------

int AppController::GetCurrentUser() { return prefs_->GetInt(kCurrentUserKey, kNoUser, kInstallWide); }

TString AppController::GetCurrentUserName() { return GetUserName(GetCurrentUser()); }

TString AppController::GetUserName(int index) {
  // The store refuses users below -1; -1 is the install-wide value.
  return prefs_->GetString(kNameKey, "", std::max(index, kInstallWide));
}

int AppController::GetLevel(const char* key, int user) {
  return StoredVolumeLevel(prefs_.get(), key, user);
}

void AppController::SetMasterVolume(float volume) {
  if (TSoundManager* sound = TSoundManager::Instance()) sound->SetMasterVolume(volume);
}

void AppController::ApplyUserVolumes() {
  const int user = GetCurrentUser();
  const float effects = VolumeFraction(GetLevel(kSoundLevelKey, user));
  const float music = VolumeFraction(GetLevel(kMusicLevelKey, user));
  if (TSoundManager* sound = TSoundManager::Instance()) {
    sound->SetGroupVolume(kEffectVolumeGroup, effects);
    // Ungrouped sounds follow the effects level, so the user's one setting covers both groups.
    sound->SetGroupVolume(kUngroupedVolumeGroup, effects);
    sound->SetGroupVolume(kMusicVolumeGroup, music);
  }
  sound_off_ = prefs_->GetInt(kSoundOffKey, 0, user) != 0;
  // Muting works on the master volume alone. The group volumes keep the user's levels, so they are
  // in force again as soon as the master returns to 1.
  SetMasterVolume(sound_off_ ? 0.0f : 1.0f);
}

// The switch flipped is the one this copy plays by, not the stored one:
// another copy sharing the store may have stored another since.
void AppController::ToggleSoundMute() {
  sound_off_ = !sound_off_;
  const int sound_off = sound_off_ ? 1 : 0;
  // The flag is set before QueryMuteGame is asked below, because the master volume follows that
  // answer.
  if (TGameState* state = TGameState::Instance()) state->SetStateInt("mute", sound_off);
  prefs_->SetInt(kSoundOffKey, sound_off, GetCurrentUser(), true);
  TGameState* state = TGameState::Instance();
  SetMasterVolume(state && state->QueryMuteGame() ? 0.0f : 1.0f);
}

int AppController::GetNumUsers() { return prefs_->GetUserCount(); }

void AppController::CreateNewUser(const TString& name) {
  // Users are numbered from 0, so the present count is the index of the next one.
  const int index = prefs_->GetUserCount();
  prefs_->SetString(kNameKey, name, index, true);
  // Read before the switch at the end: the new user starts with the sound settings of the one who
  // was current, or with the install-wide ones if there was none.
  const int current = GetCurrentUser();
  const int sound_level = GetLevel(kSoundLevelKey, current);
  const int music_level = GetLevel(kMusicLevelKey, current);
  const int sound_off = prefs_->GetInt(kSoundOffKey, 0, current);
  prefs_->SetInt(kSoundLevelKey, sound_level, index, true);
  prefs_->SetInt(kMusicLevelKey, music_level, index, true);
  prefs_->SetInt(kSoundOffKey, sound_off, index, true);
  // Has to come last, since SetCurrentUser ignores an index that the user count does not yet
  // cover.
  SetCurrentUser(index);
}

void AppController::SetCurrentUser(int index) {
  // An index past the last user is ignored and the present user stays, whereas a negative one
  // deselects.
  if (index >= prefs_->GetUserCount()) return;
  // Below -1 is no user as well: -1 is what every reader takes for none.
  index = std::max(index, kNoUser);
  // Stored first, because GetCurrentUserName and ApplyUserVolumes below look the current user up
  // in the store.
  prefs_->SetInt(kCurrentUserKey, index, kInstallWide, true);
  // With no user, the high-score name and the volumes stay as they were.
  if (index < 0) return;
  hiscores_->SetParameter(kUserNameParameter, GetCurrentUserName());
  ApplyUserVolumes();
}

TString AppController::GetUserPreference(const TString& key) {
  return prefs_->GetString(key, "", GetCurrentUser());
}

TString AppController::FormatScore(int score) const { return TString(FormatMoney(score).c_str()); }

void AppController::SetUserPreference(const TString& key, const TString& value) {
  prefs_->SetString(key, value, GetCurrentUser(), true);
}

void AppController::ChangeCurrentUserName(const TString& name) {
  prefs_->SetString(kNameKey, name, GetCurrentUser(), true);
}

void AppController::DeleteUser(int index) {
  // Out of range the name would read empty, and the empty name's scores go.
  if (index < 0 || index >= prefs_->GetUserCount()) return;
  // The scores are removed by name, so the name must be read while the user still exists.
  hiscores_->RemoveUser(GetUserName(index));
  prefs_->RemoveUser(index);
  // The user before the deleted one becomes current. Deleting user 0 selects the last of those
  // left: with two left that is 1, and with none it is -1, no user.
  const int next = index - 1 >= 0 ? index - 1 : prefs_->GetUserCount() - 1;
  SetCurrentUser(next);
}

bool AppController::IsNameInUse(const TString& name) {
  const int count = prefs_->GetUserCount();
  // The current user is included, so their own name counts as in use as well.
  for (int i = 0; i < count; ++i) {
    if (GetUserName(i) == name) return true;
  }
  return false;
}

// --- Menus and windows ------------------------------------------------------------

void AppController::QuitToMainMenu() {
  PlaySound(kQuitToMenuSound);
  TWindowManager* manager = GetWindowManager();
  if (!manager) return;
  // The top is fetched again after each pop, and the loop ends at the root window, which is never
  // popped.
  for (TModalWindow* top = manager->GetTopModal(); top && top != manager->GetRootWindow();
       top = manager->GetTopModal()) {
    manager->DoPopModal(top->GetIdString());
    // A window that does not leave would hold the loop for ever.
    if (manager->GetTopModal() == top) break;
  }
}

void AppController::AjustGenericPopupPosition() {
  TWindowManager* manager = GetWindowManager();
  TModalWindow* top = manager ? manager->GetTopModal() : nullptr;
  if (!top) return;
  TWindow* title = top->FindChild("generic_title", -1);
  if (!title || !title->IsKindOf(TImage::GetFactory())) return;
  // Half the extra width goes to each side: a title 256 wide gives 20 and moves left by 20, which
  // keeps it centred on its slot. The width does not change, so each further call on the same
  // pop-up would move it again.
  const int offset = (title->GetWidth() - kGenericTitleWidth) / 2;
  if (offset != 0) title->SetPosition(title->GetRect().left - offset, title->GetRect().top);
}

bool AppController::IsInGame() {
  TWindowManager* manager = GetWindowManager();
  TModalWindow* root = manager ? manager->GetRootWindow() : nullptr;
  return root && root->FindChild("KestraneGameWindow", -1) != nullptr;
}

int AppController::GetCurrentGameSlot() {
  // Asks for an existing game only; without one the answer is the new-game slot.
  const KestraneGame* game = KestraneGame::Existing();
  return game ? game->GetCurrentSlot() : KestraneGame::kNewGameSlot;
}

bool AppController::HasNoHumanProfiles() {
  for (const auto& profile : KestraneGame::Instance()->GetProfiles().GetProfiles()) {
    // A profile without a player does not count as human, and an empty list gives true.
    if (profile->GetPlayer() && !profile->GetPlayer()->IsComputer()) return false;
  }
  return true;
}

// --- High scores and medals --------------------------------------------------------

void AppController::SetCurrentGameMode(int mode) {
  // The mode is used as an index into kGameModeNames, so a value outside 0 to 3 is dropped and the
  // earlier mode stays.
  if (mode < 0 || mode >= kGameModes) return;
  game_mode_ = mode;
  hiscores_->SetParameter(kScoreTypeParameter, kGameModeNames[mode]);
}

int AppController::LogHighScore(lua_State* L) {
  // The score comes from argument 1 and the flags from 2 and 3. The 1 returned tells Lua that one
  // value was pushed.
  lua_pushboolean(L, LogScore(LuaNumberToInt(lua_tonumber(L, 1)), LuaFlag(L, 2), LuaFlag(L, 3)));
  return 1;
}

bool AppController::LogScore(int score, bool medal1, bool medal2) {
  // The last medal table keeps every score; the others the user's best.
  const bool stored = hiscores_->AddScore(score, game_mode_ != 3, nullptr);
  // Medals are awarded whether or not the score was stored. They use names 2 and 3 of the mode
  // table, the same two that GetQMMedalName gives for 0 and 1.
  if (medal1) hiscores_->AwardMedal(kGameModeNames[2], kOncePerUser, kMedalGameData);
  if (medal2) hiscores_->AwardMedal(kGameModeNames[3], kOncePerUserAndType, kMedalGameData);
  if (TGameState* state = TGameState::Instance()) state->SetStateInt("LastGameHiScore", score);
  return stored;
}

int AppController::NumMedalsToSubmit() { return hiscores_->CountUnsubmittedMedals(); }

int AppController::NumEarnedMedals() { return hiscores_->CountMedals(); }

TString AppController::GetMedalName(int index) {
  TString name;
  // GetMedal fills only the outputs that are not null, so each getter asks for its one field. An
  // index without a medal gives an empty text.
  return hiscores_->GetMedal(index, &name, nullptr, nullptr, nullptr) ? name : TString();
}

int AppController::GetMedalType(int index) {
  int per = 0;
  // The -1 keeps "no medal" apart from kOncePerUser, which is 0.
  return hiscores_->GetMedal(index, nullptr, &per, nullptr, nullptr) ? per : -1;
}

TString AppController::GetMedalGameMode(int index) {
  TString mode;
  return hiscores_->GetMedal(index, nullptr, nullptr, &mode, nullptr) ? mode : TString();
}

TString AppController::GetMedalGameData(int index) {
  TString data;
  return hiscores_->GetMedal(index, nullptr, nullptr, nullptr, &data) ? data : TString();
}

// Only the first two names are handed out as game modes; other indexes give an empty text.
TString AppController::GetQMGameModeName(int index) { return index == 0 || index == 1 ? kGameModeNames[index] : ""; }

TString AppController::GetQMMedalName(int index) {
  // Index 0 gives name 2 and index 1 gives name 3.
  return index == 0 || index == 1 ? kGameModeNames[2 + index] : "";
}
