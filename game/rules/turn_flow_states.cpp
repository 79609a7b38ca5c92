/*
 * Drives a game from the first throw to its end as a stack of states that post commands and push
 * one another. The main state runs the roll for the first player, then the rounds of turns, then
 * the end-of-game command. The rounds push a plain turn or a jail turn for the current player, and
 * a jail turn itself leads into a plain one. In each state Step acts on step_, and Done picks what
 * follows when the awaited command has finished. EndGameNow cuts through this stack when the game
 * has to end early.
 */
#include "game/rules/turn_flow_states.h"

#include "engine/foundation/game_random.h"
#include "game/rules/card.h"
#include "game/rules/debug_log.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/game_state_ids.h"
#include "game/rules/kestrane_controller.h"
#include "game/rules/model_commands.h"
#include "game/rules/player.h"
#include "game/rules/state_machine.h"
#include "gen_src/GameModelData.pb.h"

namespace {

// A draw of 17 gives 17 % 6 + 1 = 6. Each throw takes one value from the game's shared random
// stream, so an added or dropped throw changes what follows for a given seed.
int ThrowDie() { return GameRand() % 6 + 1; }

int Position(const Player* player) { return static_cast<int>(player->GetData()->board_position()); }

}  // namespace

// =============================================================================
// [Game] MainGameState
// =============================================================================

namespace {
// The order of the values matters: EndGameNow takes kMainEndGame or higher as a game that is
// ending, so a step that comes before the end needs a lower number.
enum MainStep : int {
  kMainInitialRoll = 1,
  kMainTurns = 2,
  kMainEndGame = 3,
  kMainFinish = 4,
};
}  // namespace

MainGameState::MainGameState(StateMachine* machine, KestraneController* controller)
    : RuleState(machine, controller,
                controller->GetInitialRoll() ? kMainInitialRoll : kMainTurns) {}

// Returns false when the end-of-game command is already posted or done; no other step of this
// state awaits a command. During the initial roll the resume step is kMainTurns, so changing it
// here skips the turns altogether.
bool MainGameState::BeginEndOfGame() {
  // While the turns run the step already reads "end game" (where the state
  // resumes); only an end already under way is left alone.
  if (IsAwaiting() || step_ == kMainFinish) return false;
  step_ = kMainEndGame;
  return true;
}

void MainGameState::Step() {
  switch (step_) {
    case kMainInitialRoll:
      PushState(kInitialDiceRollState, kMainTurns);
      break;
    case kMainTurns:
      GetController()->SetTurnFlow(true);
      PushState(kPlayerFlowState, kMainEndGame);
      break;
    case kMainEndGame:
      Await(GetController()->PostEndGameCommand());
      break;
    case kMainFinish:
      PopSelf();
      break;
    default:
      break;
  }
}

void MainGameState::Done(Command*) {
  if (step_ == kMainEndGame) step_ = kMainFinish;
}

// =============================================================================
// [Game] InitialDiceRollState
// =============================================================================

namespace {
// The numbers do not give the running order: the state starts at the checkpoint, alternates throw
// and switch until all have thrown, then goes on to the first-player step or back through a new
// cycle.
enum InitialRollStep : int {
  kRollNewCycle = 2,
  kRollCheckpoint = 1,
  kRollThrow = 4,
  kRollSwitch = 5,
  kRollFirstPlayer = 6,
};
}  // namespace

InitialDiceRollState::InitialDiceRollState(StateMachine* machine, KestraneController* controller)
    : RuleState(machine, controller, kRollCheckpoint) {}

// Done and HasSingleHighestThrow read model_, so it has to be set before the first switch command
// finishes.
void InitialDiceRollState::OnEnter() { model_ = Model(); }

