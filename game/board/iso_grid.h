#pragma once
// IsoGrid: an isometric grid of the board. It maps cells (fractions
// allowed) to world points, the board's pixels before the camera, and back,
// and holds the sprites standing on it in depth order, drawing them from
// far (larger key) to near after its tileset.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/foundation/vector.h"

class IsoSprite;
class TSprite;
class Tileset;

// What WorldToCell gives for a point no grid holds (not finite, or beyond
// int): far outside every grid, so that footprint offsets keep it outside.
inline constexpr int kOffGridCell = -1000000;

struct GridCell {
  int x = 0;
  int y = 0;
  friend bool operator==(const GridCell&, const GridCell&) = default;
};

class IsoGrid {
 public:
  // Anchor kinds: where the position lies on the grid's diamond.
  static constexpr int kAnchorBottom = 0;

  // The grid of columns x rows cells filling a diamond of size (W, H)
  // world pixels; anchor kind 0 puts cell (0, 0) at the position, 1, 2, 3
  // move the origin by (W/2, -H/2), (0, -H), (-W/2, -H/2).
  IsoGrid(const TVec2& position, const TVec2& size, int columns, int rows, int anchor_kind);
  // Detaches the sprites still held elsewhere: their setters do nothing.
  ~IsoGrid();
  IsoGrid(const IsoGrid&) = delete;
  IsoGrid& operator=(const IsoGrid&) = delete;

  TVec2 CellToWorld(const TVec2& cell) const;
  // Relative to the origin; depth gets columns + rows + 2 - x - y, truncated.
  TVec2 CellToOffset(const TVec2& cell, int* depth) const;
  // Rounded down, so a point outside the 0 edges gives a negative cell;
  // callers check the range. kOffGridCell for a point no grid holds.
  GridCell WorldToCell(const TVec2& point) const;

  // Keys the sprite and adds it unless it is there under that key already.
  void InsertSprite(const std::shared_ptr<IsoSprite>& sprite);
  // Takes the sprite off (its entry under its stored key); nothing when absent.
  void RemoveSprite(IsoSprite* sprite);
  // Re-keys a sprite on the grid; one taken off gets its key but stays off.
  // The entry goes after the others of equal key. The sprite's key is set
  // at once; its entry moves when the depth map is next used (drawing,
  // GetDepthMap, an insertion or removal), the re-keyed entries in the order
  // of their last re-key, so that a sprite re-keyed many times between two
  // frames (a piece following the mouse) moves once, to where moving it
  // each time would have put it.
  void UpdateSprite(IsoSprite* sprite);
  // The key a sprite with these fields gets.
  static float ComputeKey(const TVec2& cell, int layer, float depth_bias, int sort_mode);

  // The tileset, then every sprite from the highest key down.
  void Draw();
  // Sprites with low <= key <= high, highest first; not the tileset.
  void DrawRange(float low, float high);
  void DrawTileset();
  bool HitTestSprite(IsoSprite* sprite, const TVec2& point);

  void SetTileset(Tileset* tileset) { tileset_ = tileset; }
  Tileset* GetTileset() const { return tileset_; }
  const TVec2& GetOrigin() const { return origin_; }
  const TVec2& GetAxisU() const { return axis_u_; }
  const TVec2& GetAxisV() const { return axis_v_; }
  int GetColumns() const { return columns_; }
  int GetRows() const { return rows_; }
  const std::shared_ptr<TSprite>& GetContainer() const { return container_; }
  const std::multimap<float, std::shared_ptr<IsoSprite>>& GetDepthMap() const {
    MovePendingEntries();
    return depth_map_;
  }

 private:
  friend class IsoSprite;
  // The key of the sprite's cell, layer, bias and sort mode.
  static float ComputeKey(const IsoSprite& sprite);
  bool Contains(const IsoSprite* sprite, float key) const;
  // UpdateSprite with the sprite's new key, finite, computed.
  void Rekey(IsoSprite* sprite, float key);  // defined in iso_sprite.h
  // Moves the entries of the sprites re-keyed since the map was last used.
  void MovePendingEntries() const;
  // A sprite going away while its entry waits to move (never on the map).
  void ForgetPending(IsoSprite* sprite);

  TVec2 origin_;
  TVec2 axis_u_;
  TVec2 axis_v_;
  int columns_;
  int rows_;
  std::shared_ptr<TSprite> container_;
  // Kept in order by the moves of waiting entries, which reading it makes.
  mutable std::multimap<float, std::shared_ptr<IsoSprite>> depth_map_;
  mutable std::vector<IsoSprite*> pending_;
  uint64_t rekeys_ = 0;
  Tileset* tileset_ = nullptr;
};
