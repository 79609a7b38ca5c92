/*
 * One screen class confirms loading, deleting or overwriting a save slot, the mode coming from its
 * layout style. Show takes the application's current slot, summarises the saved game in one panel
 * per player and words the question. A screen that loads into the game does the real load already
 * in Show, so accepting only goes on with it and cancelling has to quit it. Other screens read the
 * slot into a temporary model. The script handlers find the front-end screen by its name instead
 * of acting on their own object.
 */
#include "game/menus/load_save_confirm_menu.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "engine/windows/text.h"
#include "engine/windows/window_script.h"
#include "engine/windows/window_style.h"
#include "game/base/app_services.h"
#include "game/base/shown_name.h"
#include "game/base/sound_bank.h"
#include "game/menus/menu_lookup.h"
#include "game/menus/menu_root.h"
#include "game/menus/menu_summary.h"
#include "game/menus/slot_rows.h"
#include "game/presentation/kestrane_game.h"
#include "game/presentation/save_files.h"
#include "game/rules/game_model.h"
#include "game/rules/money_text.h"
#include "game/rules/player.h"
#include "game/windows/fitted_name.h"
#include "gen_src/PlayerData.pb.h"

namespace {

// Name patterns of the windows that ClearPanels hides; %d is the panel number, counted from 1.
constexpr const char* kConfirmPanelWindows[] = {"playername_%d", "cash_%d",   "networth_%d",
                                                "card_shadow_%d", "avatar_%d", "player_color_%d"};
constexpr const char* kLoadConfirmName = "loadconfirmmenu";
constexpr const char* kDeleteConfirmName = "loaddeleteconfirmmenu";

void QuitRunningGame() {
  KestraneGame* game = KestraneGame::Instance();
  if (game->GetController()) game->GetController()->Quit();
}

TString MoneyLine(const char* label, int32_t thousands) {
  return TString::Format("%s: %s", LocalText(label).CStr(), FormatMoney(thousands).c_str());
}

// Another copy of the program sharing the user folder may have saved its
// own game into this game's slot since: then the slot is not this game's.
const char* OverwriteQuestion(const KestraneGame& game, int slot) {
  // A slot other than this game's own gets the plain question. For the own slot the wording
  // depends on whether it still holds this game.
  if (slot != game.GetOwnSlot()) return "ui.overwrite.confirmation";
  return game.HoldsOwnGame(slot) ? "ui.overwrite.confirmation.previous" : "ui.overwrite.confirmation.replaced";
}

}  // namespace

LoadSaveConfirmMenu::LoadSaveConfirmMenu() {
  if (lua_State* L = GetWindowScriptState()) {
    bindings_.Add(L, "OnLoadConfirmAccept", this, &LoadSaveConfirmMenu::OnLoadConfirmAccept);
    bindings_.Add(L, "OnLoadConfirmCancel", this, &LoadSaveConfirmMenu::OnLoadConfirmCancel);
    bindings_.Add(L, "OnLoadDeleteAccept", this, &LoadSaveConfirmMenu::OnLoadDeleteAccept);
    bindings_.Add(L, "OnLoadDeleteConfirmCancel", this, &LoadSaveConfirmMenu::OnLoadDeleteConfirmCancel);
    bindings_.Add(L, "SetConfirmSlot", this, &LoadSaveConfirmMenu::SetConfirmSlot);
  }
}

LoadSaveConfirmMenu::~LoadSaveConfirmMenu() { bindings_.RemoveAll(); }

TWindow* LoadSaveConfirmMenu::Create() { return new LoadSaveConfirmMenu(); }

void LoadSaveConfirmMenu::PostInit(TWindowStyle* style) {
  const int mode = style->GetInt("mode", kLoadMode);
  // Any mode other than load or delete counts as overwrite.
  mode_ = mode == kLoadMode || mode == kDeleteMode ? mode : kOverwriteMode;
  in_game_ = style->GetBool("ingame", false);
  // Showing such a screen would load the slot at once, so it stays hidden until it is opened. The
  // others fill themselves here.
  if (LoadsIntoGame()) {
    Hide();
  } else {
    Show();
  }
}

void LoadSaveConfirmMenu::ClearPanels() {
  for (int panel = 1; panel <= menus::kSummaryPanels; ++panel) {
    menus::HidePanel(this, panel, kConfirmPanelWindows, static_cast<int>(std::size(kConfirmPanelWindows)));
  }
}

// Expects cleared panels: seats beyond the player count, or without a player, are simply not
// touched and so stay hidden. Seat 0 goes to panel 1, seat 1 to panel 2.
void LoadSaveConfirmMenu::FillPanels(const GameModel& model) {
  const int players = std::min(model.GetPlayerCount(), menus::kSummaryPanels);
  for (int seat = 0; seat < players; ++seat) {
    const Player* player = model.GetPlayer(seat);
    if (!player) continue;
    const int panel = seat + 1;
    menus::ShowOwnedDistricts(this, panel, *player);
    // The name plate has room for one line: a long name is cut, not broken.
    TText* name = menus::MenuChild<TText>(this, TString::Format("playername_%d", panel));
    SetFittedName(name, SeatName(*player));
    menus::SetShown(name, true);
    const struct {
      const char* format;
      TString label;
    } lines[] = {
        {"cash_%d", MoneyLine("currentcash", player->GetMoney())},
        {"networth_%d", MoneyLine("networth", player->GetWorth())},
    };
    for (const auto& line : lines) {
      TText* text = menus::MenuChild<TText>(this, TString::Format(line.format, panel));
      menus::SetText(text, line.label);
      menus::SetShown(text, true);
    }
    menus::ShowPanelImages(this, panel, seat, static_cast<int>(player->GetData()->mover_type()));
  }
}

