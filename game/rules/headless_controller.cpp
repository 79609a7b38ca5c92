#include "game/rules/headless_controller.h"

#include <utility>

#include "game/rules/computer_player.h"
#include "game/rules/choice_policy.h"
#include "game/rules/debug_log.h"
#include "game/rules/game_model.h"
#include "game/rules/model_commands.h"
#include "game/rules/player.h"
#include "gen_src/PlayerData.pb.h"

namespace {

// A command run through the controller's policy. It has computer phases,
// so the dispatch of GameCommand tells the policy whether a computer player
// is asked; the policy is asked in the Update phase, frame after frame.
// kDoneWithoutPolicy is what an Update phase returns when there is none.
template <class Base, bool kDoneWithoutPolicy>
class PolicyDriven : public Base {
 public:
  template <class... Args>
  explicit PolicyDriven(HeadlessController* controller, Args&&... args)
      : Base(controller, std::forward<Args>(args)...), headless_(controller) {}

  bool HasAIPhases() const override { return true; }
  bool UpdateHuman() override { return Ask(false); }
  bool UpdateAI() override { return Ask(true); }

 private:
  bool Ask(bool computer) {
    ChoicePolicy* policy = headless_->GetPolicy();
    if (policy == nullptr) return kDoneWithoutPolicy;
    poll_.computer = computer;
    poll_.elapsed_ms = headless_->GetLastDelta();
    const bool done = policy->Answer(static_cast<Base&>(*this), poll_);
    poll_.first = false;
    return done;
  }

  HeadlessController* headless_;
  ChoicePoll poll_;
};

// A question command whose answer comes from the controller's policy;
// Begin and End answer at once, the question is put in the Update phase.
// Without a policy the question stays open.
template <class Base>
using PolicyAnswered = PolicyDriven<Base, false>;

// A command that only shows something: the policy may hold it for a
// computer player's wait; without a policy it ends at once.
template <class Base>
using PolicyPaced = PolicyDriven<Base, true>;

// The building choice has no panel to redraw.
class HeadlessBuildingChoiceCommand : public PolicyAnswered<BuildingChoiceCommand> {
 public:
  HeadlessBuildingChoiceCommand(HeadlessController* controller, int kind, uint32_t offered)
      : PolicyAnswered<BuildingChoiceCommand>(controller, kind, offered) {}
  void RefreshView() override {}
  void Notify() override {}
};

// Saves the running game where the screen would save its quick-save file.
class HeadlessCheckpointCommand : public CheckpointCommand {
 public:
  explicit HeadlessCheckpointCommand(HeadlessController* controller)
      : CheckpointCommand(controller), headless_(controller) {}

  bool BeginHuman() override {
    const std::string& path = headless_->GetCheckpointSavePath();
    if (!path.empty() && !headless_->SaveGame(path)) {
      Log(kLogError, "Checkpoint: cannot save the game to %s", path.c_str());
    }
    return true;
  }

 private:
  HeadlessController* headless_;
};

}  // namespace

HeadlessController::HeadlessController(ChoicePolicy* policy) : policy_(policy) {}

HeadlessController::~HeadlessController() { Quit(); }

int HeadlessController::StepFrame() {
  ++frames_;
  return Update(kFrameMs);
}

int HeadlessController::RunFrames(int max_frames) {
  int state = GetRunState();
  for (int i = 0; i < max_frames; ++i) {
    state = StepFrame();
    if (state == kRunStopped) break;
  }
  return state;
}

DiceRollCommand* HeadlessController::PostDiceRollCommand(int die1, int die2) {
  if (GameModel* model = GetModel()) {
    if (Player* player = model->GetCurrentPlayer()) {
      if (ComputerPlayer* ai = player->GetOwnComputerPlayer()) ai->LogTurnBanner();
    }
  }
  auto* command = new DiceRollCommand(this);
  command->SetDice(die1, die2);
  return Post(command);
}

