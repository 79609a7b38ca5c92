/*
 * Compares the places in which a game model keeps the same fact twice and describes each
 * disagreement in a line of text. Four helpers take ownership, pieces, cards and money in turn;
 * they read the model and append to one shared vector, so a broken rule found early does not stop
 * the later checks. The turn-end variant runs them all and then adds its own test for open debts.
 */
#include "game/rules/game_invariants.h"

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
#include "gen_src/DistrictData.pb.h"
#include "gen_src/PlayerData.pb.h"

namespace {

std::string Cell(const CityCell& cell) {
  return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

void CheckDistricts(const GameModel& model, std::vector<std::string>& out) {
  // Counted over all players first, so that the pass over the board below can tell a district
  // listed twice, or listed by the wrong player, from a sound one.
  std::map<const District*, int> listed;  // how many players list each district
  for (int i = 0; i < model.GetPlayerCount(); ++i) {
    const Player* player = model.GetPlayer(i);
    for (const District* district : player->GetDistricts()) ++listed[district];
    if (player->GetData()->owned_district_ids_size() != player->CountDistricts()) {
      out.push_back("player " + std::to_string(i) + " lists " +
                    std::to_string(player->GetData()->owned_district_ids_size()) + " ids for " +
                    std::to_string(player->CountDistricts()) + " districts");
    }
  }
  for (const auto& [position, district] : model.GetDistricts()) {
    const Player* owner = district->GetOwner();
    // The count test comes first because operator[] would insert an entry for a district that
    // nobody lists.
    const int count = listed.count(district) ? listed[district] : 0;
    const std::string name = "district " + std::to_string(district->GetId());
    if (owner == nullptr) {
      if (count != 0) out.push_back(name + " has no owner but a player lists it");
      continue;
    }
    if (!owner->IsActive()) out.push_back(name + " belongs to inactive player " +
                                          std::to_string(owner->GetIndex()));
    const auto& owned = owner->GetDistricts();
    // Both counts are needed: a total of 1 may come from a player other than the owner, and the
    // owner's single entry may be matched by a second one in another player's list.
    if (std::count(owned.begin(), owned.end(), district) != 1 || count != 1) {
      out.push_back(name + " is listed " + std::to_string(count) + " times (owner " +
                    std::to_string(owner->GetIndex()) + ")");
    }
  }
}

void CheckPieces(const GameModel& model, std::vector<std::string>& out) {
  // Filled from the districts' side here and compared with the pool's side below, which finds
  // pieces on two districts and built pieces on none.
  std::map<int, int> attached;  // pool index -> districts carrying it
  int railroads = 0;
  for (const auto& [position, district] : model.GetDistricts()) {
    railroads += district->HasRailroad() ? 1 : 0;
    if (district->GetData()->building_ids_size() !=
        static_cast<int>(district->GetBuildings().size())) {
      out.push_back("district " + std::to_string(district->GetId()) + " lists " +
                    std::to_string(district->GetData()->building_ids_size()) + " piece ids for " +
                    std::to_string(district->GetBuildings().size()) + " pieces");
    }
    for (const Building* piece : district->GetBuildings()) {
      ++attached[piece->GetId()];
      if (!piece->IsBuilt()) {
        out.push_back("piece " + std::to_string(piece->GetId()) + " on district " +
                      std::to_string(district->GetId()) + " is not built");
      }
    }
  }
  // Railroad pieces are left out of the checks per piece below, so this comparison of totals is
  // what ties them to the districts.
  if (railroads != model.GetBuiltCount(kRailRoad)) {
    out.push_back(std::to_string(railroads) + " districts have a railroad, " +
                  std::to_string(model.GetBuiltCount(kRailRoad)) + " railroad pieces are built");
  }
  // The grid as it should look, worked out from the positions and shapes of the attached pieces
  // alone, without asking the map.
  std::map<CityCell, std::set<int>> expected;
  for (const Building* piece : model.GetBuildings()) {
    const int id = piece->GetId();
    const int count = attached.count(id) ? attached[id] : 0;
    if (piece->GetType() == kRailRoad) continue;  // never on the grid
    if (count > 1) out.push_back("piece " + std::to_string(id) + " is on " +
                                 std::to_string(count) + " districts");
    if (piece->IsBuilt() && count == 0) {
      out.push_back("piece " + std::to_string(id) + " is built but on no district");
    }
    // A piece on no district adds nothing to the expected grid, so if the map still holds it, its
    // cells are reported below as well.
    if (count == 0) continue;
    const Building::Shape* shape = piece->GetCurrentShape();
    if (shape == nullptr) continue;
    for (const CityCell& offset : *shape) {
      // Shape cells are offsets from the piece's position: a piece at (4, 7) with the offset (1,
      // 0) is expected on cell (5, 7).
      expected[{piece->GetX() + offset.x, piece->GetY() + offset.y}].insert(id);
    }
  }
  for (const auto& [position, district] : model.GetDistricts()) {
    for (const Building* piece : district->GetBuildings()) {
      const Building::Shape* shape = piece->GetCurrentShape();
      if (piece->GetType() == kRailRoad || shape == nullptr) continue;
      for (const CityCell& offset : *shape) {
        const CityCell cell{piece->GetX() + offset.x, piece->GetY() + offset.y};
        // The map's fixed layout says which district a cell belongs to; a piece that sticks out by
        // one cell gives one line for that cell.
        if (RealEstateMap::GetDistrictAt(cell.x, cell.y) != district->GetId()) {
          out.push_back("piece " + std::to_string(piece->GetId()) + " of district " +
                        std::to_string(district->GetId()) + " covers " + Cell(cell) +
                        " outside it");
        }
      }
    }
  }
  for (const auto& [cell, ids] : model.GetRealEstateMap().GetCells()) {
    const std::set<int> actual(ids.begin(), ids.end());
    const auto it = expected.find(cell);
    // A cell that no piece claims is compared with an empty set, so a piece left behind in the
    // grid is reported.
    const std::set<int> wanted = it != expected.end() ? it->second : std::set<int>{};
    // The ids are compared but the message gives only the sizes, so the two numbers can be equal
    // when the wrong piece stands on the cell.
    if (actual != wanted) {
      out.push_back("grid cell " + Cell(cell) + " holds " + std::to_string(actual.size()) +
                    " pieces, the pieces say " + std::to_string(wanted.size()));
    }
    if (actual.size() > 1) out.push_back("grid cell " + Cell(cell) + " is shared");
  }
  // The loop above visits only cells the grid has an entry for; this one finds claimed cells that
  // have none.
  for (const auto& [cell, ids] : expected) {
    if (model.GetRealEstateMap().GetPiecesAt(cell.x, cell.y) == nullptr) {
      out.push_back("grid cell " + Cell(cell) + " misses its piece");
    }
  }
}

void CheckCards(const GameModel& model, std::vector<std::string>& out) {
  std::map<const Card*, int> held;
  for (int i = 0; i < model.GetPlayerCount(); ++i) {
    for (const Card* card : model.GetPlayer(i)->GetCards()) {
      ++held[card];
      if (card->GetHolder() != i) {
        out.push_back("card " + std::to_string(card->GetId()) + " held by player " +
                      std::to_string(i) + " names holder " + std::to_string(card->GetHolder()));
      }
    }
  }
  // A free card, held by nobody and with a negative holder, passes. A card held once was already
  // compared with its holder above.
  for (const Card* card : model.GetCards()) {
    const int count = held.count(card) ? held[card] : 0;
    if (count > 1) {
      out.push_back("card " + std::to_string(card->GetId()) + " is held " +
                    std::to_string(count) + " times");
    } else if (count == 0 && card->GetHolder() >= 0) {
      out.push_back("card " + std::to_string(card->GetId()) + " names holder " +
                    std::to_string(card->GetHolder()) + ", who does not hold it");
    }
  }
}

void CheckBooks(const GameModel& model, std::vector<std::string>& out) {
  for (int i = 0; i < model.GetPlayerCount(); ++i) {
    const Player* player = model.GetPlayer(i);
    const PlayerData& data = *player->GetData();
    const std::string name = "player " + std::to_string(i);
    if (data.creditor_claim() < 0) {
      out.push_back(name + " has a claim of " + std::to_string(data.creditor_claim()));
    }
    // The creditor matters only while something is owed. With 3 players, player 0 may owe to -1
    // (the bank), 1 or 2, while 0, 3 and -2 are reported.
    if (data.creditor_claim() > 0 &&
        (data.creditor_id() == i || data.creditor_id() < -1 ||
         data.creditor_id() >= model.GetPlayerCount())) {
      out.push_back(name + " owes " + std::to_string(data.creditor_claim()) + " to player " +
                    std::to_string(data.creditor_id()));
    }
    // The sum is taken in 64 bits so that two large values cannot overflow, and a negative claim,
    // reported above, counts as 0. Money -150 with a claim of 150 gives 0 and passes; money -200
    // with the same claim gives -50 and is reported.
    const int64_t held = int64_t{player->GetMoney()} + std::max(data.creditor_claim(), 0);
    if (player->IsActive() && held < 0) {
      out.push_back(name + " holds " + std::to_string(held) + " (money " +
                    std::to_string(player->GetMoney()) + ", claim " +
                    std::to_string(data.creditor_claim()) + ")");
    }
  }
}

}  // namespace

std::vector<std::string> CheckGameInvariants(const GameModel& model) {
  std::vector<std::string> out;
  CheckDistricts(model, out);
  CheckPieces(model, out);
  CheckCards(model, out);
  CheckBooks(model, out);
  return out;
}

std::vector<std::string> CheckTurnEndInvariants(const GameModel& model) {
  std::vector<std::string> out = CheckGameInvariants(model);
  for (int i = 0; i < model.GetPlayerCount(); ++i) {
    const Player* player = model.GetPlayer(i);
    // Stricter than CheckBooks: money -150 with a claim of 150 balances there but is reported
    // here.
    if (player->IsActive() && (player->GetMoney() < 0 || player->GetData()->creditor_claim() > 0)) {
      out.push_back("active player " + std::to_string(i) + " ends a turn in debt (money " +
                    std::to_string(player->GetMoney()) + ", claim " +
                    std::to_string(player->GetData()->creditor_claim()) + ")");
    }
  }
  return out;
}