void InitialDiceRollState::Step() {
  KestraneController* c = GetController();
  switch (step_) {
    case kRollCheckpoint:
      Await(c->PostCheckpointCommand(GameModelData::CHECKPOINT_INITIAL));
      break;
    case kRollThrow: {
      // The second die is drawn first, and each in its own statement, since C++ leaves the order
      // of evaluating call arguments open. Swapping the two lines would swap the dice of a seeded
      // game.
      const int die2 = ThrowDie();
      const int die1 = ThrowDie();
      Await(c->PostPlainDiceRollCommand(die1, die2));
      break;
    }
    case kRollSwitch:
      Await(c->PostSwitchNextPlayerCommand());
      break;
    case kRollNewCycle:
      Await(c->PostNewTurnCommand());
      break;
    case kRollFirstPlayer:
      Await(c->PostDetermineFirstPlayerCommand());
      break;
    default:
      break;
  }
}

void InitialDiceRollState::Done(Command*) {
  switch (step_) {
    case kRollCheckpoint:
    case kRollNewCycle:
      step_ = kRollThrow;
      break;
    case kRollThrow:
      step_ = kRollSwitch;
      break;
    case kRollSwitch:
      // Totals are compared only when the whole round has thrown; a tie for the best one starts
      // another round.
      if (!model_->AllPlayersFinishedTurn()) {
        step_ = kRollThrow;
      } else {
        step_ = HasSingleHighestThrow() ? kRollFirstPlayer : kRollNewCycle;
      }
      break;
    case kRollFirstPlayer:
      PopSelf();
      break;
    default:
      break;
  }
}

// Counts the active players who share the best total. Totals 7, 9, 9 end with a count of 2 and
// give false; 9, 9, 11 end with 1 and give true, because a new best resets the count. With no
// active player the count stays 0 and the result is false.
bool InitialDiceRollState::HasSingleHighestThrow() const {
  int best = -1;
  int count = 0;
  for (int i = 0; i < model_->GetPlayerCount(); ++i) {
    const Player* player = model_->GetPlayer(i);
    if (!player->IsActive()) continue;
    int die1 = 0;
    int die2 = 0;
    player->GetDice(&die1, &die2);
    const int total = die1 + die2;
    if (total > best) {
      best = total;
      count = 1;
    } else if (total == best) {
      ++count;
    }
  }
  return count == 1;
}

// =============================================================================
// [Game] PlayerFlowState
// =============================================================================

namespace {
enum FlowStep : int {
  kFlowNewCycle = 1,
  kFlowNextPlayer = 2,
};
}  // namespace

PlayerFlowState::PlayerFlowState(StateMachine* machine, KestraneController* controller)
    : RuleState(machine, controller, kFlowNewCycle) {}

void PlayerFlowState::PushTurnOfCurrentPlayer() {
  // Read only after the new-turn or switch command has finished, so that the flag belongs to the
  // player whose turn starts.
  const bool in_jail = CurrentPlayer()->GetData()->in_jail();
  PushState(in_jail ? kPlayerJailTurnState : kPlayerTurnState, kFlowNextPlayer);
}

void PlayerFlowState::Step() {
  switch (step_) {
    case kFlowNewCycle:
      Await(GetController()->PostNewTurnCommand());
      break;
    case kFlowNextPlayer: {
      GameModel* model = Model();
      // Checked between turns: with one active player left, or no human among them, the state pops
      // and MainGameState goes on to its end-of-game step.
      if (model->CountActivePlayers() > 1 && model->CountActiveHumanPlayers() > 0) {
        Await(GetController()->PostSwitchNextPlayerCommand());
      } else {
        PopSelf();  // the game is over
      }
      break;
    }
    default:
      break;
  }
}

void PlayerFlowState::Done(Command*) {
  switch (step_) {
    case kFlowNewCycle:
      PushTurnOfCurrentPlayer();
      break;
    case kFlowNextPlayer:
      // When the round is complete no turn is pushed here; the new-turn command is posted first,
      // and its Done pushes the turn.
      if (Model()->AllPlayersFinishedTurn()) {
        step_ = kFlowNewCycle;
      } else {
        PushTurnOfCurrentPlayer();
      }
      break;
    default:
      break;
  }
}

// =============================================================================
// [Turn] PlayerJailTurnState
// =============================================================================

namespace {
enum JailTurnStep : int {
  kJailTurnCheckpoint = -1,  // awaiting the turn-start checkpoint posted on entry
  kJailTurnChoose = 0,
  kJailTurnPaid = 3,
  kJailTurnLeave = 4,
  kJailTurnOver = 5,
  kJailTurnAnswer = 10,  // awaiting the jail question
};
}  // namespace

