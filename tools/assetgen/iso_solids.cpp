/*
 * Projects grid points into the picture and paints them as filled polygons or strokes. The
 * flat-sided solids hand corners to Face, which sends each through Screen, while Cylinder and Post
 * build their own paths from projected points. There is no depth test, so later paint covers
 * earlier paint and callers must draw farther solids first.
 */
#include "tools/assetgen/iso_solids.h"

#include <algorithm>
#include <cmath>

#include "tools/assetgen/cairo_output.h"

namespace iso_solid {

using board_iso::Point;

Point Screen(P3 p) {
  const Point q = board_iso::CellOffset(board_iso::kDistrictU, board_iso::kDistrictV, p.x, p.y);
  // Picture y grows downwards, so height is subtracted: z 30 lands 30 pixels above the foot.
  return {q.x, q.y - p.z};
}

void Face(cairo_t* cr, std::initializer_list<P3> corners, const palette::Rgb& colour, double shade) {
  cairo_new_path(cr);
  // With no current point, the first cairo_line_to acts as a move. Corners must follow the outline
  // in order.
  for (const P3& c : corners) {
    const Point p = Screen(c);
    cairo_line_to(cr, p.x, p.y);
  }
  cairo_close_path(cr);
  FillShadedFace(cr, colour, shade);
}

void Block(cairo_t* cr, Plan b, double z0, double z1, const palette::Rgb& wall, const palette::Rgb& top) {
  Face(cr, {{b.x0, b.y0, z0}, {b.x0, b.y1, z0}, {b.x0, b.y1, z1}, {b.x0, b.y0, z1}}, wall, palette::kLitFace);
  Face(cr, {{b.x0, b.y0, z0}, {b.x1, b.y0, z0}, {b.x1, b.y0, z1}, {b.x0, b.y0, z1}}, wall, palette::kShadeFace);
  Face(cr, {{b.x0, b.y0, z1}, {b.x1, b.y0, z1}, {b.x1, b.y1, z1}, {b.x0, b.y1, z1}}, top, palette::kRoof);
}

void GableRoof(cairo_t* cr, Plan b, double z, double rise, const palette::Rgb& wall, const palette::Rgb& roof) {
  const double top = z + rise;
  // A square plan also takes this branch. With x 0 to 2, y 0 to 1, z 10 and rise 20, the ridge
  // runs along y 0.5 at height 30.
  if (b.x1 - b.x0 >= b.y1 - b.y0) {
    const double ym = (b.y0 + b.y1) / 2;
    // The far slope goes first, so the near slope covers it where a steep roof makes them overlap.
    Face(cr, {{b.x0, ym, top}, {b.x1, ym, top}, {b.x1, b.y1, z}, {b.x0, b.y1, z}}, roof, palette::kRoof);
    Face(cr, {{b.x0, b.y0, z}, {b.x0, b.y1, z}, {b.x0, ym, top}}, wall, palette::kLitFace);
    Face(cr, {{b.x0, b.y0, z}, {b.x1, b.y0, z}, {b.x1, ym, top}, {b.x0, ym, top}}, roof, palette::kShadeFace);
  } else {
    const double xm = (b.x0 + b.x1) / 2;
    Face(cr, {{xm, b.y0, top}, {xm, b.y1, top}, {b.x1, b.y1, z}, {b.x1, b.y0, z}}, roof, palette::kRoof);
    Face(cr, {{b.x0, b.y0, z}, {b.x1, b.y0, z}, {xm, b.y0, top}}, wall, palette::kShadeFace);
    Face(cr, {{b.x0, b.y0, z}, {b.x0, b.y1, z}, {xm, b.y1, top}, {xm, b.y0, top}}, roof, palette::kLitFace);
  }
}

void Windows(cairo_t* cr, Plan b, double z0, double z1, double storey, double spacing, const palette::Rgb& glass) {
  const double w = spacing * 0.45, h = storey * 0.5;
  // A row must fit whole: z0 0, z1 50 and storey 20 give rows at 5 and 25, since one at 45 would
  // end at 55. The storey must be above zero, or the loop never ends.
  for (double z = z0 + storey * 0.25; z + h <= z1; z += storey) {
    // A wall 1 cell long with spacing 0.3 gets 3 windows, centred at 1/6, 1/2 and 5/6; a very
    // short wall still gets one.
    const int along_y = std::max(1, static_cast<int>(std::lround((b.y1 - b.y0) / spacing)));
    for (int i = 0; i < along_y; ++i) {
      const double y = b.y0 + (i + 0.5) * (b.y1 - b.y0) / along_y - w / 2;
      Face(cr, {{b.x0, y, z}, {b.x0, y + w, z}, {b.x0, y + w, z + h}, {b.x0, y, z + h}}, glass, palette::kLitFace);
    }
    const int along_x = std::max(1, static_cast<int>(std::lround((b.x1 - b.x0) / spacing)));
    for (int i = 0; i < along_x; ++i) {
      const double x = b.x0 + (i + 0.5) * (b.x1 - b.x0) / along_x - w / 2;
      Face(cr, {{x, b.y0, z}, {x + w, b.y0, z}, {x + w, b.y0, z + h}, {x, b.y0, z + h}}, glass, palette::kShadeFace);
    }
  }
}

void Cylinder(cairo_t* cr, double x, double y, double r, double top_r, double z0, double z1, const palette::Rgb& wall,
              const palette::Rgb& lid, bool draw_lid) {
  // A circle of radius r cells is an ellipse of these half-axes on screen.
  const double kAcross = 54 * std::sqrt(2.0), kDeep = 27 * std::sqrt(2.0);
  const Point foot = Screen({x, y, z0}), head = Screen({x, y, z1});
  cairo_new_path(cr);
  cairo_move_to(cr, foot.x - r * kAcross, foot.y);
  cairo_save(cr);
  cairo_translate(cr, foot.x, foot.y);
  cairo_scale(cr, r * kAcross, r * kDeep);
  // Going from pi down to 0 passes the lowest point, tracing the near half of the foot. The radius
  // must be above zero, as cairo rejects a zero scale.
  cairo_arc_negative(cr, 0, 0, 1, kPi, 0);
  cairo_restore(cr);
  cairo_line_to(cr, head.x + top_r * kAcross, head.y);
  cairo_line_to(cr, head.x - top_r * kAcross, head.y);
  cairo_close_path(cr);
  // Lit on the left, shaded on the right.
  cairo_pattern_t* light = cairo_pattern_create_linear(foot.x - r * kAcross, 0, foot.x + r * kAcross, 0);
  // The colour holds before this stop, so the left fifth of the foot's width stays unshaded.
  cairo_pattern_add_color_stop_rgb(light, 0.2, wall.R(), wall.G(), wall.B());
  cairo_pattern_add_color_stop_rgb(light, 1, wall.R() * palette::kShadeFace, wall.G() * palette::kShadeFace,
                                   wall.B() * palette::kShadeFace);
  cairo_set_source(cr, light);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(light);
  StrokeInInk(cr, 1);
  if (!draw_lid) return;
  // Painted after the wall to cover its straight top edge.
  EllipsePath(cr, head.x, head.y, top_r * kAcross, top_r * kDeep);
  FillShadedFace(cr, lid, palette::kRoof);
}

void Post(cairo_t* cr, P3 foot, double height, const palette::Rgb& colour, double width) {
  const Point a = Screen(foot), b = Screen({foot.x, foot.y, foot.z + height});
  cairo_move_to(cr, a.x, a.y);
  cairo_line_to(cr, b.x, b.y);
  cairo_set_line_width(cr, width);
  SetColor(cr, colour);
  cairo_stroke(cr);
}

void Ground(cairo_t* cr, Plan b, const palette::Rgb& colour) {
  // Takes the lit wall's shade, not the roof shade of a block's top.
  Face(cr, {{b.x0, b.y0, 0}, {b.x1, b.y0, 0}, {b.x1, b.y1, 0}, {b.x0, b.y1, 0}}, colour, palette::kLitFace);
}

}  // namespace iso_solid
