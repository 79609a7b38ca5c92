/*
 * Resolves what happens when a player lands: LandingState shows the landing, pays any wage and
 * pushes the state for the space. In each state, Step reads step_ and moves it on, pushes another
 * state, pops itself, or posts a command through Await; when that command finishes, Done receives
 * it and picks what follows. Where Done casts the command it goes by step_, so the step must match
 * what was posted. The second argument of PushState is the step at which the pusher resumes.
 * States also pass results through the model, such as the selected spaces and the auction
 * district.
 */
#include "game/rules/landing_states.h"

#include "game/rules/board_tables.h"
#include "game/rules/building.h"
#include "game/rules/card.h"
#include "game/rules/debug_log.h"
#include "game/rules/district.h"
#include "game/rules/district_queries.h"
#include "game/rules/game_model.h"
#include "game/rules/game_state_ids.h"
#include "game/rules/kestrane_controller.h"
#include "game/rules/model_commands.h"
#include "game/rules/player.h"
#include "gen_src/PlayerData.pb.h"

namespace {


}  // namespace

// Gives the state that resolves a space type. -1 means the space has none, and LandingState then
// finishes without pushing one.
int SpaceStateNumber(int space_type) {
  switch (space_type) {
    case kSpaceDistrict: return kOnDistrictState;
    case kSpacePlanningPermission: return kOnPlanningPermissionState;
    case kSpaceChance: return kOnChanceState;
    case kSpaceGoToJail: return kGoToJailState;
    case kSpaceAuction: return kOnAuctionState;
    case kSpaceGo: return kOnGoState;
    case kSpaceIndustryTax: return kOnIndustryTaxState;
    case kSpaceJail: return kOnJailState;
    case kSpaceFreeParking: return kOnFreeParkingState;
    default: return -1;
  }
}

// Several types share a state, and an auction or go-to-jail card runs the very state its space
// does. A type without a case gives -1, and OnChanceState then ends without pushing anything.
int CardStateNumber(int card_type) {
  switch (card_type) {
    case kCardTaxi: return kTaxiCardState;
    case kCardTaxDodge: return kTaxDodgeCardState;
    case kCardGetOutOfJail: return kJailExitCardState;
    case kCardAuction: return kOnAuctionState;
    case kCardOvercrowding: return kPlanningPermissionCardState;
    case kCardRailroad: return kRailroadCardState;
    case kCardFreeBuild: return kFreeBuildCardState;
    case kCardSewage: return kPlanningPermissionCardState;
    case kCardMiddleton:
    case kCardDiamondHills:
    case kCardGo: return kAdvanceToState;
    case kCardGoToJail: return kGoToJailState;
    case kCardGoBack: return kBack3SpacesCardState;
    case kCardEarthquake: return kPlanningPermissionCardState;
    case kCardGraffiti: return kGraffitiDisasterCardState;
    case kCardToxicWaste: return kToxicWasteCardState;
    case kCardCongestion: return kAdvanceToState;
    case kCardInheritance: return kInheritanceCardState;
    case kCardRepossessed: return kRepossessedCardState;
    case kCardEasyMoney: return kEasyMoneyState;
    case kCardBudgetDay: return kBudgetDayCardState;
    case kCardSteal: return kStealCardState;
    default: return -1;
  }
}

// =============================================================================
// [Landing] LandingState
// =============================================================================

namespace {
// The values do not follow the order of play: a landing runs 2 (show), 1 (wage), 3 (space), 4
// (over).
enum LandingStep : int { kLandShow = 2, kLandWage = 1, kLandSpace = 3, kLandOver = 4 };
}  // namespace

LandingState::LandingState(StateMachine* machine, KestraneController* controller)
    : RuleState(machine, controller, kLandShow) {}

