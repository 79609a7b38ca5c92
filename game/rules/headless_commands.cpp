/*
 * Builds each command on the heap and returns the bare pointer without keeping it, so a command
 * that is not posted stays with whoever asked for it. Plain commands are constructed with the
 * controller alone and, where they carry values, filled through Init or a setter before they are
 * returned. Commands that need an answer or pacing are wrapped in a policy template that also
 * takes the host, with any further constructor arguments after it. The methods share just the two
 * borrowed pointers, and no call depends on an earlier one.
 */
#include "game/rules/headless_commands.h"

#include "game/rules/computer_player.h"
#include "game/rules/debug_log.h"
#include "game/rules/game_model.h"
#include "game/rules/kestrane_controller.h"
#include "game/rules/player.h"
#include "game/rules/policy_driven.h"

// Asks the host for the path when it runs, not when the command is built, so a path changed in
// between is honoured. An empty path means no save is attempted. A failed save is only logged: the
// result is true either way, so the caller cannot tell from it whether a file was written.
bool PolicyCheckpointCommand::BeginHuman() {
  const std::string path = host_->GetCheckpointSavePath();
  if (!path.empty() && !GetGameController()->SaveGame(path)) {
    Log(kLogError, "Checkpoint: cannot save the game to %s", path.c_str());
  }
  return true;
}

DiceRollCommand* HeadlessCommands::DiceRoll(int die1, int die2) const {
  // The banner is written while the command is being built, before it can be posted. Without a
  // model, a current player or that player's own computer player the banner is skipped, and the
  // dice command is still returned.
  if (GameModel* model = controller_->GetModel()) {
    if (Player* player = model->GetCurrentPlayer()) {
      if (ComputerPlayer* ai = player->GetOwnComputerPlayer()) ai->LogTurnBanner();
    }
  }
  return PlainDiceRoll(die1, die2);
}

// The dice values are passed on as given, with no range check here. DiceRoll ends in this method
// too, so a change here reaches both ways of rolling.
DiceRollCommand* HeadlessCommands::PlainDiceRoll(int die1, int die2) const {
  auto* command = new DiceRollCommand(controller_);
  command->SetDice(die1, die2);
  return command;
}

DrawChanceCommand* HeadlessCommands::DrawChance() const {
  // The host goes in beside the controller because the pacing wrapper needs both; the caller sees
  // just the base command type.
  return new PolicyPaced<DrawChanceCommand>(controller_, host_);
}

SwitchNextPlayerCommand* HeadlessCommands::SwitchNextPlayer() const {
  return new PolicyPaced<SwitchNextPlayerCommand>(controller_, host_);
}

DesactivatePlayersCommand* HeadlessCommands::DesactivatePlayers(uint32_t player_mask) const {
  auto* command = new DesactivatePlayersCommand(controller_);
  command->SetPlayerMask(player_mask);
  return command;
}

NewTurnCommand* HeadlessCommands::NewTurn() const { return new NewTurnCommand(controller_); }

DeterminateFirstPlayerCommand* HeadlessCommands::DetermineFirstPlayer() const {
  return new DeterminateFirstPlayerCommand(controller_);
}

MoveCommand* HeadlessCommands::Move(int kind, int destination, int final_position,
                                    int flags) const {
  auto* command = new MoveCommand(controller_);
  command->Init(kind, destination, final_position, flags);
  return command;
}

// The space type is accepted to match the factory's arguments but is not handed to the command, so
// a caller cannot steer the landing through it.
LandingCommand* HeadlessCommands::Landing(int) const { return new LandingCommand(controller_); }

ChooseActionCommand* HeadlessCommands::ChooseAction(
    const std::map<std::string, std::string>& actions) const {
  // The actions go in through the constructor, after controller and host, so there is no separate
  // Init step to forget.
  return new PolicyAnswered<ChooseActionCommand>(controller_, host_, actions);
}

AuctionCommand* HeadlessCommands::Auction(int mode, bool open, District* district,
                                          int starting_value) const {
  // auto keeps the wrapper type here, and the return converts it to AuctionCommand. Constructing a
  // bare AuctionCommand would also compile, but would leave the host out of the answer.
  auto* command = new PolicyAnswered<AuctionCommand>(controller_, host_);
  command->Init(mode, open, district, starting_value);
  return command;
}

DistrictTransactionCommand* HeadlessCommands::DistrictTransaction(int kind, int giver,
                                                                  int taker,
                                                                  int district_id) const {
  auto* command = new DistrictTransactionCommand(controller_);
  // All four values are ints, so the compiler would not notice giver and taker exchanged; keep the
  // order of the parameter list. The card and money transactions below share this trap.
  command->Init(kind, giver, taker, district_id);
  return command;
}

CardTransactionCommand* HeadlessCommands::CardTransaction(int kind, int giver, int taker,
                                                          int card_id) const {
  auto* command = new CardTransactionCommand(controller_);
  command->Init(kind, giver, taker, card_id);
  return command;
}

MoneyTransactionCommand* HeadlessCommands::MoneyTransaction(int kind, int payer, int payee,
                                                            int amount) const {
  auto* command = new MoneyTransactionCommand(controller_);
  command->Init(kind, payer, payee, amount);
  return command;
}

TradeUnitCommand* HeadlessCommands::TradeUnit(bool record_only, int trade_units) const {
  auto* command = new TradeUnitCommand(controller_);
  // A bool and an int convert to each other silently, so swapped arguments would still compile: 5
  // trade units would arrive as record_only true.
  command->Init(record_only, trade_units);
  return command;
}

