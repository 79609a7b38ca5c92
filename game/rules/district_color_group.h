#pragma once
// One of the 8 colour groups: its districts in id order.
#include <vector>

#include "game/rules/board_tables.h"  // GroupSize

class District;
class Player;

class DistrictColorGroup {
 public:
  explicit DistrictColorGroup(int number = 0);
  virtual ~DistrictColorGroup();

  int GetNumber() const { return number_; }
  void SetNumber(int number) { number_ = number; }
  int GetSize() const { return GroupSize(number_); }
  const std::vector<District*>& GetDistricts() const { return districts_; }
  void AddDistrict(District* district);

  // Some district of the group is owned by player and carries a skyscraper.
  bool HasSkyscraperOf(const Player* player) const;

 private:
  int number_;
  std::vector<District*> districts_;
};
