/*
 * Fetches the script state anew on each call, checking first the manager, then its script.
 */
#include "game/presentation/window_script_state.h"

#include "engine/windows/window_manager.h"
#include "engine/windows/window_script.h"

lua_State* WindowScriptState() {
  TWindowManager* manager = GetWindowManager();
  TWindowScript* script = manager ? manager->GetScript() : nullptr;
  return script ? script->GetState() : nullptr;
}
