#pragma once
// The game log: the history dialog formats the log messages (ids 0..76 and
// their strings "log.*") and shows the lines of the running game.
#include <array>
#include <variant>

#include "engine/foundation/tstring.h"

class District;
class Player;

// One further argument of a log message: nothing, a number (an amount, a
// die, a building type), a district or a second player.
using LogArgument = std::variant<std::monostate, int, const District*, const Player*>;
using LogArguments = std::array<LogArgument, 4>;

class HistoryDialogInterface {
 public:
  virtual ~HistoryDialogInterface() = default;
  // The line of the message id about the player (null: none); empty for an
  // id without text.
  virtual TString FormatLogMessage(int id, const Player* player, const LogArguments& arguments) const = 0;
  virtual void AddLine(const TString& line) = 0;
};
