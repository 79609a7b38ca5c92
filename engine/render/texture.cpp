/*
 * Draws textures as quads and fetches them by key, on top of a surface object made by the display
 * handler. Drawing has two steps: the build methods turn draw parameters into four vertices, and
 * DrawBuiltQuad binds the texture and submits them while the renderer is in 2D. Fetching asks the
 * asset manager for a key made from the name and options, and creates, registers and loads a
 * texture when there is none. The surface object can be absent, so data_ is tested before use.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/config.h"
#include "engine/render/dx_display_handler.h"
#include "engine/render/missing_asset_trace.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_keys.h"
#include "engine/render/vertex_data.h"

namespace {

// Without a renderer or display handler the result is empty, and the texture exists without a
// surface. The caller owns the object.
std::unique_ptr<TTextureData> MakeSurfaceObject() {
  TRenderer* renderer = TRenderer::Existing();
  TDxDisplayHandler* handler = renderer ? renderer->GetDisplayHandler() : nullptr;
  return std::unique_ptr<TTextureData>(handler ? handler->CreateTextureData() : nullptr);
}

bool IsIn2dDrawing() {
  TRenderer* renderer = TRenderer::Existing();
  return renderer && renderer->IsIn2d();
}

// With "softwaretextureculling" on: the quad lies wholly outside the clip
// rectangle (taken relative to the viewport).
bool IsCulled(const TRenderer* renderer, const TVertex* vertices) {
  static TCachedSetting culling("softwaretextureculling");
  if (!culling.IsOn()) return false;
  TRect clip = renderer->GetClipRect();
  // A clip rectangle without width counts as no clipping, so nothing is culled.
  if (clip.left >= clip.right) return false;
  const TRect viewport = renderer->GetViewport();
  // The vertices are relative to the viewport, so the clip must be too: 100 to 300 with the
  // viewport at 100 becomes 0 to 200.
  clip = OffsetRect(clip, -viewport.left, -viewport.top);
  // The test uses the box around the four corners. A rotated quad whose box alone touches the clip
  // is still drawn, which costs time but loses no picture.
  float left = vertices[0].x, right = left, top = vertices[0].y, bottom = top;
  for (int k = 1; k < 4; ++k) {
    left = std::min(left, vertices[k].x);
    right = std::max(right, vertices[k].x);
    top = std::min(top, vertices[k].y);
    bottom = std::max(bottom, vertices[k].y);
  }
  return right < static_cast<float>(clip.left) || left > static_cast<float>(clip.right) ||
         bottom < static_cast<float>(clip.top) || top > static_cast<float>(clip.bottom);
}

}  // namespace

const void* TTexture::ClassId() {
  static const char id = 0;
  return &id;
}

TTexture::TTexture() : data_(MakeSurfaceObject()) {}

TTexture::TTexture(std::unique_ptr<TTextureData> data) : data_(std::move(data)) {}

TTexture::~TTexture() {
  // A texture without an image name may be registered under its own address. That entry must go
  // with the object, since a later texture can be given the same address.
  if (data_ && data_->image_name.IsEmpty()) {
    if (TAssetManager* manager = TAssetManager::Instance()) manager->Remove(MakeRenderTargetKey(this));
  }
}

void TTexture::Release() {
  if (data_) data_->Release();
}

void TTexture::Restore() {
  if (data_) data_->Restore();
}

// [SECTION] Drawing

void TTexture::BuildQuad(const TDrawParams& params, TTextureQuad* quad) const {
  // Cleared first, so that DrawBuiltQuad skips the quad if this returns early.
  quad->drawn = false;
  if (!data_) return;
  // The default source is the image, not the surface, which can be larger.
  const TRect source = (params.flags & kDrawSourceRectValid)
                           ? params.source_rect
                           : TRect{0, 0, static_cast<int32_t>(data_->image_width),
                                   static_cast<int32_t>(data_->image_height)};
  BuildSourceQuad(params, params.matrix, source, (params.flags & kDrawPivotValid) ? &params.pivot : nullptr,
                  params.alpha, quad);
}

TQuadStamp TTexture::GetQuadStamp() const { return SurfaceStamp(); }

void TTexture::BuildSourceQuad(const TDrawParams& params, const TMat3& matrix, const TRect& source,
                               const TVec2* pivot, float alpha, TTextureQuad* quad) const {
  quad->drawn = false;
  if (!data_ || data_->surface_width == 0 || data_->surface_height == 0) return;
  const float w = static_cast<float>(RectWidth(source));
  const float h = static_cast<float>(RectHeight(source));
  // Corners are measured from the pivot, so the matrix turns and scales about it. Without a pivot
  // it is the centre: a 64 by 32 source runs from (-32, -16) to (32, 16).
  const TVec2 c = pivot ? TVec2(-pivot->x, -pivot->y) : TVec2(-w / 2, -h / 2);
  TVec2 corners[4] = {c, TVec2(c.x + w, c.y), TVec2(c.x + w, c.y + h), TVec2(c.x, c.y + h)};
  // A flip swaps corner positions while the texture coordinates keep their order, so the picture
  // is mirrored but covers the same area, even with a pivot off the centre.
  if (params.flags & kDrawFlipVertical) {
    std::swap(corners[0].y, corners[2].y);
    std::swap(corners[1].y, corners[3].y);
  }
  if (params.flags & kDrawFlipHorizontal) {
    std::swap(corners[0].x, corners[1].x);
    std::swap(corners[2].x, corners[3].x);
  }
  const float sw = static_cast<float>(data_->surface_width);
  const float sh = static_cast<float>(data_->surface_height);
  // Coordinates are fractions of the surface: an image 48 wide on a surface of 64 ends at 0.75.
  const TVec2 uv[2] = {TVec2(static_cast<float>(source.left) / sw, static_cast<float>(source.top) / sh),
                       TVec2(static_cast<float>(source.right) / sw, static_cast<float>(source.bottom) / sh)};
  BuildQuadVertices(TVec2(0, 0), quad->vertices, corners, uv, matrix, alpha, params.colour);
  quad->drawn = true;
}

void TTexture::DrawBuiltQuad(const TTextureQuad& quad, int32_t blend_mode) {
  if (!quad.drawn) return;
  TRenderer* renderer = TRenderer::Existing();
  if (!data_ || !renderer || !renderer->IsIn2d() || IsSimple()) return;
  if (IsCulled(renderer, quad.vertices)) return;
  // Consecutive pictures of one texture pass the renderer's own holder:
  // locking the weak self-reference costs two atomic operations a draw.
  // The renderer already holds this texture, found not simple when it was
  // bound: only the display handler checks its binding and stages again.
  TDxDisplayHandler* handler = renderer->GetDisplayHandler();
  const std::shared_ptr<TTexture>& bound = renderer->GetTexture();
  if (bound.get() == this)
    handler->SetTexture(bound);
  else
    renderer->SetTexture(SharedFromThis());
  if (blend_mode != kDrawKeepBlendMode) renderer->SetBlendMode(blend_mode);
  // In 2D, checked above: straight to the handler, which only reads the list.
  handler->DrawVertices(6, TVertexData(const_cast<TVertex*>(quad.vertices), 4));
}

// Draws one source pixel from the first live texture of each kind, a kind being a mix of alpha,
// mipmap and power-of-two width and height. It opens and closes its own 2D block, so it returns
// before End2d when Begin2d fails.
void TTexture::DrawOneOfEachKind() {
  TRenderer* renderer = TRenderer::Existing();
  TAssetManager* assets = TAssetManager::Instance();
  if (!renderer || !assets || !renderer->IsDrawing() || !renderer->Begin2d()) return;
  uint32_t drawn_kinds = 0;  // a bit for each kind drawn
  // At its size: a picture drawn smaller would make its mipmaps.
  const TDrawParams corner(TVec2(0.5f, 0.5f), 1.0f, 1.0f, 0);
  for (const std::shared_ptr<TAsset>& asset : assets->LiveAssets()) {
    if (!asset->IsKindOf(ClassId())) continue;
    auto* texture = static_cast<TTexture*>(asset.get());
    const TTextureData* data = texture->GetData();
    if (!data || texture->IsSimple()) continue;
    // The four bits give kinds 0 to 15: alpha without mipmaps on a 256 by 100 surface is 1 + 4 =
    // 5.
    const int kind = (data->HasFlag(kTextureAlpha) ? 1 : 0) | (data->HasFlag(kTextureMipmap) ? 2 : 0) |
                     (std::has_single_bit(data->surface_width) ? 4 : 0) |
                     (std::has_single_bit(data->surface_height) ? 8 : 0);
    const uint32_t bit = 1u << kind;
    if (drawn_kinds & bit) continue;
    drawn_kinds |= bit;
    TTextureQuad quad;
    texture->BuildSourceQuad(corner, corner.matrix, TRect{0, 0, 1, 1}, nullptr, 1.0f, &quad);
    texture->DrawBuiltQuad(quad, kDrawKeepBlendMode);
  }
  renderer->End2d();
}

void TTexture::DrawAt(float x, float y, float alpha, float scale, float rotation, int32_t flags) {
  if (!data_ || !IsIn2dDrawing()) return;
  TDrawParams params(TVec2(x, y), alpha, scale, flags);
  params.matrix.Rotate(rotation);
  Draw(params);
}

void TTexture::Blit(int32_t x, int32_t y, const TRect* source, TTexture* target) {
  TRenderer* renderer = TRenderer::Existing();
  // Refused while the renderer is drawing, but allowed when there is no renderer.
  if (!data_ || (renderer && renderer->IsDrawing())) return;
  if (!source) {
    data_->Blit(x, y, nullptr, target);
    return;
  }
  TRect clamped = *source;
  // The source is cut to the image, so (-10, 0, 50, 50) becomes (0, 0, 50, 50); a rectangle wholly
  // outside ends up empty and copies nothing.
  clamped.left = std::max(clamped.left, 0);
  clamped.top = std::max(clamped.top, 0);
  clamped.right = std::min(clamped.right, static_cast<int32_t>(data_->image_width));
  clamped.bottom = std::min(clamped.bottom, static_cast<int32_t>(data_->image_height));
  if (IsRectEmpty(clamped)) return;
  data_->Blit(x, y, &clamped, target);
}

int32_t TTexture::GetWidth() const { return data_ ? static_cast<int32_t>(data_->image_width) : 0; }

int32_t TTexture::GetHeight() const { return data_ ? static_cast<int32_t>(data_->image_height) : 0; }

TPoint TTexture::GetSurfaceSize() const {
  if (!data_) return TPoint{};
  const auto rebuild = [](uint32_t image, int32_t margin) {
    // Adds the margin on both sides and rounds up to an even number: image 101 with margin 2 gives
    // 105, then 106. The 64-bit sum keeps large sizes from overflowing before the cast.
    return static_cast<int32_t>((int64_t{image} + 2 * int64_t{margin} + 1) & ~int64_t{1});
  };
  return TPoint{rebuild(data_->image_width, data_->margin_x), rebuild(data_->image_height, data_->margin_y)};
}

bool TTexture::Lock(uint32_t** pixels, int32_t* pitch) { return data_ && data_->Lock(pixels, pitch); }

void TTexture::Unlock() {
  if (data_) data_->Unlock();
}

// [SECTION] Fetching

namespace {

// Clears the flag as well as setting it, so the caller's choice replaces whatever the new surface
// object started with.
uint8_t WithMipmap(uint8_t flags, bool mipmap) {
  return static_cast<uint8_t>(mipmap ? (flags | kTextureMipmap) : (flags & ~kTextureMipmap));
}

// The texture under the key, or a new one registered under it, its flags
// set by adjust and loaded from the files; empty when the load fails.
template <class Adjust>
TTexturePtr FetchTexture(const TString& key, const TString& name, const TString& mask, Adjust adjust) {
  // A cached texture comes back as it is: adjust is not applied and nothing is loaded again.
  if (TTexturePtr cached = TTexture::Find(key)) return cached;
  TTexturePtr texture = TTexture::CreateRegistered(key);
  TTextureData* data = texture->GetData();
  if (!data) return nullptr;
  data->flags = adjust(data->flags);
  if (!data->Load(name, mask)) {
    TraceMissingAsset(TMissingAssetKind::kTexture, name);
    return nullptr;
  }
  return texture;
}

}  // namespace

TTexturePtr TTexture::Get(const TString& name, int32_t flags) {
  const bool alpha = (flags & kTextureGetAlpha) != 0;
  const bool mipmap = (flags & kTextureGetMipmap) != 0;
  return FetchTexture(MakeKey(name, alpha, mipmap, false), name, TString(), [&](uint8_t f) {
    // An explicit alpha request wins over the no-alpha flag; with neither, the automatic alpha
    // flag is set.
    if (alpha) {
      f |= kTextureAlpha;
    } else if (flags & kTextureGetNoAlpha) {
      f &= static_cast<uint8_t>(~kTextureAlpha);
    } else {
      f |= kTextureAutoAlpha;
    }
    return WithMipmap(f, mipmap);
  });
}

TTexturePtr TTexture::GetMasked(const TString& name, const TString& mask, int32_t flags) {
  const bool mipmap = (flags & kTextureGetMipmap) != 0;
  // Alpha is set whatever the caller's flags say; only the mipmap flag is read from them.
  return FetchTexture(MakeMaskedKey(name, mask, mipmap, false), name, mask,
                      [&](uint8_t f) { return WithMipmap(f | kTextureAlpha, mipmap); });
}

TTexturePtr TTexture::GetSimple(const TString& name) {
  // The simple marker in the key keeps this texture apart from an ordinary one of the same name,
  // which matters because DrawBuiltQuad refuses simple textures.
  return FetchTexture(MakeKey(name, false, false, true), name, TString(),
                      [](uint8_t f) { return static_cast<uint8_t>(f | kTextureSimple | kTextureAutoAlpha); });
}

TTexturePtr TTexture::CreateRenderTarget(int32_t width, int32_t height, bool alpha) {
  // Checked before the casts to unsigned below, which would turn a negative size into a huge one.
  if (width <= 0 || height <= 0) return nullptr;
  // The empty key makes CreateRegistered use the texture's address, the same key the destructor
  // removes.
  TTexturePtr texture = CreateRegistered(TString());
  TTextureData* data = texture->GetData();
  if (!data) return nullptr;
  data->flags = static_cast<uint8_t>(alpha ? (data->flags | kTextureAlpha) : (data->flags & ~kTextureAlpha));
  data->flags |= kTextureRenderTarget;
  if (!data->Create(static_cast<uint32_t>(width), static_cast<uint32_t>(height), true)) return nullptr;
  return texture;
}

TTexturePtr TTexture::Find(const TString& key) {
  TAssetManager* manager = TAssetManager::Instance();
  // The cast does not check the type, so a key passed here must belong to a texture. A key that is
  // not found gives an empty pointer.
  return manager ? std::static_pointer_cast<TTexture>(manager->Find(key)) : nullptr;
}

TTexturePtr TTexture::CreateRegistered(const TString& key) {
  auto texture = std::make_shared<TTexture>();
  // Without an asset manager the texture is still returned, just not registered, so Find will not
  // see it.
  if (TAssetManager* manager = TAssetManager::Instance())
    manager->Add(key.IsEmpty() ? MakeRenderTargetKey(texture.get()) : key, texture);
  return texture;
}

// Empty for a texture no shared pointer holds.
TTexturePtr TTexture::SharedFromThis() { return std::static_pointer_cast<TTexture>(weak_from_this().lock()); }

TString TTexture::MakeKey(const TString& name, bool alpha, bool mipmap, bool simple) {
  return MakeTextureKey(name, alpha, mipmap, simple);
}

TString TTexture::MakeMaskedKey(const TString& name, const TString& mask, bool mipmap, bool simple) {
  return MakeMaskedTextureKey(name, mask, mipmap, simple);
}

TString TTexture::MakeRenderTargetKey(const TTexture* texture) {
  // The leading :: is needed: inside the class the plain name finds this member and hides the free
  // function.
  return ::MakeRenderTargetKey(static_cast<const void*>(texture));
}
