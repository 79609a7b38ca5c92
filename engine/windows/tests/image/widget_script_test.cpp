// The window script's widget functions: "Bitmap" and "Slider" layouts,
// "_SetBitmap", "ImageLoaded", "DoSelectLayer", the movie functions and the
// splash screen, which shows its picture when no movie plays.
#include <memory>

#include "engine/foundation/config.h"
#include "engine/render/texture.h"
#include "engine/windows/flash_host.h"
#include "engine/windows/image.h"
#include "engine/windows/layered_window.h"
#include "engine/windows/slider.h"
#include "engine/windows/tests/support/widget_test_support.h"
#include "engine/windows/tests/support/window_script_test_support.h"
#include "engine/windows/window_script.h"

namespace {

// Runs script text and checks what it does to the C++ windows, the movie host and the splash
// screen. Run executes a statement, Eval returns an expression's value as text, and Start begins a
// script that finishes later as the test steps time and tasks. The window system is set up before
// the script starts. A releaser callback counts mouse capture releases, which lets the movie tests
// see a side effect of a call that itself answers false.
class WidgetScriptTest : public WithWindowScript<WidgetTest> {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    StartWindowScript();
    SetMouseCaptureReleaser([this] { ++captures_released_; });
  }
  void TearDown() override {
    // The callback holds a pointer to this fixture, so it is taken out before the fixture goes
    // away.
    SetMouseCaptureReleaser(nullptr);
    WidgetTest::TearDown();
  }

  // Tests set this back to 0 before a call whose releases they count.
  int captures_released_ = 0;
};

TEST_F(WidgetScriptTest, LayoutsMakeImagesAndSliders) {
  Run("MakeDialog { name = 'dialog', w = 400, h = 300,"
      "  Bitmap { name = 'picture', image = 'fixtures/image_window/opaque_200x100.png', scale = 0.5 },"
      "  Slider { name = 'volume', x = 10, y = 200, w = 200, h = 20, sliderimage = 'interface/slider_thumb.png',"
      "           railtop = 'interface/slider_rail_top.png', railmid = 'interface/slider_rail_mid.png',"
      "           railbot = 'interface/slider_rail_bot.png', value = 0.25 } }");
  TWindow* picture = root_->FindChild("picture", -1);
  ASSERT_TRUE(picture && picture->IsKindOf(TImage::GetFactory()));
  // The picture is 200 wide and the layout scales it by 0.5, giving 100.
  EXPECT_EQ(picture->GetWidth(), 100);
  EXPECT_EQ(Eval("ImageLoaded('picture')"), "true");
  // A window that is not an image answers false instead of raising a script error.
  EXPECT_EQ(Eval("ImageLoaded('volume')"), "false");

  Run("_SetBitmap('picture', 'fixtures/image_window/square_400.png', 0.25)");
  EXPECT_EQ(picture->GetWidth(), 100);
  // 400 * 0.25 = 100. The width was already 100 with the first picture, so the height is what
  // shows that the new one was taken.
  EXPECT_EQ(picture->GetHeight(), 100);
  // A failed load does not keep the previous picture: the window then reports no image.
  Run("_SetBitmap('picture', 'fixtures/image_window/missing.png', 1)");
  EXPECT_EQ(Eval("ImageLoaded('picture')"), "false");

  TWindow* volume = root_->FindChild("volume", -1);
  ASSERT_TRUE(volume && volume->IsKindOf(TSlider::GetFactory()));
  auto* slider = static_cast<TSlider*>(volume);
  EXPECT_TRUE(slider->IsHorizontal());
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.25f);
}

TEST_F(WidgetScriptTest, DoSelectLayerActsOnTheCurrentLayeredWindow) {
  auto* layered = Add(root_, new TLayeredWindow(2), TRect{0, 0, 50, 50});
  auto* first = new ProbeWindow(&log_, "first");
  layered->AddChild(first, true);
  // The selection changes between the two adds, so first lands in layer 0 and second in layer 1.
  layered->SelectLayer(1);
  auto* second = new ProbeWindow(&log_, "second");
  layered->AddChild(second, true);
  // DoSelectLayer takes no window argument and acts on the script's current window, so the layered
  // window has to be pushed first.
  script_->PushWindow(layered);
  for (int layer : {0, 7, 1, -1}) {
    Run("DoSelectLayer(" + std::to_string(layer) + ")");
    // The order of the steps matters: 7 is out of range and comes right after 0, so layer 0 stays
    // shown. After 1, -1 brings back layer 0's child.
    const bool first_shown = layer == 0 || layer == -1 || layer == 7;
    EXPECT_EQ(first->IsShown(), first_shown) << layer;
    EXPECT_EQ(second->IsShown(), !first_shown) << layer;
  }
  script_->PopWindow();
  // The loop ended on -1 with first shown. Had this call reached the layered window, layer 1 would
  // have hidden it.
  Run("DoSelectLayer(1)");  // the current window is the root: nothing happens
  EXPECT_TRUE(first->IsShown());
}