void LandingState::Step() {
  Player* player = CurrentPlayer();
  switch (step_) {
    case kLandShow:
      Await(GetController()->PostLandingCommand(Model()->GetSpaceType(BoardPosition())));
      break;
    case kLandWage:
      // The wage is settled before the space: WageState runs to its end and only then does this
      // state resume at kLandSpace, so the money is paid before any rent or tax falls due.
      if (player->GetWageOnLanding()) {
        PushState(kWageState, kLandSpace);
      } else {
        step_ = kLandSpace;
      }
      break;
    case kLandSpace: {
      // A stop on Go on the way to the move's end resolves nothing but the wage.
      const int number = SpaceStateNumber(Model()->GetSpaceType(BoardPosition()));
      // With a move target of 3, a stop at 0 fails this test and the landing ends after the wage;
      // a landing at 3 passes it and pushes the space's state.
      if (BoardPosition() == player->GetMoveTarget() && number >= 0) {
        PushState(number, kLandOver);
      } else {
        step_ = kLandOver;
      }
      break;
    }
    default:
      PopSelf();
      break;
  }
}

void LandingState::Done(Command*) { step_ = kLandWage; }

// =============================================================================
// [Landing] WageState
// =============================================================================

WageState::WageState(StateMachine* machine, KestraneController* controller)
    : RuleState(machine, controller, 2) {}

// Two commands in turn: step 2 posts the wage collection, its Done moves to step 1, which posts
// the payment, and the payment's Done pops the state.
void WageState::Step() {
  Player* player = CurrentPlayer();
  if (step_ == 2) {
    Await(GetController()->PostCollectWageCommand());
  } else if (step_ == 1) {
    // The bank pays 2000 plus 1000 for each stadium: with 2 stadiums, 2000 + 1000 * 2 = 4000.
    Await(GetController()->PostMoneyTransactionCommand(kPayWage, kBank, player->GetIndex(),
                                                       2000 + 1000 * player->CountStadiums()));
  }
}

void WageState::Done(Command*) {
  if (step_ == 2) {
    step_ = 1;
  } else {
    PopSelf();
  }
}

// =============================================================================
// [Landing] TaxiState
// =============================================================================

namespace {
enum TaxiStep : int { kTaxiChoose = 0, kTaxiSelect = 2, kTaxiReturnCard = 4, kTaxiOver = 6 };
}  // namespace

TaxiState::TaxiState(StateMachine* machine, KestraneController* controller)
    : RuleState(machine, controller, kTaxiChoose) {}

void TaxiState::OnEnter() {
  chosen_.clear();
  step_ = kTaxiChoose;
}

void TaxiState::Step() {
  KestraneController* c = GetController();
  Player* player = CurrentPlayer();
  const Card* card = player->FindCard(kCardTaxi);
  switch (step_) {
    case kTaxiChoose: {
      if (card == nullptr) {
        // No card to pay the ride with: no ride.
        step_ = kTaxiOver;
        break;
      }
      std::vector<int> positions;
      // Offers the five spaces from two behind to two ahead. Adding 40 before the remainder keeps
      // it from going negative: at position 1, offset -2 gives (1 - 2 + 40) % 40 = 39; at position
      // 39, offset 2 gives 81 % 40 = 1. The player's own space is in the list, but Done refuses
      // it.
      for (int offset = -2; offset <= 2; ++offset) {
        positions.push_back((BoardPosition() + offset + 40) % 40);
      }
      uint32_t low = 0;
      uint32_t high = 0;
      SpaceChoiceCommand::MakeCandidateMasks(positions, &low, &high);
      Await(c->PostSpaceChoiceCommand(low, high, 0));
      break;
    }
    case kTaxiSelect:
      Await(c->PostSetSelectedSpaceCommand(chosen_));
      break;
    case kTaxiReturnCard:
      // The destination is already selected by now, so a card that has gone missing only skips the
      // return; the ride still stands.
      if (card == nullptr) {
        step_ = kTaxiOver;
      } else {
        Await(c->PostCardTransactionCommand(0, player->GetIndex(), kBank, card->GetId()));
      }
      break;
    default:
      PopSelf();
      break;
  }
}

void TaxiState::Done(Command* command) {
  switch (step_) {
    case kTaxiChoose: {
      auto* choice = static_cast<SpaceChoiceCommand*>(command);
      const std::vector<int>& chosen = choice->GetChosen();
      // The answer is checked again here: a cancelled, empty or unoffered choice, or the player's
      // own space, ends the state without posting a selection. States that offer the taxi again
      // look at the selected spaces to learn whether a ride took place. Only the first chosen
      // space counts.
      if (choice->GetCancelled() || chosen.empty() || !choice->IsCandidate(chosen.front()) ||
          chosen.front() == BoardPosition()) {
        step_ = kTaxiOver;
      } else {
        chosen_ = {chosen.front()};
        step_ = kTaxiSelect;
      }
      break;
    }
    case kTaxiSelect:
      step_ = kTaxiReturnCard;
      break;
    default:
      step_ = kTaxiOver;
      break;
  }
}

