/*
 * Operators work component by component: the plain ones return a new value, while the compound
 * ones change the left operand and return a reference to it, so they chain. LengthSquared is a
 * vector's dot product with itself and Length takes the root of that, so comparing two distances
 * by LengthSquared spares both roots. Default construction gives zeros in all the types.
 */
#pragma once
// Float vectors of two, three and four components: plain values without heap
// storage. TVec4 is a matrix row of TMat4 and a colour (x red, y green,
// z blue, w alpha, each 0 to 1).
#include <cmath>

struct TVec2 {
  float x = 0.0f;
  float y = 0.0f;

  TVec2() = default;
  TVec2(float x_, float y_) : x(x_), y(y_) {}

  TVec2& operator+=(const TVec2& o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  TVec2& operator-=(const TVec2& o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  TVec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  // s has to be nonzero for finite results; unlike Normalize, the division does not test for zero.
  TVec2& operator/=(float s) {
    x /= s;
    y /= s;
    return *this;
  }
  TVec2 operator-() const { return TVec2(-x, -y); }
  TVec2 operator+(const TVec2& o) const { return TVec2(x + o.x, y + o.y); }
  TVec2 operator-(const TVec2& o) const { return TVec2(x - o.x, y - o.y); }
  TVec2 operator*(float s) const { return TVec2(x * s, y * s); }
  TVec2 operator/(float s) const { return TVec2(x / s, y / s); }
  // The comparison is exact, without a tolerance: 0.0f equals -0.0f, and a NaN component makes a
  // vector unequal even to itself.
  bool operator==(const TVec2& o) const { return x == o.x && y == o.y; }
  bool operator!=(const TVec2& o) const { return !(*this == o); }

  float Dot(const TVec2& o) const { return x * o.x + y * o.y; }
  float LengthSquared() const { return Dot(*this); }
  float Length() const { return std::sqrt(LengthSquared()); }
  // A zero vector stays as it is.
  void Normalize() {
    // The length is taken once, before x changes, so both components are divided by the same
    // value: (3, 4) has length 5 and becomes (0.6, 0.8).
    float len = Length();
    if (len != 0.0f) {
      x /= len;
      y /= len;
    }
  }
};

inline TVec2 operator*(float s, const TVec2& v) { return v * s; }

struct TVec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  TVec3() = default;
  TVec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  TVec3(const TVec2& v, float z_) : x(v.x), y(v.y), z(z_) {}

  TVec3& operator+=(const TVec3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  TVec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  TVec3 operator+(const TVec3& o) const { return TVec3(x + o.x, y + o.y, z + o.z); }

  float Dot(const TVec3& o) const { return x * o.x + y * o.y + z * o.z; }
  float LengthSquared() const { return Dot(*this); }
  float Length() const { return std::sqrt(LengthSquared()); }
};

inline TVec3 operator*(float s, const TVec3& v) { return TVec3(v.x * s, v.y * s, v.z * s); }

struct TVec4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  TVec4() = default;
  TVec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
};
