/*
 * Turns button presses into a one-bit code that waits in pressed_ until a presenter takes it. The
 * script functions go through Press, which hides the button and sets its bit. Build has one window
 * per level, and level_ picks the one that showing, hiding and position queries act on. The greyed
 * looks are worked out afresh from the level, the covered slots and the railroad flag whenever one
 * of these changes. Showing or hiding a button or the top bar drops a press not yet taken.
 */
#include "game/windows/action_bar_view.h"

#include "engine/foundation/trace_log.h"
#include "engine/windows/window_script.h"
#include "game/base/game_screen.h"
#include "game/base/sound_bank.h"
#include "game/view_interfaces/board_zoom.h"
#include "game/windows/window_parts.h"

namespace {

// A child the layout lacks is traced; the bar then leaves it alone.
TWindow* FindBarChild(TWindow* bar, const char* name) { return name ? BindChild(bar, "ActionBarView", name) : nullptr; }

}  // namespace

ActionBarView::ActionBarView() {
  // Without a script state nothing is registered, and the layout's buttons then cannot reach these
  // methods.
  if (lua_State* L = GetWindowScriptState()) {
    bindings_.Add(L, "OnActionBarButtonBankrupt", this, &ActionBarView::OnBankrupt);
    bindings_.Add(L, "OnActionBarButtonClearHazard", this, &ActionBarView::OnClearHazard);
    bindings_.Add(L, "OnActionBarButtonMortgage", this, &ActionBarView::OnMortgage);
    bindings_.Add(L, "OnActionBarButtonRailroad", this, &ActionBarView::OnRailroad);
    bindings_.Add(L, "OnActionBarButtonDeal", this, &ActionBarView::OnDeal);
    bindings_.Add(L, "OnActionBarButtonDiceRoll", this, &ActionBarView::OnDiceRoll);
    bindings_.Add(L, "OnActionBarButtonBuild", this, &ActionBarView::OnBuild);
    bindings_.Add(L, "OnActionBarButtonBuildSpecial", this, &ActionBarView::OnBuildSpecial);
    bindings_.Add(L, "OnActionBarButtonDone", this, &ActionBarView::OnDone);
    bindings_.Add(L, "OnActionBarButtonEndIntervention", this, &ActionBarView::OnEndIntervention);
    bindings_.Add(L, "OnActionBarButtonZoom", this, &ActionBarView::OnZoom);
  }
}

ActionBarView::~ActionBarView() = default;

TWindow* ActionBarView::Create() { return new ActionBarView(); }

void ActionBarView::PostInit(TWindowStyle* style) {
  for (int i = 0; i < kButtonCount; ++i) buttons_[i] = FindBarChild(this, kButtonNames[i]);
  for (int i = 0; i < kLevelCount; ++i) {
    build_buttons_[i] = FindBarChild(this, kBuildNames[i]);
    disabled_images_[i] = FindBarChild(this, kDisabledNames[i]);
  }
  top_bar_ = FindBarChild(this, kTopBarName);
  railroad_disabled_ = FindBarChild(this, kRailroadDisabledName);
  // Levels 2 to 4 must be hidden here: at level 0, HideBuildButton reaches only the windows of
  // levels 0 and 1.
  for (int i = 1; i < kLevelCount; ++i) SetWindowShown(build_buttons_[i], false);
  SetBuildLevel(0);
  // Has to follow SetBuildLevel, which shows the build button again if the layout had it shown.
  HideAllButtons();
  Hide();
  GameChildWindow::PostInit(style);
}

TWindow* ActionBarView::ButtonWindow(int button, const char* operation) const {
  TWindow* window = button >= 0 && button < kButtonCount ? buttons_[static_cast<size_t>(button)] : nullptr;
  // The build number stands for whichever window fits the level: button 7 at level 3 gives
  // "Btn_ActionBar_Build_TU2".
  if (button == kBuildButton) window = build_buttons_[static_cast<size_t>(level_)];
  if (!window) TraceLog("ActionBarView::%s: no window for button %d\n", operation, button);
  return window;
}

void ActionBarView::ShowButton(int button) {
  pressed_ = 0;
  SetWindowShown(ButtonWindow(button, "ShowButton"), true);
}

