// The build view on the shipped screen with the real board, for two to four
// players: the human's build opened on each district zooms in and frames
// the district whole on the screen, no cell of it under the district card's
// page, the advisor or the build panel's paper, and room beside every cell
// for a piece's turn and destroy buttons clear of the card and the advisor.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/rect.h"
#include "engine/windows/window.h"
#include "game/board/board_view.h"
#include "game/menus/tests/support/real_board.h"
#include "game/presentation/advisor.h"
#include "game/presentation/commands/qm_build_normal_command.h"
#include "game/presentation/tests/screen/game_screen_fixture.h"
#include "game/rules/board_tables.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/view_interfaces/board_zoom.h"
#include "gen_src/PlayerData.pb.h"

namespace {

// Every residential and industrial type.
constexpr uint32_t kEveryUnitType = 0x3f;
// A piece's buttons stand from 50 pixels left of it to 57 right, 32 down.
constexpr int32_t kButtonsLeft = 50;
constexpr int32_t kButtonsRight = 57;
constexpr int32_t kButtonsDown = 32;

bool Inside(const TRect& rect, const TVec2& point) {
  return point.x >= static_cast<float>(rect.left) && point.x < static_cast<float>(rect.right) &&
         point.y >= static_cast<float>(rect.top) && point.y < static_cast<float>(rect.bottom);
}

bool Meets(const TRect& a, const TRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

class BuildViewFramingTest : public GameScreenTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    if (HasFatalFailure()) return;
    UseRealBoard();
    std::vector<SeatKind> seats(static_cast<size_t>(GetParam()), SeatKind::kComputer);
    seats[0] = SeatKind::kRandom;
    controller_ = SetGame(SimulatorGame(seats));
    screen_ = OpenScreen();
    ASSERT_NE(screen_, nullptr);
    ASSERT_TRUE(EnterPlay(screen_));
    ASSERT_NE(dynamic_cast<BoardView*>(screen_->GetBoard()), nullptr);
  }

  // The human's build on the district, stepped until its panel is open
  // (the game itself stands: no frame of it is played).
  std::unique_ptr<QMBuildNormalCommand> OpenBuild(int district_id) {
    GameModel* model = controller_->GetModel();
    Player* human = model->GetPlayer(0);
    model->SetCurrentPlayerId(0);
    District* district = model->GetDistrictById(district_id);
    district->SetOwner(human);
    human->AddDistrict(district);
    model->SetSelectedDistricts({district_id});
    human->GetData()->set_trade_unit_value(3);
    human->GetData()->set_total_trade_unit_value(3);
    auto command = std::make_unique<QMBuildNormalCommand>(controller_, kBuildNormal, kEveryUnitType);
    for (int frame = 0; frame < 200 && command->GetWaitState() != QMBuildNormalCommand::kPanelOpen; ++frame) {
      screen_->GetBoardZoom().Update();
      Command::Step(command.get());
    }
    return command;
  }
  // Cancelled and stepped until the board has zoomed out.
  void CloseBuild(std::unique_ptr<QMBuildNormalCommand> command) {
    command->OnCancel();
    for (int frame = 0; frame < 200 && !command->IsDone(); ++frame) {
      screen_->GetBoardZoom().Update();
      Command::Step(command.get());
    }
    EXPECT_TRUE(command->IsDone());
  }
  TRect RectOf(const char* name) {
    TWindow* window = screen_->FindChild(name, -1);
    EXPECT_NE(window, nullptr) << name;
    return window != nullptr ? window->GetScreenRect() : TRect{};
  }

  QMGameController* controller_ = nullptr;
  GameWindow* screen_ = nullptr;
};

TEST_P(BuildViewFramingTest, EachDistrictIsFramedWholeClearOfTheCardTheAdvisorAndThePanel) {
  const BoardViewInterface* board = screen_->GetBoard();
  for (int id = 0; id < kDistrictCount; ++id) {
    SCOPED_TRACE("district " + std::to_string(id));
    std::unique_ptr<QMBuildNormalCommand> build = OpenBuild(id);
    ASSERT_EQ(build->GetWaitState(), QMBuildNormalCommand::kPanelOpen);
    ASSERT_EQ(screen_->GetAdvisor()->GetScreenRect().left, Advisor::kPlaceBuild.x);
    ASSERT_EQ(screen_->GetAdvisor()->GetScreenRect().top, Advisor::kPlaceBuild.y);
    const TRect page = RectOf("districtcard_panel");
    const TRect advisor = screen_->GetAdvisor()->GetScreenRect();
    const TRect paper = RectOf("build_panel");
    for (const CityCell& cell : DistrictCellList(id)) {
      TVec2 sum(0, 0);
      for (int corner = 0; corner < 4; ++corner) {
        const TVec2 at = board->DistrictCellToScreen(cell.x + corner % 2, cell.y + corner / 2);
        EXPECT_TRUE(Inside(TRect{0, 0, 800, 600}, at)) << "off the screen: " << at.x << " " << at.y;
        for (const TRect& window : {page, advisor, paper}) {
          EXPECT_FALSE(Inside(TRect{window.left + 1, window.top + 1, window.right, window.bottom}, at))
              << "a corner under a window: " << at.x << " " << at.y;
        }
        sum = sum + at;
      }
      const TVec2 middle = sum * 0.25f;
      const auto x = static_cast<int32_t>(middle.x);
      const auto y = static_cast<int32_t>(middle.y);
      const TRect buttons{x - kButtonsLeft, y, x + kButtonsRight, y + kButtonsDown};
      EXPECT_FALSE(Inside(page, middle) || Meets(page, buttons)) << "under the card: " << x << " " << y;
      EXPECT_FALSE(Inside(advisor, middle) || Meets(advisor, buttons)) << "under the advisor: " << x << " " << y;
      EXPECT_FALSE(Inside(paper, middle)) << "under the panel: " << x << " " << y;
    }
    CloseBuild(std::move(build));
  }
}

INSTANTIATE_TEST_SUITE_P(PlayerCounts, BuildViewFramingTest, ::testing::Values(2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param) + "Players";
                         });

}  // namespace
