/*
 * Saves the running game into a slot, either at once when the screen opens or when the player
 * picks a row. PostInit tries the game's current slot and, on success, closes the screen and goes
 * to the main menu. In its other cases it lists the slots and leaves the rest to the script
 * functions. A failed save keeps the screen open with the problem line showing.
 */
#include "game/menus/save_menu.h"

#include "engine/foundation/trace_log.h"
#include "engine/windows/text.h"
#include "engine/windows/window_script.h"
#include "game/base/app_services.h"
#include "game/base/sound_bank.h"
#include "game/menus/menu_leave.h"
#include "game/menus/menu_lookup.h"
#include "game/menus/slot_rows.h"
#include "game/presentation/game_window.h"
#include "game/presentation/kestrane_game.h"

namespace {

void SetGameSaved() {
  if (AppServices* app = AppServices::Instance()) app->SetGameSaved(true);
}

}  // namespace

SaveMenu::SaveMenu() {
  if (lua_State* L = GetWindowScriptState()) {
    bindings_.Add(L, "OnSaveMenuBtnSaveSlot", this, &SaveMenu::OnSaveSlot);
    bindings_.Add(L, "OnSaveMenuButtonDelete", this, &SaveMenu::OnDelete);
    bindings_.Add(L, "OnSaveMenuButtonCancel", this, &SaveMenu::OnCancel);
    bindings_.Add(L, "CheckForSaveSlotOverWrite", this, &SaveMenu::IsSlotTaken);
    bindings_.Add(L, "SetConfirmSlot", this, &SaveMenu::SetConfirmSlot);
  }
}

SaveMenu::~SaveMenu() { bindings_.RemoveAll(); }

TWindow* SaveMenu::Create() { return new SaveMenu(); }

void SaveMenu::RefreshSlots() { menus::RefreshSlotRows(this, menus::SlotRowsKind::kSave); }

void SaveMenu::PostInit(TWindowStyle* style) {
  TWindow::PostInit(style);
  // Hidden first, so that the line appears only on the paths below that report a problem.
  ShowProblem(false);
  KestraneGame* game = KestraneGame::Instance();
  const int slot = game->GetCurrentSlot();
  if (slot == KestraneGame::kNewGameSlot) {
    RefreshSlots();
    return;
  }
  // Another copy of the program may have saved its own game there since:
  // the slots are listed, and saving over it is asked as for any full slot.
  if (!game->HoldsOwnGame(slot)) {
    RefreshSlots();
    ShowProblem(true, "menu.save.slotchanged", TString::Format("%d", slot));
    return;
  }
  if (!game->SaveGame(slot)) {
    TraceLog("ERROR: the game could not be saved into slot %d\n", slot);
    RefreshSlots();
    ShowProblem(true);
    return;
  }
  SetGameSaved();
  menus::PopParentModal(this);
  if (GameWindow* screen = GameWindow::GetCurrent()) screen->GoMainMenu();
}

bool SaveMenu::OnSaveSlot(int index) {
  if (!menus::IsSlotIndex(index)) return false;
  // The saved sound is the game object's, on success only.
  KestraneGame::SaveReport report;
  // Rows count from 0 and slots from 1, so row 2 saves into slot 3.
  const bool saved = KestraneGame::Instance()->SaveGame(index + 1, &report);
  // The rows are refreshed before the result is tested, so they are up to date after a failed save
  // too.
  RefreshSlots();
  if (!saved) {
    TraceLog("ERROR: the game could not be saved into slot %d\n", index + 1);
    ShowProblem(true);
    return false;
  }
  // Nothing after the pop uses a member of this menu: the report is a local, and the rest goes
  // through statics.
  menus::PopParentModal(this);
  SetGameSaved();
  // The game itself is saved at this point; the notice about the profiles goes to the game screen
  // because this menu has just been popped.
  if (!report.profiles_saved) {
    if (GameWindow* screen = GameWindow::GetCurrent()) {
      screen->GetSaveNotice().Show(LocalText("ui.ingame.profilesnotsaved"));
    }
  }
  return true;
}

void SaveMenu::ShowProblem(bool shown, const char* label, const TString& slot) {
  TText* problem = menus::MenuChild<TText>(this, kProblemText);
  // The text is set before the line is shown; when hiding, label and slot are ignored.
  if (shown) menus::SetText(problem, LocalText(label, slot));
  menus::SetShown(problem, shown);
}

bool SaveMenu::OnDelete(int index) {
  if (!menus::IsSlotIndex(index)) return false;
  PlaySound(kDeletedSound);
  menus::DeleteSaveSlot(index + 1);
  RefreshSlots();
  return true;
}

void SaveMenu::OnCancel() { PlaySound(kCancelSound); }

bool SaveMenu::IsSlotTaken(int index) {
  // A damaged save is asked about too: it may be someone's game.
  return menus::IsSlotIndex(index) &&
         KestraneGame::Instance()->GetSlotState(index + 1) != KestraneGame::SlotState::kEmpty;
}

void SaveMenu::SetConfirmSlot(int index) {
  if (!menus::IsSlotIndex(index)) return;
  // Stored as a slot number, not a row index: row 0 is kept as slot 1.
  if (AppServices* app = AppServices::Instance()) app->SetCurrentSaveSlot(index + 1);
}
