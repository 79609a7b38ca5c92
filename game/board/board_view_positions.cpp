// Where things stand on the board: the cells of spaces and movers, their
// screen points, and picking districts and spaces under a screen point.
#include "game/board/board_view.h"
#include "game/rules/building.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/real_estate_map.h"
#include "gen_src/PlayerData.pb.h"

namespace {

// Also travels through the grid's conversion to a screen point, which is how a bad position
// becomes an off-board point.
const TVec2 kNoCell{-1, -1};
constexpr int kJailPosition = 10;

bool IsBoardPosition(int position) { return position >= 0 && position < kBoardSpaceCount; }
bool IsDistrictId(int id) { return id >= 0 && id < kDistrictCount; }

// The band of a ring cell along one axis: 0 and 10 the corners, 1..9 the
// spaces between.
int RingBand(int cell) {
  // Corners are 7 cells wide and the nine spaces 5 each: 7 + 45 + 7 makes the 59 cells of the
  // grid.
  if (cell < 7) return 0;
  if (cell >= 52) return 10;
  // Cells 7..11 give 1 and 47..51 give 9. The caller has already rejected cells off the grid.
  return (cell - 7) / 5 + 1;
}

}  // namespace

TVec2 BoardView::DistrictCellToScreen(int x, int y) const {
  return WorldToScreen(district_grid_.CellToWorld(TVec2(static_cast<float>(x), static_cast<float>(y))));
}

CityCell BoardView::GetDistrictAnchorCell(int district_id) const {
  if (!IsDistrictId(district_id)) return {-1, -1};
  return RealEstateMap::GetDistrictAnchor(district_id);
}

// The ring runs up y, up x, then down y and down x. A corner's centre is 3.5 cells from its edge,
// and the spaces follow at 5 cell intervals from 9.5: position 4 has y = 5 * 3 + 9.5 = 24.5. These
// centres must agree with the bands PickSpace uses.
TVec2 BoardView::GetSpaceCentre(int position) const {
  if (!IsBoardPosition(position)) return kNoCell;
  const auto s = static_cast<float>(position);
  if (position == 0) return {3.5f, 3.5f};
  if (position < 10) return {3.5f, 5 * (s - 1) + 9.5f};
  if (position == 10) return {3.5f, 55.5f};
  if (position < 20) return {5 * (s - 11) + 9.5f, 55.5f};
  if (position == 20) return {55.5f, 55.5f};
  if (position < 30) return {55.5f, 49.5f - 5 * (s - 21)};
  if (position == 30) return {55.5f, 3.5f};
  return {49.5f - 5 * (s - 31), 3.5f};
}

// Gives each player a separate cell, so that movers sharing a space do not cover each other. A
// player outside the slots, such as -1, gets the space's common anchor.
TVec2 BoardView::GetMoverCell(int player, int position) const {
  if (!IsBoardPosition(position)) return kNoCell;
  const bool is_player = player >= 0 && player < kMaxPlayers;
  if (position == kJailPosition) {
    if (!is_player) return {3, 53};
    const Player* data_owner = model_ ? model_->GetPlayer(player) : nullptr;
    // Without a model or player data the player counts as visiting.
    const bool jailed = data_owner && data_owner->GetData() && data_owner->GetData()->in_jail();
    // Jailed players fill a two by two block, x from the low bit and y from the high bit of the
    // number: player 1 stands at (4, 52), player 2 at (2, 54).
    if (jailed) return {player % 2 ? 4.f : 2.f, player >= 2 ? 54.f : 52.f};
    // Visitors stand outside that block, so both groups can share the space.
    const TVec2 visiting[kMaxPlayers] = {{0, 52}, {2, 55}, {0, 54}, {4, 55}};
    return visiting[player];
  }
  const auto s = static_cast<float>(position);
  TVec2 anchor;
  if (position == 0) anchor = {2, 2};
  else if (position < 10) anchor = {2, 5 * s + 3};
  else if (position < 20) anchor = {5 * (s - 11) + 8.5f, 54};
  else if (position == 20) anchor = {55, 54};
  else if (position < 30) anchor = {55, 48 - 5 * (s - 21)};
  else if (position == 30) anchor = {55, 2};
  else anchor = {48 - 5 * (s - 31), 2};
  if (!is_player) return anchor;
  // The same two bits move the mover one cell each way from the anchor. At position 5 the anchor
  // is (2, 28): player 0 stands at (1, 27) and player 3 at (3, 29).
  return {anchor.x + (player % 2 ? 1.f : -1.f), anchor.y + (player >= 2 ? 1.f : -1.f)};
}

