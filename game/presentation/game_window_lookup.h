#pragma once
// What the game screen's source files share to reach its windows: a child
// of a window as its class, a bound in-game window as a class, the game's
// tick controller.
#include "engine/windows/window.h"
#include "game/presentation/game_window.h"
#include "game/presentation/kestrane_game.h"

namespace game_window_lookup {

// The descendant of that name when it is of class T, else null.
template <class T>
T* FindTyped(TWindow* root, const char* name) {
  TWindow* window = root->FindChild(name, -1);
  return window && window->IsKindOf(T::GetFactory()) ? static_cast<T*>(window) : nullptr;
}

// The bound window of that name as a T, or null.
template <class T>
T* BoundAs(const GameWindow& screen, const char* name) {
  return dynamic_cast<T*>(screen.GetBoundWindow(name));
}

inline TickController* Ticks() { return KestraneGame::Instance()->GetTickController().get(); }

}  // namespace game_window_lookup
