/*
 * Runs a tuning script in a local TScript and copies the table it sets into a record, in two
 * passes. The first asks the raw table whether each key is there and holds a number, the second
 * asks the converted record whether each value is finite. *out is written only after both, so a
 * failed read leaves the caller's record as it was.
 */
#include "game/ai/ai_parameters_file.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/script/lua_table.h"
#include "engine/script/script.h"
#include "game/ai/lua_ai_parameters.h"

bool ReadAIParametersFile(const std::string& path, AIParameters* out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  TScript script;
  if (!script.DoLuaString(text.c_str(), static_cast<int>(text.size()))) {
    *error = path + ": " + script.PopString().CStr();
    return false;
  }
  // Declared after script, so the table is released before the script whose state it uses.
  std::unique_ptr<TLuaTable> table(script.GetGlobalTable("AIParameters"));
  if (table == nullptr) {
    *error = path + " sets no table AIParameters";
    return false;
  }
  lua_State* L = table->GetState();
  for (int i = 0; i < kAIParameterCount; ++i) {
    const char* name = AIParameterName(i);
    const bool present = table->PushField(name);
    // lua_type, unlike lua_isnumber, also refuses a numeric string such as "1.5".
    const bool number = present && lua_type(L, -1) == LUA_TNUMBER;
    if (present) lua_pop(L, 1);
    if (!number) {
      *error = path + ": AIParameters." + name + (present ? " is not a number" : " is missing");
      return false;
    }
  }
  // 0/0, 1/0 or a value beyond the float range would play with NaN or
  // infinity and compare false (or true) everywhere without a word.
  const LuaAIParameters read(table.get());
  for (int i = 0; i < kAIParameterCount; ++i) {
    if (!std::isfinite(*AIParameterAt(read, i))) {
      *error = path + ": AIParameters." + AIParameterName(i) + " is not a finite number";
      return false;
    }
  }
  *out = read;
  return true;
}
