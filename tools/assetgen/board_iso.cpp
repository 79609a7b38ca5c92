#include "tools/assetgen/board_iso.h"

namespace board_iso {

cairo_matrix_t TriangleMap(Point p0, Point p1, Point p2, Point q0, Point q1, Point q2) {
  const Point a = p1 - p0, b = p2 - p0, c = q1 - q0, d = q2 - q0;
  const double det = a.x * b.y - a.y * b.x;
  // The inverse of the columns (a, b), then the columns (c, d) after it.
  const double ia = b.y / det, ib = -b.x / det, ic = -a.y / det, id = a.x / det;
  cairo_matrix_t m;
  m.xx = c.x * ia + d.x * ic;
  m.xy = c.x * ib + d.x * id;
  m.yx = c.y * ia + d.y * ic;
  m.yy = c.y * ib + d.y * id;
  m.x0 = q0.x - (m.xx * p0.x + m.xy * p0.y);
  m.y0 = q0.y - (m.yx * p0.x + m.yy * p0.y);
  return m;
}

SpaceCells SpaceCellsOf(int s) {
  if (s == 0) return {0, 0, 7, 7};
  if (s < 10) return {0, 5 * s + 2, 7, 5};
  if (s == 10) return {0, 52, 7, 7};
  if (s < 20) return {5 * (s - 11) + 7, 52, 5, 7};
  if (s == 20) return {52, 52, 7, 7};
  if (s < 30) return {52, 47 - 5 * (s - 21), 7, 5};
  if (s == 30) return {52, 0, 7, 7};
  return {47 - 5 * (s - 31), 0, 5, 7};
}

Point SpaceTexturePoint(int s, int corner) {
  const bool is_corner = s % 10 == 0;
  const Point a = is_corner ? Point{216.5, -107.5} : Point{149.5, -74.5};
  const Point b{-216.5, -107.5};
  const int m = s % 20;  // both textures use the same places
  Point base;
  int n = 0;
  if (m == 0) {
    base = {216.5, 215};
  } else if (m == 10) {
    base = {789, 1011};
  } else if (m <= 4) {
    base = {216.5, 430}, n = m - 1;
  } else if (m <= 9) {
    base = {270, 620}, n = m - 5;
  } else if (m <= 15) {
    base = {253.5, 845}, n = s < 20 ? s - 11 : 35 - s;
  } else {
    base = {352, 1014}, n = s < 20 ? s - 16 : 39 - s;
  }
  const bool along_y = (s > 0 && s < 10) || (s > 20 && s < 30);
  static constexpr int kAlongYF[4] = {0, 1, 1, 0}, kAlongYE[4] = {0, 0, 1, 1};
  static constexpr int kOtherF[4] = {0, 0, 1, 1}, kOtherE[4] = {0, 1, 1, 0};
  const int f = along_y ? kAlongYF[corner] : kOtherF[corner];
  const int e = along_y ? kAlongYE[corner] : kOtherE[corner];
  return base + (n + f) * a + e * b;
}

cairo_matrix_t SpaceCellsToTexture(int s) {
  const SpaceCells c = SpaceCellsOf(s);
  constexpr double kScale = 1024.0 / 1023.0;
  return TriangleMap({0, 0}, {0, double(c.h)}, {double(c.w), double(c.h)}, kScale * SpaceTexturePoint(s, 0),
                     kScale * SpaceTexturePoint(s, 1), kScale * SpaceTexturePoint(s, 2));
}

Point SpaceCentreOffset(int s) {
  const SpaceCells c = SpaceCellsOf(s);
  return CellOffset(kSpaceU, kSpaceV, c.x + c.w / 2.0, c.y + c.h / 2.0);
}

}  // namespace board_iso
