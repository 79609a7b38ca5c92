/*
 * Builds the cairo matrices that carry painting from one frame into another. TriangleMap solves
 * the general case from three point pairs, and SpaceCellsToTexture applies it to a space's cell
 * rectangle.
 */
#include "tools/assetgen/board_iso.h"

#include <array>

#include "game/board/tiles/board_atlas.h"

namespace board_iso {

cairo_matrix_t TriangleMap(Point p0, Point p1, Point p2, Point q0, Point q1, Point q2) {
  const Point a = p1 - p0, b = p2 - p0, c = q1 - q0, d = q2 - q0;
  // Zero when the source points lie on one line, leaving nothing to divide by.
  const double det = a.x * b.y - a.y * b.x;
  // The inverse of the columns (a, b), then the columns (c, d) after it.
  const double ia = b.y / det, ib = -b.x / det, ic = -a.y / det, id = a.x / det;
  cairo_matrix_t m;
  m.xx = c.x * ia + d.x * ic;
  m.xy = c.x * ib + d.x * id;
  m.yx = c.y * ia + d.y * ic;
  m.yy = c.y * ib + d.y * id;
  // The shift is solved last, so that p0 lands exactly on q0.
  m.x0 = q0.x - (m.xx * p0.x + m.xy * p0.y);
  m.y0 = q0.y - (m.yx * p0.x + m.yy * p0.y);
  return m;
}

cairo_matrix_t SpaceCellsToTexture(int s) {
  const CellRange c = SpaceRingCells(s);
  const std::array<AtlasPixel, 4> t = SpaceTexturePixels(s);
  constexpr double kScale = double(kSpaceTextureSize) / (kSpaceTextureSize - 1);
  auto pixel = [](AtlasPixel p) { return kScale * Point{p.x, p.y}; };
  // Three corners fix an affine map, so t[3] is not needed.
  return TriangleMap({0, 0}, {0, double(c.y1 - c.y0)}, {double(c.x1 - c.x0), double(c.y1 - c.y0)}, pixel(t[0]),
                     pixel(t[1]), pixel(t[2]));
}

}  // namespace board_iso
