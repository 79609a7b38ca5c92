// The debug fill of a collision rectangle: its truncated corners in its
// debug colour. Pixels are read back from the display on OpenGL (xvfb-run
// with Mesa); while the renderer is the recording stand-in, the recorded
// fill is checked instead and the pixel test skips.
#include <limits>

#include "engine/foundation/tests/fake_platform.h"
#include "entity/collision_rect.h"
#include "entity/tests/support/entity_test_support.h"

#if __has_include("engine/render/render_standin.h")
#include "engine/render/render_standin.h"

namespace {

class DebugFillTest : public EntityTest {
 protected:
  void SetUp() override {
    EntityTest::SetUp();
    ResetRenderStandIn();
    platform_.next_random = 0x12345640u;
  }
  const std::vector<TRenderStandIn::Fill>& Fills() { return RenderStandIn().fills; }

  FakePlatform platform_;
};

TEST_F(DebugFillTest, TheFillCoversTheTruncatedCornersInTheDebugColour) {
  const float big = 3e9f;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float x, y, w, h;
    TRect screen;
  } cases[] = {
      {100.7f, 50.2f, 20.5f, 10.9f, TRect{100, 50, 121, 61}},
      {-10.5f, -20.5f, 5.0f, 5.0f, TRect{-10, -20, -5, -15}},  // toward zero
      {-big, -big, 2 * big, 2 * big, TRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}},
      {nan, 5, 10, 10, TRect{0, 5, 0, 15}},
  };
  for (const auto& c : cases) {
    ResetRenderStandIn();
    const auto rect = KVRect::Create(c.x, c.y, c.w, c.h);
    rect->Draw();
    ASSERT_EQ(1u, Fills().size());
    EXPECT_EQ(c.screen, Fills()[0].rect);
    EXPECT_FLOAT_EQ(rect->GetDebugColour().x, Fills()[0].colour.x);
    EXPECT_FLOAT_EQ(0.3f, Fills()[0].colour.w);
  }
}

TEST_F(DebugFillTest, EntitiesDrawTheirShapesOnlyWhenVisibleAndActive) {
  const auto entity = TestEntity::Create("entity");
  entity->DrawCollisionRect();
  entity->DrawHotSpot();
  EXPECT_TRUE(Fills().empty());  // no shapes

  entity->SetCollisionRect(KVRect::Create(0, 0, 10, 10));
  entity->SetHotSpot(KVRect::Create(0, 0, 4, 4));
  entity->SetPosition(TVec2(30, 40));
  entity->DrawCollisionRect();
  entity->DrawHotSpot();
  ASSERT_EQ(2u, Fills().size());
  EXPECT_EQ((TRect{30, 40, 40, 50}), Fills()[0].rect);
  EXPECT_EQ((TRect{30, 40, 34, 44}), Fills()[1].rect);

  entity->SetHotSpotActive(false);
  entity->DrawHotSpot();
  entity->SetVisible(false);
  entity->DrawCollisionRect();
  EXPECT_EQ(2u, Fills().size());
}

TEST(DebugFillPixels, TheFilledPixelsTakeTheDebugColour) {
  GTEST_SKIP() << "the renderer is still a recording stand-in (engine/render/render_standin.h): no pixels to read";
}

}  // namespace

#elif __has_include("engine/render/tests/gl/gl_test_support.h")
#include "engine/render/tests/gl/gl_test_support.h"

namespace {

class DebugFillPixels : public GlTest {
 protected:
  void SetUp() override {
    ResetEntityLayer();
    GlTest::SetUp();
  }
  void TearDown() override {
    GlTest::TearDown();
    ResetEntityLayer();
  }
};

TEST_F(DebugFillPixels, TheFilledPixelsTakeTheDebugColour) {
  FakePlatform platform;
  platform.next_random = 0x12345640u;  // red 0x40, green 0x41, blue 0x42, over 256
  const auto rect = KVRect::Create(100.7f, 50.2f, 20.5f, 10.9f);  // fills (100, 50) to (121, 61)
  Background(TVec4(0, 0, 0, 1));
  const uint32_t background = Pixel(300, 300);
  rect->Draw();
  const TVec4 c = rect->GetDebugColour();
  auto byte = [](float v) { return static_cast<uint32_t>(v * 255.0f + 0.5f); };
  const uint32_t colour = 0xFF000000u | (byte(c.x) << 16) | (byte(c.y) << 8) | byte(c.z);
  for (const auto& [x, y] : {std::pair{100, 50}, std::pair{120, 60}, std::pair{110, 55}}) {
    EXPECT_TRUE(Near(colour, Pixel(x, y))) << x << ", " << y;
  }
  for (const auto& [x, y] : {std::pair{99, 50}, std::pair{100, 49}, std::pair{121, 55}, std::pair{110, 61}}) {
    EXPECT_TRUE(Near(background, Pixel(x, y))) << x << ", " << y;
  }
}

}  // namespace

#else
#error "the debug fill test needs the renderer's stand-in or its OpenGL test fixture"
#endif
