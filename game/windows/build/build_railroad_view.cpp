/*
 * Shows and hides a small count panel, and each change also switches the greyed railroad button on
 * the game screen's action bar, so that panel and bar agree.
 */
#include "game/windows/build/build_railroad_view.h"

#include "game/base/game_screen.h"
#include "game/view_interfaces/action_bar_view_interface.h"
#include "game/windows/build/panel_texts.h"
#include "game/windows/window_parts.h"

TWindow* BuildRailroadView::Create() { return new BuildRailroadView(); }

void BuildRailroadView::PostInit(TWindowStyle* style) {
  (void)style;
  count_text_ = BindPanelText(this, "BuildRailroadView", kCountText);
  Hide();
}

void BuildRailroadView::Show(int count) {
  // Qualified, since the Show(int) declared here hides the base's Show() from plain lookup.
  TWindow::Show();
  ShowRailroadDisabled(true);
  shown_ = true;
  SetPanelText(count_text_, SpacedCountText(count));
}

void BuildRailroadView::Hide() {
  TWindow::Hide();
  shown_ = false;
  ShowRailroadDisabled(false);
}

void BuildRailroadView::ShowRailroadDisabled(bool shown) {
  GameScreen* screen = FindGameScreen(this);
  if (ActionBarViewInterface* bar = screen ? screen->GetActionBar() : nullptr) bar->ShowRailroadDisabled(shown);
}
