/*
 * Carries out the current chance card as a small step machine, each state class serving one card
 * or a family of cards. Step looks at step_ and posts a command through Await, changes step_ or
 * pops the state; Done receives the finished command and picks the next step_. A Step that merely
 * changes step_ relies on being called again. Cards that need a district share ReadChoice, which
 * sorts the answer into chosen, taxi or nothing, and AfterTaxi, which picks up when the taxi state
 * returns. A building choice reaches its later step through the model's transaction cart.
 */
#include "game/rules/card_states.h"

#include "game/rules/building.h"
#include "game/rules/card.h"
#include "game/rules/debug_log.h"
#include "game/rules/district.h"
#include "game/rules/district_queries.h"
#include "game/rules/game_model.h"
#include "game/rules/game_state_ids.h"
#include "game/rules/kestrane_controller.h"
#include "game/rules/landing_states.h"
#include "game/rules/model_commands.h"
#include "game/rules/player.h"
#include "game/rules/selected_district.h"
#include "game/rules/timed_outcome.h"
#include "gen_src/PlayerData.pb.h"

// =============================================================================
// CardState
// =============================================================================

const ChanceCard* CardState::Card() const { return Model()->GetCurrentChanceCard(); }

// Gives -1 when the model has no current chance card, so callers can switch on the type without a
// null check of their own.
int CardState::CardType() const {
  const ChanceCard* card = Card();
  return card ? card->GetType() : -1;
}

// Call it from Done at a step that posted a district choice, since the cast is unchecked. The taxi
// wish comes first; one that TaxiTaken refuses falls through, and the answer is read as a plain
// district choice.
CardChoice CardState::ReadChoice(Command* command, std::vector<int>* chosen, int taxi_step) {
  auto* choice = static_cast<DistrictChoiceCommand*>(command);
  chosen->clear();
  if (choice->GetTaxi() && TaxiTaken(true)) {
    PushState(kTaxiState, taxi_step);
    return CardChoice::kTaxi;
  }
  *chosen = ValidChoice(choice);
  if (chosen->empty()) return CardChoice::kNothing;
  // Keeps the first district alone: an answer of 7 and 12 becomes just 7. Later steps use
  // chosen_[0] and hand the same list to the selected-district command, so the two must agree.
  chosen->resize(1);
  return CardChoice::kChosen;
}

// Runs at the step named in ReadChoice's push. An empty list of selected spaces means that no ride
// was chosen, so step_ goes back and the next Step posts the district choice again.
void CardState::AfterTaxi(int choose_step) {
  if (Model()->GetSelectedSpaces().empty()) {
    step_ = choose_step;
  } else {
    PopSelf();  // the player leaves by taxi; the card is spent
  }
}

// =============================================================================
// [Kept cards]
// =============================================================================

KeptCardState::KeptCardState(StateMachine* machine, KestraneController* controller)
    : CardState(machine, controller, 0) {}

// Moves the card from the bank to the player in one transaction; Done pops when it has finished.
// The three kept cards share this and differ in name alone.
void KeptCardState::OnEnter() {
  const ChanceCard* card = Card();
  if (card == nullptr) return;  // Step pops
  Await(GetController()->PostCardTransactionCommand(0, kBank, CurrentIndex(), card->GetId()));
}

void KeptCardState::Step() { PopSelf(); }

void KeptCardState::Done(Command*) { PopSelf(); }

// =============================================================================
// [Moves] AdvanceToState
// =============================================================================

AdvanceToState::AdvanceToState(StateMachine* machine, KestraneController* controller)
    : CardState(machine, controller, 0) {}

// Remembers where the player stood on entry, so that Step can tell the first leg of the move from
// the one after Go.
void AdvanceToState::OnEnter() {
  target_ = -1;
  entry_position_ = BoardPosition();
}

