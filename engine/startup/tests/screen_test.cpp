// The root screen against the recording renderer: it clears the frame only
// while it is the top modal window, and draws the shared window either way.
#include <gtest/gtest.h>

#include <memory>

#include "engine/foundation/tests/fake_platform.h"
#include "engine/render/render_standin.h"
#include "engine/render/renderer.h"
#include "engine/startup/screen.h"
#include "engine/windows/window_manager.h"

namespace {

// Counts its drawings.
class CountingWindow : public TWindow {
 public:
  explicit CountingWindow(int* draws) : draws_(draws) {}
  void Draw() override { ++*draws_; }

 private:
  int* draws_;
};

TEST(Screen, IsAnOpaqueStaticModalWindowNamedScreen) {
  TScreen screen;
  EXPECT_STREQ(screen.GetClassName(), "TScreen");
  EXPECT_STREQ(screen.GetName().CStr(), "_screen_");
  EXPECT_EQ(screen.GetFlags() & (kWindowOpaque | kWindowStatic), uint32_t{kWindowOpaque | kWindowStatic});
  EXPECT_TRUE(screen.IsKindOf(&TScreen::ClassId));
  EXPECT_TRUE(screen.IsKindOf(&TModalWindow::ClassId));
  EXPECT_TRUE(screen.IsKindOf(TWindow::GetFactory()));
}

TEST(Screen, ClearsTheViewportOnlyWhileOnTop) {
  struct Case {
    const char* what;
    bool modal_above;
    bool shared_window;
    int fills;
    int shared_draws;
  };
  const Case cases[] = {
      {"alone", false, false, 1, 0},
      {"alone with a shared window", false, true, 1, 1},
      {"under a modal window", true, false, 0, 0},
      {"under a modal window, with a shared window", true, true, 0, 1},
  };
  for (const Case& c : cases) {
    ResetRenderStandIn(640, 480);
    int shared_draws = 0;
    {
      FakePlatform platform;
      TWindowManager manager;
      platform.window_manager = &manager;
      TScreen* screen = new TScreen();
      ASSERT_TRUE(manager.SetRootWindow(screen)) << c.what;
      if (c.modal_above) manager.PushModal(new TModalWindow());
      if (c.shared_window) manager.SetSharedWindow(std::make_shared<CountingWindow>(&shared_draws));
      TRenderer::Instance()->PushViewport(TRect{10, 20, 110, 220});
      screen->Draw();
      TRenderer::Instance()->PopViewport();
    }
    const auto& fills = RenderStandIn().fills;
    ASSERT_EQ(static_cast<int>(fills.size()), c.fills) << c.what;
    if (c.fills > 0) {
      EXPECT_EQ(fills[0].rect, (TRect{10, 20, 110, 220})) << c.what;
      EXPECT_EQ(fills[0].colour.x + fills[0].colour.y + fills[0].colour.z + fills[0].colour.w, 0.0f) << c.what;
    }
    EXPECT_EQ(shared_draws, c.shared_draws) << c.what;
  }
  ResetRenderStandIn();
}

}  // namespace
