// "characters/rentdodge/rentdodge": the rent-dodge card pops up over the
// district, a rent note flies at it and bounces off, and the card fades.
// The registration point is the bottom middle, on the district's space.
#include <cairo.h>

#include "tools/assetgen/animation_writer.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"

namespace {

constexpr int kDodgeWidth = 96, kDodgeHeight = 96, kDodgeFrames = 12;

void DrawRentDodgeFrame(cairo_t* cr, int frame) {
  const double rise = frame < 4 ? frame * 8.0 : 32.0;
  const double fade = frame < 9 ? 1.0 : 1.0 - (frame - 8) * 0.25;
  // The card, a gold-edged shield shape.
  const double cx = kDodgeWidth / 2.0, top = kDodgeHeight - 30 - rise;
  RoundedRectPath(cr, cx - 16, top, 32, 26, 4);
  SetColor(cr, palette::kPanelPaper, fade);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2.0);
  SetColor(cr, palette::kGold, fade);
  cairo_stroke(cr);
  // A crossed-out coin on the card.
  cairo_arc(cr, cx, top + 13, 7, 0, 2 * kPi);
  SetColor(cr, palette::kGold, fade);
  cairo_fill(cr);
  cairo_move_to(cr, cx - 9, top + 22);
  cairo_line_to(cr, cx + 9, top + 4);
  cairo_set_line_width(cr, 2.0);
  SetColor(cr, palette::kNegativeMoney, fade);
  cairo_stroke(cr);
  // The note comes in from the upper left and bounces away to the left.
  if (frame >= 3 && frame < 11) {
    const int t = frame - 3;
    const double nx = t < 4 ? 6 + t * 8.0 : 30 - (t - 4) * 9.0;
    const double ny = t < 4 ? 8 + t * 6.0 : 32 - (t - 4) * 7.0;
    cairo_rectangle(cr, nx, ny, 14, 8);
    SetColor(cr, palette::kBanknoteGreen);
    cairo_fill_preserve(cr);
    StrokeInInk(cr, 1.0);
  }
}

AnimationAsset RentDodgeAnimation() {
  AnimationAsset animation;
  animation.path = "characters/rentdodge/rentdodge";
  animation.frame_width = kDodgeWidth;
  animation.frame_height = kDodgeHeight;
  animation.frame_count = kDodgeFrames;
  animation.regx = kDodgeWidth / 2;
  animation.regy = kDodgeHeight - 4;
  animation.script = PlayOnce("DoAnim", 85, 1, kDodgeFrames);
  animation.draw = DrawRentDodgeFrame;
  return animation;
}

KESTRANE_GENERATED_ANIMATION(RentDodgeAnimation());

}  // namespace
