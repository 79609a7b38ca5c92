// The tooltip window's box and outline drawn on OpenGL and read back
// (xvfb-run with Mesa): half faded, on a white screen, in both greys the
// screens give it.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/render/tests/gl/gl_test_support.h"
#include "engine/windows/tests/support/windows_test_support.h"
#include "engine/windows/text.h"
#include "game/base/tooltip_window.h"

namespace {

class TooltipPixels : public GlTest {
 protected:
  TableMaker tables;
};

TEST_F(TooltipPixels, AHalfFadedTooltipOnBothGreys) {
  for (const float grey : {0.95f, 0.5f}) {
    SCOPED_TRACE(grey);
    TooltipWindow tooltip;
    auto* text = new TText(false);
    text->SetName("tooltip_text");
    tooltip.AddChild(text, false);
    text->SetPosition(100, 100);
    text->SetSize(40, 20);
    TooltipWindow::SetBackgroundColor(grey, grey, grey, 1.0f);
    tooltip.draw_alpha = 0.5f;
    // Without a layout the text covers nothing: the box is its 2-pixel
    // margin around (100, 100).
    TWindowStyle style(tables.Make("{}"));
    tooltip.PostInit(&style);
    ASSERT_EQ(tooltip.GetTextWindow(), text);

    Background(TVec4(1, 1, 1, 1));
    ASSERT_TRUE(Renderer()->BeginDraw(false));
    Renderer()->Begin2d();
    tooltip.Draw();
    Renderer()->End2d();
    Renderer()->EndDraw(false);

    // Inside: the grey at alpha 127 over white.
    const int fill = static_cast<int>(std::lround(127.0 / 255.0 * static_cast<int>(grey * 255) + 128.0));
    const uint32_t expected_fill = 0xFF000000u | (fill << 16) | (fill << 8) | fill;
    EXPECT_TRUE(Near(expected_fill, Pixel(100, 100), 2));
    // The top edge (on whichever row the rasteriser puts it): black at
    // alpha 128 over the box's fill or over the white beside it.
    uint32_t darkest = 0xFFFFFFFFu;
    for (int y = 96; y <= 100; ++y) darkest = std::min(darkest, Pixel(100, y));
    const int over_fill = static_cast<int>(std::lround(fill * (1.0 - 128.0 / 255.0)));
    const int over_white = static_cast<int>(std::lround(255 * (1.0 - 128.0 / 255.0)));
    const int found = static_cast<int>(darkest & 0xFF);
    EXPECT_TRUE(std::abs(found - over_fill) <= 3 || std::abs(found - over_white) <= 3) << found;
    EXPECT_EQ(Pixel(90, 90), 0xFFFFFFFFu) << "outside";
  }
  TooltipWindow::SetBackgroundColor(0.95f, 0.95f, 0.95f, 1.0f);
}

}  // namespace