// =============================================================================
// [Spaces] OnGoState, GoToJailState, OnJailState, OnFreeParkingState
// =============================================================================

OnGoState::OnGoState(StateMachine* machine, KestraneController* controller)
    : RuleState(machine, controller, 0) {}

// Any step but 0 pops, so coming back from TaxiState at step 2 ends the space even when no ride
// was taken; the offer is not made twice.
void OnGoState::Step() {
  if (step_ == 0) {
    Await(GetController()->PostTaxiCommand(kTaxiOnGo));
  } else {
    PopSelf();
  }
}

void OnGoState::Done(Command* command) {
  if (TaxiTaken(static_cast<TaxiCommand*>(command)->GetTaken())) {
    PushState(kTaxiState, 2);
  } else {
    PopSelf();
  }
}

namespace {
enum GoToJailStep : int { kToJailOffer = 0, kToJailEnter = 2, kToJailMove = 3, kToJailTaxi = 6,
                          kToJailOver = 7 };
}  // namespace

GoToJailState::GoToJailState(StateMachine* machine, KestraneController* controller)
    : RuleState(machine, controller, kToJailOffer) {}

// kToJailMove has no case here: Done posts that move itself, and Step has nothing to do until it
// finishes.
void GoToJailState::Step() {
  KestraneController* c = GetController();
  switch (step_) {
    case kToJailOffer:
      Await(c->PostTaxiCommand(kTaxiOnGoToJail));
      break;
    case kToJailTaxi:
      if (Model()->GetSelectedSpaces().empty()) {
        step_ = kToJailOffer;
      } else {
        PopSelf();  // escaped by taxi
      }
      break;
    case kToJailEnter:
      Await(c->PostJailCommand(kJailEnter));
      break;
    case kToJailOver:
      PopSelf();
      break;
    default:
      break;
  }
}

void GoToJailState::Done(Command* command) {
  switch (step_) {
    case kToJailOffer:
      if (TaxiTaken(static_cast<TaxiCommand*>(command)->GetTaken())) {
        PushState(kTaxiState, kToJailTaxi);
      } else {
        step_ = kToJailEnter;
      }
      break;
    case kToJailEnter:
      // The jail record is written first, then the move to position 10 is posted from here. step_
      // changes along with it so that the next Done is read as the end of the move and not as
      // another jail entry.
      step_ = kToJailMove;
      Await(GetController()->PostMoveCommand(kMoveToJail, 10, -1, kMoveFlagFirstLeg));
      break;
    case kToJailMove:
      step_ = kToJailOver;
      break;
    default:
      break;
  }
}

OnJailState::OnJailState(StateMachine* machine, KestraneController* controller)
    : RuleState(machine, controller, 0) {}

void OnJailState::Step() {
  if (step_ == 0) {
    Await(GetController()->PostJailCommand(kJailVisit));
  } else {
    PopSelf();
  }
}

// JailCommand carries the taxi answer itself, so a visit posts no TaxiCommand. As on Go, the state
// resumes at 2 and pops with or without a ride.
void OnJailState::Done(Command* command) {
  if (TaxiTaken(static_cast<JailCommand*>(command)->GetTaxiTaken())) {
    PushState(kTaxiState, 2);
  } else {
    PopSelf();
  }
}

OnFreeParkingState::OnFreeParkingState(StateMachine* machine, KestraneController* controller)
    : RuleState(machine, controller, 0) {}

void OnFreeParkingState::Step() {
  KestraneController* c = GetController();
  switch (step_) {
    case 0:
      Await(c->PostTaxiCommand(kTaxiOnFreeParking));
      break;
    case 2: {
      const Card* dodge = Model()->GetCardById(kCardRentDodge);
      Await(c->PostCardTransactionCommand(0, dodge->GetHolder(), CurrentIndex(), dodge->GetId()));
      break;
    }
    case 4:
      if (Model()->GetSelectedSpaces().empty()) {
        step_ = 0;
      } else {
        PopSelf();
      }
      break;
    default:
      PopSelf();
      break;
  }
}

