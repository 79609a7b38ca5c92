#pragma once
// One of the 80 pooled building pieces: a view over its BuildingData that
// knows the footprint of its type in every rotation it offers.
#include <map>
#include <vector>

#include "game/rules/board_tables.h"

class BuildingData;

enum BuildingRotation : int {
  kRotationNorth = 0,
  kRotationEast = 1,
  kRotationSouth = 2,
  kRotationWest = 3,
};

class Building {
 public:
  using Shape = std::vector<CityCell>;  // cell offsets from the anchor cell

  // data is owned by the game's GameModelData, never by the piece.
  Building(int pool_index, int type, BuildingData* data);
  virtual ~Building();

  Building(const Building&) = delete;
  Building& operator=(const Building&) = delete;

  int GetType() const { return type_; }
  int GetId() const { return pool_index_; }  // pool index 0..79
  BuildingData* GetData() const { return data_; }

  int GetX() const;
  int GetY() const;
  void SetPosition(int x, int y);
  bool IsBuilt() const;
  void SetBuilt(bool built);
  int GetRotation() const;

  // Stores r; when the footprint offers no r, stores and returns the first
  // rotation it offers instead.
  int SetRotation(int rotation);
  // The offered rotation after or before the current one, cycling.
  int GetNextRotation() const;
  int GetPreviousRotation() const;
  // The n-th offered rotation in ascending order, 0 past the end.
  int GetRotationByIndex(int n) const;
  int CountRotations() const { return static_cast<int>(shapes_.size()); }

  // Rotation -> offsets; empty for the railroad, which is never placed.
  const std::map<int, Shape>& GetShapes() const { return shapes_; }
  // Offsets of a rotation, nullptr when the footprint does not offer it.
  const Shape* GetShape(int rotation) const;
  const Shape* GetCurrentShape() const { return GetShape(GetRotation()); }

  // Type of the three-unit piece of the same family: 5 for 3 and 4, else 2.
  int GetTourType() const;
  // Removing a hazard costs kHazardRemovalUnit times this factor; 0 for
  // other types.
  static constexpr int kHazardRemovalUnit = 500;
  int GetHazardRemovalFactor() const;
  int GetHazardRemovalCost() const { return GetHazardRemovalCost(type_); }

  // Type functions.
  static int GetUnits(int type);          // type % 3 + 1 for 0..5, else 0
  static int GetFamily(int type);         // type / 3
  static const char* GetTypeName(int type);  // "" for an unknown type
  static bool IsHazardType(int type);     // 14..17
  static bool IsBonusType(int type);      // 10..13
  static bool IsResidentialType(int type);  // 0..2
  static bool IsIndustrialType(int type);   // 3..5
  static int GetCategoryBase(int type);   // 10 bonus, 14 hazard, -1 else
  static int GetHazardRemovalFactor(int type);
  static int GetHazardRemovalCost(int type) { return kHazardRemovalUnit * GetHazardRemovalFactor(type); }
  static const std::map<int, Shape>& GetShapesOfType(int type);

 private:
  int type_;
  int pool_index_;
  const std::map<int, Shape>& shapes_;
  BuildingData* data_;
};
