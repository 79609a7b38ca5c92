// The advisor panel of the shipped game layout drawn on OpenGL and read
// back (xvfb-run with Mesa): the normal layout at the right of the screen
// and the mirrored one at the left, each with two messages.
#include <cstdint>
#include <string>
#include <vector>

#include "game/presentation/tests/pixels/game_layout_pixels.h"

namespace {

constexpr uint32_t kPaper = 0xFFF4F1E8;
constexpr uint32_t kTeal = 0xFF1F8A84;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kDisabledFace = 0xFFD9D6CC;

class AdvisorPixels : public GameLayoutPixels {
 protected:
  void SetUp() override {
    GameLayoutPixels::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    TModalWindow* modal = OpenLayout();
    advisor_ = static_cast<Advisor*>(modal->FindChild("advisor", -1));
    ASSERT_NE(advisor_, nullptr);
    advisor_->SetEnabled(true);
  }

  // Two messages on a white table, the first one showing.
  void DrawPanel() {
    advisor_->AddMessage("quickhint.welcome");
    advisor_->AddMessage("quickhint.yourturn");
    advisor_->Show();
    DrawFrame();
    frame_ = ReadFrame();
  }
  // The frame's pixel at a point of the panel (0xAARRGGBB, alpha 255).
  uint32_t At(int x, int y) const {
    const TRect r = advisor_->GetScreenRect();
    return frame_[static_cast<size_t>(r.top + y) * 800 + static_cast<size_t>(r.left + x)];
  }
  // Pixels of the panel's rectangle dark enough to be ink.
  int InkIn(TRect area) const {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        const uint32_t p = At(x, y);
        if (((p >> 16) & 0xFF) < 110 && ((p >> 8) & 0xFF) < 110 && (p & 0xFF) < 110) ++count;
      }
    }
    return count;
  }
  std::vector<uint32_t> ReadFrame() {
    std::vector<uint32_t> pixels(800 * 600, 0);
    IDxSurface* back = Data().back_buffer.get();
    DxSurfaceDesc desc;
    DxRect area{0, 0, 800, 600};
    if (DxFailed(back->Lock(&area, &desc, DDLOCK_READONLY))) return pixels;
    const int bytes = DxBytesPerPixel(desc.format);
    for (int y = 0; y < 600; ++y) {
      const auto* row = static_cast<const uint8_t*>(desc.surface) + static_cast<ptrdiff_t>(y) * desc.pitch;
      for (int x = 0; x < 800; ++x)
        pixels[static_cast<size_t>(y) * 800 + x] = 0xFF000000u | DxUnpackPixel(desc.format, DxReadPixel(row + x * bytes, bytes));
    }
    back->Unlock(&area);
    return pixels;
  }

  Advisor* advisor_ = nullptr;
  std::vector<uint32_t> frame_;
};

// Which side holds the bubble and which the character, and where the text,
// the counter and the arrows are drawn, by layout.
TEST_F(AdvisorPixels, BothLayoutsDrawTheTextIntoTheBubble) {
  struct Case {
    const char* what;
    bool mirrored;
  };
  for (const Case& c : {Case{"normal, at the right", false}, Case{"mirrored, at the left", true}}) {
    SCOPED_TRACE(c.what);
    if (c.mirrored) {
      advisor_->PlaceAtLeft();
    } else {
      advisor_->PlaceAtRight();
    }
    DrawPanel();
    // x as the normal picture has it, flipped for the mirrored one.
    auto side = [&](int x) { return c.mirrored ? 249 - x : x; };
    const int shift = c.mirrored ? 102 : 0;
    EXPECT_TRUE(Near(kWhite, At(side(248), 4), 2)) << "the table shows above the character";
    EXPECT_TRUE(Near(kTeal, At(side(222), 110), 3)) << "the character's jacket";
    EXPECT_TRUE(Near(kPaper, At(side(136), 100), 3)) << "the bubble, beside the text";
    // The message's first lines in the bubble.
    const int text_shift = c.mirrored ? 107 : 0;
    EXPECT_GT(InkIn(TRect{12 + text_shift, 14, 134 + text_shift, 60}), 150);
    // The counter "1/2" between the arrows; the left arrow disabled, the
    // right one live.
    EXPECT_GT(InkIn(TRect{40 + shift, 116, 110 + shift, 134}), 20);
    EXPECT_TRUE(Near(kDisabledFace, At(14 + shift + 5, 112 + 7), 6)) << "the disabled left arrow";
    EXPECT_TRUE(Near(kTeal, At(112 + shift + 13, 112 + 12), 8)) << "the live right arrow";
    advisor_->ClearMessages();
  }
}

// Beside the buy and rent pop-ups the narrow panel ends at the screen's
// right edge: its figure, with every portrait, stands whole inside it, a
// margin of table between the figure and the edge.
TEST_F(AdvisorPixels, TheNarrowFigureStandsWholeInsideTheScreen) {
  advisor_->PlaceBesidePopUp();
  const TRect panel = advisor_->GetScreenRect();
  ASSERT_LE(panel.right, 800);
  for (const int kind : {Advisor::kPortraitAdvisor, Advisor::kPortraitDeal, Advisor::kPortraitCount3}) {
    SCOPED_TRACE(kind);
    advisor_->SetPortrait(kind);
    DrawPanel();
    // The rightmost column of the panel's rows that is not the white table.
    int rightmost = -1;
    for (int y = panel.top; y < panel.bottom; ++y) {
      for (int x = 799; x > rightmost; --x) {
        if (!Near(kWhite, frame_[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)], 8)) {
          rightmost = x;
          break;
        }
      }
    }
    EXPECT_LE(rightmost, 800 - 6) << "the figure runs to the screen's edge";
    advisor_->ClearMessages();
  }
}

}  // namespace
