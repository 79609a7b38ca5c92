// The sprite tween: (thresholds, speed, elapsed) -> progress, position,
// alpha and scale, the speeds that cannot finish (0, infinite, NaN,
// negative), out-thresholds of 1 and more, start equal to end, the arc,
// Start's speed from pixels per second, and what the sprite's transform
// keeps.
#include "game/presentation/animation_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Infinity comes in two roles below, as a speed and as an in-threshold. As an in-threshold the
// fade is progress / inf = 0, so the sprite stays fully transparent and at scale 0.
constexpr float kInf = std::numeric_limits<float>::infinity();
// Every ordered comparison with NaN is false, so a check written one way round lets it through and
// the other way round stops it. The cases fix the outcome: a NaN threshold counts as none, a NaN
// speed ends the run.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Only the translation row is written, so the linear part stays as Create left it and its diagonal
// can later be read as the scale. The third component is 1 to keep the matrix affine.
TSpritePtr SpriteAt(const TVec2& position) {
  TSpritePtr sprite = TSprite::Create(0);
  sprite->GetDrawParams().matrix.row[2] = TVec3(position, 1.0f);
  return sprite;
}

TVec2 PositionOf(const TSpritePtr& sprite) {
  const TMat3& m = sprite->GetDrawParams().matrix;
  return TVec2(m.row[2].x, m.row[2].y);
}

// Thresholds are points on the progress from 0 to 1, not times. Zero switches one off, for the
// out-thresholds too, although any progress would lie past 0.
struct Thresholds {
  float ease_in = 0, ease_out = 0, alpha_in = 0, alpha_out = 0, scale_in = 0, scale_out = 0;
};

// Each entry of elapsed is one Update call in milliseconds. The split matters, because the rate of
// a step is picked from the progress before it: with ease_out 0.5 at speed 1, {600, 100} gives
// 0.68, while a single 700 would give 0.7.
struct Case {
  const char* why;
  Thresholds thresholds;
  float speed;  // progress per second, set after MoveTo
  std::vector<int32_t> elapsed;
  float progress;
  TVec2 position;
  float alpha;
  float scale;
};

