/*
 * Keeps a list of player indices used as a stack, where toggling twice withdraws the request, so
 * no index appears twice.
 */
#include "game/rules/request_manager.h"

#include <algorithm>

#include "game/rules/game_model.h"

RequestManager::RequestManager(GameModel* model) : model_(model) {}
RequestManager::~RequestManager() = default;

bool RequestManager::ToggleRequest(int player_index) {
  // Tested before the lookup, so a request made earlier by the player who is now current stays
  // listed.
  if (model_ != nullptr && player_index == model_->GetCurrentPlayerId()) return false;
  auto it = std::find(requests_.begin(), requests_.end(), player_index);
  if (it != requests_.end()) {
    requests_.erase(it);
    return false;
  }
  requests_.push_back(player_index);
  return true;
}

int RequestManager::PopRequest() {
  if (requests_.empty()) return -1;
  const int index = requests_.back();
  requests_.pop_back();
  return index;
}

bool RequestManager::HasRequest(int player_index) const {
  return std::find(requests_.begin(), requests_.end(), player_index) != requests_.end();
}
