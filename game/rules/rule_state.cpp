/*
 * Drives one state of the game rules, which either waits for a posted command or takes its next
 * step. Update can pop the state when the current player is no longer active, pushes the debt
 * state when someone owes, and otherwise calls Step; AwaitCommand stores the command in awaited_,
 * and OnCommandDone clears it and passes it to Done. The free functions find the debtor and pack
 * ids into a mask.
 */
#include "game/rules/rule_state.h"

#include <algorithm>

#include "game/rules/card.h"
#include "game/rules/command.h"
#include "game/rules/debug_log.h"
#include "game/rules/district_choice_command.h"
#include "game/rules/game_model.h"
#include "game/rules/game_state_ids.h"
#include "game/rules/kestrane_controller.h"
#include "game/rules/player.h"
#include "game/rules/state_machine.h"
#include "game/rules/transaction_cart.h"
#include "gen_src/PlayerData.pb.h"

RuleState::RuleState(StateMachine* machine, KestraneController* controller, int initial_step)
    : GameState(machine, controller, initial_step) {}

RuleState::~RuleState() = default;

void RuleState::Update() {
  if (awaited_ != nullptr) {
    // Nothing to do until the command finishes: the controller may skip
    // this update until then.
    GetController()->NoteTopStateWaiting(this);
    return;
  }
  const Player* current = CurrentPlayer();
  if (EndsWithCurrentPlayer() && current != nullptr && !current->IsActive()) {
    PopSelf();
    return;
  }
  // Debts are looked for only once the cart is empty. The current step_ is kept as the resume
  // step, so the interrupted step still runs after the debt state is gone.
  if (Model()->GetTransactionCart().Empty() &&
      FindUnsettledDebtor(Model(), GetStateMachine()) >= 0) {
    PushState(kNegativeBalanceState, step_);
    return;
  }
  Step();
}

void RuleState::OnCommandDone(Command* command) {
  if (command == nullptr || command != awaited_) {
    Log(kLogWarning, "%s: ignored a command it was not waiting for", GetName().c_str());
    return;
  }
  // Cleared before Done, which may await another command; clearing afterwards would wipe that one
  // out.
  awaited_ = nullptr;
  Done(command);
}

void RuleState::AwaitCommand(Command* command) {
  if (command == nullptr) {
    Log(kLogError, "%s: the controller gave no command at step %d", GetName().c_str(), step_);
    PopSelf();
    return;
  }
  command->SetListener(this);
  awaited_ = command;
}

void RuleState::PushState(int number, int resume_step) {
  // Set before creation, so this state goes on from resume_step even when the new one could not be
  // created.
  step_ = resume_step;
  State* state = GetController()->CreateState(number);
  if (state == nullptr) {
    Log(kLogError, "%s: cannot create game state %d", GetName().c_str(), number);
    return;
  }
  GetStateMachine()->Push(state);
}

void RuleState::PopSelf() { GetStateMachine()->Pop(); }

GameModel* RuleState::Model() const { return GetController()->GetModel(); }

Player* RuleState::CurrentPlayer() const { return Model()->GetCurrentPlayer(); }

int RuleState::CurrentIndex() const { return Model()->GetCurrentPlayerId(); }

int RuleState::BoardPosition() const {
  return static_cast<int>(CurrentPlayer()->GetData()->board_position());
}

bool RuleState::TaxiTaken(bool answered) const {
  return answered && CurrentPlayer()->FindCard(kCardTaxi) != nullptr;
}

std::vector<int> RuleState::ValidChoice(const DistrictChoiceCommand* command) {
  std::vector<int> ids;
  if (command->GetCancelled() || command->GetTaxi()) return ids;
  for (int id : command->GetChosen()) {
    if (command->IsCandidate(id)) ids.push_back(id);
  }
  return ids;
}

int FindUnsettledDebtor(const GameModel* model, const StateMachine* machine) {
  if (model == nullptr || machine == nullptr) return -1;
  for (int i = 0; i < model->GetPlayerCount(); ++i) {
    const Player* player = model->GetPlayer(i);
    if (!player->IsActive()) continue;
    // A claim counts even with money in hand: money 50 with a claim of 20 still makes a debtor.
    if (player->GetMoney() >= 0 && player->GetData()->creditor_claim() <= 0) continue;
    const auto& stack = machine->GetStack();
    const bool settling = std::any_of(stack.begin(), stack.end(), [i](const State* state) {
      const auto* rule_state = dynamic_cast<const RuleState*>(state);
      return rule_state != nullptr && rule_state->SettlingDebtOf() == i;
    });
    // A debtor whose settling state is already on the stack is passed over, or Update would push
    // another one for the same debt.
    if (!settling) return i;
  }
  return -1;
}

uint32_t DistrictIdsMask(const std::vector<int>& ids) {
  uint32_t mask = 0;
  for (int id : ids) {
    // Ids 0 and 3 give 9; the range test drops ids such as -1 or 32, whose shift would be
    // undefined.
    if (id >= 0 && id < 32) mask |= 1u << id;
  }
  return mask;
}