// Step 0 maps the card to its target, step 1 charges the congestion fee and step 3 moves leg by
// leg. The landing state after each leg resumes at step 3, so one test decides between another leg
// and the end.
void AdvanceToState::Step() {
  KestraneController* c = GetController();
  const int position = BoardPosition();
  switch (step_) {
    case 0:
      switch (CardType()) {
        case kCardMiddleton: target_ = 24; step_ = 3; break;
        case kCardDiamondHills: target_ = 39; step_ = 3; break;
        case kCardGo: target_ = 0; step_ = 3; break;
        case kCardCongestion: target_ = 20; step_ = 1; break;
        default: PopSelf(); break;
      }
      break;
    case 1:
      Await(c->PostMoneyTransactionCommand(kPayCongestionCard, CurrentIndex(), kBank, 500));
      break;
    case 3:
      // Also ends the card at once when the player already stands on the target; no lap round the
      // board is made.
      if (position == target_) {
        PopSelf();
      } else {
        // A target behind the player takes two legs. From 36 to 24: 24 < 36, so the first leg ends
        // at 0 and carries the first-leg flag; from 0, 24 >= 0, so the second goes to 24, without
        // the flag because 0 is not the entry position. From 7 to 24 is a single leg.
        Await(c->PostMoveCommand(kMoveByCardAdvance, target_ >= position ? target_ : 0, target_,
                                 position == entry_position_ ? kMoveFlagFirstLeg : 0));
      }
      break;
    default:
      PopSelf();
      break;
  }
}

// The space reached is played out by the landing state before the card goes on, and this includes
// Go when a longer move stops there.
void AdvanceToState::Done(Command*) {
  if (step_ == 1) {
    step_ = 3;
  } else if (step_ == 3) {
    PushState(kLandingState, 3);
  }
}

// =============================================================================
// [Moves] Back3SpacesCardState
// =============================================================================

Back3SpacesCardState::Back3SpacesCardState(StateMachine* machine, KestraneController* controller)
    : CardState(machine, controller, 1) {}

void Back3SpacesCardState::Step() {
  if (step_ == 1) {
    // Three back on a ring of 40, written as +37 because % keeps the sign of a negative int. From
    // 7: 44 % 40 = 4; from 2: 39 % 40 = 39.
    const int p = (BoardPosition() + 37) % 40;
    Await(GetController()->PostMoveCommand(kMoveBackThreeSpaces, p, p,
                                           kMoveFlagBackward | kMoveFlagFirstLeg));
  } else {
    PopSelf();
  }
}

// Resuming at 2 instead of 1 keeps Step from moving the player another three spaces.
void Back3SpacesCardState::Done(Command*) { PushState(kLandingState, 2); }

// =============================================================================
// [Money]
// =============================================================================

BudgetDayCardState::BudgetDayCardState(StateMachine* machine, KestraneController* controller)
    : CardState(machine, controller, 0) {}

// Runs three commands in turn: the trade unit command gets the outcome, a feedback announces it,
// and then 2000 changes hands.
void BudgetDayCardState::Step() {
  KestraneController* c = GetController();
  const int player = CurrentIndex();
  switch (step_) {
    case 0:
      // Read once and kept, since a second reading of the time could give another result; the
      // feedback and the payment must follow the same outcome.
      outcome_ = GetTimedOutcome(c->GetTotalTime());
      Await(c->PostTradeUnitCommand(true, outcome_));
      break;
    case 2: {
      const int feedback = outcome_ == 2   ? kFeedbackBudgetDayPay
                           : outcome_ == 3 ? kFeedbackBudgetDayNextPays
                                           : kFeedbackBudgetDayReceive;
      Await(c->PostFeedbackCommand(feedback));
      break;
    }
    case 4:
      // Outcome 2 makes the player pay the bank, 3 makes the next active player pay the player,
      // and any other value makes the bank pay the player. The feedback above splits the cases the
      // same way, so a new outcome has to be added in both places.
      if (outcome_ == 2) {
        Await(c->PostMoneyTransactionCommand(kPayBudgetDayCard, player, kBank, 2000));
      } else if (outcome_ == 3) {
        Await(c->PostMoneyTransactionCommand(kPayBudgetDayCard, Model()->GetNextActivePlayerIndex(),
                                             player, 2000));
      } else {
        Await(c->PostMoneyTransactionCommand(kPayBudgetDayCard, kBank, player, 2000));
      }
      break;
    default:
      PopSelf();
      break;
  }
}

void BudgetDayCardState::Done(Command*) {
  if (step_ == 0) {
    step_ = 2;
  } else if (step_ == 2) {
    step_ = 4;
  } else {
    PopSelf();
  }
}

EasyMoneyState::EasyMoneyState(StateMachine* machine, KestraneController* controller)
    : CardState(machine, controller, 0) {}

// Has a single step, so step_ is not read: one payment is posted and Done pops the state.
void EasyMoneyState::Step() {
  Await(GetController()->PostMoneyTransactionCommand(
      kPayEasyMoneyCard, Model()->GetNextActivePlayerIndex(), CurrentIndex(), 1000));
}

