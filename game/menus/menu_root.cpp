/*
 * Builds the top of the menu tree and decides which screen the player sees first. The window types
 * have to be registered before a layout can create them by name; PostInit then looks among the
 * finished children for the first screen and the tooltip, and starts the tick that drives redraw
 * and the entity clock. Other menus reach their neighbours through the getters, which search the
 * tree by instance name.
 */
#include "game/menus/menu_root.h"

#include "engine/windows/window_manager.h"
#include "entity/time_context.h"
#include "game/base/kestrane_button.h"
#include "game/base/tooltip_window.h"
#include "game/menus/computer_profile_menu.h"
#include "game/menus/load_menu.h"
#include "game/menus/load_save_confirm_menu.h"
#include "game/menus/main_menu.h"
#include "game/menus/menu_window.h"
#include "game/menus/options_menu.h"
#include "game/menus/player_profile_menu.h"
#include "game/menus/results_menu.h"
#include "game/menus/rules_menu.h"
#include "game/menus/save_menu.h"
#include "game/menus/setup_drop_downs.h"
#include "game/menus/setup_menu.h"
#include "game/menus/strategy_drop_down.h"
#include "game/presentation/kestrane_game.h"

namespace {

constexpr int32_t kTickMs = 16;

// Not an owner: the constructor sets it and the destructor clears it, so it doesn't outlive the
// root it points to.
MenuRoot* g_current_root = nullptr;

}  // namespace

MenuRoot::MenuRoot() { g_current_root = this; }

MenuRoot::~MenuRoot() {
  // A newer root may already have taken over; the older one's destruction must then leave the
  // pointer alone.
  if (g_current_root == this) g_current_root = nullptr;
}

MenuRoot* MenuRoot::Current() { return g_current_root; }

TWindow* MenuRoot::Create() { return new MenuRoot(); }

void MenuRoot::RegisterMenuTypes() {
  TWindowManager* manager = GetWindowManager();
  if (!manager) return;
  // The first argument is the type name, not the instance name GetScreen looks for: "MainMenu"
  // here, "mainmenu" there.
  manager->RegisterWindowType("MenuRoot", MenuRoot::GetFactory());
  manager->RegisterWindowType("MainMenu", TMainMenu::GetFactory());
  manager->RegisterWindowType("LoadMenu", LoadMenu::GetFactory());
  manager->RegisterWindowType("SaveMenu", SaveMenu::GetFactory());
  manager->RegisterWindowType("SetupMenu", SetupMenu::GetFactory());
  manager->RegisterWindowType("PlayerProfileMenu", PlayerProfileMenu::GetFactory());
  manager->RegisterWindowType("ComputerProfileMenu", ComputerProfileMenu::GetFactory());
  manager->RegisterWindowType("StrategyDropDown", StrategyDropDown::GetFactory());
  manager->RegisterWindowType("ProfileSelectionDropDown", ProfileSelectionDropDown::GetFactory());
  manager->RegisterWindowType("AvatarSelectionDropDown", AvatarSelectionDropDown::GetFactory());
  manager->RegisterWindowType("RulesMenu", TRulesMenu::GetFactory());
  manager->RegisterWindowType("OptionsMenu", TOptionsMenu::GetFactory());
  manager->RegisterWindowType("ResultsMenu", TResultsMenu::GetFactory());
  manager->RegisterWindowType("LoadSaveConfirmMenu", LoadSaveConfirmMenu::GetFactory());
}

void MenuRoot::PostInit(TWindowStyle* style) {
  // A stopped controller that still holds its game: the game ended. One
  // without a game was stopped by a menu (a quit, a failed load).
  const QMGameController* controller = KestraneGame::Instance()->GetController();
  // Worked out before any screen shows, because TMainMenu::Show quits the controller.
  const bool ended = controller && controller->GetRunState() == kRunStopped && controller->GetModel();
  if (MenuWindow* first = GetScreen(ended ? "resultsmenu" : "mainmenu")) first->Show();
  TooltipWindow::SetBackgroundColor(0.5f, 0.5f, 0.5f, 1.0f);
  TWindow* tooltip = FindChild("tooltip", -1);
  // A missing tooltip, or one of another class, passes null on, so the cast is made only after the
  // class test.
  KestraneButton::SetTooltipWindow(tooltip && tooltip->IsKindOf(TooltipWindow::GetFactory())
                                       ? static_cast<TooltipWindow*>(tooltip)
                                       : nullptr);
  StartAnimation(kTickMs, true, true, false);
  TWindow::PostInit(style);
}

bool MenuRoot::Update() {
  // Only the redraw needs a window manager; the clock ticks without one too.
  if (TWindowManager* manager = GetWindowManager()) manager->Invalidate();
  KVTimeContext::Instance()->Tick();
  return true;
}

// Searches at each call and keeps no pointer; callers must expect null.
MenuWindow* MenuRoot::GetScreen(const char* name) { return AsMenuWindow(FindChild(name, -1)); }

// These getters share one signature because TMainMenu::SwitchToScreen takes them as member
// pointers.
MenuWindow* MenuRoot::GetMainMenu() { return GetScreen("mainmenu"); }
MenuWindow* MenuRoot::GetLoadMenu() { return GetScreen("loadmenu"); }
MenuWindow* MenuRoot::GetSetupMenu() { return GetScreen("setupmenu"); }
MenuWindow* MenuRoot::GetPlayerProfileMenu() { return GetScreen("playerprofilemenu"); }
MenuWindow* MenuRoot::GetComputerProfileMenu() { return GetScreen("computerprofilemenu"); }
MenuWindow* MenuRoot::GetRulesMenu() { return GetScreen("rulesmenu"); }
MenuWindow* MenuRoot::GetOptionsMenu() { return GetScreen("optionsmenu"); }
MenuWindow* MenuRoot::GetLoadConfirmMenu() { return GetScreen("loadconfirmmenu"); }
MenuWindow* MenuRoot::GetLoadDeleteConfirmMenu() { return GetScreen("loaddeleteconfirmmenu"); }
