#include "game/rules/real_estate_map.h"

#include <algorithm>

#include "engine/foundation/game_random.h"
#include "game/rules/building.h"

RealEstateMap::RealEstateMap() = default;
RealEstateMap::~RealEstateMap() = default;

int RealEstateMap::GetDistrictAt(int x, int y) {
  if (x < 0 || x >= kCityGridSize || y < 0 || y >= kCityGridSize) return -1;
  return static_cast<int>(kCityGrid[x][y]) - 1;
}

const std::vector<CityCell>& RealEstateMap::GetDistrictCells(int id) { return DistrictCellList(id); }

CityCell RealEstateMap::GetDistrictAnchor(int id) { return DistrictAnchor(id); }

void RealEstateMap::AddBuilding(const Building* piece) {
  const Building::Shape* shape = piece->GetCurrentShape();
  if (shape == nullptr) return;
  const int index = piece->GetId();
  for (const CityCell& offset : *shape) {
    std::vector<int>& list = cells_[{piece->GetX() + offset.x, piece->GetY() + offset.y}];
    if (std::find(list.begin(), list.end(), index) == list.end()) list.push_back(index);
  }
}

void RealEstateMap::RemoveBuilding(Building* piece) {
  piece->SetBuilt(false);
  const int index = piece->GetId();
  for (auto& [cell, list] : cells_) {
    list.erase(std::remove(list.begin(), list.end(), index), list.end());
  }
}

void RealEstateMap::UpdateBuilding(Building* piece) {
  RemoveBuilding(piece);
  AddBuilding(piece);
}

bool RealEstateMap::IsBlocked(int district_id, int pool_index) const {
  for (const auto& [cell, list] : cells_) {
    if (std::find(list.begin(), list.end(), pool_index) == list.end()) continue;
    if (list.size() > 1 || GetDistrictAt(cell.x, cell.y) != district_id) return true;
  }
  return false;
}

bool RealEstateMap::AnyCellShared() const {
  for (const auto& [cell, list] : cells_) {
    if (list.size() > 1) return true;
  }
  return false;
}

bool RealEstateMap::PieceCellsInDistrict(int pool_index, int district_id) const {
  for (const auto& [cell, list] : cells_) {
    if (std::find(list.begin(), list.end(), pool_index) == list.end()) continue;
    if (GetDistrictAt(cell.x, cell.y) != district_id) return false;
  }
  return true;
}

bool RealEstateMap::IsLayoutValid() const {
  std::map<int, int> district_of_piece;
  for (const auto& [cell, list] : cells_) {
    if (list.empty()) continue;
    if (list.size() != 1) return false;
    const int district = GetDistrictAt(cell.x, cell.y);
    if (district < 0) return false;
    auto [it, inserted] = district_of_piece.emplace(list.front(), district);
    if (!inserted && it->second != district) return false;
  }
  return true;
}

bool RealEstateMap::IsRegistered(int pool_index) const {
  for (const auto& [cell, list] : cells_) {
    if (std::find(list.begin(), list.end(), pool_index) != list.end()) return true;
  }
  return false;
}

bool RealEstateMap::FitsAt(const Building::Shape& shape, const CityCell& anchor,
                           int district_id) const {
  for (const CityCell& offset : shape) {
    const CityCell cell{anchor.x + offset.x, anchor.y + offset.y};
    if (GetDistrictAt(cell.x, cell.y) != district_id) return false;
    auto it = cells_.find(cell);
    if (it != cells_.end() && !it->second.empty()) return false;
  }
  return true;
}

bool RealEstateMap::CanPlace(int district_id, Building* piece) {
  const std::vector<CityCell>& cells = DistrictPlacementCells(district_id);
  const int rotations = piece->CountRotations();
  if (IsRegistered(piece->GetId())) return CanPlaceByRegistering(district_id, piece);
  // With the piece off the map, registering it at a place and checking the
  // whole layout comes down to: the rest of the layout is sound, and every
  // cell the piece would cover is free and in the district. Checked so,
  // without touching the map, since the computer players ask this for
  // every district and type on every build question.
  const bool rest_sound = !AnyCellShared() && IsLayoutValid();
  for (const CityCell& cell : cells) {
    piece->SetPosition(cell.x, cell.y);
    for (int i = 0; i < rotations; ++i) {
      piece->SetRotation(i);
      piece->SetBuilt(false);
      if (rest_sound && FitsAt(*piece->GetCurrentShape(), cell, district_id)) return true;
    }
  }
  return false;
}

bool RealEstateMap::HasRoomFor(int district_id, int building_type) const {
  if (AnyCellShared() || !IsLayoutValid()) return false;
  const std::map<int, Building::Shape>& shapes = Building::GetShapesOfType(building_type);
  for (const CityCell& cell : DistrictPlacementCells(district_id)) {
    for (const auto& [rotation, shape] : shapes) {
      if (FitsAt(shape, cell, district_id)) return true;
    }
  }
  return false;
}

bool RealEstateMap::CanPlaceByRegistering(int district_id, Building* piece) {
  const int rotations = piece->CountRotations();
  for (const CityCell& cell : DistrictPlacementCells(district_id)) {
    piece->SetPosition(cell.x, cell.y);
    for (int i = 0; i < rotations; ++i) {
      piece->SetRotation(i);
      AddBuilding(piece);
      const bool fits =
          !AnyCellShared() && PieceCellsInDistrict(piece->GetId(), district_id) && IsLayoutValid();
      RemoveBuilding(piece);
      if (fits) return true;
    }
  }
  return false;
}

bool RealEstateMap::FindPlace(int district_id, CityCell* out, Building* piece) {
  if (!CanPlace(district_id, piece)) return false;
  // CanPlace left the piece off the map and found the rest of the layout
  // sound, so a try fits exactly when the cells it covers are free and in
  // the district.
  const std::vector<CityCell>& cells = DistrictPlacementCells(district_id);
  const int cell_count = static_cast<int>(cells.size());
  const int n = piece->CountRotations();
  // CanPlace found a fit, so the random search ends; the draw order is part
  // of the game's reproducibility from its seed.
  for (;;) {
    const CityCell& cell = cells[GameRand() % cell_count];
    piece->SetPosition(cell.x, cell.y);
    int r = GameRand() % n;
    for (int c = n; c >= 1; --c) {
      piece->SetRotation(piece->GetRotationByIndex(r));
      if (FitsAt(*piece->GetCurrentShape(), cell, district_id)) {
        *out = cell;
        return true;
      }
      if (c >= 2) r = (r + 1) % c;
    }
  }
}

const std::vector<int>* RealEstateMap::GetPiecesAt(int x, int y) const {
  auto it = cells_.find({x, y});
  return it == cells_.end() ? nullptr : &it->second;
}

void RealEstateMap::Clear() { cells_.clear(); }