PlayerJailTurnState::PlayerJailTurnState(StateMachine* machine, KestraneController* controller)
    : RuleState(machine, controller, kJailTurnChoose) {}

void PlayerJailTurnState::OnEnter() {
  // Replaces the step set by the constructor, so the jail question waits until the checkpoint
  // command has finished.
  step_ = kJailTurnCheckpoint;
  Await(GetController()->PostCheckpointCommand(GameModelData::CHECKPOINT_TURN_START));
}

void PlayerJailTurnState::Step() {
  KestraneController* c = GetController();
  Player* player = CurrentPlayer();
  switch (step_) {
    case kJailTurnChoose:
      // With more than 3 turns in jail the player leaves without a question or a payment; with 3
      // or fewer the choice is offered.
      if (player->GetData()->turns_in_jail() > 3) {
        step_ = kJailTurnLeave;
        Await(c->PostJailCommand(kJailLeave));
      } else {
        int offered = kJailPayBail | kJailThrowDice;
        if (player->FindCard(kCardGetOutOfJail) != nullptr) offered |= kJailUseCard;
        // Done tells commands apart by step_ alone, so the step must match the command awaited;
        // here it is what makes the cast to JailChoiceCommand valid.
        step_ = kJailTurnAnswer;
        Await(c->PostJailChoiceCommand(offered));
      }
      break;
    case kJailTurnOver:
      PopSelf();
      break;
    default:
      break;
  }
}

void PlayerJailTurnState::Done(Command* command) {
  KestraneController* c = GetController();
  Player* player = CurrentPlayer();
  switch (step_) {
    case kJailTurnCheckpoint:
      step_ = kJailTurnChoose;
      break;
    case kJailTurnAnswer: {
      const int result = static_cast<JailChoiceCommand*>(command)->GetResult();
      Card* card = player->FindCard(kCardGetOutOfJail);
      // Bail and card both continue from this step, which posts the leave command. For a throw
      // PushState replaces it, and the pushed turn starts with the player still in jail.
      step_ = kJailTurnPaid;
      if (result == kJailPayBail) {
        Await(c->PostMoneyTransactionCommand(kPayJailBail, player->GetIndex(), kBank, 500));
      } else if (result == kJailUseCard && card != nullptr) {
        Await(c->PostCardTransactionCommand(0, player->GetIndex(), kBank, card->GetId()));
      } else {
        // A throw, and whatever answer was not offered.
        PushState(kPlayerTurnState, kJailTurnOver);
      }
      break;
    }
    case kJailTurnPaid:
      step_ = kJailTurnLeave;
      Await(c->PostJailCommand(kJailLeave));
      break;
    case kJailTurnLeave:
      PushState(kPlayerTurnState, kJailTurnOver);
      break;
    default:
      break;
  }
}

// =============================================================================
// [Turn] PlayerTurnState
// =============================================================================

namespace {
// A plain turn runs kTurnStart, kTurnThrow, kTurnMove, kTurnLanded, kTurnEnd, kTurnAction and
// kTurnAwaitAction, then ends or goes back to an earlier step; the numbers do not show this order.
enum TurnStep : int {
  kTurnThrow = 1,
  kTurnRailroad = 2,
  kTurnStart = 3,
  kTurnEnd = 4,
  kTurnMove = 5,
  kTurnIdle = 6,
  kTurnBail = 7,
  kTurnLeaveJail = 8,
  kTurnBackwardWage = 9,
  kTurnLanded = 10,
  kTurnAction = 11,
  kTurnOver = 12,
  kTurnStayInJail = 13,
  // Awaiting the turn action, a step with no number of its own.
  kTurnAwaitAction = 112,
};
}  // namespace

PlayerTurnState::PlayerTurnState(StateMachine* machine, KestraneController* controller)
    : RuleState(machine, controller, kTurnStart) {}

void PlayerTurnState::OnExit() { step_ = kTurnThrow; }

// The flag lives in the model's data, not in this state. kTurnThrow clears it, so a new throw
// makes another ride possible.
bool PlayerTurnState::RailroadUsed() const { return Model()->GetData()->railroad_used_this_turn(); }

