/*
 * Checks the geometry behind the board's ground: district markers, the ring of spaces, space
 * textures, owner tags and the city centre. The tests share no state and need no window or
 * renderer; they call the lookup functions directly and compare cells, lattice points and pixels.
 * Loops prove a property over a whole index range, while single worked values pin the steps of a
 * formula. Several tests also ask for an index out of range and expect the empty answer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/board/tiles/board_atlas.h"
#include "game/rules/real_estate_map.h"

namespace {

TEST(BoardAtlas, EachMarkerLiesInItsDistrictAndShowsOneWholeDiamond) {
  for (int d = 0; d < kDistrictCount; ++d) {
    const MarkerCell& marker = DistrictMarkers()[d];
    EXPECT_EQ(RealEstateMap::GetDistrictAt(marker.cell.x, marker.cell.y), d);
    const TilePair pair = MarkerTilePair(marker.pair_number);
    // Asserted rather than expected: a pair of -1 would index in front of the shape table on the
    // next line.
    ASSERT_GE(pair.first, 0) << d;
    const TileShape& left = TileShapes()[pair.first];
    const TileShape& right = TileShapes()[pair.second];
    EXPECT_EQ(left.half, TileHalf::kLeft);
    EXPECT_EQ(right.half, TileHalf::kRight);
    // Both halves share the bottom and top lattice points.
    EXPECT_EQ(left.corners[0], right.corners[0]) << d;
    EXPECT_EQ(left.corners[2], right.corners[2]) << d;
  }
  EXPECT_EQ(MarkerTilePair(1), (TilePair{-1, -1}));
  EXPECT_EQ(MarkerTilePair(12), (TilePair{-1, -1}));
  EXPECT_EQ(MarkerTilePair(-2), (TilePair{-1, -1}));
}

// The 40 spaces cover the ring of the 59 by 59 grid once each, leaving the
// inner 45 by 45 area to the city.
TEST(BoardAtlas, SpacesCoverTheRingOnce) {
  // One counter per cell, stored row by row: cell (3, 2) is element 2 * 59 + 3 = 121. A gap in the
  // ring stays 0 and an overlap counts 2.
  std::vector<int> cover(kSpaceGridSize * kSpaceGridSize, 0);
  for (int s = 0; s < kBoardSpaceCount; ++s) {
    const CellRange r = SpaceRingCells(s);
    // Spaces 0, 10, 20 and 30 are 7 by 7 corners, the others 5 by 7. Together 4 * 49 + 36 * 35 =
    // 1456 cells, which is exactly 59 * 59 - 45 * 45.
    EXPECT_EQ((r.x1 - r.x0) * (r.y1 - r.y0), s % 10 == 0 ? 49 : 35) << s;
    for (int x = r.x0; x < r.x1; ++x) {
      for (int y = r.y0; y < r.y1; ++y) ++cover[y * kSpaceGridSize + x];
    }
  }
  for (int x = 0; x < kSpaceGridSize; ++x) {
    for (int y = 0; y < kSpaceGridSize; ++y) {
      const bool inner = x >= 7 && x < 52 && y >= 7 && y < 52;
      EXPECT_EQ(cover[y * kSpaceGridSize + x], inner ? 0 : 1) << x << "," << y;
    }
  }
  EXPECT_EQ(SpaceRingCells(40), CellRange{});
  EXPECT_EQ(SpaceRingCells(-1), CellRange{});
}

TEST(BoardAtlas, SpaceTexturePointsStayInTheirTexture) {
  for (int s = 0; s < kBoardSpaceCount; ++s) {
    for (const AtlasPixel& p : SpaceTexturePixels(s)) {
      EXPECT_GE(p.x, 0) << s;
      EXPECT_LE(p.x, kSpaceTextureSize - 1) << s;
      EXPECT_GE(p.y, 0) << s;
      EXPECT_LE(p.y, kSpaceTextureSize - 1) << s;
    }
  }
  // Position 1: base (216.5, 430), corners (0,0), (1,0), (1,1), (0,1) of A, B.
  const auto p1 = SpaceTexturePixels(1);
  EXPECT_FLOAT_EQ(p1[1].x, 216.5f + 149.5f);
  EXPECT_FLOAT_EQ(p1[2].y, 430.f - 74.5f - 107.5f);
  EXPECT_EQ(SpaceTextureIndex(19), 0);
  EXPECT_EQ(SpaceTextureIndex(20), 1);
}

TEST(BoardAtlas, OwnerTagsLieJustOutsideTheRingBesideTheirSpace) {
  for (int i = 0; i < kDistrictCount; ++i) {
    const int p = OwnerTagPosition(i);
    const CellRange space = SpaceRingCells(p);
    for (const CellPoint& c : OwnerTagCorners(i)) {
      const bool outside = c.x <= 0 || c.y <= 0 || c.x >= kSpaceGridSize || c.y >= kSpaceGridSize;
      EXPECT_TRUE(outside) << i;
      // A tag is 3 cells wide and starts half a cell off the ring, so 3.5 cells of slack just
      // reach its far edge.
      const bool beside = (c.x >= space.x0 - 3.5f && c.x <= space.x1 + 3.5f) &&
                          (c.y >= space.y0 - 3.5f && c.y <= space.y1 + 3.5f);
      EXPECT_TRUE(beside) << i;
    }
  }
  EXPECT_EQ(OwnerTagPosition(22), -1);
  // Position 31..39: corners unchanged, 0 at the start cell.
  const auto tag = OwnerTagCorners(17);  // position 31
  EXPECT_EQ(tag[0], (CellPoint{53.f - 5.f, -3.5f}));
  EXPECT_EQ(tag[1], (CellPoint{48.f, -0.5f}));
  EXPECT_EQ(tag[2], (CellPoint{51.f, -0.5f}));
  // Position 1..9: corners 1 and 3 exchanged.
  EXPECT_EQ(OwnerTagCorners(0)[1], (CellPoint{-0.5f, 8.f}));
}

TEST(BoardAtlas, OwnerTagPixelsFollowTheTagLattice) {
  const auto pixels = OwnerTagPixels({0, 0});
  EXPECT_FLOAT_EQ(pixels[0].x, 0);
  EXPECT_FLOAT_EQ(pixels[0].y, 52);
  EXPECT_FLOAT_EQ(pixels[1].x, -82);
  EXPECT_FLOAT_EQ(pixels[1].y, 11);
  // The points form a parallelogram: from x = 0 one side steps -82 and the other 104, so the
  // corner opposite the start lies at -82 + 104 = 22.
  EXPECT_FLOAT_EQ(pixels[2].x, 22);
  EXPECT_FLOAT_EQ(pixels[3].x, 104);
  EXPECT_FLOAT_EQ(pixels[3].y, 0);
  EXPECT_EQ(PlayerTagCell(2), (LatticePoint{1, 3}));
  EXPECT_EQ(TokenTagCell(5), (LatticePoint{1, 4}));
  EXPECT_EQ(TokenTagCell(6), LatticePoint{});
}

TEST(BoardAtlas, CityCentrePixelSteps) {
  const CityCentreRect& rect = CityCentreRects()[0];
  // A step of the first count moves (54, -27), one of the second (-54, -27): 1 and 2 steps from
  // (388, 1042) end at (334, 961).
  const AtlasPixel p = CityCentrePixel(rect, 1, 2);
  EXPECT_FLOAT_EQ(p.x, 388 + 54 - 108);
  EXPECT_FLOAT_EQ(p.y, 1042 - 27 - 54);
}

}  // namespace