void EasyMoneyState::Done(Command*) { PopSelf(); }

GraffitiDisasterCardState::GraffitiDisasterCardState(StateMachine* machine,
                                                     KestraneController* controller)
    : CardState(machine, controller, 0) {}

// The charge is 50 per district owned, so 4 districts cost 200. With none, a feedback is posted
// instead of a payment of 0; Done pops in either case.
void GraffitiDisasterCardState::Step() {
  KestraneController* c = GetController();
  const int n = CurrentPlayer()->CountDistricts();
  if (n > 0) {
    Await(c->PostMoneyTransactionCommand(kPayGraffitiCard, CurrentIndex(), kBank, 50 * n));
  } else {
    Await(c->PostFeedbackCommand(kFeedbackNoDistrict));
  }
}

void GraffitiDisasterCardState::Done(Command*) { PopSelf(); }

ToxicWasteCardState::ToxicWasteCardState(StateMachine* machine, KestraneController* controller)
    : CardState(machine, controller, 0) {}

void ToxicWasteCardState::Step() {
  KestraneController* c = GetController();
  // Any step other than 0 means that the pushed jail state has returned and the card is over.
  if (step_ != 0) {
    PopSelf();
    return;
  }
  // Counts pieces over all the player's districts at 1000 each, so 2 plants cost 2000.
  int plants = 0;
  for (const District* district : CurrentPlayer()->GetDistricts()) {
    for (const Building* piece : district->GetBuildings()) {
      if (piece->GetType() == kSewagePlant) ++plants;
    }
  }
  if (plants >= 1) {
    Await(c->PostMoneyTransactionCommand(kPayToxicWasteCard, CurrentIndex(), kBank, 1000 * plants));
  } else {
    // Set before the feedback is posted, because Done uses it to tell the finished feedback (go to
    // jail) from the finished payment (pop).
    step_ = 1;
    Await(c->PostFeedbackCommand(kFeedbackNoSewageOwned));
  }
}

void ToxicWasteCardState::Done(Command*) {
  if (step_ == 1) {
    // The resume step merely has to differ from 0, so that Step pops the card instead of counting
    // the plants again.
    PushState(kGoToJailState, 2);
  } else {
    PopSelf();
  }
}

// =============================================================================
// [Districts] InheritanceCardState
// =============================================================================

namespace {
// Played in the order choose, select, give, pay. kInheritOver has no case of its own: the defaults
// of Step and Done both pop there.
enum InheritStep : int { kInheritChoose = 0, kInheritAfterTaxi = 2, kInheritSelect = 4,
                         kInheritGive = 6, kInheritPay = 8, kInheritOver = 9 };
}  // namespace

InheritanceCardState::InheritanceCardState(StateMachine* machine, KestraneController* controller)
    : CardState(machine, controller, kInheritChoose) {}

// With no unowned district, the card waits for a feedback at kInheritOver, where Done pops, and no
// district choice is posted.
void InheritanceCardState::OnEnter() {
  step_ = kInheritChoose;
  if (Model()->CountUnownedDistricts() == 0) {
    step_ = kInheritOver;
    Await(GetController()->PostFeedbackCommand(kFeedbackNoUnowned));
  }
}

// The district is selected first, handed over second and the 500 paid last. A declined choice goes
// to kInheritOver and so reaches neither the gift nor the payment.
void InheritanceCardState::Step() {
  KestraneController* c = GetController();
  switch (step_) {
    case kInheritChoose:
      Await(c->PostDistrictChoiceCommand(Model()->GetDistrictMask(4), kChooseInheritanceDistrict));
      break;
    case kInheritAfterTaxi:
      AfterTaxi(kInheritChoose);
      break;
    case kInheritSelect:
      Await(c->PostSetSelectedDistrictCommand(chosen_));
      break;
    case kInheritGive:
      Await(c->PostDistrictTransactionCommand(kDistrictGift, kBank, CurrentIndex(), chosen_[0]));
      break;
    case kInheritPay:
      Await(c->PostMoneyTransactionCommand(kPayInheritanceCard, CurrentIndex(), kBank, 500));
      break;
    default:
      PopSelf();
      break;
  }
}

