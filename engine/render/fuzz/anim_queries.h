#pragma once
// Asks a frame table everything, around and past its ends.
#include "engine/render/anim_data.h"

inline void QueryEveryFrame(TAnimData* anim) {
  anim->GetBounds();
  for (int i = -2; i <= anim->GetFrameCount() + 1; ++i) {
    int32_t x = 0, y = 0;
    anim->SelectFrame(i);
    anim->GetCurrentWidth();
    anim->GetCurrentHeight();
    anim->GetFrameRegPoint(i, &x, &y);
    anim->GetFrameBounds(i);
    anim->GetFrameSourceRect(i);
    anim->GetFrameAnchor(i, "a", &x, &y);
    anim->GetAnchor("hand", &x, &y);
  }
}
