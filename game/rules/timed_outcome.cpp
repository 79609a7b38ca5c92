#include "game/rules/timed_outcome.h"

#include "engine/foundation/game_random.h"

namespace {

// Per-mille weights of the outcomes -1, 1 and 2; the rest of a row (its
// unread fourth value) is outcome 3.
constexpr int kTimedOutcomeTable[6][4] = {
    {167, 200, 367, 266},
    {167, 200, 367, 267},
    {267, 133, 400, 200},
    {114, 400, 229, 257},
    {263, 316, 211, 210},
    {421, 263, 158, 158},
};

}  // namespace

int PickTimedOutcome(uint32_t game_ms, int r) {
  uint32_t row = game_ms / kTimedOutcomeRowSpan;
  if (row > 5) row = 5;
  const int* values = kTimedOutcomeTable[row];
  if (r <= values[0]) return -1;
  if (r <= values[0] + values[1]) return 1;
  if (r <= values[0] + values[1] + values[2]) return 2;
  return 3;
}

int GetTimedOutcome(uint32_t game_ms) { return PickTimedOutcome(game_ms, GameRand() % 1000); }
