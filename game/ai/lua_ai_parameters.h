#pragma once
// LuaAIParameters: the computer players' tuning record filled from the
// script table "AIParameters" (the game data's scripts/aiparameters.lua).
//
// Each of the 44 keys is read by its name in record order; a missing key
// reads kMissingAIParameter and takes part in every sum, product and
// comparison with that value, so a gap in the table shows in the play
// rather than being filled silently. A value that is not a number reads as
// the script's number conversion of it ("0.5" gives 0.5, a table 0), and
// every value is kept at float precision.
//
// The game object owns the record; the computer players point at its
// AIParameters part.
#include "game/ai/ai_parameters.h"

class TLuaTable;

// The float nearest to 123456789: what a missing key reads.
inline constexpr double kMissingAIParameter = 123456792.0;

class LuaAIParameters : public AIParameters {
 public:
  // Reads the table the handle pins (the caller keeps the handle). Without
  // a handle (the global is missing or not a table) the record takes the
  // compiled-in ShippedAIParameters() values and says so in the trace log.
  explicit LuaAIParameters(const TLuaTable* table);
  virtual ~LuaAIParameters() = default;
};
