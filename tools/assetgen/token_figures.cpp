/*
 * Paints six small figures and their shared foot plate with cairo. DrawTokenFigure turns its bool
 * into a Facing and switches to one Draw function, which lays shapes from back to front so that
 * later ones cover earlier ones. Metal gives the solid parts a gradient and an ink outline, Dot
 * and Wheels place small discs, and plain fills and strokes add the details. Line width, cap and
 * source colour are set on the caller's context and not restored, so a round cap can carry over
 * into later strokes.
 */
#include "tools/assetgen/token_figures.h"

#include <algorithm>

#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"

namespace {

enum Facing { kBack, kFront };
// The order matters: DrawTokenFigure compares its int argument with these values, so moving one
// changes which figure a number draws.
enum Token { kDog, kVan, kTruck, kPaint, kKeys, kHelm };

constexpr palette::Rgb kPewter{0xA9, 0xB0, 0xB4};

// Fills the current path with the token's metal, shaded by light from the
// upper left over the given box, and outlines it in ink.
void Metal(cairo_t* cr, double x0, double y0, double x1, double y1, const palette::Rgb& c = kPewter) {
  cairo_pattern_t* shade = cairo_pattern_create_linear(x0, y0, x1, y1);
  // Stop 0 lies at the box's upper left corner and stop 1 at its lower right. The brightened
  // channels are capped at 1, cairo's full intensity.
  cairo_pattern_add_color_stop_rgb(shade, 0, std::min(1.0, c.R() * palette::kRoof),
                                   std::min(1.0, c.G() * palette::kRoof), std::min(1.0, c.B() * palette::kRoof));
  cairo_pattern_add_color_stop_rgb(shade, 1, c.R() * palette::kShadeFace, c.G() * palette::kShadeFace,
                                   c.B() * palette::kShadeFace);
  // The context takes its own reference to the pattern, so the destroy below drops only this
  // function's. The fill keeps the path because the outline follows the same one.
  cairo_set_source(cr, shade);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(shade);
  StrokeInInk(cr, 2);
}

// Expects no current point: cairo_arc would join it to the circle with a line.
void Dot(cairo_t* cr, double x, double y, double r, const palette::Rgb& c) {
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  SetColor(cr, c);
  cairo_fill(cr);
}

// Each hub sits 0.8 up and left of its tyre's middle, towards the light. Callers pass y = 53, so a
// tyre of radius 5 touches down at 58.
void Wheels(cairo_t* cr, double y, double x0, double x1) {
  for (double x : {x0, x1}) {
    cairo_arc(cr, x, y, 5, 0, 2 * kPi);
    SetColor(cr, palette::kInk);
    cairo_fill(cr);
    Dot(cr, x - 0.8, y - 0.8, 2, kPewter);
  }
}

// Each token in frame pixels, facing left, standing on the foot plate whose
// top is at y = 58.
void DrawDog(cairo_t* cr, Facing facing) {
  // Tail, legs, body, head, ear.
  cairo_move_to(cr, 45, 40);
  // The tail starts inside the body's ellipse, which is drawn later and hides its root.
  cairo_curve_to(cr, 52, 36, 53, 28, 50, 24);
  cairo_set_line_width(cr, 4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColor(cr, palette::kInk);
  cairo_stroke(cr);
  for (double x : {18.0, 24.0, 38.0, 44.0}) {
    cairo_rectangle(cr, x - 2.5, 44, 5, 14);
    Metal(cr, x - 3, 44, x + 3, 58);
  }
  EllipsePath(cr, 31, 41, 16, 8);
  Metal(cr, 15, 33, 47, 49);
  cairo_arc(cr, 15, 30, 8.5, 0, 2 * kPi);
  Metal(cr, 7, 22, 23, 38);
  PolygonPath(cr, {{9, 31}, {2, 34}, {4, 38}, {12, 37}});
  Metal(cr, 2, 31, 12, 38);
  cairo_move_to(cr, 17, 23);
  cairo_curve_to(cr, 24, 22, 25, 32, 21, 35);
  cairo_close_path(cr);
  Metal(cr, 17, 22, 25, 35, palette::kMutedInk);
  if (facing == kFront) {
    Dot(cr, 11, 28, 1.8, palette::kInk);
    Dot(cr, 3, 35, 1.6, palette::kInk);
    // Collar in the accent colour.
    cairo_move_to(cr, 19, 36);
    cairo_line_to(cr, 23, 41);
    cairo_set_line_width(cr, 3);
    SetColor(cr, palette::kPlayer[0]);
    cairo_stroke(cr);
  }
}

void DrawVan(cairo_t* cr, Facing facing) {
  // Box body with a sloped nose on the left.
  PolygonPath(cr, {{6, 52}, {6, 40}, {14, 26}, {56, 26}, {56, 52}});
  Metal(cr, 6, 26, 56, 52);
  SetColor(cr, palette::kGlass);
  PolygonPath(cr, {{9, 40}, {15, 30}, {24, 30}, {24, 40}});
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 1.2);
  // The front view gets a gold lamp at the nose, the back view a coloured panel at the tail, flush
  // with the body's right edge at x = 56.
  if (facing == kFront) {
    cairo_rectangle(cr, 5, 44, 5, 3);
    SetColor(cr, palette::kGold);
    cairo_fill(cr);
  } else {
    cairo_rectangle(cr, 52, 30, 4, 14);
    SetColor(cr, palette::kPlayer[0]);
    cairo_fill(cr);
  }
  cairo_move_to(cr, 28, 44);
  cairo_line_to(cr, 54, 44);
  cairo_set_line_width(cr, 2);
  SetColor(cr, palette::kAccentTeal);
  cairo_stroke(cr);
  // Wheels come last to cover the body's lower edge: it ends at y = 52, and the tyres span 48 to
  // 58.
  Wheels(cr, 53, 17, 45);
}

void DrawTruck(cairo_t* cr, Facing facing) {
  // Cargo bed behind, cab in front.
  cairo_rectangle(cr, 26, 30, 32, 20);
  Metal(cr, 26, 30, 58, 50);
  // Each move_to starts a separate piece of one path, so the single stroke after the loop draws
  // all three lines.
  for (double x : {34.0, 42.0, 50.0}) {
    cairo_move_to(cr, x, 32);
    cairo_line_to(cr, x, 48);
  }
  cairo_set_line_width(cr, 1);
  SetColor(cr, palette::kInk, 0.6);
  cairo_stroke(cr);
  PolygonPath(cr, {{5, 52}, {5, 38}, {10, 28}, {25, 28}, {25, 52}});
  Metal(cr, 5, 28, 25, 52, palette::kColorGroup[3]);
  PolygonPath(cr, {{8, 38}, {12, 31}, {21, 31}, {21, 38}});
  SetColor(cr, palette::kGlass);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 1.2);
  if (facing == kFront) {
    cairo_rectangle(cr, 4, 44, 4, 3);
    SetColor(cr, palette::kGold);
    cairo_fill(cr);
  }
  Wheels(cr, 53, 14, 48);
}

