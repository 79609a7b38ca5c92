// TButton::LuaAction: a button's script command.
#include "engine/script/lua_function.h"
#include "engine/script/lua_stack_guard.h"
#include "engine/script/lua_string_conversion.h"
#include "engine/windows/button.h"
#include "engine/windows/message.h"
#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"

namespace {

// GetButtonName: the name held by the closure. The name is handed over as a
// string value, never pasted into script text.
int ButtonNameClosure(lua_State* L) {
  lua_pushvalue(L, lua_upvalueindex(1));
  return 1;
}

void DefineGetButtonName(lua_State* L, const TString& name) {
  TLuaStackGuard guard(L);
  lua_pushstring(L, "GetButtonName");
  LuaPushString(L, name);
  lua_pushcclosure(L, &ButtonNameClosure, 1);
  lua_rawset(L, LUA_GLOBALSINDEX);
}

}  // namespace

TButton::LuaAction::LuaAction(std::unique_ptr<TLuaFunction> function) : function_(std::move(function)) {}

TButton::LuaAction::~LuaAction() = default;

void TButton::LuaAction::Run(TButton* button) {
  TWindowManager* manager = GetWindowManager();
  if (!manager) return;
  auto* message = new TMessage(kCommandOnly, TString("LuaAction:") + button->GetName());
  if (TWindowScript* script = manager->GetScript()) {
    if (lua_State* L = script->GetState()) DefineGetButtonName(L, button->GetName());
  }
  manager->PostToScript(message, function_.get());
}
