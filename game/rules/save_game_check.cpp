/*
 * Walks a parsed save and stops at the first thing wrong, leaving its reason in the error text.
 * List sizes and the current player come first, then the deck, the players, the districts and
 * finally the pieces. The order matters: the sizes make the later indexing valid, the player pass
 * fills claimed_by for the district pass, and the district pass fills attached_to for the piece
 * pass. The message itself is only read, so a refused save is left as it was.
 */
#include "game/rules/save_game_check.h"

#include <array>
#include <string>

#include "game/rules/board_tables.h"
#include "game/rules/building.h"
#include "gen_src/GameModelData.pb.h"

namespace {

// Returns false whatever happens, so a caller can store the reason and leave in one statement. A
// null error pointer just drops the text.
bool FailCheck(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}

// Both ends are included. The 64-bit parameters hold signed and unsigned 32-bit values exactly, so
// an unsigned 4294967295 stays large instead of turning into -1.
bool InRange(int64_t value, int64_t low, int64_t high) { return value >= low && value <= high; }

// Shared by a computer player's data and an advisor's; the which text only labels the message. The
// single indexes may be -1, while the ids in the dealt list must name a real district.
bool CheckAIData(const AIData& ai, int players, int seat, const char* which, std::string* error) {
  const std::string who = "player " + std::to_string(seat) + " " + which;
  const TurnMemory& turn = ai.turn_memory();
  if (!InRange(turn.deal_player_request(), -1, players - 1)) {
    return FailCheck(error, who + ": deal player request out of range");
  }
  if (!InRange(turn.deal_district_request(), -1, kDistrictCount - 1)) {
    return FailCheck(error, who + ": deal district request out of range");
  }
  const StaticMemory& memory = ai.static_memory();
  if (!InRange(memory.last_player_who_attacked_me(), -1, players - 1)) {
    return FailCheck(error, who + ": attacker index out of range");
  }
  for (int id : memory.district_previously_dealt()) {
    if (!InRange(id, 0, kDistrictCount - 1)) return FailCheck(error, who + ": dealt district out of range");
  }
  return true;
}

}  // namespace

