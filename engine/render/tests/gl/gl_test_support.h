#pragma once
// The pixel tests' fixture: the display on OpenGL through a hidden window
// of its own, on whatever X server DISPLAY names (xvfb-run with Mesa's
// software rasteriser in the test runs). Without DISPLAY the tests skip.
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/platform/dx_pixel_format.h"
#include "engine/platform/gl_dx_system.h"
#include "engine/platform/sdl_dx_window.h"
#include "engine/render/tests/display_test_support.h"

class GlTest : public DisplayTest {
 public:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X server: DISPLAY is unset";
    gl_ = GlDxSystem::Create();
    if (!gl_) GTEST_SKIP() << "no OpenGL context on this display";
    gl_->Window()->SetMessageBoxHandler(
        [this](const char*, const char* text, DxMessageBoxIcon) { boxes_.push_back(text); });
    host.system = gl_.get();
    DisplayTest::SetUp();
    OpenWindow();
    ASSERT_TRUE(Data().display_valid);
    ASSERT_TRUE(boxes_.empty()) << boxes_[0];
    Renderer()->PushClipRect(TRect{0, 0, 800, 600});
  }
  void TearDown() override {
    DisplayTest::TearDown();
    host.system = nullptr;
    gl_.reset();
  }

 protected:
  // A texture of the given pixels (0xAARRGGBB, rows top to bottom).
  std::shared_ptr<TTexture> Texture(uint32_t w, uint32_t h, const std::vector<uint32_t>& pixels, bool alpha = true) {
    auto t = host.MakeTexture(alpha ? kTextureAlpha : 0);
    EXPECT_TRUE(DxData(t)->Create(w, h, false));
    EXPECT_TRUE(DxData(t)->SetPixels(w, h, pixels.data()));
    return t;
  }
  // A quad at whole pixels showing the whole image, u and v over uv.
  void Quad(const std::shared_ptr<TTexture>& t, float x, float y, float w, float h, TVec2 uv0 = TVec2(0, 0),
            TVec2 uv1 = TVec2(-1, -1), uint32_t diffuse = 0xFFFFFFFF) {
    if (uv1.x < 0 && t) {
      uv1 = TVec2(static_cast<float>(DxData(t)->image_width) / DxData(t)->surface_width,
                  static_cast<float>(DxData(t)->image_height) / DxData(t)->surface_height);
    }
    TVec2 corners[4] = {TVec2(0, 0), TVec2(w, 0), TVec2(w, h), TVec2(0, h)};
    const TVec2 uv[2] = {uv0, uv1};
    TVertex v[4];
    BuildQuadVertices(TVec2(x, y), v, corners, uv, TMat3(), 1.0f, TVec4(1, 1, 1, 1));
    for (TVertex& vertex : v) vertex.diffuse = diffuse;
    Renderer()->SetTexture(t);
    Renderer()->DrawVertices(6, TVertexData(v, 4));
  }
  // A side x side render target with alpha, every pixel set to value.
  std::shared_ptr<TTexture> FilledRenderTarget(uint32_t side, uint32_t value) {
    auto target = host.CreateRenderTarget(side, side, true);
    if (!target) return nullptr;
    std::vector<uint32_t> fill(static_cast<size_t>(side) * side, value);
    DxData(target)->SetPixels(side, side, fill.data());
    return target;
  }
  // A texture's pixel as 0xAARRGGBB; 0xDEADBEEF when it cannot be locked.
  uint32_t TexturePixel(const std::shared_ptr<TTexture>& t, int x, int y) {
    uint32_t* pixels = nullptr;
    int32_t pitch = 0;
    if (!DxData(t)->Lock(&pixels, &pitch)) return 0xDEADBEEF;
    const uint32_t value = pixels[y * pitch + x];
    DxData(t)->Unlock();
    return value;
  }
  // Fills the back buffer outside a frame.
  void Background(const TVec4& color) { Renderer()->FillRect(TRect{0, 0, 800, 600}, color); }
  // A back-buffer pixel as 0xAARRGGBB (alpha 255: the buffer has none).
  uint32_t Pixel(int x, int y) { return SurfacePixel(Data().back_buffer.get(), x, y); }
  static uint32_t SurfacePixel(IDxSurface* s, int x, int y) {
    DxSurfaceDesc d;
    DxRect r{x, y, x + 1, y + 1};
    if (DxFailed(s->Lock(&r, &d, DDLOCK_READONLY))) return 0xDEADBEEF;
    const uint32_t v =
        DxUnpackPixel(d.format, DxReadPixel(static_cast<uint8_t*>(d.surface), DxBytesPerPixel(d.format)));
    s->Unlock(&r);
    return v;
  }

  std::unique_ptr<GlDxSystem> gl_;
  std::vector<std::string> boxes_;
};

// Each channel within tolerance.
inline ::testing::AssertionResult Near(uint32_t expected, uint32_t actual, int tolerance = 1) {
  for (int shift : {0, 8, 16}) {
    const int e = static_cast<int>((expected >> shift) & 0xFF);
    const int a = static_cast<int>((actual >> shift) & 0xFF);
    if (std::abs(e - a) > tolerance)
      return ::testing::AssertionFailure() << std::hex << "expected 0x" << (expected & 0xFFFFFF) << ", got 0x"
                                           << (actual & 0xFFFFFF);
  }
  return ::testing::AssertionSuccess();
}
