/*
 * Turns style keys into a texture, a window size and an opacity flag, then draws either the
 * picture or a plain colour fill. Loading settles flip, turn and stretch before the texture is
 * set, because setting it computes the window size from them. The setters can also be called
 * later; each one that changes the look asks the window manager for a redraw. Drawing only reads
 * this state and joins a 2D pass that is already open, or opens and closes its own.
 */
#include "engine/windows/image.h"

#include "engine/foundation/platform.h"
#include "engine/foundation/rect.h"
#include "engine/render/draw_params.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/vertex_data.h"
#include "engine/script/lua_table.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_style.h"

namespace {

constexpr float kQuarterTurn = 1.5707964f;

void RequestImageRedraw() {
  if (TWindowManager* manager = GetWindowManager()) manager->Invalidate();
}

// The scale that fits the picture to the display: the vertical factor when
// it enlarges, else the horizontal one.
float AutoScale(const TTexture& texture) {
  TPlatform* platform = TPlatform::Instance();
  if (!platform) return 1.0f;
  const TDisplayMode mode = platform->GetDisplayMode();
  const float horizontal =
      texture.GetWidth() == 0 ? 1.0f : static_cast<float>(mode.width) / static_cast<float>(texture.GetWidth());
  const float vertical =
      texture.GetHeight() == 0 ? 1.0f : static_cast<float>(mode.height) / static_cast<float>(texture.GetHeight());
  // On an 800 x 600 display a 400 x 300 picture gets the vertical factor 2. A 1600 x 600 picture
  // has a vertical factor of 1, which does not enlarge, so the horizontal 0.5 is used.
  return vertical > 1.0f ? vertical : horizontal;
}

int32_t ScaledSize(int32_t pixels, float scale) {
  // Adding a half rounds to the nearest pixel: 101 pixels at 0.5 give 50.5, then 51. The product
  // is taken in double and held to the 32-bit range.
  return ClampToInt32(static_cast<double>(pixels) * static_cast<double>(scale) + 0.5);
}

}  // namespace

TImage::TImage(bool is_static) {
  flags_ |= kWindowOpaque;
  if (is_static) flags_ |= kWindowStatic;
}

TImage::~TImage() = default;

TWindow* TImage::Create() { return new TImage(true); }

void TImage::Init(TWindowStyle* style) {
  const TString image = style->GetString("image", TString());
  const TString mask = style->GetString("mask", TString());
  float scale = ClampToFloat(style->GetNumber("scale", 1.0));
  int32_t fetch = 0;
  if (style->GetBool("alpha", false)) {
    SetFlags(GetFlags() & ~uint32_t{kWindowOpaque});
    fetch |= kTextureGetAlpha;
  }
  if (style->GetBool("mipmap", false)) fetch |= kTextureGetMipmap;
  uint32_t flip = 0;
  if (style->GetBool("hflip", false)) flip |= kFlipHorizontal;
  if (style->GetBool("vflip", false)) flip |= kFlipVertical;
  SetFlip(flip);
  SetRotate(style->GetBool("rotate", false));
  if (std::unique_ptr<TLuaTable> fill{style->GetTable("fill")}) {
    // Missing colour parts count as 0 and a missing alpha as 1, so {1, 0, 0} is an opaque red.
    fill_ = TVec4(static_cast<float>(fill->GetNumberAt(1, 0)), static_cast<float>(fill->GetNumberAt(2, 0)),
                  static_cast<float>(fill->GetNumberAt(3, 0)), static_cast<float>(fill->GetNumberAt(4, 1)));
    if (fill_.w < 1.0f) SetFlags(GetFlags() & ~uint32_t{kWindowOpaque});
  }
  // Has to come before SetImage, which sizes the window from these two fields.
  if (style->GetBool("stretch", false)) {
    stretch_width_ = style->GetInt("w", 0);
    stretch_height_ = style->GetInt("h", 0);
  }
  std::shared_ptr<TTexture> texture;
  if (!image.IsEmpty()) {
    texture = mask.IsEmpty() ? TTexture::Get(image, fetch) : TTexture::GetMasked(image, mask, fetch);
  }
  // Autoscale applies only while "scale" is 1; any other scale in the style wins.
  if (texture && scale == 1.0f && style->GetBool("autoscale", false)) scale = AutoScale(*texture);
  SetImage(texture, scale);
  TWindow::Init(style);
}

