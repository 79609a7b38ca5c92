#pragma once
// The state of the window manager's script, where the game's windows bind
// their script functions; null without a window manager or script.
struct lua_State;

lua_State* WindowScriptState();
