// The build panels' common placement, through the shipped normal panel: a
// piece handed to the panel follows the mouse and snaps onto the district,
// is dropped, picked, turned and destroyed; the undos; every step as the
// listener hears it and as the board shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/presentation/tests/build/build_panel_fixture.h"
#include "game/rules/board_tables.h"
#include "game/view_interfaces/board_zoom.h"

namespace {

using Reports = std::vector<std::string>;

// A piece handed to the panel floats at the mouse in place mode; on valid
// ground it lands on the district at the cell under the mouse and the
// listener hears the move; a drop there selects it in choose mode with its
// buttons beside it.
TEST_F(BuildPanelTest, APiecePlacedFloatsSnapsToTheCellAndDrops) {
  OpenPanel();
  PlacementView* view = FreeView(kResidentialDouble);
  Building* piece = view->GetBuilding();
  const CityCell cell = FreeCell(piece);
  panel_->SetBuilding(view);
  EXPECT_EQ(panel_->GetMode(), BuildViewInterface::kModePlace);
  EXPECT_TRUE(view->floating);
  EXPECT_TRUE(view->visible);
  EXPECT_EQ(panel_->GetPlacedViews(), std::vector<BuildingViewInterface*>{view});
  EXPECT_FALSE(Shown("Btn_Destroy")) << "no buttons while it follows the mouse";

  Move(Outside());
  EXPECT_TRUE(view->floating);
  EXPECT_EQ(view->followed.x, Outside().x);
  EXPECT_TRUE(Calls().empty());

  Move(PlacementBoard::PointOf(cell));
  EXPECT_FALSE(view->floating);
  EXPECT_TRUE(board_->Stands(piece->GetId(), kDistrict));
  EXPECT_EQ(piece->GetX(), cell.x);
  EXPECT_EQ(piece->GetY(), cell.y);
  EXPECT_EQ(Calls(), Reports{"rotate " + Id(view)});

  Press(Outside());  // ignored: not valid ground
  EXPECT_EQ(panel_->GetMode(), BuildViewInterface::kModePlace);
  Press(PlacementBoard::PointOf(cell));
  EXPECT_EQ(panel_->GetMode(), BuildViewInterface::kModeChoose);
  EXPECT_EQ(panel_->GetCurrent(), view);
  EXPECT_EQ(Calls(), (Reports{"rotate " + Id(view), "placed " + Id(view)}));
  EXPECT_TRUE(Shown("Btn_Destroy"));
  EXPECT_TRUE(Shown("Btn_RotateLeft")) << "the double piece turns";
  EXPECT_TRUE(Shown("Btn_RotateRight"));
  const TPoint q{cell.x * 10, cell.y * 10};
  EXPECT_EQ(Place("Btn_RotateLeft"), (TPoint{q.x - 50, q.y}));
  EXPECT_EQ(Place("Btn_Destroy"), (TPoint{q.x - 15, q.y}));
  EXPECT_EQ(Place("Btn_RotateRight"), (TPoint{q.x + 25, q.y}));
}

// Back and forth across the district's border: one lift per exit, one move
// report per move on valid ground (also when the cell stays), the same view
// attached again each time.
TEST_F(BuildPanelTest, CrossingTheBorderLiftsOncePerExitAndReportsEveryMoveOnGround) {
  OpenPanel();
  PlacementView* view = FreeView(kResidential);
  const TVec2 in = PlacementBoard::PointOf(FreeCell(view->GetBuilding()));
  panel_->SetBuilding(view);
  for (const TVec2& point : {in, in, Outside(), Outside(), in, Outside(), in}) Move(point);
  EXPECT_EQ(listener_.Count("lifted " + Id(view)), 2);
  EXPECT_EQ(listener_.Count("rotate " + Id(view)), 4);
  int attaches = 0;
  for (const std::string& call : board_->calls) attaches += call == "attach " + Id(view) ? 1 : 0;
  EXPECT_EQ(attaches, 3);
  EXPECT_FALSE(view->floating);
  EXPECT_EQ(board_->GetDistrictBuildingViews(kDistrict), std::vector<BuildingViewInterface*>{view});
}

// A piece of one rotation never shows the rotate buttons (the destroy button
// shows); a two-rotation piece turns to its other rotation by either
// button, with the turn sound each time, and the listener hears it.
TEST_F(BuildPanelTest, RotationButtonsStepThroughTheOfferedRotations) {
  OpenPanel();
  PlacementView* single = FreeView(kResidential);
  PlaceAt(single, FreeCell(single->GetBuilding()));
  EXPECT_TRUE(Shown("Btn_Destroy"));
  EXPECT_FALSE(Shown("Btn_RotateLeft"));
  EXPECT_FALSE(Shown("Btn_RotateRight"));
  Clear();
  Run("OnBuildButtonRotateLeft()");
  EXPECT_EQ(single->GetRotation(), kRotationNorth);

  // The double offers NORTH and EAST: from either, both buttons step to
  // the other (before the lowest wraps to the highest, after the highest
  // to the lowest).
  PlacementView* twin = FreeView(kResidentialDouble);
  PlaceAt(twin, FreeCell(twin->GetBuilding()));
  const int first = twin->GetRotation();
  const int other = first == kRotationNorth ? kRotationEast : kRotationNorth;
  Clear();
  Run("OnBuildButtonRotateLeft()");
  EXPECT_EQ(twin->GetRotation(), other);
  Run("OnBuildButtonRotateLeft()");
  EXPECT_EQ(twin->GetRotation(), first);
  Run("OnBuildButtonRotateRight()");
  EXPECT_EQ(twin->GetRotation(), other);
  Run("OnBuildButtonRotateRight()");
  EXPECT_EQ(twin->GetRotation(), first);
  EXPECT_EQ(listener_.Count("rotate " + Id(twin)), 4);
}

// Built or fixed (merged) pieces do not turn nor go; the right button turns
// the piece only in place mode, and the listener hears that turn too.
TEST_F(BuildPanelTest, BuiltAndFixedPiecesStayAndTheRightButtonTurnsOnlyInPlaceMode) {
  OpenPanel();
  PlacementView* built = BuiltPiece(kResidentialDouble);
  const int built_rotation = built->GetRotation();
  panel_->SelectBuilding(built);
  EXPECT_FALSE(Shown("Btn_Destroy")) << "a built piece shows no placement buttons";
  Run("OnBuildButtonRotateRight()");
  Run("OnBuildButtonDestroy()");
  EXPECT_EQ(built->GetRotation(), built_rotation);
  EXPECT_TRUE(board_->Stands(built->GetBuilding()->GetId(), kDistrict));

  PlacementView* fixed = FreeView(kResidentialDouble);
  PlaceAt(fixed, FreeCell(fixed->GetBuilding()));
  const int fixed_rotation = fixed->GetRotation();
  fixed->movable = false;
  Clear();
  Run("OnBuildButtonRotateRight()");
  EXPECT_EQ(fixed->GetRotation(), fixed_rotation);
  EXPECT_TRUE(Calls().empty());

  fixed->movable = true;
  EXPECT_FALSE(panel_->OnMouseButton(TPoint{1, 1}, kRightButtonDown)) << "choose mode: not handled";
  EXPECT_EQ(fixed->GetRotation(), fixed_rotation);
  PlacementView* twin = FreeView(kResidentialDouble);
  panel_->SetBuilding(twin);
  const int first = twin->GetRotation();
  Clear();
  EXPECT_TRUE(panel_->OnMouseButton(TPoint{1, 1}, kRightButtonDown));
  EXPECT_NE(twin->GetRotation(), first);
  EXPECT_EQ(Calls(), Reports{"rotate " + Id(twin)}) << "the grid must hear the new footprint";
  EXPECT_FALSE(panel_->OnMouseButton(TPoint{1, 1}, kMiddleButtonDown));
}

// A press in choose mode picks the piece under it: where a built and an
// unbuilt piece overlap, the unbuilt one; a movable unbuilt piece follows the
// mouse again, a built one alone is selected in choose mode; a press on
// nothing does nothing.
TEST_F(BuildPanelTest, APickPrefersTheUnbuiltPieceWhereTheyOverlap) {
  OpenPanel();
  PlacementView* built = BuiltPiece(kResidential);
  const CityCell cell{built->GetBuilding()->GetX(), built->GetBuilding()->GetY()};
  PlacementView* placed = FreeView(kResidential);
  PlaceAt(placed, cell);  // on top of the built piece
  ASSERT_EQ(board_->GetDistrictBuildingViews(kDistrict).front(), built) << "the built one first in the list";
  Clear();
  Press(PlacementBoard::PointOf(cell));
  EXPECT_EQ(panel_->GetCurrent(), placed);
  EXPECT_EQ(panel_->GetMode(), BuildViewInterface::kModePlace);
  EXPECT_EQ(Calls(), Reports{"selected " + Id(placed)});

  // Away, dropped elsewhere; then the built piece alone.
  CityCell other{};
  for (const CityCell& c : DistrictCellList(kDistrict)) {
    if (c.x != cell.x || c.y != cell.y) other = c;
  }
  Move(PlacementBoard::PointOf(other));
  Press(PlacementBoard::PointOf(other));
  Clear();
  Press(PlacementBoard::PointOf(cell));
  EXPECT_EQ(panel_->GetCurrent(), built);
  EXPECT_EQ(panel_->GetMode(), BuildViewInterface::kModeChoose);
  EXPECT_FALSE(Shown("Btn_Destroy"));
  EXPECT_EQ(Calls(), Reports{"selected " + Id(built)});
  Clear();
  Press(Outside());
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(panel_->GetCurrent(), built);
}

// Destroy takes the current piece off and out of the list, reset; the undo
// of placing takes every piece off, the undo of choices forgets them where
// they stand, both front first; an empty undo only sets choose mode.
TEST_F(BuildPanelTest, DestroyAndTheUndos) {
  OpenPanel();
  PlacementView* a = FreeView(kResidential);
  PlacementView* b = FreeView(kResidentialDouble);
  PlaceAt(a, FreeCell(a->GetBuilding()));
  PlaceAt(b, FreeCell(b->GetBuilding()));
  Run("OnBuildButtonRotateRight()");
  Clear();
  Run("OnBuildButtonDestroy()");
  EXPECT_EQ(Calls(), Reports{"destroy " + Id(b)});
  EXPECT_FALSE(board_->Stands(b->GetBuildingId(), kDistrict));
  EXPECT_EQ(b->GetRotation(), kRotationNorth);
  EXPECT_EQ(b->state, BuildingViewInterface::kTintNormal);
  EXPECT_EQ(panel_->GetCurrent(), nullptr);
  EXPECT_FALSE(Shown("Btn_Destroy"));
  Run("OnBuildButtonDestroy()");  // nothing current
  EXPECT_EQ(Calls().size(), 1u);

  PlacementView* c = FreeView(kResidential);
  PlaceAt(c, FreeCell(c->GetBuilding()));
  Clear();
  panel_->UndoAllChoices();
  EXPECT_EQ(Calls(), (Reports{"dropped " + Id(a), "dropped " + Id(c)}));
  EXPECT_TRUE(board_->Stands(a->GetBuildingId(), kDistrict));
  EXPECT_TRUE(panel_->GetPlacedViews().empty());

  PlacementView* d = FreeView(kResidential);
  PlaceAt(a, {a->GetBuilding()->GetX(), a->GetBuilding()->GetY()});
  panel_->SetBuilding(d);
  Clear();
  panel_->UndoAllPlaced();
  EXPECT_EQ(Calls(), (Reports{"destroy " + Id(a), "destroy " + Id(d)}));
  EXPECT_FALSE(board_->Stands(a->GetBuildingId(), kDistrict));
  EXPECT_TRUE(panel_->GetPlacedViews().empty());
  EXPECT_EQ(panel_->GetMode(), BuildViewInterface::kModeChoose);
  Clear();
  panel_->SetMode(BuildViewInterface::kModePlace);
  panel_->UndoAllPlaced();
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(panel_->GetMode(), BuildViewInterface::kModeChoose);
}

// A piece in hand leaves the board's floating list however it is put away:
// handed again, it floats once.
TEST_F(BuildPanelTest, APiecePutAwayInHandLeavesTheFloatingList) {
  OpenPanel();
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"destroy", [this] { Run("OnBuildButtonDestroy()"); }},
      {"undo all placed", [this] { panel_->UndoAllPlaced(); }},
      {"undo all choices", [this] { panel_->UndoAllChoices(); }},
  };
  for (const auto& [way, put_away] : ways) {
    SCOPED_TRACE(way);
    PlacementView* view = FreeView(kResidential);
    const int id = view->GetBuildingId();
    panel_->SetBuilding(view);
    ASSERT_EQ(board_->floating_entries[id], 1);
    put_away();
    EXPECT_EQ(board_->floating_entries[id], 0);
    EXPECT_FALSE(view->floating);
    panel_->SetBuilding(view);
    EXPECT_EQ(board_->floating_entries[id], 1);
    panel_->UndoAllPlaced();
  }
}