// Step 0 is the one that waits for a TaxiCommand, so the cast belongs there alone. Refusing the
// taxi leads to the card transfer, whose Done ends the state.
void OnFreeParkingState::Done(Command* command) {
  if (step_ == 0) {
    if (TaxiTaken(static_cast<TaxiCommand*>(command)->GetTaken())) {
      PushState(kTaxiState, 4);
    } else {
      step_ = 2;
    }
  } else {
    PopSelf();
  }
}

// =============================================================================
// [Spaces] OnIndustryTaxState
// =============================================================================

namespace {
enum TaxStep : int { kTaxAsk = 1, kTaxPayIt = 2, kTaxDodge = 3, kTaxAfterTaxi = 4, kTaxOver = 5 };
}  // namespace

OnIndustryTaxState::OnIndustryTaxState(StateMachine* machine, KestraneController* controller)
    : RuleState(machine, controller, kTaxAsk) {}

void OnIndustryTaxState::Step() {
  KestraneController* c = GetController();
  Player* player = CurrentPlayer();
  switch (step_) {
    case kTaxAsk: {
      // The answers on offer are combined as bits: paying is there from the start, and the dodge
      // is added only with both a card and an industrial piece.
      int offered = kTaxPay;
      // Without an industrial piece there is no tax to dodge: the card stays
      // in hand.
      if (player->FindCard(kCardTaxDodge) != nullptr && player->CountIndustrialBuildings() > 0) {
        offered |= kTaxDodgeCard;
      }
      Await(c->PostIndustryTaxCommand(offered));
      break;
    }
    case kTaxPayIt:
      // The question is put even to a player with no industrial piece; this check then ends the
      // state with no payment posted. The amount passed is the flat kIndustryTax, not multiplied
      // by the number of pieces.
      if (player->CountIndustrialBuildings() < 1) {
        step_ = kTaxOver;
      } else {
        Await(c->PostMoneyTransactionCommand(kPayIndustryTax, player->GetIndex(), kBank, kIndustryTax));
      }
      break;
    case kTaxDodge: {
      const Card* card = player->FindCard(kCardTaxDodge);
      if (card == nullptr) {
        step_ = kTaxPayIt;
      } else {
        Await(c->PostCardTransactionCommand(0, player->GetIndex(), kBank, card->GetId()));
      }
      break;
    }
    case kTaxAfterTaxi:
      if (Model()->GetSelectedSpaces().empty()) {
        step_ = kTaxAsk;
      } else {
        PopSelf();
      }
      break;
    default:
      PopSelf();
      break;
  }
}

void OnIndustryTaxState::Done(Command* command) {
  // Both the payment and the returned dodge card end the state here, so a dodge costs the card and
  // no money.
  if (step_ != kTaxAsk) {
    step_ = kTaxOver;
    return;
  }
  const int result = static_cast<IndustryTaxCommand*>(command)->GetResult();
  if (result == kTaxDodgeCard) {
    step_ = kTaxDodge;
  } else if (result == kTaxTaxi && TaxiTaken(true)) {
    PushState(kTaxiState, kTaxAfterTaxi);
  } else {
    step_ = kTaxPayIt;
  }
}

// =============================================================================
// [Spaces] OnDistrictState
// =============================================================================

namespace {
// Step has no case for the values from 101 up: they tell Done which command it has been given.
// Running Step in one of them would reach the default and pop the state, so they may be held only
// while a command is awaited.
enum DistrictStep : int {
  kOnDistrictAsk = 1,
  kOnDistrictBuy = 2,
  kOnDistrictPayPrice = 3,
  kOnDistrictRent = 4,
  kOnDistrictDodge = 5,
  kOnDistrictAfterTaxi = 6,
  kOnDistrictAfterDeal = 7,
  kOnDistrictOver = 8,
  kOnDistrictAfterAuction = 10,
  kOnDistrictAwaitBuy = 101,
  kOnDistrictAwaitRent = 102,
  kOnDistrictAwaitFeedback = 103,
};
}  // namespace

