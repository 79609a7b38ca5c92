/*
 * Edits a profile in place: a chosen token goes into the player data at once, the name only on
 * accept, and the way out decides what stays. SetProfile has to come before Show, since the mode
 * selects the panel, the child names and what cancelling means. Accept saves and goes back, cancel
 * undoes the edits of an existing profile but removes a new one, and delete removes either kind.
 * An accept or a delete is reported to the set-up screen through ProfileHandOver, before the
 * switch that shows it.
 */
#include "game/menus/player_profile_menu.h"

#include "engine/foundation/platform.h"
#include "engine/render/markup.h"
#include "engine/windows/button.h"
#include "engine/windows/image.h"
#include "engine/windows/text.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"
#include "game/base/sound_bank.h"
#include "game/menus/custom_text_edit.h"
#include "game/menus/edited_profile.h"
#include "game/menus/menu_lookup.h"
#include "game/menus/menu_root.h"
#include "game/menus/menu_summary.h"
#include "game/menus/profile_hand_over.h"
#include "game/presentation/kestrane_game.h"
#include "game/rules/money_text.h"
#include "game/rules/player.h"
#include "game/rules/profile.h"
#include "gen_src/PlayerData.pb.h"

namespace {

constexpr int32_t kProfileTickMs = 16;
constexpr int kAchievementIcons = 20;

PlayerProfileManager& Profiles() { return KestraneGame::Instance()->GetProfiles(); }

// Null when the profile or its player is missing, so callers test one pointer.
PlayerData* DataOf(Profile* profile) {
  return profile && profile->GetPlayer() ? profile->GetPlayer()->GetData() : nullptr;
}

// Profiles without a player do not count, nor do those of computer players.
bool AnyHumanProfile() {
  for (const auto& profile : Profiles().GetProfiles()) {
    if (profile->GetPlayer() && !profile->GetPlayer()->IsComputer()) return true;
  }
  return false;
}

// The cast gives null for a missing set-up menu as well as for one without the interface, so one
// test is enough for callers.
ProfileHandOver* SetupHandOver(MenuRoot* root) {
  return root ? dynamic_cast<ProfileHandOver*>(root->GetSetupMenu()) : nullptr;
}

}  // namespace

PlayerProfileMenu::PlayerProfileMenu() {
  if (lua_State* L = GetWindowScriptState()) {
    bindings_.Add(L, "OnPlayerProfileBtnAccept", this, &PlayerProfileMenu::OnAccept);
    bindings_.Add(L, "OnPlayerProfileBtnCancel", this, &PlayerProfileMenu::OnCancel);
    bindings_.Add(L, "OnPlayerProfileBtnToken", this, &PlayerProfileMenu::OnToken);
    bindings_.Add(L, "OnPlayerProfileBtnChooseToken", this, &PlayerProfileMenu::OnChooseToken);
    bindings_.Add(L, "OnPlayerProfileBtnReset", this, &PlayerProfileMenu::OnReset);
    bindings_.Add(L, "OnPlayerProfileBtnDelete", this, &PlayerProfileMenu::OnDelete);
    bindings_.Add(L, "PlayerCheckNameDuplicated", this, &PlayerProfileMenu::IsNameDuplicated);
  }
}

PlayerProfileMenu::~PlayerProfileMenu() { bindings_.RemoveAll(); }

TWindow* PlayerProfileMenu::Create() { return new PlayerProfileMenu(); }

void PlayerProfileMenu::Init(TWindowStyle* style) {
  TWindow::Init(style);
  StartAnimation(kProfileTickMs, true, true, false);
}

void PlayerProfileMenu::PostInit(TWindowStyle* style) {
  TWindow::PostInit(style);
  Hide();
}

// Only records the two values; the controls change at the next Show.
void PlayerProfileMenu::SetProfile(Profile* profile, int mode) {
  profile_.Set(profile);
  mode_ = mode;
}

Profile* PlayerProfileMenu::GetProfile() const { return profile_.Get(); }

