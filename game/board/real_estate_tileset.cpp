/*
 * Builds the city's vertex lists once and then edits them in place, so that drawing only submits
 * finished triangles. Each cell takes six consecutive vertices, and WriteCell fills them for the
 * ground, the markers and the overlay alike. The two ground lists share one layout, addressed by
 * CellIndex, so a cell can change its look in one and its colour in the other independently. The
 * overlay is packed instead: its cells stand in the order they were added, and a count tells how
 * many are in use.
 */
#include "game/board/real_estate_tileset.h"

#include <algorithm>

#include "game/base/colors.h"
#include "game/board/iso_grid.h"
#include "game/board/tiles/board_atlas.h"
#include "game/board/tileset_vertices.h"

namespace {

// Dividing by size - 1 sends the first pixel of the atlas to 0 and the last to 1.
constexpr float kGroundScale = 1.0f / (kAtlasSize - 1);
constexpr float kCityCentreScale = 1.0f / (kCityCentreTextureSize - 1);
constexpr uint32_t kColourLayerWhite = 0x80FFFFFFu;  // white at alpha 128
constexpr int kMarkerVariant = 3;
constexpr int kOverlayVariant = 3;

bool IsCityCell(const CityCell& cell) {
  return cell.x >= 0 && cell.x < kCityGridSize && cell.y >= 0 && cell.y < kCityGridSize;
}

}  // namespace

RealEstateTileset::RealEstateTileset(IsoGrid* grid) : grid_(grid) {
  BuildCityCentre();
  ground_a_ = BuildGround(kVariantUnmarked, kOpaqueWhite);
  ground_b_ = BuildGround(2, kColourLayerWhite);
  BuildMarkers();
  ground_texture_ = TakeTilesetTexture("board/tileset_district_all");
  city_centre_texture_ = TakeTilesetTexture("board/city_center");
  // Sized once for the largest overlay, 22 * 6 = 132 vertices; CreateOverlay writes into it
  // without growing it.
  overlay_.resize(static_cast<size_t>(kOverlayCellLimit) * 6);
}

int RealEstateTileset::CellIndex(int x, int y) {
  if (!IsCityCell({x, y})) return -1;
  // Row by row, six vertices to a cell: cell (2, 0) starts at 12, and cell (0, 1) at kCityGridSize
  // * 6.
  return (y * kCityGridSize + x) * 6;
}

// Splits the cell along the diagonal from (x, y) to (x + 1, y + 1), one tile to each half. Cell
// (3, 5) gives (3, 5), (3, 6), (4, 6) for the first tile and (3, 5), (4, 5), (4, 6) for the
// second. The order of the points must match the order of the tile shapes' corners, since both are
// read with the same k. The caller provides room for six vertices and valid tile numbers.
void RealEstateTileset::WriteCell(TVertex* out, int x, int y, int first_tile, int second_tile, int variant,
                                  uint32_t colour) const {
  const auto& shapes = TileShapes();
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  const float first_points[3][2] = {{fx, fy}, {fx, fy + 1}, {fx + 1, fy + 1}};
  const float second_points[3][2] = {{fx, fy}, {fx + 1, fy}, {fx + 1, fy + 1}};
  for (int k = 0; k < 3; ++k) {
    const AtlasPixel first = TileAtlasPixel(shapes[first_tile].corners[k], variant);
    const AtlasPixel second = TileAtlasPixel(shapes[second_tile].corners[k], variant);
    out[k] = MakeTileVertex(*grid_, first_points[k][0], first_points[k][1], first.x * kGroundScale,
                            first.y * kGroundScale, colour);
    out[3 + k] = MakeTileVertex(*grid_, second_points[k][0], second_points[k][1], second.x * kGroundScale,
                                second.y * kGroundScale, colour);
  }
}

void RealEstateTileset::BuildCityCentre() {
  for (const CityCentreRect& rect : CityCentreRects()) {
    const float x0 = static_cast<float>(rect.from.x), y0 = static_cast<float>(rect.from.y);
    const float x1 = static_cast<float>(rect.to.x), y1 = static_cast<float>(rect.to.y);
    const float points[6][2] = {{x0, y0}, {x0, y1}, {x1, y1}, {x0, y0}, {x1, y0}, {x1, y1}};
    for (const auto& p : points) {
      // The texture pixel is looked up by the distance from the rectangle's own corner, not by the
      // cell on the grid.
      const AtlasPixel pixel = CityCentrePixel(rect, p[0] - x0, p[1] - y0);
      city_centre_.push_back(
          MakeTileVertex(*grid_, p[0], p[1], pixel.x * kCityCentreScale, pixel.y * kCityCentreScale));
    }
  }
}

