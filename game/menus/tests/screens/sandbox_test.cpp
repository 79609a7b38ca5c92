// The board sandbox on the fixture's clock: its animation switches every
// five seconds between construction (odd switches) and demolition (even
// ones), its arrows follow their districts through pans and zooms, and a
// test piece its pool lacks is left out.
#include <gtest/gtest.h>

#include <vector>

#include "game/board/board_view.h"
#include "game/board/building_instance.h"
#include "game/board/building_view.h"
#include "game/rules/building.h"
#include "game/menus/sandbox_window.h"
#include "game/menus/tests/support/menu_screens_fixture.h"

namespace {

// Drives a real sandbox window, built by the layout script, through simulated frames and input,
// then reads back its switch count, building modes and arrow matrices. OpenSandbox registers a
// factory before the layout runs, so a test can swap in a sandbox whose pool was changed first. It
// gives null when the window is missing or of another kind, which every test asserts against
// before going on. The switch count is read without a sandbox object, so tests compare it with an
// earlier reading, not with a fixed number.
class SandboxTest : public MenuScreensTest {
 protected:
  TSandBox* OpenSandbox(TWindowFactory factory = TSandBox::GetFactory()) {
    script_->RegisterWindowType("SandBoxWindow", factory);
    TModalWindow* modal = OpenLayout("scripts/sandbox.lua", "SandBoxDlg");
    TWindow* window = modal ? modal->FindChild("sandbox", -1) : nullptr;
    return window && window->IsKindOf(TSandBox::GetFactory()) ? static_cast<TSandBox*>(window) : nullptr;
  }
  static TVec2 ArrowPoint(const TSandBox* sandbox, int i) {
    const TDrawParams& params = sandbox->GetArrows()[i]->GetDrawParams();
    // The third matrix row holds the translation, so this is where the arrow is drawn.
    return TVec2(params.matrix.row[2].x, params.matrix.row[2].y);
  }
  static void ExpectArrowsOnDistricts(const TSandBox* sandbox) {
    for (int i = 0; i < 4; ++i) {
      // The position is asked for anew on every call, so the same check holds for whatever pan or
      // zoom is current.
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
  // 640 frames make 10.24 s in total, past the second switch but well short of a third.
  Frame(320);
  EXPECT_EQ(TSandBox::GetSwitchCount(), before + 2);
}

TEST_F(SandboxTest, OddSwitchesBuildAndEvenOnesDemolishEveryTestPiece) {
  TSandBox* sandbox = OpenSandbox();
  ASSERT_NE(sandbox, nullptr);
  ASSERT_EQ(sandbox->GetBuildingViews().size(), 12u);
  // Two switches in a row cover both parities, whichever one the count starts from.
  for (int switches = 0; switches < 2; ++switches) {
    const int before = TSandBox::GetSwitchCount();
    int frames = 0;
    // The cap of 400 ends the loop if no switch ever comes; the assertion after it then fails
    // instead of the test hanging.
    while (TSandBox::GetSwitchCount() == before && frames < 400) {
      Frame();
      ++frames;
    }
    ASSERT_EQ(TSandBox::GetSwitchCount(), before + 1);
    // 5 s of 16 ms frames, counted from the last switch (or the start).
    EXPECT_GE(frames, 312);
    // 312 frames make 4992 ms and 313 make 5008 ms, so the switch is due at frame 313, with one
    // frame allowed either way.
    EXPECT_LE(frames, 314);
    const int mode = TSandBox::GetSwitchCount() % 2 == 1 ? BuildingInstance::kConstructing
                                                          : BuildingInstance::kDemolishing;
    for (BuildingViewInterface* view : sandbox->GetBuildingViews()) {
      auto* building = dynamic_cast<BuildingView*>(view);
      ASSERT_TRUE(building && building->GetInstance()) << view->GetBuildingId();
      EXPECT_EQ(building->GetInstance()->GetMode(), mode) << view->GetBuildingId() << " at switch "
                                                          << TSandBox::GetSwitchCount();
    }
  }
}

// A sandbox whose pool lacks both pieces of type 13 (rows 6 and 7) and the
// second of type 15 (row 10): those rows are skipped, the others placed.
TWindow* SandboxWithoutSomePieces() {
  auto* sandbox = static_cast<TSandBox*>(TSandBox::Create());
  for (Building* piece : sandbox->GetModel().GetAvailableBuildings(13)) piece->SetBuilt(true);
  const std::vector<Building*> type15 = sandbox->GetModel().GetAvailableBuildings(15);
  // Starts at 1 so that the first piece stays available for the other row of this type.
  for (size_t i = 1; i < type15.size(); ++i) type15[i]->SetBuilt(true);
  return sandbox;
}

TEST_F(SandboxTest, ATestPieceMissingFromThePoolSkipsItsRow) {
  TSandBox* sandbox = OpenSandbox(&SandboxWithoutSomePieces);
  ASSERT_NE(sandbox, nullptr);
  std::vector<int> types;
  for (BuildingViewInterface* view : sandbox->GetBuildingViews()) {
    types.push_back(sandbox->GetModel().GetBuilding(view->GetBuildingId())->GetType());
  }
  // Nine of the usual twelve remain, still in row order.
  EXPECT_EQ(types, (std::vector<int>{0, 0, 17, 16, 9, 4, 15, 5, 2}));
}

TEST_F(SandboxTest, TheArrowsFollowTheirDistrictsThroughPansAndZooms) {
  TSandBox* sandbox = OpenSandbox();
  ASSERT_NE(sandbox, nullptr);
  Frame();
  ExpectArrowsOnDistricts(sandbox);
  const TVec2 start = ArrowPoint(sandbox, 0);
  // 0x83 is above 127, so the cast makes it the negative key code -125.
  EXPECT_TRUE(sandbox->OnKeyDown(static_cast<int8_t>(0x83), 0));
  EXPECT_TRUE(sandbox->OnKeyDown(static_cast<int8_t>(0x81), 0));
  EXPECT_FALSE(sandbox->OnKeyDown('a', 0));
  Frame();
  ExpectArrowsOnDistricts(sandbox);
  // Without this, the arrow check would also pass on a board that never moved.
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
