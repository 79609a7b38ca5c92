/*
 * Picks the human seat that stands for the current user and hands its net worth to the script's
 * score function. RecordResultScore looks for the seat by name and otherwise falls back on a lone
 * human, whom SelectUser makes current through the script. Both steps reach Lua through
 * CallScriptGlobal, which restores the stack height it found.
 */
#include "game/menus/results_score.h"

#include <string>
#include <vector>

#include "engine/script/lua/lua.h"
#include "engine/script/script_alert.h"
#include "engine/windows/window_script.h"
#include "game/base/app_services.h"
#include "game/menus/menu_prefs.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"

namespace {

// Calls the script global with the values pushed by push (which answers
// their count); false when it is missing or fails (the error is traced).
// *answered_false (may be null) tells whether it returned false itself.
template <typename Push>
bool CallScriptGlobal(const char* name, Push push, bool* answered_false = nullptr) {
  lua_State* L = GetWindowScriptState();
  if (!L) return false;
  const int top = lua_gettop(L);
  lua_pushstring(L, name);
  lua_gettable(L, LUA_GLOBALSINDEX);
  // push runs only when the global is a function, so its arguments lie directly above that
  // function on the stack.
  const bool called = lua_isfunction(L, -1) && ProtectedScriptCall(L, push(L), 1) == 0;
  if (answered_false) *answered_false = called && lua_isboolean(L, -1) && !lua_toboolean(L, -1);
  lua_settop(L, top);
  return called;
}

int UserNamed(const std::string& name) {
  const int count = MenuUserCount();
  for (int user = 0; user < count; ++user) {
    if (name == MenuUserName(user).CStr()) return user;
  }
  return -1;
}

// Makes the player the current user; false when the controller is missing.
bool SelectUser(const std::string& name) {
  const int user = UserNamed(name);
  if (user >= 0) {
    return CallScriptGlobal("SetCurrentUser", [user](lua_State* L) {
      lua_pushnumber(L, user);
      return 1;
    });
  }
  return CallScriptGlobal("CreateNewUser", [&name](lua_State* L) {
    lua_pushlstring(L, name.data(), name.size());
    return 1;
  });
}

}  // namespace

int RecordResultScore(const GameModel& model, bool* not_stored) {
  if (not_stored) *not_stored = false;
  AppServices* app = AppServices::Instance();
  if (!app) return -1;
  const std::string current = app->GetCurrentUser() >= 0 ? app->GetCurrentUserName().CStr() : "";
  std::vector<int> humans;
  int seat = -1;
  for (int i = 0; i < model.GetPlayerCount(); ++i) {
    const Player* player = model.GetPlayer(i);
    if (!player || player->IsComputer()) continue;
    humans.push_back(i);
    // The test on seat keeps the first match: of two humans with the same name, the lower seat is
    // scored.
    if (!current.empty() && player->GetName() == current && seat < 0) seat = i;
  }
  if (seat < 0) {
    // The size is tested first, so humans[0] is read only when exactly one human played.
    if (humans.size() != 1 || model.GetPlayer(humans[0])->GetName().empty()) return -1;
    if (!SelectUser(model.GetPlayer(humans[0])->GetName())) return -1;
    seat = humans[0];
  }
  const double worth = model.GetPlayer(seat)->GetWorth();
  const bool logged = CallScriptGlobal("LogHighScore", [worth](lua_State* L) {
    lua_pushnumber(L, worth);
    lua_pushboolean(L, 0);
    lua_pushboolean(L, 0);
    return 3;
  }, not_stored);
  // A script that answered false still counts as called: the seat is returned and *not_stored is
  // true.
  return logged ? seat : -1;
}