// A press with no move before it, through the window system as the mouse
// gives it: the piece stands where it is pressed, on the panel's district,
// or stays in hand where it cannot stand. Wherever it stood before counts
// for nothing.
TEST_F(BuildPanelTest, APressWithoutAMoveDropsThePieceWhereItIsPressed) {
  OpenPanel();
  const auto press = [this](const TVec2& point) {
    TEvent down;
    down.type = kEventLeftButtonDown;
    down.x = static_cast<int32_t>(point.x);
    down.y = static_cast<int32_t>(point.y);
    manager_->HandleEvent(down);
    TEvent up = down;
    up.type = kEventLeftButtonUp;
    manager_->HandleEvent(up);
  };
  PlacementView* view = FreeView(kResidential);
  Building* piece = view->GetBuilding();
  // Left on another district's cell by an earlier use.
  CityCell elsewhere{};
  ASSERT_TRUE(Model()->GetRealEstateMap().FindPlace(5, &elsewhere, piece));
  piece->SetPosition(elsewhere.x, elsewhere.y);
  panel_->SetBuilding(view);
  Clear();

  press(Outside());
  EXPECT_EQ(panel_->GetMode(), BuildViewInterface::kModePlace) << "no ground there: still in hand";
  EXPECT_TRUE(view->floating);
  EXPECT_TRUE(Calls().empty());

  const CityCell cell = FreeCell(piece);
  press(PlacementBoard::PointOf(cell));
  EXPECT_EQ(panel_->GetMode(), BuildViewInterface::kModeChoose);
  EXPECT_EQ(piece->GetX(), cell.x);
  EXPECT_EQ(piece->GetY(), cell.y);
  EXPECT_EQ(RealEstateMap::GetDistrictAt(piece->GetX(), piece->GetY()), kDistrict);
  EXPECT_TRUE(board_->Stands(piece->GetId(), kDistrict));
  EXPECT_FALSE(view->floating);
  EXPECT_EQ(Calls(), (Reports{"rotate " + Id(view), "placed " + Id(view)}));
}

