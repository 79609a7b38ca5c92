// "characters/takintrain/takintrain": a short red commuter train pulls out
// of the station to the right, puffing, and leaves the picture. The
// registration point is the middle of the rails where the train starts.
#include <cairo.h>

#include "tools/assetgen/animation_writer.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"

namespace {

constexpr int kTrainWidth = 128, kTrainHeight = 64, kTrainFrames = 13;
constexpr double kRailY = 58;

void DrawTrainFrame(cairo_t* cr, int frame) {
  // Speeds up as it leaves: the front's offset grows with the square.
  const double x = 8 + frame * frame * 0.9;
  // Rails.
  SetColor(cr, palette::kStreet);
  cairo_rectangle(cr, 0, kRailY, kTrainWidth, 2);
  cairo_fill(cr);
  for (int s = 0; s < kTrainWidth; s += 8) cairo_rectangle(cr, s, kRailY + 2, 4, 2);
  SetColor(cr, palette::kMutedInk);
  cairo_fill(cr);
  // Two carriages.
  for (int car = 0; car < 2; ++car) {
    const double left = x - car * 46;
    RoundedRectPath(cr, left, kRailY - 24, 42, 20, 3);
    SetColor(cr, palette::kPlayer[0]);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 1.5);
    for (int w = 0; w < 3; ++w) {
      cairo_rectangle(cr, left + 5 + w * 12, kRailY - 20, 8, 7);
      SetColor(cr, palette::kGlass);
      cairo_fill_preserve(cr);
      StrokeInInk(cr, 1.0);
    }
    for (double wx : {9.0, 33.0}) {
      cairo_arc(cr, left + wx, kRailY - 3, 3.5, 0, 2 * kPi);
      SetColor(cr, palette::kInk);
      cairo_fill(cr);
    }
  }
  // A puff of steam above the front, rising and fading.
  for (int p = 0; p < 3; ++p) {
    const int age = frame - p * 3;
    if (age < 0) continue;
    cairo_arc(cr, x + 30 - age * 2.0, kRailY - 32 - age * 2.0, 3 + age * 0.6, 0, 2 * kPi);
    SetColor(cr, palette::kPanelPaper, 0.85 - age * 0.06 > 0 ? 0.85 - age * 0.06 : 0);
    cairo_fill(cr);
  }
}

AnimationAsset TrainAnimation() {
  AnimationAsset animation;
  animation.path = "characters/takintrain/takintrain";
  animation.frame_width = kTrainWidth;
  animation.frame_height = kTrainHeight;
  animation.frame_count = kTrainFrames;
  animation.regx = kTrainWidth / 2;
  animation.regy = static_cast<int>(kRailY);
  animation.script = PlayOnce("DoAnim", 80, 1, kTrainFrames);
  animation.draw = DrawTrainFrame;
  return animation;
}

KESTRANE_GENERATED_ANIMATION(TrainAnimation());

}  // namespace
