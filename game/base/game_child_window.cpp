/*
 * Looks up the game screen before TWindow::Init runs; without a modal parent, or when the window
 * found is another class, the pointer is null.
 */
#include "game/base/game_child_window.h"

#include "engine/windows/modal_window.h"
#include "game/base/game_screen.h"

TWindow* GameChildWindow::Create() { return new GameChildWindow(); }

void GameChildWindow::Init(TWindowStyle* style) {
  TModalWindow* modal = GetModalParent();
  TWindow* found = modal ? modal->FindChild(kGameScreenName, -1) : nullptr;
  game_screen_ = dynamic_cast<GameScreen*>(found);
  TWindow::Init(style);
}