// Opened on the zoomed board, the panel frames the district once, the middle
// of its ground at the screen's middle (not its anchor, which may lie far
// off); then the view holds still however the pointer moves toward a piece's
// buttons.
TEST_F(BuildPanelTest, TheDistrictIsFramedOnceAndTheViewHoldsStillUnderThePointer) {
  BoardZoom zoom(board_);
  zoom.ZoomToDistrict(kDistrict);
  zoom.Update();
  ASSERT_EQ(zoom.GetState(), BoardZoom::kZoomedIn);
  board_->pans.clear();
  panel_->Open(board_, &zoom, kDistrict);
  ASSERT_EQ(board_->pans.size(), 1u);
  TVec2 low(1e9f, 1e9f), high(-1e9f, -1e9f);
  for (const CityCell& cell : DistrictCellList(kDistrict)) {
    low = TVec2(std::min(low.x, cell.x * PlacementBoard::kCell), std::min(low.y, cell.y * PlacementBoard::kCell));
    high = TVec2(std::max(high.x, (cell.x + 1) * PlacementBoard::kCell),
                 std::max(high.y, (cell.y + 1) * PlacementBoard::kCell));
  }
  EXPECT_FLOAT_EQ(board_->pans[0].x, (low.x + high.x) / 2 - BoardZoom::kScreenCentre.x);
  EXPECT_FLOAT_EQ(board_->pans[0].y, (low.y + high.y) / 2 - BoardZoom::kScreenCentre.y);
  panel_->SetBuilding(FreeView(kResidential));
  for (const TVec2& point : {TVec2(120, 500), TVec2(300, 420), TVec2(700, 80), TVec2(400, 300)}) {
    TEvent move;
    move.type = kEventMouseMove;
    move.x = static_cast<int32_t>(point.x);
    move.y = static_cast<int32_t>(point.y);
    manager_->HandleEvent(move);
  }
  EXPECT_EQ(board_->pans.size(), 1u) << "the view moved under the pointer";
}

