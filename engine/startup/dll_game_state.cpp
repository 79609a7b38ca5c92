/*
 * Passes each game-state call on to the loaded plug-in. With none loaded, the bool calls answer
 * false and OnGetState hands back the value it was given.
 */
#include "engine/startup/dll_game_state.h"

#include "engine/foundation/module_notice.h"

bool TDllGameState::Load(const std::string& folder, const std::string& file_name) {
  // A failed load leaves plugin_ null, so the object still answers calls, as one without a
  // plug-in.
  plugin_ = TGameStatePlugin::Load(folder, file_name);
  if (!plugin_) TraceModuleRefusal();
  return plugin_ != nullptr;
}

bool TDllGameState::OnSetState(const char* key, const char* value) {
  return plugin_ && plugin_->OnSetState(key, value);
}

TString TDllGameState::OnGetState(const char* key, const TString& value) {
  if (!plugin_) return value;
  const std::string passed = plugin_->OnGetState(key, value.CStr());
  return TString(passed.c_str());
}

bool TDllGameState::QueryRestartMode() { return plugin_ && plugin_->QueryRestartMode(); }

bool TDllGameState::QueryJumpToMenu() { return plugin_ && plugin_->QueryJumpToMenu(); }

bool TDllGameState::QueryMuteGame() { return plugin_ && plugin_->QueryMuteGame(); }

bool TDllGameState::QueryPause() { return plugin_ && plugin_->QueryPause(); }