void ActionBarView::HideBuildButton() {
  SetWindowShown(build_buttons_[static_cast<size_t>(level_)], false);
  if (level_ == 0) SetWindowShown(build_buttons_[1], false);
}

void ActionBarView::HideButton(int button) {
  pressed_ = 0;
  if (button == kBuildButton) {
    HideBuildButton();
    return;
  }
  SetWindowShown(ButtonWindow(button, "HideButton"), false);
}

void ActionBarView::HideAllButtons() {
  // These are the ten numbers that have windows; 0, 9 and 11 would only be traced.
  for (int button : {1, 7, 8, 2, 5, 6, 10, 3, 4, 12}) HideButton(button);
}

uint32_t ActionBarView::TakePressedAction() {
  // Reading clears the code, so one press is reported once. Zero means no press: the dice roll,
  // button 6, reads as 64.
  const uint32_t code = pressed_;
  pressed_ = 0;
  return code;
}

void ActionBarView::SetBuildLevel(int level) {
  if (level < 0 || level >= kLevelCount) {
    TraceLog("ActionBarView::SetBuildLevel: level %d refused\n", level);
    return;
  }
  TWindow* old_button = build_buttons_[static_cast<size_t>(level_)];
  // Read before HideBuildButton hides the old window, so the new level's button appears only if
  // the old one was up. Going from 0 to 3 with the button shown hides window 0 and shows window 3.
  const bool was_shown = old_button && old_button->IsShown();
  HideBuildButton();
  pressed_ = 0;
  level_ = level;
  if (was_shown) SetWindowShown(build_buttons_[static_cast<size_t>(level_)], true);
  ShowGreyedLooks();
}

void ActionBarView::ShowGreyedLooks() {
  const bool build_covered = (covered_slots_ & (1u << kBuildButton)) != 0;
  // At most one level's greyed look is up, whether or not the live button is shown too.
  for (int i = 0; i < kLevelCount; ++i) SetWindowShown(disabled_images_[i], i == level_ && !build_covered);
  SetWindowShown(railroad_disabled_, railroad_greyed_ && (covered_slots_ & (1u << kRailroadButton)) == 0);
}

void ActionBarView::CoverSlot(int button, bool covered) {
  if (button != kBuildButton && button != kRailroadButton) return;
  if (covered) {
    // Each button has its own bit, 128 for build and 16 for the railroad, so covering one slot
    // leaves the other alone.
    covered_slots_ |= 1u << button;
  } else {
    covered_slots_ &= ~(1u << button);
  }
  ShowGreyedLooks();
}

void ActionBarView::OnZoom() {
  GameScreen* screen = GetGameScreen();
  BoardZoom* zoom = screen ? screen->GetZoomControl() : nullptr;
  if (!zoom) return;
  // A board still zooming out counts as out, so a press then turns it back in; in the other states
  // a press zooms out.
  if (zoom->GetState() == BoardZoom::kIdle || zoom->GetState() == BoardZoom::kZoomingOut) {
    zoom->ZoomToPoint(BoardZoom::kScreenCentre);
  } else {
    zoom->ZoomOut();
  }
}

void ActionBarView::ShowRailroadDisabled(bool shown) {
  // Kept as asked even while the slot is covered, so that uncovering it brings the look back.
  railroad_greyed_ = shown;
  ShowGreyedLooks();
}

TPoint ActionBarView::GetButtonPosition(int button) const {
  TWindow* window = ButtonWindow(button, "GetButtonPosition");
  if (!window) return TPoint();
  const TRect rect = window->GetScreenRect();
  return TPoint{rect.left, rect.top};
}

void ActionBarView::HideTopBar() {
  pressed_ = 0;
  SetWindowShown(top_bar_, false);
}

void ActionBarView::ShowTopBar() {
  pressed_ = 0;
  SetWindowShown(top_bar_, true);
}

void ActionBarView::OnBankrupt() {
  PlaySound(kBankruptSound);
  Press(1);
}

void ActionBarView::Press(int button) {
  // HideButton clears pressed_, so the bit must be set after it or the press would be lost.
  HideButton(button);
  pressed_ = 1u << button;
}
