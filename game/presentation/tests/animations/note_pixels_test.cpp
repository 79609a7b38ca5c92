// Flying notes as drawn on OpenGL (xvfb-run with Mesa): a note mid-flight
// shows its own colour at full strength where the tween put it, a note that
// has just left is still half faded, and nothing is left where they came
// from. On failure the frame is written beside the test binary
// (note_pixels_actual.ppm).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/asset_manager.h"
#include "engine/foundation/asset_scan.h"
#include "engine/foundation/tests/fake_platform.h"
#include "engine/render/tests/gl/gl_test_support.h"
#include "entity/time_context.h"
#include "game/presentation/money_animation_emitter.h"

namespace {

// The 1M note's paper (palette's banknote green) and the background.
constexpr uint32_t kOneMillionGreen = 0xFF2E7D32u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

class NotePixels : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    ScanFolder(KESTRANE_BUILD_ASSETS_DIR "/characters", "characters/");
    KVTimeContext::Reset();
    KVTimeContext::Instance()->Tick();
    emitter_ = std::make_unique<MoneyAnimationEmitter>();
  }
  void TearDown() override {
    // The notes' textures go while the display still stands.
    emitter_.reset();
    platform_.tasks.Run(0);
    KVTimeContext::Reset();
    GlTest::TearDown();
  }
  void Tick() {
    clock_.Advance(16);
    platform_.tasks.Run(0);
    KVTimeContext::Instance()->Tick();
    emitter_->Tick();
  }
  void DrawFrame() {
    Background(TVec4(1, 1, 1, 1));
    ASSERT_TRUE(Renderer()->BeginDraw(false));
    ASSERT_TRUE(Renderer()->Begin2d());
    emitter_->Draw();
    Renderer()->End2d();
    Renderer()->EndDraw(false);
  }
  TVec2 NotePlace(size_t i) const {
    const TMat3& m = emitter_->GetNotesInFlight()[i].GetSprite()->GetDrawParams().matrix;
    return TVec2(m.row[2].x, m.row[2].y);
  }
  void WriteFrame(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    std::fprintf(file, "P6\n800 600\n255\n");
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x) {
        const uint32_t p = Pixel(x, y);
        const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                      static_cast<unsigned char>(p)};
        std::fwrite(rgb, 1, 3, file);
      }
    std::fclose(file);
  }

  FakePlatform platform_;
  TAssetManager assets_;
  std::unique_ptr<MoneyAnimationEmitter> emitter_;
};

TEST_F(NotePixels, ANoteMidFlightAndOneJustLeft) {
  // Two 1M notes 400 ms or more apart, 600 pixels at 600 per second along
  // y = 300.
  emitter_->Start(nullptr, nullptr, 2000, 400, TVec2(100, 300), TVec2(700, 300), 600, 0);
  for (int i = 0; i < 31; ++i) Tick();
  ASSERT_EQ(2u, emitter_->GetNotesInFlight().size());
  const float first_progress = emitter_->GetNotesInFlight()[0].GetProgress();
  const float second_progress = emitter_->GetNotesInFlight()[1].GetProgress();
  ASSERT_GT(first_progress, 0.4f);
  ASSERT_LT(first_progress, 0.6f);
  ASSERT_LT(second_progress, 0.2f);
  DrawFrame();

  // The flutter frames share the paper left of the value at mid-height.
  const TVec2 first = NotePlace(0);
  const int fx = static_cast<int>(first.x) - 15, fy = static_cast<int>(first.y);
  EXPECT_TRUE(Near(kOneMillionGreen, Pixel(fx, fy), 6)) << fx << "," << fy;
  // Faded in to about alpha and scale 0.2 < a < 0.5: lighter than the paper,
  // darker than the table.
  const TVec2 second = NotePlace(1);
  const uint32_t faded = Pixel(static_cast<int>(second.x) - 3, static_cast<int>(second.y));
  EXPECT_GT(faded & 0xFF, 0x32u);
  EXPECT_LT(faded & 0xFF, 0xF0u);
  // Nothing at the ends or between the notes' rows.
  for (const TPoint& p : {TPoint{100, 300}, TPoint{700, 300}, TPoint{400, 250}, TPoint{400, 350}})
    EXPECT_TRUE(Near(kWhite, Pixel(p.x, p.y))) << p.x << "," << p.y;
  if (HasFailure()) WriteFrame(KESTRANE_BINARY_DIR "/note_pixels_actual.ppm");
}

}  // namespace