void PlayerTurnState::SetRailroadUsed(bool used) { Model()->GetData()->set_railroad_used_this_turn(used); }

// Sets the step itself because taxi rides are posted from kTurnLanded, while Done has to treat
// them as moves.
void PlayerTurnState::PostMove(int kind, int destination, int final_position, int flags) {
  step_ = kTurnMove;
  Await(GetController()->PostMoveCommand(kind, destination, final_position, flags));
}

void PlayerTurnState::Step() {
  KestraneController* c = GetController();
  GameModel* model = Model();
  Player* player = CurrentPlayer();
  const int position = Position(player);
  switch (step_) {
    case kTurnStart:
      Await(c->PostCheckpointCommand(GameModelData::CHECKPOINT_TURN_START));
      break;
    case kTurnThrow: {
      start_position_ = position;
      SetRailroadUsed(false);
      leg_done_ = false;
      const int die2 = ThrowDie();
      const int die1 = ThrowDie();
      Await(c->PostDiceRollCommand(die1, die2));
      break;
    }
    case kTurnMove:
      // A move that wraps past Go is split in two. From 38 with a throw of 5 the destination is 3,
      // below 38, so the first leg goes to 0 and leg_done_ is false. After the landing there
      // kTurnLanded comes back here for the leg from 0 to 3. A move that ends exactly on Go needs
      // no second leg, since position and destination are then equal.
      crosses_go_ = destination_ < position;
      leg_done_ = !crosses_go_;
      next_step_ = kTurnMove;
      PostMove(RailroadUsed() ? kMoveByRailroad : kMoveByDice, crosses_go_ ? 0 : destination_,
               destination_, position == start_position_ ? kMoveFlagFirstLeg : 0);
      break;
    case kTurnBackwardWage:
      Await(c->PostMoneyTransactionCommand(kPayWage, kBank, player->GetIndex(), 2000));
      break;
    case kTurnLanded:
      if (!leg_done_ && destination_ != position) {
        // The token stopped on Go on its way: the second leg.
        leg_done_ = true;
        // The rest of a taxi ride is posted at once with the flags of the ride; a dice or railroad
        // move returns to kTurnMove, which works out its leg afresh.
        if (next_step_ == kTurnLanded) {
          PostMove(kMoveByDice, destination_, destination_, taxi_flags_);
        } else {
          step_ = next_step_;
        }
      } else if (!model->GetSelectedSpaces().empty()) {
        // A taxi ride was chosen on the space just resolved.
        destination_ = model->GetSelectedSpaces().front();
        // Adding 40 keeps the difference from going negative: from 1 to 39 it is (1 - 39 + 40) %
        // 40 = 2, a backward ride with flags 3. From 38 to 3 it is 35, a forward ride with flags
        // 2.
        const int behind = (position - destination_ + 40) % 40;
        taxi_flags_ = (behind == 1 || behind == 2) ? 3 : 2;
        // Going backward, a higher destination means Go was crossed (1 to 39); going forward, a
        // lower one does (38 to 3). Only the backward crossing asks for the separate wage.
        crosses_go_ = taxi_flags_ == 3 ? destination_ > position : destination_ < position;
        backward_wage_ = crosses_go_ && taxi_flags_ == 3;
        next_step_ = kTurnLanded;
        leg_done_ = !crosses_go_;
        PostMove(kMoveByTaxi, destination_, destination_, taxi_flags_);
      } else {
        step_ = kTurnEnd;
      }
      break;
    case kTurnRailroad: {
      // The bit of the district the player stands on is cleared, so a ride cannot be offered to
      // its own start: on district 5, bit 5 (value 32) goes.
      uint32_t candidates = model->GetDistrictMask(8);
      if (const District* here = model->GetDistrictAtPosition(position)) {
        candidates &= ~(1u << here->GetId());
      }
      Await(c->PostDistrictChoiceCommand(candidates, kChooseRailroadDestination));
      break;
    }
    case kTurnEnd:
      // Most actions resume at this step, so a checkpoint is posted again before the next
      // question.
      Await(c->PostCheckpointCommand(GameModelData::CHECKPOINT_TURN_END));
      break;
    case kTurnAction: {
      if (model->CountActivePlayers() <= 1) {
        step_ = kTurnOver;
      } else {
        // Drops what an earlier move left behind. After a failed throw in jail destination_ still
        // holds the space the dice pointed to and leg_done_ is false, so a taxi action, which
        // resumes at kTurnLanded, would start a leg to that space. The start position lets a
        // railroad ride get its first-leg flag.
        start_position_ = position;
        leg_done_ = true;
        step_ = kTurnAwaitAction;
        Await(c->PostDefaultChoiceCommand(AllowedTurnActions(model, player, RailroadUsed())));
      }
      break;
    }
    case kTurnBail:
      Await(c->PostMoneyTransactionCommand(kPayJailBail, player->GetIndex(), kBank, 500));
      break;
    case kTurnLeaveJail:
      Await(c->PostJailCommand(kJailLeave));
      break;
    case kTurnStayInJail:
      Await(c->PostJailCommand(kJailStay));
      break;
    case kTurnOver:
      PopSelf();
      break;
    default:  // kTurnIdle
      break;
  }
}

