// The mortgage panel on the shipped screen with the real board, for two to
// four players: the player picks the districts to mortgage on the board
// around the panel, so no cell of any district lies under it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/rect.h"
#include "engine/windows/window.h"
#include "game/board/board_view.h"
#include "game/menus/tests/support/real_board.h"
#include "game/presentation/tests/screen/game_screen_fixture.h"
#include "game/rules/board_tables.h"
#include "game/view_interfaces/choice_view_interfaces.h"

namespace {

class MortgagePanelBoardTest : public GameScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(MortgagePanelBoardTest, ThePanelCoversNoDistrict) {
  UseRealBoard();
  std::vector<SeatKind> seats(static_cast<size_t>(GetParam()), SeatKind::kComputer);
  seats[0] = SeatKind::kRandom;
  SetGame(SimulatorGame(seats));
  GameWindow* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(EnterPlay(screen));
  const BoardViewInterface* board = screen->GetBoard();
  ASSERT_NE(dynamic_cast<const BoardView*>(board), nullptr);
  // As the mortgage choice shows it: the panels hidden, the board as it
  // stands between turns.
  screen->ShowPlayerPanels(false);
  screen->GetViews().mortgage->Show();
  auto* panel = dynamic_cast<TWindow*>(screen->GetViews().mortgage);
  ASSERT_NE(panel, nullptr);
  const TRect at = panel->GetScreenRect();
  for (int id = 0; id < kDistrictCount; ++id) {
    for (const CityCell& cell : DistrictCellList(id)) {
      for (int corner = 0; corner < 4; ++corner) {
        const TVec2 point = board->DistrictCellToScreen(cell.x + corner % 2, cell.y + corner / 2);
        EXPECT_FALSE(point.x > static_cast<float>(at.left) && point.x < static_cast<float>(at.right) &&
                     point.y > static_cast<float>(at.top) && point.y < static_cast<float>(at.bottom))
            << "district " << id << " under the panel at " << point.x << " " << point.y;
      }
    }
  }
  screen->GetViews().mortgage->Hide();
}

INSTANTIATE_TEST_SUITE_P(PlayerCounts, MortgagePanelBoardTest, ::testing::Values(2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param) + "Players";
                         });

}  // namespace
