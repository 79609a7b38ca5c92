// Drawing, bounds and hit tests of sprites: the parts that reach the
// texture and the renderer.
#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/foundation/config.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace {

// The 4 x 4 alpha target of every hit test; made on first use, dropped with
// the last sprite.
std::shared_ptr<TTexture> g_hit_test_target;

// The alpha-only render target mode.
constexpr int32_t kRenderTargetAlphaOnly = 4;

// The alpha the sprite's subtree draws at the point, rendered onto pixel
// (1, 1) of the shared target; -1 when it cannot be rendered or read.
int32_t RenderedAlphaAt(TSprite& sprite, const TPoint& point, const TDrawParams& parent, int32_t depth) {
  TRenderer* renderer = TRenderer::Existing();
  if (!renderer) return -1;
  if (!g_hit_test_target) g_hit_test_target = TTexture::CreateRenderTarget(4, 4, true);
  const std::shared_ptr<TTexture> target = g_hit_test_target;
  if (!target || !renderer->BeginRenderTarget(target, kRenderTargetAlphaOnly)) return -1;
  renderer->FillRect(TRect{1, 1, 2, 2}, TVec4(0, 0, 0, 0));
  const bool in_2d = renderer->Begin2d();
  TDrawParams moved = parent;
  moved.matrix.row[2].x -= static_cast<float>(point.x - 1);
  moved.matrix.row[2].y -= static_cast<float>(point.y - 1);
  sprite.Draw(moved, depth);
  if (in_2d) renderer->End2d();
  renderer->EndRenderTarget();
  uint32_t* pixels = nullptr;
  int32_t pitch = 0;
  if (!target->Lock(&pixels, &pitch)) return -1;
  const int32_t alpha = static_cast<int32_t>(pixels[pitch + 1] >> 24);
  target->Unlock();
  return alpha;
}

int32_t TruncatedCoordinate(float value) { return ClampToInt32(static_cast<double>(value)); }

}  // namespace

void ReleaseHitTestTarget() { g_hit_test_target.reset(); }

namespace {

bool g_keep_pictures = true;

// Bitwise: equal bits compose and build equal pictures, where == would take
// -0 for 0 and never match a NaN.
bool SameBits(const TDrawParams& a, const TDrawParams& b) { return std::memcmp(&a, &b, sizeof(TDrawParams)) == 0; }
static_assert(sizeof(TDrawParams) == 22 * sizeof(float), "the record has no padding to compare");

}  // namespace

struct TSprite::KeptPicture {
  // What the absolute parameters were composed from.
  TDrawParams own{TVec2(0, 0), 1.0f, 1.0f, 0};
  TDrawParams parent{TVec2(0, 0), 1.0f, 1.0f, 0};
  TDrawParams absolute{TVec2(0, 0), 1.0f, 1.0f, 0};
  // What the quad was built from besides the absolute parameters.
  TQuadStamp stamp;
  TTextureQuad quad;
  bool composed = false;
  bool built = false;
};

void TSprite::KeptPictureDeleter::operator()(KeptPicture* kept) const { delete kept; }

void TSprite::SetKeepPictures(bool keep) { g_keep_pictures = keep; }

void TSprite::SetTexture(std::shared_ptr<TTexture> texture) {
  texture_ = std::move(texture);
  if (kept_) kept_->built = false;  // built from the old texture
}