void LoadSaveConfirmMenu::Show() {
  AppServices* app = AppServices::Instance();
  // Without application services the slot is 0, which lies outside the valid range and so gives no
  // summary and no damage check.
  confirm_slot_ = app ? app->GetCurrentSaveSlot() : 0;
  // Panels of the slot shown before must go first, since the new save may have fewer players or
  // not be readable at all.
  ClearPanels();
  KestraneGame* game = KestraneGame::Instance();
  const bool in_range = confirm_slot_ >= 1 && confirm_slot_ <= menus::kSaveSlots;
  if (LoadsIntoGame()) {
    const bool loaded = game->LoadGame(confirm_slot_);
    const GameModel* model = game->GetController() ? game->GetController()->GetModel() : nullptr;
    // The model counts only after a successful load; otherwise a game still held by the controller
    // could be shown as this slot's.
    if (loaded && model) FillPanels(*model);
  } else {
    // Read aside, the running game untouched (its random stream too).
    std::unique_ptr<GameModel> model = in_range ? game->ReadSlotGame(confirm_slot_) : nullptr;
    if (model) FillPanels(*model);
  }
  // A damaged save shows no panels: the line alone says what goes.
  const bool damaged = in_range && game->GetSlotState(confirm_slot_) == KestraneGame::SlotState::kDamaged;
  // The load mode has no question line to set; the other two name their own text window.
  if (mode_ == kDeleteMode) {
    menus::SetText(menus::MenuChild<TText>(this, "confirm.slot"),
                   LocalText(damaged ? "menu.confirm.delete.damaged" : "menu.confirm.delete.slot",
                             TString::Format("%d", confirm_slot_)));
  } else if (mode_ == kOverwriteMode) {
    menus::SetText(menus::MenuChild<TText>(this, "overwrite.text"),
                   LocalText(damaged ? "ui.overwrite.confirmation.damaged" : OverwriteQuestion(*game, confirm_slot_)));
  }
  MenuWindow::Show();
}

// Each object of this class binds the same script names, so the one a handler runs on need not be
// the one on screen. The lookup by name finds the right one, and the class check guards the cast.
LoadSaveConfirmMenu* LoadSaveConfirmMenu::FrontEndScreen(const char* screen_name) {
  MenuRoot* root = MenuRoot::Current();
  TWindow* screen = root ? root->FindChild(screen_name, -1) : nullptr;
  return screen && screen->IsKindOf(GetFactory()) ? static_cast<LoadSaveConfirmMenu*>(screen) : nullptr;
}

void LoadSaveConfirmMenu::ReturnToLoadMenu(const char* screen_name) {
  LoadSaveConfirmMenu* screen = FrontEndScreen(screen_name);
  if (!screen) return;
  MenuRoot* root = screen->GetMenuRoot();
  // The switch starts from the screen that was found, not from the object whose handler ran.
  screen->SwitchTo(root ? root->GetLoadMenu() : nullptr);
}

bool LoadSaveConfirmMenu::OnLoadConfirmAccept() {
  PlaySound(kOkSound);
  KestraneGame* game = KestraneGame::Instance();
  // Show has already tried to load the slot. A model means there is a game to go on with, and the
  // script gets true; without one the player returns to the slot list.
  if (game->GetController() && game->GetController()->GetModel()) return true;
  ReturnToLoadMenu(kLoadConfirmName);
  return false;
}

void LoadSaveConfirmMenu::OnLoadConfirmCancel() {
  PlaySound(kCancelSound);
  // The game was loaded when the screen opened, so refusing it means ending it.
  QuitRunningGame();
  ReturnToLoadMenu(kLoadConfirmName);
}

void LoadSaveConfirmMenu::OnLoadDeleteAccept() {
  PlaySound(kDeletedSound);
  if (LoadSaveConfirmMenu* screen = FrontEndScreen(kDeleteConfirmName)) {
    // The slot deleted is the one this screen took when it was last shown, not whatever the
    // current slot is by now. If the screen is not found, nothing is deleted.
    menus::DeleteSaveSlot(screen->GetConfirmSlot());
  }
  ReturnToLoadMenu(kDeleteConfirmName);
}

void LoadSaveConfirmMenu::OnLoadDeleteConfirmCancel() {
  PlaySound(kCancelSound);
  QuitRunningGame();
  ReturnToLoadMenu(kDeleteConfirmName);
}

// Takes an index from 0, so index 4 sets slot 5. It changes only the application's current slot; a
// screen takes it over at its next Show, so this call must come before that.
void LoadSaveConfirmMenu::SetConfirmSlot(int index) {
  if (!menus::IsSlotIndex(index)) return;
  if (AppServices* app = AppServices::Instance()) app->SetCurrentSaveSlot(index + 1);
}