void TImage::Draw() {
  // A fully transparent picture changes no pixel (a fade at rest covers the
  // whole screen).
  if (alpha_ <= 0.0f) return;
  if (!texture_) {
    DrawFill();
    return;
  }
  TRenderer* renderer = TRenderer::Instance();
  // Only a pass begun here is ended here; ending the caller's pass would cut off the drawing that
  // follows in it.
  const bool began = !renderer->IsIn2d() && renderer->Begin2d();
  // Both texture sizes are checked because they are divisors below. If any of the four is not
  // positive, the picture is drawn at its normal scale.
  const bool stretched =
      stretch_width_ > 0 && stretch_height_ > 0 && texture_->GetWidth() > 0 && texture_->GetHeight() > 0;
  // When stretched, the matrix carries the whole scaling and scale_ is left out: a picture 200
  // wide over a width of 300 is scaled by 1.5.
  TDrawParams params(TVec2(0.0f, 0.0f), alpha_, stretched ? 1.0f : scale_, 0);
  params.flags |= static_cast<int32_t>(flip_) | kDrawPivotValid;
  if (stretched) {
    params.matrix.Scale(static_cast<float>(stretch_width_) / static_cast<float>(texture_->GetWidth()),
                        static_cast<float>(stretch_height_) / static_cast<float>(texture_->GetHeight()));
  }
  if (quarter_turn_) {
    // The turn goes about the picture's lower left corner, given in unscaled texture pixels.
    params.pivot = TVec2(0.0f, static_cast<float>(texture_->GetHeight()));
    params.matrix.Rotate(kQuarterTurn);
  }
  texture_->Draw(params);
  if (began) renderer->End2d();
}

void TImage::DrawFill() {
  // The window's fade multiplies the fill's own alpha, so a fill of 0.5 at half fade is drawn at
  // 0.25.
  const float alpha = fill_.w * alpha_;
  if (alpha <= 0.0f) return;
  TRenderer* renderer = TRenderer::Instance();
  const TRect rect{0, 0, GetWidth(), GetHeight()};
  // Opaque, the rectangle is filled straight away; see-through, it is a
  // quad of the colour blended over what lies below.
  if (alpha >= 1.0f) {
    renderer->ClearRect(rect, fill_);
    return;
  }
  const bool began = !renderer->IsIn2d() && renderer->Begin2d();
  const float w = static_cast<float>(rect.right);
  const float h = static_cast<float>(rect.bottom);
  TVec2 corners[4] = {TVec2(0, 0), TVec2(w, 0), TVec2(w, h), TVec2(0, h)};
  const TVec2 uv[2] = {TVec2(0, 0), TVec2(0, 0)};
  TVertex quad[4];
  BuildQuadVertices(TVec2(0, 0), quad, corners, uv, TMat3(), alpha, fill_);
  // The bound texture is put back after the untextured quad, so drawing later in the same pass
  // still finds it.
  const std::shared_ptr<TTexture> bound = renderer->GetTexture();
  renderer->SetTexture(nullptr);
  renderer->SetBlendMode(kBlendAlpha);
  renderer->DrawVertices(6, TVertexData(quad, 4));
  renderer->SetTexture(bound);
  if (began) renderer->End2d();
}

// A null texture leaves the window size alone, and the fill is drawn from then on.
void TImage::SetImage(const std::shared_ptr<TTexture>& texture, float scale) {
  texture_ = texture;
  scale_ = scale;
  SizeToPicture();
  RequestImageRedraw();
}

void TImage::SetAlpha(float alpha) {
  alpha_ = alpha;
  // Works the flag out afresh, whatever Init left there. The comparison is exact, so even 0.999
  // counts as see-through and what lies below must be drawn.
  const bool opaque = alpha == 1.0f && (texture_ ? !texture_->HasAlpha() : fill_.w >= 1.0f);
  SetFlags(opaque ? GetFlags() | kWindowOpaque : GetFlags() & ~uint32_t{kWindowOpaque});
  RequestImageRedraw();
}

void TImage::SetFlip(uint32_t bits) {
  // Other bits are dropped because Draw merges this value straight into the draw flags, where they
  // would switch on something else.
  flip_ = bits & (kFlipHorizontal | kFlipVertical);
  RequestImageRedraw();
}

void TImage::SetRotate(bool on) {
  if (on == quarter_turn_) return;
  quarter_turn_ = on;
  SizeToPicture();
  RequestImageRedraw();
}

void TImage::SizeToPicture() {
  if (!texture_) return;
  // Stretching takes precedence over the scale and the quarter turn: the window stays w x h,
  // unswapped.
  if (stretch_width_ > 0 && stretch_height_ > 0) {
    SetSize(stretch_width_, stretch_height_);
    return;
  }
  const int32_t width = ScaledSize(texture_->GetWidth(), scale_);
  const int32_t height = ScaledSize(texture_->GetHeight(), scale_);
  if (quarter_turn_) {
    // A 100 x 50 picture at scale 2 measures 200 x 100, and turned it gives a window 100 wide and
    // 200 high.
    SetSize(height, width);
  } else {
    SetSize(width, height);
  }
}
