#pragma once
// The game log's lines: FormatLogMessage turns a message id (0 to 83) and
// its arguments into the localised line that the history dialog shows and
// the saved game keeps, player and district names in their colours.
//
// Names are outside text: a player's name is escaped before it goes into
// its font tag, so that no name opens a tag or reads as a label reference
// ("%abc") in the string table. An argument of another kind than the id's
// pattern expects renders empty, traced. Reads the string table; keeps
// only the texts of the names and kinds it looked up, while the table and
// the "stringtest" setting are unchanged.
#include <array>
#include <cstdint>
#include <variant>

#include "engine/foundation/tstring.h"

class District;
class Player;

// One further argument of a log message: nothing, a number (an amount, a
// die, a building type, a card type), a district or a player (null: the
// bank).
using LogArgument = std::variant<std::monostate, int, const District*, const Player*>;
using LogArguments = std::array<LogArgument, 4>;

inline constexpr int kLogMessageCount = 84;

// The line of the id about the acting player (null: the bank); empty for
// an id outside 0..83. A line that the bank opens starts with a capital.
TString FormatLogMessage(int id, const Player* player, const LogArguments& arguments);
// The string-table label of the id; null outside 0..83.
const char* LogMessageLabel(int id);
// The escaped name in the player's colour; the bank's text for null.
TString ColoredPlayerName(const Player* player);
// The localised name in its colour group's colour; empty for null.
TString ColoredDistrictName(const District* district);
// The money text alone, without a label around it.
TString MoneyText(int32_t thousands);
