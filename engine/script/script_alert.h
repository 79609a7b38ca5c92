#pragma once
// How script errors reach the trace log.
//
// Every call the engine makes into a script is protected, and its errors go
// to the script global _ALERT, which the engine sets to ScriptAlert ("Lua
// error: %s" in the trace log). Scripts may replace _ALERT with a function
// of their own, or with something that is not a function at all; so _ALERT
// is itself only ever called protected and only when it is a function, and
// otherwise the engine writes the line itself. Nothing is lost either way.
#include "engine/foundation/tstring.h"
#include "engine/script/lua/lua.h"

// The engine's _ALERT: writes "Lua error: %s" with the text of its argument
// and returns nothing.
int ScriptAlert(lua_State* L);

// Hands a text to _ALERT as described above.
void ReportScriptError(lua_State* L, const TString& text);

// The message handler of the engine's protected calls: reports the error
// through ReportScriptError and hands the error value back unchanged, so the
// caller still finds the message on the stack.
int ScriptErrorHandler(lua_State* L);

// lua_pcall of the function below the nargs arguments on top of the stack,
// with ScriptErrorHandler as message handler (placed below the function and
// removed afterwards). Results or the error value are left as lua_pcall
// leaves them.
int ProtectedScriptCall(lua_State* L, int nargs, int nresults);
