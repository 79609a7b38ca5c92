#pragma once
// One of the 22 districts: its fixed data from the board tables and, through
// its DistrictData, its owner, mortgage, railroad and the pieces on it.
// Computes rent levels, rents and building costs.
#include <string>
#include <vector>

class Building;
class DistrictColorGroup;
class DistrictData;
class Player;
class RealEstateMap;

class District {
 public:
  // data is owned by the game's GameModelData.
  District(int position, int id, int group, const char* name_key, int price, const int rent[9],
           const int cost[3], DistrictData* data);
  virtual ~District();

  District(const District&) = delete;
  District& operator=(const District&) = delete;

  int GetId() const { return id_; }
  int GetPosition() const { return position_; }
  int GetColorGroup() const { return color_group_; }
  int GetGroupIndex() const { return group_index_; }  // 0..2 within its group
  const std::string& GetNameKey() const { return name_key_; }
  int GetPrice() const { return price_; }
  int GetCost(int i) const;  // 0 residential unit, 1 industrial unit, 2 skyscraper
  DistrictData* GetData() const { return data_; }

  Player* GetOwner() const { return owner_; }
  // Sets the owner object and owner_id (-1 for nobody).
  void SetOwner(Player* owner);

  DistrictColorGroup* GetGroup() const { return group_; }
  void SetGroup(DistrictColorGroup* group) { group_ = group; }
  // The grid the district's pieces stand on (set by the model).
  void SetRealEstateMap(RealEstateMap* map) { map_ = map; }

  const std::vector<Building*>& GetBuildings() const { return pieces_; }

  // Units of the residential and industrial pieces; with hazardAware a
  // hazard on the district cancels the residential ones.
  int GetRentLevel(bool hazard_aware) const;
  // The rent due now; doubled when the owner owns the tower's district or a
  // skyscraper in this colour group.
  int GetRent(bool zero_if_mortgaged, bool hazard_aware) const;
  // rent[level], clamped to levels 0..8.
  int GetRentAt(int level) const;
  // Whether the owner's rents on this district double.
  bool IsRentDoubled() const;
  int GetUnitCost(int type) const;
  int GetBuildCost(int type) const;
  int GetMortgageValue() const;
  bool IsMortgaged() const { return GetMortgageValue() > 0; }
  bool HasRailroad() const;

  int CountResidentialUnits() const;
  int CountIndustrialUnits() const;
  int GetHazardRentLoss() const;

  bool HasBuildingType(int type) const;
  bool HasBonus() const;
  bool HasHazard() const;
  Building* GetBonusBuilding() const;
  Building* GetHazardBuilding() const;

  // Attaches the piece (sets built, records its pool index). Does not touch
  // the city grid: the caller registers the piece there as well.
  void AddBuilding(Building* piece);
  // Detaches the piece (clears built). Does not touch the city grid.
  void RemoveBuilding(Building* piece);
  // Removes every residential and industrial piece from the district and
  // from the city grid; bonuses, hazards and specials stay.
  void ClearHouses();

 private:
  std::string name_key_;
  int color_group_;
  int position_;
  int price_;
  int rent_[9];
  int cost_[3];
  Player* owner_ = nullptr;
  std::vector<Building*> pieces_;
  int id_;
  int group_index_;
  DistrictColorGroup* group_ = nullptr;
  DistrictData* data_;
  RealEstateMap* map_ = nullptr;
};
