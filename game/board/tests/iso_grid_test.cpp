/*
 * Checks an isometric grid's coordinate maths, its depth ordering and what links it to its
 * sprites. The fixture's sprites append their names to one shared list when drawn, so a test sets
 * cells, layers or bias, calls Draw and reads the paint order back as strings. Other tests read
 * the keys and the depth map directly. Larger keys lie farther away and are drawn first, and a
 * setter can move a sprite by re-keying it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/board/iso_grid.h"
#include "game/board/iso_sprite.h"

namespace {

// Writes its name into a shared list when drawn.
class DrawOrderSprite : public IsoSprite {
 public:
  DrawOrderSprite(IsoGrid* grid, const char* name, std::vector<std::string>* drawn)
      : IsoSprite(grid, name), drawn_(drawn) {}
  // A hidden sprite records nothing, so a missing name does not tell whether the grid skipped the
  // sprite or called it.
  void Draw(const TDrawParams&, int32_t) override {
    if (IsVisible()) drawn_->push_back(GetName().CStr());
  }

 private:
  std::vector<std::string>* drawn_;
};

class IsoGridTest : public ::testing::Test {
 protected:
  // Inserts before setting anything, so each setter runs on a sprite the grid already holds and
  // exercises re-keying. Equal keys still rank in the order of the Add calls, since one call
  // finishes its setters before the next begins.
  std::shared_ptr<DrawOrderSprite> Add(const char* name, TVec2 cell, int layer = 0, int mode = 0) {
    auto sprite = std::make_shared<DrawOrderSprite>(&grid_, name, &drawn_);
    grid_.InsertSprite(sprite);
    sprite->SetCell(cell);
    sprite->SetLayerInGrid(layer);
    sprite->SetSortMode(mode);
    return sprite;
  }
  IsoGrid grid_{TVec2(1843, 1676), TVec2(2700, 1350), 25, 25, IsoGrid::kAnchorBottom};
  std::vector<std::string> drawn_;
};

TEST(IsoGridGeometry, AnchorsAxesAndCells) {
  struct Case {
    int anchor;
    TVec2 origin;
  };
  // With a size of 100 by 50, the anchors shift the origin from the given point by (0, 0), (50,
  // -25), (0, -50) and (-50, -25).
  const Case cases[] = {{0, {100, 200}}, {1, {150, 175}}, {2, {100, 150}}, {3, {50, 175}}};
  for (const Case& c : cases) {
    IsoGrid grid(TVec2(100, 200), TVec2(100, 50), 10, 5, c.anchor);
    EXPECT_FLOAT_EQ(grid.GetOrigin().x, c.origin.x) << c.anchor;
    EXPECT_FLOAT_EQ(grid.GetOrigin().y, c.origin.y) << c.anchor;
    // Half the width over the first count is 100 / 2 / 10 = 5, and half the height over the second
    // is 50 / 2 / 5 = 5. Both axes climb the screen, hence the negative y.
    EXPECT_FLOAT_EQ(grid.GetAxisU().x, 5);
    EXPECT_FLOAT_EQ(grid.GetAxisU().y, -5);
    EXPECT_FLOAT_EQ(grid.GetAxisV().x, -5);
    EXPECT_FLOAT_EQ(grid.GetAxisV().y, -5);
  }
  // The district grid: (25, 0) is the right vertex, (25, 25) the top.
  IsoGrid city(TVec2(1843, 1676), TVec2(2700, 1350), 25, 25, 0);
  EXPECT_FLOAT_EQ(city.CellToWorld(TVec2(25, 0)).x, 1843 + 1350);
  EXPECT_FLOAT_EQ(city.CellToWorld(TVec2(25, 25)).y, 1676 - 1350);
  int depth = 0;
  const TVec2 offset = city.CellToOffset(TVec2(2.5f, 1), &depth);
  EXPECT_FLOAT_EQ(offset.x, 2.5f * 54 - 54);
  EXPECT_EQ(depth, 48);  // 52 - 3.5, truncated
}

TEST(IsoGridGeometry, WorldToCellRoundTripsAndRoundsDown) {
  IsoGrid grid(TVec2(1842, 1885), TVec2(3540, 1770), 59, 59, 0);
  for (int x = 0; x < 59; x += 7) {
    for (int y = 0; y < 59; y += 5) {
      const GridCell cell = grid.WorldToCell(grid.CellToWorld(TVec2(x + 0.5f, y + 0.5f)));
      EXPECT_EQ(cell, (GridCell{x, y}));
    }
  }
  // Outside the 0 edges is off the grid, however near.
  EXPECT_EQ(grid.WorldToCell(grid.CellToWorld(TVec2(-0.5f, 3.5f))), (GridCell{-1, 3}));
  // Truncating -0.1 would give 0, a cell on the grid, so the conversion has to floor.
  EXPECT_EQ(grid.WorldToCell(grid.CellToWorld(TVec2(3.5f, -0.1f))), (GridCell{3, -1}));
  EXPECT_EQ(grid.WorldToCell(grid.CellToWorld(TVec2(-1.5f, 3.5f))).x, -2);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // The last two points are finite, but their cells would not fit an integer, and C++ leaves such
  // a conversion undefined.
  for (TVec2 bad : {TVec2(nan, 0), TVec2(0, inf), TVec2(1e30f, 0), TVec2(-1e30f, 5)}) {
    EXPECT_EQ(grid.WorldToCell(bad), (GridCell{kOffGridCell, kOffGridCell}));
  }
}

TEST_F(IsoGridTest, KeysFollowCellLayerBiasAndSortMode) {
  auto plain = Add("plain", TVec2(3, 4));
  EXPECT_FLOAT_EQ(plain->GetDepthKey(), 7);
  auto layered = Add("layered", TVec2(3, 4), 1);
  EXPECT_FLOAT_EQ(layered->GetDepthKey(), 7.001f);
  // Cell (3, 4) sums to 7. Mode 1 adds a hundredth of y, mode 2 a hundredth of x and mode 3
  // neither; all three subtract 0.5, which draws them after a plain sprite on the same cell.
  EXPECT_FLOAT_EQ(Add("mode1", TVec2(3, 4), 0, 1)->GetDepthKey(), 7 + 0.04f - 0.5f);
  EXPECT_FLOAT_EQ(Add("mode2", TVec2(3, 4), 0, 2)->GetDepthKey(), 7 + 0.03f - 0.5f);
  EXPECT_FLOAT_EQ(Add("mode3", TVec2(3, 4), 0, 3)->GetDepthKey(), 6.5f);
  plain->SetDepthBias(-0.7f);
  EXPECT_FLOAT_EQ(plain->GetDepthKey(), 6.3f);
  // Every setter re-keyed in place: one entry per sprite.
  EXPECT_EQ(grid_.GetDepthMap().size(), 5u);
}

TEST_F(IsoGridTest, FarFirstAndOfEqualKeysTheLastInsertedFirst) {
  Add("near", TVec2(1, 1));
  Add("first", TVec2(5, 5));
  Add("second", TVec2(4, 6));
  Add("far", TVec2(10, 10));
  auto hidden = Add("hidden", TVec2(7, 7));
  hidden->SetVisible(false);
  grid_.Draw();
  // Keys are 20 for far, 10 for both first and second, and 2 for near.
  EXPECT_EQ(drawn_, (std::vector<std::string>{"far", "second", "first", "near"}));
  EXPECT_FLOAT_EQ(hidden->GetDepthKey(), 14);  // still held and keyed
  EXPECT_EQ(grid_.GetDepthMap().size(), 5u);
}

// Many re-keys between two draws: each sprite drawn where its last re-key
// puts it, and of equal keys the one re-keyed last first, as if every
// re-key had moved it at once; removing a sprite re-keyed meanwhile leaves
// none behind.
TEST_F(IsoGridTest, ReKeysBetweenDrawsOrderByTheLastOne) {
  auto a = Add("a", TVec2(1, 1));
  auto b = Add("b", TVec2(2, 2));
  auto c = Add("c", TVec2(3, 3));
  auto gone = Add("gone", TVec2(4, 4));
  c->SetCell(TVec2(9, 9));
  a->SetCell(TVec2(2, 2));
  b->SetCell(TVec2(1, 3));  // key 4 again: now after a
  c->SetCell(TVec2(2, 2));
  a->SetCell(TVec2(0, 4));  // key 4 again: now after c
  gone->SetCell(TVec2(0, 0));
  grid_.RemoveSprite(gone.get());
  gone->SetCell(TVec2(1, 1));
  grid_.Draw();
  // All three end on key 4, last re-keyed in the order b, c, a, and drawing takes that order
  // backwards.
  EXPECT_EQ(drawn_, (std::vector<std::string>{"a", "c", "b"}));
  EXPECT_EQ(grid_.GetDepthMap().size(), 3u);
  EXPECT_FALSE(gone->IsOnGrid());
  drawn_.clear();
  b->SetLayerInGrid(0);  // the same key, b not last: b moves to the end
  grid_.Draw();
  EXPECT_EQ(drawn_, (std::vector<std::string>{"b", "a", "c"}));
}

TEST_F(IsoGridTest, DrawRangeIncludesBothBounds) {
  Add("below", TVec2(2, 2.9f));
  Add("low", TVec2(2, 3));
  Add("mid", TVec2(3, 3));
  Add("high", TVec2(4, 4));
  Add("above", TVec2(4, 4.1f));
  // The keys are 4.9, 5, 6, 8 and 8.1, so low and high sit exactly on the bounds.
  grid_.DrawRange(5, 8);
  EXPECT_EQ(drawn_, (std::vector<std::string>{"high", "mid", "low"}));
}

TEST_F(IsoGridTest, InsertingTwiceUnderTheSameKeyAddsNothing) {
  auto sprite = Add("once", TVec2(2, 2));
  grid_.InsertSprite(sprite);
  grid_.InsertSprite(sprite);
  EXPECT_EQ(grid_.GetDepthMap().size(), 1u);
}

TEST_F(IsoGridTest, ValuesThatAreNotFiniteLeaveTheSpriteWhereItWas) {
  auto sprite = Add("s", TVec2(2, 3));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  sprite->SetCell(TVec2(nan, 1));
  sprite->SetDepthBias(std::numeric_limits<float>::infinity());
  sprite->SetScreenOffset(TVec2(0, nan));
  // Each coordinate fits a float but 6e38 does not, so checking the cell alone would let an
  // infinite key through.
  sprite->SetCell(TVec2(3e38f, 3e38f));  // the sum overflows
  EXPECT_EQ(grid_.GetDepthMap().size(), 1u);
  for (const auto& [key, held] : grid_.GetDepthMap()) EXPECT_TRUE(std::isfinite(key));
  EXPECT_FLOAT_EQ(grid_.GetDepthMap().begin()->first, 5);
}

TEST_F(IsoGridTest, ASpriteTakenOffIsReKeyedButNotPutBack) {
  auto sprite = Add("gone", TVec2(2, 3));
  grid_.RemoveSprite(sprite.get());
  EXPECT_FALSE(sprite->IsOnGrid());
  sprite->SetCell(TVec2(6, 6));
  EXPECT_FLOAT_EQ(sprite->GetDepthKey(), 12);
  EXPECT_TRUE(grid_.GetDepthMap().empty());
  grid_.RemoveSprite(sprite.get());  // nothing to remove
}

TEST(IsoGridLife, SpritesOutlivingTheGridIgnoreSetters) {
  std::shared_ptr<IsoSprite> held;
  {
    IsoGrid grid(TVec2(0, 0), TVec2(100, 50), 10, 10, 0);
    held = IsoSprite::Create(&grid, "held");
    held->SetCell(TVec2(1, 1));
  }
  // The grid's end must clear the sprite's pointer to it, or the setters below would reach into a
  // destroyed object.
  EXPECT_EQ(held->GetGrid(), nullptr);
  held->SetCell(TVec2(5, 5));
  held->SetLayerInGrid(2);
  held->SetSortMode(1);
  EXPECT_FALSE(held->HitTest(TVec2(0, 0)));
  // Without a grid SetCell is dropped whole, unlike on a sprite merely removed from a living grid,
  // whose key still changes.
  EXPECT_FLOAT_EQ(held->GetCell().x, 1);
}

TEST(IsoSpriteKind, FromGivesTheIsoSpriteOnlyForOne) {
  IsoGrid grid(TVec2(0, 0), TVec2(100, 50), 10, 10, 0);
  auto sprite = IsoSprite::Create(&grid, "s");
  EXPECT_EQ(IsoSprite::From(sprite.get()), sprite);
  EXPECT_STREQ(sprite->GetClassName(), "IsoSprite");
  auto plain = TSprite::Create(0);
  EXPECT_EQ(IsoSprite::From(plain.get()), nullptr);
  EXPECT_EQ(IsoSprite::From(nullptr), nullptr);
}

}  // namespace