void PlayerTurnState::Done(Command* command) {
  GameModel* model = Model();
  Player* player = CurrentPlayer();
  const PlayerData* data = player->GetData();
  switch (step_) {
    case kTurnStart:
      step_ = kTurnThrow;
      break;
    case kTurnThrow: {
      auto* roll = static_cast<DiceRollCommand*>(command);
      // Worked out before the jail check because a jailed player may still move by this throw: at
      // once after a double, or after paying bail.
      destination_ = (Position(player) + roll->GetDie1() + roll->GetDie2()) % 40;
      if (data->in_jail()) {
        step_ = data->thrown_double() ? kTurnLeaveJail : kTurnStayInJail;
      } else if (data->double_dice_count() < 3) {
        step_ = kTurnMove;
      } else {
        // The third double of the turn: to jail, without moving by it. A
        // taxi taken instead rides from the landing's step, as from the
        // go-to-jail space.
        leg_done_ = true;
        // With leg_done_ false, kTurnLanded would take the destination of the dice for an
        // unfinished leg and move the token out of jail.
        PushState(kGoToJailState, kTurnLanded);
      }
      break;
    }
    case kTurnMove:
      // The wage for a backward ride over Go is paid before the space is resolved. Clearing the
      // flag keeps the next move from being paid too.
      if (backward_wage_) {
        backward_wage_ = false;
        step_ = kTurnBackwardWage;
      } else {
        PushState(kLandingState, kTurnLanded);
      }
      break;
    case kTurnBackwardWage:
      PushState(kLandingState, kTurnLanded);
      break;
    case kTurnRailroad: {
      // No choice, or an id without a district, gives up the ride: the flag stays unset and the
      // player is asked again after the checkpoint.
      const std::vector<int> chosen = ValidChoice(static_cast<DistrictChoiceCommand*>(command));
      const District* district = chosen.empty() ? nullptr : model->GetDistrictById(chosen[0]);
      if (district != nullptr) {
        destination_ = district->GetPosition();
        SetRailroadUsed(true);
        step_ = kTurnMove;
      } else {
        step_ = kTurnEnd;
      }
      break;
    }
    case kTurnEnd:
      step_ = kTurnAction;
      break;
    case kTurnAwaitAction:
      // Must come before OnAction, which sets the step that follows; an action it does not know
      // leaves this one in place.
      step_ = kTurnAction;
      OnAction(static_cast<uint32_t>(static_cast<DefaultChoiceCommand*>(command)->GetResult()));
      break;
    case kTurnBail:
      step_ = kTurnLeaveJail;
      break;
    case kTurnLeaveJail:
      step_ = kTurnMove;
      break;
    case kTurnStayInJail:
      // Below 3 turns in jail the player stays and goes on to the turn's actions; from 3 on, bail
      // of 500 is paid and the player leaves and moves by the dice just thrown.
      step_ = data->turns_in_jail() < 3 ? kTurnEnd : kTurnBail;
      break;
    default:
      break;
  }
}