// Buy hides its button after the listener heard it; without a listener
// nothing is heard and the button stays. Cancel reports. A second open of
// an open panel keeps its district; the placement functions go to the panel
// opened last.
TEST_F(BuildPanelTest, BuyCancelAndOpening) {
  OpenPanel();
  panel_->EnableBuyCancel(true);
  Run("OnBuildButtonBuy()");
  Run("OnBuildButtonCancel()");
  EXPECT_EQ(Calls(), (Reports{"buy", "cancel"}));
  EXPECT_FALSE(Shown("Btn_Buy"));
  EXPECT_TRUE(Shown("Btn_Cancel"));
  panel_->SetListener(nullptr);
  panel_->ShowBuyButton(true);
  Run("OnBuildButtonBuy()");
  EXPECT_TRUE(Shown("Btn_Buy"));
  panel_->SetListener(&listener_);

  panel_->Open(board_, nullptr, 5);
  EXPECT_EQ(panel_->GetDistrictId(), kDistrict);
  panel_->Close();
  EXPECT_FALSE(panel_->IsShown());
  EXPECT_FALSE(panel_->IsOpen());
  panel_->Open(board_, nullptr, 5);
  EXPECT_EQ(panel_->GetDistrictId(), 5);
  EXPECT_TRUE(panel_->IsShown());
}

