#pragma once
// Where the board's ground pictures lie on the two grids and in their
// textures: the district marker cells, the city centre's rectangles, the 40
// spaces of the ring and the owner-tag places beside the district spaces.
// Cell points are grid coordinates (fractions allowed); pixels are texture
// pixels before the tilesets divide them by the texture's size less one.
#include <array>

#include "game/board/tiles/city_layout.h"
#include "game/board/tiles/city_tiles.h"
#include "game/rules/board_tables.h"

inline constexpr int kSpaceGridSize = 59;
inline constexpr int kSpaceTextureSize = 1024;  // "board/ds_00", "board/ds_01"
inline constexpr int kCityCentreTextureSize = 1024;
inline constexpr int kOwnerTagTextureSize = 512;
inline constexpr int kMarkerPairCount = 6;

struct CellPoint {
  float x = 0;
  float y = 0;
  friend bool operator==(const CellPoint&, const CellPoint&) = default;
};

// Cells x0 <= x < x1, y0 <= y < y1.
struct CellRange {
  int x0 = 0;
  int x1 = 0;
  int y0 = 0;
  int y1 = 0;
  friend bool operator==(const CellRange&, const CellRange&) = default;
};

// District markers: one cell per district in variant 3, showing marker
// pair pair_number / 2 (pair numbers 0, 2, ... 10).
struct MarkerCell {
  CityCell cell;
  int pair_number = 0;
};
const std::array<MarkerCell, kDistrictCount>& DistrictMarkers();
// The tiles of marker pair number n (even, 0..10); (-1, -1) otherwise.
TilePair MarkerTilePair(int pair_number);

// The city centre: four rectangles of "board/city_center", the texture
// point of cell offset (dx, dy) from `from` being base + dx (54, -27) +
// dy (-54, -27).
struct CityCentreRect {
  CityCell from;
  CityCell to;
  AtlasPixel base;
};
const std::array<CityCentreRect, 4>& CityCentreRects();
AtlasPixel CityCentrePixel(const CityCentreRect& rect, float dx, float dy);

// The ring: the cells of board position 0..39 on the 59 by 59 space grid
// (empty range for another position).
CellRange SpaceRingCells(int position);
// The space's quad, corners 0 = (x, y), 1 = (x, y + h), 2 = (x + w, y + h),
// 3 = (x + w, y); drawn as triangles 0, 1, 2 and 0, 3, 2.
std::array<CellPoint, 4> SpaceQuadCorners(int position);
// 0 for "board/ds_00" (positions 0..19), 1 for "board/ds_01".
int SpaceTextureIndex(int position);
// The pixels of the space's quad corners in its texture.
std::array<AtlasPixel, 4> SpaceTexturePixels(int position);

// Owner tags: a 3 by 3 cell square beside each district's space.
int OwnerTagPosition(int district_index);  // -1 out of range
// The tag place's corner at quad vertex 0..3 (after the side's renumbering).
std::array<CellPoint, 4> OwnerTagCorners(int district_index);
// Tags of the "board/ico_ownertags" atlas by player 0..3 and token 0..5.
LatticePoint PlayerTagCell(int player);
LatticePoint TokenTagCell(int token);
// Texture pixels of the tag's quad vertices 0..3.
std::array<AtlasPixel, 4> OwnerTagPixels(LatticePoint tag);
