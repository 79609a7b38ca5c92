#include "game/ai/lua_ai_parameters.h"

#include "engine/foundation/trace_log.h"
#include "engine/script/lua_table.h"

LuaAIParameters::LuaAIParameters(const TLuaTable* table) : AIParameters(ShippedAIParameters()) {
  if (!table) {
    TraceLog("AIParameters: no script table; the computer players use the built-in values");
    return;
  }
  // A handle of our own, so the reads do not depend on the caller's.
  lua_State* L = table->GetState();
  table->Push();
  TLuaTable own(L);
  for (int i = 0; i < kAIParameterCount; ++i) {
    *AIParameterAt(*this, i) = static_cast<float>(own.GetNumber(AIParameterName(i), kMissingAIParameter));
  }
}
