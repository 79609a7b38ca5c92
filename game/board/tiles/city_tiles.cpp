/*
 * Describes each half-cell tile of the ground atlas by its lattice corners, its kerbs and its kerb
 * ends, and turns lattice points into pixels. The city layout searches this table for the tile
 * that shows a cell's kerbs, and the row index it finds is the tile number. The marker pairs and
 * the overlay table use the same numbers, so rows cannot be reordered without changing those too.
 */
#include "game/board/tiles/city_tiles.h"

namespace {

// Edge and vertex names share the values 1, 2, 4 and 8 (kLL and kB are both 1), so a name put in
// the wrong column of the table would still compile.
constexpr uint8_t kLL = kEdgeLowerLeft;
constexpr uint8_t kUL = kEdgeUpperLeft;
constexpr uint8_t kLR = kEdgeLowerRight;
constexpr uint8_t kUR = kEdgeUpperRight;
constexpr uint8_t kB = kVertexBottom;
constexpr uint8_t kL = kVertexLeft;
constexpr uint8_t kT = kVertexTop;
constexpr uint8_t kR = kVertexRight;
constexpr TileHalf kLeftHalf = TileHalf::kLeft;
constexpr TileHalf kRightHalf = TileHalf::kRight;

// Between them the tiles hold every left and every right half a cell can
// need; the two spares keep the atlas' places filled.
constexpr std::array<TileShape, kTileCount> kTileShapes = {{
    {kLeftHalf, {{{0, 1}, {0, 0}, {1, 0}}}, 0, 0, false},              // 0 plain
    {kRightHalf, {{{0, 1}, {1, 1}, {1, 0}}}, 0, 0, false},             // 1 plain
    {kLeftHalf, {{{-2, 3}, {-2, 2}, {-1, 2}}}, kLL | kUL, 0, false},   // 2
    {kLeftHalf, {{{-1, 4}, {-1, 3}, {0, 3}}}, kUL, 0, false},          // 3
    {kLeftHalf, {{{1, 3}, {1, 2}, {2, 2}}}, kLL, 0, false},            // 4
    {kRightHalf, {{{1, 2}, {2, 2}, {2, 1}}}, 0, kB | kT, false},       // 5
    {kRightHalf, {{{-1, 4}, {0, 4}, {0, 3}}}, 0, kT, false},           // 6
    {kRightHalf, {{{-1, 1}, {0, 1}, {0, 0}}}, 0, kB, false},           // 7
    {kRightHalf, {{{-1, 3}, {0, 3}, {0, 2}}}, 0, kR, false},           // 8
    {kRightHalf, {{{-3, 3}, {-2, 3}, {-2, 2}}}, kUR, 0, false},        // 9
    {kRightHalf, {{{-1, 2}, {0, 2}, {0, 1}}}, 0, kB | kR, false},      // 10
    {kLeftHalf, {{{1, 2}, {1, 1}, {2, 1}}}, 0, kB, false},             // 11
    {kLeftHalf, {{{0, 2}, {0, 1}, {1, 1}}}, 0, kB | kT, false},        // 12
    {kLeftHalf, {{{-3, 4}, {-3, 3}, {-2, 3}}}, 0, kT, false},          // 13
    {kRightHalf, {{{-2, 3}, {-1, 3}, {-1, 2}}}, 0, kR | kT, false},    // 14
    {kLeftHalf, {{{-1, 3}, {-1, 2}, {0, 2}}}, 0, kL | kT, false},      // 15
    {kLeftHalf, {{{0, 3}, {0, 2}, {1, 2}}}, 0, kB | kL, false},        // 16
    {kRightHalf, {{{0, 3}, {1, 3}, {1, 2}}}, 0, kB | kR | kT, false},  // 17
    {kRightHalf, {{{-2, 2}, {-1, 2}, {-1, 1}}}, kLR, 0, false},        // 18
    {kLeftHalf, {{{-2, 4}, {-2, 3}, {-1, 3}}}, 0, kB | kL | kT, false},  // 19
    {kLeftHalf, {{{-2, 5}, {-2, 4}, {-1, 4}}}, 0, kL, false},          // 20
    {kRightHalf, {{{-2, 5}, {-1, 5}, {-1, 4}}}, kLR, kT, false},       // 21
    {kRightHalf, {{{0, 2}, {1, 2}, {1, 1}}}, kUR, kB, false},          // 22
    {kRightHalf, {{{-3, 4}, {-2, 4}, {-2, 3}}}, kLR | kUR, 0, false},  // 23
    {kLeftHalf, {{{0, 4}, {0, 3}, {1, 3}}}, kLL, kT, false},           // 24
    {kLeftHalf, {{{-1, 2}, {-1, 1}, {0, 1}}}, kUL, kB, false},         // 25
    {kRightHalf, {{{-2, 4}, {-1, 4}, {-1, 3}}}, 0, 0, true},           // 26 spare
    {kLeftHalf, {{{-1, 5}, {-1, 4}, {0, 4}}}, 0, 0, true},             // 27 spare
}};

// The overlay's half per ground tile as the board has always drawn it; it
// differs from the tile's own half only on the two spares, which no cell
// shows.
constexpr std::array<int, kTileCount> kOverlayTiles = {0, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0,
                                                       1, 0, 0, 1, 1, 0, 0, 1, 1, 1, 0, 0, 0, 1};

}  // namespace

// No two rows apart from the spares share half, kerbs and kerb ends, so a search has at most one
// match. The spares repeat the plain tiles' values and differ from them only by their flag and
// corners.
const std::array<TileShape, kTileCount>& TileShapes() { return kTileShapes; }

AtlasPixel TileAtlasPixel(LatticePoint point, int variant) {
  // The low bit picks the column and 2 or more the lower row. The variant is not checked, so
  // callers must keep to 0..3.
  const float offset_x = (variant & 1) ? kAtlasVariantSize : 0.f;
  const float offset_y = variant >= 2 ? kAtlasVariantSize : 0.f;
  // Point (1, 2) is pixel (189, 81) in variant 0 and (445, 81) in variant 1.
  return {27.f + 54.f * point.a + 54.f * point.b + offset_x, 54.f - 27.f * point.a + 27.f * point.b + offset_y};
}

int OverlayTileFor(int ground_tile) {
  // The -1 of a cell without a ground tile comes back as -1, while tile 22, a right half, gives 1.
  if (ground_tile < 0 || ground_tile >= kTileCount) return -1;
  return kOverlayTiles[ground_tile];
}
