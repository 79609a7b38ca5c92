/*
 * Draws single board frames on a fake device and examines the draw calls it recorded and the
 * renderer state left behind. DrawFrame brackets the board's Draw with the renderer's begin and
 * end calls, returns that frame's draws, and keeps the blend mode, texture addressing and view
 * transform for the test to check. Tests prepare the picture cache before opening the board when
 * they need pictures to be absent.
 */
#include <gtest/gtest.h>

#include "engine/platform/dx_types.h"
#include "engine/render/dx_texture_data.h"
#include "engine/render/texture.h"
#include "engine/render/sprite.h"
#include "game/base/asset_cache.h"
#include "game/board/iso_sprite.h"
#include "game/board/real_estate_tileset.h"
#include "game/board/spaces_tileset.h"
#include "game/board/tests/support/board_test_support.h"
#include "game/rules/real_estate_map.h"

namespace {

constexpr uint32_t kTriangleList = 4;

// Counts how often it is drawn.
class CountedSprite : public IsoSprite {
 public:
  using IsoSprite::IsoSprite;
  // The base is not called, so a counted sprite sends nothing to the device.
  void Draw(const TDrawParams&, int32_t) override { ++draws; }
  int draws = 0;
};

class BoardDraw : public ::testing::Test {
 protected:
  // The device's draws of one board frame.
  std::vector<FakeDraw> DrawFrame() {
    auto device = fixture_->Display().platform.dx.device();
    EXPECT_TRUE(device);
    // The ASSERT macros need a void function, so the early return is written out to avoid using a
    // null device.
    if (!device) return {};
    TRenderer* renderer = TRenderer::Instance();
    EXPECT_TRUE(renderer->BeginDraw(false));
    EXPECT_TRUE(renderer->Begin2d());
    // The device's list also holds earlier draws; only those added from here on belong to this
    // frame.
    const size_t before = device->draws.size();
    fixture_->Board().Draw();
    std::vector<FakeDraw> draws(device->draws.begin() + static_cast<std::ptrdiff_t>(before), device->draws.end());
    // The states are read before End2d, so they are what the board's Draw left, not what ending
    // the pass restores.
    blend_after_ = fixture_->Display().Handler()->Data().blend_mode;
    address_after_ = device->StageState(D3DTSS_ADDRESSU);
    TMat4 view;
    renderer->GetViewTransform(&view);
    view_after_ = view;
    renderer->End2d();
    renderer->EndDraw(false);
    return draws;
  }
  std::unique_ptr<BoardFixture> fixture_ = std::make_unique<BoardFixture>();
  int32_t blend_after_ = -1;
  uint32_t address_after_ = 0;
  TMat4 view_after_;
};

TEST_F(BoardDraw, ElevenTriangleListsAtMostAndTheRenderersStatesAfter) {
  fixture_->OpenAsGameScreen();
  // The overlay and the glow are set up so that their lists are part of the count.
  fixture_->Board().GetRealEstateTileset()->CreateOverlay(RealEstateMap::GetDistrictCells(3));
  fixture_->Board().GetSpacesTileset()->SetGlowColour(5, 0x40FFFFFFu);
  const std::vector<FakeDraw> draws = DrawFrame();
  int lists = 0;
  for (const FakeDraw& draw : draws) lists += draw.type == kTriangleList ? 1 : 0;
  EXPECT_EQ(lists, 11);
  // Sprites keep the renderer's blend mode: the glow's must not leak.
  EXPECT_EQ(blend_after_, kBlendAlpha);
  EXPECT_EQ(address_after_, D3DTADDRESS_CLAMP);
  // The camera is undone.
  EXPECT_FLOAT_EQ(view_after_.row[0].x, 1);
  // The opening camera has a zoom of 0.2123 and a vertical pan of 84.9257, so 1 and 0 here show
  // that it is no longer in the view transform.
  EXPECT_FLOAT_EQ(view_after_.row[3].y, 0);
}

TEST_F(BoardDraw, APictureMissingFromTheCacheSkipsItsLists) {
  // Null entries stand in for the two pictures before the screen opens. No overlay is made in this
  // test, so its count cannot be compared directly with the eleven above.
  AssetCache::Instance().AddImage("board/ds_01", nullptr);
  AssetCache::Instance().AddImage("board/city_center", nullptr);
  fixture_->OpenAsGameScreen();
  fixture_->Board().GetSpacesTileset()->SetGlowColour(5, 0x40FFFFFFu);
  int lists = 0;
  for (const FakeDraw& draw : DrawFrame()) lists += draw.type == kTriangleList ? 1 : 0;
  EXPECT_EQ(lists, 8);
}

// A glow is added: at alpha 0 it would change no pixel, so only the spaces
// that glow are drawn, each its six vertices, and none when none glows.
TEST_F(BoardDraw, OnlyTheSpacesThatGlowAreDrawn) {
  fixture_->OpenAsGameScreen();
  SpacesTileset* ring = fixture_->Board().GetSpacesTileset();
  const std::shared_ptr<TTexture> glow = AssetCache::Instance().GetImage("board/ico_glown");
  ASSERT_TRUE(glow && glow->GetData() && glow->GetData()->AsDxData());
  // The glow's draws are recognised by their texture surface, as the draw records carry no other
  // name.
  const std::shared_ptr<IDxSurface> glow_surface = glow->GetData()->AsDxData()->Surface();
  auto glow_vertices = [&] {
    uint32_t count = 0;
    for (const FakeDraw& draw : DrawFrame()) {
      if (draw.type == kTriangleList && draw.texture && draw.texture == glow_surface) count += draw.vertex_count;
    }
    return count;
  };
  EXPECT_EQ(glow_vertices(), 0u);
  // Alpha is the top byte, and 1 is the smallest value that glows. Positions 7 and 31 lie in
  // different halves of the ring, and give 2 * 6 = 12 vertices.
  ring->SetGlowColour(7, 0x01FFFFFFu);
  ring->SetGlowColour(31, 0xFF808080u);
  EXPECT_EQ(glow_vertices(), 12u);
  // The colour stays white and only alpha drops to 0, which must be enough to leave the space out.
  ring->SetGlowColour(7, 0x00FFFFFFu);
  EXPECT_EQ(glow_vertices(), 6u);
}

TEST_F(BoardDraw, WithoutAnyPictureNothingIsDrawnAndNothingFails) {
  AssetCache::Instance().Clear();
  fixture_->OpenAsGameScreen();
  // A mover and a floating sprite are added so that their drawing, too, is tried without pictures.
  fixture_->Board().AddMover(0, 0);
  fixture_->Board().PlaceMover(0, 3);
  fixture_->Board().AddFloatingSprite(TSprite::Create(0));
  EXPECT_TRUE(DrawFrame().empty());
  EXPECT_EQ(blend_after_, kBlendAlpha);
}

// The ring is drawn in two passes split at key 59, the diagonal through the
// corners 10 and 30: a sprite on it, and one on each side, are drawn once.
TEST_F(BoardDraw, EveryRingSpriteIsDrawnOnceAcrossTheTwoPasses) {
  fixture_->OpenAsGameScreen();
  IsoGrid& ring = fixture_->Board().GetSpaceGrid();
  std::vector<std::shared_ptr<CountedSprite>> sprites;
  // The key is x + y: exactly 59, just above it, just below it, then 4 and 110 far to either side.
  for (TVec2 cell : {TVec2(30, 29), TVec2(30, 29.0001f), TVec2(30, 28.999f), TVec2(2, 2), TVec2(55, 55)}) {
    sprites.push_back(std::make_shared<CountedSprite>(&ring, "counted"));
    ring.InsertSprite(sprites.back());
    // The cell is set after the insertion, so the key changes while the sprite is already in the
    // grid.
    sprites.back()->SetCell(cell);
  }
  EXPECT_FLOAT_EQ(sprites[0]->GetDepthKey(), BoardView::kRingSplitKey);
  DrawFrame();
  // A count of 0 would mean the sprite fell between the passes, and 2 that both drew it.
  for (const auto& sprite : sprites) EXPECT_EQ(sprite->draws, 1) << sprite->GetDepthKey();
}

}  // namespace
