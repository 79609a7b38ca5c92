// The district card that hovering opens, on the shipped screen driven by
// the mouse: opening the log closes it, and while the log is open the
// pointer resting over a district under the log opens none.
#include <gtest/gtest.h>

#include "engine/windows/window_manager.h"
#include "game/board/board_view.h"
#include "game/menus/tests/support/real_board.h"
#include "game/presentation/kestrane_game.h"
#include "game/presentation/tests/humanplay/screen_input.h"
#include "game/presentation/tests/screen/game_screen_fixture.h"
#include "game/view_interfaces/board_input_manager_interface.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/view_interfaces/board_view_interface.h"

namespace {

class HoverCardLogTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    if (HasFatalFailure()) return;
    UseRealBoard();
    SetGame(SimulatorGame({SeatKind::kRandom, SeatKind::kComputer}));
    screen_ = OpenScreen();
    ASSERT_NE(screen_, nullptr);
    display_->platform.dx.KeepNoRecord();
    ASSERT_TRUE(EnterPlay(screen_));
    // The program's script loop, which runs the commands of pressed buttons.
    Start("while true do WaitForMessage() end");
    // Played into the computer's first turn, where nothing of the player's
    // holds the pointer (the player's own throw makes the board a place to
    // click for the dice); the board then answers the pointer as on the
    // turn's choice: every district lit when hovered, the card following
    // the hover.
    const auto computers_turn = [] {
      const Player* current = KestraneGame::Instance()->GetController()->GetModel()->GetCurrentPlayer();
      return current != nullptr && current->IsComputer();
    };
    for (int frame = 0; frame < 3000 && !computers_turn(); ++frame) PlayFrame();
    ASSERT_TRUE(computers_turn());
    PlaySecond();
    BoardInputManagerInterface* picking = screen_->GetBoard()->GetInputManager();
    ASSERT_NE(picking, nullptr);
    ASSERT_NE(picking->GetDistrictSelector(), nullptr);
    picking->GetDistrictSelector()->SetMask((1u << 22) - 1);
    picking->GetDistrictSelector()->SetMode(kSelectorUnlit);
    screen_->AttachBoardHUD();
  }
  // A second of frames (the card's hover wait and fade-in take one).
  void PlaySecond() {
    for (int frame = 0; frame < 70; ++frame) PlayFrame();
  }
  bool Shown(const char* name) { return FindShownChild(screen_->GetModalParent(), name) != nullptr; }
  // The pointer glides onto the district in two steps.
  void MoveOnto(int district_id) {
    const TPoint point = DistrictPoint(district_id);
    SendMouse(*manager_, kEventMouseMove, TPoint{point.x - 2, point.y});
    SendMouse(*manager_, kEventMouseMove, point);
  }
  // A point of the district's cells on the screen (0, 0 when none shows).
  TPoint DistrictPoint(int district_id) {
    const auto* board = dynamic_cast<const BoardView*>(screen_->GetBoard());
    for (int y = 8; board != nullptr && y < 600; y += 8) {
      for (int x = 8; x < 800; x += 8) {
        const TVec2 point(static_cast<float>(x), static_cast<float>(y));
        if (board->PickDistrict(point, BoardView::kPickDistrictCells) == district_id) return TPoint{x, y};
      }
    }
    return TPoint{0, 0};
  }

  GameWindow* screen_ = nullptr;
};

TEST_F(HoverCardLogTest, OpeningTheLogClosesTheHoverCardAndKeepsItClosed) {
  // A district beside the log, then one under it.
  TWindow* log = screen_->GetBoundWindow("historylog_dialog");
  ASSERT_NE(log, nullptr);
  const TRect log_rect = log->GetScreenRect();
  int open_id = -1, covered_id = -1;
  for (int id = 0; id < 22; ++id) {
    const TPoint point = DistrictPoint(id);
    if (point.x == 0) continue;
    if (!RectContains(log_rect, point) && open_id < 0) open_id = id;
    if (RectContains(log_rect, point) && covered_id < 0) covered_id = id;
  }
  ASSERT_GE(open_id, 0);
  ASSERT_GE(covered_id, 0);

  MoveOnto(open_id);
  PlaySecond();
  ASSERT_TRUE(Shown("districtcardwindow")) << "the pointer resting on a district opens its card";

  TWindow* log_button = FindShownChild(screen_->GetModalParent(), "Btn_ActionBar_Log");
  ASSERT_NE(log_button, nullptr);
  SendMouse(*manager_, kEventMouseMove, CentreOf(*log_button));
  PressMouse(*manager_, CentreOf(*log_button));
  // Straight back to the district, as a pointer may come: the log is what
  // covers the card, not the pointer leaving it.
  MoveOnto(open_id);
  PlaySecond();
  ASSERT_TRUE(log->IsShown());
  EXPECT_FALSE(Shown("districtcardwindow")) << "the card stays open under the log";

  MoveOnto(covered_id);
  PlaySecond();
  EXPECT_FALSE(Shown("districtcardwindow")) << "the pointer over the log opens a card under it";
}

}  // namespace