TEST(AnimationController, StepsByThresholdsSpeedAndElapsedTime) {
  // The path is 200 pixels long and level, so the expected x is 200 times the progress (0.25 gives
  // 50) and y must stay 100.
  const TVec2 from(0, 100), to(200, 100);
  // Ease-in runs at progress / ease_in, at least 0.1 and otherwise at most the speed. At speed
  // 0.05 the first second still adds the minimum 0.1, the next is capped and adds 0.05: 0.15.
  // Ease-out runs at (1 - progress) / (1 - ease_out): from 0.6 that is 0.4 / 0.5 = 0.8, and 100 ms
  // add 0.08. Fades follow the same ratios: at progress 0.9, alpha_out 0.8 leaves 0.1 / 0.2 = 0.5
  // and scale_out 0.6 leaves 0.1 / 0.4 = 0.25.
  const Case cases[] = {
      {"constant rate without thresholds", {}, 0.5f, {500}, 0.25f, {50, 100}, 1, 1},
      {"capped at 1", {}, 0.5f, {1500, 1500}, 1.0f, {200, 100}, 1, 1},
      {"elapsed 0 leaves the progress", {}, 0.5f, {0}, 0.0f, {0, 100}, 1, 1},
      {"ease-in starts at 0.1 per second", {.ease_in = 0.5f}, 2.0f, {100, 100, 100}, 0.03f, {6, 100}, 1, 1},
      {"ease-in rate q once past a tenth of it", {.ease_in = 0.5f}, 2.0f, {500, 100}, 0.06f, {12, 100}, 1, 1},
      {"ease-in rate capped by the speed", {.ease_in = 0.5f}, 0.05f, {1000, 1000}, 0.15f, {30, 100}, 1, 1},
      {"ease-out from its start", {.ease_out = 0.5f}, 1.0f, {600, 100}, 0.68f, {136, 100}, 1, 1},
      {"ease-out slows to 0.1", {.ease_out = 0.5f}, 1.0f, {990, 100}, 1.0f, {200, 100}, 1, 1},
      {"fading in", {.alpha_in = 0.2f, .scale_in = 0.4f}, 1.0f, {100}, 0.1f, {20, 100}, 0.5f, 0.25f},
      {"full between the fades", {.alpha_in = 0.2f, .alpha_out = 0.8f, .scale_in = 0.2f, .scale_out = 0.8f},
       1.0f, {500}, 0.5f, {100, 100}, 1, 1},
      {"fading out", {.alpha_in = 0.2f, .alpha_out = 0.8f, .scale_in = 0.2f, .scale_out = 0.6f},
       1.0f, {900}, 0.9f, {180, 100}, 0.5f, 0.25f},
      {"gone at the end", {.alpha_out = 0.8f, .scale_out = 0.8f}, 1.0f, {2000}, 1.0f, {200, 100}, 0, 0},
      {"an out-threshold of 1 is none", {.ease_out = 1.0f, .alpha_out = 1.0f, .scale_out = 1.0f}, 1.0f,
       {1000}, 1.0f, {200, 100}, 1, 1},
      {"and above 1 too", {.ease_out = 1.5f, .alpha_out = 2.0f, .scale_out = 1.5f}, 1.0f, {1000}, 1.0f,
       {200, 100}, 1, 1},
      {"NaN thresholds are none", {.ease_in = kNaN, .ease_out = kNaN, .alpha_in = kNaN, .alpha_out = kNaN},
       1.0f, {500}, 0.5f, {100, 100}, 1, 1},
      {"an infinite in-threshold keeps it transparent", {.alpha_in = kInf, .scale_in = kInf}, 1.0f, {500}, 0.5f,
       {100, 100}, 0, 0},
      {"speed 0 ends at the next update", {}, 0.0f, {16}, 1.0f, {200, 100}, 1, 1},
      {"even with ease-in", {.ease_in = 0.5f}, 0.0f, {16}, 1.0f, {200, 100}, 1, 1},
      {"a negative speed ends too", {}, -2.0f, {16}, 1.0f, {200, 100}, 1, 1},
      {"an infinite speed ends", {.alpha_out = 0.8f}, kInf, {16}, 1.0f, {200, 100}, 0, 1},
      {"but not without elapsed time", {}, kInf, {0, 0}, 0.0f, {0, 100}, 1, 1},
      {"a NaN speed ends", {}, kNaN, {0, 16}, 1.0f, {200, 100}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TSpritePtr sprite = SpriteAt(from);
    AnimationController tween;
    tween.SetSprite(sprite);
    tween.MoveTo(to);
    tween.SetSpeed(c.speed);
    tween.SetEaseIn(c.thresholds.ease_in);
    tween.SetEaseOut(c.thresholds.ease_out);
    tween.SetAlphaIn(c.thresholds.alpha_in);
    tween.SetAlphaOut(c.thresholds.alpha_out);
    tween.SetScaleIn(c.thresholds.scale_in);
    tween.SetScaleOut(c.thresholds.scale_out);
    for (int32_t ms : c.elapsed) tween.Update(ms);
    EXPECT_NEAR(c.progress, tween.GetProgress(), 1e-5);
    // The tolerance is wider than for the progress, since a rounding error there is multiplied by
    // the 200 pixels of the path.
    EXPECT_NEAR(c.position.x, PositionOf(sprite).x, 1e-3);
    EXPECT_NEAR(c.position.y, PositionOf(sprite).y, 1e-3);
    EXPECT_NEAR(c.alpha, sprite->GetDrawParams().alpha, 1e-5);
    // Both diagonal entries are checked because the fade has to scale the two axes alike.
    EXPECT_NEAR(c.scale, sprite->GetDrawParams().matrix.row[0].x, 1e-5);
    EXPECT_NEAR(c.scale, sprite->GetDrawParams().matrix.row[1].y, 1e-5);
  }
}

// The step that arrives at 1 still answers false, so a caller gets to draw the final position
// before it hears of the end. No speed is set, so the default of 1 applies and 400 + 600 ms make
// the whole run.
TEST(AnimationController, ReportsTheEndOnlyAfterTheStepThatReachedIt) {
  TSpritePtr sprite = SpriteAt(TVec2(0, 0));
  AnimationController tween;
  tween.SetSprite(sprite);
  tween.MoveTo(TVec2(10, 0));
  EXPECT_FALSE(tween.Update(400));
  EXPECT_FALSE(tween.Update(600));
  EXPECT_FLOAT_EQ(1.0f, tween.GetProgress());
  // Finished: nothing changes any more, even what others did to the sprite.
  sprite->GetDrawParams().matrix.row[2].x = 77;
  sprite->GetDrawParams().alpha = 0.3f;
  EXPECT_TRUE(tween.Update(16));
  EXPECT_FLOAT_EQ(77, PositionOf(sprite).x);
  EXPECT_FLOAT_EQ(0.3f, sprite->GetDrawParams().alpha);
  // Restart runs it again from the start.
  tween.Restart();
  // The run goes from the start kept by MoveTo, not from the 77 written meanwhile: half of the way
  // from 0 to 10 is 5.
  EXPECT_FALSE(tween.Update(500));
  EXPECT_FLOAT_EQ(5, PositionOf(sprite).x);
}

TEST(AnimationController, OverNoDistanceFinishesInsteadOfWaitingForEver) {
  // SetDuration over no distance gives an infinite speed, and 0 / 0 for a
  // speed of 0: neither may leave the progress NaN or stuck.
  for (float pixels_per_second : {100.0f, 0.0f}) {
    SCOPED_TRACE(pixels_per_second);
    TSpritePtr sprite = SpriteAt(TVec2(30, 40));
    AnimationController tween;
    tween.Start(sprite, TVec2(30, 40), pixels_per_second);
    // An infinite speed times zero seconds is NaN, so a step without elapsed time has to leave the
    // progress alone.
    EXPECT_FALSE(tween.Update(0));
    EXPECT_FLOAT_EQ(0.0f, tween.GetProgress());
    // Any time above zero finishes the run, and the end is again reported one call later.
    EXPECT_FALSE(tween.Update(16));
    EXPECT_FLOAT_EQ(1.0f, tween.GetProgress());
    EXPECT_TRUE(tween.Update(16));
    EXPECT_TRUE(PositionOf(sprite) == TVec2(30, 40));
  }
}

TEST(AnimationController, StartEqualToEndMovesOnlyByFadeScaleAndArc) {
  TSpritePtr sprite = SpriteAt(TVec2(30, 40));
  AnimationController tween;
  tween.SetSprite(sprite);
  // The sprite was moved after it was taken: the base position is where it
  // was taken, the start where it is now.
  sprite->GetDrawParams().matrix.row[2] = TVec3(TVec2(60, 80), 1.0f);
  // Start and end are now the same point, and in that case the position is built on the base (30,
  // 40) rather than on (60, 80).
  tween.MoveTo(TVec2(60, 80));
  tween.SetSpeed(1.0f);
  tween.SetAlphaIn(1.0f);
  tween.SetArc(10);
  tween.Update(500);
  EXPECT_NEAR(30.0f, PositionOf(sprite).x, 1e-4);
  // At progress 0.5 the sine is 1, so the full arc of 10 is taken off the base y.
  EXPECT_NEAR(40.0f - 10.0f, PositionOf(sprite).y, 1e-4);
  EXPECT_NEAR(0.5f, sprite->GetDrawParams().alpha, 1e-5);
}

TEST(AnimationController, TheArcLiftsBySineOfTheProgress) {
  struct ArcCase {
    int32_t arc;
    int32_t elapsed;
    float y;
  };
  // Half-way the offset is -arc; a positive arc lifts (y grows downward).
  const ArcCase cases[] = {{40, 500, 100 - 40}, {-40, 500, 100 + 40}, {40, 250, 100 - 40 * 0.70710678f},
                           {40, 1000, 100}, {0, 500, 100}};
  // The offset is -arc * sin(pi * progress). An arc of 40 at 250 ms lifts by 40 * 0.7071 = 28.28,
  // to y 71.72; at 1000 ms the sine is back at 0 and the sprite lands on the line.
  for (const ArcCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.arc << " after " << c.elapsed);
    TSpritePtr sprite = SpriteAt(TVec2(0, 100));
    AnimationController tween;
    tween.SetSprite(sprite);
    tween.MoveTo(TVec2(100, 100));
    tween.SetArc(c.arc);
    tween.Update(c.elapsed);
    // 100 pixels in 1000 ms make a tenth of a pixel per millisecond; the arc must not disturb x.
    EXPECT_NEAR(static_cast<float>(c.elapsed) / 10.0f, PositionOf(sprite).x, 1e-3);
    EXPECT_NEAR(c.y, PositionOf(sprite).y, 1e-3);
  }
}

