// Text on the GL device under an X server: the span calibration, and text
// drawn as lines on a render target against the same text blended into a
// CPU buffer. Without an X server they skip.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/font_cache.h"
#include "engine/render/tests/gl/gl_test_support.h"
#include "engine/render/tests/text/text_test_support.h"
#include "engine/render/text_layout.h"

namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 96;

// Draws one layout twice, as lines through the GL device and blended into a CPU buffer, and
// compares the two images pixel by pixel.
class ScreenTextTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // A skipped or failed base set-up leaves gl_ null, and TearDown still runs then, so TearDown
    // must not use it.
    if (IsSkipped() || HasFatalFailure()) return;
    TFontCache::Instance().Clear();
    gl_ = MakeRendererTextDevice();
  }
  void TearDown() override {
    // The rasteriser goes while the GL device is still the current one, and both go before the
    // base class takes the GL context down.
    TQmMiniVecDraw::DestroyInstance();
    SetTextDevice(nullptr);
    TFontCache::Instance().Clear();
    GlTest::TearDown();
  }

  // The layout drawn as lines on a black render target of the GL device.
  std::vector<uint32_t> DrawOnScreen(TTextLayout& layout, TVec2 position) {
    // Stays empty when a device call fails, which the size check in ExpectSame turns into a
    // failure.
    std::vector<uint32_t> pixels;
    std::shared_ptr<TTexture> target = gl_->CreateRenderTarget(kWidth, kHeight);
    if (!target) return pixels;
    // Opaque black, the same 0xFF000000 the CPU buffer starts from, so partly covered pixels blend
    // over equal backgrounds.
    gl_->FillRect(TRect{0, 0, kWidth, kHeight}, TVec4(0.0f, 0.0f, 0.0f, 1.0f), target);
    if (!gl_->BeginRenderTarget(target)) return pixels;
    const bool in_2d = gl_->Begin2d();
    layout.Draw(position, 0xFFFFFFFFu, 1.0f, 0, 1.0f, nullptr);
    if (in_2d) gl_->End2d();
    gl_->EndRenderTarget();
    TLockedPixels locked;
    if (!gl_->LockTexture(target.get(), &locked)) return pixels;
    for (int y = 0; y < kHeight; ++y) {
      // Rows lie locked.pitch pixels apart, which may be more than kWidth; copying pixel by pixel
      // packs them for the comparison.
      for (int x = 0; x < kWidth; ++x) pixels.push_back(locked.pixels[static_cast<size_t>(y) * locked.pitch + x]);
    }
    gl_->UnlockTexture(target.get());
    return pixels;
  }
  // The same layout blended into a CPU buffer.
  static std::vector<uint32_t> DrawOnCpu(TTextLayout& layout, TVec2 position) {
    CpuTextDevice cpu(kWidth, kHeight, 0xFF000000u);
    TextDeviceScope scope(&cpu);
    layout.Draw(position, 0xFFFFFFFFu, 1.0f, 0, 1.0f, cpu.Target());
    return cpu.pixels;
  }
  void ExpectSame(TTextLayout& layout, TVec2 position) {
    SetTextDevice(gl_.get());
    // A new instance calibrates its spans on the device that is current when it is created, so the
    // GL device has to be set first.
    TQmMiniVecDraw::DestroyInstance();
    TQmMiniVecDraw::CreateInstance();
    const std::vector<uint32_t> screen = DrawOnScreen(layout, position);
    ASSERT_EQ(screen.size(), static_cast<size_t>(kWidth * kHeight));
    const std::vector<uint32_t> cpu = DrawOnCpu(layout, position);
    int lit = 0;
    for (size_t i = 0; i < screen.size(); ++i) {
      // Shifts 0, 8 and 16 pick the three colour bytes; alpha is not compared.
      for (int shift = 0; shift <= 16; shift += 8) {
        const int a = static_cast<int>((screen[i] >> shift) & 0xFF);
        const int b = static_cast<int>((cpu[i] >> shift) & 0xFF);
        ASSERT_LE(std::abs(a - b), 2) << "pixel " << i % kWidth << "," << i / kWidth;
        lit += b != 0 ? 1 : 0;
      }
    }
    // Two black images would agree too, so some colour byte must be lit.
    EXPECT_GT(lit, 0);
  }

  std::unique_ptr<TTextDevice> gl_;
};

TEST_F(ScreenTextTest, CalibrationFindsAPlacement) {
  SetTextDevice(gl_.get());
  TQmMiniVecDraw::DestroyInstance();
  TQmMiniVecDraw& rasteriser = *TQmMiniVecDraw::CreateInstance();
  EXPECT_EQ(rasteriser.GetBatchCapacity(), kSpanBatchVertices);
  // A start and end of -0.75 are the fixed offsets a device gets after failing calibration.
  EXPECT_FALSE(rasteriser.GetOffsets().start == -0.75f && rasteriser.GetOffsets().end == -0.75f);
}

TEST_F(ScreenTextTest, ScreenTextMatchesTheCpuTarget) {
  std::unique_ptr<TTextLayout> layout =
      TTextLayout::Create(TString("Kestrane <b>text</b> $37.7{ <i>sample</i>"), kWidth, kHeight, 0, TString(), 20,
                          TVec4(1.0f, 1.0f, 1.0f, 1.0f));
  // A position off the pixel grid makes partly covered edge pixels part of the comparison.
  ExpectSame(*layout, TVec2(3.25f, 10.5f));
}

TEST_F(ScreenTextTest, QuarterTurnMatchesTheCpuTarget) {
  std::unique_ptr<TTextLayout> layout =
      TTextLayout::Create(TString("Turn<br>ed"), kWidth, kHeight, 0, TString(), 16, TVec4(1.0f, 1.0f, 1.0f, 1.0f));
  // Turned lines run downwards and later ones lie further left, so the text starts at mid-width to
  // keep the second line on the target.
  layout->SetRotation(90.0f, 0, 0);
  ExpectSame(*layout, TVec2(128.0f, 4.0f));
}

}  // namespace
