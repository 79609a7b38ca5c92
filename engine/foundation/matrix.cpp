/*
 * Builds and combines the matrices for row vectors. Products are gathered in a local matrix and
 * copied out last, which lets Rotate and Scale pass the same object as input and output. The
 * projections fill in single cells, with translation and depth offset in row 3.
 */
#include "engine/foundation/matrix.h"

#include <cmath>

// ---------------------------------------------------------------------------
// TMat3

void TMat3::MultiplyLinear(TMat3& out, const TMat3& a, const TMat3& b) {
  TMat3 r;
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) r.At(i, j) = a.At(i, 0) * b.At(0, j) + a.At(i, 1) * b.At(1, j);
    r.At(i, 2) = 0.0f;
  }
  // Taking a's row 2 unchanged keeps the position, so a sprite turns or scales about its own
  // origin.
  r.row[2] = a.row[2];
  out = r;
}

void TMat3::MakeRotation(TMat3& out, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  out = TMat3(c, s, 0, -s, c, 0, 0, 0, 1);
}

void TMat3::Rotate(float angle) {
  TMat3 rotation;
  MakeRotation(rotation, angle);
  MultiplyLinear(*this, *this, rotation);
}

void TMat3::Scale(float sx, float sy) {
  MultiplyLinear(*this, *this, TMat3(sx, 0, 0, 0, sy, 0, 0, 0, 1));
}

// ---------------------------------------------------------------------------
// TMat4

TMat4::TMat4() : row{TVec4(1, 0, 0, 0), TVec4(0, 1, 0, 0), TVec4(0, 0, 1, 0), TVec4(0, 0, 0, 1)} {}

TMat4::TMat4(float m00, float m01, float m02, float m03, float m10, float m11, float m12, float m13, float m20,
             float m21, float m22, float m23, float m30, float m31, float m32, float m33)
    : row{TVec4(m00, m01, m02, m03), TVec4(m10, m11, m12, m13), TVec4(m20, m21, m22, m23),
          TVec4(m30, m31, m32, m33)} {}

void TMat4::Multiply(TMat4& out, const TMat4& a, const TMat4& b) {
  TMat4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a.At(i, k) * b.At(k, j);
      r.At(i, j) = sum;
    }
  out = r;
}

void TMat4::Scale(float sx, float sy, float sz) {
  Multiply(*this, *this, TMat4(sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1));
}

namespace {

// A lens shift term; a shift of a whole half viewport has no finite value.
float LensShift(float o) {
  const float mag = std::fabs(o);
  return mag == 1.0f ? -10000.0f : o / (1.0f - mag);
}

}  // namespace

void TMat4::Perspective(float near_plane, float far_plane, float fov, float aspect, const TVec2& offset) {
  *this = TMat4(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  // Cotangent of the half angle: a 90 degree field of view gives 1, a narrower one more, which
  // magnifies.
  const float ys = std::cos(fov / 2) / std::sin(fov / 2);
  At(1, 1) = ys;
  At(0, 0) = ys * aspect;
  // The limit case is tested here too, since negating LensShift's result would turn -10000 into
  // +10000.
  At(2, 0) = std::fabs(offset.x) == 1.0f ? -10000.0f : -LensShift(offset.x);
  At(2, 1) = LensShift(offset.y);
  // With near 1 and far 101, depth 1 gives 1.01 - 1.01 = 0 and depth 101 gives 101 / 101 = 1 after
  // the divide by w.
  At(2, 2) = far_plane / (far_plane - near_plane);
  // Copies the view depth into w, which makes distant points shrink.
  At(2, 3) = 1.0f;
  At(3, 2) = -near_plane * far_plane / (far_plane - near_plane);
  At(3, 3) = 0.0f;
}

void TMat4::OrthoOffCenter(float left, float right, float bottom, float top, float near_plane, float far_plane) {
  *this = TMat4();
  At(0, 0) = 2.0f / (right - left);
  At(1, 1) = 2.0f / (top - bottom);
  At(2, 2) = 1.0f / (far_plane - near_plane);
  // For left 0 and right 800 this is -1, so x = 0 lands on -1 and x = 800 on 2 - 1 = 1.
  At(3, 0) = (left + right) / (left - right);
  At(3, 1) = (top + bottom) / (bottom - top);
  At(3, 2) = near_plane / (near_plane - far_plane);
}
