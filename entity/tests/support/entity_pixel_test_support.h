#pragma once
// Entity pixel tests: the OpenGL display of the render tests, a platform and
// an asset manager, the entity fixtures registered, and one frame drawn on
// black around an entity.
#include "engine/foundation/asset_manager.h"
#include "engine/foundation/tests/fake_platform.h"
#include "engine/render/tests/gl/gl_test_support.h"
#include "entity/custom_entity_2d.h"
#include "entity/tests/support/entity_fixtures.h"
#include "entity/tests/support/entity_test_support.h"

// The colours of the fixture images (tools/assetgen/fixtures_entity.cpp) as
// the back buffer shows them.
inline constexpr uint32_t kPanelPixel = 0xFFE0C040u;
inline constexpr uint32_t kButtonUpPixel = 0xFFC00000u;
inline constexpr uint32_t kButtonDownPixel = 0xFF00C000u;
inline constexpr uint32_t kButtonOverPixel = 0xFF0000C0u;
inline constexpr uint32_t kBlackPixel = 0xFF000000u;

class EntityPixelTest : public GlTest {
 protected:
  void SetUp() override {
    ResetEntityLayer();
    GlTest::SetUp();
    if (IsSkipped()) return;
    RegisterEntityFixtures();
  }
  void TearDown() override {
    GlTest::TearDown();
    ResetEntityLayer();
    ClearVirtualFiles();
  }
  void DrawFrame(const std::shared_ptr<KVEntity>& entity) {
    Background(TVec4(0, 0, 0, 1));
    ASSERT_TRUE(Renderer()->BeginDraw(false));
    Renderer()->Begin2d();
    entity->Draw(CustomEntity2D::NeutralParams());
    Renderer()->End2d();
    Renderer()->EndDraw(false);
  }

  // The pixels in the box that are not black, sampling every other pixel.
  int LitPixels(int x0, int y0, int x1, int y1) {
    int lit = 0;
    for (int y = y0; y < y1; y += 2) {
      for (int x = x0; x < x1; x += 2) lit += (Pixel(x, y) & 0xFFFFFF) != 0;
    }
    return lit;
  }

  FakePlatform platform_;
  TAssetManager assets_;
};
