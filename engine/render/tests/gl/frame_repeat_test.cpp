// Frames that repeat the one on show: skipped once the back buffer is seen
// to hold what they leave, and never before; drawn again when a texture,
// the draws or the window change.
#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

#include "engine/render/tests/gl/gl_test_support.h"

namespace {

class FrameRepeatTest : public GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (IsSkipped()) return;
    gl_->CapturePresents(true);
  }
  // One frame of the quad over a background (none: over what the buffer
  // holds), presented; the OpenGL draws it took, the present's included.
  uint64_t Frame(const std::shared_ptr<TTexture>& texture, bool background, uint32_t diffuse = 0xFFFFFFFF) {
    const uint64_t before = gl_->GlDrawCalls();
    EXPECT_TRUE(Renderer()->BeginDraw(false));
    Renderer()->Begin2d();
    if (background) Renderer()->FillRect(TRect{0, 0, 800, 600}, TVec4(0, 0, 0.5f, 1));
    Quad(texture, 100, 100, 16, 16, TVec2(0, 0), TVec2(-1, -1), diffuse);
    Renderer()->End2d();
    Renderer()->EndDraw(true);
    return gl_->GlDrawCalls() - before;
  }
  // The window's pixel at the back buffer's (x, y) as last presented.
  uint32_t Shown(int x, int y) {
    int w = 0;
    int h = 0;
    const std::vector<uint32_t>& shown = gl_->LastPresent(&w, &h);
    const DxRect r = gl_->Window()->GetPresentRect();
    if (w <= 0 || r.Width() <= 0) return 0;
    const int wx = r.left + x * r.Width() / 800;
    const int wy = r.top + y * r.Height() / 600;
    return shown[static_cast<size_t>(wy) * w + wx] | 0xFF000000u;
  }
};

TEST_F(FrameRepeatTest, ARepeatedFrameIsNeitherDrawnNorPresentedAgainUntilSomethingChanges) {
  auto texture = Texture(4, 4, std::vector<uint32_t>(16, 0xFFFF0000));
  // Drawn while the frame is new, then twice more to see its picture stand.
  std::vector<uint64_t> draws;
  for (int i = 0; i < 6; ++i) draws.push_back(Frame(texture, true));
  EXPECT_GT(draws[0], 0u);
  EXPECT_GT(draws[2], 0u);
  EXPECT_EQ(draws[4], 0u);
  EXPECT_EQ(draws[5], 0u);
  EXPECT_EQ(0xFFFF0000u, Pixel(104, 104));
  EXPECT_EQ(0xFFFF0000u, Shown(104, 104));

  // New texels: drawn and shown at once.
  ASSERT_TRUE(DxData(texture)->SetPixels(4, 4, std::vector<uint32_t>(16, 0xFF00FF00).data()));
  EXPECT_GT(Frame(texture, true), 0u);
  EXPECT_EQ(0xFF00FF00u, Pixel(104, 104));
  EXPECT_EQ(0xFF00FF00u, Shown(104, 104));
  // Other draws: the same.
  for (int i = 0; i < 4; ++i) Frame(texture, true);
  EXPECT_EQ(0u, Frame(texture, true));
  EXPECT_GT(Frame(texture, true, 0xFF808080), 0u);
  EXPECT_EQ(0xFF008000u, Pixel(104, 104) & 0xFFFEFEFEu);

  // A window that shows again is given the picture again, without drawing
  // the frame.
  for (int i = 0; i < 4; ++i) Frame(texture, true, 0xFF808080);
  EXPECT_EQ(0u, Frame(texture, true, 0xFF808080));
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  exposed.window.windowID = SDL_GetWindowID(gl_->Window()->Window());
  SDL_PushEvent(&exposed);
  EXPECT_EQ(1u, Frame(texture, true, 0xFF808080)) << "the present alone";
  EXPECT_EQ(0u, Frame(texture, true, 0xFF808080));
  SDL_FlushEvent(SDL_WINDOWEVENT);
}

// Draws that blend onto what they find do not leave their picture as it
// was: each frame is drawn, as the picture grows, until it stands.
TEST_F(FrameRepeatTest, AFrameThatBlendsOntoWhatItFindsIsDrawnUntilItsPictureStands) {
  auto texture = Texture(4, 4, std::vector<uint32_t>(16, 0x80FFFFFF));
  Background(TVec4(0, 0, 0, 1));
  uint32_t expected = 0;  // the red channel
  int drawn = 0;
  for (int i = 0; i < 40; ++i) {
    if (Frame(texture, false) > 0) ++drawn;
    const uint32_t next = (expected * 127 + 255 * 128 + 127) / 255;
    const uint32_t red = (Pixel(104, 104) >> 16) & 0xFF;
    ASSERT_LE(red >= next ? red - next : next - red, 2u) << "frame " << i;
    expected = red;
  }
  EXPECT_GE(drawn, 8) << "the picture grew over several frames";
  EXPECT_LT(drawn, 40) << "and once it stood, the frame was skipped";
  EXPECT_GE(expected, 253u);
}

// A screen's first frame, drawn unseen while the loading screen shows: the
// display does its work at once, the window keeps the last picture shown,
// and the next frame draws itself alone.
TEST_F(FrameRepeatTest, AFrameDrawnUnseenIsDoneAtOnceAndNotShown) {
  auto red = Texture(4, 4, std::vector<uint32_t>(16, 0xFFFF0000));
  auto green = Texture(4, 4, std::vector<uint32_t>(16, 0xFF00FF00));
  const uint64_t shown_frame = Frame(red, true);

  const uint64_t before = gl_->GlDrawCalls();
  ASSERT_TRUE(Renderer()->BeginDraw(false));
  Renderer()->Begin2d();
  Renderer()->FillRect(TRect{0, 0, 800, 600}, TVec4(0, 0, 0.5f, 1));
  Quad(green, 100, 100, 16, 16);
  Renderer()->End2d();
  Renderer()->EndDraw(false);
  EXPECT_EQ(before, gl_->GlDrawCalls()) << "gathered until shown or read";
  Renderer()->FinishDrawing();
  EXPECT_GT(gl_->GlDrawCalls(), before);
  EXPECT_EQ(0xFFFF0000u, Shown(104, 104));
  EXPECT_EQ(0xFF00FF00u, Pixel(104, 104));

  EXPECT_EQ(shown_frame, Frame(red, true));
  EXPECT_EQ(0xFFFF0000u, Shown(104, 104));
}

}  // namespace
