#pragma once
// The view over the statistics record of a game.
#include <cstdint>

class GameModel;
class GameModelData_Stats;

class GameStats {
 public:
  // Appends one zero counter per colour group when the list is empty.
  GameStats(GameModel* model, GameModelData_Stats* stats);
  virtual ~GameStats();

  GameModelData_Stats* GetData() const { return stats_; }
  GameModel* GetModel() const { return model_; }

  uint32_t GetBiggestRentPaid() const;
  void SetBiggestRentPaid(uint32_t rent);
  uint32_t GetBiggestInvestor() const;
  void SetBiggestInvestor(uint32_t player_index);
  // The rent tally of a colour group 0..7 (0 for another number).
  uint32_t GetRentCount(int group) const;
  void AddRentCount(int group);
  // The colour group with the largest rent tally (the first of equal
  // ones); -1 when every tally is 0.
  int GetMostProfitableGroup() const;

 private:
  GameModel* model_;
  GameModelData_Stats* stats_;
};
