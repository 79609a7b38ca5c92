#include "game/board/iso_grid.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "engine/render/sprite.h"
#include "game/board/iso_sprite.h"
#include "game/board/tileset.h"

namespace {

// Truncation toward zero of a value that fits an int; kOffGridCell otherwise.
int TruncateToCell(float value) {
  if (!std::isfinite(value) || value <= -2147483648.0f || value >= 2147483648.0f) return kOffGridCell;
  return static_cast<int>(value);
}

// The cell holding a grid coordinate: rounded down, so that a point just
// outside the 0 edges lies in cell -1, off the grid.
int FloorToCell(float value) { return TruncateToCell(std::floor(value)); }

}  // namespace

IsoGrid::IsoGrid(const TVec2& position, const TVec2& size, int columns, int rows, int anchor_kind)
    : columns_(columns), rows_(rows) {
  switch (anchor_kind) {
    case 1:
      origin_ = TVec2(position.x + size.x / 2, position.y - size.y / 2);
      break;
    case 2:
      origin_ = TVec2(position.x, position.y - size.y);
      break;
    case 3:
      origin_ = TVec2(position.x - size.x / 2, position.y - size.y / 2);
      break;
    default:
      origin_ = position;
      break;
  }
  axis_u_ = TVec2(size.x / (2.0f * columns), -size.y / (2.0f * rows));
  axis_v_ = TVec2(-size.x / (2.0f * columns), -size.y / (2.0f * rows));
  container_ = TSprite::Create(0);
  container_->GetDrawParams().matrix.row[2] = TVec3(origin_, 1.0f);
}

IsoGrid::~IsoGrid() {
  // A sprite may outlive the grid (a tween still holds it): it must not
  // reach back into a grid that has gone.
  for (auto& [key, sprite] : depth_map_) {
    sprite->grid_ = nullptr;
    sprite->on_grid_ = false;
    sprite->rekey_pending_ = false;
  }
}

TVec2 IsoGrid::CellToWorld(const TVec2& cell) const {
  return TVec2(origin_.x + cell.x * axis_u_.x + cell.y * axis_v_.x, origin_.y + cell.x * axis_u_.y + cell.y * axis_v_.y);
}

TVec2 IsoGrid::CellToOffset(const TVec2& cell, int* depth) const {
  if (depth) *depth = TruncateToCell(static_cast<float>(columns_ + rows_ + 2) - cell.x - cell.y);
  return TVec2(cell.x * axis_u_.x + cell.y * axis_v_.x, cell.x * axis_u_.y + cell.y * axis_v_.y);
}

GridCell IsoGrid::WorldToCell(const TVec2& point) const {
  const float dx = point.x - origin_.x;
  const float dy = point.y - origin_.y;
  const float det = axis_u_.x * axis_v_.y - axis_u_.y * axis_v_.x;
  const float x = (axis_v_.y * dx - axis_v_.x * dy) / det;
  const float y = (axis_u_.x * dy - axis_u_.y * dx) / det;
  const int cx = FloorToCell(x);
  const int cy = FloorToCell(y);
  if (cx == kOffGridCell || cy == kOffGridCell) return {kOffGridCell, kOffGridCell};
  return {cx, cy};
}

float IsoGrid::ComputeKey(const IsoSprite& sprite) {
  return ComputeKey(sprite.cell_, sprite.layer_, sprite.depth_bias_, sprite.sort_mode_);
}

float IsoGrid::ComputeKey(const TVec2& cell, int layer, float depth_bias, int sort_mode) {
  float key = 0.001f * static_cast<float>(layer) + (cell.x + cell.y) + depth_bias;
  switch (sort_mode) {
    case 1:
      key += 0.01f * cell.y - 0.5f;
      break;
    case 2:
      key += 0.01f * cell.x - 0.5f;
      break;
    case 3:
      key -= 0.5f;
      break;
    default:
      break;
  }
  return key;
}

