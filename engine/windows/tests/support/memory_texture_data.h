#pragma once
// A texture's surface object holding its pixels in memory, with a pitch that
// may be wider than the picture, as a device surface may have: click masks
// in the tests and benchmarks without a display.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/texture_data.h"

class MemoryTextureData : public TTextureData {
 public:
  MemoryTextureData(int32_t width, int32_t height, int32_t pitch)
      : pitch_(pitch), pixels_(static_cast<size_t>(pitch) * static_cast<size_t>(height), 0) {
    image_width = static_cast<uint32_t>(width);
    image_height = static_cast<uint32_t>(height);
    surface_width = static_cast<uint32_t>(pitch);
    surface_height = static_cast<uint32_t>(height);
  }
  void Release() override {}
  bool Restore() override { return true; }
  bool SetPixels(uint32_t, uint32_t, const uint32_t*) override { return false; }
  bool Create(uint32_t, uint32_t, bool) override { return false; }
  void Blit(int32_t, int32_t, const TRect*, TTexture*) override {}
  void Clear() override {}
  bool Lock(uint32_t** pixels, int32_t* pitch) override {
    if (!lockable) return false;
    *pixels = pixels_.data();
    *pitch = pitch_;
    ++locks;
    return true;
  }
  void Unlock() override { ++unlocks; }

  uint32_t& At(int32_t x, int32_t y) { return pixels_[static_cast<size_t>(y * pitch_ + x)]; }
  bool lockable = true;
  int locks = 0;
  int unlocks = 0;

 private:
  int32_t pitch_;
  std::vector<uint32_t> pixels_;
};
