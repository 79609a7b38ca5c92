/*
 * Loads a frame animation with its image strip and turns the current frame into a quad for the
 * base texture's drawing. Get asks the asset manager first; on a miss it runs Load and then
 * LoadImage, in that order because LoadImage takes the strip, mask and folder names from the
 * record Load fills. Size, bounds and quad all come from that record, so whoever draws must select
 * the frame beforehand.
 */
#include "engine/render/animated_texture.h"

#include <algorithm>
#include <utility>

#include "engine/foundation/asset_manager.h"
#include "engine/render/missing_asset_trace.h"
#include "engine/render/texture_keys.h"

namespace {

TRect ToRect(const TAnimRect& r) { return TRect{r.left, r.top, r.right, r.bottom}; }

}  // namespace

// The address of the static is the class identity; its value is never read.
const void* TAnimatedTexture::ClassId() {
  static const char id = 0;
  return &id;
}

TAnimatedTexture::TAnimatedTexture(const TString& name) { anim_.file_name = name; }

TAnimatedTexture::TAnimatedTexture(const TString& name, std::unique_ptr<TTextureData> data)
    : TTexture(std::move(data)) {
  anim_.file_name = name;
}

TString TAnimatedTexture::MakeKey(const TString& name, const TString& image, const TString& mask) {
  return MakeAnimatedTextureKey(name, image, mask);
}

TAnimatedTexturePtr TAnimatedTexture::Get(const TString& name, const TString& image, const TString& mask) {
  const TString key = MakeKey(name, image, mask);
  TAssetManager* manager = TAssetManager::Instance();
  if (manager) {
    if (std::shared_ptr<TAsset> cached = manager->Find(key))
      return std::static_pointer_cast<TAnimatedTexture>(cached);
  }
  auto texture = std::make_shared<TAnimatedTexture>(name);
  if (manager) manager->Add(key, texture);
  if (!texture->Load(image, mask)) {
    TraceMissingAsset(TMissingAssetKind::kAnimatedTexture, name);
    return nullptr;
  }
  if (!texture->LoadImage()) return nullptr;
  return texture;
}

bool TAnimatedTexture::Load(const TString& image, const TString& mask) {
  // Counted before the read, so a failed load changes the quad stamp's revision too.
  ++loads_;
  return LoadAnimData(anim_.file_name, image, mask, &anim_);
}

bool TAnimatedTexture::LoadImage() {
  ++loads_;
  TTextureData* data = GetData();
  if (!data) return false;
  data->flags = static_cast<uint8_t>((data->flags | kTextureAlpha) & ~kTextureAutoAlpha);
  // An absent mask stays empty here; with the folder put before it, it would become a path naming
  // the folder alone.
  const TString mask_in_folder = anim_.mask.IsEmpty() ? TString() : anim_.folder + anim_.mask;
  return data->Load(anim_.folder + anim_.image, mask_in_folder) || data->Load(anim_.image, anim_.mask);
}

void TAnimatedTexture::Restore() { TTexture::Restore(); }

void TAnimatedTexture::BuildQuad(const TDrawParams& params, TTextureQuad* quad) const {
  // Cleared first, so the early returns below (no frame, zero width) leave the quad marked as not
  // drawn.
  quad->drawn = false;
  const TAnimFrame* frame = anim_.CurrentFrame();
  if (!frame) return;
  TVec2 pivot = params.pivot;
  if (!(params.flags & kDrawPivotValid)) {
    pivot = TVec2(static_cast<float>(frame->regx), static_cast<float>(frame->regy));
    // Mirrors the registration point within the frame: with w = 100 and regx = 30 the pivot moves
    // to x = 70.
    if (params.flags & kDrawFlipHorizontal) pivot.x = static_cast<float>(SaturatingSub(frame->w, frame->regx));
    if (params.flags & kDrawFlipVertical) pivot.y = static_cast<float>(SaturatingSub(frame->h, frame->regy));
  }
  // The frame's own transform goes before the parameters' matrix; without
  // one the parameters' matrix is drawn with as it is, uncopied.
  TMat3 framed;
  const TMat3* matrix = &params.matrix;
  if (frame->HasTransform()) {
    const float* t = frame->transform;
    const TMat3 frame_matrix(t[0], t[1], 0.0f, t[2], t[3], 0.0f, t[4], t[5], 1.0f);
    TMat3::Multiply(framed, frame_matrix, params.matrix);
    // The pointer refers to the local matrix, which is why that one is declared outside this
    // block.
    matrix = &framed;
  }
  if (frame->w == 0) return;
  const TRect frame_rect = ToRect(frame->SourceRect());
  // The caller's source rectangle is relative to the frame, so it is moved into strip coordinates
  // and cut to the frame, or neighbouring frames would show. For a frame spanning 200 to 250, a
  // source of 10 to 80 becomes 210 to 280 and is cut to 210 to 250.
  const TRect source = (params.flags & kDrawSourceRectValid)
                           ? IntersectRects(OffsetRect(params.source_rect, frame->x, frame->y), frame_rect)
                           : frame_rect;
  BuildSourceQuad(params, *matrix, source, &pivot, frame->alpha * params.alpha, quad);
}

void TAnimatedTexture::DrawAt(float x, float y, float alpha, float scale, float rotation, int32_t flags) {
  if (!GetData()) return;
  TDrawParams params(TVec2(x, y), alpha, scale, flags);
  params.matrix.Rotate(rotation);
  Draw(params);
}

void TAnimatedTexture::Blit(int32_t x, int32_t y, const TRect* source, TTexture* target) {
  TTexture::Blit(x, y, source, target);
}

int32_t TAnimatedTexture::GetWidth() const { return anim_.GetCurrentWidth(); }

int32_t TAnimatedTexture::GetHeight() const { return anim_.GetCurrentHeight(); }

TRect TAnimatedTexture::GetFrameBounds(int index) const { return ToRect(anim_.GetFrameBounds(index)); }

TRect TAnimatedTexture::GetFrameSourceRect(int index) const { return ToRect(anim_.GetFrameSourceRect(index)); }

TRect TAnimatedTexture::GetBounds() const { return ToRect(anim_.GetBounds()); }
