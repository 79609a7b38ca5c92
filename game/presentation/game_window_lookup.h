#pragma once
// What the game screen's source files share to reach its windows: a bound
// in-game window as a class, the game's tick controller.
#include "engine/windows/window.h"
#include "game/base/typed_child.h"
#include "game/presentation/game_window.h"
#include "game/presentation/kestrane_game.h"

namespace game_window_lookup {

// The bound window of that name as a T, or null.
template <class T>
T* BoundAs(const GameWindow& screen, const char* name) {
  return dynamic_cast<T*>(screen.GetBoundWindow(name));
}

inline TickController* Ticks() { return KestraneGame::Instance()->GetTickController().get(); }

}  // namespace game_window_lookup
