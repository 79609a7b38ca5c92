#pragma once
// Lists, masks and measures of districts over the model: the rule states
// build their candidate lists with them, and the computer players' decision
// trees weigh districts with them.
//
// Sections: [Rents] [Special-build gains] [Opponents] [Lists and masks]
// [Groups] [Building room] [Building types].
//
// A district mask has bit (1 << id) for district ids 0..21. Lists built from
// a mask or over all districts are in id order (which is also board order);
// a player's owned districts keep acquisition order. No function here draws
// a random number.
#include <cstdint>
#include <vector>

class District;
class GameModel;
class Player;

using DistrictList = std::vector<District*>;

// [Rents]
// The rent due on the district now: 0 while mortgaged, else the rent at its
// hazard-aware level, doubled for the owner's tower or skyscraper.
int CurrentRent(const District* district);

// [Special-build gains]
// Special-build bits (0x40 skyscraper, 0x100 stadium, 0x200 tower) that
// owning the district(s) as well would newly allow player. A district the
// player already owns adds nothing.
uint32_t GainedSpecialBuildMask(const District* district, const Player* player);
uint32_t GainedSpecialBuildMask(const DistrictList& districts, const Player* player);
// Empty when the player may already build the type; otherwise the other
// players' districts (players by index, each in acquisition order) that
// would newly allow it.
DistrictList GetDistrictsGivingSpecial(const Player* player, int building_type);

// [Opponents]
// Other players' owned districts divided by the number of other players
// (integer division); 0 when the player has no opponent.
int AverageOpponentDistrictCount(const Player* player);
// Average current rent of the districts other players own (integer
// division); 0 when they own none.
int AverageOpponentRent(const Player* player);
// The active player other than player with the smallest worth, the lowest
// index on ties; nullptr when there is none.
Player* GetPoorestOpponent(const Player* player);
// Districts owned by a player other than player, in board order.
DistrictList GetOpponentDistricts(const Player* player);
// One district of the list for every other player, in player order: the
// one that player is least likely to land on with its next throw of two
// dice from where it stands (the first in list order on ties). Empty when
// the list is.
DistrictList PickDistrictPerOpponent(const GameModel* model, const DistrictList& districts,
                                     const Player* player);

// [Lists and masks]
bool HasOwner(const District* district);
bool HasUnownedDistrict(const GameModel* model);
// Districts two and one spaces back, then one and two spaces forward.
DistrictList GetDistrictsNearPosition(const GameModel* model, int position);
DistrictList GetDistricts(const GameModel* model, uint32_t mask);
DistrictList GetUnmortgagedDistrictsInMask(const GameModel* model, uint32_t mask);
DistrictList GetMortgagedDistrictsInMask(const GameModel* model, uint32_t mask);
DistrictList GetUnmortgagedDistricts(const Player* player);
uint32_t UnmortgagedMask(const GameModel* model, uint32_t mask);
uint32_t OwnedMask(const Player* player, uint32_t mask);
uint32_t OpponentOwnedMask(const Player* player, uint32_t mask);
uint32_t UnownedMask(const GameModel* model, uint32_t mask);
// The mask's districts in the order named (stable: ties keep id order).
DistrictList GetDistrictsByRentLevel(const GameModel* model, uint32_t mask);  // highest first
DistrictList GetLowLevelDistricts(const GameModel* model, uint32_t mask);  // level < 3
DistrictList GetDistrictsByPrice(const GameModel* model, uint32_t mask);  // highest first
DistrictList GetDistrictsByHazardRentLoss(const GameModel* model, uint32_t mask);  // lowest first
DistrictList GetDistrictsByResidentialValue(const GameModel* model, uint32_t mask);  // highest

// [Groups]
// The mask's districts of the colour group with the most rent levels per
// district slot (a later group wins a tie); 0 for an empty mask.
uint32_t FullestGroupMask(const GameModel* model, uint32_t mask);
// The first district whose colour group has no railroad among the list's
// districts of that group; nullptr when none.
District* FirstDistrictOfGroupWithoutRailroad(const DistrictList& districts);
// For every group but the excluded one, in group order: the player's
// districts of the groups it owns only in part.
DistrictList GetDistrictsOfIncompleteGroups(const Player* player, int excluded_group);
// Owning the district too would complete its group for player.
bool WouldCompleteGroup(const District* district, const Player* player);
// Player owns exactly one other district of the district's group.
bool WouldPairGroup(const Player* player, const District* district);

// [Building room]
// Bits of the listed districts on which the free piece of the type fits;
// residential and industrial types also need room under the top level.
uint32_t BuildableDistrictMask(GameModel* model, int building_type, const DistrictList& districts);
uint32_t BuildableDistrictMaskInMask(GameModel* model, int building_type, uint32_t mask);
uint32_t BuildableDistrictMaskForTypesInMask(GameModel* model, uint32_t type_mask, uint32_t mask);
// Bits of the mask's districts on which a free piece of some type of the
// type mask fits, whatever the rent level.
uint32_t BuildableDistrictMaskForTypes(GameModel* model, uint32_t district_mask,
                                       uint32_t type_mask);

// [Building types]
// Family 10: the lowest bonus type of the mask; family 14: the lowest
// hazard type; -1 when none or for another family.
int FirstTypeOfFamily(uint32_t type_mask, int family);
