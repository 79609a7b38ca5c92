// Buttons on OpenGL (xvfb-run with Mesa): the mouse against the current
// image's pixels, the state, sounds and commands that follow, disabled
// buttons, the hover swap and the centred label as drawn.
#include "engine/render/mini_vec_draw.h"
#include "engine/render/text_device.h"
#include "entity/button_2d.h"
#include "entity/layer_window_manager.h"
#include "entity/tests/support/entity_pixel_test_support.h"
#include "entity/tests/support/layer_script_test_support.h"

namespace {

// Puts buttons with real images on the screen, feeds them mouse events and checks the state,
// sounds, commands and drawn pixels that result. The fixture defines the style tables in a Lua
// host, redirects button sounds into a list and registers this window to collect the commands.
// Each button shows one image per state at (100, 100), and hits are tested against the current
// image. Some tests send events through the shared mouse context, others call the button's
// handlers directly.
class CommandWindow : public core::ManagedWindow {
 public:
  void OnQuitRequest() override {}
  void OnRelease() override {}
  void SendCustomGameMessage(const TString& command) override {
    commands.push_back(command.CStr());
    // The callback runs while the button is still handling its click, so a test can change the
    // button in the middle of it.
    if (on_command) on_command();
  }
  std::vector<std::string> commands;
  std::function<void()> on_command;
};

class ButtonPixels : public EntityPixelTest {
 protected:
  void SetUp() override {
    EntityPixelTest::SetUp();
    // A skip inside the base SetUp leaves only that function, so without this check the setup
    // below would go on in a skipped test.
    if (IsSkipped()) return;
    host_ = std::make_unique<LayerScriptHost>(platform_);
    // NoOff is Style without its fourth image, the one for the disabled state.
    host_->Run(
        "Style = {font = {'__DEFAULT', 12, {1, 1, 1, 1}},"
        "  graphics = {'button_up.png', 'button_down.png', 'button_over.png', 'button_off.png'}}"
        "NoOff = {font = {'__DEFAULT', 12, {1, 1, 1, 1}},"
        "  graphics = {'button_up.png', 'button_down.png', 'button_over.png'}}"
        "Where = {x = 100, y = 100}");
    SetButtonSoundPlayer([this](int32_t sound) { sounds_.push_back(sound); });
    core::WindowManager::Instance();
    core::WindowManager::RegisterWindow(&window_);
  }
  void TearDown() override {
    // The host was built on platform_, so it goes before the base fixture is torn down. After a
    // skipped SetUp the pointer is null and this does nothing.
    host_.reset();
    EntityPixelTest::TearDown();
  }