SwapBuildingCommand* HeadlessCommands::SwapBuilding(int replaced_piece, int new_piece,
                                                    District* district) const {
  auto* command = new SwapBuildingCommand(controller_);
  command->Init(replaced_piece, new_piece, district);
  return command;
}

AddBuildingCommand* HeadlessCommands::AddBuilding(int piece, District* district) const {
  auto* command = new AddBuildingCommand(controller_);
  command->Init(piece, district);
  return command;
}

RemoveBuildingCommand* HeadlessCommands::RemoveBuilding(int piece) const {
  auto* command = new RemoveBuildingCommand(controller_);
  command->SetPiece(piece);
  return command;
}

CollectWageCommand* HeadlessCommands::CollectWage() const {
  return new CollectWageCommand(controller_);
}

IndustryTaxCommand* HeadlessCommands::IndustryTax(int offered) const {
  // The offered value is a constructor argument of the wrapped command, unlike the kind of Taxi
  // and Jail, which is set after construction.
  return new PolicyAnswered<IndustryTaxCommand>(controller_, host_, offered);
}

TaxiCommand* HeadlessCommands::Taxi(int kind) const {
  auto* command = new PolicyAnswered<TaxiCommand>(controller_, host_);
  command->SetKind(kind);
  return command;
}

JailCommand* HeadlessCommands::Jail(int kind) const {
  auto* command = new PolicyAnswered<JailCommand>(controller_, host_);
  command->SetKind(kind);
  return command;
}

JailChoiceCommand* HeadlessCommands::JailChoice(int offered) const {
  return new PolicyAnswered<JailChoiceCommand>(controller_, host_, offered);
}

BuyChoiceCommand* HeadlessCommands::BuyChoice() const {
  return new PolicyAnswered<BuyChoiceCommand>(controller_, host_);
}

DefaultChoiceCommand* HeadlessCommands::DefaultChoice(uint32_t allowed_actions) const {
  return new PolicyAnswered<DefaultChoiceCommand>(controller_, host_, allowed_actions);
}

DistrictChoiceCommand* HeadlessCommands::DistrictChoice(uint32_t candidate_mask,
                                                        int kind) const {
  return new PolicyAnswered<DistrictChoiceCommand>(controller_, host_, candidate_mask, kind);
}

SpaceChoiceCommand* HeadlessCommands::SpaceChoice(uint32_t candidates_low,
                                                  uint32_t candidates_high, int kind) const {
  // The board's positions 0..39 do not fit one 32-bit mask, so the candidates travel as two words.
  // Low comes before high, and since both have the same type an exchange would go unnoticed.
  return new PolicyAnswered<SpaceChoiceCommand>(controller_, host_, candidates_low,
                                                candidates_high, kind);
}

BuildingChoiceCommand* HeadlessCommands::BuildingChoice(uint32_t offered_types, int kind) const {
  // This is the one factory method here that can return nullptr, so its result needs a test before
  // it is posted. Kinds 0..5 pass; -1 or 6 is refused before anything is allocated.
  if (kind < 0 || kind >= kBuildingChoiceKindCount) return nullptr;
  // The constructor takes the kind before the offered types, the reverse of this method's own
  // parameters.
  return new PolicyBuildingChoiceCommand(controller_, host_, kind, offered_types);
}

RentChoiceCommand* HeadlessCommands::RentChoice(int offered) const {
  return new PolicyAnswered<RentChoiceCommand>(controller_, host_, offered);
}

SetSelectedDistrictCommand* HeadlessCommands::SetSelectedDistrict(
    const std::vector<int>& district_ids) const {
  auto* command = new SetSelectedDistrictCommand(controller_);
  command->SetDistrictIds(district_ids);
  return command;
}

SetSelectedSpaceCommand* HeadlessCommands::SetSelectedSpace(
    const std::vector<int>& positions) const {
  auto* command = new SetSelectedSpaceCommand(controller_);
  command->SetPositions(positions);
  return command;
}

SetCurrentPlayerCommand* HeadlessCommands::SetCurrentPlayer(int reason, int player) const {
  auto* command = new SetCurrentPlayerCommand(controller_);
  command->Init(reason, player);
  return command;
}

AddRailroadCommand* HeadlessCommands::AddRailroad(int district_id, bool free) const {
  auto* command = new AddRailroadCommand(controller_);
  command->Init(district_id, free);
  return command;
}

DealCommand* HeadlessCommands::Deal(bool emergency) const {
  // The emergency flag is set on the finished wrapper, so it is in place before the caller can
  // post the command.
  auto* command = new PolicyAnswered<DealCommand>(controller_, host_);
  command->SetEmergency(emergency);
  return command;
}

MortgageCommand* HeadlessCommands::Mortgage(int district_id, int value) const {
  auto* command = new MortgageCommand(controller_);
  command->Init(district_id, value);
  return command;
}

EndGameCommand* HeadlessCommands::EndGame() const { return new EndGameCommand(controller_); }

FeedbackCommand* HeadlessCommands::Feedback(int feedback_id) const {
  auto* command = new FeedbackCommand(controller_);
  command->SetFeedbackId(feedback_id);
  return command;
}

CheckpointCommand* HeadlessCommands::Checkpoint(int checkpoint) const {
  // Building the command saves nothing; the file is written when BeginHuman above runs. The host
  // is passed because it names the path.
  auto* command = new PolicyCheckpointCommand(controller_, host_);
  command->SetCheckpoint(checkpoint);
  return command;
}
