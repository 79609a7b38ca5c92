#pragma once
// Helpers for the text tests: tiny vector font images written in the test,
// and a CPU text device whose locked target is a pixel buffer of its own.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/mini_vec_draw.h"
#include "engine/render/text_device.h"
#include "engine/render/texture.h"
#include "engine/render/vec_font.h"

// A glyph of a test font: metrics in font units, the outline as bytes.
struct TestGlyph {
  uint32_t code = 0;
  float xmin = 0, xmax = 0, ymin = 0, ymax = 0, advance = 0;
  std::string outline;
};

inline void PutTestValue(std::string& out, float units) {
  const auto value = static_cast<uint16_t>(static_cast<int16_t>(units * 128.0f));
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

inline void PutTestLe(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A filled rectangle outline in the text colour (fill style 1), ended.
inline std::string RectOutline(float x0, float y0, float x1, float y1) {
  std::string out{static_cast<char>(kOutlineFill0), 1};
  const float corners[5][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
  for (int i = 0; i < 5; ++i) {
    out.push_back(static_cast<char>(i == 0 ? kOutlineMove : kOutlineLine));
    PutTestValue(out, corners[i][0]);
    PutTestValue(out, corners[i][1]);
  }
  out.push_back(static_cast<char>(kOutlineEnd));
  return out;
}

// A glyph that is a w x h box standing on the baseline, advancing by w.
inline TestGlyph BoxGlyph(uint32_t code, float w, float h) {
  return TestGlyph{code, 0, w, -h, 0, w, RectOutline(0, -h, w, 0)};
}

inline std::vector<uint8_t> MakeFontImage(const std::vector<TestGlyph>& glyphs, const char* magic = "MVC4") {
  std::string out(magic, 4);
  PutTestLe(out, static_cast<uint32_t>(glyphs.size()), 2);
  out.append(6, '\0');
  uint32_t offset = static_cast<uint32_t>(12 + 18 * glyphs.size());
  for (const TestGlyph& g : glyphs) {
    PutTestLe(out, g.code, 4);
    for (float v : {g.xmin, g.xmax, g.ymin, g.ymax, g.advance}) PutTestValue(out, v);
    PutTestLe(out, offset, 4);
    offset += static_cast<uint32_t>(g.outline.size());
  }
  for (const TestGlyph& g : glyphs) out += g.outline;
  return std::vector<uint8_t>(out.begin(), out.end());
}

// A CPU device: the target is a pixel buffer, line lists are recorded, and
// render targets exist only when asked for.
class CpuTextDevice : public TTextDevice {
 public:
  CpuTextDevice(int32_t width, int32_t height, uint32_t fill) : width_(width), height_(height) {
    pixels.assign(static_cast<size_t>(width) * height, fill);
  }
  bool Begin2d() override { return true; }
  void End2d() override {}
  void ClearTexture() override {}
  void DrawLineList(const TSpanVertex* vertices, int count) override {
    batches.push_back(count);
    lines.insert(lines.end(), vertices, vertices + count);
  }
  bool LockTexture(TTexture*, TLockedPixels* locked) override {
    ++locks;
    *locked = TLockedPixels{pixels.data(), width_, height_, width_};
    return true;
  }
  void UnlockTexture(TTexture*) override { ++unlocks; }
  std::shared_ptr<TTexture> CreateRenderTarget(int32_t, int32_t) override { return nullptr; }
  bool BeginRenderTarget(const std::shared_ptr<TTexture>&) override { return true; }
  void EndRenderTarget() override {}
  void FillRect(const TRect&, const TVec4&, const std::shared_ptr<TTexture>&) override {}

  // A handle for the buffer as a target texture: a texture without a
  // surface object, which only names the target.
  std::shared_ptr<TTexture> Target() { return target_; }
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width_ + x]; }
  void Fill(uint32_t value) { std::fill(pixels.begin(), pixels.end(), value); }

  std::vector<uint32_t> pixels;
  std::vector<TSpanVertex> lines;
  std::vector<int> batches;
  int locks = 0;
  int unlocks = 0;

 private:
  int32_t width_;
  int32_t height_;
  std::shared_ptr<TTexture> target_ = std::make_shared<TTexture>(nullptr);
};

// Installs a device and a fresh rasteriser for one test.
class TextDeviceScope {
 public:
  explicit TextDeviceScope(TTextDevice* device) {
    SetTextDevice(device);
    TQmMiniVecDraw::DestroyInstance();
    TQmMiniVecDraw::CreateInstance();
  }
  ~TextDeviceScope() {
    TQmMiniVecDraw::DestroyInstance();
    SetTextDevice(nullptr);
  }
};
