// The debug fill of a collision rectangle: its truncated corners in its
// debug colour. Pixels are read back from the display on OpenGL (xvfb-run
// with Mesa).
#include <limits>

#include "engine/foundation/tests/fake_platform.h"
#include "engine/render/tests/gl/gl_test_support.h"
#include "entity/collision_rect.h"
#include "entity/tests/support/entity_test_support.h"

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
  // The back buffer's colour for a debug colour.
  static uint32_t Opaque(const TVec4& c) {
    auto byte = [](float v) { return static_cast<uint32_t>(v * 255.0f + 0.5f); };
    return 0xFF000000u | (byte(c.x) << 16) | (byte(c.y) << 8) | byte(c.z);
  }
  void ExpectPixels(uint32_t colour, std::initializer_list<std::pair<int, int>> points) {
    for (const auto& [x, y] : points) EXPECT_TRUE(Near(colour, Pixel(x, y))) << x << ", " << y;
  }

  FakePlatform platform_;
};

TEST_F(DebugFillPixels, TheFilledPixelsTakeTheDebugColour) {
  platform_.next_random = 0x12345640u;  // red 0x40, green 0x41, blue 0x42, over 256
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

// Corners far off the screen, or not numbers, fill what they cover of it and
// nothing else.
TEST_F(DebugFillPixels, CornersOutsideTheScreenOrNotNumbersAreSafe) {
  const float big = 3e9f;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Background(TVec4(0, 0, 0, 1));
  const uint32_t background = Pixel(300, 300);
  KVRect::Create(-10.5f, -20.5f, 5.0f, 5.0f)->Draw();  // truncated toward zero: off the screen
  KVRect::Create(nan, 5, 10, 10)->Draw();               // no width
  ExpectPixels(background, {{0, 0}, {0, 5}, {5, 10}, {799, 599}});

  platform_.next_random = 0x12345640u;  // a colour far from the background
  const auto everything = KVRect::Create(-big, -big, 2 * big, 2 * big);
  everything->Draw();
  ExpectPixels(Opaque(everything->GetDebugColour()), {{0, 0}, {300, 300}, {799, 599}});
}

TEST_F(DebugFillPixels, EntitiesDrawTheirShapesOnlyWhenVisibleAndActive) {
  Background(TVec4(0, 0, 0, 1));
  const uint32_t background = Pixel(300, 300);
  const auto entity = TestEntity::Create("entity");
  entity->DrawCollisionRect();
  entity->DrawHotSpot();  // no shapes
  ExpectPixels(background, {{30, 40}, {35, 45}});

  platform_.next_random = 0x40u;  // two colours far from the background and each other
  const auto collision = KVRect::Create(0, 0, 10, 10);
  platform_.next_random = 0xC0u;
  const auto hot_spot = KVRect::Create(0, 0, 4, 4);
  entity->SetCollisionRect(collision);
  entity->SetHotSpot(hot_spot);
  entity->SetPosition(TVec2(30, 40));
  entity->SetHotSpotActive(false);
  entity->DrawHotSpot();
  entity->SetVisible(false);
  entity->DrawCollisionRect();
  ExpectPixels(background, {{30, 40}, {35, 45}});

  entity->SetVisible(true);
  entity->SetHotSpotActive(true);
  entity->DrawCollisionRect();
  entity->DrawHotSpot();  // drawn over the collision rectangle
  ExpectPixels(Opaque(collision->GetDebugColour()), {{39, 49}, {35, 45}});
  ExpectPixels(Opaque(hot_spot->GetDebugColour()), {{30, 40}, {33, 43}});
  ExpectPixels(background, {{29, 40}, {40, 50}});
}

}  // namespace
