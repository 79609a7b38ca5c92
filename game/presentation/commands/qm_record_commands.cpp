/*
 * Presents four short commands that finish within a single phase call: each override shown here
 * returns true at once, so none of them waits for input. The checkpoint and the wage line do their
 * work in BeginHuman, the action menu and the leaving players in UpdateHuman. Apart from the
 * action menu, they reach the screen through a PresenterFrame.
 */
#include "game/presentation/commands/qm_record_commands.h"

#include "game/presentation/game_window.h"
#include "game/presentation/qm_game_controller.h"
#include "game/presentation/views/board_view_interface.h"
#include "game/presentation/views/player_view2_interface.h"
#include "game/rules/player.h"

// [QMCheckpointCommand]

QMCheckpointCommand::QMCheckpointCommand(QMGameController* controller, int checkpoint)
    : PolicyCheckpointCommand(controller, controller), frame_(controller) {
  SetCheckpoint(checkpoint);
}

QMCheckpointCommand::~QMCheckpointCommand() = default;

bool QMCheckpointCommand::BeginHuman() {
  const Player* player = GetCurrentPlayer();
  // The limit itself is excluded: a human with 9999 gets both hints, one with 10000 gets neither.
  // Without a current player the hints are skipped, but the checkpoint below is still made.
  if (player && !player->IsComputer() && player->GetMoney() < kMortgageHintBelow) {
    frame_.OfferHint(HintSlot::kMortgage);
    frame_.OfferHint(HintSlot::kMortgage2);
  }
  // The result is dropped, since this phase ends either way. The call must come before the
  // HasUnwritten test, which would otherwise miss a failure of this very save.
  PolicyCheckpointCommand::BeginHuman();
  // Kept to be written again; the player hears of it, not only the log.
  if (GetGameController()->GetCheckpointFile().HasUnwritten()) {
    if (GameWindow* window = frame_.GetWindow()) {
      window->GetSaveNotice().Show(PresenterFrame::Text("ui.ingame.savefailed"));
    }
  }
  return true;
}

// [QMCollectWageCommand]

QMCollectWageCommand::QMCollectWageCommand(QMGameController* controller)
    : CollectWageCommand(controller), frame_(controller) {}

QMCollectWageCommand::~QMCollectWageCommand() = default;

bool QMCollectWageCommand::BeginHuman() {
  frame_.WriteLogLine(kLogWage, GetCurrentPlayer(), {kWageShown});
  return true;
}

// [QMChooseActionCommand]

QMChooseActionCommand::QMChooseActionCommand(QMGameController* controller,
                                             const std::map<std::string, std::string>& actions)
    : ChooseActionCommand(controller, actions) {}

QMChooseActionCommand::~QMChooseActionCommand() = default;

bool QMChooseActionCommand::UpdateHuman() {
  // Clears both the title and the chosen action and ends on the first update, so no choice is
  // carried out of this phase.
  SetTitle("");
  SetChosen("");
  return true;
}

// [QMDesactivatePlayersCommand]

QMDesactivatePlayersCommand::QMDesactivatePlayersCommand(QMGameController* controller, uint32_t player_mask)
    : DesactivatePlayersCommand(controller), frame_(controller) {
  SetPlayerMask(player_mask);
}

QMDesactivatePlayersCommand::~QMDesactivatePlayersCommand() = default;

bool QMDesactivatePlayersCommand::UpdateHuman() {
  // Without a turn flow the command ends here and leaves panels and tokens alone.
  if (!GetGameController()->GetTurnFlow()) return true;
  BoardViewInterface* board = frame_.GetBoard();
  for (int seat = 0; seat < frame_.PlayerCount(); ++seat) {
    // One bit per seat, seat 0 lowest: a mask of 5 takes out seats 0 and 2 and skips seat 1.
    if ((GetPlayerMask() & (1u << seat)) == 0) continue;
    if (PlayerView2Interface* panel = frame_.GetPanel(seat)) {
      panel->HideMover();
      panel->SetActive(false);
    }
    // Outside the panel test, so a seat without a panel still loses its token.
    if (board) board->RemoveMover(seat);
  }
  return true;
}
