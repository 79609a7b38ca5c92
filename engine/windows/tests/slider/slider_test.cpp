// Sliders: orientation, thumb place and thickness, dragging and paging with
// the messages the parent gets at once, and the rail's three triangle lists.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/texture.h"
#include "engine/windows/image.h"
#include "engine/windows/slider.h"
#include "engine/windows/tests/support/widget_test_support.h"

namespace {

// 12 x 10, 12 x 16 and 12 x 10 rail pictures and a 20 x 20 thumb.
constexpr const char* kPictures =
    "sliderimage = 'interface/slider_thumb.png', sliderrollimage = 'interface/slider_thumb_over.png',"
    "railtop = 'interface/slider_rail_top.png', railmid = 'interface/slider_rail_mid.png',"
    "railbot = 'interface/slider_rail_bot.png'";

// Builds sliders from script-style key strings under one probe window and checks what the parent
// hears. The shared log is the only channel: the probe writes each message to it, Messages()
// drains it, and Sent() makes the text to compare with. A test that wants only the messages of its
// own step must drain the log first.
class SliderTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    parent_ = Add(root_, new ProbeWindow(&log_, "parent", "message"), TRect{0, 0, 600, 500});
  }
  // Every slider gets the name 'volume', which is the name Sent() expects. The keys are pasted in
  // after a comma, so they must be a valid list without a trailing comma.
  TSlider* Slider(const std::string& keys) {
    return Build(new TSlider(), "{ name = 'volume', " + keys + " }", parent_);
  }
  // The messages the parent got since the last call, as "type:name".
  std::vector<std::string> Messages() {
    std::vector<std::string> messages;
    for (const std::string& entry : Take()) {
      // "parent:message" is 14 characters long, so substr(14) leaves just the type and name. Other
      // log entries taken in the same call are dropped.
      if (entry.rfind("parent:message", 0) == 0) messages.push_back(entry.substr(14));
    }
    return messages;
  }
  static std::string Sent(int type) { return std::to_string(type) + ":volume"; }

  ProbeWindow* parent_ = nullptr;
};

