// Placement of a window in its parent from a layout's x, y, w, h and align.
#include <limits>

#include "engine/windows/tests/support/windows_test_support.h"

namespace {

class PlacementTest : public WindowSystemTest {
 protected:
  // A child of an 800x600 parent, placed by the style; answers its rect.
  TRect Place(const std::string& style_text, TRect start = TRect{}) {
    // The child is left to the parent, which goes out of scope at the return, so the rectangle is
    // answered by value.
    TWindow parent;
    parent.SetSize(800, 600);
    auto* child = new TWindow();
    parent.AddChild(child, false);
    // Set before the style is applied, since a position or size already there wins over the
    // style's.
    child->SetPosition(start.left, start.top);
    child->SetSize(start.right - start.left, start.bottom - start.top);
    // The table is pinned by tables_ and so outlives the style that reads it.
    TWindowStyle style(tables_.Make(style_text));
    child->ApplyPlacement(&style);
    return child->GetRect();
  }

  TableMaker tables_;
};

struct PlacementCase {
  const char* style;
  // Left, top, right and bottom, not a size: x = 10 and w = 30 give a right edge of 40.
  TRect expected;
  const char* why;
};

TEST_F(PlacementTest, Table) {
  // Positions up to 40000 are plain pixels, 40001 to 106666 are offsets from the centre counted
  // from 80000, and larger ones are offsets from the far edge counted from 160000. For a width of
  // 100 in 800, 40001 gives (800 - 100) / 2 - 39999 = -39649, 106666 gives 350 + 26666 = 27016,
  // and 106667 gives 800 - 53333 = -52533. A small negative position counts back from the far edge
  // too, unless the style has an align.
  const PlacementCase cases[] = {
      {"{x = 10, y = 20, w = 30, h = 40}", {10, 20, 40, 60}, "plain pixels"},
      {"{x = 40000, w = 100, h = 10, align = 1}", {40000, 0, 40100, 10}, "40000 is neither aligned nor centred"},
      {"{x = 40001, w = 100, h = 10}", {-39649, 0, -39549, 10}, "40001 is centred, offset -39999"},
      {"{x = 80000, y = 80000, w = 100, h = 50}", {350, 275, 450, 325}, "centred"},
      {"{x = 106666, w = 100, h = 10}", {27016, 0, 27116, 10}, "106666 is still centred"},
      {"{x = 106667, w = 100, h = 10}", {-52533, 0, -52433, 10}, "106667 counts from the far edge"},
      {"{x = 160000 - 20, w = 10, h = 10}", {780, 0, 790, 10}, "20 from the far edge"},
      {"{x = 30, w = 160000 - 10, h = 10}", {30, 0, 790, 10}, "stretched to 10 from the far edge"},
      {"{x = 300, w = -100, h = 10}", {200, 0, 300, 10}, "a negative size extends back"},
      {"{x = -10, w = 10, h = 10}", {790, 0, 800, 10}, "a negative position counts back"},
      {"{x = -10, w = 10, h = 10, align = 0}", {-10, 0, 0, 10}, "an alignment keeps it negative"},
      {"{x = 400, w = 100, h = 10, align = kHAlignCenter}", {350, 0, 450, 10}, "centre alignment"},
      {"{x = 800, w = 100, h = 10, align = kHAlignRight}", {700, 0, 800, 10}, "right alignment"},
      {"{y = 300, w = 10, h = 100, align = kVAlignCenter}", {0, 250, 10, 350}, "vertical centre"},
      {"{y = 600, w = 10, h = 100, align = kVAlignBottom}", {0, 500, 10, 600}, "bottom alignment"},
      {"{x = 160000 - 20, w = 100, h = 10, align = kHAlignRight}", {680, 0, 780, 10}, "far edge, right aligned"},
      {"{x = 80010, w = 160000 - 100, h = 10}", {20, 0, 700, 10}, "both encoded"},
      {"{x = 80010, w = -(160000 - 100), h = 10}", {20, 0, 700, 10}, "both encoded, negative size"},
      {"{x = 10, w = -(160000 - 100), h = 10}", {159990, 0, 160000, 10}, "far size back from a plain position"},
      {"{x = 80000, h = 10}", {0, 0, 0, 0}, "centred without a width places nothing"},
      {"{x = '25', w = '5', h = 1}", {25, 0, 30, 1}, "numbers as strings"},
  };
  // The styles name these globals, so they must exist before Make evaluates the tables. Each is a
  // bit of its own, 1 and 2 for the horizontal axis, 4 and 8 for the vertical.
  tables_.Run("kHAlignCenter = 1 kHAlignRight = 2 kVAlignCenter = 4 kVAlignBottom = 8");
  for (const PlacementCase& c : cases) {
    EXPECT_EQ(Place(c.style), c.expected) << c.why << ": " << c.style;
  }
}

TEST_F(PlacementTest, ExistingPositionAndSizeAreKept) {
  // A zero counts as not set, for each coordinate by itself: left stays 25, top is 0 and takes 70
  // from the style, and the size stays 100 x 50, so the bottom is 120.
  EXPECT_EQ(Place("{x = 60, y = 70, w = 5, h = 6}", TRect{25, 0, 125, 50}), (TRect{25, 70, 125, 120}));
  EXPECT_EQ(Place("{x = 60, w = 5, h = 6}", TRect{0, 0, 0, 0}), (TRect{60, 0, 65, 6}));
}

TEST_F(PlacementTest, ParentWithoutSizeLeavesRelativePlacementUndone) {
  TWindow parent;
  auto* child = new TWindow();
  parent.AddChild(child, false);
  TWindowStyle style(tables_.Make("{x = 80000, w = 100, h = 10}"));
  // There is no width to centre in, so the rectangle stays empty, although w and h are given in
  // plain pixels.
  child->ApplyPlacement(&style);
  EXPECT_EQ(child->GetRect(), TRect{});
}

TEST_F(PlacementTest, FitThenPostInitCentres) {
  TWindow parent;
  parent.SetSize(800, 600);
  auto* dialog = new TWindow();
  parent.AddChild(dialog, false);
  TWindowStyle style(tables_.Make("{x = 80000, y = 80000, fit = true}"));
  dialog->Init(&style);
  EXPECT_EQ(dialog->GetRect(), TRect{}) << "no size yet: nothing placed";
  auto* content = new TWindow();
  dialog->AddChild(content, false);
  content->SetSize(200, 100);
  // The content has to be added between Init and PostInit: the dialog takes its size of 200 x 100
  // first and is centred with it after, at (800 - 200) / 2 = 300 and (600 - 100) / 2 = 250.
  dialog->PostInit(&style);
  EXPECT_EQ(dialog->GetRect(), (TRect{300, 250, 500, 350}));
}

TEST_F(PlacementTest, HugeAndNonFiniteNumbersSaturate) {
  // Under the sanitizers these must run without overflow.
  for (const char* style : {"{x = 1e300, y = -1e300, w = 1e300, h = -1e300}", "{x = 0/0, y = 0/0, w = 0/0, h = 0/0}",
                            "{x = 1/0, y = -1/0, w = 1/0, h = -1/0, align = 15}",
                            "{x = 2147483647, w = 2147483647, h = 2147483647, align = 15}",
                            "{x = -2147483648, w = -2147483648, h = 1, align = 3}"}) {
    // The result is not compared; the call only has to get through the conversions and sums.
    Place(style);
  }
  EXPECT_EQ(Place("{x = 0/0, y = 0/0, w = 0/0, h = 0/0}"), TRect{}) << "NaN reads as 0";
  TWindow parent;
  parent.SetSize(std::numeric_limits<int32_t>::max(), 1);
  auto* child = new TWindow();
  parent.AddChild(child, false);
  int32_t p = std::numeric_limits<int32_t>::max();
  int32_t s = std::numeric_limits<int32_t>::min();
  // The smallest int32_t has no positive counterpart, so the size cannot simply be negated here;
  // both values, passed by reference, must come back unchanged.
  child->AlignCoordinate(p, s, TAxis::kHorizontal, true, false, false);
  EXPECT_EQ(p, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(s, std::numeric_limits<int32_t>::min());
}

}  // namespace