std::vector<TVertex> RealEstateTileset::BuildGround(int variant, uint32_t colour) const {
  std::vector<TVertex> ground(static_cast<size_t>(kCityGridSize) * kCityGridSize * 6);
  const CityLayout& layout = GetCityLayout();
  for (int y = 0; y < kCityGridSize; ++y) {
    for (int x = 0; x < kCityGridSize; ++x) {
      const TilePair pair = layout[y * kCityGridSize + x];
      // A negative tile means no ground here. The cell's six vertices stay default ones rather
      // than being left out, so that CellIndex holds for the cells after it.
      if (pair.first < 0) continue;
      WriteCell(&ground[CellIndex(x, y)], x, y, pair.first, pair.second, variant, colour);
    }
  }
  return ground;
}

void RealEstateTileset::BuildMarkers() {
  markers_.resize(static_cast<size_t>(kDistrictCount) * 6);
  for (int d = 0; d < kDistrictCount; ++d) {
    const MarkerCell& marker = DistrictMarkers()[d];
    const TilePair pair = MarkerTilePair(marker.pair_number);
    const int group = kDistrictTable[d].group;
    const uint32_t colour = ColorGroupColor(group).Get();
    // Markers are indexed by district, not by cell: district d owns the six vertices from d * 6.
    WriteCell(&markers_[static_cast<size_t>(d) * 6], marker.cell.x, marker.cell.y, pair.first, pair.second,
              kMarkerVariant, colour);
  }
}

void RealEstateTileset::Draw() {
  BeginTilesetDraw();
  DrawTriangles(city_centre_texture_, city_centre_, 0, city_centre_.size());
  DrawTriangles(ground_texture_, ground_a_, 0, ground_a_.size());
  DrawTriangles(ground_texture_, ground_b_, 0, ground_b_.size());
  DrawTriangles(ground_texture_, markers_, 0, markers_.size());
  // Blended, not added: added white clips pale districts to flat white.
  DrawTriangles(ground_texture_, overlay_, 0, static_cast<size_t>(overlay_cells_) * 6);
  EndTilesetDraw();
}

void RealEstateTileset::MarkCells(const std::vector<CityCell>& cells, int variant) {
  if (variant < 0 || variant >= kAtlasVariantCount) return;
  const CityLayout& layout = GetCityLayout();
  for (const CityCell& cell : cells) {
    if (!IsCityCell(cell)) continue;
    const TilePair pair = layout[cell.y * kCityGridSize + cell.x];
    if (pair.first < 0) continue;
    const int index = CellIndex(cell.x, cell.y);
    // WriteCell rewrites whole vertices, so the colour already there is passed back in and only
    // the tile variant changes.
    WriteCell(&ground_a_[index], cell.x, cell.y, pair.first, pair.second, variant, ground_a_[index].diffuse);
  }
}

void RealEstateTileset::SetCellsColour(const std::vector<CityCell>& cells, uint32_t colour) {
  for (const CityCell& cell : cells) {
    if (IsCityCell(cell)) SetVertexColours(ground_b_, CellIndex(cell.x, cell.y), 6, colour);
  }
}

// The limit applies to the list as passed, before cells are left out. Cells left out leave no gap:
// of three cells whose second has no ground, the first and third fill vertices 0 to 11 and the
// count is 2.
void RealEstateTileset::CreateOverlay(const std::vector<CityCell>& cells) {
  if (cells.size() > static_cast<size_t>(kOverlayCellLimit)) return;
  const CityLayout& layout = GetCityLayout();
  overlay_cells_ = 0;
  for (const CityCell& cell : cells) {
    if (!IsCityCell(cell)) continue;
    const TilePair pair = layout[cell.y * kCityGridSize + cell.x];
    if (pair.first < 0) continue;
    WriteCell(&overlay_[static_cast<size_t>(overlay_cells_) * 6], cell.x, cell.y, OverlayTileFor(pair.first),
              OverlayTileFor(pair.second), kOverlayVariant, kOpaqueWhite);
    ++overlay_cells_;
  }
}

// Only the length of the list matters, not which cells it names: five cells over an overlay of
// three colour 3 * 6 = 18 vertices.
void RealEstateTileset::SetOverlayColour(const std::vector<CityCell>& cells, uint32_t colour) {
  const size_t count = std::min(cells.size(), static_cast<size_t>(overlay_cells_));
  SetVertexColours(overlay_, 0, count * 6, colour);
}

void RealEstateTileset::DeleteOverlay() {
  // The vertices stay allocated for the next overlay; a count of 0 is enough to draw none.
  overlay_cells_ = 0;
}
