/*
 * Drives the board's zoom and pan and checks the resulting numbers, sounds and mover sprites. Most
 * tests first open the board as the game screen does, which leaves it at the minimum zoom; the
 * range test starts from a plain board at zoom 1. The played sounds pile up over a test, so each
 * expected list holds the whole history so far.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "game/board/board_mover.h"
#include "game/board/iso_sprite.h"
#include "game/board/tests/support/board_test_support.h"

namespace {

TEST(BoardCamera, TheGameScreensOpeningSequence) {
  BoardFixture fixture;
  fixture.OpenAsGameScreen();
  BoardView& board = fixture.Board();
  EXPECT_FLOAT_EQ(board.GetZoom(), 0.21231422f);
  EXPECT_NEAR(board.GetPan().x, 0, 1e-3);
  EXPECT_NEAR(board.GetPan().y, 84.9257f, 1e-3);
  // The step is the seventh root of maximum over minimum: (1 / 0.21231422)^(1/7) is about 1.2478,
  // and the zoom-out step is its reciprocal, 0.8014.
  EXPECT_NEAR(board.GetZoomInStep(), 1.2478f, 1e-4);
  EXPECT_NEAR(board.GetZoomOutStep(), 0.8014f, 1e-4);
  // The first zoom-out, still suppressed, played nothing.
  EXPECT_TRUE(PlayedBoardSounds().empty());
}

TEST(BoardCamera, SevenZoomInsReachTheMaximumAndTheEighthIsRefused) {
  BoardFixture fixture;
  fixture.OpenAsGameScreen();
  BoardView& board = fixture.Board();
  const TVec2 point(400, 300);
  for (int step = 0; step < 7; ++step) EXPECT_TRUE(board.ZoomIn(point, board.GetZoomInStep())) << step;
  EXPECT_FLOAT_EQ(board.GetZoom(), 1.0f);
  EXPECT_FALSE(board.ZoomIn(point, board.GetZoomInStep()));
  // Seven successful steps in a row play the sound once.
  EXPECT_EQ(PlayedBoardSounds(), std::vector<int>{BoardView::kZoomInSound});
  // The refused call forgot the sound: the next run plays it again.
  for (int step = 0; step < 3; ++step) board.ZoomOut(point, board.GetZoomOutStep());
  EXPECT_TRUE(board.ZoomIn(point, board.GetZoomInStep()));
  EXPECT_EQ(PlayedBoardSounds(), (std::vector<int>{50, 51, 50}));
}

TEST(BoardCamera, ZoomInKeepsThePointStillAndZoomOutClamps) {
  BoardFixture fixture;
  fixture.OpenAsGameScreen();
  BoardView& board = fixture.Board();
  const TVec2 point(250, 120);
  // Taken before the zoom, so that the same world point can be projected again afterwards.
  const TVec2 world = board.ScreenToWorld(point);
  board.ZoomIn(point, board.GetZoomInStep());
  const TVec2 again = board.WorldToScreen(world);
  EXPECT_NEAR(again.x, point.x, 1e-3);
  EXPECT_NEAR(again.y, point.y, 1e-3);
  // Out below the minimum snaps to it, then the world covers the view again.
  EXPECT_TRUE(board.ZoomOut(point, 0.01f));
  // 0.01 times the current zoom lies far below the minimum. The call still returns true because
  // the zoom changed; the next one starts at the minimum and is refused.
  EXPECT_FLOAT_EQ(board.GetZoom(), kGameMinimumZoom);
  EXPECT_FALSE(board.ZoomOut(point, 0.5f));
  EXPECT_NEAR(board.GetPan().x, 0, 1e-3);
  EXPECT_NEAR(board.GetPan().y, 84.9257f, 1e-3);
}

TEST(BoardCamera, ZoomStepsShowTheLargeOrNormalMovers) {
  BoardFixture fixture;
  fixture.OpenAsGameScreen();
  BoardView& board = fixture.Board();
  board.AddMover(0, 1);
  BoardMover* mover = board.GetMover(0);
  // One step in and one step out: after each, exactly one of the mover's two sprites is visible.
  board.ZoomIn(TVec2(400, 300), board.GetZoomInStep());
  EXPECT_TRUE(mover->GetLargeSprite()->IsVisible());
  EXPECT_FALSE(mover->GetSprite()->IsVisible());
  board.ZoomOut(TVec2(400, 300), board.GetZoomOutStep());
  EXPECT_FALSE(mover->GetLargeSprite()->IsVisible());
  EXPECT_TRUE(mover->GetSprite()->IsVisible());
}

TEST(BoardCamera, BadZoomRangesAndValuesKeepTheCamera) {
  BoardFixture fixture;
  BoardView& board = fixture.Board();
  // A good range first, so that a rejected one shows by leaving it unchanged. Three levels mean
  // two steps between 0.5 and 2, hence a step of sqrt(4) = 2.
  board.SetZoomRange(0.5f, 2.0f, 3);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Range {
    float minimum;
    float maximum;
    int levels;
  };
  // Too few levels, a minimum that is zero or negative, a maximum below the minimum, and NaN at
  // either end.
  for (const Range& r : {Range{0.1f, 1.0f, 1}, Range{0.1f, 1.0f, 0}, Range{0.0f, 1.0f, 4}, Range{-1.0f, 1.0f, 4},
                         Range{2.0f, 1.0f, 4}, Range{nan, 1.0f, 4}, Range{0.1f, nan, 4}}) {
    board.SetZoomRange(r.minimum, r.maximum, r.levels);
    EXPECT_FLOAT_EQ(board.GetMinimumZoom(), 0.5f);
    EXPECT_FLOAT_EQ(board.GetMaximumZoom(), 2.0f);
    EXPECT_FLOAT_EQ(board.GetZoomInStep(), 2.0f);
  }
  EXPECT_FALSE(board.ZoomIn(TVec2(nan, 0), 2));
  EXPECT_FALSE(board.ZoomOut(TVec2(0, 0), nan));
  board.Pan(TVec2(nan, 1));
  board.SetZoom(-1);
  // Still the starting zoom: neither the NaN arguments nor the negative zoom got through.
  EXPECT_FLOAT_EQ(board.GetZoom(), 1.0f);
  EXPECT_FLOAT_EQ(board.GetPan().x, 0);
}

}  // namespace
