// The event spinners of the board's spaces: a round frame that spins in and
// out ("characters/generic_spinner/spinner"), and for each space type with
// an event its emblem popping in and out on the frame's inner disc. "Show"
// plays a spinner's frames forward, "Hide" backward. All are centred on
// their registration point, so frame and emblem line up.
#include <cairo.h>

#include <cmath>
#include <string>

#include "tools/assetgen/animation_writer.h"
#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"
#include "tools/assetgen/stroke_glyphs.h"

namespace {

constexpr int kFrameSide = 140, kFrameFrames = 8;
constexpr int kEmblemSide = 120, kEmblemFrames = 6;
// The disc the emblems sit on, also the frame's inner disc.
constexpr double kDiscRadius = 54;

std::string ShowAndHide(int frames, int delay_ms) {
  return PlayOnce("Show", delay_ms, 1, frames) + PlayOnce("Hide", delay_ms, frames, 1);
}

void PaperDisc(cairo_t* cr) {
  cairo_arc(cr, 0, 0, kDiscRadius, 0, 2 * kPi);
  SetColor(cr, palette::kPanelPaper);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 2.0);
}

// A teal ring with studs of gold and paper around the paper disc, growing
// and turning into place over the frames.
void DrawSpinnerFrame(cairo_t* cr, int frame) {
  const double t = (frame + 1) / static_cast<double>(kFrameFrames);
  const double grow = 1.0 - (1.0 - t) * (1.0 - t);
  cairo_translate(cr, kFrameSide / 2.0, kFrameSide / 2.0);
  cairo_rotate(cr, (1.0 - t) * 1.5 * kPi);
  cairo_scale(cr, grow, grow);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 66, 0, 2 * kPi);
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, 0, 0, kDiscRadius, 2 * kPi, 0);
  SetColor(cr, palette::kAccentTeal);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 2.0);
  for (int i = 0; i < 8; ++i) {
    const double a = i * kPi / 4.0;
    cairo_arc(cr, 60 * std::cos(a), 60 * std::sin(a), 3, 0, 2 * kPi);
    SetColor(cr, i % 2 == 0 ? palette::kGold : palette::kPanelPaper);
    cairo_fill(cr);
  }
  PaperDisc(cr);
}

// [SECTION] Emblems, each drawn about the origin within about 36 pixels.

void Outlined(cairo_t* cr, const palette::Rgb& fill, double width = 2.0) {
  SetColor(cr, fill);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, width);
}

// Planning permission: a form with a teal approval stamp.
void DrawPermit(cairo_t* cr) {
  cairo_rectangle(cr, -20, -30, 40, 56);
  Outlined(cr, palette::kButtonUpTop);
  SetColor(cr, palette::kMutedInk);
  cairo_set_line_width(cr, 2.0);
  for (int i = 0; i < 4; ++i) {
    cairo_move_to(cr, -13, -20 + i * 9);
    cairo_line_to(cr, i == 3 ? 0 : 13, -20 + i * 9);
  }
  cairo_stroke(cr);
  cairo_arc(cr, 12, 18, 13, 0, 2 * kPi);
  Outlined(cr, palette::kAccentTeal);
  cairo_move_to(cr, 6, 18);
  cairo_line_to(cr, 10, 23);
  cairo_line_to(cr, 18, 12);
  cairo_set_line_width(cr, 3.0);
  SetColor(cr, palette::kPanelPaper);
  cairo_stroke(cr);
}

// Go to jail: a pair of handcuffs.
void DrawHandcuffs(cairo_t* cr) {
  for (double x : {-16.0, 16.0}) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, 8, 15, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, x, 8, 9, 2 * kPi, 0);
    Outlined(cr, palette::kIndustrialBase);
    cairo_rectangle(cr, x - 5, -12, 10, 8);
    Outlined(cr, palette::kIndustrialRoof);
  }
  cairo_move_to(cr, -16, -12);
  cairo_curve_to(cr, -8, -26, 8, -26, 16, -12);
  cairo_set_line_width(cr, 3.0);
  SetColor(cr, palette::kInk);
  cairo_stroke(cr);
}

// Auction: a gavel over its block.
void DrawGavel(cairo_t* cr) {
  cairo_rectangle(cr, -24, 20, 36, 10);
  Outlined(cr, palette::kColorGroup[0]);
  cairo_save(cr);
  cairo_translate(cr, 0, -4);
  cairo_rotate(cr, -kPi / 4);
  cairo_rectangle(cr, -3, -2, 6, 38);
  Outlined(cr, palette::kSand);
  cairo_rectangle(cr, -15, -12, 30, 14);
  Outlined(cr, palette::kColorGroup[0]);
  cairo_restore(cr);
}

// Passing Go: "GO" over an arrow to the right.
void DrawGo(cairo_t* cr) {
  SetColor(cr, palette::kAccentTeal);
  StrokeLabel(cr, "GO", 0, -10, 26, 5);
  cairo_move_to(cr, -26, 18);
  cairo_line_to(cr, 14, 18);
  cairo_line_to(cr, 14, 11);
  cairo_line_to(cr, 28, 21);
  cairo_line_to(cr, 14, 31);
  cairo_line_to(cr, 14, 24);
  cairo_line_to(cr, -26, 24);
  cairo_close_path(cr);
  Outlined(cr, palette::kGold, 1.5);
}

