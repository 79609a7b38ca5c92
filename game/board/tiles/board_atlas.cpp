/*
 * Turns district indices, board positions and tag numbers into grid cells and texture pixels,
 * using constant tables and fixed step vectors. A space's cell range gives its quad corners, and
 * its pixels come in the same corner order, so a tileset can pair the two by index. Owner tags
 * work alike, except that the grid corners are renumbered for each side while the pixel order
 * stays fixed. Nothing here keeps state, so calls may come in any order.
 */
#include "game/board/tiles/board_atlas.h"

namespace {

// Indexed by district. District 1, for example, has its marker on cell (0, 3) with pair number 2,
// which MarkerTilePair turns into tiles 12 and 22.
constexpr std::array<MarkerCell, kDistrictCount> kDistrictMarkers = {{
    {{4, 0}, 0},   {{0, 3}, 2},   {{0, 14}, 0},  {{0, 15}, 2},  {{0, 18}, 4},  {{4, 24}, 6},
    {{6, 24}, 8},  {{10, 24}, 10}, {{18, 20}, 6}, {{19, 24}, 8}, {{22, 21}, 10}, {{24, 16}, 0},
    {{20, 9}, 2},  {{24, 11}, 4}, {{24, 9}, 0},  {{18, 7}, 2},  {{20, 7}, 4},  {{24, 0}, 6},
    {{18, 0}, 8},  {{8, 0}, 10},  {{3, 6}, 6},   {{1, 9}, 8},
}};

// Left and right tiles alternate, so a pair starts at each even index.
constexpr std::array<int, 2 * kMarkerPairCount> kMarkerTiles = {11, 5, 12, 22, 25, 10, 16, 17, 15, 8, 2, 14};

constexpr std::array<CityCentreRect, 4> kCityCentreRects = {{
    {{8, 0}, {14, 8}, {388, 1042}},
    {{8, 8}, {19, 25}, {575, 790}},
    {{0, 12}, {8, 13}, {530, 252}},
    {{18, 12}, {25, 13}, {648, 296}},
}};

// Ascending and without the corner positions 0, 10, 20 and 30, which lets OwnerTagCorners tell the
// sides apart with plain comparisons.
constexpr std::array<int, kDistrictCount> kOwnerTagPositions = {1,  3,  6,  8,  9,  11, 13, 14, 16, 18, 19,
                                                                21, 23, 24, 26, 27, 29, 31, 32, 34, 37, 39};

constexpr std::array<LatticePoint, kMaxPlayers> kPlayerTags = {{{0, 2}, {0, 3}, {1, 3}, {0, 1}}};
constexpr std::array<LatticePoint, 6> kTokenTags = {{{-1, 4}, {-1, 2}, {1, 2}, {0, 4}, {-1, 3}, {1, 4}}};

bool IsBoardPosition(int position) { return position >= 0 && position < kBoardSpaceCount; }

}  // namespace

const std::array<MarkerCell, kDistrictCount>& DistrictMarkers() { return kDistrictMarkers; }

TilePair MarkerTilePair(int pair_number) {
  // An odd number would straddle two pairs: 1 would give tile 5, a right half, followed by tile
  // 12, a left half.
  if (pair_number < 0 || pair_number >= 2 * kMarkerPairCount || pair_number % 2 != 0) return {};
  return {kMarkerTiles[pair_number], kMarkerTiles[pair_number + 1]};
}

const std::array<CityCentreRect, 4>& CityCentreRects() { return kCityCentreRects; }

// Equal steps in x and y cancel sideways and only climb: from base (575, 790), offset (1, 1) gives
// (575, 736).
AtlasPixel CityCentrePixel(const CityCentreRect& rect, float dx, float dy) {
  return {rect.base.x + 54.f * dx - 54.f * dy, rect.base.y - 27.f * dx - 27.f * dy};
}

// Corners are 7 by 7 cells and the other spaces 5 along the side by 7 deep, so a side measures 7 +
// 9 * 5 + 7 = 59. Positions 1 to 19 run up y and then x, and 21 to 39 run back down: space 1
// covers y 7 to 12, and space 21 covers y 47 to 52.
CellRange SpaceRingCells(int position) {
  const int s = position;
  if (s == 0) return {0, 7, 0, 7};
  if (s >= 1 && s <= 9) return {0, 7, 5 * s + 2, 5 * s + 7};
  if (s == 10) return {0, 7, 52, 59};
  if (s >= 11 && s <= 19) return {5 * (s - 11) + 7, 5 * (s - 11) + 12, 52, 59};
  if (s == 20) return {52, 59, 52, 59};
  if (s >= 21 && s <= 29) return {52, 59, 47 - 5 * (s - 21), 52 - 5 * (s - 21)};
  if (s == 30) return {52, 59, 0, 7};
  if (s >= 31 && s <= 39) return {47 - 5 * (s - 31), 52 - 5 * (s - 31), 0, 7};
  return {};
}

