// "characters/call_taxi/taxi": a yellow taxi pulls up from the left, stops
// with a small dip and drives off to the right. The registration point is
// the middle of the road line, where the taxi stops.
#include <cairo.h>

#include "tools/assetgen/animation_writer.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"

namespace {

constexpr int kWidth = 96, kHeight = 64, kFrames = 12;
constexpr double kRoadY = 60;

// The taxi's centre relative to where it stops, and its dip, per frame.
constexpr double kOffset[kFrames] = {-70, -44, -24, -10, -2, 0, 0, 3, 12, 26, 46, 72};
constexpr double kDip[kFrames] = {0, 0, 0, 0, 0, 1.5, 0.5, 0, 0, 0, 0, 0};

void DrawTaxi(cairo_t* cr, int frame) {
  const double cx = kWidth / 2.0 + kOffset[frame];
  const double base = kRoadY - 6 + kDip[frame];
  const bool moving = kOffset[frame] != (frame + 1 < kFrames ? kOffset[frame + 1] : kOffset[frame]);
  // Speed lines behind a moving taxi.
  if (moving) {
    SetColor(cr, palette::kMutedInk, 0.6);
    cairo_set_line_width(cr, 1.5);
    for (int i = 0; i < 3; ++i) {
      cairo_move_to(cr, cx - 40 - i * 4, base - 8 - i * 6);
      cairo_line_to(cr, cx - 32 - i * 4, base - 8 - i * 6);
    }
    cairo_stroke(cr);
  }
  // Body and cabin.
  RoundedRectPath(cr, cx - 28, base - 14, 56, 14, 4);
  SetColor(cr, palette::kColorGroup[5]);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 1.5);
  cairo_move_to(cr, cx - 16, base - 14);
  cairo_line_to(cr, cx - 10, base - 26);
  cairo_line_to(cr, cx + 12, base - 26);
  cairo_line_to(cr, cx + 19, base - 14);
  cairo_close_path(cr);
  SetColor(cr, palette::kColorGroup[5]);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 1.5);
  // Windows, the roof sign and a chequered stripe.
  for (double x : {-13.0, 2.0}) {
    cairo_rectangle(cr, cx + x, base - 23, 10, 8);
    SetColor(cr, palette::kGlass);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 1.0);
  }
  cairo_rectangle(cr, cx - 5, base - 31, 10, 5);
  SetColor(cr, palette::kInk);
  cairo_fill(cr);
  for (int i = 0; i < 8; ++i) {
    cairo_rectangle(cr, cx - 24 + i * 6, base - 8 + (i % 2) * 2, 3, 2);
  }
  cairo_fill(cr);
  // Wheels.
  for (double x : {-17.0, 17.0}) {
    cairo_arc(cr, cx + x, base, 6, 0, 2 * kPi);
    SetColor(cr, palette::kInk);
    cairo_fill(cr);
    cairo_arc(cr, cx + x, base, 2.5, 0, 2 * kPi);
    SetColor(cr, palette::kIndustrialBase);
    cairo_fill(cr);
  }
}

AnimationAsset TaxiAnimation() {
  AnimationAsset animation;
  animation.path = "characters/call_taxi/taxi";
  animation.frame_width = kWidth;
  animation.frame_height = kHeight;
  animation.frame_count = kFrames;
  animation.regx = kWidth / 2;
  animation.regy = static_cast<int>(kRoadY);
  animation.script = PlayOnce("DoAnim", 80, 1, kFrames);
  animation.draw = DrawTaxi;
  return animation;
}

KESTRANE_GENERATED_ANIMATION(TaxiAnimation());

}  // namespace
