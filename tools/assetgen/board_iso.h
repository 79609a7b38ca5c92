#pragma once
// The board's isometric geometry as the board pictures paint it: the two
// grids' cell steps and affine maps that let a picture be painted in one
// frame (cells, world pixels) and land in another (a texture's pixels).
// Where things lie comes from the board's own tables (game/board/tiles).
#include <cairo.h>

namespace board_iso {

struct Point {
  double x = 0, y = 0;
};
inline Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
inline Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
inline Point operator*(double k, Point a) { return {k * a.x, k * a.y}; }

// World step of one cell along x (U) and y (V): the district grid's cells
// are 108 by 54 pixel diamonds, the space grid's 60 by 30.
inline constexpr Point kDistrictU{54, -27}, kDistrictV{-54, -27};
inline constexpr Point kSpaceU{30, -15}, kSpaceV{-30, -15};

// World offset of a cell point from the grid's origin.
inline Point CellOffset(Point u, Point v, double x, double y) { return x * u + y * v; }

// The cairo matrix taking p0, p1, p2 to q0, q1, q2 (the points must not lie
// on one line).
cairo_matrix_t TriangleMap(Point p0, Point p1, Point p2, Point q0, Point q1, Point q2);

// The map from the space's own cells (cell (cx, cy) of the space grid
// relative to the space's first cell) to its face in its texture, scaled
// from texture points to the 1024-pixel image.
cairo_matrix_t SpaceCellsToTexture(int position);

}  // namespace board_iso