DiceRollCommand* HeadlessController::PostPlainDiceRollCommand(int die1, int die2) {
  auto* command = new DiceRollCommand(this);
  command->SetDice(die1, die2);
  return Post(command);
}

DrawChanceCommand* HeadlessController::PostDrawChanceCommand() {
  return Post(new PolicyPaced<DrawChanceCommand>(this));
}

SwitchNextPlayerCommand* HeadlessController::PostSwitchNextPlayerCommand() {
  return Post(new PolicyPaced<SwitchNextPlayerCommand>(this));
}

DesactivatePlayersCommand* HeadlessController::PostDesactivatePlayersCommand(
    uint32_t player_mask) {
  auto* command = new DesactivatePlayersCommand(this);
  command->SetPlayerMask(player_mask);
  return Post(command);
}

NewTurnCommand* HeadlessController::PostNewTurnCommand() { return Post(new NewTurnCommand(this)); }

DeterminateFirstPlayerCommand* HeadlessController::PostDetermineFirstPlayerCommand() {
  return Post(new DeterminateFirstPlayerCommand(this));
}

MoveCommand* HeadlessController::PostMoveCommand(int kind, int destination, int final_position,
                                                 int flags) {
  auto* command = new MoveCommand(this);
  command->Init(kind, destination, final_position, flags);
  return Post(command);
}

LandingCommand* HeadlessController::PostLandingCommand(int) {
  return Post(new LandingCommand(this));
}

ChooseActionCommand* HeadlessController::PostChooseActionCommand(
    const std::map<std::string, std::string>& actions) {
  return Post(new PolicyAnswered<ChooseActionCommand>(this, actions));
}

AuctionCommand* HeadlessController::PostAuctionCommand(int mode, bool open, District* district,
                                                       int starting_value) {
  auto* command = new PolicyAnswered<AuctionCommand>(this);
  command->Init(mode, open, district, starting_value);
  return Post(command);
}

DistrictTransactionCommand* HeadlessController::PostDistrictTransactionCommand(int kind,
                                                                               int giver,
                                                                               int taker,
                                                                               int district_id) {
  auto* command = new DistrictTransactionCommand(this);
  command->Init(kind, giver, taker, district_id);
  return Post(command);
}

CardTransactionCommand* HeadlessController::PostCardTransactionCommand(int kind, int giver,
                                                                       int taker, int card_id) {
  auto* command = new CardTransactionCommand(this);
  command->Init(kind, giver, taker, card_id);
  return Post(command);
}

MoneyTransactionCommand* HeadlessController::PostMoneyTransactionCommand(int kind, int payer,
                                                                         int payee, int amount) {
  auto* command = new MoneyTransactionCommand(this);
  command->Init(kind, payer, payee, amount);
  return Post(command);
}

TradeUnitCommand* HeadlessController::PostTradeUnitCommand(bool record_only, int trade_units) {
  auto* command = new TradeUnitCommand(this);
  command->Init(record_only, trade_units);
  return Post(command);
}

SwapBuildingCommand* HeadlessController::PostSwapBuildingCommand(int replaced_piece,
                                                                 int new_piece,
                                                                 District* district) {
  auto* command = new SwapBuildingCommand(this);
  command->Init(replaced_piece, new_piece, district);
  return Post(command);
}

AddBuildingCommand* HeadlessController::PostAddBuildingCommand(int piece, District* district) {
  auto* command = new AddBuildingCommand(this);
  command->Init(piece, district);
  return Post(command);
}

RemoveBuildingCommand* HeadlessController::PostRemoveBuildingCommand(int piece) {
  auto* command = new RemoveBuildingCommand(this);
  command->SetPiece(piece);
  return Post(command);
}

CollectWageCommand* HeadlessController::PostCollectWageCommand() {
  return Post(new CollectWageCommand(this));
}

IndustryTaxCommand* HeadlessController::PostIndustryTaxCommand(int offered) {
  return Post(new PolicyAnswered<IndustryTaxCommand>(this, offered));
}

