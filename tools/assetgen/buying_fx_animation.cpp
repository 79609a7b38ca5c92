// "characters/BuyingFX/buyingfx": the burst over a district that has just
// been bought: a gold seal pops up over the district and eight sparkles fly
// out of it and fade. The registration point is the seal's centre, which
// the presenters place on the district's anchor point.
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "tools/assetgen/animation_writer.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"

namespace {

constexpr int kWidth = 128, kHeight = 112, kFrames = 12;
constexpr double kCentreX = kWidth / 2.0, kCentreY = kHeight / 2.0 + 8;

// The seal's scale and everything's opacity per frame: it pops, settles
// and fades over the last frames.
constexpr double kSealScale[kFrames] = {0.3, 0.7, 1.1, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.95, 0.9, 0.85};
constexpr double kAlpha[kFrames] = {1, 1, 1, 1, 1, 1, 1, 1, 0.8, 0.6, 0.4, 0.2};

void SparklePath(cairo_t* cr, double x, double y, double r) {
  for (int i = 0; i < 8; ++i) {
    const double angle = i * kPi / 4;
    const double radius = i % 2 == 0 ? r : r * 0.35;
    const double px = x + std::cos(angle) * radius, py = y + std::sin(angle) * radius;
    if (i == 0) {
      cairo_move_to(cr, px, py);
    } else {
      cairo_line_to(cr, px, py);
    }
  }
  cairo_close_path(cr);
}

void DrawBuyingFx(cairo_t* cr, int frame) {
  const double alpha = kAlpha[frame];
  // Sparkles fly out from the seal and shrink.
  const double travel = 14 + frame * 3.5;
  const double sparkle = std::max(2.0, 7.0 - frame * 0.45);
  for (int i = 0; i < 8; ++i) {
    const double angle = i * kPi / 4 + kPi / 8;
    SparklePath(cr, kCentreX + std::cos(angle) * travel, kCentreY + std::sin(angle) * travel * 0.8, sparkle);
    SetColor(cr, i % 2 == 0 ? palette::kGold : palette::kNoticeText, alpha);
    cairo_fill(cr);
  }
  // The seal: a gold disc with a darker ring and a tick.
  const double r = 18 * kSealScale[frame];
  cairo_arc(cr, kCentreX, kCentreY, r, 0, 2 * kPi);
  SetColor(cr, palette::kGold, alpha);
  cairo_fill_preserve(cr);
  SetColor(cr, palette::kInk, alpha);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_arc(cr, kCentreX, kCentreY, r * 0.72, 0, 2 * kPi);
  SetColor(cr, palette::kNoticeText, alpha);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_move_to(cr, kCentreX - r * 0.4, kCentreY);
  cairo_line_to(cr, kCentreX - r * 0.1, kCentreY + r * 0.3);
  cairo_line_to(cr, kCentreX + r * 0.45, kCentreY - r * 0.35);
  SetColor(cr, palette::kInk, alpha);
  cairo_set_line_width(cr, std::max(1.5, r * 0.16));
  cairo_stroke(cr);
}

AnimationAsset BuyingFxAnimation() {
  AnimationAsset animation;
  animation.path = "characters/BuyingFX/buyingfx";
  animation.frame_width = kWidth;
  animation.frame_height = kHeight;
  animation.frame_count = kFrames;
  animation.regx = static_cast<int>(kCentreX);
  animation.regy = static_cast<int>(kCentreY);
  animation.script = PlayOnce("DoAnim", 85, 1, kFrames);
  animation.draw = DrawBuyingFx;
  return animation;
}

KESTRANE_GENERATED_ANIMATION(BuyingFxAnimation());

}  // namespace
