#pragma once
// The game screen's real board for the screen tests: the board's pictures,
// the pop-ups' entity pictures and the tokens from the built assets, and
// the board and its mouse handling installed as the program installs them.
#include <string>

#include "engine/foundation/asset_scan.h"
#include "game/board/board_hud_controller.h"
#include "game/board/board_view.h"

inline void UseRealBoard() {
  for (const char* folder : {"board", "menu", "game_static"}) {
    ScanFolder((std::string(KESTRANE_BUILD_ASSETS_DIR) + "/" + folder).c_str(), (std::string(folder) + "/").c_str());
  }
  BoardView::InstallFactory();
  BoardHUDController::InstallFactory();
}
