/*
 * Keeps one process-wide factory pointer and makes computer players through it.
 */
#include "game/rules/computer_player.h"

namespace {

ComputerPlayerFactory g_factory = nullptr;

}  // namespace

ComputerPlayer::~ComputerPlayer() = default;

void SetComputerPlayerFactory(ComputerPlayerFactory factory) { g_factory = factory; }

std::unique_ptr<ComputerPlayer> MakeComputerPlayer(GameModel* model, Player* player, AIData* data) {
  // Read at each call, so installing another factory leaves existing computer players as they are.
  return g_factory != nullptr ? g_factory(model, player, data) : nullptr;
}
