// The back buffer's place in the window and the pointer's way back into it:
// window sizes with and without bars, a window that is not at the desktop's
// corner, points on the bars.
#include <gtest/gtest.h>

#include "engine/platform/present_geometry.h"

namespace {

struct PointerCase {
  int32_t window_width, window_height;
  int32_t game_width, game_height;
  int32_t client_left, client_top;  // the window's client area on the desktop
  int32_t x, y;                     // the pointer on the desktop
  DxRect shown;                     // where the back buffer is shown
  double game_x, game_y;
};

TEST(PresentGeometry, PointerPositionsMapThroughTheLetterbox) {
  const PointerCase cases[] = {
      // Same size: unscaled.
      {800, 600, 800, 600, 0, 0, 123, 456, {0, 0, 800, 600}, 123, 456},
      // Same aspect, larger: scaled by 1.28.
      {1024, 768, 800, 600, 0, 0, 512, 384, {0, 0, 1024, 768}, 400, 300},
      {1024, 768, 800, 600, 0, 0, 1023, 767, {0, 0, 1024, 768}, 799.21875, 599.21875},
      // Wider desktop: bars left and right (1280 x 1024 keeps 1280 x 960,
      // bars above and below).
      {1920, 1080, 800, 600, 0, 0, 960, 540, {240, 0, 1680, 1080}, 400, 300},
      {1920, 1080, 800, 600, 0, 0, 240, 0, {240, 0, 1680, 1080}, 0, 0},
      {1920, 1080, 800, 600, 0, 0, 100, 540, {240, 0, 1680, 1080}, -77.777777777, 300},
      {1280, 1024, 800, 600, 0, 0, 640, 32, {0, 32, 1280, 992}, 400, 0},
      {1280, 1024, 800, 600, 0, 0, 640, 1000, {0, 32, 1280, 992}, 400, 605},
      // Smaller than the game, and away from the desktop's corner.
      {480, 360, 800, 600, 272, 204, 512, 384, {0, 0, 480, 360}, 400, 300},
      {480, 360, 800, 600, 272, 204, 272, 204, {0, 0, 480, 360}, 0, 0},
  };
  for (const PointerCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.window_width << "x" << c.window_height << " at (" << c.x << ", " << c.y
                                    << ")");
    const DxRect shown = LetterboxRect(c.window_width, c.window_height, c.game_width, c.game_height);
    EXPECT_EQ(shown, c.shown);
    const DxPointF at =
        DesktopPointToBackBuffer(c.x, c.y, c.client_left, c.client_top, shown, c.game_width, c.game_height);
    EXPECT_NEAR(at.x, c.game_x, 1e-6);
    EXPECT_NEAR(at.y, c.game_y, 1e-6);
  }
}

TEST(PresentGeometry, EmptySizesShowNothingAndLeavePositionsUnscaled) {
  EXPECT_EQ(LetterboxRect(0, 600, 800, 600), DxRect{});
  EXPECT_EQ(LetterboxRect(800, 600, 0, 600), DxRect{});
  const DxPointF at = DesktopPointToBackBuffer(50, 60, 10, 20, DxRect{}, 800, 600);
  EXPECT_EQ(at.x, 40);
  EXPECT_EQ(at.y, 40);
}

}  // namespace
