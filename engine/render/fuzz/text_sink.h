#pragma once
// A CPU text device for the fuzz targets: spans blend into a small target
// buffer or are checked as line lists, so that a span outside the buffer or
// a vertex that is not finite shows at once.
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/render/mini_vec_draw.h"
#include "engine/render/text_device.h"
#include "engine/render/texture.h"

class FuzzTextSink : public TTextDevice {
 public:
  FuzzTextSink() : pixels_(kSide * kSide, 0xFF000000u) {}
  bool Begin2d() override { return true; }
  void End2d() override {}
  void ClearTexture() override {}
  void DrawLineList(const TSpanVertex* vertices, int count) override {
    if (count > kSpanBatchVertices) std::abort();
    for (int i = 0; i < count; ++i) {
      if (!std::isfinite(vertices[i].x) || !std::isfinite(vertices[i].y)) std::abort();
    }
  }
  bool LockTexture(TTexture*, TLockedPixels* locked) override {
    *locked = TLockedPixels{pixels_.data(), kSide, kSide, kSide};
    return true;
  }
  void UnlockTexture(TTexture*) override {}
  std::shared_ptr<TTexture> CreateRenderTarget(int32_t, int32_t) override { return nullptr; }
  bool BeginRenderTarget(const std::shared_ptr<TTexture>&) override { return false; }
  void EndRenderTarget() override {}
  void FillRect(const TRect&, const TVec4&, const std::shared_ptr<TTexture>&) override {}

  // The buffer as a target texture handle: a texture without a surface
  // object, which only names the target.
  std::shared_ptr<TTexture> Target() { return target_; }

  // Installs one sink and the rasteriser over it, once per process.
  static FuzzTextSink& Install() {
    static FuzzTextSink* sink = [] {
      auto* made = new FuzzTextSink;
      SetTextDevice(made);
      TQmMiniVecDraw::CreateInstance();
      return made;
    }();
    return *sink;
  }

 private:
  static constexpr int kSide = 64;
  std::vector<uint32_t> pixels_;
  std::shared_ptr<TTexture> target_ = std::make_shared<TTexture>(nullptr);
};
