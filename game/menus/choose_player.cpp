/*
 * Connects the user chooser's layout script with the list of menu users. Data goes out through
 * SetPlayerChoices, which calls a script function with the users, and comes back by reading which
 * toggle button is on. Button number and user index are the same number, so no table links them.
 */
#include "game/menus/choose_player.h"

#include <algorithm>
#include <string>

#include "engine/script/lua/lua.h"
#include "engine/script/lua_string_conversion.h"
#include "engine/windows/button.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"
#include "game/menus/menu_prefs.h"
#include "game/presentation/window_script_state.h"

TChoosePlayer::TChoosePlayer() {
  if (lua_State* L = WindowScriptState()) {
    bindings_.Add(L, "SetPlayerChoices", this, &TChoosePlayer::SetPlayerChoices);
    bindings_.Add(L, "GetCurrentSelectedUser", this, &TChoosePlayer::GetCurrentSelectedUser);
    bindings_.Add(L, "GetSelectedPlayerName", this, &TChoosePlayer::GetSelectedPlayerName);
  }
}

TWindow* TChoosePlayer::Create() { return new TChoosePlayer(); }

void TChoosePlayer::PostInit(TWindowStyle* style) {
  // The base class goes first, so the script function runs on a finished window.
  TWindow::PostInit(style);
  SetPlayerChoices();
}

void TChoosePlayer::SetPlayerChoices() {
  TWindowManager* manager = GetWindowManager();
  TScript* script = manager ? manager->GetScript() : nullptr;
  lua_State* L = script ? script->GetState() : nullptr;
  if (!L) return;
  // The full count is passed although the list stops at ten: 12 users give the count 12 and 10
  // names.
  const int count = MenuUserCount();
  const int top = lua_gettop(L);
  lua_pushstring(L, "UpdatePlayerChoices");
  // Replaces the name on the stack with the global of that name; the function must lie below its
  // three arguments.
  lua_gettable(L, LUA_GLOBALSINDEX);
  lua_pushnumber(L, MenuCurrentUser());
  lua_pushnumber(L, count);
  lua_newtable(L);
  for (int i = 0; i < std::min(count, kMaxListedUsers); ++i) {
    // Lua lists start at 1, so user 0 becomes entry 1.
    lua_pushnumber(L, i + 1);
    LuaPushString(L, MenuUserName(i));
    lua_settable(L, -3);
  }
  // An error (no such function in the layout) is traced by the call.
  script->RunFunction(3, 0);
  // Restores the stack height whether or not the call succeeded.
  lua_settop(L, top);
}

int TChoosePlayer::GetCurrentSelectedUser() {
  for (int i = 0; i < kMaxListedUsers; ++i) {
    const TButton* button = TButton::Cast(FindChild(("button" + std::to_string(i)).c_str(), -1));
    if (button && button->IsToggledOn()) return i;
  }
  return 0;
}

TString TChoosePlayer::GetSelectedPlayerName() { return MenuUserName(GetCurrentSelectedUser()); }
