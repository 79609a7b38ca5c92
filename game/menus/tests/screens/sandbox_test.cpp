// The board sandbox on the fixture's clock: its animation switches every
// five seconds, its arrows follow their districts through pans and zooms.
#include <gtest/gtest.h>

#include "game/board/board_view.h"
#include "game/menus/sandbox_window.h"
#include "game/menus/tests/support/menu_screens_fixture.h"

namespace {

class SandboxTest : public MenuScreensTest {
 protected:
  TSandBox* OpenSandbox() {
    script_->RegisterWindowType("SandBoxWindow", TSandBox::GetFactory());
    TModalWindow* modal = OpenLayout("scripts/sandbox.lua", "SandBoxDlg");
    TWindow* window = modal ? modal->FindChild("sandbox", -1) : nullptr;
    return window && window->IsKindOf(TSandBox::GetFactory()) ? static_cast<TSandBox*>(window) : nullptr;
  }
  static TVec2 ArrowPoint(const TSandBox* sandbox, int i) {
    const TDrawParams& params = sandbox->GetArrows()[i]->GetDrawParams();
    return TVec2(params.matrix.row[2].x, params.matrix.row[2].y);
  }
  static void ExpectArrowsOnDistricts(const TSandBox* sandbox) {
    for (int i = 0; i < 4; ++i) {
      const TVec2 district = sandbox->GetBoardView()->GetDistrictScreenPosition(TSandBox::kArrowDistricts[i]);
      EXPECT_FLOAT_EQ(ArrowPoint(sandbox, i).x, district.x) << i;
      EXPECT_FLOAT_EQ(ArrowPoint(sandbox, i).y, district.y) << i;
    }
  }
};

TEST_F(SandboxTest, TheAnimationsSwitchEveryFiveSeconds) {
  TSandBox* sandbox = OpenSandbox();
  ASSERT_NE(sandbox, nullptr);
  const int before = TSandBox::GetSwitchCount();
  Frame(300);  // 4.8 s
  EXPECT_EQ(TSandBox::GetSwitchCount(), before);
  Frame(20);
  EXPECT_EQ(TSandBox::GetSwitchCount(), before + 1);
  Frame(320);
  EXPECT_EQ(TSandBox::GetSwitchCount(), before + 2);
}

TEST_F(SandboxTest, TheArrowsFollowTheirDistrictsThroughPansAndZooms) {
  TSandBox* sandbox = OpenSandbox();
  ASSERT_NE(sandbox, nullptr);
  Frame();
  ExpectArrowsOnDistricts(sandbox);
  const TVec2 start = ArrowPoint(sandbox, 0);
  EXPECT_TRUE(sandbox->OnKeyDown(static_cast<int8_t>(0x83), 0));
  EXPECT_TRUE(sandbox->OnKeyDown(static_cast<int8_t>(0x81), 0));
  EXPECT_FALSE(sandbox->OnKeyDown('a', 0));
  Frame();
  ExpectArrowsOnDistricts(sandbox);
  EXPECT_NE(ArrowPoint(sandbox, 0).x, start.x) << "the pan moved the board";
  sandbox->OnMouseMove(TPoint{400, 300});
  const float zoom = sandbox->GetBoardView()->GetZoom();
  EXPECT_TRUE(sandbox->OnMouseButton(TPoint{400, 300}, kWheelForward));
  EXPECT_GT(sandbox->GetBoardView()->GetZoom(), zoom);
  EXPECT_TRUE(sandbox->OnMouseButton(TPoint{400, 300}, kRightButtonDown));
  EXPECT_FALSE(sandbox->OnMouseButton(TPoint{400, 300}, 2));
  Frame();
  ExpectArrowsOnDistricts(sandbox);
}

}  // namespace
