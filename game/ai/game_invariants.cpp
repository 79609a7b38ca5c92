/*
 * Looks for contradictions between places where the game model records the same fact: owners
 * against players' lists, pieces against districts and the city grid, cards against their holders.
 * It also looks for active players with negative money. The checks are independent, only read the
 * model, and append one readable line per finding to a shared list, so an empty result means none
 * of them found anything.
 */
#include "game/ai/game_invariants.h"

#include <algorithm>
#include <map>
#include <set>

#include "game/rules/board_tables.h"
#include "game/rules/building.h"
#include "game/rules/card.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/real_estate_map.h"

namespace {

constexpr int kRailroadPieceType = 7;

void CheckDistricts(const GameModel& model, std::vector<std::string>& out) {
  // The lists of all players are counted first, so that each district can then be compared from
  // its own side.
  std::map<const District*, int> listed;  // how many players list each district
  for (int i = 0; i < model.GetPlayerCount(); ++i) {
    for (const District* district : model.GetPlayer(i)->GetDistricts()) ++listed[district];
  }
  for (const auto& [position, district] : model.GetDistricts()) {
    const Player* owner = district->GetOwner();
    const int count = listed.count(district) ? listed[district] : 0;
    const std::string name = "district " + std::to_string(district->GetId());
    if (owner == nullptr) {
      if (count != 0) out.push_back(name + " has no owner but a player lists it");
      continue;
    }
    if (!owner->IsActive()) out.push_back(name + " belongs to inactive player " +
                                          std::to_string(owner->GetIndex()));
    const auto& owned = owner->GetDistricts();
    // Both counts are needed. A district listed once, but by the wrong player, has a total of 1
    // and is caught by the owner's count of 0; one listed by its owner and by another player is
    // caught by the total of 2.
    if (std::count(owned.begin(), owned.end(), district) != 1 || count != 1) {
      out.push_back(name + " is listed " + std::to_string(count) + " times (owner " +
                    std::to_string(owner->GetIndex()) + ")");
    }
  }
}

// Works in three steps: count the districts carrying each piece, derive from the pieces which
// cells they should cover, then compare that with the grid in both directions.
void CheckPieces(const GameModel& model, std::vector<std::string>& out) {
  std::map<int, int> attached;  // pool index -> districts carrying it
  for (const auto& [position, district] : model.GetDistricts()) {
    for (const Building* piece : district->GetBuildings()) {
      ++attached[piece->GetId()];
      if (!piece->IsBuilt()) {
        out.push_back("piece " + std::to_string(piece->GetId()) + " on district " +
                      std::to_string(district->GetId()) + " is not built");
      }
    }
  }
  std::map<CityCell, std::set<int>> expected;
  for (const Building* piece : model.GetBuildings()) {
    const int id = piece->GetId();
    const int count = attached.count(id) ? attached[id] : 0;
    // The skip comes before the count tests, so a railroad piece may lie on several districts
    // without being reported.
    if (piece->GetType() == kRailroadPieceType) continue;  // never on the grid
    if (count > 1) out.push_back("piece " + std::to_string(id) + " is on " +
                                 std::to_string(count) + " districts");
    if (piece->IsBuilt() && count == 0) {
      out.push_back("piece " + std::to_string(id) + " is built but on no district");
    }
    if (count == 0) continue;
    const Building::Shape* shape = piece->GetCurrentShape();
    if (shape == nullptr) continue;
    for (const CityCell& offset : *shape) {
      // Shape cells are offsets from the piece's position: a piece at (3, 4) with offset (1, 0)
      // covers cell (4, 4).
      expected[{piece->GetX() + offset.x, piece->GetY() + offset.y}].insert(id);
    }
  }
  for (const auto& [cell, ids] : model.GetRealEstateMap().GetCells()) {
    const std::set<int> actual(ids.begin(), ids.end());
    const auto it = expected.find(cell);
    // A grid cell that no piece claims is compared with an empty set, so an id left behind there
    // is reported.
    const std::set<int> wanted = it != expected.end() ? it->second : std::set<int>{};
    if (actual != wanted) {
      out.push_back("grid cell (" + std::to_string(cell.x) + ", " + std::to_string(cell.y) +
                    ") holds " + std::to_string(actual.size()) + " pieces, the pieces say " +
                    std::to_string(wanted.size()));
    }
    if (actual.size() > 1) {
      out.push_back("grid cell (" + std::to_string(cell.x) + ", " + std::to_string(cell.y) +
                    ") is shared");
    }
  }
  // The loop above sees only cells the grid has. This one finds cells a piece should cover but for
  // which the grid returns no list.
  for (const auto& [cell, ids] : expected) {
    const std::vector<int>* listed = model.GetRealEstateMap().GetPiecesAt(cell.x, cell.y);
    if (listed == nullptr) {
      out.push_back("grid cell (" + std::to_string(cell.x) + ", " + std::to_string(cell.y) +
                    ") misses its piece");
    }
  }
}

void CheckCards(const GameModel& model, std::vector<std::string>& out) {
  std::map<const Card*, int> held;
  for (int i = 0; i < model.GetPlayerCount(); ++i) {
    for (const Card* card : model.GetPlayer(i)->GetCards()) {
      ++held[card];
      // The holder is a player index, so it is compared with the position of the player whose list
      // is being read.
      if (card->GetHolder() != i) {
        out.push_back("card " + std::to_string(card->GetId()) + " held by player " +
                      std::to_string(i) + " names holder " + std::to_string(card->GetHolder()));
      }
    }
  }
  for (const auto& [card, count] : held) {
    if (count > 1) out.push_back("card " + std::to_string(card->GetId()) + " is held " +
                                 std::to_string(count) + " times");
  }
}

// A balance may drop below zero during a turn, and DefaultDecision has a branch to settle it, so
// this check only makes sense once a turn has ended.
void CheckMoney(const GameModel& model, std::vector<std::string>& out) {
  for (int i = 0; i < model.GetPlayerCount(); ++i) {
    const Player* player = model.GetPlayer(i);
    if (player->IsActive() && player->GetMoney() < 0) {
      out.push_back("active player " + std::to_string(i) + " ends a turn with money " +
                    std::to_string(player->GetMoney()));
    }
  }
}

}  // namespace

std::vector<std::string> CheckGameInvariants(const GameModel& model) {
  std::vector<std::string> out;
  CheckDistricts(model, out);
  CheckPieces(model, out);
  CheckCards(model, out);
  CheckMoney(model, out);
  return out;
}
