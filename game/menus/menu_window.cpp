/*
 * Only the hide and show order and the return link live here; GoBack follows that link one step
 * and leaves it in place.
 */
#include "game/menus/menu_window.h"

#include "game/menus/menu_root.h"

void MenuWindow::SwitchTo(MenuWindow* target) {
  Hide();
  if (!target) return;
  // Set before Show, so a screen's own Show can already read it.
  target->return_menu_ = this;
  target->Show();
}

void MenuWindow::GoBack() {
  Hide();
  if (return_menu_) return_menu_->Show();
}

MenuRoot* MenuWindow::GetMenuRoot() const {
  TWindow* parent = GetParent();
  return parent && parent->IsKindOf(MenuRoot::GetFactory()) ? static_cast<MenuRoot*>(parent) : nullptr;
}

MenuWindow* AsMenuWindow(TWindow* window) {
  return window && window->IsKindOf(MenuWindow::GetFactory()) ? static_cast<MenuWindow*>(window) : nullptr;
}
