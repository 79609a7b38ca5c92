// "characters/BuyingFX/buyingfx": the purchase effect over a district won
// at auction: a golden ring widens from the district's anchor while
// sparkles fly out and fade, played once in about a second. The
// registration point is the centre, where the anchor lies.
#include <cairo.h>

#include <cmath>

#include "tools/assetgen/animation_writer.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"

namespace {

constexpr int kFxSide = 128, kFxFrames = 16, kFxDelayMs = 62, kFxSparkles = 10;

void DrawBuyingFx(cairo_t* cr, int frame) {
  const double t = (frame + 1.0) / kFxFrames;  // 0..1 through the effect
  const double centre = kFxSide / 2.0;
  const double fade = 1.0 - t * t;
  // The ring.
  cairo_set_line_width(cr, 2.0 + 4.0 * (1.0 - t));
  cairo_arc(cr, centre, centre, 8.0 + 46.0 * t, 0, 2 * kPi);
  SetColor(cr, palette::kGold, 0.9 * fade);
  cairo_stroke(cr);
  // The sparkles: small four-pointed stars flying outward.
  for (int i = 0; i < kFxSparkles; ++i) {
    const double angle = 2 * kPi * i / kFxSparkles + 0.3 * t;
    const double distance = 10.0 + 50.0 * std::sqrt(t);
    const double x = centre + distance * std::cos(angle);
    const double y = centre + distance * std::sin(angle);
    const double arm = 5.0 * (1.0 - 0.6 * t);
    cairo_move_to(cr, x - arm, y);
    cairo_line_to(cr, x - arm * 0.25, y - arm * 0.25);
    cairo_line_to(cr, x, y - arm);
    cairo_line_to(cr, x + arm * 0.25, y - arm * 0.25);
    cairo_line_to(cr, x + arm, y);
    cairo_line_to(cr, x + arm * 0.25, y + arm * 0.25);
    cairo_line_to(cr, x, y + arm);
    cairo_line_to(cr, x - arm * 0.25, y + arm * 0.25);
    cairo_close_path(cr);
    SetColor(cr, i % 2 ? palette::kGold : palette::kNoticeText, fade);
    cairo_fill(cr);
  }
}

AnimationAsset BuyingFxAnimation() {
  AnimationAsset animation;
  animation.path = "characters/BuyingFX/buyingfx";
  animation.frame_width = kFxSide;
  animation.frame_height = kFxSide;
  animation.frame_count = kFxFrames;
  animation.regx = kFxSide / 2;
  animation.regy = kFxSide / 2;
  animation.script = PlayOnce("DoAnim", kFxDelayMs, 1, kFxFrames);
  animation.draw = DrawBuyingFx;
  return animation;
}

KESTRANE_GENERATED_ANIMATION(BuyingFxAnimation());

}  // namespace