// The mode is part of the child's name: mode 1 looks for "1_profile_name", so each mode has a
// field of its own.
TCustomTextEdit* PlayerProfileMenu::NameField() {
  return menus::MenuChild<TCustomTextEdit>(this, TString::Format("%d_profile_name", mode_));
}

// Empty for a missing field and also while the field still shows the prompt, so callers need only
// one test for "no name".
std::string PlayerProfileMenu::TypedName() {
  TCustomTextEdit* field = NameField();
  const TString text = field ? field->GetLabel() : TString();
  return text == NamePrompt() ? std::string() : std::string(text.CStr());
}

void PlayerProfileMenu::Show() {
  MenuWindow::Show();
  // Reset on each visit, so a failed save is reported again the next time the editor is used.
  unsaved_said_ = false;
  ShowProfileProblem(this, OpeningProfileNotice(GetProfile()));
  PlayerData* data = DataOf(GetProfile());
  if (TCustomTextEdit* field = NameField()) {
    field->SetLabel(mode_ == kNewProfile ? NamePrompt() : TString(data ? data->name().c_str() : ""));
    field->SetInitialCleared(mode_ != kNewProfile);
    // Typing goes to the name at once, and its caret shows it.
    if (TWindowManager* manager = GetWindowManager()) manager->SetFocus(field);
  }
  RefreshAchievements();
  int token = data ? static_cast<int>(data->favorite_mover_type()) : 0;
  const bool new_profile = mode_ == kNewProfile;
  menus::SetShown(menus::AnyMenuChild(this, "Panel_0"), new_profile);
  menus::SetShown(menus::AnyMenuChild(this, "Panel_1"), !new_profile);
  if (new_profile) {
    TPlatform* platform = TPlatform::Instance();
    // The remainder keeps the token between 0 and kTokens - 1; without a platform it is token 0.
    // The choice is written to the data right away, so a player who never touches the token
    // buttons still has one.
    token = static_cast<int>((platform ? platform->Random() : 0u) % menus::kTokens);
    if (data) data->set_favorite_mover_type(static_cast<PlayerData::MoverType>(token));
    // Buttons count from 1 and tokens from 0: token 3 presses "0_token_btn_4".
    if (TButton* button = menus::MenuChild<TButton>(this, TString::Format("0_token_btn_%d", token + 1))) {
      button->Press();
    }
  }
  SetTokenIcon(token);
  RefreshStats();
}

void PlayerProfileMenu::SetTokenIcon(int token) {
  const char letter = menus::TokenLetter(token);
  // A token without a letter has no picture, so the icon stays as it was.
  if (!letter) return;
  menus::SetPicture(menus::MenuChild<TImage>(this, "mover_icon"),
                    TString::Format("menu/ico_lplayericon_%c", letter));
}

// The icons are refreshed only for an existing profile.
void PlayerProfileMenu::RefreshAchievements() {
  if (mode_ != kExistingProfile) return;
  Profile* profile = GetProfile();
  for (int i = 1; i <= kAchievementIcons; ++i) {
    // Icons count from 1 and achievements from 0: "icon_ach1" stands for achievement 0 and
    // "icon_ach20" for achievement 19. Without a profile each icon is hidden.
    const bool has = profile && profile->GetPlayer()->HasAchievement(i - 1);
    menus::SetShown(menus::AnyMenuChild(this, TString::Format("icon_ach%d", i)), has);
  }
}

// Profiles are compared by address with the one being edited, and a single other profile makes the
// answer false.
bool PlayerProfileMenu::IsFirstAfterDamagedProfiles() {
  if (KestraneGame::Instance()->GetProfilesSetAside().empty()) return false;
  const Profile* made = GetProfile();
  for (const auto& profile : Profiles().GetProfiles()) {
    if (profile.get() != made) return false;
  }
  return true;
}