void DrawPaint(cairo_t* cr, Facing facing) {
  // A paint pot with a brush standing in it, paint running down its side.
  PolygonPath(cr, {{14, 28}, {50, 28}, {47, 56}, {17, 56}});
  Metal(cr, 14, 28, 50, 56);
  EllipsePath(cr, 32, 28, 18, 4);
  SetColor(cr, palette::kColorGroup[7]);
  cairo_fill_preserve(cr);
  StrokeInInk(cr, 1.5);
  const double drip_x = facing == kFront ? 20 : 42;
  cairo_move_to(cr, drip_x - 4, 29);
  cairo_line_to(cr, drip_x + 4, 29);
  cairo_line_to(cr, drip_x + 3, 40);
  // Continues from the line's end at (drip_x + 3, 40) and passes through the bottom, as y grows
  // downwards, which gives the drip a round tip reaching y = 43.
  cairo_arc(cr, drip_x, 40, 3, 0, kPi);
  cairo_close_path(cr);
  SetColor(cr, palette::kColorGroup[7]);
  cairo_fill(cr);
  // The brush: handle up and to the right, bristles in the pot.
  cairo_move_to(cr, 30, 27);
  cairo_line_to(cr, 42, 6);
  // The handle is stroked twice along one path, 5 wide in ink and then 3 wide in colour, leaving
  // an ink rim of 1 pixel on each side.
  cairo_set_line_width(cr, 5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  SetColor(cr, palette::kInk);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 3);
  SetColor(cr, palette::kResidentialRoof);
  cairo_stroke(cr);
  cairo_move_to(cr, 36, 41);
  cairo_line_to(cr, 46, 46);
  cairo_set_line_width(cr, 1.5);
  SetColor(cr, palette::kInk, 0.5);
  cairo_stroke(cr);
}