void InheritanceCardState::Done(Command* command) {
  switch (step_) {
    case kInheritChoose: {
      // kTaxi matches neither test below, and must not: ReadChoice has already pushed the taxi
      // state with its own resume step, which a new step_ could upset.
      const CardChoice read = ReadChoice(command, &chosen_, kInheritAfterTaxi);
      if (read == CardChoice::kNothing) step_ = kInheritOver;
      if (read == CardChoice::kChosen) step_ = kInheritSelect;
      break;
    }
    case kInheritSelect:
      step_ = kInheritGive;
      break;
    case kInheritGive:
      step_ = kInheritPay;
      break;
    default:
      PopSelf();
      break;
  }
}

// =============================================================================
// [Districts] RailroadCardState
// =============================================================================

namespace {
enum RailStep : int { kRailChoose = 0, kRailAfterTaxi = 1, kRailSelect = 3, kRailLay = 5,
                      kRailOver = 6 };
}  // namespace

RailroadCardState::RailroadCardState(StateMachine* machine, KestraneController* controller)
    : CardState(machine, controller, kRailChoose) {}

// The supply of pieces is checked here and the supply of districts in Step. Running out of pieces
// shows a feedback first, while running out of districts pops at once.
void RailroadCardState::OnEnter() {
  step_ = kRailChoose;
  if (Model()->CountAvailableBuildings(kRailRoad) == 0) {
    step_ = kRailOver;
    Await(GetController()->PostFeedbackCommand(kFeedbackNoRailroad));
  }
}

void RailroadCardState::Step() {
  KestraneController* c = GetController();
  switch (step_) {
    case kRailChoose: {
      // Fetched anew for each asking, so a repeated choice offers the districts that qualify at
      // that moment.
      const uint32_t candidates = Model()->GetDistrictMask(0x10);
      if (candidates == 0) {
        PopSelf();  // a railroad on every district
      } else {
        Await(c->PostDistrictChoiceCommand(candidates, kChooseRailroadDistrict));
      }
      break;
    }
    case kRailAfterTaxi:
      AfterTaxi(kRailChoose);
      break;
    case kRailSelect:
      Await(c->PostSetSelectedDistrictCommand(chosen_));
      break;
    case kRailLay:
      Await(c->PostAddRailroadCommand(chosen_[0], true));
      break;
    default:
      PopSelf();
      break;
  }
}

// A taxi does not count as a decline, so a player who comes back without a ride can still decline
// once and be asked again.
void RailroadCardState::Done(Command* command) {
  switch (step_) {
    case kRailChoose: {
      const CardChoice read = ReadChoice(command, &chosen_, kRailAfterTaxi);
      if (read == CardChoice::kChosen) {
        step_ = kRailSelect;
      } else if (read == CardChoice::kNothing) {
        // Asked again once; declined twice, the card is spent.
        step_ = ++declined_ >= 2 ? kRailOver : kRailChoose;
      }
      break;
    }
    case kRailSelect:
      step_ = kRailLay;
      break;
    default:
      PopSelf();
      break;
  }
}

// =============================================================================
// [Districts] RepossessedCardState
// =============================================================================

namespace {
// Two routes meet at kRepoPay: choose, select and take for a player with districts, a feedback
// alone for one without. kRepoAwaitFeedback is handled in Done; Step has no case for it and would
// pop the card before the payment.
enum RepoStep : int { kRepoStart = 0, kRepoChoose = 1, kRepoAfterTaxi = 2, kRepoSelect = 4,
                      kRepoTake = 6, kRepoPay = 8, kRepoOver = 9, kRepoAwaitFeedback = 101 };
}  // namespace

RepossessedCardState::RepossessedCardState(StateMachine* machine, KestraneController* controller)
    : CardState(machine, controller, kRepoStart) {}

void RepossessedCardState::OnEnter() {
  step_ = kRepoStart;
  had_districts_ = false;
}

