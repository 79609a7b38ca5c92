#pragma once
// Asks the current player to choose districts among candidates. The states
// read the first chosen id (the mortgage state all of them), or cancelled,
// or taxi. Whether the player may cancel depends on the kind.
#include <cstdint>
#include <vector>

#include "game/rules/game_command.h"

enum DistrictChoiceKind : int {
  kChooseBuildDistrict = 0,
  kChooseBuildSpecialDistrict = 1,
  kChooseMortgageDistrict = 2,
  kChoosePlanningPermissionDistrict = 3,
  kChooseUnusedDistrict = 4,
  kChooseRepossessedDistrict = 5,
  kChooseRailroadDistrict = 6,
  kChooseRailroadDestination = 7,
  kChooseRemoveHazardDistrict = 8,
  kChooseAuctionDistrict = 9,
  kChooseFreeBuildDistrict = 10,
  kChooseInheritanceDistrict = 11,
  kChooseStealDistrict = 12,
  kChooseEarthquakeDistrict = 13,
};

inline constexpr int kDistrictChoiceKindCount = 14;

class DistrictChoiceCommand : public GameCommand {
 public:
  DistrictChoiceCommand(KestraneController* controller, uint32_t candidate_mask, int kind);
  ~DistrictChoiceCommand() override;

  std::string ToString() const override;
  void Apply() override;

  bool CanCancel() const;
  bool Contains(int district_id) const;
  bool IsCandidate(int district_id) const;

  uint32_t GetCandidateMask() const { return candidate_mask_; }
  int GetKind() const { return kind_; }
  const std::vector<int>& GetChosen() const { return chosen_; }
  void AddChosen(int district_id) { chosen_.push_back(district_id); }
  void ClearChosen() { chosen_.clear(); }
  bool GetCancelled() const { return cancelled_; }
  void SetCancelled(bool cancelled) { cancelled_ = cancelled; }
  bool GetTaxi() const { return taxi_; }
  void SetTaxi(bool taxi) { taxi_ = taxi; }

 private:
  std::vector<int> chosen_;
  uint32_t candidate_mask_;
  bool cancelled_ = false;
  bool taxi_ = false;
  int kind_;
};
