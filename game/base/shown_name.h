#pragma once
// A player's name as the screens show it: plain text as typed, its "<" and
// "\" escaped so that it opens no tags. Pass it to the string table as a
// value, never as a label reference.
//
// Seats of one game may carry one name (one profile in several seats, or
// two profiles of one name): the screens tell them apart by a number after
// the name, while the seats, the profiles and the saves keep the name as
// stored, by which the set-up finds their profiles again.
#include <string>
#include <vector>

#include "engine/foundation/tstring.h"

class GameModel;
class Player;

// The names in order, each one already met (letter case aside: the banners
// show names in capitals) followed by " 2", " 3"... the first number that
// makes a name none of the others has. Empty names stay empty.
std::vector<std::string> TellApart(const std::vector<std::string>& names);
// The shown names of the game's seats, in seat order.
std::vector<std::string> SeatNames(const GameModel& model);
// The seat's shown name, not escaped (a profile's player: its own name).
std::string SeatName(const Player& player);

TString ShownName(const Player& player);
// The name in capitals, as the turn banners show it.
TString ShownUpperName(const Player& player);