TEST_F(WidgetScriptTest, NoMoviePlaysAndTheCaptureIsReleasedOnlyWithInput) {
  struct Case {
    const char* call;
    int released;
  };
  // The third argument decides the release. The later call with false, true also releases once, so
  // the second argument is not needed for it.
  const Case cases[] = {
      {"StartMovie('intro.swf', false, false)", 0},
      {"StartMovie('intro.swf', true, true)", 1},
      {"StartMovie('', false, true)", 0},  // no file: no host
  };
  for (const Case& c : cases) {
    captures_released_ = 0;
    EXPECT_EQ(Eval(c.call), "false") << c.call;
    EXPECT_EQ(captures_released_, c.released) << c.call;
    EXPECT_EQ(Eval("IsMoviePlaying()"), "false") << c.call;
    EXPECT_TRUE(platform_.active) << c.call;
  }
  SetConfig("dxbroken", "1");
  captures_released_ = 0;
  EXPECT_EQ(Eval("StartMovie('intro.swf', false, true)"), "false");
  EXPECT_EQ(captures_released_, 1) << "the capture goes before the broken display is noticed";
  // No expectation follows these two calls: they just have to return when no movie is playing.
  Run("StopMovie()");
  script_->AbortMovie();
}

TEST_F(WidgetScriptTest, StopRepaintsTheScreenAtOnceAndRestoresTheActiveState) {
  auto host = std::make_unique<TFlashHost>("intro.swf");
  EXPECT_FALSE(host->Play(false, false));
  EXPECT_FALSE(host->IsPlaying());
  // Changed after Play, so the true found at the end must come from destroying the host.
  platform_.active = false;
  const int ended = display_->FramesEnded();
  auto device = display_->platform.dx.device();
  ASSERT_TRUE(device);
  const size_t draws = device->draws.size();
  // Destroying the host is what stops it here. The frame and draw counts were taken just before,
  // so the differences belong to this step.
  host.reset();
  EXPECT_EQ(display_->FramesEnded(), ended + 1) << "presented at once";
  ASSERT_EQ(device->draws.size(), draws + 1);
  // One quad over the root window in its background colour.
  const FakeDraw& fill = device->draws.back();
  ASSERT_EQ(fill.vertex_count, 4u);
  TVertex quad[4];
  std::memcpy(quad, fill.vertices.data(), sizeof(quad));
  EXPECT_EQ(quad[0].x, 0.0f);
  EXPECT_EQ(quad[0].y, 0.0f);
  // Vertices 0 and 2 are opposite corners, so together they show that the quad spans the whole 800
  // x 600 root.
  EXPECT_EQ(quad[2].x, 800.0f);
  EXPECT_EQ(quad[2].y, 600.0f);
  // The mask drops the alpha byte, so just the colour has to be black.
  for (const TVertex& v : quad) EXPECT_EQ(v.diffuse & 0xFFFFFF, 0u);
  EXPECT_TRUE(platform_.active) << "the state saved at the start";
}

TEST_F(WidgetScriptTest, SplashShowsItsPictureForItsTimeAndPops) {
  // The assignment after DisplaySplash runs once the splash has ended, so the global doubles as
  // the end signal.
  Start("DisplaySplash('intro.swf', 'fixtures/image_window/square_400.png', 1000) splash = 'over'");
  TModalWindow* splash = manager_->GetTopModal();
  ASSERT_NE(splash, root_);
  TWindow* picture = splash->FindChild("splashimage", -1);
  ASSERT_TRUE(picture && picture->IsKindOf(TImage::GetFactory()));
  // 600 / 400 = 1.5 is the smaller ratio; 800 / 400 = 2 would make the picture taller than the
  // display.
  EXPECT_FLOAT_EQ(static_cast<TImage*>(picture)->GetScale(), 1.5f) << "autoscale to the 800 x 600 display";
  // 40 steps of 50 ms allow 2000 ms, twice the splash's time, so a splash that fails to end fails
  // the test instead of hanging it.
  for (int step = 0; step < 40 && Global("splash").empty(); ++step) {
    time_.Advance(50);
    platform_.tasks.Run(0);
  }
  EXPECT_EQ(Global("splash"), "over");
  EXPECT_EQ(manager_->GetTopModal(), root_);
}

}  // namespace
