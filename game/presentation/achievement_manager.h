#pragma once
// AchievementManager: records the achievements that the presentation
// commands decide a human player has earned, and passes them one at a time
// to the listener that shows them (the game screen's achievement pop-up).
//
// An achievement is a bit, 0 to 19, of the player's achievement bits. An
// unlock sets the bit and the player's "new achievements" flag at once and
// queues a notification; the game screen asks for the next one every frame
// of play (NotifyNext), and the pop-up reports when it has closed (Done).
// The notification being shown stays at the front of the queue until then.
//
// The manager lives with the game object: a notification keeps the seat
// and a copy of the player's name, never the player, whose model a load or
// a new game frees. The queue outlives the game screen (the results screen
// shows what is left of it) but not the game: the next one clears it.
//
// Main thread only.
#include <deque>
#include <string>

class Player;

struct AchievementNotification {
  int seat = -1;
  std::string player_name;
  int achievement_id = -1;

  bool operator==(const AchievementNotification&) const = default;
};

class AchievementListener {
 public:
  virtual void OnAchievementUnlocked(const AchievementNotification& notification) = 0;

 protected:
  ~AchievementListener() = default;
};

class AchievementManager {
 public:
  static constexpr int kAchievementCount = 20;

  AchievementManager() = default;
  virtual ~AchievementManager() = default;
  AchievementManager(const AchievementManager&) = delete;
  AchievementManager& operator=(const AchievementManager&) = delete;

  // Sets the bit and the player's new-achievements flag and queues the
  // notification. Nothing for a computer player, a bit the player already
  // has, an id outside 0..19 or no player.
  void Unlock(Player* player, int achievement_id);
  // When nothing is shown and a notification waits: the oldest becomes the
  // one shown (it stays queued), the listener hears of it, true. Otherwise
  // false. Without a listener it still counts as shown until Done.
  bool NotifyNext();
  // The notification shown is finished and leaves the queue; nothing when
  // none is shown.
  void Done();
  // The game they were earned in is gone: every notification goes, the
  // one shown too (its late Done does nothing).
  void Clear();
  // The player's new-achievements flag (the menus read and clear it).
  static bool HasNewAchievements(const Player* player);

  // The game screen sets itself while it lives and clears itself when it
  // goes; RemoveListener leaves another listener in place.
  void SetListener(AchievementListener* listener) { listener_ = listener; }
  void RemoveListener(AchievementListener* listener) {
    if (listener_ == listener) listener_ = nullptr;
  }
  AchievementListener* GetListener() const { return listener_; }

  const std::deque<AchievementNotification>& GetQueue() const { return queue_; }
  // The notification shown, or null.
  const AchievementNotification* GetCurrent() const { return showing_ ? &queue_.front() : nullptr; }

 private:
  AchievementListener* listener_ = nullptr;
  std::deque<AchievementNotification> queue_;
  bool showing_ = false;
};
