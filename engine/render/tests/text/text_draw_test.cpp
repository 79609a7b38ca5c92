// Laid-out text drawn into a CPU target through the rasteriser.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/render/tests/text/layout_test_support.h"

namespace {

constexpr uint32_t kBackground = 0x00000000u;

// Starts inside out, so the first pixel found sets all four edges. An empty box still has left at
// 1 << 30 and right at -1, which can satisfy a comparison by accident; tests check Empty() before
// they rely on an edge that could be missing.
struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
  int count = 0;
  bool Empty() const { return count == 0; }
};

class TextDrawTest : public LayoutTest {
 protected:
  // device_ is declared before scope_, so it exists when the scope takes its address and outlives
  // the scope.
  TextDrawTest() : device_(200, 200, kBackground), scope_(&device_) {}

  // The default height is the largest 32-bit value, so no line is cut unless a test asks for it.
  void DrawAt(TTextLayout& layout, float x, float y, float scale = 1.0f, uint32_t max_height = 0xFFFFFFFFu) {
    layout.Draw(TVec2(x, y), max_height, scale, 0, 1.0f, device_.Target());
  }
  // The pixels whose colour passes the test.
  Box Find(const std::function<bool(uint32_t)>& test) const {
    Box box;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 200; ++x) {
        if (!test(device_.At(x, y))) continue;
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
        ++box.count;
      }
    }
    return box;
  }
  static bool Lit(uint32_t p) { return (p & 0xFFFFFFu) != 0; }
  // Red and Green want one strong channel and the other weak, which leaves out white text and the
  // faint edge pixels of the coloured text. White takes only full-strength pixels, the inside of a
  // glyph.
  static bool Red(uint32_t p) { return ((p >> 16) & 0xFF) > 128 && ((p >> 8) & 0xFF) < 64; }
  static bool Green(uint32_t p) { return ((p >> 8) & 0xFF) > 128 && ((p >> 16) & 0xFF) < 64; }
  static bool White(uint32_t p) { return (p & 0xFFFFFFu) == 0xFFFFFFu; }

  CpuTextDevice device_;
  TextDeviceScope scope_;
};

TEST_F(TextDrawTest, ScalesThatAreNotPositiveNumbersDrawNothing) {
  std::unique_ptr<TTextLayout> layout = Make("ab", 100);
  // The four draws share one buffer, so a single search afterwards covers them all. The draw at
  // scale 1 then shows that the layout itself was fit to be drawn.
  for (float scale : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    DrawAt(*layout, 10, 10, scale);
  }
  EXPECT_TRUE(Find(Lit).Empty());
  DrawAt(*layout, 10, 10, 1.0f);
  EXPECT_FALSE(Find(Lit).Empty());
}

TEST_F(TextDrawTest, LinesBelowTheMaximumHeightAndScrolledLinesAreLeftOut) {
  std::unique_ptr<TTextLayout> layout = Make("ab<br>cd", 100);
  // Lines are 20 high: the first ends at 20, within the limit of 25, and the second would end at
  // 40. The bottoms of the two results therefore differ by one line height.
  DrawAt(*layout, 10, 10, 1.0f, 25);
  const Box one_line = Find(Lit);
  device_.Fill(kBackground);
  DrawAt(*layout, 10, 10);
  const Box two_lines = Find(Lit);
  EXPECT_EQ(two_lines.bottom - one_line.bottom, 20);
  // Half a line scrolled: everything moves up by half the font size.
  device_.Fill(kBackground);
  layout->SetFirstLine(0.5f);
  DrawAt(*layout, 10, 50);
  // The 40 is the move of the position from y 10 to y 50, and the 10 is half of the 20-pixel line
  // scrolled away.
  EXPECT_EQ(Find(Lit).top, two_lines.top + 40 - 10);
}