void PlayerProfileMenu::RefreshStats() {
  if (mode_ != kExistingProfile) {
    // A notice goes in front of the two tutorial lines. The unreadable case is tested first and
    // wins when both apply. The file names pass through EscapeMarkup, so that characters in them
    // are not taken for markup.
    TString tutorial = LocalText("firstprofile.tuto.1") + "\n" + LocalText("firstprofile.tuto.2");
    const std::string& unreadable = KestraneGame::Instance()->GetProfilesUnreadable();
    if (!unreadable.empty()) {
      // Every profile made meanwhile is this run's only: said before the
      // player types a name, not at Accept.
      tutorial = LocalText("firstprofile.unreadable", EscapeMarkup(TString(unreadable.c_str()))) + "\n" + tutorial;
    } else if (IsFirstAfterDamagedProfiles()) {
      const std::string& kept = KestraneGame::Instance()->GetProfilesSetAside();
      tutorial = LocalText("firstprofile.damaged", EscapeMarkup(TString(kept.c_str()))) + "\n" + tutorial;
    }
    menus::SetText(menus::MenuChild<TText>(this, "profile_tutorial"), tutorial);
    return;
  }
  PlayerData* data = DataOf(GetProfile());
  if (!data) return;
  const PlayerData::PersistentStats& stats = data->persistent_stats();
  // Here label is the key of the localized caption and text the name of the child that shows the
  // line; 12 wins give the caption followed by ": 12".
  struct CountLine {
    const char* label;
    const char* text;
    uint32_t value;
  };
  const CountLine counts[] = {
      {"profilestats.wins", "profile_stats_wins", stats.wins()},
      {"profilestats.losses", "profile_stats_losses", stats.losses()},
      {"profilestats.ties", "profile_stats_ties", stats.ties()},
      {"profilestats.gamesplayed", "profile_stats_game_played", stats.games_played()},
  };
  for (const CountLine& line : counts) {
    menus::SetText(menus::MenuChild<TText>(this, line.text),
                   TString::Format("%s: %u", LocalText(line.label).CStr(), line.value));
  }
  // Like CountLine, but the value is formatted text. The line owns it as a std::string, so it is
  // still alive when the loop below takes its c_str.
  struct TextLine {
    const char* label;
    const char* text;
    std::string value;
  };
  const TextLine texts[] = {
      {"profilestats.timeplayed", "profile_stats_time_played", FormatPlayTime(stats.time_played())},
      {"profilestats.highestcash", "profile_stats_highest_cash",
       FormatMoney(static_cast<int32_t>(stats.highest_cash()))},
      {"profilestats.totalsalary", "profile_stats_total_salary",
       FormatMoney(static_cast<int32_t>(stats.total_salary()))},
  };
  for (const TextLine& line : texts) {
    menus::SetText(menus::MenuChild<TText>(this, line.text),
                   TString::Format("%s: %s", LocalText(line.label).CStr(), line.value.c_str()));
  }
}

bool PlayerProfileMenu::Update() {
  // Nothing needs refreshing while hidden; the result is true either way.
  if (!IsShown()) return true;
  // Every tick: looked up without a trace, the handlers report a missing one.
  auto* field = FindTyped<TCustomTextEdit>(this, TString::Format("%d_profile_name", mode_));
  // Only an empty field and the prompt hide the button. A name that belongs to another profile
  // still shows it, and OnAccept has to turn that name down.
  const bool named = field && !field->GetLabel().IsEmpty() && field->GetLabel() != NamePrompt();
  menus::SetShown(FindChild(TString::Format("%d_accept_btn", mode_), -1), named);
  return true;
}

bool PlayerProfileMenu::OnMouseDown(TPoint point) {
  (void)point;
  menus::SetShown(FindChild("favored_token_popup", -1), false);
  return false;
}