// A position off the board has an empty range, so its four corners all fall on (0, 0).
std::array<CellPoint, 4> SpaceQuadCorners(int position) {
  const CellRange r = SpaceRingCells(position);
  const auto x0 = static_cast<float>(r.x0), x1 = static_cast<float>(r.x1);
  const auto y0 = static_cast<float>(r.y0), y1 = static_cast<float>(r.y1);
  return {{{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}};
}

int SpaceTextureIndex(int position) { return position >= 20 ? 1 : 0; }

std::array<AtlasPixel, 4> SpaceTexturePixels(int position) {
  if (!IsBoardPosition(position)) return {};
  const int s = position;
  const bool corner = s % 10 == 0;
  // Vector a steps along the side and b across it; n counts whole steps of a from the row's base.
  const AtlasPixel a = corner ? AtlasPixel{216.5f, -107.5f} : AtlasPixel{149.5f, -74.5f};
  const AtlasPixel b = {-216.5f, -107.5f};
  AtlasPixel base;
  int n = 0;
  if (s == 0 || s == 20) {
    base = {216.5f, 215.f};
  } else if (s == 10 || s == 30) {
    base = {789.f, 1011.f};
  } else if ((s >= 1 && s <= 4) || (s >= 21 && s <= 24)) {
    base = {216.5f, 430.f};
    n = s < 20 ? s - 1 : s - 21;
  } else if ((s >= 5 && s <= 9) || (s >= 25 && s <= 29)) {
    base = {270.f, 620.f};
    n = s < 20 ? s - 5 : s - 25;
  } else if ((s >= 11 && s <= 15) || (s >= 31 && s <= 35)) {
    base = {253.5f, 845.f};
    // Positions 31 to 35 take their row backwards, 31 at step 4 and 35 at step 0, because x falls
    // as the position rises on that side.
    n = s < 20 ? s - 11 : 35 - s;
  } else {
    base = {352.f, 1014.f};
    n = s < 20 ? s - 16 : 39 - s;
  }
  // Spaces 1..9 and 21..29 run across the texture the other way round.
  const bool along_first = (s >= 1 && s <= 9) || (s >= 21 && s <= 29);
  // Each entry is the step along the side, then the step across. Corner 1 lies along the side
  // where the side runs in y and across it where it runs in x, so the middle entries swap to match
  // SpaceQuadCorners.
  const std::array<std::array<int, 2>, 4> fe =
      along_first ? std::array<std::array<int, 2>, 4>{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}
                  : std::array<std::array<int, 2>, 4>{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
  std::array<AtlasPixel, 4> pixels;
  for (int c = 0; c < 4; ++c) {
    const auto f = static_cast<float>(n + fe[c][0]);
    const auto e = static_cast<float>(fe[c][1]);
    // For position 3, n is 2, so corner 0 is (515.5, 281) and corner 1, one step further along, is
    // (665, 206.5).
    pixels[c] = {base.x + f * a.x + e * b.x, base.y + f * a.y + e * b.y};
  }
  return pixels;
}

int OwnerTagPosition(int district_index) {
  if (district_index < 0 || district_index >= kDistrictCount) return -1;
  return kOwnerTagPositions[district_index];
}

std::array<CellPoint, 4> OwnerTagCorners(int district_index) {
  const int p = OwnerTagPosition(district_index);
  if (p < 0) return {};
  CellPoint start;
  // Changes which grid corner each vertex takes, and so how the tag's picture is turned on each
  // side of the board.
  std::array<int, 4> renumber = {0, 1, 2, 3};
  if (p < 10) {
    start = {-3.5f, 5.f * (p - 1) + 8.f};
    renumber = {0, 3, 2, 1};
  } else if (p < 20) {
    start = {5.f * (p - 11) + 8.f, 59.f};
    renumber = {2, 3, 0, 1};
  } else if (p < 30) {
    start = {59.f, 53.f - 5.f * (p - 20)};
    renumber = {2, 1, 0, 3};
  } else {
    start = {53.f - 5.f * (p - 30), -3.5f};
  }
  std::array<CellPoint, 4> corners;
  for (int vertex = 0; vertex < 4; ++vertex) {
    const int k = renumber[vertex];
    // k walks the square as (0, 0), (0, 1), (1, 1), (1, 0). District 0 at position 1 starts at
    // (-3.5, 8), and its vertex 1 has k = 3, giving (-0.5, 8).
    corners[vertex] = {start.x + 3.f * static_cast<float>(k / 2), start.y + 3.f * static_cast<float>((k + 1) / 2 % 2)};
  }
  return corners;
}

LatticePoint PlayerTagCell(int player) {
  // The (0, 0) returned out of range is the cell of no tag in either table.
  if (player < 0 || player >= kMaxPlayers) return {};
  return kPlayerTags[player];
}

LatticePoint TokenTagCell(int token) {
  if (token < 0 || token >= static_cast<int>(kTokenTags.size())) return {};
  return kTokenTags[token];
}

std::array<AtlasPixel, 4> OwnerTagPixels(LatticePoint tag) {
  std::array<AtlasPixel, 4> pixels;
  for (int k = 0; k < 4; ++k) {
    const auto a = static_cast<float>(tag.a + k / 2);
    // The second lattice coordinate steps down, not up: player 0's cell (0, 2) gives the pixels
    // (164, 134), (82, 93), (186, 41) and (268, 82).
    const auto b = static_cast<float>(tag.b - (k + 1) / 2 % 2);
    pixels[k] = {104.f * a + 82.f * b, 52.f - 52.f * a + 41.f * b};
  }
  return pixels;
}
