/*
 * Turns an earned achievement into a stored bit and a queued notification, then hands the queue
 * over one entry at a time, NotifyNext and Done taking turns through showing_.
 */
#include "game/presentation/achievement_manager.h"

#include "game/base/shown_name.h"
#include "game/rules/player.h"
#include "gen_src/PlayerData.pb.h"

void AchievementManager::Unlock(Player* player, int achievement_id) {
  if (!player || !player->IsHuman()) return;
  if (achievement_id < 0 || achievement_id >= kAchievementCount) return;
  if (player->HasAchievement(achievement_id)) return;
  player->SetAchievement(achievement_id);
  player->GetData()->set_new_achivements(true);
  queue_.push_back({player->GetIndex(), SeatName(*player), achievement_id});
}

bool AchievementManager::NotifyNext() {
  if (showing_ || queue_.empty()) return false;
  // Set before the listener runs: a Done from inside the callback then finds it true and removes
  // the entry.
  showing_ = true;
  // A copy: the listener may close the pop-up (Done) before it returns.
  const AchievementNotification notification = queue_.front();
  if (listener_) listener_->OnAchievementUnlocked(notification);
  return true;
}

void AchievementManager::Done() {
  if (!showing_) return;
  showing_ = false;
  if (!queue_.empty()) queue_.pop_front();
}

void AchievementManager::Clear() {
  queue_.clear();
  // Must fall with the queue, since GetCurrent reads the front whenever this is true.
  showing_ = false;
}

bool AchievementManager::HasNewAchievements(const Player* player) {
  return player && player->GetData()->new_achivements();
}
