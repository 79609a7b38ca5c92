// The board zoom on a fake board: the step sequences in and out, a zoom-out
// asked while idle, turning back half-way, the district target and the
// look-around pan, bad district ids, and no board at all.
#include "game/view_interfaces/board_zoom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/view_interfaces/tests/fake_board_view.h"

namespace {

// The states after each of n updates, and what each update answered.
struct ZoomRun {
  std::vector<int> states;
  std::vector<bool> moving;
};
ZoomRun Update(BoardZoom& zoom, int n) {
  ZoomRun run;
  for (int i = 0; i < n; ++i) {
    run.moving.push_back(zoom.Update());
    run.states.push_back(zoom.GetState());
  }
  return run;
}

int Count(const std::vector<std::string>& calls, const std::string& prefix) {
  int n = 0;
  for (const std::string& call : calls) n += call.rfind(prefix, 0) == 0;
  return n;
}

// Updates until the zoom rests: every update steps the board once, the zoom
// moves on (state moving_state, true) exactly while the board took the
// step, and rests (state rest_state, false) from the first refusal.
void ExpectStepsUntilRest(BoardZoom& zoom, FakeBoardView& board, int moving_state, int rest_state) {
  board.answers.clear();
  ZoomRun run;
  while (run.states.size() < 20 && (run.states.empty() || run.states.back() != rest_state)) {
    run.moving.push_back(zoom.Update());
    run.states.push_back(zoom.GetState());
  }
  ASSERT_EQ(run.states.size(), board.answers.size());
  for (size_t i = 0; i < run.states.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(board.answers[i], run.moving[i]);
    EXPECT_EQ(board.answers[i] ? moving_state : rest_state, run.states[i]);
  }
  EXPECT_FALSE(board.answers.back());
  // The next update leaves the board alone.
  EXPECT_FALSE(zoom.Update());
  EXPECT_EQ(run.states.size(), board.answers.size());
}

TEST(BoardZoom, StepsInToTheMaximumAndOutToTheMinimum) {
  FakeBoardView board;
  BoardZoom zoom(&board);
  zoom.ZoomToDistrict(4);
  EXPECT_EQ(BoardZoom::kZoomingIn, zoom.GetState());

  ExpectStepsUntilRest(zoom, board, BoardZoom::kZoomingIn, BoardZoom::kZoomedIn);
  EXPECT_FLOAT_EQ(FakeBoardView::kMaximum, board.zoom);
  // Seven steps of the board's zoom-in factor reach the maximum; the eighth
  // finds none left.
  EXPECT_EQ(8, Count(board.calls, "in x1.2478"));
  EXPECT_EQ(8u, board.calls.size() - 1);  // and the anchor asked once
  // Anchor cell (4, 8) is at (140, 90): the target lies 0.31847134 of the
  // way there from the centre, and every step holds it still.
  const TVec2 target(400.0f + (140.0f - 400.0f) * 0.31847134f, 300.0f + (90.0f - 300.0f) * 0.31847134f);
  EXPECT_FLOAT_EQ(target.x, zoom.GetTarget().x);
  EXPECT_FLOAT_EQ(target.y, zoom.GetTarget().y);
  for (const TVec2& point : board.zoom_points) EXPECT_TRUE(point == target);

  board.calls.clear();
  board.zoom_points.clear();
  zoom.ZoomOut();
  ExpectStepsUntilRest(zoom, board, BoardZoom::kZoomingOut, BoardZoom::kIdle);
  EXPECT_FLOAT_EQ(FakeBoardView::kMinimum, board.zoom);
  EXPECT_EQ(static_cast<int>(board.calls.size()), Count(board.calls, "out x0.8014"));
  for (const TVec2& point : board.zoom_points) EXPECT_TRUE(point == BoardZoom::kScreenCentre);
}

TEST(BoardZoom, AZoomOutAskedWhileIdleEndsInTheSameFrame) {
  FakeBoardView board;
  BoardZoom zoom(&board);
  zoom.ZoomOut();
  EXPECT_EQ(BoardZoom::kZoomingOut, zoom.GetState());
  EXPECT_FALSE(zoom.Update());
  EXPECT_EQ(BoardZoom::kIdle, zoom.GetState());
  EXPECT_EQ((std::vector<std::string>{"out x0.8014"}), board.calls);
}

TEST(BoardZoom, RestingZoomsLeaveTheBoardAlone) {
  FakeBoardView board;
  BoardZoom zoom(&board);
  EXPECT_FALSE(zoom.Update());
  zoom.ZoomToPoint(TVec2(10, 20));
  while (zoom.Update()) {
  }
  board.calls.clear();
  EXPECT_FALSE(zoom.Update());
  EXPECT_EQ(BoardZoom::kZoomedIn, zoom.GetState());
  EXPECT_TRUE(board.calls.empty());
}

TEST(BoardZoom, TurnsBackAtOnceEitherWay) {
  FakeBoardView board;
  BoardZoom zoom(&board);
  zoom.ZoomToPoint(TVec2(600, 100));
  Update(zoom, 3);
  const float three_in = board.zoom;
  zoom.ZoomOut();
  EXPECT_EQ(BoardZoom::kZoomingOut, zoom.GetState());
  Update(zoom, 2);
  EXPECT_NEAR(three_in / (1.2478f * 1.2478f), board.zoom, 1e-4);
  // A zoom-in asked while zooming out turns back, toward the new point.
  board.zoom_points.clear();
  zoom.ZoomToPoint(TVec2(50, 60));
  EXPECT_EQ(BoardZoom::kZoomingIn, zoom.GetState());
  ZoomRun run = Update(zoom, 7);
  EXPECT_EQ((std::vector<int>{1, 1, 1, 1, 1, 1, 2}), run.states);
  for (const TVec2& point : board.zoom_points) EXPECT_TRUE(point == TVec2(50, 60));
}

TEST(BoardZoom, DistrictIdsOutsideTheCityChangeNothing) {
  for (int id : {-1, 22, 1000}) {
    SCOPED_TRACE(id);
    FakeBoardView board;
    BoardZoom zoom(&board);
    zoom.ZoomToPoint(TVec2(1, 2));
    while (zoom.Update()) {
    }
    board.calls.clear();
    zoom.ZoomToDistrict(id);
    zoom.LookAround(id, TVec2(0, 0));
    EXPECT_EQ(BoardZoom::kZoomedIn, zoom.GetState());
    EXPECT_TRUE(zoom.GetTarget() == TVec2(1, 2));
    EXPECT_TRUE(board.calls.empty());
  }
  // The ends of the range are districts.
  for (int id : {0, 21}) {
    FakeBoardView board;
    BoardZoom zoom(&board);
    zoom.ZoomToDistrict(id);
    EXPECT_EQ(BoardZoom::kZoomingIn, zoom.GetState()) << id;
  }
}

TEST(BoardZoom, LookAroundCentresTheDistrictLeaningTowardThePointer) {
  FakeBoardView board;
  BoardZoom zoom(&board);
  // Only while zoomed in.
  for (int state : {0, 1}) {
    if (state == 1) zoom.ZoomToDistrict(3);
    zoom.LookAround(3, TVec2(700, 500));
    EXPECT_TRUE(board.pans.empty()) << state;
  }
  while (zoom.Update()) {
  }
  zoom.LookAround(3, TVec2(700, 500));
  // Anchor cell (3, 6) is at (130, 80).
  ASSERT_EQ(1u, board.pans.size());
  EXPECT_FLOAT_EQ((130.0f - 400.0f) + 0.2f * (700.0f - 400.0f), board.pans[0].x);
  EXPECT_FLOAT_EQ((80.0f - 300.0f) + 0.2f * (500.0f - 300.0f), board.pans[0].y);
  zoom.ZoomOut();
  zoom.LookAround(3, TVec2(700, 500));
  EXPECT_EQ(1u, board.pans.size());
}

TEST(BoardZoom, WithoutABoardReachesTheEndAtOnce) {
  BoardZoom zoom;
  struct Step {
    const char* op;
    int state;
  };
  const Step steps[] = {{"district", 2}, {"out", 0}, {"point", 2}, {"out", 0}, {"out", 0}, {"bad district", 0}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.op);
    const std::string op = step.op;
    if (op == "district") zoom.ZoomToDistrict(5);
    if (op == "bad district") zoom.ZoomToDistrict(22);
    if (op == "point") zoom.ZoomToPoint(TVec2(3, 4));
    if (op == "out") zoom.ZoomOut();
    EXPECT_EQ(step.state, zoom.GetState());
    EXPECT_FALSE(zoom.Update());
    EXPECT_EQ(step.state, zoom.GetState());
  }
  zoom.LookAround(5, TVec2(0, 0));  // nothing to pan
  // A board handed over later is used from then on; one taken away
  // mid-zoom ends the zoom at the next update.
  FakeBoardView board;
  zoom.SetBoardView(&board);
  zoom.ZoomToDistrict(5);
  EXPECT_TRUE(zoom.Update());
  EXPECT_EQ(1, Count(board.calls, "in "));
  zoom.SetBoardView(nullptr);
  EXPECT_FALSE(zoom.Update());
  EXPECT_EQ(BoardZoom::kZoomedIn, zoom.GetState());
  zoom.SetBoardView(&board);
  zoom.ZoomOut();
  zoom.SetBoardView(nullptr);
  EXPECT_FALSE(zoom.Update());
  EXPECT_EQ(BoardZoom::kIdle, zoom.GetState());
}

}  // namespace
