#pragma once
// The shared random picker weighted by game time, used by the building die
// and the budget-day card: early in a game the outcomes are spread one way,
// and the table shifts every ten minutes of game time.
#include <cstdint>

// Game milliseconds per row of the table.
inline constexpr uint32_t kTimedOutcomeRowSpan = 600000;

// -1, 1, 2 or 3, drawn with one GameRand() from the row of the given game
// time (the controller's total time).
int GetTimedOutcome(uint32_t game_ms);

// The same pick for a given draw r in 0..999 (what GetTimedOutcome does
// after drawing).
int PickTimedOutcome(uint32_t game_ms, int r);
