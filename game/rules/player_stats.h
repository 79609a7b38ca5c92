#pragma once
// The view over a player's counters: this game's and the career's.
class PlayerData_VolatileStats;
class PlayerData_PersistentStats;

class PlayerStats {
 public:
  PlayerStats(PlayerData_VolatileStats* volatile_stats,
              PlayerData_PersistentStats* persistent_stats);
  virtual ~PlayerStats();

  PlayerData_VolatileStats* GetVolatile() const { return volatile_; }
  PlayerData_PersistentStats* GetPersistent() const { return persistent_; }

  // The player has dealt with every other seat of a four-seat table.
  bool HasDealtWithAll(int player_index) const;
  void AddBuildCount(int type);
  int GetBuildCount(int type) const;

 private:
  PlayerData_VolatileStats* volatile_;
  PlayerData_PersistentStats* persistent_;
};