OnDistrictState::OnDistrictState(StateMachine* machine, KestraneController* controller)
    : RuleState(machine, controller, kOnDistrictAsk) {}

void OnDistrictState::OnExit() { step_ = kOnDistrictAsk; }

void OnDistrictState::Step() {
  KestraneController* c = GetController();
  GameModel* model = Model();
  Player* player = CurrentPlayer();
  District* district = model->GetDistrictAtPosition(BoardPosition());
  // Step leaves before posting anything when the position holds no district, and Done relies on
  // that: it looks the district up again without a null check. The position must therefore stay
  // put while a command is awaited.
  if (district == nullptr) {
    PopSelf();
    return;
  }
  const Player* owner = district->GetOwner();
  switch (step_) {
    case kOnDistrictAsk:
      if (owner == nullptr) {
        step_ = kOnDistrictAwaitBuy;
        Await(c->PostBuyChoiceCommand());
      } else if (owner == player) {
        PopSelf();
      } else if (district->IsMortgaged()) {
        step_ = kOnDistrictAwaitFeedback;
        Await(c->PostFeedbackCommand(kFeedbackNoRentMortgaged));
      } else {
        int offered = kRentPay | kRentDeal;
        if (player->FindCard(kCardRentDodge) != nullptr) offered |= kRentDodgeCard;
        step_ = kOnDistrictAwaitRent;
        Await(c->PostRentChoiceCommand(offered));
      }
      break;
    // The district changes hands first and the price follows as a second command: Done moves from
    // this step to kOnDistrictPayPrice, and the payment's Done ends the state.
    case kOnDistrictBuy:
      Await(c->PostDistrictTransactionCommand(kDistrictPurchase, kBank, player->GetIndex(),
                                              district->GetId()));
      break;
    case kOnDistrictPayPrice:
      Await(c->PostMoneyTransactionCommand(kPayPrice, player->GetIndex(), kBank,
                                           district->GetPrice()));
      break;
    case kOnDistrictRent:
      // Done also comes here when the district found an owner during the buy question, so the
      // owner may be the player; no rent is then posted.
      if (owner == nullptr || owner == player) {
        step_ = kOnDistrictOver;
      } else {
        Await(c->PostMoneyTransactionCommand(kPayRent, player->GetIndex(), owner->GetIndex(),
                                             district->GetRent(true, true)));
      }
      break;
    case kOnDistrictDodge: {
      const Card* card = player->FindCard(kCardRentDodge);
      if (card == nullptr) {
        step_ = kOnDistrictRent;
      } else {
        Await(c->PostCardTransactionCommand(0, player->GetIndex(), kBank, card->GetId()));
      }
      break;
    }
    case kOnDistrictAfterTaxi:
      if (model->GetSelectedSpaces().empty()) {
        step_ = kOnDistrictAsk;
      } else {
        PopSelf();
      }
      break;
    case kOnDistrictAfterDeal:
      // Done set this amount before pushing the deal. It is cleared whether or not the deal went
      // through, so no old rent stays in the model; without a settlement the state starts again
      // from its first question.
      model->SetRentDue(0);
      if (player->GetDealFlag()) {
        PopSelf();  // the deal settled the rent
      } else {
        step_ = kOnDistrictAsk;
      }
      break;
    case kOnDistrictAfterAuction:
      // An auction district still set counts as a sale, and -1 as none. An unsold district goes
      // back to the buy question, so the counter is what keeps a player who sends it to auction
      // each time from looping for ever: at kMaxUnsoldAuctions the state ends instead.
      if (model->GetAuctionDistrict() != -1) {
        step_ = kOnDistrictOver;
      } else if (++unsold_auctions_ >= kMaxUnsoldAuctions) {
        Log(kLogTrace, "District %d stays unsold after %d auctions", district->GetId(),
            unsold_auctions_);
        step_ = kOnDistrictOver;
      } else {
        step_ = kOnDistrictAsk;
      }
      break;
    default:
      PopSelf();
      break;
  }
}

