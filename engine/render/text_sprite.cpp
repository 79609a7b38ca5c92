/*
 * Shows a text layout as a node of the sprite tree. The setters hand their values to the layout,
 * which does the line breaking and glyph drawing. Draw combines the node's transform with the
 * parent's, then draws the text between the children on negative layers and the others. The anchor
 * depends on both size and flags, so a change of either recomputes it.
 */
#include "engine/render/text_sprite.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/render/font_cache.h"
#include "engine/render/text_layout.h"

namespace {

// Sizes above the signed range are capped, as a plain cast would make them negative: 3000000000
// becomes 2147483647.
int32_t TextSpriteExtent(uint32_t pixels) {
  return static_cast<int32_t>(std::min<uint32_t>(pixels, std::numeric_limits<int32_t>::max()));
}

}  // namespace

const void* TTextSprite::ClassId() {
  // Only the address matters: it is unique to this class, whatever the value.
  static const char id = 0;
  return &id;
}

std::shared_ptr<TTextSprite> TTextSprite::Create(uint32_t width, uint32_t height, int32_t flags,
                                                 const TString& font_name, int32_t font_size, const TVec4& color,
                                                 int32_t layer) {
  auto sprite = std::make_shared<TTextSprite>(width, height, layer);
  sprite->SetColor(color);
  if (flags != 0) sprite->SetFlags(flags);
  if (!font_name.IsEmpty()) sprite->SetFont(font_name);
  sprite->SetFontSize(font_size);
  return sprite;
}

TTextSprite::TTextSprite(uint32_t width, uint32_t height, int32_t layer)
    : TSprite(layer),
      width_(width),
      height_(height),
      layout_(TTextLayout::Create(TString(), TextSpriteExtent(width), TextSpriteExtent(height), 0,
                                  TString(kDefaultFontName), 10, TVec4(0.0f, 0.0f, 0.0f, 1.0f))) {
  layout_->SetSpriteRenderMode(true);
}

// The layout goes before the sprite part.
TTextSprite::~TTextSprite() { layout_.reset(); }

void TTextSprite::SetText(const TString& text) { layout_->SetText(text); }

void TTextSprite::SetFont(const TString& name) { layout_->SetFont(name); }

void TTextSprite::SetFontSize(int32_t pixels) { layout_->SetFontSize(pixels); }

void TTextSprite::SetColor(const TVec4& color) { layout_->SetColor(color); }

void TTextSprite::SetFlags(int32_t flags) {
  flags_ = flags;
  layout_->SetFlags(flags);
  const float w = static_cast<float>(width_);
  const float h = static_cast<float>(height_);
  // Centring wins when a right or bottom flag is set as well. A width of 200 gives 100 centred and
  // 200 right-aligned.
  anchor_.x = (flags & kTextCenter) ? w * 0.5f : (flags & kTextRight) ? w : 0.0f;
  anchor_.y = (flags & kTextCenterVertical) ? h * 0.5f : (flags & kTextBottom) ? h : 0.0f;
}

void TTextSprite::SetSize(uint32_t width, uint32_t height) {
  width_ = width;
  height_ = height;
  layout_->SetSize(TextSpriteExtent(width), TextSpriteExtent(height));
  SetFlags(flags_);
}

void TTextSprite::Draw(const TDrawParams& parent, int32_t depth) {
  if (!IsVisible()) return;
  TDrawParams absolute = GetDrawParams();
  TDrawParams::Compose(GetDrawParams(), absolute, parent);
  const std::vector<TSpritePtr>& children = GetChildren();
  // Both loops share i, so each child is drawn once. This needs the children sorted by layer,
  // because the first loop stops at the first layer that is not negative. Depth 0 draws the text
  // alone.
  size_t i = 0;
  if (depth != 0)
    for (; i < children.size() && children[i]->GetLayer() < 0; ++i) children[i]->Draw(absolute, depth - 1);
  const TVec3& first_row = absolute.matrix.row[0];
  // A first row of (0, 2) gives scale 2 and 90 degrees.
  const float scale = std::sqrt(first_row.x * first_row.x + first_row.y * first_row.y);
  const float degrees = static_cast<float>(std::atan2(first_row.y, first_row.x) / (2.0 * std::numbers::pi) * 360.0);
  const int32_t pivot_x = ClampToInt32(anchor_.x);
  const int32_t pivot_y = ClampToInt32(anchor_.y);
  // Setting a rotation lays the text out again: only when it changed.
  if (degrees != drawn_degrees_ || pivot_x != drawn_pivot_x_ || pivot_y != drawn_pivot_y_) {
    layout_->SetRotation(degrees, pivot_x, pivot_y);
    drawn_degrees_ = degrees;
    drawn_pivot_x_ = pivot_x;
    drawn_pivot_y_ = pivot_y;
  }
  const TVec3& translation = absolute.matrix.row[2];
  // Moves the block back so that its anchor lands on the translation: anchor (100, 20) at (300,
  // 300) starts the text at (200, 280).
  layout_->Draw(TVec2(translation.x - anchor_.x, translation.y - anchor_.y), height_, scale, line_spacing_,
                absolute.alpha, nullptr);
  if (depth != 0)
    for (; i < children.size(); ++i) children[i]->Draw(absolute, depth - 1);
}

bool TTextSprite::HitTest(const TPoint& point, const TDrawParams& parent, int32_t, int32_t depth) {
  if (!IsVisible()) return false;
  return RectContains(GetRect(parent, depth), point);
}
