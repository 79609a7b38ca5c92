// "characters/steal/steal": a masked figure's hand swoops down on the
// district's space, grabs the owner's flag and carries it off upwards. The
// registration point is the bottom middle, on the space.
#include <cairo.h>

#include "tools/assetgen/animation_writer.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"

namespace {

constexpr int kStealWidth = 80, kStealHeight = 112, kStealFrames = 12;

// The hand's height above the space, per frame: down, grab, away.
constexpr double kHandLift[kStealFrames] = {90, 70, 48, 28, 14, 8, 8, 16, 34, 56, 80, 104};

void DrawStealFrame(cairo_t* cr, int frame) {
  const double cx = kStealWidth / 2.0, ground = kStealHeight - 6;
  const double hand_y = ground - kHandLift[frame];
  const bool holding = frame >= 6;
  // The flag: on its pole until grabbed, then carried with the hand.
  const double flag_base = holding ? hand_y + 20 : ground;
  cairo_move_to(cr, cx, flag_base);
  cairo_line_to(cr, cx, flag_base - 22);
  StrokeInInk(cr, 1.5);
  cairo_move_to(cr, cx, flag_base - 22);
  cairo_line_to(cr, cx + 14, flag_base - 18);
  cairo_line_to(cr, cx, flag_base - 14);
  cairo_close_path(cr);
  SetColor(cr, palette::kGold);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 1.0);
  // The gloved hand and its sleeve, coming from above.
  cairo_rectangle(cr, cx - 5, 0, 10, hand_y - 6 > 0 ? hand_y - 6 : 0);
  SetColor(cr, palette::kInk);
  cairo_fill(cr);
  cairo_arc(cr, cx, hand_y, 7, 0, 2 * kPi);
  SetColor(cr, palette::kMutedInk);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 1.0);
}

AnimationAsset StealAnimation() {
  AnimationAsset animation;
  animation.path = "characters/steal/steal";
  animation.frame_width = kStealWidth;
  animation.frame_height = kStealHeight;
  animation.frame_count = kStealFrames;
  animation.regx = kStealWidth / 2;
  animation.regy = kStealHeight - 6;
  animation.script = PlayOnce("DoAnim", 85, 1, kStealFrames);
  animation.draw = DrawStealFrame;
  return animation;
}

KESTRANE_GENERATED_ANIMATION(StealAnimation());

}  // namespace
