// The set-up screen's showing (restoring slot 0 or the defaults), its write
// into the game (ApplyToGame and slot 0) and its hand-over to the profile
// editors.
#include <array>

#include "engine/windows/button.h"
#include "game/base/sound_bank.h"
#include "game/menus/menu_lookup.h"
#include "game/menus/menu_root.h"
#include "game/menus/profile_hand_over.h"
#include "game/menus/setup_drop_downs.h"
#include "game/menus/setup_menu.h"
#include "game/presentation/kestrane_game.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/profile.h"
#include "gen_src/GameModelData.pb.h"
#include "gen_src/PlayerData.pb.h"

namespace {

constexpr const char* kDefaultComputerName = "Default";

PlayerProfileManager& SetupProfiles() { return KestraneGame::Instance()->GetProfiles(); }

GameModel* SetupModel() {
  QMGameController* controller = KestraneGame::Instance()->GetController();
  return controller ? controller->GetModel() : nullptr;
}

bool IsHumanProfile(const Profile& profile) { return profile.GetPlayer() && !profile.GetPlayer()->IsComputer(); }
bool IsComputerProfile(const Profile& profile) { return profile.GetPlayer() && profile.GetPlayer()->IsComputer(); }

void AddDefaultComputerProfile() {
  Profile* profile = SetupProfiles().AddProfile(kProfileComputer);
  PlayerData* data = profile->GetPlayer()->GetData();
  data->set_name(kDefaultComputerName);
  data->set_setup_name(kDefaultComputerName);
}

}  // namespace

void SetupMenu::Show() {
  MenuWindow::Show();
  const auto& profiles = SetupProfiles().GetProfiles();
  if (profiles.empty()) {
    OnNewProfile(-1);
    AddDefaultComputerProfile();
    return;
  }
  bool any_human = false;
  bool any_computer = false;
  for (const auto& profile : profiles) {
    any_human = any_human || IsHumanProfile(*profile);
    any_computer = any_computer || IsComputerProfile(*profile);
  }
  if (!any_human) {
    OnNewProfile(-1);
    return;
  }
  if (!any_computer) AddDefaultComputerProfile();
  // Every row's text is set again below: none keeps an earlier visit's.
  for (int row = 1; row <= kRows; ++row) SetRowProfileName(row, std::string());
  KestraneGame* game = KestraneGame::Instance();
  if (game->GetController()) game->GetController()->Quit();
  if (game->LoadGame(KestraneGame::kNewGameSlot) && SetupModel()) {
    RestoreFromSlot();
  } else {
    SetDefaults();
  }
  menus::SetShown(FindChild("player1_cheat_selector_1", -1), false);
}

void SetupMenu::TurnOn(const char* name) {
  if (TButton* button = FindTyped<TButton>(this, name)) button->SetToggleState(true);
}

void SetupMenu::TurnOn(const char* format, int value) { TurnOn(TString::Format(format, value).CStr()); }

void SetupMenu::TurnOnType(int row, int type) {
  auto button_of = [&](int kind) {
    return FindTyped<TButton>(this, TString::Format("player%d_type_selector_%d", row, kind));
  };
  // A layout without a row's none button makes it a computer row; without
  // a computer button, a human one.
  if (type == kNone && !button_of(kNone)) type = kComputer;
  if (type == kComputer && !button_of(kComputer)) type = kHuman;
  if (TButton* button = button_of(type)) button->SetToggleState(true);
  SetRowType(row, type);
}