// The step passed to PushState decides what follows: bankruptcy ends the turn, a taxi resumes at
// kTurnLanded, where the selected space is read, and the other pushed actions lead back to the
// question through the checkpoint.
void PlayerTurnState::OnAction(uint32_t action) {
  switch (action) {
    case kActionBankrupt:
      PushState(kBankruptcyState, kTurnOver);
      break;
    case kActionClearHazard:
      PushState(kRemoveHazardState, kTurnEnd);
      break;
    case kActionMortgage:
      PushState(kMortgageState, kTurnEnd);
      break;
    case kActionDeal:
      PushState(kDealState, kTurnEnd);
      break;
    case kActionBuild:
      PushState(kBuildState, kTurnEnd);
      break;
    case kActionBuildSpecial:
      PushState(kBuildSpecialState, kTurnEnd);
      break;
    case kActionIntervention:
      PushState(kPlayerInterventionState, kTurnEnd);
      break;
    case kActionRailroad:
      step_ = kTurnRailroad;
      break;
    case kActionDiceRoll:
      step_ = kTurnThrow;
      break;
    case kActionTaxi:
      PushState(kTaxiState, kTurnLanded);
      break;
    case kActionDone:
      step_ = kTurnOver;
      break;
    default:
      break;  // asked again
  }
}

uint32_t AllowedTurnActions(const GameModel* model, const Player* player, bool railroad_used) {
  const PlayerData* data = player->GetData();
  // Comes before the debt check, so with 0 turns in jail even a player with negative money gets
  // just these two actions.
  if (data->in_jail() && data->turns_in_jail() == 0) return kActionDone | kActionIntervention;

  uint32_t mask = 0;
  // The three branches exclude each other. In debt, neither ending the turn nor throwing is
  // offered. After a first double, such as 4 and 4, throwing takes the place of ending the turn,
  // so a throw that is due cannot be skipped.
  if (player->GetMoney() < 0) {
    mask = kActionIntervention | kActionDeal;
  } else if (!data->thrown_double() || data->in_jail() || data->double_dice_count() >= 3) {
    // A third double ends the throws even when a taxi kept the player out
    // of jail.
    mask = kActionIntervention | kActionDone | kActionDeal;
  } else {
    mask = kActionIntervention | kActionDiceRoll | kActionDeal;
  }
  const District* here = model->GetDistrictAtPosition(Position(player));
  // A ride needs a second railroad to go to, hence 2 and not 1.
  if (here != nullptr && !railroad_used && here->HasRailroad() && model->GetBuiltCount(kRailRoad) >= 2) {
    mask |= kActionRailroad;
  }
  if (player->HasHazardDistrict()) mask |= kActionClearHazard;
  if (player->CanBuild()) mask |= kActionBuild;
  if (player->CanBuildSpecial()) mask |= kActionBuildSpecial;
  if (player->CountDistricts() > 0) mask |= kActionMortgage;
  mask |= kActionBankrupt;
  return mask;
}

// =============================================================================
// [Ending]
// =============================================================================

bool EndGameNow(KestraneController* controller) {
  // The result is false when there is no main state to end, and true when the game is ending, even
  // if it already was.
  StateMachine* machine = controller->GetStateMachine();
  if (machine == nullptr || machine->IsEmpty()) return false;
  auto* main = dynamic_cast<MainGameState*>(machine->GetStack().front());
  if (main == nullptr) return false;
  // The depth has to be checked too: while turns run above it, the main state's step already reads
  // kMainEndGame, and the step alone would pass for an ending game.
  if (machine->GetDepth() == 1 && (main->IsAwaiting() || main->GetStep() >= kMainEndGame)) {
    return true;
  }

  // The states above are about to go: their commands must not report to
  // them, and nothing they waited for may change the model any more.
  controller->Stop();
  while (machine->GetDepth() > 1) machine->Pop();
  // The main state is now the top one, so its Step posts the end-of-game command once the
  // controller runs again. The qualified call that follows runs the base class's Start and
  // bypasses any override.
  main->BeginEndOfGame();
  controller->Controller::Start();
  Log(kLogTrace, "%s", "The game time ran out: the game ends");
  return true;
}
