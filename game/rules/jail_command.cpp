/*
 * Applies jail changes to the current player's data record: the kind picks which of the jail flag,
 * turn count and double flag are written.
 */
#include "game/rules/jail_command.h"

#include "game/rules/debug_log.h"
#include "game/rules/player.h"
#include "gen_src/PlayerData.pb.h"

JailCommand::JailCommand(KestraneController* controller) : GameCommand(controller, true) {}
JailCommand::~JailCommand() = default;

std::string JailCommand::ToString() const { return "JAIL_COMMAND:"; }

void JailCommand::Apply() {
  Player* player = GetCurrentPlayer();
  if (player == nullptr) {
    Log(kLogError, "%s", "JailCommand: no current player");
    return;
  }
  PlayerData* data = player->GetData();
  switch (kind_) {
    case kJailEnter:
      data->set_in_jail(true);
      data->set_turns_in_jail(0);
      break;
    case kJailLeave:
      // Leaving by a double does not earn another throw.
      data->set_thrown_double(false);
      data->set_in_jail(false);
      data->set_turns_in_jail(0);
      break;
    case kJailStay:
      // The first turn stayed takes the count from 0 to 1.
      data->set_turns_in_jail(data->turns_in_jail() + 1);
      break;
    // A visit (kind 0) lands here: no player data changes.
    default:
      break;
  }
}
