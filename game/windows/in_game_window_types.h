#pragma once
// The window types of the in-game windows that the game screen's layout
// builds, for a window manager or a window script (the program registers
// them in its own fixed order; tests use this).
#include "game/windows/action_bar_view.h"
#include "game/windows/deal/deal_dialog.h"
#include "game/windows/deal/deal_interface_window.h"
#include "game/windows/player_panel.h"
#include "game/windows/player_view2.h"

template <class Registry>
void RegisterInGameWindowTypes(Registry* registry) {
  registry->RegisterWindowType("ActionBarView", ActionBarView::GetFactory());
  registry->RegisterWindowType("PlayerView", PlayerView2::GetFactory());
  registry->RegisterWindowType("PlayerPanel", PlayerPanel::GetFactory());
  registry->RegisterWindowType("DealInterface", DealInterfaceWindow::GetFactory());
  registry->RegisterWindowType("DealDialog", DealDialog::GetFactory());
}
