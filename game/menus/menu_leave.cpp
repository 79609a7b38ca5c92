/*
 * Leaves a menu screen by popping its parent's modal window or by going back; only the modal path
 * accepts a null screen.
 */
#include "game/menus/menu_leave.h"

#include "engine/windows/window_manager.h"
#include "game/menus/menu_window.h"

namespace menus {

void PopParentModal(TWindow* window) {
  TWindowManager* manager = GetWindowManager();
  TWindow* parent = window ? window->GetParent() : nullptr;
  if (manager && parent) manager->DoPopModal(parent->GetName());
}

void LeaveScreen(MenuWindow* screen, bool in_game) {
  if (in_game) {
    PopParentModal(screen);
  } else {
    screen->GoBack();
  }
}

}  // namespace menus
