/*
 * Holds the screen's timed overlays in an ordered map that owns them and takes no null, so
 * updating and drawing need no check.
 */
#include "game/presentation/timed_action_map.h"

void TimedActionMap::Add(int32_t key, std::unique_ptr<TimedAction> action) {
  if (action) actions_[key] = std::move(action);
}

void TimedActionMap::Update(float seconds) {
  for (auto it = actions_.begin(); it != actions_.end();) {
    if (it->second->Update(seconds)) {
      ++it;
    } else {
      it = actions_.erase(it);
    }
  }
}

void TimedActionMap::DrawAll(float alpha, int32_t flags) {
  for (auto& [key, action] : actions_) action->Draw(alpha, flags);
}
