#pragma once
// Vertex lists handed to TRenderer::DrawVertices, and the quad builder that
// sprites, textures, widgets and rectangle fills share.
//
// Every vertex is 32 bytes; the kind decides the layout and lighting:
//   1, 2   x, y, z, a reserved word, diffuse and specular 0xAARRGGBB, u, v  (unlit)
//   3      screen x, y, z, 1/w, diffuse, specular, u, v                      (pre-transformed)
//   other  x, y, z, normal x, y, z, u, v                                     (lit)
// Primitive types: 1 points, 2 lines, 3 line strip, 4 triangles, 5 strip,
// 6 fan.
#include <cstdint>

#include "engine/foundation/color.h"
#include "engine/foundation/matrix.h"
#include "engine/foundation/vector.h"

struct TVertex {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;  // reserved (kinds 1, 2) or 1/w (kind 3)
  uint32_t diffuse = 0;
  uint32_t specular = 0;
  float u = 0.0f;
  float v = 0.0f;
};
static_assert(sizeof(TVertex) == 32);

struct TNormalVertex {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float nx = 0.0f;
  float ny = 0.0f;
  float nz = 0.0f;
  float u = 0.0f;
  float v = 0.0f;
};
static_assert(sizeof(TNormalVertex) == 32);

inline constexpr int kVertexKindLit2d = 2;
inline constexpr int kVertexKindTransformed = 3;

// A handle on a caller's vertex array; it never owns or frees the array.
class TVertexData {
 public:
  // A list of kind 2, or of kind 3 when transformed.
  TVertexData(TVertex* vertices, int32_t count, bool transformed = false)
      : kind_(transformed ? kVertexKindTransformed : kVertexKindLit2d), vertices_(vertices), count_(count) {}
  TVertexData(int32_t kind, void* vertices, int32_t count) : kind_(kind), vertices_(vertices), count_(count) {}

  int32_t GetKind() const { return kind_; }
  void* GetVertices() const { return vertices_; }
  int32_t GetCount() const { return count_; }
  void SetCount(int32_t count) { count_ = count; }

 private:
  int32_t kind_;
  void* vertices_;
  int32_t count_;
};

// Fills four vertices of kind 2 (all bytes zeroed first). Each corner is
// transformed by the matrix (the corner array receives the transformed
// points); position = corner + offset, z 0.1, the reserved word 0.5;
// diffuse = the colour's red, green and blue and the alpha, each clamped to
// 0..1, times 255 and truncated; specular opaque black. Corner 0 takes
// (u0, v0), 1 (u1, v0), 2 (u1, v1), 3 (u0, v1), from uv[0] = (u0, v0) and
// uv[1] = (u1, v1). Inline: every sprite picture builds one.
inline void BuildQuadVertices(const TVec2& offset, TVertex* vertices, TVec2* corners, const TVec2* uv,
                              const TMat3& matrix, float alpha, const TVec4& color) {
  // Every field of the four vertices is written below (TVertex has no
  // padding), so the list is not cleared first.
  // TColor clamps each channel to 0..1 (NaN to 0) before the conversion.
  const uint32_t diffuse = TColor(TVec4(color.x, color.y, color.z, alpha)).Get();
  const float us[4] = {uv[0].x, uv[1].x, uv[1].x, uv[0].x};
  const float vs[4] = {uv[0].y, uv[0].y, uv[1].y, uv[1].y};
  for (int k = 0; k < 4; ++k) {
    corners[k] = matrix.Transform(corners[k]);
    TVertex& v = vertices[k];
    v.x = corners[k].x + offset.x;
    v.y = corners[k].y + offset.y;
    v.z = 0.1f;
    v.w = 0.5f;
    v.diffuse = diffuse;
    v.specular = 0xFF000000u;
    v.u = us[k];
    v.v = vs[k];
  }
}