void DrawKeys(cairo_t* cr, Facing facing) {
  // Two keys standing on their bits, hung on one ring.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_arc(cr, 32, 20, 9, 0, 2 * kPi);
  cairo_set_line_width(cr, 5);
  SetColor(cr, palette::kInk);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, 2.5);
  SetColor(cr, kPewter);
  cairo_stroke(cr);
  // These are sideways shifts, not angles: the upright keys are centred on x = 25 and x = 39.
  const double lean[2] = {-7, 7};
  for (int i = 0; i < 2; ++i) {
    const double x = 32 + lean[i];
    cairo_arc(cr, x, 31, 6, 0, 2 * kPi);
    // Runs against the outer circle, so under cairo's default winding rule the two cancel and
    // leave a hole in the key's head.
    cairo_arc_negative(cr, x, 31, 2.2, 2 * kPi, 0);
    Metal(cr, x - 6, 25, x + 6, 37, i == 0 ? palette::kGold : kPewter);
    cairo_rectangle(cr, x - 1.8, 36, 3.6, 18);
    Metal(cr, x - 2, 36, x + 2, 54, i == 0 ? palette::kGold : kPewter);
    // In the front view the bits point outwards, in the back view towards each other. Key 0 at x =
    // 25 has its bit from 19 to 23.2 in front and from 26.8 to 31 at the back, touching the shank
    // either way.
    const double bit = (facing == kFront) == (i == 0) ? -1 : 1;
    cairo_rectangle(cr, bit < 0 ? x - 6 : x + 1.8, 48, 4.2, 5);
    Metal(cr, x - 6, 48, x + 6, 53, i == 0 ? palette::kGold : kPewter);
  }
}

void DrawHelm(cairo_t* cr, Facing facing) {
  // A hard hat: brim, dome, a ridge over the top.
  EllipsePath(cr, 30, 48, 26, 7);
  Metal(cr, 4, 41, 56, 55, palette::kHazardStripe);
  cairo_move_to(cr, 12, 47);
  // The curve does not reach its control points: halfway it is at 47 / 4 + 24 * 3 / 4 = 29.75, so
  // the ridge below, ending at 29.5, meets the dome's top.
  cairo_curve_to(cr, 12, 24, 48, 24, 48, 47);
  cairo_close_path(cr);
  Metal(cr, 12, 24, 48, 47, palette::kHazardStripe);
  cairo_move_to(cr, 30, 47);
  cairo_curve_to(cr, 30, 36, 30, 30, 30, 29.5);
  cairo_set_line_width(cr, 4);
  SetColor(cr, palette::kInk, 0.45);
  cairo_stroke(cr);
  if (facing == kFront) {
    cairo_move_to(cr, 4, 49);
    cairo_line_to(cr, 13, 48);
    cairo_set_line_width(cr, 2.5);
    SetColor(cr, palette::kInk);
    cairo_stroke(cr);
  }
}

}  // namespace

// A token outside 0 to 5 draws nothing and reports nothing.
void DrawTokenFigure(cairo_t* cr, int token, bool front) {
  const Facing facing = front ? kFront : kBack;
  switch (token) {
    case kDog: DrawDog(cr, facing); break;
    case kVan: DrawVan(cr, facing); break;
    case kTruck: DrawTruck(cr, facing); break;
    case kPaint: DrawPaint(cr, facing); break;
    case kKeys: DrawKeys(cr, facing); break;
    case kHelm: DrawHelm(cr, facing); break;
    default: break;
  }
}

// The plate spans y 56 to 66 about its centre at 61, so feet ending at 58 stand within it and
// kFootY is its lower edge.
void DrawTokenFoot(cairo_t* cr) {
  EllipsePath(cr, kFootX, 61, 22, 5);
  Metal(cr, 10, 56, 54, 66, palette::kMutedInk);
}