void RepossessedCardState::Step() {
  KestraneController* c = GetController();
  Player* player = CurrentPlayer();
  switch (step_) {
    case kRepoStart:
      if (player->CountDistricts() > 0) {
        // Noted before the bank takes the district. A player who owned just one has none left at
        // kRepoPay, so counting again there would turn the 1000 received into 1000 paid.
        had_districts_ = true;
        step_ = kRepoChoose;
      } else {
        step_ = kRepoAwaitFeedback;
        Await(c->PostFeedbackCommand(kFeedbackNoDistrict));
      }
      break;
    case kRepoChoose:
      Await(c->PostDistrictChoiceCommand(Model()->GetDistrictMask(1), kChooseRepossessedDistrict));
      break;
    case kRepoAfterTaxi:
      AfterTaxi(kRepoChoose);
      break;
    case kRepoSelect:
      Await(c->PostSetSelectedDistrictCommand(chosen_));
      break;
    case kRepoTake:
      Await(c->PostDistrictTransactionCommand(kDistrictRepossessed, player->GetIndex(), kBank,
                                              chosen_[0]));
      break;
    case kRepoPay:
      // The amount is the same both ways; the flag set at the start decides who pays.
      if (had_districts_) {
        Await(c->PostMoneyTransactionCommand(kPayRepossessedCard, kBank, player->GetIndex(), 1000));
      } else {
        Await(c->PostMoneyTransactionCommand(kPayRepossessedCard, player->GetIndex(), kBank, 1000));
      }
      break;
    default:
      PopSelf();
      break;
  }
}

void RepossessedCardState::Done(Command* command) {
  switch (step_) {
    case kRepoAwaitFeedback:
      step_ = kRepoPay;
      break;
    case kRepoChoose: {
      const CardChoice read = ReadChoice(command, &chosen_, kRepoAfterTaxi);
      if (read == CardChoice::kNothing) step_ = kRepoOver;
      if (read == CardChoice::kChosen) step_ = kRepoSelect;
      break;
    }
    case kRepoSelect:
      step_ = kRepoTake;
      break;
    case kRepoTake:
      step_ = kRepoPay;
      break;
    default:
      PopSelf();
      break;
  }
}

// =============================================================================
// [Districts] StealCardState
// =============================================================================

namespace {
// kStealAwaitFeedback has no case in Done, whose default pops, so the message that there is
// nothing to steal ends the card.
enum StealStep : int { kStealChoose = 2, kStealAfterTaxi = 3, kStealSelect = 5, kStealTake = 7,
                       kStealOver = 8, kStealAwaitFeedback = 101 };
}  // namespace

StealCardState::StealCardState(StateMachine* machine, KestraneController* controller)
    : CardState(machine, controller, kStealChoose) {}

void StealCardState::Step() {
  KestraneController* c = GetController();
  GameModel* model = Model();
  switch (step_) {
    case kStealChoose: {
      const uint32_t candidates = model->GetDistrictMask(0x100);
      if (candidates == 0) {
        step_ = kStealAwaitFeedback;
        Await(c->PostFeedbackCommand(kFeedbackNoSteal));
      } else {
        Await(c->PostDistrictChoiceCommand(candidates, kChooseStealDistrict));
      }
      break;
    }
    case kStealAfterTaxi:
      AfterTaxi(kStealChoose);
      break;
    case kStealSelect:
      Await(c->PostSetSelectedDistrictCommand(chosen_));
      break;
    case kStealTake: {
      const District* district = model->GetDistrictById(chosen_[0]);
      const Player* owner = district->GetOwner();
      // The owner is read when the theft is carried out, not when the district was chosen. If the
      // district has no owner by then, or already belongs to the player, there is nobody to take
      // it from and the card ends without a transaction.
      if (owner == nullptr || owner == CurrentPlayer()) {
        step_ = kStealOver;
      } else {
        Await(c->PostDistrictTransactionCommand(kDistrictTheft, owner->GetIndex(), CurrentIndex(),
                                                chosen_[0]));
      }
      break;
    }
    default:
      PopSelf();
      break;
  }
}

void StealCardState::Done(Command* command) {
  switch (step_) {
    case kStealChoose: {
      const CardChoice read = ReadChoice(command, &chosen_, kStealAfterTaxi);
      if (read == CardChoice::kChosen) {
        step_ = kStealSelect;
      } else if (read == CardChoice::kNothing) {
        // The first decline makes the count 1 and asks again; the second makes it 2 and ends the
        // card. The count is a member, so a taxi visit in between does not reset it.
        step_ = ++declined_ >= 2 ? kStealOver : kStealChoose;
      }
      break;
    }
    case kStealSelect:
      step_ = kStealTake;
      break;
    default:
      PopSelf();
      break;
  }
}

// =============================================================================
// [Districts] FreeBuildCardState
// =============================================================================

