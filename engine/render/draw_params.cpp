/*
 * Builds a draw record whose position, written after scaling, stays unscaled.
 */
#include "engine/render/draw_params.h"

TDrawParams::TDrawParams(const TVec2& position, float alpha_, float scale, int32_t flags_)
    : alpha(alpha_), flags(flags_) {
  if (scale != 1.0f) matrix.Scale(scale);
  matrix.row[2] = TVec3(position, 1.0f);
}
