// "characters/taxdodge/taxdodge": the tax-dodge card pops up over the
// industry-tax space, the tax bill flies at it and is torn in two, and the
// card fades. About a second long; the registration point is the bottom
// middle, on the space.
#include <cairo.h>

#include "tools/assetgen/animation_writer.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"

namespace {

constexpr int kTaxDodgeWidth = 96, kTaxDodgeHeight = 96, kTaxDodgeFrames = 12;

void DrawTaxBillHalf(cairo_t* cr, double x, double y, double tilt) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, tilt);
  cairo_rectangle(cr, -5, -8, 10, 16);
  SetColor(cr, palette::kPanelPaper);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 1.0);
  cairo_restore(cr);
}

void DrawTaxDodgeFrame(cairo_t* cr, int frame) {
  const double rise = frame < 4 ? frame * 8.0 : 32.0;
  const double fade = frame < 9 ? 1.0 : 1.0 - (frame - 8) * 0.25;
  // The card, a gold-edged shield shape with a factory chimney struck out.
  const double cx = kTaxDodgeWidth / 2.0, top = kTaxDodgeHeight - 30 - rise;
  RoundedRectPath(cr, cx - 16, top, 32, 26, 4);
  SetColor(cr, palette::kPanelPaper, fade);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 2.0);
  SetColor(cr, palette::kGold, fade);
  cairo_stroke(cr);
  cairo_rectangle(cr, cx - 8, top + 12, 16, 9);
  cairo_rectangle(cr, cx + 3, top + 5, 4, 7);
  SetColor(cr, palette::kMutedInk, fade);
  cairo_fill(cr);
  cairo_move_to(cr, cx - 10, top + 23);
  cairo_line_to(cr, cx + 10, top + 3);
  SetColor(cr, palette::kNegativeMoney, fade);
  cairo_stroke(cr);
  // The bill comes in from the upper right and tears on the card.
  if (frame >= 3 && frame < 7) {
    const int t = frame - 3;
    DrawTaxBillHalf(cr, 84 - t * 8.0, 10 + t * 6.0, 0.0);
  } else if (frame >= 7 && frame < 11) {
    const int t = frame - 7;
    DrawTaxBillHalf(cr, 56 - t * 5.0, 34 + t * 6.0, -0.3 * t);
    DrawTaxBillHalf(cr, 64 + t * 5.0, 34 + t * 6.0, 0.3 * t);
  }
}

AnimationAsset TaxDodgeAnimation() {
  AnimationAsset animation;
  animation.path = "characters/taxdodge/taxdodge";
  animation.frame_width = kTaxDodgeWidth;
  animation.frame_height = kTaxDodgeHeight;
  animation.frame_count = kTaxDodgeFrames;
  animation.regx = kTaxDodgeWidth / 2;
  animation.regy = kTaxDodgeHeight - 4;
  animation.script = PlayOnce("DoAnim", 85, 1, kTaxDodgeFrames);
  animation.draw = DrawTaxDodgeFrame;
  return animation;
}

KESTRANE_GENERATED_ANIMATION(TaxDodgeAnimation());

}  // namespace
