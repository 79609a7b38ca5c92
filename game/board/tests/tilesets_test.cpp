/*
 * Checks the vertex lists that the board's two tilesets hold after Init and how marking, overlays,
 * glow and owner tags change them. Expected texture points come from the atlas and layout
 * functions, divided by the full 512 or 1024 pixel sizes, though the fixture's blank pictures are
 * only 16 by 16. Each test gets a new fixture whose board is initialised in SetUp, so no change
 * carries over from one test to the next.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/board/real_estate_tileset.h"
#include "game/board/spaces_tileset.h"
#include "game/board/tests/support/board_test_support.h"
#include "game/board/tiles/board_atlas.h"
#include "game/rules/real_estate_map.h"

namespace {

// The accessors dereference what the board returns, so they may be used only after SetUp has run
// Init.
class Tilesets : public ::testing::Test {
 protected:
  void SetUp() override { fixture_.Board().Init(nullptr); }
  RealEstateTileset& City() { return *fixture_.Board().GetRealEstateTileset(); }
  SpacesTileset& Ring() { return *fixture_.Board().GetSpacesTileset(); }
  BoardFixture fixture_;
};

// Texture points are scaled by size less one, so pixel 511 of a 512 texture gives exactly 1.
void ExpectUv(const TVertex& vertex, float px, float py, float size) {
  EXPECT_FLOAT_EQ(vertex.u, px / (size - 1));
  EXPECT_FLOAT_EQ(vertex.v, py / (size - 1));
}

// A cell owns six vertices: 0 to 2 are its left half (bottom, left, top) and 3 to 5 its right half
// (bottom, right, top). Vertices 2 and 5 are therefore both the top point, and vertex 4 takes
// corner 1 of the right half's tile.
TEST_F(Tilesets, GroundVerticesSitOnTheirCellsWithTheirTilesTexturePoints) {
  const IsoGrid& grid = fixture_.Board().GetDistrictGrid();
  for (int y = 0; y < kCityGridSize; ++y) {
    for (int x = 0; x < kCityGridSize; ++x) {
      const TilePair pair = GetCityLayout()[y * kCityGridSize + x];
      const TVertex* cell = &City().GetGroundA()[RealEstateTileset::CellIndex(x, y)];
      // A cell without a tile keeps its six vertices at colour 0, so CellIndex still works for the
      // cells after it.
      if (pair.first < 0) {
        EXPECT_EQ(cell[0].diffuse, 0u);
        continue;
      }
      const TVec2 top = grid.CellToWorld(TVec2(x + 1.f, y + 1.f));
      EXPECT_FLOAT_EQ(cell[2].x, top.x);
      EXPECT_FLOAT_EQ(cell[5].y, top.y);
      const AtlasPixel p = TileAtlasPixel(TileShapes()[pair.second].corners[1], 0);
      ExpectUv(cell[4], p.x, p.y, 512);
      EXPECT_EQ(cell[0].diffuse, 0xFFFFFFFFu);
      // The district views tint their cells at rest (alpha 153).
      const uint32_t colour = City().GetGroundB()[RealEstateTileset::CellIndex(x, y)].diffuse;
      if (RealEstateMap::GetDistrictAt(x, y) < 0) {
        EXPECT_EQ(colour, 0x80FFFFFFu);
      } else {
        EXPECT_EQ(colour >> 24, 153u);
      }
    }
  }
}

TEST_F(Tilesets, MarkingAndUnmarkingRestoresTheGroundExactly) {
  // A copy, so the marking below cannot alter it.
  const std::vector<TVertex> before = City().GetGroundA();
  const auto& cells = RealEstateMap::GetDistrictCells(8);
  City().MarkCells(cells, RealEstateTileset::kVariantMarked);
  const TVertex& marked = City().GetGroundA()[RealEstateTileset::CellIndex(cells[0].x, cells[0].y)];
  const TVertex& was = before[RealEstateTileset::CellIndex(cells[0].x, cells[0].y)];
  // The marked picture lies one quadrant to the right, 256 pixels on in a texture scaled by 511.
  EXPECT_FLOAT_EQ(marked.u, was.u + 256.f / 511);
  City().MarkCells({{-1, 0}, {25, 3}}, 1);  // off the grid: skipped
  City().MarkCells(cells, 4);               // no such variant
  City().MarkCells(cells, RealEstateTileset::kVariantUnmarked);
  const std::vector<TVertex>& after = City().GetGroundA();
  ASSERT_EQ(after.size(), before.size());
  // A byte comparison allows no rounding drift, and it also shows that the two refused calls above
  // left nothing behind.
  EXPECT_EQ(std::memcmp(after.data(), before.data(), after.size() * sizeof(TVertex)), 0);
}

TEST_F(Tilesets, OverlayFillsItsBufferAndColoursOnlyItsCells) {
  int largest = 0;
  for (int d = 1; d < kDistrictCount; ++d) {
    if (RealEstateMap::GetDistrictCells(d).size() > RealEstateMap::GetDistrictCells(largest).size()) largest = d;
  }
  std::vector<CityCell> cells = RealEstateMap::GetDistrictCells(largest);
  // The largest district has 22 cells, which at six vertices each fills the buffer's 132 exactly.
  ASSERT_EQ(cells.size(), 22u);
  City().CreateOverlay(cells);
  EXPECT_EQ(City().GetOverlayCellCount(), 22);
  EXPECT_EQ(City().GetOverlay().size(), 132u);
  City().SetOverlayColour(cells, 0x80FF0000u);
  for (const TVertex& v : City().GetOverlay()) EXPECT_EQ(v.diffuse, 0x80FF0000u);

  City().CreateOverlay(RealEstateMap::GetDistrictCells(0));
  const int small = City().GetOverlayCellCount();
  // Colouring follows the order of the list, not the cells' places: the first small * 6 vertices
  // turn green and the rest keep the red from before.
  City().SetOverlayColour(cells, 0xFF00FF00u);  // more cells than the overlay holds
  for (size_t i = 0; i < City().GetOverlay().size(); ++i) {
    EXPECT_EQ(City().GetOverlay()[i].diffuse, i < static_cast<size_t>(small) * 6 ? 0xFF00FF00u : 0x80FF0000u);
  }
  cells.push_back({12, 12});  // 23 cells: refused
  City().CreateOverlay(cells);
  EXPECT_EQ(City().GetOverlayCellCount(), small);
  City().DeleteOverlay();
  EXPECT_FALSE(City().HasOverlay());
  // With the overlay deleted, the call has nothing to colour and must simply return.
  City().SetOverlayColour(cells, 0);
}

TEST_F(Tilesets, SpacesGlowAndBorderTexturePoints) {
  const auto& spaces = Ring().GetSpaces();
  ASSERT_EQ(spaces.size(), 240u);
  for (int s = 0; s < kBoardSpaceCount; ++s) {
    const auto pixels = SpaceTexturePixels(s);
    // The quad is drawn as corners 0, 1, 2 and 0, 3, 2, so vertex 1 is corner 1 and vertex 4 is
    // corner 3.
    ExpectUv(spaces[s * 6 + 1], pixels[1].x, pixels[1].y, 1024);
    ExpectUv(spaces[s * 6 + 4], pixels[3].x, pixels[3].y, 1024);
    EXPECT_EQ(spaces[s * 6].diffuse, 0xFFFFFFFFu);
    EXPECT_EQ(Ring().GetGlow()[s * 6].diffuse, 0x00FFFFFFu);
  }
  Ring().SetGlowColour(7, 0x40FFFFFFu);
  // Position 40 is one past the last space. Below, vertex 47 is the last of space 7 and vertex 48
  // the first of space 8, which must stay transparent.
  Ring().SetGlowColour(40, 0);
  EXPECT_EQ(Ring().GetGlow()[7 * 6 + 5].diffuse, 0x40FFFFFFu);
  EXPECT_EQ(Ring().GetGlow()[8 * 6].diffuse, 0x00FFFFFFu);
  ASSERT_EQ(Ring().GetBorder().size(), 12u);
  EXPECT_FLOAT_EQ(Ring().GetBorder()[2].u, 0);
  EXPECT_FLOAT_EQ(Ring().GetBorder()[8].u, 59);
}

TEST_F(Tilesets, OwnerTagsShowAndHide) {
  const auto& tags = Ring().GetTags();
  for (const TVertex& v : tags) {
    EXPECT_EQ(v.u, 0);
    EXPECT_EQ(v.v, 0);
  }
  const int position = kDistrictTable[4].position;
  Ring().SetOwnerTag(position, 2, 5);
  // Finds the tag place by board position, so the test holds whatever order the district table
  // has.
  const int place = [&] {
    for (int i = 0; i < kDistrictCount; ++i)
      if (OwnerTagPosition(i) == position) return i;
    return -1;
  }();
  ASSERT_GE(place, 0);
  const auto player_pixels = OwnerTagPixels(PlayerTagCell(2));
  const auto token_pixels = OwnerTagPixels(TokenTagCell(5));
  ExpectUv(tags[place * 6 + 1], player_pixels[1].x, player_pixels[1].y, 512);
  // Token tags follow the player tags in the same list, kTagListSize vertices further on.
  ExpectUv(tags[SpacesTileset::kTagListSize + place * 6 + 4], token_pixels[3].x, token_pixels[3].y, 512);
  Ring().SetOwnerTag(0, 1, 1);  // Go: no district, nothing changes
  // Player -1 hides both tags by setting their texture points back to zero.
  Ring().SetOwnerTag(position, -1, 9);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(tags[place * 6 + k].u, 0);
    EXPECT_EQ(tags[SpacesTileset::kTagListSize + place * 6 + k].v, 0);
  }
}

}  // namespace
