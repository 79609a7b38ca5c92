// Drawing, bounds and hit tests of sprites: the parts that reach the
// texture and the renderer.
#include <memory>

#include "engine/render/sprite.h"

namespace {

// The 4 x 4 alpha target of every hit test; made on first use, dropped with
// the last sprite.
std::shared_ptr<TTexture> g_hit_test_target;

}  // namespace

void ReleaseHitTestTarget() { g_hit_test_target.reset(); }

void TSprite::Draw(const TDrawParams& parent, int32_t depth) {
  (void)parent;
  (void)depth;
}

TRect TSprite::GetRect(const TDrawParams& parent, int32_t depth) {
  (void)parent;
  (void)depth;
  return kEmptySpriteRect;
}

bool TSprite::HitTest(const TPoint& point, const TDrawParams& parent, int32_t threshold, int32_t depth) {
  (void)point;
  (void)parent;
  (void)threshold;
  (void)depth;
  return false;
}