// Industry tax: a factory and a gold coin.
void DrawFactoryTax(cairo_t* cr) {
  cairo_rectangle(cr, 12, -30, 9, 30);
  Outlined(cr, palette::kIndustrialRoof);
  cairo_move_to(cr, -30, 22);
  cairo_line_to(cr, -30, -4);
  cairo_line_to(cr, -16, -14);
  cairo_line_to(cr, -16, -4);
  cairo_line_to(cr, -2, -14);
  cairo_line_to(cr, -2, -4);
  cairo_line_to(cr, 28, -4);
  cairo_line_to(cr, 28, 22);
  cairo_close_path(cr);
  Outlined(cr, palette::kIndustrialBase);
  cairo_arc(cr, 14, 18, 12, 0, 2 * kPi);
  Outlined(cr, palette::kGold);
  cairo_arc(cr, 14, 18, 7, 0, 2 * kPi);
  StrokeInInk(cr, 1.5);
}

// Just visiting: a barred window with a visitor waving before it.
void DrawVisit(cairo_t* cr) {
  cairo_rectangle(cr, -30, -30, 44, 44);
  Outlined(cr, palette::kMutedInk);
  SetColor(cr, palette::kInk);
  cairo_set_line_width(cr, 3.0);
  for (int i = 1; i < 4; ++i) {
    cairo_move_to(cr, -30 + i * 11, -30);
    cairo_line_to(cr, -30 + i * 11, 14);
  }
  cairo_stroke(cr);
  cairo_arc(cr, 18, 2, 8, 0, 2 * kPi);
  Outlined(cr, palette::kSand);
  RoundedRectPath(cr, 8, 11, 20, 22, 6);
  Outlined(cr, palette::kPlayer[3]);
  cairo_move_to(cr, 26, 16);
  cairo_line_to(cr, 33, 4);
  cairo_set_line_width(cr, 4.0);
  SetColor(cr, palette::kPlayer[3]);
  cairo_stroke(cr);
}

// Free parking: the blue parking sign.
void DrawParking(cairo_t* cr) {
  RoundedRectPath(cr, -28, -28, 56, 56, 8);
  Outlined(cr, palette::kColorGroup[7]);
  SetColor(cr, palette::kPanelPaper);
  StrokeLabel(cr, "P", 2, 0, 34, 6);
}

// The emblem pops: too small, a little too big, then settled.
void DrawEmblemFrame(cairo_t* cr, int frame, void (*emblem)(cairo_t*)) {
  static const double kPop[kEmblemFrames] = {0.15, 0.45, 0.8, 1.12, 1.04, 1.0};
  cairo_translate(cr, kEmblemSide / 2.0, kEmblemSide / 2.0);
  PaperDisc(cr);
  cairo_scale(cr, kPop[frame], kPop[frame]);
  emblem(cr);
}

AnimationAsset EmblemSpinner(const char* folder, void (*emblem)(cairo_t*)) {
  AnimationAsset animation;
  animation.path = std::string("characters/") + folder + "/spinner";
  animation.frame_width = animation.frame_height = kEmblemSide;
  animation.frame_count = kEmblemFrames;
  animation.regx = animation.regy = kEmblemSide / 2;
  animation.script = ShowAndHide(kEmblemFrames, 70);
  animation.draw = [emblem](cairo_t* cr, int frame) { DrawEmblemFrame(cr, frame, emblem); };
  return animation;
}

AnimationAsset FrameSpinner() {
  AnimationAsset animation;
  animation.path = "characters/generic_spinner/spinner";
  animation.frame_width = animation.frame_height = kFrameSide;
  animation.frame_count = kFrameFrames;
  animation.regx = animation.regy = kFrameSide / 2;
  animation.script = ShowAndHide(kFrameFrames, 40);
  animation.draw = DrawSpinnerFrame;
  return animation;
}

KESTRANE_GENERATED_ANIMATION(FrameSpinner());
KESTRANE_GENERATED_ANIMATION(EmblemSpinner("buildpermission_spinner", DrawPermit));
KESTRANE_GENERATED_ANIMATION(EmblemSpinner("go2jail_spinner", DrawHandcuffs));
KESTRANE_GENERATED_ANIMATION(EmblemSpinner("auction_spinner", DrawGavel));
KESTRANE_GENERATED_ANIMATION(EmblemSpinner("passgo_spinner", DrawGo));
KESTRANE_GENERATED_ANIMATION(EmblemSpinner("industrytax_spinner", DrawFactoryTax));
KESTRANE_GENERATED_ANIMATION(EmblemSpinner("prisonvisiting_spinner", DrawVisit));
KESTRANE_GENERATED_ANIMATION(EmblemSpinner("freeparking_spinner", DrawParking));

}  // namespace
