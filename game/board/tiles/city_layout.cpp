#include "game/board/tiles/city_layout.h"

#include "game/board/tiles/city_tiles.h"
#include "game/rules/real_estate_map.h"

namespace {

bool IsOnCityGrid(int x, int y) { return x >= 0 && x < kCityGridSize && y >= 0 && y < kCityGridSize; }

// A kerb runs between a cell of the district and a cell of the grid that is
// not the district's; the ring outside the grid has none.
bool IsKerbBetween(int district, int ax, int ay, int bx, int by) {
  if (!IsOnCityGrid(ax, ay) || !IsOnCityGrid(bx, by)) return false;
  const int a = RealEstateMap::GetDistrictAt(ax, ay);
  const int b = RealEstateMap::GetDistrictAt(bx, by);
  return (a == district) != (b == district);
}

// Whether one of the district's kerbs runs through cell point (px, py): the
// four unit edges that meet there each part two cells.
bool IsKerbThroughPoint(int district, int px, int py) {
  return IsKerbBetween(district, px, py - 1, px, py) ||          // edge toward +x
         IsKerbBetween(district, px - 1, py - 1, px - 1, py) ||  // edge toward -x
         IsKerbBetween(district, px - 1, py, px, py) ||          // edge toward +y
         IsKerbBetween(district, px - 1, py - 1, px, py - 1);    // edge toward -y
}

// Vertices the half's own kerbs already pass.
uint8_t VerticesOfEdges(uint8_t edges) {
  uint8_t vertices = 0;
  if (edges & kEdgeLowerLeft) vertices |= kVertexBottom | kVertexLeft;
  if (edges & kEdgeUpperLeft) vertices |= kVertexLeft | kVertexTop;
  if (edges & kEdgeLowerRight) vertices |= kVertexBottom | kVertexRight;
  if (edges & kEdgeUpperRight) vertices |= kVertexRight | kVertexTop;
  return vertices;
}

int FindTile(TileHalf half, uint8_t kerbs, uint8_t kerb_ends) {
  const auto& shapes = TileShapes();
  for (int t = 0; t < kTileCount; ++t) {
    const TileShape& shape = shapes[t];
    if (!shape.spare && shape.half == half && shape.kerbs == kerbs && shape.kerb_ends == kerb_ends) return t;
  }
  return -1;
}

int PickHalf(const CellKerbs& kerbs, TileHalf half) {
  const bool left = half == TileHalf::kLeft;
  const uint8_t half_edges = left ? (kEdgeLowerLeft | kEdgeUpperLeft) : (kEdgeLowerRight | kEdgeUpperRight);
  const uint8_t half_vertices =
      kVertexBottom | kVertexTop | (left ? kVertexLeft : kVertexRight);
  const uint8_t edges = kerbs.edges & half_edges;
  const uint8_t ends = kerbs.kerbed_vertices & half_vertices & static_cast<uint8_t>(~VerticesOfEdges(edges));
  return FindTile(half, edges, ends);
}

CityLayout BuildCityLayout() {
  CityLayout layout{};
  for (int y = 0; y < kCityGridSize; ++y) {
    for (int x = 0; x < kCityGridSize; ++x) layout[y * kCityGridSize + x] = PickTilePair(x, y);
  }
  return layout;
}

}  // namespace

CellKerbs GetCellKerbs(int x, int y) {
  const int district = RealEstateMap::GetDistrictAt(x, y);
  if (district < 0) return {};
  CellKerbs kerbs;
  if (IsKerbBetween(district, x, y, x - 1, y)) kerbs.edges |= kEdgeLowerLeft;
  if (IsKerbBetween(district, x, y, x, y + 1)) kerbs.edges |= kEdgeUpperLeft;
  if (IsKerbBetween(district, x, y, x, y - 1)) kerbs.edges |= kEdgeLowerRight;
  if (IsKerbBetween(district, x, y, x + 1, y)) kerbs.edges |= kEdgeUpperRight;
  if (IsKerbThroughPoint(district, x, y)) kerbs.kerbed_vertices |= kVertexBottom;
  if (IsKerbThroughPoint(district, x, y + 1)) kerbs.kerbed_vertices |= kVertexLeft;
  if (IsKerbThroughPoint(district, x + 1, y + 1)) kerbs.kerbed_vertices |= kVertexTop;
  if (IsKerbThroughPoint(district, x + 1, y)) kerbs.kerbed_vertices |= kVertexRight;
  return kerbs;
}

TilePair PickTilePair(int x, int y) {
  if (RealEstateMap::GetDistrictAt(x, y) < 0) return {};
  const CellKerbs kerbs = GetCellKerbs(x, y);
  return {PickHalf(kerbs, TileHalf::kLeft), PickHalf(kerbs, TileHalf::kRight)};
}

const CityLayout& GetCityLayout() {
  static const CityLayout layout = BuildCityLayout();
  return layout;
}