void OnDistrictState::Done(Command* command) {
  GameModel* model = Model();
  District* district = model->GetDistrictAtPosition(BoardPosition());
  switch (step_) {
    case kOnDistrictAwaitBuy: {
      const int result = static_cast<BuyChoiceCommand*>(command)->GetResult();
      if (result == kBuyTakeTaxi && TaxiTaken(true)) {
        PushState(kTaxiState, kOnDistrictAfterTaxi);
      } else if (district->GetOwner() != nullptr) {
        // The district gained an owner while the question was open, so neither purchase nor
        // auction may follow. The rent step sorts it out: rent to another owner, nothing if it is
        // the player.
        step_ = kOnDistrictRent;
      } else if (result == kBuyDistrict) {
        step_ = kOnDistrictBuy;
      } else if (result == kBuySendToAuction) {
        model->SetAuctionDistrict(district->GetId());
        PushState(kAuctionState, kOnDistrictAfterAuction);
      } else {
        // An answer that fits no branch, including a taxi that TaxiTaken turned down, asks again
        // rather than passing the district by.
        step_ = kOnDistrictAsk;
      }
      break;
    }
    case kOnDistrictAwaitRent: {
      const int result = static_cast<RentChoiceCommand*>(command)->GetResult();
      if (result == kRentDeal) {
        model->SetRentDue(district->GetRent(true, true));
        PushState(kDealState, kOnDistrictAfterDeal);
      } else if (result == kRentDodgeCard) {
        step_ = kOnDistrictDodge;
      } else if (result == kRentTaxi && TaxiTaken(true)) {
        PushState(kTaxiState, kOnDistrictAfterTaxi);
      } else {
        step_ = kOnDistrictRent;
      }
      break;
    }
    case kOnDistrictBuy:
      step_ = kOnDistrictPayPrice;
      break;
    default:
      step_ = kOnDistrictOver;
      break;
  }
}

// =============================================================================
// [Spaces] OnPlanningPermissionState
// =============================================================================

namespace {
enum PlanningStep : int {
  kPlanChoose = 1,
  kPlanSelect = 2,
  kPlanBuild = 3,
  kPlanAfterTaxi = 4,
  kPlanCarryOut = 5,
  kPlanRemoveHazard = 6,
  kPlanPayRemoval = 7,
  kPlanOver = 8,
  kPlanAwaitFeedback = 101,
};
}  // namespace

OnPlanningPermissionState::OnPlanningPermissionState(StateMachine* machine,
                                                     KestraneController* controller)
    : RuleState(machine, controller, kPlanChoose) {}

void OnPlanningPermissionState::OnEnter() {
  GameModel* model = Model();
  offered_types_ = model->GetPlanningPermissionTypes(BoardPosition());
  // Districts in mask 0x20 or 0x40 drop out of the full set, then those in both 1 and 0x40 come
  // back. A district in 0x40 alone is thus not offered, while one in 0x40 and 1 is.
  const uint32_t free_of_pieces = kAllDistrictsMask & ~(model->GetDistrictMask(0x20) |
                                                    model->GetDistrictMask(0x40));
  const uint32_t own_hazards = model->GetDistrictMask(1) & model->GetDistrictMask(0x40);
  candidates_ = free_of_pieces | own_hazards;
  int feedback = -1;
  // The first test that holds picks the notice: no piece types for this space, no candidate
  // district, or no candidate with room for an offered type. With a notice no district is asked
  // for, since Done pops the state from kPlanAwaitFeedback.
  if (offered_types_ == 0) {
    feedback = kFeedbackNoBonusHazard;
  } else if (candidates_ == 0) {
    feedback = kFeedbackNoDistrict;
  } else if (BuildableDistrictMaskForTypes(model, candidates_, offered_types_) == 0) {
    feedback = kFeedbackNoRoom;
  }
  if (feedback >= 0) {
    step_ = kPlanAwaitFeedback;
    Await(GetController()->PostFeedbackCommand(feedback));
  }
}

