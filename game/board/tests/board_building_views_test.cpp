/*
 * Stands pieces in a model, lets the board build its views from it, and checks which views are
 * bound, listed, visible, faded or floating. Stand fills the model before Init, so Init finds the
 * piece on its district and attaches the view; tests that attach by hand call Init first and use a
 * free piece. Views are then looked up by piece id, either among all the views made or only among
 * those on districts. The last test repeats the placement calls through the interface and compares
 * them with the board's own answers.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game/board/building_instance.h"
#include "game/board/building_view.h"
#include "game/board/district_view.h"
#include "game/board/iso_sprite.h"
#include "game/board/tests/support/board_test_support.h"
#include "game/rules/building.h"
#include "game/rules/district.h"
#include "gen_src/BuildingData.pb.h"

namespace {

// Views made for pieces of this type stay unbound and report building id -1.
constexpr int kRailroadPiece = 7;

class BoardBuildingViews : public ::testing::Test {
 protected:
  // A free piece of the type stood on the district at its anchor.
  Building* Stand(int type, int district_id, int rotation = 0) {
    // Neither the piece nor the district is checked for null, so the type must still have a free
    // piece and the district id must exist.
    Building* piece = fixture_.Model().GetFreeBuilding(type);
    District* district = fixture_.Model().GetDistrictById(district_id);
    // The board gives anchor cells before Init, which is why Stand can run first.
    const CityCell anchor = fixture_.Board().GetDistrictAnchorCell(district_id);
    piece->SetPosition(anchor.x, anchor.y);
    piece->GetData()->set_rotation(static_cast<BuildingData_RotationType>(rotation));
    piece->SetBuilt(true);
    district->AddBuilding(piece);
    return piece;
  }
  // Reads the first sprite only; at(0) throws if the view has no sprites.
  float PartAlpha(BuildingView* view) { return view->GetSprites().at(0)->GetDrawParams().alpha; }
  BoardView& Board() { return fixture_.Board(); }
  BoardFixture fixture_;
};

TEST_F(BoardBuildingViews, InitBindsEveryPieceButRailroadsAndShowsThoseStandingOnDistricts) {
  // A piece whose footprint offers a second rotation, stood in it.
  int type = 0;
  while (Building::GetShapesOfType(type).size() < 2) ++type;
  // The loop above stops at the first type with two or more shapes, so the second entry exists.
  // Its key is the rotation.
  const int turned = std::next(Building::GetShapesOfType(type).begin())->first;
  Building* house = Stand(type, 4, turned);

  Board().Init(nullptr);
  for (Building* piece : fixture_.Model().GetBuildings()) {
    const BuildingView* view = Board().GetBuildingView(piece->GetId());
    // A railroad piece still gets a view, which is why the pointer is used unchecked; only its id
    // stays -1.
    EXPECT_EQ(view->GetBuildingId(), piece->GetType() == kRailroadPiece ? -1 : piece->GetId());
  }
  BuildingView* view = Board().FindBuildingView(house->GetId());
  EXPECT_EQ(Board().GetDistrictBuildingViews(4), std::vector<BuildingViewInterface*>{view});
  EXPECT_EQ(view->GetRotation(), turned);
  ASSERT_FALSE(view->GetSprites().empty());
  EXPECT_TRUE(view->GetSprites()[0]->IsVisible());
  // The ids just outside 0..kBuildingPoolSize - 1, one on each side.
  for (int bad : {-1, kBuildingPoolSize}) {
    EXPECT_EQ(Board().GetBuildingView(bad), nullptr);
    EXPECT_EQ(static_cast<BoardViewInterface&>(Board()).FindBuildingView(bad), nullptr);
  }
}

TEST_F(BoardBuildingViews, AttachListsOnceDetachHidesAndFindLooksOnlyAtDistricts) {
  Board().Init(nullptr);
  Building* piece = fixture_.Model().GetFreeBuilding(3);
  BuildingView* view = Board().GetBuildingView(piece->GetId());
  BoardViewInterface& board = Board();
  EXPECT_EQ(board.FindBuildingView(piece->GetId()), nullptr);  // made, but on no district
  board.AttachBuildingView(piece->GetId(), 6);
  // The repeated attach must not list the view twice: the district is expected to hold exactly one
  // entry.
  board.AttachBuildingView(piece->GetId(), 6);
  board.AttachBuildingView(piece->GetId(), 22);  // no such district
  EXPECT_EQ(board.GetDistrictBuildingViews(6), std::vector<BuildingViewInterface*>{view});
  EXPECT_EQ(board.FindBuildingView(piece->GetId()), view);
  EXPECT_TRUE(view->GetSprites()[0]->IsVisible());
  board.DetachBuildingView(view, 6);
  EXPECT_TRUE(board.GetDistrictBuildingViews(6).empty());
  // The view outlives its detaching: only its listing and its visibility end.
  EXPECT_FALSE(view->GetSprites()[0]->IsVisible());
  EXPECT_EQ(board.FindBuildingView(piece->GetId()), nullptr);
  // A null view must be accepted without a crash.
  board.DetachBuildingView(nullptr, 6);
}

TEST_F(BoardBuildingViews, FadeSparesTheChosenDistrictAndLevelsHighlightItsPieces) {
  const int chosen = Stand(0, 2)->GetId();
  const int other = Stand(3, 3)->GetId();
  Board().Init(nullptr);
  BuildingView* mine = Board().FindBuildingView(chosen);
  BuildingView* theirs = Board().FindBuildingView(other);
  Board().FadeOtherDistricts(2);
  EXPECT_FLOAT_EQ(PartAlpha(mine), 1.0f);
  EXPECT_LT(PartAlpha(theirs), 1.0f);
  // Faded by hand, so that a second call which leaves the chosen district alone can be told from
  // one that makes it opaque.
  mine->SetFaded(true);
  Board().FadeOtherDistricts(2);  // the chosen one keeps whatever it had
  EXPECT_LT(PartAlpha(mine), 1.0f);
  // With -1 no district is chosen and every piece is restored, including the one faded by hand.
  Board().FadeOtherDistricts(-1);
  EXPECT_FLOAT_EQ(PartAlpha(mine), 1.0f);
  EXPECT_FLOAT_EQ(PartAlpha(theirs), 1.0f);

  // Only the red channel is read: 1 is full colour, and anything less is darkened.
  const auto grey = [](BuildingView* view) { return view->GetSprites()[0]->GetDrawParams().colour.x; };
  Board().SetDistrictHighlight(2, 1);
  EXPECT_FLOAT_EQ(grey(mine), 1.0f);
  Board().SetDistrictHighlight(2, 0);
  EXPECT_LT(grey(mine), 1.0f);
}

TEST_F(BoardBuildingViews, FloatingSpritesAreTheViewsPartsWhileItFloats) {
  Board().Init(nullptr);
  BuildingView* view = Board().GetBuildingView(fixture_.Model().GetFreeBuilding(13)->GetId());
  Board().AddBuildingSprites(view);
  EXPECT_TRUE(view->IsFloating());
  EXPECT_EQ(Board().GetFloatingSprites().size(), view->GetSprites().size());
  // Pins the number as well, since two equal but empty lists would pass the check above.
  EXPECT_EQ(Board().GetFloatingSprites().size(), 3u);
  Board().RemoveFloatingSprites(view);
  EXPECT_FALSE(view->IsFloating());
  EXPECT_TRUE(Board().GetFloatingSprites().empty());
  // The cast picks the overload for the board's own view type. Null must be tolerated here, and
  // can never be placed.
  Board().AddBuildingSprites(static_cast<BuildingView*>(nullptr));
  EXPECT_FALSE(Board().CanPlaceBuilding(TVec2(400, 300), static_cast<const BuildingView*>(nullptr), 0));
}

// A build panel's placement operations, reached through the board's
// interface: they act as the board's own on the board's views, and leave a
// view the board did not make alone.
TEST_F(BoardBuildingViews, PlacementThroughTheInterfaceActsOnTheBoardsViewsOnly) {
  const int district = 4;
  Building* standing = Stand(0, district);
  Board().Init(nullptr);
  BoardViewInterface& board = Board();
  BuildingView* view = Board().FindBuildingView(standing->GetId());
  ASSERT_NE(view, nullptr);
  const CityCell anchor = Board().GetDistrictAnchorCell(district);
  const TVec2 corner = Board().DistrictCellToScreen(anchor.x, anchor.y);
  const TVec2 far_corner = Board().DistrictCellToScreen(anchor.x + 1, anchor.y + 1);
  // Halfway between two opposite corners of the anchor cell, so rounding cannot tip the point into
  // a neighbouring cell.
  const TVec2 middle((corner.x + far_corner.x) / 2, (corner.y + far_corner.y) / 2);

  EXPECT_EQ(board.GetBuildingScreenPosition(view).x, corner.x);
  EXPECT_EQ(board.GetBuildingScreenPosition(view).y, corner.y);
  const CityCell cell = board.WorldToDistrictCell(board.ScreenToWorld(middle));
  EXPECT_EQ(cell.x, anchor.x);
  EXPECT_EQ(cell.y, anchor.y);
  // Only the agreement of the two answers is tested, not whether the piece fits.
  EXPECT_EQ(board.CanPlaceBuilding(middle, static_cast<const BuildingViewInterface*>(view), district),
            Board().CanPlaceBuilding(middle, standing, district));
  std::vector<BuildingView*> own_hits;
  Board().FindBuildingViewsAt(middle, {view}, &own_hits);
  const std::vector<BuildingViewInterface*> hits = board.FindBuildingViewsAt(middle, district);
  EXPECT_EQ(hits, std::vector<BuildingViewInterface*>(own_hits.begin(), own_hits.end()));
  EXPECT_TRUE(board.FindBuildingViewsAt(middle, 22).empty());
  board.AddBuildingSprites(static_cast<BuildingViewInterface*>(view));
  EXPECT_TRUE(view->IsFloating());
  board.RemoveFloatingSprites(static_cast<BuildingViewInterface*>(view));
  EXPECT_FALSE(view->IsFloating());

  // Its id 0 is also within the board's own range, so a board that went by the id alone would take
  // this view for one of its own.
  class ForeignView : public BuildingViewInterface {
   public:
    int GetBuildingId() const override { return 0; }
    void SetState(int) override {}
    void Show() override {}
    void Hide() override {}
    bool IsMovable() const override { return true; }
  } foreign;
  EXPECT_FALSE(board.CanPlaceBuilding(middle, &foreign, district));
  board.AddBuildingSprites(&foreign);
  board.RemoveFloatingSprites(&foreign);
  EXPECT_TRUE(Board().GetFloatingSprites().empty());
  // A view the board did not make, like null, gets the position (0, 0).
  EXPECT_EQ(board.GetBuildingScreenPosition(&foreign).x, 0.0f);
  EXPECT_EQ(board.GetBuildingScreenPosition(nullptr).y, 0.0f);
}

}  // namespace