// Player -1 selects the anchor without a player's shift.
TVec2 BoardView::GetSpaceScreenPosition(int position) const { return GetMoverScreenPosition(-1, position); }

TVec2 BoardView::GetMoverScreenPosition(int player, int position) const {
  return WorldToScreen(space_grid_.CellToWorld(GetMoverCell(player, position)));
}

TVec2 BoardView::GetDistrictScreenPosition(int district_id) const {
  // Position -1 is passed on purpose, to get the same off-board point as for a bad space.
  if (!IsDistrictId(district_id)) return GetSpaceScreenPosition(-1);
  return GetSpaceScreenPosition(kDistrictTable[district_id].position);
}

TVec2 BoardView::GetSpaceCellOffset(const TVec2& cell, int* depth) const {
  return space_grid_.CellToOffset(cell, depth);
}

int BoardView::PickSpace(const TVec2& screen) const {
  const GridCell cell = space_grid_.WorldToCell(ScreenToWorld(screen));
  // The grid is square, so the last column also bounds the rows.
  const int last = space_grid_.GetColumns() - 1;
  if (cell.x < 0 || cell.x > last || cell.y < 0 || cell.y > last) return -1;
  const int band_x = RingBand(cell.x);
  const int band_y = RingBand(cell.y);
  // The tests follow the ring's sides, and a corner is taken by the first that matches. Bands (1,
  // 10) give 11, (10, 9) give 21 and (9, 0) give 31; (10, 0) gives 30 through the second test. Two
  // inner bands mean the city, hence -1.
  if (band_x == 0) return band_y;
  if (band_y == 0) return 40 - band_x;
  if (band_y == 10) return band_x + 10;
  if (band_x == 10) return 30 - band_y;
  return -1;
}

int BoardView::PickDistrict(const TVec2& screen, int flags) const {
  int district = -1;
  if (flags & kPickDistrictCells) {
    const GridCell cell = district_grid_.WorldToCell(ScreenToWorld(screen));
    if (cell.x >= 0 && cell.x < kCityGridSize && cell.y >= 0 && cell.y < kCityGridSize) {
      district = RealEstateMap::GetDistrictAt(cell.x, cell.y);
    }
  }
  // Runs second, so with both flags a district's space wins over a city cell. A space without a
  // district, such as a corner, leaves the first answer standing. This half needs the model; the
  // cell half does not.
  if ((flags & kPickDistrictSpaces) && model_) {
    const int position = PickSpace(screen);
    if (const District* on_space = position >= 0 ? model_->GetDistrictAtPosition(position) : nullptr) {
      district = on_space->GetId();
    }
  }
  return district;
}

bool BoardView::CanPlaceBuilding(const TVec2& screen, const Building* piece, int district_id) const {
  if (!piece || !IsDistrictId(district_id)) return false;
  const GridCell cell = district_grid_.WorldToCell(ScreenToWorld(screen));
  // Each rotation is tried with its offsets counted from the cell under the point: with cell (4,
  // 6), an offset of (1, 0) tests (5, 6). The first that fits ends the search, and the caller is
  // not told which it was.
  for (const auto& [rotation, shape] : piece->GetShapes()) {
    // An empty shape has no cell to fail on and would count as fitting anywhere.
    if (shape.empty()) continue;
    bool fits = true;
    for (const CityCell& offset : shape) {
      if (RealEstateMap::GetDistrictAt(cell.x + offset.x, cell.y + offset.y) != district_id) {
        fits = false;
        break;
      }
    }
    if (fits) return true;
  }
  return false;
}
