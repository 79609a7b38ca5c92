/*
 * Works out the alpha from the times alone, and touches the tooltip only on a step that finds it
 * hidden after the delay.
 */
#include "game/base/tooltip_fade.h"

#include "game/base/tooltip.h"

float StepTooltipFade(Tooltip& tooltip, int64_t elapsed, int64_t delay, int64_t fade_time, const TString& text,
                      int x, int y) {
  if (elapsed <= delay) return 0.0f;
  if (!tooltip.IsShown()) {
    tooltip.Show();
    tooltip.SetText(text);
    tooltip.SetPosition(x, y);
  }
  // A fade time of 0 leaves here, before the division below.
  if (fade_time <= 0 || elapsed - delay >= fade_time) return 1.0f;
  return static_cast<float>(elapsed - delay) / static_cast<float>(fade_time);
}
