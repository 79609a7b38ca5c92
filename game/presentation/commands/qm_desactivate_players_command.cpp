/*
 * Takes the players named in the mask off the screen in a single UpdateHuman call, which reports
 * the phase as done whether or not there was anything to remove.
 */
#include "game/presentation/commands/qm_desactivate_players_command.h"

#include "game/presentation/qm_game_controller.h"
#include "game/rules/player.h"
#include "game/view_interfaces/board_view_interface.h"
#include "game/view_interfaces/player_view2_interface.h"

QMDesactivatePlayersCommand::QMDesactivatePlayersCommand(QMGameController* controller, uint32_t player_mask)
    : DesactivatePlayersCommand(controller), frame_(controller) {
  SetPlayerMask(player_mask);
}

QMDesactivatePlayersCommand::~QMDesactivatePlayersCommand() = default;

bool QMDesactivatePlayersCommand::UpdateHuman() {
  // Without a turn flow the phase still counts as done, but nothing is logged or hidden.
  if (!GetGameController()->GetTurnFlow()) return true;
  BoardViewInterface* board = frame_.GetBoard();
  for (int seat = 0; seat < frame_.PlayerCount(); ++seat) {
    // Seat n is bit n of the mask: a mask of 5 (binary 101) takes out seats 0 and 2.
    if ((GetPlayerMask() & (1u << seat)) == 0) continue;
    // A human's bankruptcy was logged when he confirmed it; a computer's is
    // logged here, before his districts go to whoever takes them.
    const Player* player = frame_.FindPlayer(seat);
    if (player != nullptr && player->IsComputer()) frame_.WriteBankruptcyLine(player);
    if (PlayerView2Interface* panel = frame_.GetPanel(seat)) {
      panel->HideMover();
      panel->SetActive(false);
    }
    if (board) board->RemoveMover(seat);
  }
  return true;
}