namespace {
// The two waiting steps differ in what Done makes of them: kFreeAwaitNoDistrict goes on to the
// payment of 500, kFreeAwaitEnd falls to the default and finishes.
enum FreeBuildStep : int {
  kFreeStart = 0,
  kFreeChoose = 1,
  kFreeAfterTaxi = 2,
  kFreeSelect = 6,
  kFreeBuild = 8,
  kFreeCarryOut = 10,
  kFreeNoDistrictPay = 14,
  kFreeAwaitNoDistrict = 101,
  kFreeAwaitEnd = 102,  // a feedback that ends the card
};
}  // namespace

FreeBuildCardState::FreeBuildCardState(StateMachine* machine, KestraneController* controller)
    : CardState(machine, controller, kFreeStart) {}

// Empties the transaction cart before popping, so that a piece picked for this card is not left at
// the front for a later state to carry out.
void FreeBuildCardState::Finish() {
  Model()->GetTransactionCart().Clear();
  PopSelf();
}

void FreeBuildCardState::Step() {
  KestraneController* c = GetController();
  GameModel* model = Model();
  Player* player = CurrentPlayer();
  switch (step_) {
    case kFreeStart:
      // The order of the tests matters: a player without districts gets the 500 even when no
      // residential piece is left. After that come the supply of pieces and the room on the
      // player's unmortgaged districts, each with its own feedback.
      if (player->CountDistricts() == 0) {
        step_ = kFreeAwaitNoDistrict;
        Await(c->PostFeedbackCommand(kFeedbackNoDistrict));
      } else if (model->CountAvailableBuildings(kResidential) > 0) {
        // Worked out once and kept for every later asking, including the one after a taxi without
        // a ride or an abandoned building choice.
        candidates_ = BuildableDistrictMask(model, kResidential, GetUnmortgagedDistricts(player));
        if (candidates_ != 0) {
          step_ = kFreeChoose;
        } else {
          step_ = kFreeAwaitEnd;
          Await(c->PostFeedbackCommand(kFeedbackNoRoomMyDistricts));
        }
      } else {
        step_ = kFreeAwaitEnd;
        Await(c->PostFeedbackCommand(kFeedbackNoResidential));
      }
      break;
    case kFreeChoose:
      Await(c->PostDistrictChoiceCommand(candidates_, kChooseFreeBuildDistrict));
      break;
    case kFreeAfterTaxi:
      AfterTaxi(kFreeChoose);
      break;
    case kFreeSelect:
      Await(c->PostSetSelectedDistrictCommand(chosen_));
      break;
    case kFreeBuild:
      if (model->CountAvailableBuildings(kResidential) == 0) {
        Finish();  // the last residential piece went meanwhile
      } else {
        // Building types travel as a bit mask, 1 << type, here with the residential bit alone. The
        // piece picked comes back through the cart, which kFreeCarryOut reads.
        Await(c->PostBuildingChoiceCommand(1u << kResidential, kBuildFree));
      }
      break;
    case kFreeCarryOut: {
      // An empty cart ends the card. A merge item names the piece to give up as well as the new
      // one, so it becomes a swap; any other kind is a plain addition to the selected district.
      const TransactionCartItem* item = model->GetTransactionCart().Front();
      District* district = GetSelectedDistrict(model);
      if (item == nullptr) {
        Finish();
      } else if (item->kind == kCartMerge) {
        Await(c->PostSwapBuildingCommand(item->replaced_piece, item->piece, district));
      } else {
        Await(c->PostAddBuildingCommand(item->piece, district));
      }
      break;
    }
    case kFreeNoDistrictPay:
      Await(c->PostMoneyTransactionCommand(kPayFreeBuildCard, kBank, player->GetIndex(), 500));
      break;
    default:
      Finish();
      break;
  }
}

void FreeBuildCardState::Done(Command* command) {
  switch (step_) {
    case kFreeAwaitNoDistrict:
      step_ = kFreeNoDistrictPay;
      break;
    case kFreeChoose: {
      const CardChoice read = ReadChoice(command, &chosen_, kFreeAfterTaxi);
      // One decline is final here, unlike the railroad and steal cards, which ask a second time.
      if (read == CardChoice::kNothing) Finish();
      if (read == CardChoice::kChosen) step_ = kFreeSelect;
      break;
    }
    case kFreeSelect:
      step_ = kFreeBuild;
      break;
    case kFreeBuild:
      // A choice still open when its command finishes was left without a pick. The player returns
      // to the district choice, until the count reaches kMaxAbandonedChoices and the card ends
      // instead of asking forever.
      if (static_cast<BuildingChoiceCommand*>(command)->IsOpen()) {
        if (++abandoned_choices_ >= kMaxAbandonedChoices) {
          Finish();
        } else {
          step_ = kFreeChoose;
        }
      } else {
        step_ = kFreeCarryOut;
      }
      break;
    default:  // built, paid, or a feedback that ends the card
      Finish();
      break;
  }
}