TEST_F(SliderTest, OrientationFollowsHsliderOrTheShape) {
  struct Case {
    std::string keys;
    bool horizontal;
  };
  // Without a usable hslider the longer side decides, and a tie of 20 x 20 counts as vertical. A
  // width of 0/0 is not a number, so no comparison can call it the longer side and the slider
  // stays vertical.
  const Case cases[] = {
      {"w = 200, h = 20", true},   {"w = 200, h = 20, hslider = false", false},
      {"w = 20, h = 200", false},  {"w = 20, h = 200, hslider = true", true},
      {"w = 20, h = 20", false},   {"w = 200, h = 20, hslider = -1", true},  // negative: as if absent
      {"w = 0/0, h = 20", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Slider(c.keys)->IsHorizontal(), c.horizontal) << c.keys;
}

TEST_F(SliderTest, ThumbPlaceAndThickness) {
  struct Case {
    std::string keys;
    TRect thumb;
    int32_t width, height;
  };
  // The thumb's start is value * (length - thumb length): 0.5 * (200 - 20) = 90, and 0.25 * (300 -
  // 20) = 70. Scale 0.5 makes the thumb 10 long, so value 1 puts it at 300 - 10 = 290. Value 7 is
  // held to 1 and 0/0 becomes 0. The offset moves the thumb across the rail, not along it. In the
  // last case |offset| + 20 does not fit in 32 bits, so the thickness stops at INT32_MAX instead
  // of wrapping.
  const Case cases[] = {
      // Thickness: the widest rail (12) or |offset| + the thumb across (23).
      {"w = 200, h = 20, yoffset = 3, value = 0.5", TRect{90, 3, 110, 23}, 200, 23},
      {"w = 200, h = 20, yoffset = -3, value = 1", TRect{180, -3, 200, 17}, 200, 23},
      {"w = 20, h = 300, value = 0.25", TRect{0, 70, 20, 90}, 20, 300},
      {"w = 20, h = 300, scale = 0.5, value = 1", TRect{0, 290, 10, 300}, 10, 300},
      {"w = 20, h = 300, value = 7", TRect{0, 280, 20, 300}, 20, 300},
      {"w = 20, h = 300, value = 0/0", TRect{0, 0, 20, 20}, 20, 300},
      {"w = 20, h = 300, yoffset = -2147483648", TRect{INT32_MIN, 0, INT32_MIN + 20, 20}, INT32_MAX, 300},
  };
  for (const Case& c : cases) {
    TSlider* slider = Slider(std::string(kPictures) + ", " + c.keys);
    const TRect thumb = slider->GetThumb()->GetRect();
    EXPECT_EQ(thumb.left, c.thumb.left) << c.keys;
    EXPECT_EQ(thumb.top, c.thumb.top) << c.keys;
    EXPECT_EQ(thumb.right, c.thumb.right) << c.keys;
    EXPECT_EQ(thumb.bottom, c.thumb.bottom) << c.keys;
    EXPECT_EQ(slider->GetWidth(), c.width) << c.keys;
    EXPECT_EQ(slider->GetHeight(), c.height) << c.keys;
    // The thumb's rectangle is relative to the slider, which holds only while the slider is its
    // parent.
    EXPECT_EQ(slider->GetThumb()->GetParent(), slider) << c.keys;
  }
}

TEST_F(SliderTest, DragSendsEveryChangeAndClampsAtTheEnds) {
  TSlider* slider = Slider(std::string(kPictures) + ", w = 200, h = 20");
  // Throws away whatever building the slider logged, so that the exact comparisons below see only
  // the drag.
  Messages();
  // With no value given the thumb lies at 0 to 20, so x = 10 grabs it instead of paging.
  ASSERT_TRUE(slider->OnMouseDown(TPoint{10, 10}));
  EXPECT_TRUE(slider->IsDragging());
  EXPECT_TRUE(manager_->IsTracking(slider));
  struct Move {
    int32_t x;
    float value;
  };
  // The thumb's width is not taken off: the far end gives 1.
  const Move moves[] = {{150, 0.75f}, {200, 1.0f}, {500, 1.0f}, {-50, 0.0f}, {100, 0.5f}};
  for (const Move& move : moves) {
    EXPECT_TRUE(slider->OnMouseMove(TPoint{move.x, 10})) << move.x;
    EXPECT_FLOAT_EQ(slider->GetValue(), move.value) << move.x;
    // Exactly one message for each move. On the first pass this also shows that the press itself
    // sent nothing.
    EXPECT_EQ(Messages(), std::vector<std::string>{Sent(kSliderValChanged)}) << move.x;
    EXPECT_EQ(slider->GetThumb()->GetTexture(), TTexture::Get("interface/slider_thumb_over.png", 0)) << move.x;
    // The invariant of the thumb's place.
    EXPECT_EQ(slider->GetThumb()->GetRect().left, static_cast<int32_t>(move.value * 180)) << move.x;
  }
  // Released outside the slider: the message still goes, the mouse is let go.
  EXPECT_TRUE(slider->OnMouseUp(TPoint{400, 300}));
  EXPECT_EQ(Messages(), std::vector<std::string>{Sent(kSliderMouseUp)});
  EXPECT_FALSE(slider->IsDragging());
  EXPECT_FALSE(manager_->IsTracking(slider));
  EXPECT_EQ(slider->GetThumb()->GetTexture(), TTexture::Get("interface/slider_thumb.png", 0));
  EXPECT_FALSE(slider->OnMouseUp(TPoint{10, 10})) << "no drag, no release";
  EXPECT_TRUE(Messages().empty());
}

TEST_F(SliderTest, RailClicksPageAndLeaveTheValue) {
  struct Case {
    std::string keys;
    TPoint point;
    int type;
  };
  // At 0.5 the horizontal thumb covers 90 to 110 and the vertical one 140 to 160, so each point
  // lies clearly on the rail. A click before the thumb asks for page up, one after it for page
  // down.
  const Case cases[] = {
      {"w = 200, h = 20, value = 0.5", TPoint{10, 10}, kSliderPageUp},
      {"w = 200, h = 20, value = 0.5", TPoint{190, 10}, kSliderPageDown},
      {"w = 20, h = 300, value = 0.5", TPoint{10, 5}, kSliderPageUp},
      {"w = 20, h = 300, value = 0.5", TPoint{10, 295}, kSliderPageDown},
  };
  for (const Case& c : cases) {
    TSlider* slider = Slider(std::string(kPictures) + ", " + c.keys);
    Messages();
    EXPECT_TRUE(slider->OnMouseDown(c.point)) << c.keys;
    EXPECT_EQ(Messages(), std::vector<std::string>{Sent(c.type)}) << c.keys;
    // Paging is only a request to the parent; a slider that also moved itself would fail here.
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f) << c.keys;
    EXPECT_FALSE(slider->IsDragging()) << c.keys;
  }
}

