/*
 * Turns requests of the rules into command objects, fills in their arguments and posts them to the
 * controller, returning the same pointer so that the caller can wait on it. Steps that need no
 * decision get the plain model command, questions are wrapped so that the host's policy answers
 * them, and two paced commands are wrapped so that the policy may hold them for a while. The
 * controller is its own policy host, which is why the wrapped commands receive this twice.
 * Arguments are set before Post, so a command is complete when it is handed over.
 */
#include "game/rules/policy_driven_controller.h"

#include "game/rules/computer_player.h"
#include "game/rules/debug_log.h"
#include "game/rules/game_model.h"
#include "game/rules/model_commands.h"
#include "game/rules/player.h"

// Runs when the command begins, so the host's path is read then and not when the command was
// posted. The result is true with or without a save, so an empty path or a failed write does not
// stop the game.
bool PolicyCheckpointCommand::BeginHuman() {
  const std::string path = host_->GetCheckpointSavePath();
  // A failure is logged and the game kept, to be written again.
  if (!path.empty()) {
    KestraneController* controller = GetGameController();
    controller->GetCheckpointFile().Write(path, controller->GetModel());
  }
  return true;
}

// Each pointer is tested in turn, so without a model, a current player or a computer player of
// that player's own nothing is logged.
void PolicyDrivenController::LogComputerTurnBanner() {
  if (GameModel* model = GetModel()) {
    if (Player* player = model->GetCurrentPlayer()) {
      if (ComputerPlayer* ai = player->GetOwnComputerPlayer()) ai->LogTurnBanner();
    }
  }
}

// This roll also writes the banner of a computer player's turn, before the command exists;
// PostPlainDiceRollCommand posts the same command without it.
DiceRollCommand* PolicyDrivenController::PostDiceRollCommand(int die1, int die2) {
  LogComputerTurnBanner();
  auto* command = new DiceRollCommand(this);
  command->SetDice(die1, die2);
  return Post(command);
}

DiceRollCommand* PolicyDrivenController::PostPlainDiceRollCommand(int die1, int die2) {
  auto* command = new DiceRollCommand(this);
  command->SetDice(die1, die2);
  return Post(command);
}

// The paced wrapper reports its update phase as done when no policy is set, so this step does not
// wait for an answer that nobody would give.
DrawChanceCommand* PolicyDrivenController::PostDrawChanceCommand() {
  return Post(new PolicyPaced<DrawChanceCommand>(this, this));
}

SwitchNextPlayerCommand* PolicyDrivenController::PostSwitchNextPlayerCommand() {
  return Post(new PolicyPaced<SwitchNextPlayerCommand>(this, this));
}

DesactivatePlayersCommand* PolicyDrivenController::PostDesactivatePlayersCommand(uint32_t player_mask) {
  auto* command = new DesactivatePlayersCommand(this);
  command->SetPlayerMask(player_mask);
  return Post(command);
}

NewTurnCommand* PolicyDrivenController::PostNewTurnCommand() { return Post(new NewTurnCommand(this)); }

DeterminateFirstPlayerCommand* PolicyDrivenController::PostDetermineFirstPlayerCommand() {
  return Post(new DeterminateFirstPlayerCommand(this));
}

MoveCommand* PolicyDrivenController::PostMoveCommand(int kind, int destination, int final_position,
                                    int flags) {
  auto* command = new MoveCommand(this);
  command->Init(kind, destination, final_position, flags);
  return Post(command);
}

// The space type is left unnamed because LandingCommand is built from the controller alone; the
// parameter is there to match the overridden factory.
LandingCommand* PolicyDrivenController::PostLandingCommand(int) { return Post(new LandingCommand(this)); }

ChooseActionCommand* PolicyDrivenController::PostChooseActionCommand(
    const std::map<std::string, std::string>& actions) {
  return Post(new PolicyAnswered<ChooseActionCommand>(this, this, actions));
}

AuctionCommand* PolicyDrivenController::PostAuctionCommand(int mode, bool open, District* district,
                                          int starting_value) {
  // Unlike the paced commands, an auction with no policy stays open, since its update phase keeps
  // returning false. The terms go in through Init because the wrapper is built here without extra
  // arguments.
  auto* command = new PolicyAnswered<AuctionCommand>(this, this);
  command->Init(mode, open, district, starting_value);
  return Post(command);
}

DistrictTransactionCommand* PolicyDrivenController::PostDistrictTransactionCommand(int kind, int giver,
                                                                  int taker,
                                                                  int district_id) {
  auto* command = new DistrictTransactionCommand(this);
  // All four values are plain ints, so the compiler would not notice giver and taker being
  // swapped; the order must match Init.
  command->Init(kind, giver, taker, district_id);
  return Post(command);
}

CardTransactionCommand* PolicyDrivenController::PostCardTransactionCommand(int kind, int giver, int taker,
                                                          int card_id) {
  auto* command = new CardTransactionCommand(this);
  command->Init(kind, giver, taker, card_id);
  return Post(command);
}

MoneyTransactionCommand* PolicyDrivenController::PostMoneyTransactionCommand(int kind, int payer, int payee,
                                                            int amount) {
  auto* command = new MoneyTransactionCommand(this);
  command->Init(kind, payer, payee, amount);
  return Post(command);
}

TradeUnitCommand* PolicyDrivenController::PostTradeUnitCommand(bool record_only, int trade_units) {
  auto* command = new TradeUnitCommand(this);
  command->Init(record_only, trade_units);
  return Post(command);
}

SwapBuildingCommand* PolicyDrivenController::PostSwapBuildingCommand(int replaced_piece, int new_piece,
                                                    District* district) {
  auto* command = new SwapBuildingCommand(this);
  command->Init(replaced_piece, new_piece, district);
  return Post(command);
}

