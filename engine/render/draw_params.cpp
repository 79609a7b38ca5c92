#include "engine/render/draw_params.h"

TDrawParams::TDrawParams(const TVec2& position, float alpha_, float scale, int32_t flags_)
    : alpha(alpha_), flags(flags_) {
  if (scale != 1.0f) matrix.Scale(scale);
  matrix.row[2] = TVec3(position, 1.0f);
}

void TDrawParams::Compose(const TDrawParams& child, TDrawParams& out, const TDrawParams& parent) {
  TDrawParams result = child;
  TMat3::Multiply(result.matrix, child.matrix, parent.matrix);
  result.alpha = parent.alpha * child.alpha;
  result.flags = child.flags ^ (parent.flags & (kDrawFlipHorizontal | kDrawFlipVertical));
  if (child.blend_mode == kDrawKeepBlendMode) result.blend_mode = parent.blend_mode;
  out = result;
}
