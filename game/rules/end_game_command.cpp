/*
 * Writes the result of a finished game into the players' lasting statistics. Apply looks for the
 * winner first, because the win, loss or tie given to a player depends on it, and then records who
 * invested most. The totals are added to, so applying it twice counts the game twice.
 */
#include "game/rules/end_game_command.h"

#include "game/rules/game_model.h"
#include "game/rules/game_stats.h"
#include "game/rules/player.h"
#include "gen_src/PlayerData.pb.h"

EndGameCommand::EndGameCommand(KestraneController* controller) : GameCommand(controller, true) {}
EndGameCommand::~EndGameCommand() = default;

std::string EndGameCommand::ToString() const { return "ENDGAME_COMMAND:"; }

void EndGameCommand::Apply() {
  GameModel* model = GetModel();
  if (model == nullptr) return;
  const int count = model->GetPlayerCount();

  winner_ = nullptr;
  // With two or more players still active, or none, there is no winner and everybody gets a tie,
  // even those already out.
  if (model->CountActivePlayers() == 1) {
    for (int i = 0; i < count; ++i) {
      if (model->GetPlayer(i)->IsActive()) winner_ = model->GetPlayer(i);
    }
  }

  for (int i = 0; i < count; ++i) {
    Player* player = model->GetPlayer(i);
    auto* stats = player->GetData()->mutable_persistent_stats();
    if (winner_ != nullptr) {
      if (player == winner_) {
        stats->set_wins(stats->wins() + 1);
      } else if (!player->IsActive()) {
        stats->set_losses(stats->losses() + 1);
      }
    } else {
      stats->set_ties(stats->ties() + 1);
    }
    stats->set_games_played(stats->games_played() + 1);
  }

  // Without players there is no index to record as the investor.
  if (count == 0) return;
  int investor = 0;
  uint32_t most = 0;
  for (int i = 0; i < count; ++i) {
    const uint32_t invested = model->GetPlayer(i)->GetData()->volatile_stats().money_invested();
    // An equal sum does not replace the leader: 500, 800 and 800 give index 1.
    if (i == 0 || invested > most) {
      most = invested;
      investor = i;
    }
  }
  model->GetStats()->SetBiggestInvestor(static_cast<uint32_t>(investor));
}
