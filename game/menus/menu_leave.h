#pragma once
// How the screens that also serve the running game leave: the in-game
// variant is the content of a modal window and pops it (the modal window
// has the name of the screen's parent); the front-end variant goes back.
class MenuWindow;
class TWindow;

namespace menus {

// Pops the modal window named like the window's parent; nothing without
// a parent or a window manager.
void PopParentModal(TWindow* window);
void LeaveScreen(MenuWindow* screen, bool in_game);

}  // namespace menus
