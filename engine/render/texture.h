#pragma once
// TTexture: the image asset. A picture read from a .png, .jpg or .jp2 file
// (optionally with a mask file giving its alpha), or an empty render target,
// held in a surface object of the display. Textures are fetched by name
// through the asset manager, keyed by the name and the loading options, drawn
// as transformed quads, blitted, and rebuilt from their files after the
// display was rebuilt.
//
// A simple texture (flag 0x10) is a blit source only: drawing it does
// nothing.
#include <cstdint>
#include <memory>

#include "engine/foundation/asset.h"
#include "engine/foundation/rect.h"
#include "engine/foundation/tstring.h"
#include "engine/render/draw_params.h"
#include "engine/render/texture_data.h"
#include "engine/render/vertex_data.h"

// TTexture::Get flag bits.
inline constexpr int32_t kTextureGetMipmap = 1;
inline constexpr int32_t kTextureGetAlpha = 2;
inline constexpr int32_t kTextureGetNoAlpha = 4;  // neither alpha bit: the file decides

class TTexture;
using TTexturePtr = std::shared_ptr<TTexture>;

// A picture as Draw sends it, built apart from sending: a sprite keeps its
// picture from frame to frame while nothing it is built from changed.
struct TTextureQuad {
  TVertex vertices[4];
  bool drawn = false;  // false: these parameters draw nothing
};

// What a texture's quad is built from besides the draw parameters: equal
// stamps and bit-equal parameters build bit-equal quads.
struct TQuadStamp {
  const void* frame = nullptr;  // the animation frame drawn, if any
  uint64_t revision = 0;        // the animation's loads
  uint32_t image_width = 0;
  uint32_t image_height = 0;
  uint32_t surface_width = 0;
  uint32_t surface_height = 0;
  friend bool operator==(const TQuadStamp&, const TQuadStamp&) = default;
};

class TTexture : public TAsset {
 public:
  // With the surface object of the renderer's display handler, or none when
  // no renderer exists.
  TTexture();
  // With the given surface object (may be null), owned.
  explicit TTexture(std::unique_ptr<TTextureData> data);
  // A render target (empty image name) removes its own key from the asset
  // manager, if the manager still exists.
  ~TTexture() override;

  static const void* ClassId();
  const char* GetClassName() const override { return "TTexture"; }
  bool IsKindOf(const void* class_id) const override { return class_id == ClassId() || TAsset::IsKindOf(class_id); }

  void Release() override;
  void Restore() override;

  // A quad of the source rectangle about the pivot, through the parameters'
  // matrix; nothing outside 2D drawing, for a simple texture or without a
  // surface object. BuildQuad, then DrawBuiltQuad: a kind of texture draws
  // differently through BuildQuad and GetQuadStamp.
  void Draw(const TDrawParams& params) {
    TTextureQuad quad;
    BuildQuad(params, &quad);
    DrawBuiltQuad(quad, params.blend_mode);
  }
  // The quad Draw sends for the parameters; it reads nothing but them and
  // what GetQuadStamp gives.
  virtual void BuildQuad(const TDrawParams& params, TTextureQuad* quad) const;
  virtual TQuadStamp GetQuadStamp() const;
  // Sends a built quad with the blend mode (kDrawKeepBlendMode keeps the
  // renderer's); nothing outside 2D drawing, for a simple texture or without
  // a surface object.
  void DrawBuiltQuad(const TTextureQuad& quad, int32_t blend_mode);
  // Inside a frame, one texel of one live texture of each kind (with alpha
  // or not, mipmapped or not, each side a power of two or not), drawn at its
  // size in the top-left pixel: a display that makes its drawing code for
  // a kind of picture at the first draw of the kind, as the software
  // rasteriser does at tens of milliseconds a kind, makes it in a frame
  // nobody sees rather than in one of play.
  static void DrawOneOfEachKind();
  // Draw at (x, y) with the alpha, scale, rotation (radians) and flags.
  virtual void DrawAt(float x, float y, float alpha, float scale, float rotation, int32_t flags);
  // Copies the image (or the source rectangle, clamped to it) to (x, y) of
  // the target, or of the back buffer without one; nothing inside a frame.
  virtual void Blit(int32_t x, int32_t y, const TRect* source, TTexture* target);
  // The image size in pixels.
  virtual int32_t GetWidth() const;
  virtual int32_t GetHeight() const;
  // The surface size rebuilt from the image size and the margins.
  TPoint GetSurfaceSize() const;

  bool IsSimple() const { return data_ && data_->HasFlag(kTextureSimple); }
  bool HasAlpha() const { return data_ && data_->HasFlag(kTextureAlpha); }

  // The surface object's pixels as 0xAARRGGBB; pitch in pixels.
  bool Lock(uint32_t** pixels, int32_t* pitch);
  void Unlock();

  // The surface object, or null.
  TTextureData* GetData() const { return data_.get(); }

  // [SECTION] Fetching
  // Flag bits kTextureGet*. Empty when the file cannot be loaded. A cached
  // texture is returned as it is: kTextureGetNoAlpha is not part of the key.
  static TTexturePtr Get(const TString& name, int32_t flags = 0);
  // With a mask file; always with alpha; flag bit 0 mipmap.
  static TTexturePtr GetMasked(const TString& name, const TString& mask, int32_t flags = 0);
  // A blit source.
  static TTexturePtr GetSimple(const TString& name);
  // An unnamed render target, cleared; empty when its surface cannot be made.
  static TTexturePtr CreateRenderTarget(int32_t width, int32_t height, bool alpha);
  // The asset under the key as a texture (texture keys are never used by
  // other asset classes).
  static TTexturePtr Find(const TString& key);
  // A new texture registered under the key, or under its render-target key
  // when the key is empty.
  static TTexturePtr CreateRegistered(const TString& key);
  TTexturePtr SharedFromThis();

  static TString MakeKey(const TString& name, bool alpha, bool mipmap, bool simple);
  static TString MakeMaskedKey(const TString& name, const TString& mask, bool mipmap, bool simple);
  static TString MakeRenderTargetKey(const TTexture* texture);

 protected:
  // BuildQuad's quad, with the matrix, source rectangle, pivot (null: the
  // rectangle's centre) and alpha given apart from the parameters, whose
  // flips and colour it takes: an animation's frame adjusts those four
  // without copying the whole record.
  void BuildSourceQuad(const TDrawParams& params, const TMat3& matrix, const TRect& source, const TVec2* pivot,
                       float alpha, TTextureQuad* quad) const;
  // The stamp of the surface object's sizes.
  TQuadStamp SurfaceStamp() const {
    if (!data_) return TQuadStamp{};
    return TQuadStamp{nullptr, 0, data_->image_width, data_->image_height, data_->surface_width,
                      data_->surface_height};
  }

 private:
  std::unique_ptr<TTextureData> data_;
};
