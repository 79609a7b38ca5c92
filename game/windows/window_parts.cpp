/*
 * Gives the windows null-tolerant helpers: a missing window or child leads to a null result, a
 * trace line or no action, so callers can pass on what they found without testing it first.
 */
#include "game/windows/window_parts.h"

#include "engine/foundation/trace_log.h"
#include "engine/windows/modal_window.h"
#include "game/base/game_child_window.h"
#include "game/base/game_screen.h"
#include "game/base/log_message.h"

TWindow* BindChild(TWindow* root, const char* owner, const char* name) {
  TWindow* child = root ? root->FindChild(name, -1) : nullptr;
  if (!child) TraceLog("%s: no child \"%s\"\n", owner, name);
  return child;
}

void TraceWrongClass(const char* owner, const char* name) {
  TraceLog("%s: child \"%s\" is of another class\n", owner, name);
}

void SetWindowShown(TWindow* window, bool shown) {
  if (!window) return;
  if (shown) {
    window->Show();
  } else {
    window->Hide();
  }
}

GameScreen* FindGameScreen(TWindow* window) {
  TModalWindow* modal = window ? window->GetModalParent() : nullptr;
  // The search starts at the modal parent, not at the window itself, so siblings are found too. A
  // null result passes through the cast below.
  TWindow* found = modal ? modal->FindChild(GameChildWindow::kGameScreenName, -1) : nullptr;
  return dynamic_cast<GameScreen*>(found);
}

TString MoneyLabel(int32_t thousands) { return LocalText("common.money", MoneyText(thousands)); }
