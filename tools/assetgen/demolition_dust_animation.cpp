// "board/anims/destroy": the dust cloud that rises from one city cell while
// a building on it comes down. Registered at the cell's bottom vertex (the
// cell a 108 by 54 pixel diamond above it). "DoAnim" plays the nine cloud
// frames in 0.8 s and ends on the empty tenth, which stays on screen.
#include <cairo.h>

#include "tools/assetgen/animation_writer.h"
#include "tools/assetgen/board_iso.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"

namespace {

using board_iso::Point;

constexpr int kFrames = 10;
constexpr int kFrameWidth = 120, kFrameHeight = 90;
constexpr int kRegX = 60, kRegY = 84;
constexpr int kDelayMs = 80;

// The puffs of the cloud as cell fractions along x and y, with their size.
struct Puff {
  double x, y, radius;
};
constexpr Puff kPuffs[] = {{0.5, 0.5, 1.0},  {0.2, 0.4, 0.8},  {0.8, 0.4, 0.8},  {0.4, 0.15, 0.7},
                           {0.6, 0.85, 0.7}, {0.15, 0.8, 0.6}, {0.85, 0.15, 0.6}};

// Frame k of 0..8 billows out and up while it thins; frame 9 is empty.
void DrawDust(cairo_t* cr, int frame) {
  if (frame >= kFrames - 1) return;
  const double t = static_cast<double>(frame) / (kFrames - 2);
  const double rise = 6 + 30 * t;
  const double alpha = 0.85 * (1 - 0.8 * t);
  cairo_translate(cr, kRegX, kRegY);
  for (const Puff& puff : kPuffs) {
    const Point at = board_iso::CellOffset(board_iso::kDistrictU, board_iso::kDistrictV, puff.x, puff.y);
    const double radius = puff.radius * (9 + 14 * t);
    // Lit from the upper left: a darker body under a lighter crown.
    cairo_arc(cr, at.x, at.y - rise * puff.radius, radius, 0, 2 * kPi);
    SetColor(cr, palette::kMutedInk, alpha * 0.5);
    cairo_fill(cr);
    cairo_arc(cr, at.x - radius * 0.2, at.y - rise * puff.radius - radius * 0.2, radius * 0.8, 0, 2 * kPi);
    SetColor(cr, palette::kPavement, alpha);
    cairo_fill(cr);
  }
}

AnimationAsset DustAnimation() {
  AnimationAsset animation;
  animation.path = "board/anims/destroy";
  animation.frame_width = kFrameWidth;
  animation.frame_height = kFrameHeight;
  animation.frame_count = kFrames;
  animation.regx = kRegX;
  animation.regy = kRegY;
  animation.script = PlayOnce("DoAnim", kDelayMs, 1, kFrames);
  animation.draw = DrawDust;
  return animation;
}

KESTRANE_GENERATED_ANIMATION(DustAnimation());

}  // namespace