TEST_F(TextDrawTest, HoverLinksTakeTheirColour) {
  std::unique_ptr<TTextLayout> layout = Make("<a id='ok' color='FF0000'>ab</a>cd", 200);
  DrawAt(*layout, 10, 10);
  EXPECT_TRUE(Find(Red).Empty());
  // The point is relative to the layout, not to the target: (5, 5) lies on "ab" although the text
  // is drawn at (10, 10).
  const TPoint over{5, 5};
  ASSERT_TRUE(layout->SetHoverPoint(&over, 0));
  device_.Fill(kBackground);
  DrawAt(*layout, 10, 10);
  const Box red = Find(Red);
  // Only "cd" is still white now, so its left edge marks where the link's run must have ended.
  const Box white = Find(White);
  ASSERT_FALSE(red.Empty());
  EXPECT_LT(red.right, white.left) << "only the link's run changes colour";
}

TEST_F(TextDrawTest, OutlineSurroundsAndBoldThickens) {
  std::unique_ptr<TTextLayout> plain = Make("a", 100);
  DrawAt(*plain, 20, 20);
  const Box glyph = Find(Lit);
  device_.Fill(kBackground);
  std::unique_ptr<TTextLayout> bold = Make("<b>a</b>", 100);
  DrawAt(*bold, 20, 20);
  const Box thick = Find(Lit);
  // Counts lit pixels, since a thicker stroke need not move the edges of the box.
  EXPECT_GT(thick.count, glyph.count);

  device_.Fill(kBackground);
  std::unique_ptr<TTextLayout> outlined = Make("<outline color='FF0000' size='2'>a</outline>", 100);
  DrawAt(*outlined, 20, 20);
  const Box red = Find(Red);
  const Box white = Find(White);
  ASSERT_FALSE(white.Empty());
  // White is the glyph itself and red the outline round it, so red must reach further on each of
  // the four sides.
  EXPECT_LT(red.left, white.left);
  EXPECT_GT(red.right, white.right);
  EXPECT_LT(red.top, white.top);
  EXPECT_GT(red.bottom, white.bottom);
}

// 90 degrees about (0, 0): each line runs downwards from the position and
// each later line lies further to the left.
TEST_F(TextDrawTest, QuarterTurnRunsLinesDownwards) {
  std::unique_ptr<TTextLayout> layout =
      Make("<font color='FF0000'>abcd</font><br><font color='00FF00'>abcd</font>", 100);
  layout->SetRotation(90.0f, 0, 0);
  DrawAt(*layout, 100, 40);
  const Box first = Find(Red);
  const Box second = Find(Green);
  ASSERT_FALSE(first.Empty());
  ASSERT_FALSE(second.Empty());
  // Four characters of 8 pixels run about 32 pixels along the line; unturned text would be wider
  // than high and fail this.
  EXPECT_GT(first.bottom - first.top, 2 * (first.right - first.left)) << "runs downwards";
  EXPECT_GE(first.top, 40);
  EXPECT_LT(second.right, first.left) << "the second line lies to the left";
}

TEST_F(TextDrawTest, CaretBarGrowsWithTheScaleAndUnderlineStaysThin) {
  std::unique_ptr<TTextLayout> caret = Make("a<cursor>", 100);
  DrawAt(*caret, 20, 20);
  const Box small = Find(Lit);
  device_.Fill(kBackground);
  DrawAt(*caret, 20, 20, 2.0f);
  const Box large = Find(Lit);
  // Glyph and bar are measured together, so only growth in height is asked for, not an exact size.
  EXPECT_GT(large.bottom - large.top, small.bottom - small.top);

  // The underline's rows below the glyph: one row of partial coverage at
  // any scale.
  for (float scale : {1.0f, 3.0f}) {
    device_.Fill(kBackground);
    std::unique_ptr<TTextLayout> plain = Make("ab", 200);
    DrawAt(*plain, 10, 10, scale);
    // The same text without the tag gives the last glyph row at this scale; lit rows below it
    // belong to the underline alone.
    const int glyph_bottom = Find(Lit).bottom;
    device_.Fill(kBackground);
    std::unique_ptr<TTextLayout> underlined = Make("<u>ab</u>", 200);
    DrawAt(*underlined, 10, 10, scale);
    const Box all = Find(Lit);
    int rows = 0;
    for (int y = glyph_bottom + 1; y <= all.bottom; ++y) {
      bool any = false;
      for (int x = 0; x < 200; ++x) any = any || Lit(device_.At(x, y));
      rows += any ? 1 : 0;
    }
    EXPECT_EQ(rows, 1) << scale;
  }
}

}  // namespace
