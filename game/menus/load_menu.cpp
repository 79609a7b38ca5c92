/*
 * The front end's list of save slots, driven by script functions bound to this object. Choosing a
 * slot records it as the application's current save slot and switches to a confirmation screen,
 * which reads the slot from there; nothing is loaded or deleted here.
 */
#include "game/menus/load_menu.h"

#include "engine/windows/window_script.h"
#include "game/base/app_services.h"
#include "game/base/sound_bank.h"
#include "game/menus/menu_root.h"
#include "game/menus/slot_rows.h"
#include "game/presentation/kestrane_game.h"

LoadMenu::LoadMenu() {
  if (lua_State* L = GetWindowScriptState()) {
    bindings_.Add(L, "OnLoadMenuBtnSaveSlot", this, &LoadMenu::OnSaveSlot);
    bindings_.Add(L, "OnLoadMenuButtonDelete", this, &LoadMenu::OnDelete);
    bindings_.Add(L, "OnLoadMenuButtonCancel", this, &LoadMenu::OnCancel);
  }
}

LoadMenu::~LoadMenu() { bindings_.RemoveAll(); }

TWindow* LoadMenu::Create() { return new LoadMenu(); }

void LoadMenu::PostInit(TWindowStyle* style) {
  TWindow::PostInit(style);
  // The screen starts hidden; its rows are filled at each Show, so they follow saves and deletions
  // made in between.
  Hide();
}

void LoadMenu::Show() {
  MenuWindow::Show();
  RefreshSlots();
}

void LoadMenu::RefreshSlots() { menus::RefreshSlotRows(this, menus::SlotRowsKind::kLoad); }

bool LoadMenu::OnSaveSlot(int index) {
  if (!menus::IsSlotIndex(index)) return false;
  KestraneGame* game = KestraneGame::Instance();
  // A running game is ended before the load confirmation opens, as that screen may load the chosen
  // slot into the game.
  if (game->GetController()) game->GetController()->Quit();
  // Indices count from 0 and slots from 1: index 0 is slot 1. The slot must be set before the
  // switch, because the confirmation's Show reads it.
  if (AppServices* app = AppServices::Instance()) app->SetCurrentSaveSlot(index + 1);
  MenuRoot* root = GetMenuRoot();
  SwitchTo(root ? root->GetLoadConfirmMenu() : nullptr);
  return true;
}

bool LoadMenu::OnDelete(int index) {
  if (!menus::IsSlotIndex(index)) return false;
  if (AppServices* app = AppServices::Instance()) app->SetCurrentSaveSlot(index + 1);
  MenuRoot* root = GetMenuRoot();
  SwitchTo(root ? root->GetLoadDeleteConfirmMenu() : nullptr);
  return true;
}

void LoadMenu::OnCancel() {
  PlaySound(kCancelSound);
  MenuRoot* root = GetMenuRoot();
  SwitchTo(root ? root->GetMainMenu() : nullptr);
}
