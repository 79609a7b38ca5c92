#pragma once
// The 25 by 25 city grid: which pieces cover which cells, whether a piece
// fits on a district and where. Cells outside the grid are recorded like
// any other so that a piece hanging off the edge is seen as blocked.
#include <map>
#include <vector>

#include "game/rules/board_tables.h"
#include "game/rules/building.h"

class RealEstateMap {
 public:
  RealEstateMap();
  virtual ~RealEstateMap();

  RealEstateMap(const RealEstateMap&) = delete;
  RealEstateMap& operator=(const RealEstateMap&) = delete;

  // District id of a cell; -1 off the grid or for a cell of no district.
  static int GetDistrictAt(int x, int y);
  static const std::vector<CityCell>& GetDistrictCells(int id);
  static CityCell GetDistrictAnchor(int id);

  // Registers the piece's footprint at its anchor and rotation; does not
  // change built. A rotation the type does not offer registers nothing.
  void AddBuilding(const Building* piece);
  // Clears the piece's built and takes it off every cell.
  void RemoveBuilding(Building* piece);
  // RemoveBuilding, then AddBuilding: the piece is left with built clear.
  void UpdateBuilding(Building* piece);

  // True when the piece, as registered, overlaps another piece or leaves
  // the district.
  bool IsBlocked(int district_id, int pool_index) const;
  // Whether the piece fits anywhere on the district in some rotation. The
  // piece ends unregistered and not built, with its anchor and rotation at
  // the last try.
  bool CanPlace(int district_id, Building* piece);
  // Whether a piece of the type, not yet on the map, would fit anywhere on
  // the district in some rotation: CanPlace's answer for a free piece of
  // the type, found without moving any piece.
  bool HasRoomFor(int district_id, int building_type) const;
  // A random fitting place (draws from GameRand); true with the anchor in
  // out and the rotation in the piece's data. The piece ends unregistered.
  bool FindPlace(int district_id, CityCell* out, Building* piece);

  // Pool indices registered on a cell; nullptr when the cell was never used.
  const std::vector<int>* GetPiecesAt(int x, int y) const;
  const std::map<CityCell, std::vector<int>>& GetCells() const { return cells_; }
  void Clear();

 private:
  bool CanPlaceByRegistering(int district_id, Building* piece);
  bool IsRegistered(int pool_index) const;
  bool FitsAt(const Building::Shape& shape, const CityCell& anchor, int district_id) const;
  bool AnyCellShared() const;
  bool PieceCellsInDistrict(int pool_index, int district_id) const;
  bool IsLayoutValid() const;

  std::map<CityCell, std::vector<int>> cells_;
};
