// The root screen against the real renderer on the recording display: it clears the frame only
// while it is the top modal window, and draws the shared window either way.
#include <gtest/gtest.h>

#include <memory>

#include "engine/foundation/tests/fake_platform.h"
#include "engine/render/renderer.h"
#include "engine/startup/screen.h"
#include "engine/windows/tests/support/recording_display.h"
#include "engine/windows/window_manager.h"

namespace {

// Counts its drawings.
class CountingWindow : public TWindow {
 public:
  // The counter belongs to the caller and must outlive this window, because Draw writes through
  // the pointer.
  explicit CountingWindow(int* draws) : draws_(draws) {}
  void Draw() override { ++*draws_; }

 private:
  int* draws_;
};

TEST(Screen, IsAnOpaqueStaticModalWindowNamedScreen) {
  TScreen screen;
  EXPECT_STREQ(screen.GetClassName(), "TScreen");
  EXPECT_STREQ(screen.GetName().CStr(), "_screen_");
  // The mask picks out the two flags under test, so other flags the window carries do not fail the
  // check.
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
  // The four cases cross both switches: the fill depends on modal_above alone, and the shared
  // drawing on shared_window alone.
  const Case cases[] = {
      {"alone", false, false, 1, 0},
      {"alone with a shared window", false, true, 1, 1},
      {"under a modal window", true, false, 0, 0},
      {"under a modal window, with a shared window", true, true, 0, 1},
  };
  for (const Case& c : cases) {
    RecordingDisplay display(640, 480);
    // A lit back buffer shows where the clear lands.
    TRenderer::Instance()->FillRect(TRect{0, 0, 640, 480}, TVec4{1.0f, 1.0f, 1.0f, 1.0f});
    // The counts expected below hold only if the white fill above is dropped from the record while
    // its pixels stay.
    display.Clear();
    // Declared outside the inner block, so it is still there to be checked after the manager and
    // the shared window have gone.
    int shared_draws = 0;
    {
      FakePlatform platform;
      TWindowManager manager;
      platform.window_manager = &manager;
      TScreen* screen = new TScreen();
      ASSERT_TRUE(manager.SetRootWindow(screen)) << c.what;
      if (c.modal_above) manager.PushModal(new TModalWindow());
      if (c.shared_window) manager.SetSharedWindow(std::make_shared<CountingWindow>(&shared_draws));
      // Right and bottom are exclusive: the viewport covers x 10 to 109 and y 20 to 219.
      TRenderer::Instance()->PushViewport(TRect{10, 20, 110, 220});
      screen->Draw();
      TRenderer::Instance()->PopViewport();
    }
    EXPECT_EQ(display.platform.dx.script.Count("Blt back fill"), c.fills) << c.what;
    // Black inside the viewport when cleared, untouched around it.
    const uint32_t inside = c.fills > 0 ? 0u : 0x00FFFFFFu;
    // The first and last pixels inside, then one in the middle.
    for (TPoint p : {TPoint{10, 20}, TPoint{109, 219}, TPoint{60, 120}})
      EXPECT_EQ(display.Pixel(p.x, p.y) & 0x00FFFFFFu, inside) << c.what << " at " << p.x << "," << p.y;
    // One pixel beyond each edge in turn: left, top, right and bottom.
    for (TPoint p : {TPoint{9, 20}, TPoint{10, 19}, TPoint{110, 219}, TPoint{109, 220}})
      EXPECT_EQ(display.Pixel(p.x, p.y) & 0x00FFFFFFu, 0x00FFFFFFu) << c.what << " at " << p.x << "," << p.y;
    EXPECT_EQ(shared_draws, c.shared_draws) << c.what;
  }
}

}  // namespace