bool IsoGrid::Contains(const IsoSprite* sprite, float key) const {
  auto [first, last] = depth_map_.equal_range(key);
  for (auto it = first; it != last; ++it) {
    if (it->second.get() == sprite) return true;
  }
  return false;
}

void IsoGrid::InsertSprite(const std::shared_ptr<IsoSprite>& sprite) {
  if (!sprite || sprite->grid_ != this) return;
  MovePendingEntries();
  const float key = ComputeKey(*sprite);
  // A key that is not finite would break the map's order.
  if (!std::isfinite(key)) return;
  sprite->depth_key_ = key;
  sprite->on_grid_ = true;
  if (Contains(sprite.get(), key)) return;
  depth_map_.emplace(key, sprite);
}

void IsoGrid::RemoveSprite(IsoSprite* sprite) {
  if (!sprite) return;
  MovePendingEntries();
  auto [first, last] = depth_map_.equal_range(sprite->depth_key_);
  for (auto it = first; it != last; ++it) {
    if (it->second.get() == sprite) {
      sprite->on_grid_ = false;
      depth_map_.erase(it);  // the sprite may go with its last owner
      return;
    }
  }
}

void IsoGrid::UpdateSprite(IsoSprite* sprite) {
  if (!sprite || sprite->grid_ != this) return;
  const float key = ComputeKey(*sprite);
  if (std::isfinite(key)) Rekey(sprite, key);
}

void IsoGrid::MovePendingEntries() const {
  if (pending_.empty()) return;
  // The last re-key orders the moves: an entry moved each time would have
  // gone after those whose last move came before.
  std::sort(pending_.begin(), pending_.end(),
            [](const IsoSprite* a, const IsoSprite* b) { return a->rekey_order_ < b->rekey_order_; });
  for (IsoSprite* sprite : pending_) {
    sprite->rekey_pending_ = false;
    const float key = sprite->depth_key_;
    // Moves the entry's node to its new key: no allocation, and it goes
    // after the entries of equal key as an insertion would.
    auto [first, last] = depth_map_.equal_range(sprite->entry_key_);
    for (auto it = first; it != last; ++it) {
      if (it->second.get() != sprite) continue;
      // Already last under the same key: where a new insertion would go.
      if (std::next(it) == last && std::bit_cast<uint32_t>(key) == std::bit_cast<uint32_t>(it->first)) break;
      auto node = depth_map_.extract(it);
      node.key() = key;
      depth_map_.insert(std::move(node));
      break;
    }
  }
  pending_.clear();
}

void IsoGrid::ForgetPending(IsoSprite* sprite) {
  pending_.erase(std::remove(pending_.begin(), pending_.end(), sprite), pending_.end());
  sprite->rekey_pending_ = false;
}

void IsoGrid::Draw() {
  if (tileset_) tileset_->Draw();
  MovePendingEntries();
  const TDrawParams& parent = container_->GetDrawParams();
  // Walked back with a plain iterator: a reverse iterator steps the tree
  // again on every dereference, and most entries are hidden sprites.
  for (auto it = depth_map_.end(); it != depth_map_.begin();) {
    --it;
    it->second->Draw(parent, -1);
  }
}

void IsoGrid::DrawRange(float low, float high) {
  MovePendingEntries();
  const TDrawParams& parent = container_->GetDrawParams();
  for (auto it = depth_map_.end(); it != depth_map_.begin();) {
    --it;
    if (it->first < low) break;
    if (it->first <= high) it->second->Draw(parent, -1);
  }
}

void IsoGrid::DrawTileset() {
  if (tileset_) tileset_->Draw();
}

bool IsoGrid::HitTestSprite(IsoSprite* sprite, const TVec2& point) {
  if (!sprite || !std::isfinite(point.x) || !std::isfinite(point.y)) return false;
  const TPoint at{static_cast<int32_t>(point.x), static_cast<int32_t>(point.y)};
  return sprite->TAnimatedSprite::HitTest(at, container_->GetDrawParams(), 128, -1);
}
