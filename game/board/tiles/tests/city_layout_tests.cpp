/*
 * Checks which pair of ground tiles a city cell shows and what shape those tiles have. The layout
 * tests compare the stored grid with known rows, with the picking function and with the district
 * map; the tile tests check the shape table itself, its kerb masks, its overlay choice and its
 * place in the atlas. The two meet in one rule: a pair is a left half followed by a right half, or
 * {-1, -1} where the cell has no district.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/board/tiles/city_layout.h"
#include "game/board/tiles/city_tiles.h"
#include "game/rules/real_estate_map.h"

namespace {

// Copies one row of the row-major layout; y must lie in 0 to kCityGridSize - 1, as it is not
// checked.
std::vector<TilePair> Row(int y) {
  std::vector<TilePair> row;
  for (int x = 0; x < kCityGridSize; ++x) row.push_back(GetCityLayout()[y * kCityGridSize + x]);
  return row;
}

TEST(CityLayout, RowsZeroAndTwelveAsTheGroundArtHasThem) {
  const TilePair n{-1, -1};
  const std::vector<TilePair> row0 = {{0, 1},  {0, 1}, {0, 1}, {0, 1}, {13, 9}, {2, 5}, {20, 1}, {0, 1}, {13, 9},
                                      n,       n,      n,      n,      {4, 7},  {0, 1}, {0, 1},  {0, 1}, {13, 6},
                                      {3, 9},  {4, 7}, {0, 1}, {0, 1}, {0, 1},  {0, 1}, {0, 1}};
  // Vectors compare by length too, so the 25 pairs written above also fix the grid size at 25.
  EXPECT_EQ(Row(0), row0);
  EXPECT_EQ(Row(12), std::vector<TilePair>(kCityGridSize, n));
}

TEST(CityLayout, PairsExactlyOnDistrictCellsLeftHalfThenRightHalf) {
  int without_pair = 0;
  const auto& shapes = TileShapes();
  for (int y = 0; y < kCityGridSize; ++y) {
    for (int x = 0; x < kCityGridSize; ++x) {
      const TilePair pair = GetCityLayout()[y * kCityGridSize + x];
      EXPECT_EQ(pair, PickTilePair(x, y));
      if (RealEstateMap::GetDistrictAt(x, y) < 0) {
        EXPECT_EQ(pair, (TilePair{-1, -1})) << x << "," << y;
        ++without_pair;
        continue;
      }
      // Both indices are asserted because -1 must not reach the shape lookups below.
      ASSERT_GE(pair.first, 0) << x << "," << y;
      ASSERT_GE(pair.second, 0) << x << "," << y;
      EXPECT_EQ(shapes[pair.first].half, TileHalf::kLeft) << x << "," << y;
      EXPECT_EQ(shapes[pair.second].half, TileHalf::kRight) << x << "," << y;
    }
  }
  // The total guards against a map that lost or gained districts while still agreeing with the
  // layout: 625 cells less 186 leave 439 with a pair.
  EXPECT_EQ(without_pair, 186);
}

// Each tile's corners are the three lattice points of its half of one
// lattice diamond, in the order of the triangle's cell points.
TEST(CityTiles, CornersAreHalvesOfLatticeDiamondsInCellOrder) {
  for (int t = 0; t < kTileCount; ++t) {
    const TileShape& shape = TileShapes()[t];
    // The diamond's left point anchors both cases. A left half holds it as corner 1; a right half
    // does not, so it is taken one a-step back from corner 2. With corner 2 at (1, 0) the left
    // point is (0, 0), and corners 0 and 1 must be (0, 1) and (1, 1).
    const LatticePoint left = shape.half == TileHalf::kLeft ? shape.corners[1]
                                                            : LatticePoint{shape.corners[2].a - 1, shape.corners[2].b};
    const LatticePoint expected_middle =
        shape.half == TileHalf::kLeft ? left : LatticePoint{left.a + 1, left.b + 1};
    EXPECT_EQ(shape.corners[0], (LatticePoint{left.a, left.b + 1})) << t;
    EXPECT_EQ(shape.corners[1], expected_middle) << t;
    EXPECT_EQ(shape.corners[2], (LatticePoint{left.a + 1, left.b})) << t;
    for (const LatticePoint& corner : shape.corners) {
      const AtlasPixel p = TileAtlasPixel(corner, 0);
      EXPECT_GE(p.x, 0) << t;
      // The limit is inclusive, as a corner may lie on the border between two variants.
      EXPECT_LE(p.x, kAtlasVariantSize) << t;
      EXPECT_GE(p.y, 0) << t;
      EXPECT_LE(p.y, kAtlasVariantSize) << t;
    }
  }
}

TEST(CityTiles, KerbsAndEndsStayOnTheirHalf) {
  for (int t = 0; t < kTileCount; ++t) {
    const TileShape& shape = TileShapes()[t];
    const bool left = shape.half == TileHalf::kLeft;
    const uint8_t edges = left ? (kEdgeLowerLeft | kEdgeUpperLeft) : (kEdgeLowerRight | kEdgeUpperRight);
    const uint8_t outer = left ? kVertexLeft : kVertexRight;
    // Masking out the permitted bits must leave nothing; a single kerb on the other half's edges
    // makes the result non-zero.
    EXPECT_EQ(shape.kerbs & ~edges, 0) << t;
    EXPECT_EQ(shape.kerb_ends & ~(kVertexBottom | kVertexTop | outer), 0) << t;
  }
}

// The overlay draws a plain half of the same side as the ground tile on
// every tile a cell can show.
TEST(CityTiles, OverlayTileMatchesTheHalfOfEveryShownTile) {
  for (int t = 0; t < kTileCount; ++t) {
    const TileShape& shape = TileShapes()[t];
    if (shape.spare) continue;
    EXPECT_EQ(OverlayTileFor(t), shape.half == TileHalf::kLeft ? 0 : 1) << t;
  }
  EXPECT_EQ(OverlayTileFor(-1), -1);
  EXPECT_EQ(OverlayTileFor(kTileCount), -1);
}

TEST(CityTiles, VariantQuadrants) {
  const AtlasPixel origin = TileAtlasPixel({0, 0}, 0);
  EXPECT_FLOAT_EQ(origin.x, 27);
  EXPECT_FLOAT_EQ(origin.y, 54);
  EXPECT_FLOAT_EQ(TileAtlasPixel({0, 0}, 1).x, 283);
  EXPECT_FLOAT_EQ(TileAtlasPixel({0, 0}, 2).y, 310);
  // Variant 1 shifts x by 256, variant 2 shifts y, and variant 3 has the x shift as well: 27 + 162
  // + 256 = 445.
  EXPECT_FLOAT_EQ(TileAtlasPixel({1, 2}, 3).x, 27 + 54 * 3 + 256);
}

}  // namespace
