#pragma once
// RealEstateTileset: the city's ground on the district grid: the city
// centre's asphalt, every district cell in the owned or unowned look (list
// A), the colour layer of owners' highlights (list B), a coloured marker
// cell per district and, while shown, the overlay of one district.
#include <memory>
#include <vector>

#include "engine/render/vertex_data.h"
#include "game/board/tileset.h"
#include "game/rules/board_tables.h"

class IsoGrid;
class TTexture;

class RealEstateTileset : public Tileset {
 public:
  static constexpr int kOverlayCellLimit = 22;  // the largest district
  static constexpr int kVariantUnmarked = 0;
  static constexpr int kVariantMarked = 1;

  explicit RealEstateTileset(IsoGrid* grid);
  const char* GetClassName() const override { return "RealEstateTileset"; }
  void Draw() override;

  // Cells outside the grid are skipped; variants outside 0..3 change nothing.
  void MarkCells(const std::vector<CityCell>& cells, int variant);
  void SetCellsColour(const std::vector<CityCell>& cells, uint32_t colour);
  // Refused (no overlay) over more than 22 cells; cells off the grid or
  // without ground are left out.
  void CreateOverlay(const std::vector<CityCell>& cells);
  // Only the overlay's own cells, in overlay order.
  void SetOverlayColour(const std::vector<CityCell>& cells, uint32_t colour);
  void DeleteOverlay();

  bool HasOverlay() const { return overlay_cells_ > 0; }
  const std::vector<TVertex>& GetGroundA() const { return ground_a_; }
  const std::vector<TVertex>& GetGroundB() const { return ground_b_; }
  const std::vector<TVertex>& GetCityCentre() const { return city_centre_; }
  const std::vector<TVertex>& GetMarkers() const { return markers_; }
  const std::vector<TVertex>& GetOverlay() const { return overlay_; }
  int GetOverlayCellCount() const { return overlay_cells_; }
  // Index of the cell's first vertex in the ground lists; -1 off the grid.
  static int CellIndex(int x, int y);

 private:
  void BuildCityCentre();
  std::vector<TVertex> BuildGround(int variant, uint32_t colour) const;
  void BuildMarkers();
  // The cell's two triangles with the tiles in the variant.
  void WriteCell(TVertex* out, int x, int y, int first_tile, int second_tile, int variant, uint32_t colour) const;

  IsoGrid* grid_;
  std::vector<TVertex> ground_a_;
  std::vector<TVertex> ground_b_;
  std::vector<TVertex> city_centre_;
  std::vector<TVertex> markers_;
  std::vector<TVertex> overlay_;  // 132 vertices, the first overlay_cells_ * 6 in use
  int overlay_cells_ = 0;
  std::shared_ptr<TTexture> ground_texture_;
  std::shared_ptr<TTexture> city_centre_texture_;
};
