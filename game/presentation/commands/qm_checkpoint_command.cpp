/*
 * Wraps the inherited checkpoint save in screen feedback: hints go out before it, and afterwards
 * the controller's checkpoint file is asked whether anything stayed unwritten.
 */
#include "game/presentation/commands/qm_checkpoint_command.h"

#include "game/presentation/game_window.h"
#include "game/presentation/qm_game_controller.h"
#include "game/rules/player.h"

QMCheckpointCommand::QMCheckpointCommand(QMGameController* controller, int checkpoint)
    : PolicyCheckpointCommand(controller, controller), frame_(controller) {
  SetCheckpoint(checkpoint);
}

QMCheckpointCommand::~QMCheckpointCommand() = default;

bool QMCheckpointCommand::BeginHuman() {
  const Player* player = GetCurrentPlayer();
  // The limit is exclusive: 9999 brings both hints, exactly 10000 brings none.
  if (player && !player->IsComputer() && player->GetMoney() < kMortgageHintBelow) {
    frame_.OfferHint(HintSlot::kMortgage);
    frame_.OfferHint(HintSlot::kMortgage2);
  }
  PolicyCheckpointCommand::BeginHuman();
  // Kept to be written again; the player hears of it, not only the log.
  if (GetGameController()->GetCheckpointFile().HasUnwritten()) {
    if (GameWindow* window = frame_.GetWindow()) {
      window->GetSaveNotice().Show(PresenterFrame::Text("ui.ingame.savefailed"));
    }
  }
  // True even after a failed write; the base call's own result is dropped.
  return true;
}
