/*
 * Checks how the board view sets up movers, railroad icons and environment pieces, reading the
 * results back through its getters. The fixture opens the board as the game screen before each
 * test, and a mover is added for a player before it is placed at a position. Cells, names and draw
 * settings are read from the sprites; the grids' depth maps tell whether a sprite is really held
 * there, and how often.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/board/board_mover.h"
#include "game/board/iso_sprite.h"
#include "game/board/tests/support/board_test_support.h"

namespace {

class BoardMovers : public ::testing::Test {
 protected:
  void SetUp() override { fixture_.OpenAsGameScreen(); }
  BoardView& Board() { return fixture_.Board(); }
  // Compares pointers over the whole depth map: 0 means the sprite is off the grid, 1 that it is
  // held once, and 2 that a move left an entry under its old key.
  size_t SpriteCount(const IsoSprite* sprite) {
    size_t count = 0;
    for (const auto& [key, held] : Board().GetSpaceGrid().GetDepthMap()) count += held.get() == sprite ? 1 : 0;
    return count;
  }
  BoardFixture fixture_;
};

TEST_F(BoardMovers, AnimationNamesByKindAndSide) {
  struct Case {
    int position;
    int kind;
    const char* name;
  };
  // Both ends of each side are tried, such as 0 and 9 for North. Kinds 0 and 7 give the bare side
  // name without a prefix.
  const Case cases[] = {{0, 1, "IdleNorth"},  {9, 2, "MoveNorth"}, {10, 3, "HappyEast"}, {19, 4, "SadEast"},
                        {20, 0, "South"},     {29, 7, "South"},    {30, 1, "IdleWest"},  {39, 2, "MoveWest"}};
  for (const Case& c : cases) EXPECT_STREQ(BoardView::MoverAnimationName(c.position, c.kind).CStr(), c.name);
  EXPECT_STREQ(BoardMover::AnimationName(0).CStr(), "characters/movers/mover_dog");
  EXPECT_STREQ(BoardMover::AnimationName(5).CStr(), "characters/movers/mover_helm");
  EXPECT_TRUE(BoardMover::AnimationName(6).IsEmpty());
  EXPECT_TRUE(BoardMover::AnimationName(-1).IsEmpty());
}

TEST_F(BoardMovers, TokensPlacedOnEverySideStandOnTheirCells) {
  for (int token = 0; token < 6; ++token) {
    // Tokens 4 and 5 wrap round to players 0 and 1, who already have movers, so the loop also
    // covers replacing one.
    const int player = token % 4;
    Board().AddMover(player, token);
    for (int position : {0, 9, 10, 30}) {
      Board().PlaceMover(player, position);
      const BoardMover* mover = Board().GetMover(player);
      EXPECT_EQ(mover->GetSprite()->GetCell(), Board().GetMoverCell(player, position));
      EXPECT_EQ(mover->GetLargeSprite()->GetCell(), Board().GetMoverCell(player, position));
      EXPECT_EQ(SpriteCount(mover->GetSprite().get()), 1u);
    }
  }
  // A mover made again leaves no sprite of the old one behind.
  // Each space also holds its banner and arrow.
  EXPECT_EQ(Board().GetSpaceGrid().GetDepthMap().size(), 2u * 4 + BoardView::kRailroadIconCount + 2u * kBoardSpaceCount);
  Board().AddMover(9, 0);
  Board().PlaceMover(0, 40);
  EXPECT_EQ(Board().GetMover(4), nullptr);
  EXPECT_EQ(Board().GetMover(-1), nullptr);
}

TEST_F(BoardMovers, ARemovedMoverStaysOffTheBoard) {
  Board().AddMover(2, 3);
  Board().PlaceMover(2, 5);
  Board().RemoveMover(2);
  // Resizing, placing and animating could each bring a sprite back, so all three run before the
  // counts. The mover object itself outlives its removal.
  Board().SetMoversLarge(true);
  Board().PlaceMover(2, 7);
  Board().PlayMoverAnimation(2, 7, 1);
  const BoardMover* mover = Board().GetMover(2);
  EXPECT_EQ(SpriteCount(mover->GetSprite().get()), 0u);
  EXPECT_EQ(SpriteCount(mover->GetLargeSprite().get()), 0u);
  EXPECT_TRUE(mover->IsInitialised());
}

TEST_F(BoardMovers, RailroadIconsBesideEachSideAndANinthIgnored) {
  struct Case {
    int position;
    TVec2 cell;
    float offset_x;
    bool mirrored;
  };
  // Cells advance five per position along a side: position 1 is at (5, 9), so position 3 is at (5,
  // 9 + 2 * 5) = (5, 19). The sides starting at 0 and 20 shift the icon by 10 and mirror it; the
  // other two shift it by -10.
  const Case cases[] = {{1, {5, 9}, 10, true},     {11, {9, 52}, -10, false}, {21, {52, 49}, 10, true},
                        {39, {9, 5}, -10, false},  {3, {5, 19}, 10, true},    {14, {24, 52}, -10, false},
                        {26, {52, 24}, 10, true},  {31, {49, 5}, -10, false}};
  Board().AddRailroadIcon(10);  // no district space: no icon
  for (const Case& c : cases) Board().AddRailroadIcon(c.position);
  // Eight icons are out by now, so the counter must stay at 8.
  Board().AddRailroadIcon(5);
  ASSERT_EQ(Board().GetNextRailroadIcon(), 8);
  for (size_t i = 0; i < 8; ++i) {
    const auto& icon = Board().GetRailroadIcons()[i];
    EXPECT_EQ(icon->GetCell(), cases[i].cell) << i;
    EXPECT_FLOAT_EQ(icon->GetScreenOffset().x, cases[i].offset_x) << i;
    EXPECT_FLOAT_EQ(icon->GetScreenOffset().y, -60) << i;
    EXPECT_EQ((icon->GetDrawParams().flags & kDrawFlipHorizontal) != 0, cases[i].mirrored) << i;
    EXPECT_TRUE(icon->IsVisible());
    EXPECT_STREQ(icon->GetName().CStr(), ("railroad" + std::to_string(i)).c_str());
  }
}

TEST_F(BoardMovers, EnvironmentPiecesWithTheirSortSettings) {
  const auto& pieces = Board().GetEnvironment();
  ASSERT_EQ(pieces.size(), 24u);
  EXPECT_STREQ(pieces[0]->GetName().CStr(), "Env00");
  EXPECT_FLOAT_EQ(pieces[0]->GetDepthKey(), 10 + 0.05f - 0.5f);  // mode 1 at (5, 5)
  EXPECT_STREQ(pieces[6]->GetName().CStr(), "Env06");
  EXPECT_FLOAT_EQ(pieces[6]->GetDepthKey(), 23);
  EXPECT_STREQ(pieces[14]->GetName().CStr(), "Env16");
  EXPECT_FLOAT_EQ(pieces[14]->GetDepthKey(), 24 - 0.7f);
  EXPECT_STREQ(pieces[21]->GetName().CStr(), "Env21");
  EXPECT_FLOAT_EQ(pieces[21]->GetDepthKey(), 19.2f);
  // The set keeps one copy of each pointer, so equal sizes mean that no sprite has two entries in
  // the map.
  std::set<const IsoSprite*> distinct;
  for (const auto& [key, sprite] : Board().GetDistrictGrid().GetDepthMap()) distinct.insert(sprite.get());
  EXPECT_EQ(distinct.size(), Board().GetDistrictGrid().GetDepthMap().size());
}

}  // namespace
