/*
 * Wraps one loaded plug-in module and the handler it made, and passes the game-state board's
 * writes, reads and questions to that handler's operation table. Load gives up at the first
 * missing piece, so an object exists only with module, handler and destroy function together. The
 * calls after that check just the operation pointer, which a plug-in may leave null.
 */
#include "engine/platform/game_state_plugin.h"

std::vector<std::string> TGameStatePlugin::List(const std::string& folder) {
  return ListModules(folder, kGameStatePluginSuffix);
}

std::unique_ptr<TGameStatePlugin> TGameStatePlugin::Load(const std::string& folder,
                                                         const std::string& file_name) {
  std::unique_ptr<TPlatformModule> module = TPlatformModule::LoadFromFolder(folder, file_name);
  if (!module) return nullptr;
  auto create = reinterpret_cast<KqmCreateHandlerFunction>(module->FindSymbol("CreateHandler"));
  auto destroy = reinterpret_cast<KqmDestroyHandlerFunction>(module->FindSymbol("DestroyHandler"));
  if (!create || !destroy) return nullptr;
  KqmGameStateHandler* handler = create();
  if (!handler) return nullptr;
  return std::unique_ptr<TGameStatePlugin>(new TGameStatePlugin(std::move(module), handler, destroy));
}

TGameStatePlugin::~TGameStatePlugin() {
  // module_ is unloaded after this body, so the plug-in's code is still there for the call.
  destroy_(handler_);
}

bool TGameStatePlugin::OnSetState(const char* key, const char* value) {
  return handler_->on_set_state && handler_->on_set_state(handler_->context, key, value) != 0;
}

std::string TGameStatePlugin::OnGetState(const char* key, const std::string& value) {
  if (!handler_->on_get_state) return value;
  const char* answer = handler_->on_get_state(handler_->context, key, value.c_str());
  // The text is copied at once, as the plug-in's pointer holds only until its next call.
  return answer ? std::string(answer) : value;
}

bool TGameStatePlugin::QueryRestartMode() { return Ask(handler_->query_restart_mode); }
bool TGameStatePlugin::QueryJumpToMenu() { return Ask(handler_->query_jump_to_menu); }
bool TGameStatePlugin::QueryMuteGame() { return Ask(handler_->query_mute_game); }
bool TGameStatePlugin::QueryPause() { return Ask(handler_->query_pause); }
