/*
 * Checks the board's geometry in both directions: from a space or city cell to a screen point, and
 * from a point back to the space, district or building placement it picks. Expected answers come
 * from the rules' tables and from the real estate map, not from the view under test. The space
 * grid and the district grid have their own cell coordinates, so a point is made with the grid it
 * belongs to and then taken through WorldToScreen.
 */
#include <gtest/gtest.h>

#include "game/board/tests/support/board_test_support.h"
#include "game/board/tiles/board_atlas.h"
#include "game/rules/board_tables.h"
#include "game/rules/building.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/real_estate_map.h"
#include "gen_src/BuildingData.pb.h"
#include "gen_src/PlayerData.pb.h"

namespace {

class BoardPositions : public ::testing::Test {
 protected:
  void SetUp() override { fixture_.OpenAsGameScreen(); }
  BoardView& Board() { return fixture_.Board(); }
  BoardFixture fixture_;
};

// Both ends of the range count as inside.
bool InRange(const TVec2& cell, const CellRange& range) {
  return cell.x >= range.x0 && cell.x <= range.x1 && cell.y >= range.y0 && cell.y <= range.y1;
}

// Every mover spot, for players -1 to 3 on all 40 spaces, lies on its space
// and one step off the anchor diagonally; the anchor and the centre pick
// back to the space.
TEST_F(BoardPositions, MoverCellsAndPickingRoundTrip) {
  for (int s = 0; s < kBoardSpaceCount; ++s) {
    const CellRange range = SpaceRingCells(s);
    const TVec2 anchor = Board().GetMoverCell(-1, s);
    EXPECT_TRUE(InRange(anchor, range)) << s;
    EXPECT_TRUE(InRange(Board().GetSpaceCentre(s), range)) << s;
    for (int player = 0; player < 4; ++player) {
      const TVec2 cell = Board().GetMoverCell(player, s);
      EXPECT_TRUE(InRange(cell, range)) << s << " " << player;
      if (s == 10) continue;
      // Bit 0 of the player chooses the x side and bit 1 the y side: player 0 stands at (-1, -1)
      // from the anchor, player 1 at (1, -1), player 2 at (-1, 1) and player 3 at (1, 1).
      EXPECT_FLOAT_EQ(cell.x, anchor.x + (player % 2 ? 1 : -1)) << s;
      EXPECT_FLOAT_EQ(cell.y, anchor.y + (player >= 2 ? 1 : -1)) << s;
    }
    EXPECT_EQ(Board().PickSpace(Board().GetSpaceScreenPosition(s)), s);
    const TVec2 centre =
        Board().WorldToScreen(Board().GetSpaceGrid().CellToWorld(Board().GetSpaceCentre(s)));
    EXPECT_EQ(Board().PickSpace(centre), s);
  }
  EXPECT_EQ(Board().GetMoverCell(0, 40), TVec2(-1, -1));
  EXPECT_EQ(Board().GetSpaceCentre(-1), TVec2(-1, -1));
  EXPECT_EQ(Board().GetMoverCell(7, 5), Board().GetMoverCell(-1, 5));
}

TEST_F(BoardPositions, TheJailCornerHasFixedSpots) {
  const TVec2 visiting[4] = {{0, 52}, {2, 55}, {0, 54}, {4, 55}};
  const TVec2 jailed[4] = {{2, 52}, {4, 52}, {2, 54}, {4, 54}};
  for (int player = 0; player < 4; ++player) {
    EXPECT_EQ(Board().GetMoverCell(player, 10), visiting[player]);
    // The flag is set directly in the player's data with no call to the board, so GetMoverCell has
    // to read the model each time it is asked.
    fixture_.Model().GetPlayer(player)->GetData()->set_in_jail(true);
    EXPECT_EQ(Board().GetMoverCell(player, 10), jailed[player]);
  }
  EXPECT_EQ(Board().GetMoverCell(-1, 10), TVec2(3, 53));
  EXPECT_EQ(Board().GetMoverCell(4, 10), TVec2(3, 53));
}

TEST_F(BoardPositions, PickingTheCityTheJailCornerAndAChanceSpace) {
  const TVec2 city = Board().DistrictCellToScreen(12, 12);
  EXPECT_EQ(Board().PickSpace(city), -1);
  const TVec2 jail = Board().WorldToScreen(Board().GetSpaceGrid().CellToWorld(TVec2(1, 57)));
  EXPECT_EQ(Board().PickSpace(jail), 10);
  // A point far off the board, and points that are no points.
  EXPECT_EQ(Board().PickSpace(TVec2(-5000, -5000)), -1);
  // NaN compares false with every number, and converting 1e30f to an int is undefined in C++, so
  // such points have to be turned away before they become a cell index.
  EXPECT_EQ(Board().PickSpace(TVec2(std::numeric_limits<float>::quiet_NaN(), 0)), -1);
  EXPECT_EQ(Board().PickDistrict(TVec2(1e30f, 0), -1), -1);

  int chance = -1;
  for (int s = 0; s < kBoardSpaceCount && chance < 0; ++s) {
    if (kBoardSpaceTable[s] == kSpaceChance) chance = s;
  }
  ASSERT_GE(chance, 0);
  EXPECT_EQ(Board().PickDistrict(Board().GetSpaceScreenPosition(chance), BoardView::kPickDistrictSpaces), -1);
  const int district_space = kDistrictTable[3].position;
  EXPECT_EQ(Board().PickDistrict(Board().GetSpaceScreenPosition(district_space), BoardView::kPickDistrictSpaces), 3);
  // The city cell of a district, half a cell in.
  const CityCell marker = DistrictMarkers()[5].cell;
  const TVec2 inside = Board().WorldToScreen(
      Board().GetDistrictGrid().CellToWorld(TVec2(marker.x + 0.5f, marker.y + 0.5f)));
  // One point under two masks: it lies in the city, so the cell test finds district 5 and the
  // space test alone finds nothing.
  EXPECT_EQ(Board().PickDistrict(inside, BoardView::kPickDistrictCells), 5);
  EXPECT_EQ(Board().PickDistrict(inside, BoardView::kPickDistrictSpaces), -1);
}

// Every point of the ring's spaces, on a lattice of quarter cells, picks
// the space's own district or none: the city's cells begin where the ring
// ends. A piece can stand nowhere a pointer off the city's edge.
TEST_F(BoardPositions, RingPointsPickNoCityDistrict) {
  int wrong = 0;
  for (int s = 0; s < kBoardSpaceCount; ++s) {
    const District* on_space = fixture_.Model().GetDistrictAtPosition(s);
    const int expected = on_space ? on_space->GetId() : -1;
    const CellRange range = SpaceRingCells(s);
    // Samples sit at 0.125, 0.375, 0.625 and 0.875 of a cell, never on a border. The range's last
    // cell is included, hence x1 + 1: a range of 5 to 9 is sampled from 5.125 to 9.875. These
    // steps are exact in a float, so no error builds up.
    for (float x = static_cast<float>(range.x0) + 0.125f; x < static_cast<float>(range.x1 + 1); x += 0.25f) {
      for (float y = static_cast<float>(range.y0) + 0.125f; y < static_cast<float>(range.y1 + 1); y += 0.25f) {
        const TVec2 point = Board().WorldToScreen(Board().GetSpaceGrid().CellToWorld(TVec2(x, y)));
        // The expected district belongs to space s, so a point that picks another space, or none,
        // says nothing here.
        if (Board().PickSpace(point) != s) continue;
        const int picked =
            Board().PickDistrict(point, BoardView::kPickDistrictCells | BoardView::kPickDistrictSpaces);
        // The counter moves only on a mismatch. Each one is counted, but just the first five are
        // printed.
        if (picked != expected && ++wrong <= 5) {
          ADD_FAILURE() << "space " << s << " at (" << x << ", " << y << ") picks district " << picked;
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0);

  BuildingData data;
  Building piece(0, 0, &data);
  for (int row = 0; row < kCityGridSize; ++row) {
    // -0.6 tells rounding down from truncation: rounded down it is cell -1, off the city, while a
    // plain cast to int would give 0, a city cell. The two points run along the city's x and y
    // edges.
    for (const TVec2 off : {TVec2(-0.6f, row + 0.5f), TVec2(row + 0.5f, -0.6f)}) {
      const TVec2 point = Board().WorldToScreen(Board().GetDistrictGrid().CellToWorld(off));
      for (int district = 0; district < kDistrictCount; ++district) {
        EXPECT_FALSE(Board().CanPlaceBuilding(point, &piece, district)) << row << " " << district;
      }
    }
  }
}

TEST_F(BoardPositions, CanPlaceBuildingWhenAnyRotationFits) {
  // A piece of two cells in a row finds room on a district row one cell
  // high only turned along it.
  BuildingData data;
  int two_cell_type = -1;
  // Stops at the first type that offers at least two rotations and covers two cells in its first
  // one.
  for (int type = 0; type < kBuildingTypeCount && two_cell_type < 0; ++type) {
    const auto& shapes = Building::GetShapesOfType(type);
    if (shapes.size() >= 2 && shapes.begin()->second.size() == 2) two_cell_type = type;
  }
  ASSERT_GE(two_cell_type, 0);
  Building piece(0, two_cell_type, &data);
  // Find a district cell where exactly one rotation fits.
  bool found = false;
  for (int d = 0; d < kDistrictCount && !found; ++d) {
    for (const CityCell& cell : RealEstateMap::GetDistrictCells(d)) {
      int fitting = 0;
      for (const auto& [rotation, shape] : piece.GetShapes()) {
        bool fits = true;
        // A rotation fits only if each of its cells belongs to district d: for the shape (0, 0),
        // (0, -1), both the cell and its neighbour at y - 1 must.
        for (const CityCell& o : shape) fits = fits && RealEstateMap::GetDistrictAt(cell.x + o.x, cell.y + o.y) == d;
        fitting += fits ? 1 : 0;
      }
      // With no fitting rotation the piece could not be placed, and with several the check would
      // say less about trying them one by one.
      if (fitting != 1) continue;
      const TVec2 screen =
          Board().WorldToScreen(Board().GetDistrictGrid().CellToWorld(TVec2(cell.x + 0.5f, cell.y + 0.5f)));
      EXPECT_TRUE(Board().CanPlaceBuilding(screen, &piece, d)) << d;
      // The modulo wraps the last district round to 0, so the wrong district is still a valid one.
      EXPECT_FALSE(Board().CanPlaceBuilding(screen, &piece, (d + 1) % kDistrictCount));
      EXPECT_FALSE(Board().CanPlaceBuilding(screen, &piece, -1));
      EXPECT_FALSE(Board().CanPlaceBuilding(screen, static_cast<const Building*>(nullptr), d));
      found = true;
      break;
    }
  }
  // Without this the test would pass unchecked if no cell qualified.
  EXPECT_TRUE(found);
}

}  // namespace