TEST(AnimationController, StartTakesPixelsPerSecondAndKeepsTheSpritesOwnTransform) {
  TSpritePtr sprite = SpriteAt(TVec2(10, 20));
  TMat3& matrix = sprite->GetDrawParams().matrix;
  matrix.Scale(2.0f);
  matrix.Rotate(0.5f);
  // A copy, because matrix is a reference to the live transform that Update rewrites.
  const TMat3 taken = matrix;
  AnimationController tween;
  // Set before Start on purpose: had it survived, the 500 ms step would run at the ease-in minimum
  // of 0.1 and reach 0.05 instead of 0.25.
  tween.SetEaseIn(0.3f);
  tween.Start(sprite, TVec2(10, 120), 50.0f);
  // Start resets what was set before.
  EXPECT_FLOAT_EQ(0.5f, tween.GetSpeed());
  // This has to come after Start, which would clear it.
  tween.SetScaleIn(0.5f);
  tween.Update(500);
  EXPECT_FLOAT_EQ(0.25f, tween.GetProgress());
  EXPECT_TRUE(PositionOf(sprite) == TVec2(10, 45));
  // The linear part is the taken one scaled by the fade (0.25 / 0.5).
  for (int r = 0; r < 2; ++r)
    for (int col = 0; col < 2; ++col) EXPECT_NEAR(taken.At(r, col) * 0.5f, matrix.At(r, col), 1e-5) << r << col;
  // The fade may scale only the 2x2 part; touching this entry would break the affine form.
  EXPECT_FLOAT_EQ(1.0f, matrix.At(2, 2));
}

