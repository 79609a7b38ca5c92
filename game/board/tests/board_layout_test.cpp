/*
 * Initialises the board with and without a layout table and checks what it creates. A table adds
 * pictures as children of the background sprite; the railroad icons, the environment and the
 * district grid's tileset are set up even without one.
 */
#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "engine/windows/tests/support/windows_test_support.h"
#include "game/board/iso_sprite.h"
#include "game/board/real_estate_tileset.h"
#include "game/board/tests/support/board_test_support.h"

namespace {

TEST(BoardLayout, CachedPicturesPlacedByTheirTopLeftCornerOthersSkipped) {
  BoardFixture fixture;
  // The size matters: sprites are placed by their centre, so half of 64 by 32 is added to each
  // corner.
  AssetCache::Instance().AddImage("board/city_park01", TTexture::CreateRenderTarget(64, 32, true));
  TableMaker tables;
  TLuaTable* layout = tables.Make(
      "{ {image = 'board/city_park01', name = 'park', x = 10, y = 20},"
      "  {image = 'board/not_cached', x = 5, y = 5},"
      "  {name = 'no image'},"
      "  {image = 'board/city_park01'} }");
  fixture.Board().Init(layout);
  const TSpritePtr& background = fixture.Board().GetBackground();
  ASSERT_TRUE(background);
  EXPECT_FLOAT_EQ(background->GetDrawParams().matrix.row[2].x, 60);
  EXPECT_FLOAT_EQ(background->GetDrawParams().matrix.row[2].y, 110);
  // Of the four entries, the one with an uncached picture and the one with no picture are skipped.
  ASSERT_EQ(background->GetChildren().size(), 2u);
  const TMat3& first = background->GetChildren()[0]->GetDrawParams().matrix;
  // 10 + 32 = 42 across, 20 + 16 = 36 down.
  EXPECT_FLOAT_EQ(first.row[2].x, 42);
  EXPECT_FLOAT_EQ(first.row[2].y, 36);
  const TMat3& second = background->GetChildren()[1]->GetDrawParams().matrix;
  // This entry gives no x or y; both count as 0, leaving just the half size.
  EXPECT_FLOAT_EQ(second.row[2].x, 32);
  EXPECT_FLOAT_EQ(second.row[2].y, 16);
}

TEST(BoardLayout, WithoutATableNoBackgroundPicturesButEverythingElse) {
  BoardFixture fixture;
  fixture.Board().Init(nullptr);
  EXPECT_TRUE(fixture.Board().GetBackground()->GetChildren().empty());
  ASSERT_EQ(fixture.Board().GetRailroadIcons().size(), 8u);
  // The icons exist after Init but start hidden.
  for (const auto& icon : fixture.Board().GetRailroadIcons()) EXPECT_FALSE(icon->IsVisible());
  EXPECT_EQ(fixture.Board().GetEnvironment().size(), 24u);
  EXPECT_EQ(fixture.Board().GetDistrictGrid().GetTileset(),
            static_cast<Tileset*>(fixture.Board().GetRealEstateTileset()));
}

}  // namespace
