#pragma once
// TDllGameState: a game-state handler that forwards to the handler of a
// game-state plug-in ("<name>.qmmod.so" beside the program). Deleting it ends
// the plug-in's handler and unloads the module.
#include <memory>
#include <string>

#include "engine/platform/game_state_plugin.h"
#include "engine/windows/game_state.h"

class TDllGameState : public TGameStateHandler {
 public:
  // Loads the plug-in file of the folder; false on any failure (the caller
  // then deletes the object).
  bool Load(const std::string& folder, const std::string& file_name);

  bool OnSetState(const char* key, const char* value) override;
  TString OnGetState(const char* key, const TString& value) override;
  bool QueryRestartMode() override;
  bool QueryJumpToMenu() override;
  bool QueryMuteGame() override;
  bool QueryPause() override;

 private:
  std::unique_ptr<TGameStatePlugin> plugin_;
};
