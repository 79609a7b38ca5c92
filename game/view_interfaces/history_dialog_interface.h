#pragma once
// The game log: the history dialog formats the log messages (ids 0..76 and
// their strings "log.*") and shows the lines of the running game.
#include "engine/foundation/tstring.h"
#include "game/base/log_message.h"

class HistoryDialogInterface {
 public:
  virtual ~HistoryDialogInterface() = default;
  // The line of the message id about the player (null: none); empty for an
  // id without text.
  virtual TString FormatLogMessage(int id, const Player* player, const LogArguments& arguments) const = 0;
  virtual void AddLine(const TString& line) = 0;
};