// =============================================================================
// [Bonus and hazard] PlanningPermissionCardState
// =============================================================================

namespace {
// Placing and destroying share the choose and select steps. Placing then runs through
// kPlanCardPlace and kPlanCardCarryOut, destroying through kPlanCardRemoveBonus, and both end at
// kPlanCardOver, where Step pops.
enum PlanCardStep : int {
  kPlanCardChoose = 1,
  kPlanCardAfterTaxi = 2,
  kPlanCardSelect = 5,
  kPlanCardPlace = 7,
  kPlanCardCarryOut = 9,
  kPlanCardRemoveBonus = 11,
  kPlanCardOver = 13,
  kPlanCardAwaitFeedback = 101,
};

}  // namespace

PlanningPermissionCardState::PlanningPermissionCardState(StateMachine* machine,
                                                         KestraneController* controller)
    : CardState(machine, controller, 0) {}

// Counts the supply at each call, so a type whose last piece has gone drops out of the mask. For
// the earthquake the result is 0 as long as it is set to destroy a bonus.
uint32_t PlanningPermissionCardState::HazardTypes() const {
  const GameModel* model = Model();
  uint32_t types = 0;
  switch (CardType()) {
    case kCardOvercrowding:
      if (model->CountAvailableBuildings(kPrison) > 0) types = 1u << kPrison;
      break;
    case kCardSewage:
      if (model->CountAvailableBuildings(kSewagePlant) > 0) types = 1u << kSewagePlant;
      break;
    case kCardEarthquake:
      if (placing_) {
        // Relies on the hazard types being numbered in one run from kPowerStation to kRubbishDump;
        // a type added outside it would not be offered. If types 3 and 5 were in stock, the mask
        // would be 8 + 32 = 40.
        for (int type = kPowerStation; type <= kRubbishDump; ++type) {
          if (model->CountAvailableBuildings(type) > 0) types |= 1u << type;
        }
      }
      break;
    default:
      break;
  }
  return types;
}

// Both members are set before the command is posted, because Done reads them when the feedback
// finishes: it then calls Evaluate or pops the card.
void PlanningPermissionCardState::PostFeedback(int id, bool then_evaluate) {
  evaluate_after_feedback_ = then_evaluate;
  step_ = kPlanCardAwaitFeedback;
  Await(GetController()->PostFeedbackCommand(id));
}

void PlanningPermissionCardState::OnEnter() {
  chosen_.clear();
  placing_ = true;
  bonus_piece_ = -1;
  step_ = 0;
  GameModel* model = Model();
  // Placing needs a district with neither mark, so when the two masks together cover all districts
  // there is nowhere left to build.
  const bool board_full =
      (model->GetDistrictMask(0x20) | model->GetDistrictMask(0x40)) == kAllDistrictsMask;
  switch (CardType()) {
    case kCardOvercrowding:
      if (board_full) {
        PostFeedback(kFeedbackNoPrison, false);
      } else {
        Evaluate();
      }
      break;
    case kCardSewage:
      if (board_full) {
        PostFeedback(kFeedbackNoSewage, false);
      } else {
        Evaluate();
      }
      break;
    case kCardEarthquake: {
      placing_ = false;
      // A district must be in both masks: with districts 1, 2 and 5 in the first and 2 and 7 in
      // the second, 2 alone remains.
      const uint32_t opponents_bonus = model->GetDistrictMask(2) & model->GetDistrictMask(0x20);
      if (opponents_bonus == 0) {
        // No bonus to destroy: the earthquake places a hazard instead.
        placing_ = true;
        // placing_ has to be true before this, as Evaluate builds its candidates from it once the
        // feedback is done. If the board is full as well, Evaluate finds no candidate and posts a
        // second feedback, which ends the card.
        PostFeedback(kFeedbackNoOpponentsBonus, true);
      } else if (board_full) {
        PostFeedback(kFeedbackNoHazard, false);
      } else {
        Evaluate();
      }
      break;
    }
    default:
      Evaluate();
      break;
  }
}