TEST_F(SliderTest, SetValueClampsAndIsSilentOnRequest) {
  TSlider* slider = Slider(std::string(kPictures) + ", w = 200, h = 20");
  Messages();
  struct Case {
    float value;
    bool silent;
    float stored;
  };
  // A value that is not a number is stored as 0, while infinity is held to 1 like any other value
  // that is too large.
  const Case cases[] = {{1.5f, true, 1.0f},
                        {-2.0f, false, 0.0f},
                        {std::numeric_limits<float>::quiet_NaN(), false, 0.0f},
                        {std::numeric_limits<float>::infinity(), true, 1.0f},
                        {0.3f, false, 0.3f}};
  for (const Case& c : cases) {
    slider->SetValue(c.value, c.silent);
    EXPECT_FLOAT_EQ(slider->GetValue(), c.stored) << c.value;
    // The third case stores 0 over the 0 left by the second and still sends its message, so a loud
    // call reports even when the stored value stays the same.
    EXPECT_EQ(Messages().size(), c.silent ? 0u : 1u) << c.value;
  }
  // Without a parent nothing is sent, and nothing breaks.
  auto* orphan = new TSlider();
  // This slider was never given a parent, so the test deletes it itself.
  orphan->SetValue(0.5f, false);
  delete orphan;
}

TEST_F(SliderTest, ZeroLengthSliderDragsToZero) {
  // hslider must be set here: by shape alone, 0 x 20 would be a vertical slider with a length of
  // 20.
  TSlider* slider = Slider(std::string(kPictures) + ", hslider = true, w = 0, h = 20");
  ASSERT_EQ(slider->GetWidth(), 0);
  ASSERT_TRUE(slider->OnMouseDown(TPoint{5, 10}) && slider->IsDragging());
  // Starts from 1 so that the 0 below has to come from the move. Dividing 40 by the zero length
  // would give infinity, which clamps to 1, so the zero length needs its own answer.
  slider->SetValue(1.0f, true);
  EXPECT_TRUE(slider->OnMouseMove(TPoint{40, 10}));
  EXPECT_EQ(slider->GetValue(), 0.0f);
}

TEST_F(SliderTest, HoverShowsTheHoverThumbUntilTheMouseLeaves) {
  TSlider* slider = Slider(std::string(kPictures) + ", w = 200, h = 20");
  const auto normal = TTexture::Get("interface/slider_thumb.png", 0);
  const auto hover = TTexture::Get("interface/slider_thumb_over.png", 0);
  // A hover move returns false, unlike a drag move, yet it swaps the picture and starts tracking
  // the mouse.
  EXPECT_FALSE(slider->OnMouseMove(TPoint{5, 5}));
  EXPECT_EQ(slider->GetThumb()->GetTexture(), hover);
  EXPECT_TRUE(manager_->IsTracking(slider));
  // x = 100 is still on the slider but off the thumb at 0 to 20, which is enough to end the hover
  // and the tracking.
  EXPECT_FALSE(slider->OnMouseMove(TPoint{100, 5}));
  EXPECT_EQ(slider->GetThumb()->GetTexture(), normal);
  EXPECT_FALSE(manager_->IsTracking(slider));
  slider->OnMouseMove(TPoint{5, 5});
  EXPECT_TRUE(slider->OnMouseLeave());
  EXPECT_EQ(slider->GetThumb()->GetTexture(), normal);
  EXPECT_FALSE(manager_->IsTracking(slider));
  // While dragging, leaving changes nothing.
  slider->OnMouseDown(TPoint{5, 5});
  slider->OnMouseMove(TPoint{6, 5});
  EXPECT_TRUE(slider->OnMouseLeave());
  EXPECT_EQ(slider->GetThumb()->GetTexture(), hover);
  EXPECT_TRUE(manager_->IsTracking(slider));
}

// The extent of a 6-vertex list along each axis.
struct Extent {
  float left, top, right, bottom;
};
Extent ExtentOf(const std::vector<TVertex>& vertices) {
  // The bounds start inside out, so the first vertex replaces all four.
  Extent e{1e9f, 1e9f, -1e9f, -1e9f};
  for (const TVertex& v : vertices) {
    e.left = std::min(e.left, v.x);
    e.top = std::min(e.top, v.y);
    e.right = std::max(e.right, v.x);
    e.bottom = std::max(e.bottom, v.y);
  }
  return e;
}