bool CheckSavedGame(const GameModelData& data, std::string* error) {
  const int players = data.players_size();
  if (!InRange(players, 1, kMaxPlayers)) {
    return FailCheck(error, "the game has " + std::to_string(players) + " players (1 to 4 expected)");
  }
  if (data.districts_size() != kDistrictCount) {
    return FailCheck(error, "the game has " + std::to_string(data.districts_size()) +
                           " districts (22 expected)");
  }
  if (data.buildings_size() != kBuildingPoolSize) {
    return FailCheck(error, "the game has " + std::to_string(data.buildings_size()) +
                           " building pieces (80 expected)");
  }
  if (!InRange(data.current_player_id(), 0, players - 1)) {
    return FailCheck(error, "the current player is out of range");
  }

  // The deck: a permutation of the chance-card ids 1..25.
  if (data.chance_card_deck_size() != kChanceCardCount) {
    return FailCheck(error, "the chance deck does not hold 25 cards");
  }
  std::array<bool, kCardCount> in_deck{};
  for (int id : data.chance_card_deck()) {
    // The range test must stay on the left, since it guards the array index on its right. With 25
    // entries, all within 1 to 25 and none repeated, no card can be missing: a second 7 is refused
    // here as soon as it is met.
    if (!InRange(id, 1, kChanceCardCount) || in_deck[id]) {
      return FailCheck(error, "the chance deck is not a permutation of the cards 1 to 25");
    }
    in_deck[id] = true;
  }
  if (!InRange(data.chance_card_index(), 0, kChanceCardCount - 1)) {
    return FailCheck(error, "the chance-card index is out of range");
  }
  const int rent_counts = data.stats().districts_rentcount_size();
  if (rent_counts != 0 && rent_counts != kColorGroupCount) {
    return FailCheck(error, "the rent statistics do not hold one counter per colour group");
  }

  // Players, and what they claim to own.
  std::array<int, kDistrictCount> claimed_by;
  // -1 marks a district nobody has listed yet; seat 0 is a real owner, so zero could not serve.
  claimed_by.fill(-1);
  std::array<bool, kCardCount> held{};
  for (int seat = 0; seat < players; ++seat) {
    const PlayerData& player = data.players(seat);
    const std::string who = "player " + std::to_string(seat);
    if (player.board_position() >= kBoardSpaceCount ||
        player.last_board_position() >= kBoardSpaceCount) {
      return FailCheck(error, who + ": board position out of range");
    }
    if (!InRange(player.creditor_id(), -1, players - 1)) {
      return FailCheck(error, who + ": creditor out of range");
    }
    for (uint32_t id : player.owned_district_ids()) {
      if (id >= static_cast<uint32_t>(kDistrictCount)) {
        return FailCheck(error, who + ": owned district id out of range");
      }
      // This also catches an id repeated within one player's own list, since the first mention has
      // already set the entry.
      if (claimed_by[id] != -1) return FailCheck(error, who + ": district " + std::to_string(id) + " is owned twice");
      claimed_by[id] = seat;
      if (data.districts(static_cast<int>(id)).owner_id() != seat) {
        return FailCheck(error, who + ": district " + std::to_string(id) + " names another owner");
      }
    }
    for (uint32_t id : player.owned_chance_card_ids()) {
      if (id >= static_cast<uint32_t>(kCardCount)) return FailCheck(error, who + ": card id out of range");
      if (held[id]) return FailCheck(error, who + ": card " + std::to_string(id) + " is held twice");
      held[id] = true;
    }
    for (const auto& entry : player.volatile_stats().build_stats()) {
      if (entry.type() >= static_cast<uint32_t>(kBuildingTypeCount)) {
        return FailCheck(error, who + ": build statistics name an unknown building type");
      }
    }
    if (player.has_ai() && !CheckAIData(player.ai(), players, seat, "computer player", error)) return false;
    if (player.has_advisor() && !CheckAIData(player.advisor(), players, seat, "advisor", error)) {
      return false;
    }
  }
  bool some_card_free = false;
  // Card ids start at 1 here. With 24 of the 25 held the save passes this test, with all 25 it
  // does not.
  for (int id = 1; id <= kChanceCardCount; ++id) some_card_free = some_card_free || !held[id];
  if (!some_card_free) return FailCheck(error, "every chance card is held: nothing could be drawn");

  // Districts: owners and the pieces standing on them.
  std::array<int, kBuildingPoolSize> attached_to;
  attached_to.fill(-1);
  for (int id = 0; id < kDistrictCount; ++id) {
    const DistrictData& district = data.districts(id);
    const std::string what = "district " + std::to_string(id);
    const int owner = district.owner_id();
    // -1 means unowned and passes. In a two-player game owner 3 passes this loop too, but owner 1
    // needs claimed_by to say 1.
    if (owner < -1) return FailCheck(error, what + ": owner out of range");
    // An owner beyond the players is dropped on load; one within them must
    // also list the district among its holdings.
    if (owner >= 0 && owner < players && claimed_by[id] != owner) {
      return FailCheck(error, what + ": its owner does not hold it");
    }
    int units = 0;
    for (int piece : district.building_ids()) {
      if (!InRange(piece, 0, kBuildingPoolSize - 1)) return FailCheck(error, what + ": piece index out of range");
      if (attached_to[piece] != -1) {
        return FailCheck(error, "piece " + std::to_string(piece) + " stands on two districts");
      }
      attached_to[piece] = id;
      // The type follows from the piece's place in the pool, not from anything saved, so a file
      // cannot change what a piece is.
      const int type = BuildingTypeOfPoolIndex(piece);
      if (type == kRailRoad) return FailCheck(error, what + ": a railroad piece is attached to it");
      units += Building::GetUnits(type);
    }
    if (units > kMaxRentLevel) return FailCheck(error, what + ": more than 8 units stand on it");
  }

  // Pieces: built exactly when attached (railroads are built without a
  // district), with a rotation their footprint offers and on the grid.
  for (int piece = 0; piece < kBuildingPoolSize; ++piece) {
    const BuildingData& building = data.buildings(piece);
    const int type = BuildingTypeOfPoolIndex(piece);
    const std::string what = "piece " + std::to_string(piece);
    if (type == kRailRoad) continue;
    // This fails both ways: for a piece flagged as built that no district lists, and for a listed
    // piece not flagged as built.
    if (building.built() != (attached_to[piece] != -1)) {
      return FailCheck(error, what + ": built flag disagrees with the districts");
    }
    // Rotation and position are not looked at for a piece that is not built.
    if (!building.built()) continue;
    if (Building::GetShapesOfType(type).count(building.rotation()) == 0) {
      return FailCheck(error, what + ": rotation not offered by its type");
    }
    if (!InRange(building.x(), 0, kCityGridSize - 1) || !InRange(building.y(), 0, kCityGridSize - 1)) {
      return FailCheck(error, what + ": position off the city grid");
    }
  }
  return true;
}