// Faults of the caller or of the layout change nothing: place mode without
// a piece, no board, a view handed twice, a null view.
TEST_F(BuildPanelTest, MisuseDoesNothing) {
  OpenPanel();
  panel_->SetMode(BuildViewInterface::kModePlace);
  Move(PlacementBoard::PointOf(FreeCell(Model()->GetFreeBuilding(kResidential))));
  Press(Outside());
  EXPECT_TRUE(panel_->OnMouseButton(TPoint{1, 1}, kRightButtonDown));
  EXPECT_TRUE(Calls().empty());
  panel_->SetMode(7);
  EXPECT_EQ(panel_->GetMode(), BuildViewInterface::kModePlace);

  PlacementView* view = FreeView(kResidential);
  panel_->SetBuilding(view);
  panel_->SetBuilding(view);
  panel_->SetBuilding(nullptr);
  EXPECT_EQ(panel_->GetPlacedViews().size(), 1u);

  panel_->Close();
  panel_->Open(nullptr, nullptr, kDistrict);
  Move(TVec2(5, 5));
  Press(TVec2(5, 5));
  panel_->UndoAllPlaced();
  EXPECT_EQ(Calls(), Reports{"destroy " + Id(view)});
}

// The game screen closing its game closes the panel before the board goes:
// the panel forgets the board and its pieces, and its functions then do
// nothing.
TEST_F(BuildPanelTest, ClosingTheGameReleasesTheBoard) {
  OpenPanel();
  PlacementView* view = FreeView(kResidentialDouble);
  PlaceAt(view, FreeCell(view->GetBuilding()));
  board_ = nullptr;
  screen_->CloseGame();
  EXPECT_FALSE(panel_->IsOpen());
  EXPECT_FALSE(panel_->IsShown());
  EXPECT_EQ(panel_->GetBoard(), nullptr);
  EXPECT_EQ(panel_->GetCurrent(), nullptr);
  EXPECT_TRUE(panel_->GetPlacedViews().empty());
  listener_.calls.clear();
  Run("OnBuildButtonRotateLeft() OnBuildButtonDestroy()");
  panel_->UndoAllPlaced();
  panel_->RefreshMergeButtons();
  EXPECT_TRUE(listener_.calls.empty());
}

}  // namespace