TEST_F(SliderTest, RailIsThreeTriangleListsWithTheMiddleStretched) {
  struct Case {
    std::string keys;
    // Along-axis start and end of each drawn picture.
    std::vector<std::pair<float, float>> spans;
  };
  // The end pictures keep their length of 10 and the middle fills the rest: 300 - 10 - 10 = 280,
  // from 10 to 290. At a length of 15 the ends alone need 20, so the last picture starts at 10 and
  // runs to 20.
  const Case cases[] = {
      {"w = 20, h = 300", {{0, 10}, {10, 290}, {290, 300}}},
      {"hslider = true, w = 300, h = 20", {{0, 10}, {10, 290}, {290, 300}}},
      // Too short for both ends: the middle is left out.
      {"hslider = false, w = 20, h = 15", {{0, 10}, {10, 20}}},
  };
  for (const Case& c : cases) {
    TSlider* slider = Slider(std::string(kPictures) + ", " + c.keys);
    // Hidden so that the draw calls hold the rail alone.
    slider->GetThumb()->Hide();
    const auto draws = DrawOf(slider);
    // Must stop the test on a mismatch, because the loop below indexes spans by draw number.
    ASSERT_EQ(draws.size(), c.spans.size()) << c.keys;
    const bool horizontal = slider->IsHorizontal();
    // Centred across: (thickness 20 - picture width 12) / 2.
    for (size_t i = 0; i < draws.size(); ++i) {
      ASSERT_EQ(draws[i].type, 4u) << c.keys;
      ASSERT_EQ(draws[i].vertices.size(), 6u) << c.keys;
      const Extent e = ExtentOf(draws[i].vertices);
      // The spans run along the slider, so a horizontal one is read on x and a vertical one on y;
      // the two checks after these read the other axis.
      EXPECT_EQ(horizontal ? e.left : e.top, c.spans[i].first) << c.keys << " " << i;
      EXPECT_EQ(horizontal ? e.right : e.bottom, c.spans[i].second) << c.keys << " " << i;
      EXPECT_EQ(horizontal ? e.top : e.left, 4.0f) << c.keys << " " << i;
      EXPECT_EQ(horizontal ? e.bottom : e.right, 16.0f) << c.keys << " " << i;
      for (const TVertex& v : draws[i].vertices) {
        EXPECT_EQ(v.diffuse, 0xFFFFFFFFu);
        EXPECT_EQ(v.specular, 0xFF000000u);
        EXPECT_TRUE(v.u == 0.0f || v.u == 12.0f / 16.0f) << v.u;
      }
    }
  }
}

TEST_F(SliderTest, RailAlphaIsHeldToAByte) {
  TSlider* slider = Slider(std::string(kPictures) + ", w = 20, h = 300");
  slider->GetThumb()->Hide();
  // The level is alpha * 255 with the fraction cut off: 0.5 gives 127.5, hence 127. Out-of-range
  // input has to be held before the shift, or it would spill over or wrap in the top byte.
  const std::pair<float, uint32_t> cases[] = {{0.5f, 127u},
                                              {2.0f, 255u},
                                              {-1.0f, 0u},
                                              {std::numeric_limits<float>::quiet_NaN(), 0u},
                                              {std::numeric_limits<float>::infinity(), 255u}};
  for (const auto& [alpha, level] : cases) {
    slider->SetRailAlpha(alpha);
    for (const DrawnList& list : DrawOf(slider)) {
      for (const TVertex& v : list.vertices) EXPECT_EQ(v.diffuse, (level << 24) | 0xFFFFFFu) << alpha;
    }
  }
}

TEST_F(SliderTest, ThumbTakenAwayIsReplaced) {
  TSlider* slider = Slider(std::string(kPictures) + ", w = 200, h = 20, value = 0.5");
  TImage* old_thumb = slider->GetThumb();
  // Starts a drag on the thumb, which covers 90 to 110, so that the thumb is lost in the middle of
  // it.
  slider->OnMouseDown(TPoint{95, 10});
  manager_->DestroyWindow(old_thumb);
  // Destruction is finished here, so old_thumb may be compared afterwards but not dereferenced.
  manager_->DestroyPendingWindows();
  TImage* thumb = slider->GetThumb();
  ASSERT_NE(thumb, old_thumb);
  EXPECT_EQ(thumb->GetParent(), slider);
  // The value outlives the thumb: the new one is placed at 0.5 * 180 = 90, and the drag has ended
  // with the old one.
  EXPECT_EQ(thumb->GetRect().left, 90);
  EXPECT_EQ(thumb->GetWidth(), 20);
  EXPECT_FALSE(slider->IsDragging());
  slider->SetValue(1.0f, true);
  EXPECT_EQ(thumb->GetRect().left, 180);
}

}  // namespace
