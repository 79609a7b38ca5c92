#pragma once
// 3x3 and 4x4 float matrices, row-major, for row vectors: a point is
// multiplied from the left, so a product a x b transforms by a first, then b.
// TMat3 places 2D sprites (rows 0 and 1 the linear part, row 2 the
// translation); TMat4 is the renderer's projection (row 3 the translation).
// Default construction gives the identity.
#include "engine/foundation/vector.h"

struct TMat3 {
  TVec3 row[3];

  // Inline, as Multiply: every sprite drawn composes its matrix with its
  // parent's.
  TMat3() : row{TVec3(1, 0, 0), TVec3(0, 1, 0), TVec3(0, 0, 1)} {}
  TMat3(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22)
      : row{TVec3(m00, m01, m02), TVec3(m10, m11, m12), TVec3(m20, m21, m22)} {}

  float& At(int r, int c) { return (&row[r].x)[c]; }
  float At(int r, int c) const { return (&row[r].x)[c]; }

  // x' = m00 x + m10 y + m20, y' = m01 x + m11 y + m21.
  // Inline: four corners of every quad drawn go through it.
  static TVec2 Transform(const TVec2& p, const TMat3& m) {
    return TVec2(m.At(0, 0) * p.x + m.At(1, 0) * p.y + m.At(2, 0), m.At(0, 1) * p.x + m.At(1, 1) * p.y + m.At(2, 1));
  }
  TVec2 Transform(const TVec2& point) const { return Transform(point, *this); }

  // out = a x b; out may be a or b. The sums keep the loop's order (from 0,
  // then k = 0, 1, 2), so the results are the same bits.
  // Each row of out is worked out whole, in four lanes (the fourth unused):
  // lane j does exactly the scalar sums of cell j.
  static void Multiply(TMat3& out, const TMat3& a, const TMat3& b) {
    typedef float Lanes __attribute__((vector_size(16)));
    const Lanes b0 = {b.row[0].x, b.row[0].y, b.row[0].z, 0.0f};
    const Lanes b1 = {b.row[1].x, b.row[1].y, b.row[1].z, 0.0f};
    const Lanes b2 = {b.row[2].x, b.row[2].y, b.row[2].z, 0.0f};
    const auto row = [&](const TVec3& r) {
      const Lanes x = {r.x, r.x, r.x, r.x};
      const Lanes y = {r.y, r.y, r.y, r.y};
      const Lanes z = {r.z, r.z, r.z, r.z};
      const Lanes zero = {0.0f, 0.0f, 0.0f, 0.0f};
      return ((zero + x * b0) + y * b1) + z * b2;
    };
    const Lanes r0 = row(a.row[0]);
    const Lanes r1 = row(a.row[1]);
    const Lanes r2 = row(a.row[2]);
    out.row[0] = TVec3(r0[0], r0[1], r0[2]);
    out.row[1] = TVec3(r1[0], r1[1], r1[2]);
    out.row[2] = TVec3(r2[0], r2[1], r2[2]);
  }
  // out's 2x2 part = a's x b's; out's column 2 above row 2 is 0; out's row 2
  // is a's row 2.
  static void MultiplyLinear(TMat3& out, const TMat3& a, const TMat3& b);
  // Rows (cos, sin, 0), (-sin, cos, 0), (0, 0, 1): a positive angle turns x
  // toward y (clockwise on a screen whose y grows downward).
  static void MakeRotation(TMat3& out, float angle);

  // Post-multiply the linear part; the translation row stays.
  void Rotate(float angle);
  void Scale(float sx, float sy);
  void Scale(float s) { Scale(s, s); }
};

struct TMat4 {
  TVec4 row[4];

  TMat4();
  TMat4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20,
        float m21, float m22, float m23, float m30, float m31, float m32, float m33);

  float& At(int r, int c) { return (&row[r].x)[c]; }
  float At(int r, int c) const { return (&row[r].x)[c]; }

  // out = a x b; out may be a or b.
  static void Multiply(TMat4& out, const TMat4& a, const TMat4& b);
  // this = this x diagonal(sx, sy, sz, 1).
  void Scale(float sx, float sy, float sz);
  // A left-handed perspective projection. fov: vertical field of view in
  // radians; aspect: the viewport's height over its width; offset: a lens
  // shift in half viewports (a component of magnitude exactly 1 gives -10000).
  void Perspective(float near_plane, float far_plane, float fov, float aspect, const TVec2& offset);
  // A left-handed off-centre orthographic projection mapping the box to
  // x, y in -1..1 and z in 0..1.
  void OrthoOffCenter(float left, float right, float bottom, float top, float near_plane, float far_plane);
};