// The steps run from check to write to save to leaving, and a failure at any of them keeps the
// editor open.
void PlayerProfileMenu::OnAccept() {
  const std::string name = TypedName();
  PlayerData* data = DataOf(GetProfile());
  // The button hides while the field is empty, but a script may call this
  // at any time: a profile is never stored without a name of its own.
  if (!data || name.empty()) return;
  // Checked before anything is written, so a refused name leaves the profile's data unchanged.
  if (!SayNameProblem(this, name, GetProfile())) return;
  PlaySound(kOkSound);
  data->set_name(name);
  data->set_setup_name(name);
  // When this returns false the new name is already in the data, though not saved. The flag passed
  // by address remembers that the problem was reported, which lets the next accept through.
  if (!SaveProfilesOrSayOnce(this, &unsaved_said_)) return;
  if (ProfileHandOver* setup = SetupHandOver(GetMenuRoot())) {
    setup->SetPendingProfileName(mode_ == kNewProfile ? name : std::string());
  }
  // Shows the screen that switched here without changing that screen's own return link, which
  // SwitchTo would do.
  GoBack();
}

void PlayerProfileMenu::OnCancel() {
  PlaySound(kCancelSound);
  if (mode_ != kNewProfile) {
    // The edit goes; the other profiles stay, saved or not.
    profile_.Undo();
    // Must follow the undo, which still needs the profile that is given up here.
    profile_.Forget();
    MenuRoot* root = GetMenuRoot();
    SwitchTo(root ? root->GetSetupMenu() : nullptr);
    return;
  }
  // The profile is found by its uid, so it is removed before Forget. Saving afterwards makes the
  // stored list match the one in memory.
  if (Profile* profile = GetProfile()) Profiles().RemoveProfile(profile);
  KestraneGame::Instance()->SaveProfiles();
  profile_.Forget();
  LeaveToSetupOrMain();
}

void PlayerProfileMenu::OnDelete() {
  // A new profile goes too: kept, it would be saved without a name.
  if (Profile* profile = GetProfile()) {
    Profiles().RemoveProfile(profile);
    KestraneGame::Instance()->SaveProfiles();
    // The sound belongs to deleting a profile that existed before; dropping a new one is silent.
    if (mode_ == kExistingProfile) PlaySound(kDeletedSound);
  }
  profile_.Forget();
  if (ProfileHandOver* setup = SetupHandOver(GetMenuRoot())) setup->SetProfileDeleted(true);
  LeaveToSetupOrMain();
}

// Call this after the removal, because AnyHumanProfile looks at the list as it is now. Without a
// root there is no screen to go to, and this one is only hidden.
void PlayerProfileMenu::LeaveToSetupOrMain() {
  MenuRoot* root = GetMenuRoot();
  if (!root) {
    SwitchTo(nullptr);
    return;
  }
  SwitchTo(AnyHumanProfile() ? root->GetSetupMenu() : root->GetMainMenu());
}

void PlayerProfileMenu::OnChooseToken() {
  if (TWindow* drop_down = FindChild("favored_token_popup", -1)) menus::SetShown(drop_down, !drop_down->IsShown());
}

// With hide_drop_down set, OnToken(2, true) closes the pop-up, stores token 2 and changes the
// icon. If the pop-up is missing, that call ends before the token is stored. With false the pop-up
// is not looked up at all.
void PlayerProfileMenu::OnToken(int token, bool hide_drop_down) {
  if (hide_drop_down) {
    TWindow* drop_down = FindChild("favored_token_popup", -1);
    if (!drop_down) return;
    drop_down->Hide();
  }
  // A script can pass any number; one without a letter must not reach the cast to MoverType below.
  if (!menus::TokenLetter(token)) return;
  if (PlayerData* data = DataOf(GetProfile())) data->set_favorite_mover_type(static_cast<PlayerData::MoverType>(token));
  SetTokenIcon(token);
}

void PlayerProfileMenu::OnReset() {
  PlayerData* data = DataOf(GetProfile());
  if (!data) return;
  ResetCareerStats(data);
  // Saved: a Cancel after it keeps the reset.
  KestraneGame::Instance()->SaveProfiles();
  profile_.Keep();
  RefreshStats();
}

// Asks about the field's label as it stands, without the prompt test of TypedName. A missing field
// counts as not duplicated.
bool PlayerProfileMenu::IsNameDuplicated() {
  TCustomTextEdit* field = NameField();
  return field && IsNameTakenByAnother(field->GetLabel().CStr(), GetProfile());
}