void OnPlanningPermissionState::Step() {
  KestraneController* c = GetController();
  GameModel* model = Model();
  Player* player = CurrentPlayer();
  District* district = chosen_.empty() ? nullptr : model->GetDistrictById(chosen_.front());
  switch (step_) {
    case kPlanChoose:
      Await(c->PostDistrictChoiceCommand(candidates_, kChoosePlanningPermissionDistrict));
      break;
    case kPlanAfterTaxi:
      if (model->GetSelectedSpaces().empty()) {
        step_ = kPlanChoose;
      } else {
        PopSelf();
      }
      break;
    case kPlanSelect:
      Await(c->PostSetSelectedDistrictCommand(chosen_));
      break;
    // The removal cost is read from the hazard while it still stands, so the payment has to come
    // before kPlanRemoveHazard. If the hazard is already gone, both steps go straight to building.
    case kPlanPayRemoval: {
      const Building* hazard = district ? district->GetHazardBuilding() : nullptr;
      if (hazard == nullptr) {
        step_ = kPlanBuild;
      } else {
        Await(c->PostMoneyTransactionCommand(kPayHazardRemoval, player->GetIndex(), kBank,
                                             hazard->GetHazardRemovalCost()));
      }
      break;
    }
    case kPlanRemoveHazard: {
      const Building* hazard = district ? district->GetHazardBuilding() : nullptr;
      if (hazard == nullptr) {
        step_ = kPlanBuild;
      } else {
        Await(c->PostRemoveBuildingCommand(hazard->GetId()));
      }
      break;
    }
    case kPlanBuild:
      Await(c->PostBuildingChoiceCommand(offered_types_, kBuildPlanningPermission));
      break;
    // Each pass works on the front cart item, and Done takes it off once its command has finished.
    // A cart with a removal and a build takes two passes; the second Done finds it empty and moves
    // to kPlanOver.
    case kPlanCarryOut: {
      const TransactionCartItem* item = model->GetTransactionCart().Front();
      if (item == nullptr) {
        step_ = kPlanOver;
      } else if (item->kind == kCartBuild) {
        Await(c->PostAddBuildingCommand(item->piece, district));
      } else if (item->kind == kCartRemove) {
        Await(c->PostRemoveBuildingCommand(item->piece));
      } else {
        // No command is posted here, so no Done will follow: unless the item is dropped at once,
        // this step would meet it again for ever.
        model->GetTransactionCart().PopFront();  // no other kind belongs here
      }
      break;
    }
    default:
      PopSelf();
      break;
  }
}

void OnPlanningPermissionState::Done(Command* command) {
  GameModel* model = Model();
  switch (step_) {
    case kPlanAwaitFeedback:
      PopSelf();
      break;
    case kPlanChoose: {
      auto* choice = static_cast<DistrictChoiceCommand*>(command);
      if (choice->GetTaxi() && TaxiTaken(true)) {
        PushState(kTaxiState, kPlanAfterTaxi);
        break;
      }
      chosen_ = ValidChoice(choice);
      if (chosen_.empty()) {
        step_ = kPlanOver;  // nothing chosen: nothing can be placed
      } else {
        // The later steps work on the first district alone, so extra ones are cut before the
        // selection is posted.
        chosen_.resize(1);
        step_ = kPlanSelect;
      }
      break;
    }
    case kPlanSelect: {
      const District* district = model->GetDistrictById(chosen_.front());
      step_ = district->HasHazard() ? kPlanPayRemoval : kPlanBuild;
      break;
    }
    case kPlanPayRemoval:
      step_ = kPlanRemoveHazard;
      break;
    case kPlanRemoveHazard:
      step_ = kPlanBuild;
      break;
    case kPlanBuild:
      // A choice still open was left without an answer. The player goes back to picking a
      // district, and the count ends the state at kMaxAbandonedChoices so that the two questions
      // cannot alternate for ever.
      if (static_cast<BuildingChoiceCommand*>(command)->IsOpen()) {
        step_ = ++abandoned_choices_ >= kMaxAbandonedChoices ? kPlanOver : kPlanChoose;
      } else {
        step_ = kPlanCarryOut;
      }
      break;
    case kPlanCarryOut:
      model->GetTransactionCart().PopFront();
      if (model->GetTransactionCart().Empty()) step_ = kPlanOver;
      break;
    default:
      break;
  }
}

// =============================================================================
// [Spaces] OnChanceState
// =============================================================================

OnChanceState::OnChanceState(StateMachine* machine, KestraneController* controller)
    : RuleState(machine, controller, 0) {}

