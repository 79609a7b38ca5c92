/*
 * Paints shadows, shaded balls and ponds onto the caller's cairo context and builds trees and
 * bushes from the first two. Later shapes cover earlier ones, so each plant lays down its shadow
 * before the parts that stand on it.
 */
#include "tools/assetgen/greenery.h"

#include <algorithm>

#include "tools/assetgen/cairo_output.h"
#include "tools/assetgen/palette.h"

using board_iso::Point;

void GroundShadow(cairo_t* cr, Point p, double rx, double ry) {
  EllipsePath(cr, p.x + rx * 0.35, p.y + ry * 0.2, rx, ry);
  cairo_set_source_rgba(cr, 0, 0, 0, palette::kShadowAlpha);
  cairo_fill(cr);
}

// A ball lit from the upper left.
void Ball(cairo_t* cr, Point c, double r, const palette::Rgb& colour) {
  // The bright inner circle is off centre, up and left, which puts the highlight there and the
  // shade at the far rim.
  cairo_pattern_t* light = cairo_pattern_create_radial(c.x - r * 0.4, c.y - r * 0.4, r * 0.1, c.x, c.y, r);
  cairo_pattern_add_color_stop_rgb(light, 0, std::min(1.0, colour.R() * 1.25), std::min(1.0, colour.G() * 1.25),
                                   std::min(1.0, colour.B() * 1.25));
  cairo_pattern_add_color_stop_rgb(light, 1, colour.R() * palette::kShadeFace, colour.G() * palette::kShadeFace,
                                   colour.B() * palette::kShadeFace);
  cairo_arc(cr, c.x, c.y, r, 0, 2 * kPi);
  cairo_set_source(cr, light);
  cairo_fill_preserve(cr);
  // The context holds its own reference to the pattern, so this one can be released at once.
  cairo_pattern_destroy(light);
  cairo_set_line_width(cr, 1);
  SetColor(cr, palette::kInk, palette::kSilhouetteInkAlpha);
  cairo_stroke(cr);
}

void Tree(cairo_t* cr, Point foot, double size) {
  GroundShadow(cr, foot, 16 * size, 7 * size);
  cairo_rectangle(cr, foot.x - 2 * size, foot.y - 16 * size, 4 * size, 16 * size);
  SetColor(cr, palette::kColorGroup[0]);
  cairo_fill(cr);
  // The crown's lower edge is 12 * size above the foot and the trunk's top 16, so the crown hides
  // the join.
  Ball(cr, {foot.x, foot.y - 26 * size}, 14 * size, palette::kPark);
  Ball(cr, {foot.x - 5 * size, foot.y - 32 * size}, 8 * size, palette::kGrass);
}

void Bush(cairo_t* cr, Point foot, double size) {
  GroundShadow(cr, foot, 10 * size, 4 * size);
  Ball(cr, {foot.x, foot.y - 6 * size}, 8 * size, palette::kPark);
}


void Pond(cairo_t* cr, Point centre, double rx, double ry, const palette::Rgb& water) {
  EllipsePath(cr, centre.x, centre.y, rx, ry);
  SetColor(cr, water);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 3);
  SetColor(cr, palette::kSand);
  cairo_stroke(cr);
}
