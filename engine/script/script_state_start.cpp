#include "engine/script/script_state_start.h"

#include <cstring>

#include "engine/foundation/trace_log.h"
#include "engine/script/chunk_cache.h"
#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lualib.h"
#include "engine/script/lua_stack_guard.h"
#include "engine/script/lua_string_conversion.h"
#include "engine/script/script_alert.h"
#include "engine/script/script_binding.h"

namespace {

// The debug console is not part of this program: its text goes nowhere.
void DiscardDebugText(TString text) { (void)text; }

// An entry is its indent, the key, " -> " and either the nested table
// between braces or the value followed by a blank line. Deeper than 10
// columns a table shows as "...", which also ends cycles.
constexpr const char kDumpTableScript[] =
    "function _Internal_DumpEntry( key, value, indent )\n"
    "  local text = string.rep( ' ', indent ) .. tostring( key ) .. ' -> '\n"
    "  if type( value ) == 'table' then\n"
    "    return text .. '{' .. '\\n' .. _Internal_DumpTable( value, indent + 2 ) ..\n"
    "           string.rep( ' ', indent ) .. '}' .. '\\n'\n"
    "  end\n"
    "  return text .. tostring( value ) .. '\\n\\n'\n"
    "end\n"
    "function _Internal_DumpTable( t, indent )\n"
    "  if indent > 10 then return string.rep( ' ', indent ) .. '...\\n' end\n"
    "  local text = ''\n"
    "  table.foreach( t, function( key, value )\n"
    "    text = text .. _Internal_DumpEntry( key, value, indent )\n"
    "  end )\n"
    "  return text\n"
    "end\n"
    "function DumpTable( t )\n"
    "  DebugOut( 'Dump Table: ' .. '\\n' .. _Internal_DumpTable( t, 2 ) )\n"
    "  _accumulated_table_data = ''\n"
    "end\n";

}  // namespace

int ScriptToParams(lua_State* L) {
  luaL_checktype(L, 1, LUA_TTABLE);
  int count = lua_maxn(L, 1);
  if (count <= 0) return 0;
  luaL_checkstack(L, count, "too many results to unpack");
  for (int i = 1; i <= count; ++i) lua_rawgeti(L, 1, i);
  return count;
}

void StartScriptState(lua_State* L) {
  TLuaStackGuard guard(L);
  luaL_openenginelibs(L);
  lua_register(L, "_ALERT", ScriptAlert);
  BindScriptFunction(L, "DebugOut", &DiscardDebugText);
  lua_register(L, "toparams", ScriptToParams);
  // Compiled once for every state (the chunk cache): each animated sprite
  // starts a state of its own.
  if (LoadBufferCached(L, kDumpTableScript, std::strlen(kDumpTableScript), "DumpTable") != 0) {
    TraceLog("Lua error: %s", LuaToTString(L, -1).CStr());
    return;
  }
  ProtectedScriptCall(L, 0, 0);  // a failure is reported through _ALERT
}
