#include "game/menus/main_menu.h"

#include <algorithm>
#include <vector>

#include "engine/foundation/config.h"
#include "engine/foundation/data_folders.h"
#include "engine/windows/text.h"
#include "engine/windows/window_script.h"
#include "game/base/app_services.h"
#include "game/base/kestrane_button.h"
#include "game/base/sound_bank.h"
#include "game/menus/menu_lookup.h"
#include "game/menus/menu_root.h"
#include "game/presentation/kestrane_game.h"
#include "game/presentation/save_files.h"

namespace {

constexpr int32_t kMainMenuTickMs = 16;

// The button column, top to bottom.
constexpr const char* kColumnButtons[] = {"btn.continue", "btn.new", "btn.load", "btn.rules", "btn.options"};

// A hidden button leaves no hole in the column: the shown buttons take the
// layout's places from the top, in their order, and the hidden ones the
// places left below, so the places are the same at every showing.
void CloseUpColumn(TWindow* menu) {
  std::vector<TWindow*> buttons;
  std::vector<int32_t> places;
  for (const char* name : kColumnButtons) {
    if (TWindow* button = menus::AnyMenuChild(menu, name)) {
      buttons.push_back(button);
      places.push_back(button->GetRect().top);
    }
  }
  std::sort(places.begin(), places.end());
  std::stable_partition(buttons.begin(), buttons.end(), [](const TWindow* button) { return button->IsShown(); });
  for (size_t i = 0; i < buttons.size(); ++i) {
    const int32_t move = places[i] - buttons[i]->GetRect().top;
    buttons[i]->SetPosition(buttons[i]->GetRect().left, places[i]);
    // Its hint, beside it, goes with it.
    if (buttons[i]->IsKindOf(KestraneButton::GetFactory())) {
      auto* button = static_cast<KestraneButton*>(buttons[i]);
      const TPoint hint = button->GetTooltipPoint();
      button->SetTooltipOffset(TPoint{hint.x, hint.y + move});
    }
  }
}

}  // namespace

TMainMenu::TMainMenu() {
  if (lua_State* L = GetWindowScriptState()) {
    bindings_.Add(L, "OnMainMenuButtonLoad", this, &TMainMenu::OnButtonLoad);
    bindings_.Add(L, "OnMainMenuButtonContinue", this, &TMainMenu::OnButtonContinue);
    bindings_.Add(L, "OnMainMenuButtonNew", this, &TMainMenu::OnButtonNew);
    bindings_.Add(L, "OnMainMenuButtonRules", this, &TMainMenu::OnButtonRules);
    bindings_.Add(L, "OnMainMenuButtonOptions", this, &TMainMenu::OnButtonOptions);
  }
  KestraneGame::Instance();
}

TMainMenu::~TMainMenu() { bindings_.RemoveAll(); }

TWindow* TMainMenu::Create() { return new TMainMenu(); }

void TMainMenu::PostInit(TWindowStyle* style) {
  Hide();
  StartAnimation(kMainMenuTickMs, true, true, false);
  TWindow::PostInit(style);
}

void TMainMenu::Show() {
  PlayMusic(kMenuMusic);
  MenuWindow::Show();
  KestraneGame* game = KestraneGame::Instance();
  if (game->GetController()) game->GetController()->Quit();
  // A damaged save too: the load menu is where it is seen and deleted.
  bool any_save = false;
  for (int slot = 1; slot <= KestraneGame::kLastSaveSlot && !any_save; ++slot) {
    any_save = game->GetSlotState(slot) != KestraneGame::SlotState::kEmpty;
  }
  menus::SetShown(menus::AnyMenuChild(this, "btn.load"), any_save);
  CloseUpColumn(this);
  // A folder there but read-only keeps nothing either: said here, before
  // the first save fails.
  const bool lost = GetSettingBool(kUserFolderLostSetting);
  const bool read_only = !lost && IsUserFolderReadOnly();
  menus::SetText(menus::MenuChild<TText>(this, "txt.nodatafolder"),
                 LocalText(read_only ? "menu.main.readonlyfolder" : "menu.main.nodatafolder"));
  menus::SetShown(menus::AnyMenuChild(this, "txt.nodatafolder"), lost || read_only);
  AppServices* app = AppServices::Instance();
  const bool saved = app && app->IsGameSaved();
  if (saved) {
    const KestraneGame::SaveReport& report = game->GetLastSaveReport();
    ShowNotice(report.slot_written && !report.profiles_saved ? "ui.ingame.profilesnotsaved" : "menu.main.saved");
    app->SetGameSaved(false);
  } else {
    menus::SetShown(menus::AnyMenuChild(this, "game_saved"), false);
  }
}

void TMainMenu::ShowNotice(const char* label) {
  menus::SetText(menus::MenuChild<TText>(this, "game_saved_text"), LocalText(label));
  menus::SetShown(menus::AnyMenuChild(this, "game_saved"), true);
  // Its full time from now.
  game_saved_ticks_ = 0;
}

bool TMainMenu::Update() {
  if (!IsShown()) {
    game_saved_ticks_ = 0;
  } else if (game_saved_ticks_ <= kNoticeTicks) {
    ++game_saved_ticks_;
  } else {
    game_saved_ticks_ = 0;
    menus::SetShown(FindChild("game_saved", -1), false);
  }
  return true;
}

void TMainMenu::SwitchToScreen(MenuWindow* (MenuRoot::*getter)()) {
  PlaySound(kOkSound);
  MenuRoot* root = GetMenuRoot();
  SwitchTo(root ? (root->*getter)() : nullptr);
}

void TMainMenu::OnButtonLoad() { SwitchToScreen(&MenuRoot::GetLoadMenu); }

bool TMainMenu::OnButtonContinue() {
  PlaySound(kOkSound);
  KestraneGame* game = KestraneGame::Instance();
  if (game->LoadGame(1)) return true;
  // The slot does not open: the menus stay, and say why.
  const bool damaged = game->GetSlotState(1) == KestraneGame::SlotState::kDamaged;
  ShowNotice(damaged ? "menu.main.damagedcontinue" : "menu.main.nocontinue");
  return false;
}

void TMainMenu::OnButtonNew() { SwitchToScreen(&MenuRoot::GetSetupMenu); }
void TMainMenu::OnButtonRules() { SwitchToScreen(&MenuRoot::GetRulesMenu); }
void TMainMenu::OnButtonOptions() { SwitchToScreen(&MenuRoot::GetOptionsMenu); }
