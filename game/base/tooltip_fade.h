#pragma once
// One tick of a tooltip's wait and fade-in, shared by the game buttons and
// the tooltip controller.
#include <cstdint>

#include "engine/foundation/tstring.h"

class Tooltip;

// Once `elapsed` passes `delay`, shows the tooltip, giving it the text and
// the position when it was hidden. Answers the fade's alpha: 0 until then,
// rising to 1 over `fade_time` (1 at once for a fade time of 0), never
// outside 0..1.
float StepTooltipFade(Tooltip& tooltip, int64_t elapsed, int64_t delay, int64_t fade_time, const TString& text,
                      int x, int y);