AddBuildingCommand* PolicyDrivenController::PostAddBuildingCommand(int piece, District* district) {
  auto* command = new AddBuildingCommand(this);
  command->Init(piece, district);
  return Post(command);
}

RemoveBuildingCommand* PolicyDrivenController::PostRemoveBuildingCommand(int piece) {
  auto* command = new RemoveBuildingCommand(this);
  command->SetPiece(piece);
  return Post(command);
}

CollectWageCommand* PolicyDrivenController::PostCollectWageCommand() {
  return Post(new CollectWageCommand(this));
}

IndustryTaxCommand* PolicyDrivenController::PostIndustryTaxCommand(int offered) {
  return Post(new PolicyAnswered<IndustryTaxCommand>(this, this, offered));
}

TaxiCommand* PolicyDrivenController::PostTaxiCommand(int kind) {
  auto* command = new PolicyAnswered<TaxiCommand>(this, this);
  command->SetKind(kind);
  return Post(command);
}

JailCommand* PolicyDrivenController::PostJailCommand(int kind) {
  auto* command = new PolicyAnswered<JailCommand>(this, this);
  command->SetKind(kind);
  return Post(command);
}

JailChoiceCommand* PolicyDrivenController::PostJailChoiceCommand(int offered) {
  return Post(new PolicyAnswered<JailChoiceCommand>(this, this, offered));
}

BuyChoiceCommand* PolicyDrivenController::PostBuyChoiceCommand() {
  return Post(new PolicyAnswered<BuyChoiceCommand>(this, this));
}

DefaultChoiceCommand* PolicyDrivenController::PostDefaultChoiceCommand(uint32_t allowed_actions) {
  return Post(new PolicyAnswered<DefaultChoiceCommand>(this, this, allowed_actions));
}

DistrictChoiceCommand* PolicyDrivenController::PostDistrictChoiceCommand(uint32_t candidate_mask,
                                                        int kind) {
  return Post(new PolicyAnswered<DistrictChoiceCommand>(this, this, candidate_mask, kind));
}

SpaceChoiceCommand* PolicyDrivenController::PostSpaceChoiceCommand(uint32_t candidates_low,
                                                  uint32_t candidates_high, int kind) {
  // Both candidate words are uint32_t, so exchanging them would still compile; the low word goes
  // first.
  return Post(new PolicyAnswered<SpaceChoiceCommand>(this, this, candidates_low, candidates_high, kind));
}

BuildingChoiceCommand* PolicyDrivenController::PostBuildingChoiceCommand(uint32_t offered_types, int kind) {
  // The kind is checked before anything is allocated, so a refused request leaves nothing to free
  // or post. Kinds 0 to 5 pass, while -1 and 6 give null, which RuleState::AwaitCommand answers by
  // logging an error and popping the state.
  if (kind < 0 || kind >= kBuildingChoiceKindCount) return nullptr;
  // The constructor takes the kind before the offered types, the reverse of this factory's
  // parameters. Both are integers, so a swap would compile and post the wrong question.
  return Post(new PolicyBuildingChoiceCommand(this, this, kind, offered_types));
}

RentChoiceCommand* PolicyDrivenController::PostRentChoiceCommand(int offered) {
  return Post(new PolicyAnswered<RentChoiceCommand>(this, this, offered));
}

SetSelectedDistrictCommand* PolicyDrivenController::PostSetSelectedDistrictCommand(
    const std::vector<int>& district_ids) {
  auto* command = new SetSelectedDistrictCommand(this);
  command->SetDistrictIds(district_ids);
  return Post(command);
}

SetSelectedSpaceCommand* PolicyDrivenController::PostSetSelectedSpaceCommand(
    const std::vector<int>& positions) {
  auto* command = new SetSelectedSpaceCommand(this);
  command->SetPositions(positions);
  return Post(command);
}

SetCurrentPlayerCommand* PolicyDrivenController::PostSetCurrentPlayerCommand(int reason, int player) {
  auto* command = new SetCurrentPlayerCommand(this);
  command->Init(reason, player);
  return Post(command);
}

AddRailroadCommand* PolicyDrivenController::PostAddRailroadCommand(int district_id, bool free) {
  auto* command = new AddRailroadCommand(this);
  command->Init(district_id, free);
  return Post(command);
}

DealCommand* PolicyDrivenController::PostDealCommand(bool emergency) {
  auto* command = new PolicyAnswered<DealCommand>(this, this);
  // The flag is set before posting so that the policy's first poll already finds it in the
  // command.
  command->SetEmergency(emergency);
  return Post(command);
}

MortgageCommand* PolicyDrivenController::PostMortgageCommand(int district_id, int value) {
  auto* command = new MortgageCommand(this);
  command->Init(district_id, value);
  return Post(command);
}

EndGameCommand* PolicyDrivenController::PostEndGameCommand() { return Post(new EndGameCommand(this)); }

FeedbackCommand* PolicyDrivenController::PostFeedbackCommand(int feedback_id) {
  auto* command = new FeedbackCommand(this);
  command->SetFeedbackId(feedback_id);
  return Post(command);
}

// Uses its own command class instead of a policy wrapper, because a checkpoint asks the host for a
// save path and not for an answer. The checkpoint number is set here, and the save itself happens
// in BeginHuman.
CheckpointCommand* PolicyDrivenController::PostCheckpointCommand(int checkpoint) {
  auto* command = new PolicyCheckpointCommand(this, this);
  command->SetCheckpoint(checkpoint);
  return Post(command);
}
