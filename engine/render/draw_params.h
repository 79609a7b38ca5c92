#pragma once
// TDrawParams: how a sprite or texture is drawn, relative to its parent.
// A plain record copied by value; Compose gives the absolute record of a
// child from its own and its parent's.
#include <cstdint>

#include "engine/foundation/matrix.h"
#include "engine/foundation/rect.h"
#include "engine/foundation/vector.h"

// Flag bits.
inline constexpr int32_t kDrawFlipHorizontal = 1;
inline constexpr int32_t kDrawFlipVertical = 2;
inline constexpr int32_t kDrawSourceRectValid = 4;
inline constexpr int32_t kDrawPivotValid = 8;

// The blend mode that leaves the renderer's current one.
inline constexpr int32_t kDrawKeepBlendMode = -1;

struct TDrawParams {
  // Row-vector convention: the third row holds the translation.
  TMat3 matrix;
  // The point of the picture that the matrix places at the origin (flag 8).
  TVec2 pivot;
  // Red, green and blue multipliers of the drawn quad; the fourth is carried
  // along but not drawn with.
  TVec4 colour{1.0f, 1.0f, 1.0f, 1.0f};
  float alpha = 1.0f;
  // In texture pixels (flag 4).
  TRect source_rect;
  int32_t flags = 0;
  int32_t blend_mode = kDrawKeepBlendMode;

  // The identity, scaled uniformly unless the scale is exactly 1, moved to
  // the position.
  TDrawParams(const TVec2& position, float alpha, float scale, int32_t flags);

  void CopyFrom(const TDrawParams& other) { *this = other; }

  // out = the child placed in the parent: the child's transform first, then
  // the parent's; alphas multiplied; flips combined by exclusive or; the
  // parent's blend mode when the child keeps the renderer's. Pivot, colour
  // and source rectangle stay the child's. out may be child or parent.
  static void Compose(const TDrawParams& child, TDrawParams& out, const TDrawParams& parent) {
    out = Composed(child, parent);
  }
  // The same, returned. Inline: every sprite drawn composes its record with
  // its parent's.
  static TDrawParams Composed(const TDrawParams& child, const TDrawParams& parent) {
    TDrawParams result = child;
    TMat3::Multiply(result.matrix, child.matrix, parent.matrix);
    result.alpha = parent.alpha * child.alpha;
    result.flags = child.flags ^ (parent.flags & (kDrawFlipHorizontal | kDrawFlipVertical));
    if (child.blend_mode == kDrawKeepBlendMode) result.blend_mode = parent.blend_mode;
    return result;
  }
};
