#pragma once
// Base of the six building choices: which piece types the player may pick,
// and the picks, kept as items of the transaction cart. The building and
// action states turn the cart into add, swap and remove commands afterwards
// and charge its total. The presentation (or the headless policy) calls
// BeginChoice when the player starts choosing and EndChoice when he
// confirms; open still set when the command finishes means abandoned.
//
// Units and blocks: a residential or industrial piece counts
// Building::GetUnits units; a district holds at most 8 ("blocks"). The
// current player's allowance is trade_unit_value while trade_united is set.
#include <cstdint>
#include <vector>

#include "game/rules/game_command.h"

class Building;
class District;

enum BuildingChoiceKind : int {
  kBuildNormal = 0,
  kBuildSpecial = 1,
  kBuildPlanningPermission = 2,
  kBuildFree = 3,
  kBuildHazardCard = 4,
  kBuildEarthquake = 5,
};

inline constexpr int kBuildingChoiceKindCount = 6;

class BuildingChoiceCommand : public GameCommand {
 public:
  BuildingChoiceCommand(KestraneController* controller, int kind, uint32_t offered_types);
  ~BuildingChoiceCommand() override;

  std::string ToString() const override;
  void Apply() override;

  // The presentation redraws its panel.
  virtual void RefreshView() = 0;
  // A hook the presentations leave empty.
  virtual void Notify() = 0;
  virtual void BeginChoice();
  virtual void EndChoice();

  // Cart operations of the presentation and the computer players.
  // item_kind: 0 a piece to build, 1 a piece to take off.
  void AddToCart(int piece, int item_kind, bool refresh);
  void AddMerge(int replaced_piece, int new_piece);
  void RemoveFromCart(int piece);
  // Recomputes the allowed types, then RefreshView.
  void Refresh();

  bool IsAllowed(uint32_t type_bit) const { return (allowed_types_ & type_bit) != 0; }
  bool IsOffered(uint32_t type_bit) const { return (offered_types_ & type_bit) != 0; }
  // Free pieces of the type minus those already in the cart.
  int GetRemaining(int type) const;
  int GetCartTotal() const;
  // The allowance left after the cart's builds and merges.
  int GetRemainingTradeUnits() const;
  // Units the cart would add to the district.
  int GetUnitsInCart() const;

  int GetKind() const { return kind_; }
  uint32_t GetAllowedTypes() const { return allowed_types_; }
  uint32_t GetOfferedTypes() const { return offered_types_; }
  void SetOfferedTypes(uint32_t types) { offered_types_ = types; }
  bool IsOpen() const { return open_; }
  const std::vector<Building*>& GetMergeablePieces() const { return mergeable_; }
  // The selected district the choice builds on (nullptr when none).
  District* GetDistrict() const;

 private:
  void ComputeNormalChoices();
  int PieceType(int piece) const;

  uint32_t allowed_types_ = 0;
  uint32_t offered_types_ = 0;
  bool open_ = false;
  int kind_ = kBuildNormal;
  std::vector<Building*> mergeable_;
};