void SetupMenu::RestoreFromSlot() {
  RefreshProfileChoosers();
  GameModel* model = SetupModel();
  const uint32_t length = model->GetTimedModeTimer() / kLengthStepMs;
  // A length the layout has no button for keeps the loaded mode.
  if (TButton* button = FindTyped<TButton>(this, TString::Format("gamelength_%u", length))) {
    button->SetToggleState(true);
    OnSetGameLength(static_cast<int>(length));
  }
  const bool advice = model->GetData()->use_advisor();
  TurnOn(advice ? "advice_on" : "advice_off");
  CloseDropDowns(-1);
  advice_on_ = advice;
  std::array<bool, kRows> lost{};
  for (int row = 1; row <= kRows; ++row) lost[row - 1] = RestoreRow(row);
  // A row whose profile went takes another of its kind once every row
  // shows what it holds, so that a human is not taken twice.
  for (int row = 1; row <= kRows; ++row) {
    if (lost[row - 1]) TakeReplacementProfile(row);
  }
  profile_deleted_ = false;
  pending_profile_name_.clear();
  RefreshProfileChoosers();
}

bool SetupMenu::RestoreRow(int row) {
  GameModel* model = SetupModel();
  Player* player = model->GetPlayer(row - 1);
  bool from_pending = false;
  if (!player && row == pending_row_ && !pending_profile_name_.empty()) {
    if (Profile* profile = SetupProfiles().FindByName(pending_profile_name_)) {
      model->AddPlayerFromProfile(profile->GetPlayer());
      player = model->GetPlayer(row - 1);
      from_pending = player != nullptr;
    }
  }
  if (!player) {
    TurnOnType(row, kNone);
    return false;
  }
  TurnOnType(row, player->IsComputer() ? kComputer : kHuman);
  const std::string setup_name = player->GetData()->setup_name();
  // The seat's uid tells which of two profiles of its name it took.
  const Profile* profile = FindProfile(player->GetData()->uid(), setup_name);
  const bool found = profile != nullptr;
  if (found) SetRowProfile(row, profile);
  // A profile deleted since the set-up was written leaves the row lost.
  bool lost = !setup_name.empty() && !found;
  if (row == pending_row_) {
    if (profile_deleted_) {
      lost = true;
      pending_row_ = 0;
    } else if (!pending_profile_name_.empty()) {
      // The editors keep names unique: the new profile is the one of its name.
      if (const Profile* made = SetupProfiles().FindByName(pending_profile_name_)) {
        SetRowProfile(row, made);
      } else {
        SetRowProfileName(row, pending_profile_name_);
      }
      lost = false;
      pending_row_ = 0;
    }
  }
  HideAvatarChooser(row);
  // The row's token is the one the set-up wrote (the player's mover); a
  // profile that has just joined brings its favourite.
  const PlayerData* data = player->GetData();
  AssignToken(row, static_cast<int>(from_pending ? data->favorite_mover_type() : data->mover_type()));
  RefreshTokens();
  return lost;
}

void SetupMenu::TakeReplacementProfile(int row) {
  // The lists still show the kinds of the rows before this showing.
  RefreshProfileChoosers();
  ProfileSelectionDropDown* list = GetProfileChooser(row);
  if (list && list->GetProfileCount() > 0) {
    if (row_types_[row - 1] == kComputer) {
      OnSetProfile(row, 0);
      return;
    }
    for (const auto& profile : SetupProfiles().GetProfiles()) {
      if (!IsHumanProfile(*profile)) continue;
      if (!IsProfileInOtherRow(profile.get(), row)) {
        SetRowProfile(row, profile.get());
        return;
      }
    }
  }
  SetRowProfileName(row, std::string());
}

void SetupMenu::SetDefaults() {
  QMGameController* controller = KestraneGame::Instance()->GetController();
  if (controller) controller->OpenGame(std::string(), true);
  TurnOnType(1, kHuman);
  TurnOnType(2, kComputer);
  TurnOnType(3, kNone);
  TurnOnType(4, kNone);
  TurnOn("gamelength_0");
  OnSetGameLength(0);
  TurnOn("advice_on");
  OnAdvice(true);
  RefreshProfileChoosers();
  OnSetProfile(1, 0);
  OnSetProfile(2, 0);
}

