#pragma once
// TAnimatedTexture: a frame animation over one image strip (and mask). Each
// frame is a rectangle of the strip with a registration point, anchors, an
// optional transform and an alpha; drawing draws the current frame about its
// registration point. The current frame is shared by every holder, so a
// player selects its frame just before drawing. Cached in the asset manager
// by name, image and mask.
#include <cstdint>
#include <memory>

#include "engine/foundation/tstring.h"
#include "engine/render/anim_data.h"
#include "engine/render/texture.h"

class TAnimatedTexture;
using TAnimatedTexturePtr = std::shared_ptr<TAnimatedTexture>;

class TAnimatedTexture : public TTexture {
 public:
  // For the animation asked for under the name (the record's file name).
  explicit TAnimatedTexture(const TString& name);
  // With the given surface object (may be null), owned.
  TAnimatedTexture(const TString& name, std::unique_ptr<TTextureData> data);

  static const void* ClassId();
  const char* GetClassName() const override { return "TAnimatedTexture"; }
  bool IsKindOf(const void* class_id) const override {
    return class_id == ClassId() || TTexture::IsKindOf(class_id);
  }

  // The live animation under MakeKey (name, image, mask), or a new one
  // loaded and registered; empty when the animation file or its strip
  // cannot be loaded. Non-empty image and mask replace the file's.
  static TAnimatedTexturePtr Get(const TString& name, const TString& image = TString(),
                                 const TString& mask = TString());
  static TString MakeKey(const TString& name, const TString& image, const TString& mask);

  // Reads the animation file (the name, else name + ".xml", else + ".anm").
  bool Load(const TString& image, const TString& mask);
  // Loads the strip from the animation's folder, else as named.
  bool LoadImage();

  void Restore() override;
  // The current frame about its registration point (flipped with the
  // picture), through the frame's transform, with the frame's alpha.
  void BuildQuad(const TDrawParams& params, TTextureQuad* quad) const override;
  // With the current frame and the count of loads.
  TQuadStamp GetQuadStamp() const override {
    TQuadStamp stamp = SurfaceStamp();
    stamp.frame = anim_.CurrentFrame();
    stamp.revision = loads_;
    return stamp;
  }
  void DrawAt(float x, float y, float alpha, float scale, float rotation, int32_t flags) override;
  void Blit(int32_t x, int32_t y, const TRect* source, TTexture* target) override;
  // The current frame's size; 0 with no frame selected.
  int32_t GetWidth() const override;
  int32_t GetHeight() const override;

  // [SECTION] Frames
  int GetFrameCount() const { return anim_.GetFrameCount(); }
  // Sets the current frame when -1 <= index < the frame count.
  void SelectFrame(int index) { anim_.SelectFrame(index); }
  int GetCurrentFrame() const { return anim_.current_frame; }
  // Outside the frame list: (0, 0), empty rectangles, false.
  void GetFrameRegPoint(int index, int32_t* regx, int32_t* regy) const { anim_.GetFrameRegPoint(index, regx, regy); }
  TRect GetFrameBounds(int index) const;
  TRect GetFrameSourceRect(int index) const;
  // The union of every frame's bounds.
  TRect GetBounds() const;
  bool GetFrameAnchor(int index, const TString& name, int32_t* x, int32_t* y) const {
    return anim_.GetFrameAnchor(index, name, x, y);
  }
  bool GetAnchor(const TString& name, int32_t* x, int32_t* y) const { return anim_.GetAnchor(name, x, y); }

  const TString& GetScript() const { return anim_.script; }
  const TString& GetFolder() const { return anim_.folder; }
  const TAnimData& GetAnimData() const { return anim_; }

 private:
  TAnimData anim_;
  // Loads of the file or strip so far: a reload may put other frames where
  // the old ones were.
  uint64_t loads_ = 0;
};
