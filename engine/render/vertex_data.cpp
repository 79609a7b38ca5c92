#include "engine/render/vertex_data.h"

#include "engine/foundation/color.h"

void BuildQuadVertices(const TVec2& offset, TVertex* vertices, TVec2* corners, const TVec2* uv, const TMat3& matrix,
                       float alpha, const TVec4& color) {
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
