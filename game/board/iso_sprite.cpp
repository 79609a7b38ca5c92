/*
 * Keeps a sprite's translation and depth key in step with its cell, layer, bias and sort mode. The
 * single-value setters store their field and let the grid work out the key through UpdateSprite,
 * while the two combined setters pass a finished key to Rekey. Once the grid pointer is null, no
 * setter changes anything.
 */
#include "game/board/iso_sprite.h"

#include <cmath>

#include "game/board/iso_grid.h"

namespace {
bool IsFinitePoint(const TVec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

// The address of the local static is the id, so it is unique without a table of numbers.
const void* IsoSprite::ClassId() {
  static const char id = 0;
  return &id;
}

std::shared_ptr<IsoSprite> IsoSprite::Create(IsoGrid* grid, const TString& name) {
  auto sprite = std::make_shared<IsoSprite>(grid, name);
  if (grid) grid->InsertSprite(sprite);
  return sprite;
}

std::shared_ptr<IsoSprite> IsoSprite::From(TSprite* sprite) {
  if (!sprite || !sprite->IsKindOf(ClassId())) return nullptr;
  return std::static_pointer_cast<IsoSprite>(sprite->weak_from_this().lock());
}

IsoSprite::IsoSprite(IsoGrid* grid, const TString& name) : TAnimatedSprite(0), name_(name), grid_(grid) {}

// The grid's waiting list holds plain pointers: a sprite dying while its entry waits must be
// struck off, or the next move would follow a dangling pointer.
IsoSprite::~IsoSprite() {
  if (rekey_pending_ && grid_) grid_->ForgetPending(this);
}

void IsoSprite::Draw(const TDrawParams& parent, int32_t depth) {
  if (IsVisible()) TAnimatedSprite::Draw(parent, depth);
}

void IsoSprite::SetCell(const TVec2& cell) {
  if (!grid_ || !IsFinitePoint(cell)) return;
  cell_ = cell;
  PlaceAtCell();
  grid_->UpdateSprite(this);
}

// Replaces only the translation row, so a scale held in the other rows survives a move.
void IsoSprite::PlaceAtCell() {
  const TVec2 offset = grid_->CellToOffset(cell_, nullptr);
  GetDrawParams().matrix.row[2] = TVec3(offset.x + screen_offset_.x, offset.y + screen_offset_.y, 1.0f);
}

void IsoSprite::SetScreenOffset(const TVec2& offset) {
  if (!grid_ || !IsFinitePoint(offset)) return;
  screen_offset_ = offset;
  SetCell(cell_);
}

void IsoSprite::SetSortMode(int mode) {
  if (!grid_) return;
  sort_mode_ = mode;
  grid_->UpdateSprite(this);
}

void IsoSprite::SetDepthBias(float bias) {
  if (!grid_ || !std::isfinite(bias)) return;
  depth_bias_ = bias;
  grid_->UpdateSprite(this);
}

void IsoSprite::SetLayerInGrid(int layer) {
  if (!grid_) return;
  layer_ = layer;
  grid_->UpdateSprite(this);
}

// True without a grid, as the setters a caller would fall back on do nothing then either.
bool IsoSprite::SetKeyFields(const TVec2& cell, int layer, float depth_bias, int sort_mode) {
  if (!grid_) return true;
  const bool moves = IsFinitePoint(cell);
  const TVec2 new_cell = moves ? cell : cell_;
  const float new_bias = std::isfinite(depth_bias) ? depth_bias : depth_bias_;
  // Computed before any field is written, so that a refusal leaves the sprite as it was.
  const float key = IsoGrid::ComputeKey(new_cell, layer, new_bias, sort_mode);
  if (!std::isfinite(key)) return false;
  cell_ = new_cell;
  layer_ = layer;
  depth_bias_ = new_bias;
  sort_mode_ = sort_mode;
  if (moves) PlaceAtCell();
  grid_->Rekey(this, key);
  return true;
}

void IsoSprite::SetComputedKeyFields(const TVec2& cell, int layer, float depth_bias, int sort_mode, float key,
                                     const TVec2& cell_offset) {
  if (!grid_) return;
  cell_ = cell;
  layer_ = layer;
  depth_bias_ = depth_bias;
  sort_mode_ = sort_mode;
  GetDrawParams().matrix.row[2] = TVec3(cell_offset.x + screen_offset_.x, cell_offset.y + screen_offset_.y, 1.0f);
  grid_->Rekey(this, key);
}

bool IsoSprite::HitTest(const TVec2& point) { return grid_ && grid_->HitTestSprite(this, point); }