// Sets the choose step first; PostFeedback replaces it with the waiting step when no candidate is
// left. For placing, the districts are filtered twice, by their marks and then by room for a type
// still in stock, so the two failures get different messages.
void PlanningPermissionCardState::Evaluate() {
  GameModel* model = Model();
  step_ = kPlanCardChoose;
  if (placing_) {
    candidates_ = kAllDistrictsMask & ~(model->GetDistrictMask(0x20) | model->GetDistrictMask(0x40));
  } else {
    candidates_ = model->GetDistrictMask(2) & model->GetDistrictMask(0x20);
  }
  if (candidates_ == 0) {
    PostFeedback(kFeedbackNoDistrict, false);
    return;
  }
  if (placing_) {
    candidates_ = BuildableDistrictMaskForTypes(model, candidates_, HazardTypes());
    if (candidates_ == 0) PostFeedback(kFeedbackNoRoom, false);
  }
}

void PlanningPermissionCardState::Step() {
  KestraneController* c = GetController();
  GameModel* model = Model();
  const bool earthquake = CardType() == kCardEarthquake;
  switch (step_) {
    case 0:
    case kPlanCardChoose:
      step_ = kPlanCardChoose;
      Await(c->PostDistrictChoiceCommand(
          candidates_, earthquake ? kChooseEarthquakeDistrict : kChoosePlanningPermissionDistrict));
      break;
    case kPlanCardAfterTaxi:
      AfterTaxi(kPlanCardChoose);
      break;
    case kPlanCardSelect:
      Await(c->PostSetSelectedDistrictCommand(chosen_));
      break;
    case kPlanCardPlace:
      // The types are worked out again here, since the supply may have changed since Evaluate
      // filtered the districts.
      Await(c->PostBuildingChoiceCommand(HazardTypes(),
                                         earthquake ? kBuildEarthquake : kBuildHazardCard));
      break;
    case kPlanCardCarryOut: {
      const TransactionCartItem* item = model->GetTransactionCart().Front();
      if (item == nullptr) {
        step_ = kPlanCardOver;
      } else {
        Await(c->PostAddBuildingCommand(item->piece, nullptr));
      }
      break;
    }
    case kPlanCardRemoveBonus:
      Await(c->PostRemoveBuildingCommand(bonus_piece_));
      break;
    default:
      PopSelf();
      break;
  }
}

void PlanningPermissionCardState::Done(Command* command) {
  GameModel* model = Model();
  switch (step_) {
    case kPlanCardAwaitFeedback:
      if (evaluate_after_feedback_) {
        // Cleared before Evaluate runs, because a feedback posted from there has to end the card,
        // not evaluate once more.
        evaluate_after_feedback_ = false;
        Evaluate();
      } else {
        PopSelf();
      }
      break;
    case kPlanCardChoose: {
      const CardChoice read = ReadChoice(command, &chosen_, kPlanCardAfterTaxi);
      if (read == CardChoice::kNothing) step_ = kPlanCardOver;
      if (read == CardChoice::kChosen) step_ = kPlanCardSelect;
      break;
    }
    case kPlanCardSelect:
      if (placing_) {
        step_ = kPlanCardPlace;
      } else {
        // The removal command takes a piece id, so the bonus is looked up now and its id kept for
        // the next Step. A district without a bonus ends the card with nothing removed.
        const District* district = model->GetDistrictById(chosen_[0]);
        const Building* bonus = district ? district->GetBonusBuilding() : nullptr;
        if (bonus == nullptr) {
          step_ = kPlanCardOver;
        } else {
          bonus_piece_ = bonus->GetId();
          step_ = kPlanCardRemoveBonus;
        }
      }
      break;
    case kPlanCardPlace:
      if (static_cast<BuildingChoiceCommand*>(command)->IsOpen()) {
        // An abandoned building choice leads back to the district choice with the candidates
        // already worked out, until the limit ends the card.
        step_ = ++abandoned_choices_ >= kMaxAbandonedChoices ? kPlanCardOver : kPlanCardChoose;
      } else {
        step_ = kPlanCardCarryOut;
      }
      break;
    case kPlanCardCarryOut:
      // Step looks at the front item without taking it out, so it is removed here, once the
      // building command has finished.
      model->GetTransactionCart().PopFront();
      step_ = kPlanCardOver;
      break;
    // A finished removal lands here. The state is not popped in Done; the next Step does it at
    // kPlanCardOver.
    default:
      step_ = kPlanCardOver;
      break;
  }
}
