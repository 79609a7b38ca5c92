// The factories through which the board's library provides the game
// screen's board and HUD.
#include <utility>

#include "game/view_interfaces/board_hud_controller_interface.h"
#include "game/view_interfaces/board_view_interface.h"

namespace {
// Both pointers stay null until the matching SetFactory has run, and a Create called before that
// returns null, so registration has to come first.
BoardViewInterface::Factory g_board_factory = nullptr;
BoardHUDControllerInterface::Factory g_hud_factory = nullptr;
}  // namespace

// A later call replaces the earlier factory, and null makes Create return null again. Boards
// already made are not touched.
void BoardViewInterface::SetFactory(Factory factory) { g_board_factory = factory; }

std::unique_ptr<BoardViewInterface> BoardViewInterface::Create(GameModel* model,
                                                              std::shared_ptr<TickController> ticks) {
  // Without a factory, the reference held by ticks is simply released on return.
  return g_board_factory ? g_board_factory(model, std::move(ticks)) : nullptr;
}

void BoardHUDControllerInterface::SetFactory(Factory factory) { g_hud_factory = factory; }

std::shared_ptr<BoardHUDControllerInterface> BoardHUDControllerInterface::Create(TWindow* game_window,
                                                                                 TWindow* district_card) {
  return g_hud_factory ? g_hud_factory(game_window, district_card) : nullptr;
}