void SetupMenu::ApplyToGame() {
  GameModel* model = SetupModel();
  if (!model) return;
  model->RemoveAllPlayers();
  for (int row = 1; row <= kRows; ++row) {
    // An empty row adds no player, whatever its hidden text holds.
    if (row_types_[row - 1] == kNone) continue;
    if (!GetRowProfileName(row).empty()) {
      Profile* profile = GetRowProfile(row);
      if (!profile || !profile->GetPlayer()) continue;
      profile->GetPlayer()->GetData()->set_mover_type(static_cast<PlayerData::MoverType>(row_tokens_[row - 1]));
      model->AddPlayerFromProfile(profile->GetPlayer());
    } else {
      if (Player* player = model->AddPlayer()) {
        player->GetData()->set_name(std::string());
        player->GetData()->set_setup_name(std::string());
      }
    }
  }
  model->GetData()->set_use_advisor(advice_on_);
  KestraneGame::Instance()->SaveGame(KestraneGame::kNewGameSlot);
}

void SetupMenu::OpenProfileEditor(Profile* profile, bool existing) {
  MenuRoot* root = GetMenuRoot();
  if (!root || !profile || !profile->GetPlayer()) return;
  MenuWindow* editor = profile->GetPlayer()->IsComputer() ? root->GetComputerProfileMenu() : root->GetPlayerProfileMenu();
  auto* profile_editor = dynamic_cast<ProfileEditor*>(editor);
  if (profile_editor) profile_editor->SetProfile(profile, existing ? ProfileEditor::kExistingProfile : ProfileEditor::kNewProfile);
  if (existing) ApplyToGame();
  SwitchTo(editor);
}

void SetupMenu::OnNewProfile(int row) {
  if (row != -1 && !IsRow(row)) return;
  CloseDropDowns(-1);
  if (row == -1) {
    pending_row_ = -1;
    Profile* profile = SetupProfiles().AddProfile(kProfileHuman);
    MenuRoot* root = GetMenuRoot();
    MenuWindow* editor = root ? root->GetPlayerProfileMenu() : nullptr;
    if (auto* player_editor = dynamic_cast<ProfileEditor*>(editor)) player_editor->SetProfile(profile, ProfileEditor::kNewProfile);
    ApplyToGame();
    SwitchTo(editor);
    return;
  }
  const int type = row_types_[row - 1];
  if (type == kNone) return;
  pending_row_ = row;
  OpenProfileEditor(SetupProfiles().AddProfile(type == kComputer ? kProfileComputer : kProfileHuman), false);
}

void SetupMenu::OnViewProfile(int row) {
  if (!IsRow(row)) return;
  PlaySound(kViewSound);
  CloseDropDowns(-1);
  pending_row_ = row;
  if (Profile* profile = GetRowProfile(row)) OpenProfileEditor(profile, true);
}

void SetupMenu::OnReturnToMenu() {
  PlaySound(kReturnSound);
  CloseDropDowns(-1);
  ApplyToGame();
  MenuRoot* root = GetMenuRoot();
  SwitchTo(root ? root->GetMainMenu() : nullptr);
}

void SetupMenu::OnLeave() {
  CloseDropDowns(-1);
  ApplyToGame();
}

bool SetupMenu::HasHumanProfileInTwoRows() {
  for (int row = 1; row <= kRows; ++row) {
    if (row_types_[row - 1] != kHuman) continue;
    if (IsProfileInOtherRow(GetRowProfile(row), row)) return true;
  }
  return false;
}

bool SetupMenu::OnStartGame() {
  CloseDropDowns(-1);
  // The start button is a tick old and a script may call this at any time.
  const bool valid = IsSetupValid() && !HasHumanProfileInTwoRows();
  ApplyToGame();
  // Every row shown plays: a game never starts without one of them.
  return valid && SetupModel() && SetupModel()->GetPlayerCount() == CountPlayerRows();
}
