#pragma once
// The length of a new game as the setup menu chooses it: 0 plays to
// elimination, n > 0 plays against a clock of n half-hours.
#include <cstdint>

class GameModel;

inline constexpr uint32_t kGameLengthStepMs = 1800000;  // 30 minutes

void SetGameLength(GameModel* model, int steps);