  std::unique_ptr<LayerScriptHost> host_;
  std::vector<int32_t> sounds_;
  CommandWindow window_;
};

// Mouse events go through the mouse context, as the game screen sends them.
enum class Mouse { kMove, kDown, kUp };

TEST_F(ButtonPixels, MouseEventsDriveStateSoundsAndCommand) {
  // The sounds and commands are totals since the start of the case, not those of one step: a
  // second {87} means that nothing new was played.
  struct Step {
    Mouse event;
    TPoint point;
    int32_t state;
    std::vector<int32_t> sounds;
    std::vector<std::string> commands;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  // The image covers x from 100 to 139 and y from 100 to 119, so the first two points are on it
  // and the third is well outside.
  const TPoint on{110, 110}, on2{130, 115}, off{300, 300};
  // 87 is heard on entering the image and 85 on a click. A click needs both the press and the
  // release on the image. Afterwards the state is 0 and not 1, though the mouse is still over the
  // button, and moving off while pressed gives up the press.
  const Case cases[] = {
      {"hover plays once and swaps the image, leaving restores it",
       {{Mouse::kMove, on, 1, {87}, {}}, {Mouse::kMove, on2, 1, {87}, {}}, {Mouse::kMove, off, 0, {87}, {}}}},
      {"press, move off and release off: no click",
       {{Mouse::kDown, on, 2, {}, {}}, {Mouse::kMove, off, 0, {}, {}}, {Mouse::kUp, off, 0, {}, {}}}},
      {"press and release on the image clicks",
       {{Mouse::kDown, on, 2, {}, {}}, {Mouse::kUp, on, 0, {85}, {"go"}}}},
      {"release on the image without a press",
       {{Mouse::kUp, on, 0, {}, {}}}},
      {"press off the image",
       {{Mouse::kDown, off, 0, {}, {}}, {Mouse::kUp, on, 0, {}, {}}}},
  };
  for (const Case& c : cases) {
    // The test never adds the button to the mouse context: creating it is enough for events to
    // reach it.
    auto button = Button2D::Create("Style", "Where");
    button->command = "go";
    sounds_.clear();
    window_.commands.clear();
    for (const Step& s : c.steps) {
      KVMouseContext& mouse = *KVMouseContext::Instance();
      const bool answer = s.event == Mouse::kMove ? mouse.MouseMove(s.point)
                          : s.event == Mouse::kDown ? mouse.MouseDown(s.point)
                                             : mouse.MouseUp(s.point);
      EXPECT_FALSE(answer) << c.what << ": the button never consumes an event";
      EXPECT_EQ(button->GetButtonState(), s.state) << c.what;
      EXPECT_EQ(sounds_, s.sounds) << c.what;
      EXPECT_EQ(window_.commands, s.commands) << c.what;
    }
    // The context is shared by all cases, so it is dropped here to keep one case's button and
    // mouse state out of the next.
    KVMouseContext::Reset();
  }
}

TEST_F(ButtonPixels, DisabledButtonsIgnoreTheMouse) {
  for (const char* style : {"Style", "NoOff"}) {
    auto button = Button2D::Create(style, "Where");
    button->SetEnabled(false);
    EXPECT_EQ(button->GetButtonState(), Button2D::kDisabled) << style;
    EXPECT_FALSE(button->IsListening()) << style;
    EXPECT_EQ(button->IsVisible(), std::string(style) == "Style") << style << ": no disabled image hides it";
    // A disabled button isn't listening, so the handlers are called directly to show that they
    // refuse the events themselves.
    button->OnMouseMove(TPoint{110, 110});
    button->OnMouseDown(TPoint{110, 110});
    button->OnMouseUp(TPoint{110, 110});
    EXPECT_EQ(button->GetButtonState(), Button2D::kDisabled) << style;
    EXPECT_FALSE(button->HitTest(TPoint{110, 110})) << style;
    EXPECT_TRUE(sounds_.empty());
    // Enabling undoes everything that disabling did: the button without a disabled image is shown
    // again, and both start in the up state.
    button->SetEnabled(true);
    EXPECT_TRUE(button->IsVisible());
    EXPECT_EQ(button->GetButtonState(), Button2D::kUp);
    EXPECT_TRUE(button->IsListening());
    EXPECT_TRUE(button->HitTest(TPoint{110, 110}));
    // The move and the press made at this same point while disabled must leave no trace.
    EXPECT_FALSE(button->IsPicked(TPoint{110, 110}));
  }
}

TEST_F(ButtonPixels, AHandlerThatDisablesTheButtonIsObeyed) {
  auto button = Button2D::Create("Style", "Where");
  // The command is sent from within OnMouseUp. The rest of the click handling must not put the
  // button back to up once the handler has disabled it.
  window_.on_command = [&] { button->SetEnabled(false); };
  button->OnMouseDown(TPoint{110, 110});
  button->OnMouseUp(TPoint{110, 110});
  EXPECT_EQ(window_.commands.size(), 1u);
  EXPECT_EQ(button->GetButtonState(), Button2D::kDisabled);
}

TEST_F(ButtonPixels, StatesOutsideTheImagesAndClicksWithoutAWindow) {
  auto button = Button2D::Create("Style", "Where");
  // 4 is the first number past the four images, and INT32_MIN can't be negated, so a check built
  // on the absolute value would fail. Such states fall back to up.
  for (int32_t state : {7, -1, 4, INT32_MIN}) {
    button->SetState(state);
    EXPECT_EQ(button->GetButtonState(), Button2D::kUp) << state;
    EXPECT_TRUE(button->GetImage(Button2D::kUp)->IsVisible()) << state;
  }
  // With no window registered a click must still complete: it plays its sound and returns to up.
  core::WindowManager::UnregisterWindow(&window_);
  button->OnMouseDown(TPoint{110, 110});
  button->OnMouseUp(TPoint{110, 110});
  EXPECT_EQ(sounds_, (std::vector<int32_t>{85})) << "the click sounds, the command goes nowhere";
  EXPECT_EQ(button->GetButtonState(), Button2D::kUp);

  // A missing style still gives a usable button object, but no point can hit it.
  auto unstyled = Button2D::Create("Missing", "");
  unstyled->OnMouseMove(TPoint{0, 0});
  unstyled->OnMouseDown(TPoint{0, 0});
  EXPECT_EQ(unstyled->GetButtonState(), Button2D::kUp) << "images without sprites never react";
  EXPECT_FALSE(unstyled->HitTest(TPoint{0, 0}));
}

// Reading a description replaces the images; the old ones leave the
// children list, the label stays on top.
TEST_F(ButtonPixels, ReadingADescriptionReplacesTheImages) {
  // Looks swaps the files of the up and over images, so the colour drawn in the up state tells a
  // new image from an old one.
  host_->Run("Looks = {Button_Up = 'button_over.png', Button_Down = 'button_down.png',"
             "  Button_Over = 'button_up.png', Button_Disable = ''}"
             "D = {label = 'ok', Button_Style = 'Looks', position = {{x = 5, y = 6}}}");
  auto button = Button2D::Create("Style", "Where");
  // Holding the old image keeps it alive, so no new image can be created at its address and be
  // mistaken for it in the search below.
  const auto old_up = button->GetImage(Button2D::kUp);
  button->LoadFromTable(*host_->Global("D"));
  const auto children = button->GetChildren();
  EXPECT_EQ(children.size(), 4u) << "label and three images";
  EXPECT_EQ(std::count(children.begin(), children.end(), old_up), 0);
  EXPECT_EQ(button->GetImage(Button2D::kDisabled), nullptr);
  EXPECT_EQ(button->GetButtonState(), Button2D::kUp);
  EXPECT_TRUE(button->GetImage(Button2D::kUp)->IsVisible());
  // The label has to be drawn over images added after it, hence the flag is set on the label and
  // not on the image.
  EXPECT_FALSE(button->GetImage(Button2D::kUp)->GetDisplayOnTop());
  EXPECT_TRUE(button->GetLabelEntity()->GetDisplayOnTop());
  button->SetVisible(true);
  DrawFrame(button);
  // This pixel is within the button's old area, so reading the position list has not moved the
  // button to (5, 6).
  EXPECT_TRUE(Near(kButtonOverPixel, Pixel(102, 102), 2)) << "the new up image";
}

TEST_F(ButtonPixels, HoverSwapsTheImage) {
  auto button = Button2D::Create("Style", "Where");
  DrawFrame(button);
  EXPECT_TRUE(Near(kButtonUpPixel, Pixel(102, 102), 2));
  // (139, 119) is the last pixel of a 40 x 20 image at (100, 100), and x = 140 is already
  // background.
  EXPECT_TRUE(Near(kButtonUpPixel, Pixel(139, 119), 2));
  EXPECT_TRUE(Near(kBlackPixel, Pixel(140, 119), 2));
  button->OnMouseMove(TPoint{110, 110});
  DrawFrame(button);
  EXPECT_TRUE(Near(kButtonOverPixel, Pixel(102, 102), 2)) << "the over image replaces the up image";
  EXPECT_TRUE(Near(kButtonOverPixel, Pixel(139, 119), 2));
}

// The label is centred on the current image: placed at half its size,
// aligned to its centre both ways.
TEST_F(ButtonPixels, TheLabelIsCentredOnTheImage) {
  const std::string rows = "<Row><Cell><Data ss:Type=\"String\">OK</Data></Cell><Cell><Data "
                           "ss:Type=\"String\">OK</Data></Cell></Row>\n";
  platform_.strings.AddText(rows.data(), rows.size());
  auto button = Button2D::Create("Style", "Where");
  button->SetLabelKey("OK");
  const auto label = button->GetLabelEntity();
  EXPECT_EQ(label->GetText(), TString("OK"));
  // The label's position is local to the button: (20, 10) added to the button's (100, 100) gives
  // (120, 110) on the screen.
  EXPECT_TRUE(Near(TVec2(20, 10), label->GetPosition())) << "half the image's size";
  EXPECT_TRUE(Near(TVec2(120, 110), label->GetScreenPosition()));
  EXPECT_EQ(label->GetTextSprite()->GetFlags(), 5) << "centred both ways";
  // Row 2 of the matrix holds the translation, so these two elements are where the sprite is
  // drawn.
  const TMat3& m = label->GetTextSprite()->GetDrawParams().matrix;
  EXPECT_TRUE(Near(TVec2(120, 110), TVec2(m.At(2, 0), m.At(2, 1)))) << "the text sprite sits at the centre";

  // Drawn text needs the renderer's text device.
  std::unique_ptr<TTextDevice> device = MakeRendererTextDevice();
  // GTEST_SKIP returns from the test here, after the position checks above have already run.
  if (!device) GTEST_SKIP() << "no text device over the renderer yet: the drawn label is not checked";
  // The device is set before the drawing instance is created, and the two are undone in reverse
  // order. The global pointer must be cleared before the unique_ptr frees the device at the end of
  // the test.
  SetTextDevice(device.get());
  TQmMiniVecDraw::CreateInstance();
  DrawFrame(button);
  TQmMiniVecDraw::DestroyInstance();
  SetTextDevice(nullptr);
  // The white label lies about the image's centre (120, 110), not at its
  // sides, and as much left of the centre as right of it.
  auto bright = [&](int x0, int y0, int x1, int y1) {
    // Counts the pixels whose lowest byte is above 0x80, with x1 and y1 excluded. One channel is
    // enough, since white is bright in all of them.
    int count = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if ((Pixel(x, y) & 0xFF) > 0x80) ++count;
    return count;
  };
  EXPECT_GT(bright(108, 102, 132, 118), 0);
  // The outer 6 columns on each side, 100 to 105 and 134 to 139, must hold no text. This also
  // shows that the button image itself is too dark to be counted.
  EXPECT_EQ(bright(100, 100, 106, 120), 0);
  EXPECT_EQ(bright(134, 100, 140, 120), 0);
  // The two halves, 20 columns each, may differ by 8 pixels because the letters O and K don't
  // cover the same area.
  EXPECT_LE(std::abs(bright(100, 100, 120, 120) - bright(120, 100, 140, 120)), 8);
}

}  // namespace
