#pragma once
// What the results screen asks of its achievement pop-up
// ("achievement_popup"): show a player's achievement; the pop-up tells the
// achievement manager when it has closed (AchievementManager::Done). The
// in-game achievement pop-up implements it once it exists; until then the
// results screen finds none and drops each notification.
#include <string>

class AchievementPopupView {
 public:
  virtual void ShowAchievement(const std::string& player_name, int achievement_id) = 0;

 protected:
  ~AchievementPopupView() = default;
};
