#pragma once
// A game-state plug-in: a "<name>.qmmod.so" module beside the program whose
// handler sees the game-state board's writes and reads (see
// game_state_plugin_abi.h for what a plug-in exports). The engine's board
// wraps each loaded plug-in in one of its handlers.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/game_state_plugin_abi.h"
#include "engine/platform/module_loader.h"

inline constexpr const char* kGameStatePluginSuffix = ".qmmod.so";

class TGameStatePlugin {
 public:
  // The plug-in names in folder, in byte order (see ListModules).
  static std::vector<std::string> List(const std::string& folder);
  // Null when the module does not load, lacks "CreateHandler" or
  // "DestroyHandler", or makes no handler; the module is unloaded again then.
  static std::unique_ptr<TGameStatePlugin> Load(const std::string& folder, const std::string& file_name);

  // Ends the handler ("DestroyHandler"), then unloads the module.
  ~TGameStatePlugin();
  TGameStatePlugin(const TGameStatePlugin&) = delete;
  TGameStatePlugin& operator=(const TGameStatePlugin&) = delete;

  // True when the handler consumed the write.
  bool OnSetState(const char* key, const char* value);
  // The value the handler passes on.
  std::string OnGetState(const char* key, const std::string& value);
  bool QueryRestartMode();
  bool QueryJumpToMenu();
  bool QueryMuteGame();
  bool QueryPause();

 private:
  TGameStatePlugin(std::unique_ptr<TPlatformModule> module, KqmGameStateHandler* handler,
                   KqmDestroyHandlerFunction destroy)
      : module_(std::move(module)), handler_(handler), destroy_(destroy) {}
  bool Ask(int (*query)(void*)) const { return query && query(handler_->context) != 0; }

  std::unique_ptr<TPlatformModule> module_;
  KqmGameStateHandler* handler_;
  KqmDestroyHandlerFunction destroy_;
};
