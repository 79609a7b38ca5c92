#pragma once
// The window types of the in-game windows that the game screen's layout
// builds, with the shell's game button and hint window its buttons use, for
// a window manager or a window script (the program registers them in its
// own fixed order; tests use this).
#include "game/presentation/base/kestrane_button.h"
#include "game/presentation/base/tooltip_window.h"
#include "game/windows/action_bar_view.h"
#include "game/windows/player_panel.h"
#include "game/windows/player_view2.h"

template <class Registry>
void RegisterInGameWindowTypes(Registry* registry) {
  registry->RegisterWindowType("ActionBarView", ActionBarView::GetFactory());
  registry->RegisterWindowType("PlayerView", PlayerView2::GetFactory());
  registry->RegisterWindowType("PlayerPanel", PlayerPanel::GetFactory());
  registry->RegisterWindowType("Tooltip", TooltipWindow::GetFactory());
  registry->RegisterWindowType("KestraneButton", KestraneButton::GetFactory());
}
