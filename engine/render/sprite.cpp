/*
 * Builds and keeps the sprite tree: creation, live counting, and the adding, removing and ordering
 * of children. A parent's list shares ownership of its children, while each child holds a plain
 * pointer back, so both sides must change together. The list stays sorted by layer, which lets
 * drawing split it at layer 0.
 */
#include "engine/render/sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/foundation/config.h"
#include "engine/foundation/tstring.h"

namespace {

int32_t g_live_sprites = 0;

void PublishSpriteCount() { SetConfig("current_sprite_count", TString::Format("%d", g_live_sprites)); }

}  // namespace

// The address of the static is the id; its value is not used.
const void* TSprite::ClassId() {
  static const char id = 0;
  return &id;
}

TSpritePtr TSprite::Create(int32_t layer, std::shared_ptr<TTexture> texture) {
  auto sprite = std::make_shared<TSprite>(layer);
  if (texture) sprite->SetTexture(std::move(texture));
  return sprite;
}

TSprite::TSprite(int32_t layer) : layer_(layer), params_(TVec2(0.0f, 0.0f), 1.0f, 1.0f, 0) {
  ++g_live_sprites;
  PublishSpriteCount();
}

TSprite::~TSprite() {
  // A child may outlive this sprite through another owner, and its back pointer must not dangle.
  for (const TSpritePtr& child : children_) child->parent_ = nullptr;
  children_.clear();
  --g_live_sprites;
  PublishSpriteCount();
  if (g_live_sprites == 0) ReleaseHitTestTarget();
}

int32_t TSprite::GetLiveCount() { return g_live_sprites; }

// ---------------------------------------------------------------------------
// [SECTION] Children
// ---------------------------------------------------------------------------

bool TSprite::AddChild(const TSpritePtr& child) {
  if (!child) return false;
  if (child->parent_ == this) return true;
  // Walks from this sprite up to the root, before anything is detached, so a refusal leaves the
  // child under its old parent.
  for (const TSprite* s = this; s; s = s->parent_)
    if (s == child.get()) return false;
  // Held here: the old parent's list may hold the last reference.
  TSpritePtr keep = child;
  if (child->parent_) child->parent_->RemoveChild(child.get());
  children_.push_back(keep);
  SortChildren();
  keep->parent_ = this;
  return true;
}

bool TSprite::RemoveChild(TSprite* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const TSpritePtr& c) { return c.get() == child; });
  if (it == children_.end()) return false;
  // The list may hold the last reference: the child goes after the list is
  // consistent again.
  TSpritePtr removed = std::move(*it);
  children_.erase(it);
  removed->parent_ = nullptr;
  return true;
}

void TSprite::SortChildren() {
  std::stable_sort(children_.begin(), children_.end(),
                   [](const TSpritePtr& a, const TSpritePtr& b) { return a->layer_ < b->layer_; });
}

void TSprite::SetLayer(int32_t layer) {
  if (layer == layer_) return;
  layer_ = layer;
  // The parent's order depends on this layer, so it is sorted again at once.
  if (parent_) parent_->SortChildren();
}
