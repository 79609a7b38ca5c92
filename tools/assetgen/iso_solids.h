#pragma once
// Solids on the city grid as the building pictures draw them: points given
// in cells along the grid's x and y (from the registration point, the
// bottom vertex of the piece's cell) and pixels up, faces lit from the
// upper left: faces looking down x (the left ones) in full light, faces
// looking down y (the right ones) in shade, tops brightest.
#include <cairo.h>

#include <initializer_list>

#include "tools/assetgen/board_iso.h"
#include "tools/assetgen/palette.h"

namespace iso_solid {

struct P3 {
  double x = 0, y = 0, z = 0;
};

// Where a grid point lands in the picture.
board_iso::Point Screen(P3 p);

// A flat face through the points, filled with the colour at the shade.
void Face(cairo_t* cr, std::initializer_list<P3> corners, const palette::Rgb& colour, double shade);

// The floor-plan rectangle [x0, x1] by [y0, y1] in cells.
struct Plan {
  double x0 = 0, y0 = 0, x1 = 1, y1 = 1;
};

// A block standing from z0 to z1: its two near walls and its flat top.
void Block(cairo_t* cr, Plan plan, double z0, double z1, const palette::Rgb& wall, const palette::Rgb& top);
// A gable roof on walls ending at z, rising by rise, its ridge along the
// plan's longer side.
void GableRoof(cairo_t* cr, Plan plan, double z, double rise, const palette::Rgb& wall, const palette::Rgb& roof);
// Rows of windows on the block's near walls, one row per storey of the
// given height from z0 up to z1, about every spacing cells along a wall.
void Windows(cairo_t* cr, Plan plan, double z0, double z1, double storey, double spacing, const palette::Rgb& glass);
// A round tank or tower about (x, y) of radius r cells from z0 to z1 whose
// top has radius top_r cells; its lid when lid is set.
void Cylinder(cairo_t* cr, double x, double y, double r, double top_r, double z0, double z1, const palette::Rgb& wall,
              const palette::Rgb& lid, bool draw_lid = true);
// A thin post from a point up to a height.
void Post(cairo_t* cr, P3 foot, double height, const palette::Rgb& colour, double width);
// A flat patch of ground over the plan.
void Ground(cairo_t* cr, Plan plan, const palette::Rgb& colour);

}  // namespace iso_solid