TaxiCommand* HeadlessController::PostTaxiCommand(int kind) {
  auto* command = new PolicyAnswered<TaxiCommand>(this);
  command->SetKind(kind);
  return Post(command);
}

JailCommand* HeadlessController::PostJailCommand(int kind) {
  auto* command = new PolicyAnswered<JailCommand>(this);
  command->SetKind(kind);
  return Post(command);
}

JailChoiceCommand* HeadlessController::PostJailChoiceCommand(int offered) {
  return Post(new PolicyAnswered<JailChoiceCommand>(this, offered));
}

BuyChoiceCommand* HeadlessController::PostBuyChoiceCommand() {
  return Post(new PolicyAnswered<BuyChoiceCommand>(this));
}

DefaultChoiceCommand* HeadlessController::PostDefaultChoiceCommand(uint32_t allowed_actions) {
  return Post(new PolicyAnswered<DefaultChoiceCommand>(this, allowed_actions));
}

DistrictChoiceCommand* HeadlessController::PostDistrictChoiceCommand(uint32_t candidate_mask,
                                                                     int kind) {
  return Post(new PolicyAnswered<DistrictChoiceCommand>(this, candidate_mask, kind));
}

SpaceChoiceCommand* HeadlessController::PostSpaceChoiceCommand(uint32_t candidates_low,
                                                               uint32_t candidates_high,
                                                               int kind) {
  return Post(
      new PolicyAnswered<SpaceChoiceCommand>(this, candidates_low, candidates_high, kind));
}

BuildingChoiceCommand* HeadlessController::PostBuildingChoiceCommand(uint32_t offered_types,
                                                                     int kind) {
  if (kind < 0 || kind >= kBuildingChoiceKindCount) return nullptr;
  return Post(new HeadlessBuildingChoiceCommand(this, kind, offered_types));
}

RentChoiceCommand* HeadlessController::PostRentChoiceCommand(int offered) {
  return Post(new PolicyAnswered<RentChoiceCommand>(this, offered));
}

SetSelectedDistrictCommand* HeadlessController::PostSetSelectedDistrictCommand(
    const std::vector<int>& district_ids) {
  auto* command = new SetSelectedDistrictCommand(this);
  command->SetDistrictIds(district_ids);
  return Post(command);
}

SetSelectedSpaceCommand* HeadlessController::PostSetSelectedSpaceCommand(
    const std::vector<int>& positions) {
  auto* command = new SetSelectedSpaceCommand(this);
  command->SetPositions(positions);
  return Post(command);
}

SetCurrentPlayerCommand* HeadlessController::PostSetCurrentPlayerCommand(int reason,
                                                                         int player) {
  auto* command = new SetCurrentPlayerCommand(this);
  command->Init(reason, player);
  return Post(command);
}

AddRailroadCommand* HeadlessController::PostAddRailroadCommand(int district_id, bool free) {
  auto* command = new AddRailroadCommand(this);
  command->Init(district_id, free);
  return Post(command);
}

DealCommand* HeadlessController::PostDealCommand(bool emergency) {
  auto* command = new PolicyAnswered<DealCommand>(this);
  command->SetEmergency(emergency);
  return Post(command);
}

MortgageCommand* HeadlessController::PostMortgageCommand(int district_id, int value) {
  auto* command = new MortgageCommand(this);
  command->Init(district_id, value);
  return Post(command);
}

EndGameCommand* HeadlessController::PostEndGameCommand() { return Post(new EndGameCommand(this)); }

FeedbackCommand* HeadlessController::PostFeedbackCommand(int feedback_id) {
  auto* command = new FeedbackCommand(this);
  command->SetFeedbackId(feedback_id);
  return Post(command);
}

CheckpointCommand* HeadlessController::PostCheckpointCommand(int checkpoint) {
  auto* command = new HeadlessCheckpointCommand(this);
  command->SetCheckpoint(checkpoint);
  return Post(command);
}
