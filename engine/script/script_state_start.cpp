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

// The registry key of the dump functions' compiled chunk. Every animated
// sprite starts a state of its own, and compiling the chunk each time was
// most of that start: it is compiled once (the chunk cache), and a state
// keeps its closure in the registry. Run again, the kept chunk defines the
// same functions as a fresh compile.
const char kDumpTableChunkKey = 0;

// The compiled chunk on the stack; false with the error message there.
bool PushDumpTableChunk(lua_State* L) {
  lua_pushlightuserdata(L, const_cast<char*>(&kDumpTableChunkKey));
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (lua_isfunction(L, -1)) return true;
  lua_pop(L, 1);
  if (LoadBufferCached(L, kDumpTableScript, std::strlen(kDumpTableScript), "DumpTable") != 0) return false;
  lua_pushlightuserdata(L, const_cast<char*>(&kDumpTableChunkKey));
  lua_pushvalue(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
  return true;
}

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
  if (!PushDumpTableChunk(L)) {
    TraceLog("Lua error: %s", LuaToTString(L, -1).CStr());
    return;
  }
  ProtectedScriptCall(L, 0, 0);  // a failure is reported through _ALERT
}