void TSprite::Draw(const TDrawParams& parent, int32_t depth) {
  if (!visible_) return;
  const bool with_children = depth != 0 && !children_.empty();
  // A bare holder (no picture, no children drawn) has nothing to place.
  if (!texture_ && !with_children) return;
  if (!texture_ || !g_keep_pictures) {
    const TDrawParams absolute = TDrawParams::Composed(params_, parent);
    size_t i = 0;
    if (depth != 0)
      for (; i < children_.size() && children_[i]->layer_ < 0; ++i) children_[i]->Draw(absolute, depth - 1);
    if (texture_) texture_->Draw(absolute);
    if (depth != 0)
      for (; i < children_.size(); ++i) children_[i]->Draw(absolute, depth - 1);
    return;
  }
  // Most pictures are drawn as they were the frame before: the composition
  // and the quad are kept, and checked against what they were made from.
  if (!kept_) kept_.reset(new KeptPicture);
  KeptPicture& kept = *kept_;
  if (!kept.composed || !SameBits(kept.own, params_) || !SameBits(kept.parent, parent)) {
    kept.own = params_;
    kept.parent = parent;
    kept.absolute = TDrawParams::Composed(params_, parent);
    kept.composed = true;
    kept.built = false;
  }
  // Children cannot draw their ancestors: the record stays as it is while
  // they draw.
  const TDrawParams& absolute = kept.absolute;
  size_t i = 0;
  if (with_children)
    for (; i < children_.size() && children_[i]->layer_ < 0; ++i) children_[i]->Draw(absolute, depth - 1);
  // Stamped after the children behind: one playing the same animation
  // selects its own frame in it.
  if (texture_) {
    const TQuadStamp stamp = texture_->GetQuadStamp();
    if (!kept.built || !(kept.stamp == stamp)) {
      kept.stamp = stamp;
      texture_->BuildQuad(absolute, &kept.quad);
      kept.built = true;
    }
    texture_->DrawBuiltQuad(kept.quad, absolute.blend_mode);
  }
  if (with_children)
    for (; i < children_.size(); ++i) children_[i]->Draw(absolute, depth - 1);
}

TRect TSprite::GetRect(const TDrawParams& parent, int32_t depth) {
  TDrawParams absolute = params_;
  TDrawParams::Compose(params_, absolute, parent);
  TRect rect = kEmptySpriteRect;
  if (texture_) {
    const bool source = absolute.flags & kDrawSourceRectValid;
    const float w = static_cast<float>(source ? RectWidth(absolute.source_rect) : texture_->GetWidth());
    const float h = static_cast<float>(source ? RectHeight(absolute.source_rect) : texture_->GetHeight());
    const TVec2 o = (absolute.flags & kDrawPivotValid) ? TVec2(-absolute.pivot.x, -absolute.pivot.y)
                                                       : TVec2(-w / 2, -h / 2);
    const TVec2 corners[4] = {o, TVec2(o.x + w, o.y), TVec2(o.x, o.y + h), TVec2(o.x + w, o.y + h)};
    TVec2 low = absolute.matrix.Transform(corners[0]);
    TVec2 high = low;
    for (const TVec2& corner : corners) {
      const TVec2 p = absolute.matrix.Transform(corner);
      low = TVec2(std::min(low.x, p.x), std::min(low.y, p.y));
      high = TVec2(std::max(high.x, p.x), std::max(high.y, p.y));
    }
    rect = TRect{TruncatedCoordinate(low.x), TruncatedCoordinate(low.y), TruncatedCoordinate(high.x),
                 TruncatedCoordinate(high.y)};
  }
  if (depth != 0) {
    for (const TSpritePtr& child : children_) {
      const TRect r = child->GetRect(absolute, depth - 1);
      rect = TRect{std::min(rect.left, r.left), std::min(rect.top, r.top), std::max(rect.right, r.right),
                   std::max(rect.bottom, r.bottom)};
    }
  }
  return rect;
}

bool TSprite::HitTest(const TPoint& point, const TDrawParams& parent, int32_t threshold, int32_t depth) {
  if (!visible_) return false;
  if (!texture_ && !GetSettingBool("hittestchildren")) return false;
  if (!RectContains(GetRect(parent, depth), point)) return false;
  if (threshold < 0) return true;
  const int32_t alpha = RenderedAlphaAt(*this, point, parent, depth);
  if (alpha < 0) return false;
  // A 16-bit surface keeps four bits of alpha: full coverage reads as 240.
  TRenderer* renderer = TRenderer::Existing();
  if (renderer && renderer->GetOption("16bitmode").ToInt() != 0 && threshold > 240) threshold &= ~0xF;
  return alpha >= threshold;
}