TEST(AnimationController, ResetRestoresTheDefaultsAndACopySharesTheSprite) {
  AnimationController tween;
  tween.SetEaseIn(0.1f);
  tween.SetAlphaOut(0.9f);
  tween.SetArc(5);
  tween.SetSpeed(4.0f);
  // The ease-in set above must go as well: the copy's 250 ms step below reaches 25 pixels only at
  // the full rate, and would reach 2.5 with ease-in still on.
  tween.Reset();
  EXPECT_FLOAT_EQ(1.0f, tween.GetSpeed());
  EXPECT_EQ(0, tween.GetArc());
  EXPECT_TRUE(tween.GetStart() == TVec2() && tween.GetEnd() == TVec2());

  TSpritePtr sprite = SpriteAt(TVec2(0, 0));
  tween.SetSprite(sprite);
  tween.MoveTo(TVec2(100, 0));
  // The copy takes its own progress but points to the same sprite, so stepping either one moves
  // what both refer to.
  AnimationController copy = tween;
  EXPECT_EQ(sprite, copy.GetSprite());
  copy.Update(250);
  EXPECT_FLOAT_EQ(25, PositionOf(sprite).x);
  // The sprite already stands at 25, yet the original has not advanced; its next step would place
  // the sprite by its own progress.
  EXPECT_FLOAT_EQ(0.0f, tween.GetProgress());
  // Without a sprite the progress still runs.
  AnimationController bare;
  bare.MoveTo(TVec2(5, 5));
  // The return value follows the same rule as with a sprite: false on reaching 1, true on the call
  // after.
  EXPECT_FALSE(bare.Update(1000));
  EXPECT_TRUE(bare.Update(1));
}

}  // namespace