// Runs 0 (taxi offer), 3 (draw), 5 (carry out) and 6 (over); 2 is where a taxi returns. Without a
// ride it goes back to the offer, so the player can still refuse and draw.
void OnChanceState::Step() {
  switch (step_) {
    case 0:
      Await(GetController()->PostTaxiCommand(kTaxiOnChance));
      break;
    case 2:
      if (Model()->GetSelectedSpaces().empty()) {
        step_ = 0;
      } else {
        PopSelf();  // left by taxi without drawing
      }
      break;
    case 3:
      Await(GetController()->PostDrawChanceCommand());
      break;
    case 5: {
      const int number = card_ ? CardStateNumber(card_->GetType()) : -1;
      if (number >= 0) {
        PushState(number, 6);
      } else {
        step_ = 6;
      }
      break;
    }
    default:
      PopSelf();
      break;
  }
}

void OnChanceState::Done(Command* command) {
  if (step_ == 0) {
    if (TaxiTaken(static_cast<TaxiCommand*>(command)->GetTaken())) {
      PushState(kTaxiState, 2);
    } else {
      step_ = 3;
    }
  } else if (step_ == 3) {
    // Kept in the state because the Step that maps the card to a state runs after this command has
    // finished.
    card_ = static_cast<DrawChanceCommand*>(command)->GetCard();
    step_ = 5;
  }
}

// =============================================================================
// [Spaces] OnAuctionState
// =============================================================================

namespace {
enum OnAuctionStep : int {
  kOnAuctionChoose = 0,
  kOnAuctionAfterTaxi = 2,
  kOnAuctionAfterAuction = 5,
  kOnAuctionOver = 6,
  kOnAuctionAwaitFeedback = 101,
  kOnAuctionAwaitSelect = 102,
};
}  // namespace

OnAuctionState::OnAuctionState(StateMachine* machine, KestraneController* controller)
    : RuleState(machine, controller, kOnAuctionChoose) {}

void OnAuctionState::Step() {
  KestraneController* c = GetController();
  GameModel* model = Model();
  switch (step_) {
    case kOnAuctionChoose: {
      const uint32_t unowned = model->GetDistrictMask(4);
      if (unowned == 0) {
        // The notice has its own step so that Done does not read it as a district choice; it falls
        // to the default there and ends the state.
        step_ = kOnAuctionAwaitFeedback;
        Await(c->PostFeedbackCommand(kFeedbackNoUnowned));
      } else {
        Await(c->PostDistrictChoiceCommand(unowned, kChooseAuctionDistrict));
      }
      break;
    }
    case kOnAuctionAfterTaxi:
      if (model->GetSelectedSpaces().empty()) {
        step_ = kOnAuctionChoose;
      } else {
        PopSelf();
      }
      break;
    case kOnAuctionAfterAuction:
      // The order of the two tests matters: the counter rises only when the auction left no
      // district set. A sale ends the state at once; an unsold district returns to the choice
      // until the count reaches kMaxUnsoldAuctions.
      if (model->GetAuctionDistrict() != -1 || ++unsold_auctions_ >= kMaxUnsoldAuctions) {
        PopSelf();
      } else {
        step_ = kOnAuctionChoose;  // another district is chosen
      }
      break;
    default:
      PopSelf();
      break;
  }
}

void OnAuctionState::Done(Command* command) {
  GameModel* model = Model();
  switch (step_) {
    case kOnAuctionChoose: {
      auto* choice = static_cast<DistrictChoiceCommand*>(command);
      if (choice->GetTaxi() && TaxiTaken(true)) {
        PushState(kTaxiState, kOnAuctionAfterTaxi);
        break;
      }
      const std::vector<int> chosen = ValidChoice(choice);
      if (chosen.empty()) {
        step_ = kOnAuctionOver;
        break;
      }
      // The auction district is set before the auction state is pushed, and that push waits until
      // the selection command has finished, at kOnAuctionAwaitSelect. An empty choice has already
      // left above without any auction.
      model->SetAuctionDistrict(chosen.front());
      step_ = kOnAuctionAwaitSelect;
      Await(GetController()->PostSetSelectedDistrictCommand(chosen));
      break;
    }
    case kOnAuctionAwaitSelect:
      PushState(kAuctionState, kOnAuctionAfterAuction);
      break;
    default:
      step_ = kOnAuctionOver;
      break;
  }
}
