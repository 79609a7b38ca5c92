#pragma once
// IsoSprite: an animated sprite standing on one cell of an IsoGrid. Its
// place on screen and in the grid's drawing order both follow from its
// cell; every setter re-keys it at once. Always held by a shared pointer.
#include <cstdint>
#include <memory>

#include "engine/foundation/tstring.h"
#include "engine/foundation/vector.h"
#include "engine/render/animated_sprite.h"
#include "game/board/iso_grid.h"

class IsoSprite : public TAnimatedSprite {
 public:
  static const void* ClassId();

  // A sprite on cell (0, 0), key 0, inserted into the grid at once.
  static std::shared_ptr<IsoSprite> Create(IsoGrid* grid, const TString& name);
  // The sprite as an IsoSprite, sharing its ownership; empty for another kind.
  static std::shared_ptr<IsoSprite> From(TSprite* sprite);

  IsoSprite(IsoGrid* grid, const TString& name);
  ~IsoSprite() override;

  const char* GetClassName() const override { return "IsoSprite"; }
  bool IsKindOf(const void* class_id) const override {
    return class_id == ClassId() || TAnimatedSprite::IsKindOf(class_id);
  }
  void Draw(const TDrawParams& parent, int32_t depth) override;

  // Each ignores values that are not finite, and does nothing once the grid
  // has gone.
  void SetCell(const TVec2& cell);
  void SetScreenOffset(const TVec2& offset);
  void SetSortMode(int mode);
  void SetDepthBias(float bias);
  void SetLayerInGrid(int layer);
  // The cell, layer, bias and sort mode at once, re-keyed once: what the
  // setters above give one after another (a cell or bias that is not finite
  // ignored) whenever the key they end with is finite. False, with nothing
  // changed, when that key is not finite: the caller then runs the setters.
  bool SetKeyFields(const TVec2& cell, int layer, float depth_bias, int sort_mode);
  // SetKeyFields for a finite cell and bias whose finite key the caller has
  // computed (IsoGrid::ComputeKey of the same four), with the cell's offset
  // on the grid (IsoGrid::CellToOffset): sprites standing on one cell
  // compute both once.
  void SetComputedKeyFields(const TVec2& cell, int layer, float depth_bias, int sort_mode, float key,
                            const TVec2& cell_offset);

  // The grid's hit test of this sprite at a world point; the engine's own
  // hit test stays reachable.
  using TAnimatedSprite::HitTest;
  bool HitTest(const TVec2& point);

  const TString& GetName() const { return name_; }
  IsoGrid* GetGrid() const { return grid_; }
  const TVec2& GetCell() const { return cell_; }
  const TVec2& GetScreenOffset() const { return screen_offset_; }
  float GetDepthKey() const { return depth_key_; }
  int GetLayerInGrid() const { return layer_; }
  float GetDepthBias() const { return depth_bias_; }
  int GetSortMode() const { return sort_mode_; }
  // Whether the grid's depth map holds it (RemoveSprite takes it off).
  bool IsOnGrid() const { return on_grid_; }

 private:
  friend class IsoGrid;
  // The translation of the cell plus the screen offset.
  void PlaceAtCell();

  TString name_;
  IsoGrid* grid_;
  TVec2 cell_;
  TVec2 screen_offset_;
  float depth_key_ = 0;
  int layer_ = 0;
  float depth_bias_ = 0;
  int sort_mode_ = 0;
  bool on_grid_ = false;
  // Re-keyed while on the grid: the entry still stands under entry_key_
  // until the grid moves it (IsoGrid::UpdateSprite).
  bool rekey_pending_ = false;
  float entry_key_ = 0;
  uint64_t rekey_order_ = 0;
};

// Inline: a piece following the mouse re-keys several sprites on every move.
inline void IsoGrid::Rekey(IsoSprite* sprite, float key) {
  if (sprite->on_grid_ && !sprite->rekey_pending_) {
    sprite->rekey_pending_ = true;
    sprite->entry_key_ = sprite->depth_key_;
    pending_.push_back(sprite);
  }
  sprite->depth_key_ = key;
  if (sprite->rekey_pending_) sprite->rekey_order_ = ++rekeys_;
}
