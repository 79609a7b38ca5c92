/*
 * Carries out the changes of turn order on the GameModel, which holds the current player and the
 * players' active flags that these commands share. Each command fetches the model when it is
 * applied and changes nothing without one. The choice of the first player reads the dice already
 * stored in the players, so the throws have to come before it. The mask and the player index are
 * likewise set on their commands before Apply.
 */
#include "game/rules/turn_order_commands.h"

#include "game/rules/debug_log.h"
#include "game/rules/game_model.h"
#include "game/rules/money_transaction_command.h"
#include "game/rules/player.h"
#include "gen_src/GameModelData.pb.h"
#include "gen_src/PlayerData.pb.h"

// --- DeterminateFirstPlayerCommand ----------------------------------------------

DeterminateFirstPlayerCommand::DeterminateFirstPlayerCommand(KestraneController* controller)
    : GameCommand(controller, true) {}
DeterminateFirstPlayerCommand::~DeterminateFirstPlayerCommand() = default;

std::string DeterminateFirstPlayerCommand::ToString() const {
  return "DETERMINATE_FIRST_PLAYER_COMMAND";
}

void DeterminateFirstPlayerCommand::Apply() {
  GameModel* model = GetModel();
  // With no players this returns early, so index 0 is not made current when nobody sits there.
  if (model == nullptr || model->GetPlayerCount() == 0) return;
  // Below any throw, even 0 + 0, so the first seat is taken at once. Totals 7, 9, 9 choose index
  // 1: 9 beats 7, the second 9 does not beat the first.
  int best_total = -1;
  int best_index = 0;
  for (int i = 0; i < model->GetPlayerCount(); ++i) {
    int die1 = 0;
    int die2 = 0;
    model->GetPlayer(i)->GetDice(&die1, &die2);
    // Only a strictly higher total replaces the best: ties go to the lower seat.
    if (die1 + die2 > best_total) {
      best_total = die1 + die2;
      best_index = i;
    }
  }
  model->SetCurrentPlayerId(best_index);
  // Who is active changes: the time played so far is theirs who played it.
  model->SettlePlayTime();
  for (int i = 0; i < model->GetPlayerCount(); ++i) {
    model->GetPlayer(i)->GetData()->set_active(true);
  }
}

// --- DesactivatePlayersCommand --------------------------------------------------

DesactivatePlayersCommand::DesactivatePlayersCommand(KestraneController* controller)
    : GameCommand(controller, true) {}
DesactivatePlayersCommand::~DesactivatePlayersCommand() = default;

std::string DesactivatePlayersCommand::ToString() const {
  std::string text = "DESACTIVATE_PLAYERS_COMMAND:";
  const GameModel* model = GetModel();
  if (model == nullptr) return text;
  // The mask has 32 bits and shifting 1u by 32 or more is undefined, hence the second bound. Mask
  // 5 names players 0 and 2.
  for (int i = 0; i < model->GetPlayerCount() && i < 32; ++i) {
    if (player_mask_ & (1u << i)) text += model->GetPlayer(i)->GetName() + "|";
  }
  return text;
}

void DesactivatePlayersCommand::Apply() {
  GameModel* model = GetModel();
  if (model == nullptr) return;
  // Has to precede the loop that clears the flags, so that the time up to now is settled with the
  // old set of active players.
  model->SettlePlayTime();
  for (int i = 0; i < model->GetPlayerCount() && i < 32; ++i) {
    if (player_mask_ & (1u << i)) model->GetPlayer(i)->GetData()->set_active(false);
  }
  // A player out of the game takes nothing: what he was owed goes to the
  // bank, as his own holdings do.
  for (int i = 0; i < model->GetPlayerCount(); ++i) {
    PlayerData* data = model->GetPlayer(i)->GetData();
    const int creditor = data->creditor_id();
    // The range test comes first because a negative shift count, or one of 32 or more, is
    // undefined. With mask 4, a debtor whose creditor is 2 matches 1u << 2 and now owes the bank.
    if (creditor >= 0 && creditor < 32 && (player_mask_ & (1u << creditor)) != 0) {
      data->set_creditor_id(kBank);
    }
  }
}

// --- NewTurnCommand ----------------------------------------------------------------

NewTurnCommand::NewTurnCommand(KestraneController* controller) : GameCommand(controller, true) {}
NewTurnCommand::~NewTurnCommand() = default;

std::string NewTurnCommand::ToString() const { return "NEW_TURN_COMMAND"; }

void NewTurnCommand::Apply() {
  if (GameModel* model = GetModel()) model->ResetTurnFlags();
}

// --- SwitchNextPlayerCommand ----------------------------------------------------

SwitchNextPlayerCommand::SwitchNextPlayerCommand(KestraneController* controller)
    : GameCommand(controller, true) {}
SwitchNextPlayerCommand::~SwitchNextPlayerCommand() = default;

std::string SwitchNextPlayerCommand::ToString() const { return "SWITCH_NEXT_PLAYER_COMMAND"; }

void SwitchNextPlayerCommand::Apply() {
  GameModel* model = GetModel();
  if (model == nullptr) return;
  // Read before the switch, while the outgoing player is still current. It is set even when the
  // switch below is refused.
  previous_player_ = model->GetCurrentPlayer();
  // The switch searches for an active player; with none it would never end.
  if (model->CountActivePlayers() == 0) {
    Log(kLogError, "%s", "SwitchNextPlayerCommand: no active player");
    return;
  }
  model->SwitchToNextPlayer();
}

// --- SetCurrentPlayerCommand ----------------------------------------------------

SetCurrentPlayerCommand::SetCurrentPlayerCommand(KestraneController* controller)
    : GameCommand(controller, true) {}
SetCurrentPlayerCommand::~SetCurrentPlayerCommand() = default;

// The reason is only kept for GetReason; Apply uses the index alone.
void SetCurrentPlayerCommand::Init(int reason, int player_index) {
  reason_ = reason;
  player_index_ = player_index;
}

std::string SetCurrentPlayerCommand::ToString() const {
  return "SET_CURRENT_PLAYER_COMMAND:" + std::to_string(player_index_);
}

void SetCurrentPlayerCommand::Apply() {
  GameModel* model = GetModel();
  if (model == nullptr) return;
  // An index without a player leaves the current player unchanged. The active flag is not checked
  // here, unlike in a switch to the next player.
  if (model->GetPlayer(player_index_) == nullptr) {
    Log(kLogError, "SetCurrentPlayerCommand: no player %d", player_index_);
    return;
  }
  model->SetCurrentPlayerId(player_index_);
}
