/*
 * Carries out auctions, building, hazard removal, mortgages, deals, interventions, debts and
 * bankruptcies as step machines. Step looks at step_ and posts a command through Await, moves
 * step_ on by itself or pops the state; Done gets the finished command and picks the next step
 * from its result or from the model. Choices that lead to several actions come back in the model's
 * transaction cart, which is worked off from the front, one command at a time. What a later step
 * needs, such as a price or the player to return to, is kept in members, because the model changes
 * in between.
 */
#include "game/rules/action_states.h"

#include <algorithm>
#include <cstdlib>

#include "game/rules/building.h"
#include "game/rules/card.h"
#include "game/rules/debug_log.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/game_state_ids.h"
#include "game/rules/kestrane_controller.h"
#include "game/rules/landing_states.h"
#include "game/rules/model_commands.h"
#include "game/rules/player.h"
#include "game/rules/request_manager.h"
#include "game/rules/selected_district.h"
#include "game/rules/timed_outcome.h"
#include "gen_src/PlayerData.pb.h"

namespace {

// False also where the model has no player for the index, so callers can pass an auction's winner,
// a requester or a creditor's id as it comes.
bool IsActivePlayer(const GameModel* model, int index) {
  const Player* player = model->GetPlayer(index);
  return player != nullptr && player->IsActive();
}

bool HasPiece(const GameModel* model, int type) { return model->CountAvailableBuildings(type) > 0; }

}  // namespace

// =============================================================================
// [Auction] AuctionState
// =============================================================================

namespace {
// The winner receives the district first and pays afterwards.
enum AuctionStep : int { kAuctionRun = 1, kAuctionTransfer = 2, kAuctionPay = 3 };
}  // namespace

AuctionState::AuctionState(StateMachine* machine, KestraneController* controller)
    : RuleState(machine, controller, kAuctionRun) {}

void AuctionState::OnEnter() { step_ = kAuctionRun; }

void AuctionState::OnExit() { step_ = kAuctionRun; }

void AuctionState::Step() {
  KestraneController* c = GetController();
  GameModel* model = Model();
  switch (step_) {
    case kAuctionRun: {
      // On a district space the district at that position is auctioned, elsewhere the one selected
      // beforehand. With neither there is nothing to sell, and the model's auction district is set
      // to -1 before the state goes.
      District* district = nullptr;
      if (model->GetSpaceType(BoardPosition()) == kSpaceDistrict) {
        district = model->GetDistrictAtPosition(BoardPosition());
      } else {
        district = GetSelectedDistrict(model);
      }
      if (district == nullptr) {
        model->SetAuctionDistrict(-1);
        PopSelf();
        break;
      }
      district_id_ = district->GetId();
      Await(c->PostAuctionCommand(kAuctionDeclinedOrChosen, true, district, 0));
      break;
    }
    case kAuctionTransfer: {
      // The model's auction district wins over the one noted in kAuctionRun. With the model at 4
      // and district_id_ at 7, district 4 is transferred; with the model at -1 it is district 7.
      const int id = model->GetAuctionDistrict() >= 0 ? model->GetAuctionDistrict() : district_id_;
      Await(c->PostDistrictTransactionCommand(kDistrictPurchase, kBank, winner_, id));
      break;
    }
    case kAuctionPay:
      Await(c->PostMoneyTransactionCommand(kPayPrice, winner_, kBank, price_));
      break;
    default:
      PopSelf();
      break;
  }
}

void AuctionState::Done(Command* command) {
  GameModel* model = Model();
  switch (step_) {
    case kAuctionRun: {
      // The cast rests on step_: kAuctionRun posts nothing but an auction command, so step_ must
      // not change between the post and this call. A price of 0 still counts as a sale, a negative
      // one does not.
      auto* auction = static_cast<AuctionCommand*>(command);
      // A winner who is no player still in the game cannot buy: no sale.
      if (auction->GetNoSale() || !IsActivePlayer(model, auction->GetWinner()) ||
          auction->GetPrice() < 0) {
        model->SetAuctionDistrict(-1);
        PopSelf();
      } else {
        winner_ = auction->GetWinner();
        price_ = auction->GetPrice();
        step_ = kAuctionTransfer;
      }
      break;
    }
    case kAuctionTransfer:
      step_ = kAuctionPay;
      break;
    default:
      PopSelf();
      break;
  }
}

// =============================================================================
// [Building] BuildState
// =============================================================================

namespace {
// After the district choice the way splits: a railroad is laid and ends the state without a
// payment, while other pieces go through select, choose, carry out and pay. kBuildAwaitFeedback
// has no case of its own in Step or Done, so it falls to their default, which pops the state.
enum BuildStep : int {
  kBuildDie = 1,
  kBuildChooseDistrict = 2,
  kBuildRailroad = 3,
  kBuildSelect = 4,
  kBuildChoosePieces = 5,
  kBuildCarryOut = 6,
  kBuildPay = 7,
  kBuildAwaitFeedback = 101,
};
}  // namespace

BuildState::BuildState(StateMachine* machine, KestraneController* controller)
    : RuleState(machine, controller, kBuildDie) {}

void BuildState::OnEnter() {
  // The die is thrown once per turn: a second build in the turn uses what
  // is left of the allowance.
  step_ = CurrentPlayer()->GetData()->trade_united() ? kBuildChooseDistrict : kBuildDie;
}

void BuildState::Step() {
  KestraneController* c = GetController();
  GameModel* model = Model();
  Player* player = CurrentPlayer();
  const PlayerData* data = player->GetData();
  // step_ is moved before the message is posted, so that Done lands in its default case and ends
  // the state: after a message nothing more is built on this visit.
  auto feedback = [&](int id) {
    step_ = kBuildAwaitFeedback;
    Await(c->PostFeedbackCommand(id));
  };
  switch (step_) {
    case kBuildDie:
      Await(c->PostTradeUnitCommand(false, GetTimedOutcome(c->GetTotalTime())));
      break;
    case kBuildChooseDistrict: {
      // A trade-unit value of -1 stands for a railroad; a positive value is the allowance that
      // kBuildChoosePieces compares with the size of the pieces. The checks that follow run in
      // order, and the first obstacle found is the one reported.
      railroad_ = data->trade_unit_value() == -1;
      if (player->CountDistricts() == 0) {
        feedback(kFeedbackNoDistrict);
        break;
      }
      if (railroad_ && !HasPiece(model, kRailRoad)) {
        feedback(kFeedbackNoRailroad);
        break;
      }
      // The masks hold one bit per district id. For ordinary pieces a district must be in both
      // masks: 0x6 & 0xC leaves 0x4, which is district 2 alone.
      const uint32_t candidates = railroad_ ? model->GetDistrictMask(0x10)
                                            : model->GetDistrictMask(1) & model->GetDistrictMask(0x80);
      if (candidates == 0) {
        feedback(kFeedbackNoRoomMyDistricts);
      } else if (!railroad_ && !model->HasAvailableBuilding(63)) {
        // A railroad needs no residential or industrial piece.
        feedback(kFeedbackNoBlock);
      } else {
        Await(c->PostDistrictChoiceCommand(candidates, railroad_ ? kChooseRailroadDistrict
                                                                 : kChooseBuildDistrict));
      }
      break;
    }
    case kBuildRailroad:
      // Only the first chosen district gets the railroad. front() needs a choice that is not
      // empty, which Done ensures by popping the state on an empty one.
      Await(c->PostAddRailroadCommand(chosen_.front(), false));
      break;
    case kBuildSelect:
      Await(c->PostSetSelectedDistrictCommand(chosen_));
      break;
    case kBuildChoosePieces: {
      const District* district = GetSelectedDistrict(model);
      // The levels still free on the selected district. Without a district the subtraction gives
      // 0, so no piece is offered.
      const int left = kMaxRentLevel - (district ? district->GetRentLevel(false) : kMaxRentLevel);
      const int allowance = data->trade_unit_value();
      uint32_t offered = 0;
      // Sets the bit of the piece type, unless none of that type is in stock.
      auto offer = [&](int type) {
        if (HasPiece(model, type)) offered |= 1u << type;
      };
      // A piece needs an allowance and free levels of at least its size: 3 for a tour, 2 for a
      // double, 1 for a single. With an allowance of 3 but 2 levels left, tours are out, while
      // doubles and singles are offered as far as the stock goes.
      if (allowance >= 3 && left >= 3) {
        offer(kResidentialTour);
        offer(kIndustrialTour);
      }
      if (allowance > 1 && left > 1) {
        offer(kResidentialDouble);
        offer(kIndustrialDouble);
      }
      if (allowance > 0 && left > 0) {
        offer(kResidential);
        offer(kIndustrial);
      }
      Await(c->PostBuildingChoiceCommand(offered, kBuildNormal));
      break;
    }
    case kBuildCarryOut: {
      // One cart item is handled per pass. Its command is posted here and Done pops it afterwards,
      // so the item stays at the front until it has been carried out. An item of another kind has
      // no command and is popped here instead; an empty cart leads to the payment.
      const TransactionCartItem* item = model->GetTransactionCart().Front();
      District* district = GetSelectedDistrict(model);
      if (item == nullptr) {
        step_ = kBuildPay;
      } else if (item->kind == kCartBuild) {
        Await(c->PostAddBuildingCommand(item->piece, district));
      } else if (item->kind == kCartRemove) {
        Await(c->PostRemoveBuildingCommand(item->piece));
      } else if (item->kind == kCartMerge) {
        Await(c->PostSwapBuildingCommand(item->replaced_piece, item->piece, district));
      } else {
        model->GetTransactionCart().PopFront();
      }
      break;
    }
    case kBuildPay:
      Await(c->PostMoneyTransactionCommand(kPayPrice, player->GetIndex(), kBank, price_));
      break;
    default:
      PopSelf();
      break;
  }
}

void BuildState::Done(Command* command) {
  GameModel* model = Model();
  switch (step_) {
    case kBuildDie:
      // kBuildChooseDistrict repeats this test, because a second build in the same turn enters
      // there without passing the die.
      if (CurrentPlayer()->GetData()->trade_unit_value() == -1 && !HasPiece(model, kRailRoad)) {
        step_ = kBuildAwaitFeedback;
        Await(GetController()->PostFeedbackCommand(kFeedbackNoRailroad));
      } else {
        step_ = kBuildChooseDistrict;
      }
      break;
    case kBuildChooseDistrict:
      chosen_ = ValidChoice(static_cast<DistrictChoiceCommand*>(command));
      if (chosen_.empty()) {
        PopSelf();
      } else {
        step_ = railroad_ ? kBuildRailroad : kBuildSelect;
      }
      break;
    case kBuildSelect:
      step_ = kBuildChoosePieces;
      break;
    case kBuildChoosePieces:
      if (static_cast<BuildingChoiceCommand*>(command)->IsOpen()) {
        PopSelf();  // abandoned
      } else {
        // The total must be taken while the cart is full: kBuildCarryOut pops the items before the
        // payment is posted.
        price_ = model->GetTransactionCart().GetTotal();
        step_ = kBuildCarryOut;
      }
      break;
    case kBuildCarryOut:
      model->GetTransactionCart().PopFront();
      if (model->GetTransactionCart().Empty()) step_ = kBuildPay;
      break;
    default:  // railroad laid, paid, feedback shown
      PopSelf();
      break;
  }
}

// =============================================================================
// [Building] BuildSpecialState
// =============================================================================

namespace {
enum SpecialStep : int {
  kSpecialChooseDistrict = 1,
  kSpecialSelect = 2,
  kSpecialChoosePiece = 3,
  kSpecialCarryOut = 4,
  kSpecialPay = 5,
  kSpecialOver = 6,
};
}  // namespace

BuildSpecialState::BuildSpecialState(StateMachine* machine, KestraneController* controller)
    : RuleState(machine, controller, kSpecialChooseDistrict) {}

// Answers, as bits, the special pieces the current player could put on his districts of the group.
// A stadium asks for two of them, a skyscraper for the whole group, and either is left out if it
// already stands on one of them or is out of stock. In a group of three, two districts can give
// the stadium bit alone; all three can give both.
uint32_t BuildSpecialState::SpecialMaskOfGroup(int group) const {
  const GameModel* model = Model();
  const std::vector<District*> list = CurrentPlayer()->GetDistrictsInGroup(nullptr, group);
  const int count = static_cast<int>(list.size());
  const bool has_stadium = std::any_of(list.begin(), list.end(), [](const District* d) {
    return d->HasBuildingType(kStadium);
  });
  const bool has_skyscraper = std::any_of(list.begin(), list.end(), [](const District* d) {
    return d->HasBuildingType(kSkyscraper);
  });
  uint32_t mask = 0;
  if (count >= 2 && !has_stadium && HasPiece(model, kStadium)) mask |= 1u << kStadium;
  if (count >= GroupSize(group) && !has_skyscraper && HasPiece(model, kSkyscraper)) {
    mask |= 1u << kSkyscraper;
  }
  return mask;
}

void BuildSpecialState::Step() {
  KestraneController* c = GetController();
  GameModel* model = Model();
  Player* player = CurrentPlayer();
  switch (step_) {
    case kSpecialChooseDistrict: {
      uint32_t candidates = 0;
      uint32_t complete_groups_mask = 0;
      int complete_groups = 0;
      for (int group = 0; group < kColorGroupCount; ++group) {
        const std::vector<District*> list = player->GetDistrictsInGroup(nullptr, group);
        uint32_t group_mask = 0;
        // Collects the ids as bits: districts 3 and 5 give 8 + 32 = 0x28.
        for (const District* d : list) group_mask |= 1u << d->GetId();
        // The test for an empty list keeps a group in which the player owns nothing from counting
        // as complete, whatever GroupSize answers.
        if (!list.empty() && static_cast<int>(list.size()) >= GroupSize(group)) {
          ++complete_groups;
          complete_groups_mask |= group_mask;
        }
        if (SpecialMaskOfGroup(group) != 0) candidates |= group_mask;
      }
      // The tower asks for two complete groups and a piece in stock. It then makes the districts
      // of every complete group candidates, even where SpecialMaskOfGroup finds nothing left to
      // build. The answer is kept in a member because the piece is chosen two steps later.
      tower_allowed_ = complete_groups >= 2 && HasPiece(model, kKestraneTower);
      if (tower_allowed_) candidates |= complete_groups_mask;
      if (candidates == 0) {
        PopSelf();  // nothing special can be built anywhere
      } else {
        Await(c->PostDistrictChoiceCommand(candidates, kChooseBuildSpecialDistrict));
      }
      break;
    }
    case kSpecialSelect:
      Await(c->PostSetSelectedDistrictCommand(chosen_));
      break;
    case kSpecialChoosePiece: {
      const District* district = GetSelectedDistrict(model);
      // The candidates were gathered over all groups, so the pieces are worked out again for the
      // group of the district that was really selected.
      uint32_t mask = district ? SpecialMaskOfGroup(district->GetColorGroup()) : 0;
      if (tower_allowed_) mask |= 1u << kKestraneTower;
      if (mask == 0) {
        // No command is posted here; the player is sent back to the district choice. The counter
        // keeps this from going round forever. It is raised before the comparison, so with a limit
        // of 3, say, the third empty mask leads to kSpecialOver, which pops the state through
        // default.
        step_ = ++abandoned_choices_ >= kMaxAbandonedChoices ? kSpecialOver
                                                              : kSpecialChooseDistrict;
      } else {
        Await(c->PostBuildingChoiceCommand(mask, kBuildSpecial));
      }
      break;
    }
    case kSpecialCarryOut: {
      // Works the cart off like BuildState, but lays each item as a new piece without looking at
      // its kind, so the cart must hold nothing but additions here.
      const TransactionCartItem* item = model->GetTransactionCart().Front();
      if (item == nullptr) {
        step_ = kSpecialPay;
      } else {
        Await(c->PostAddBuildingCommand(item->piece, GetSelectedDistrict(model)));
      }
      break;
    }
    case kSpecialPay:
      Await(c->PostMoneyTransactionCommand(kPayPrice, player->GetIndex(), kBank, price_));
      break;
    default:
      PopSelf();
      break;
  }
}

void BuildSpecialState::Done(Command* command) {
  GameModel* model = Model();
  switch (step_) {
    case kSpecialChooseDistrict:
      chosen_ = ValidChoice(static_cast<DistrictChoiceCommand*>(command));
      if (chosen_.empty()) {
        PopSelf();
      } else {
        step_ = kSpecialSelect;
      }
      break;
    case kSpecialSelect:
      step_ = kSpecialChoosePiece;
      break;
    case kSpecialChoosePiece:
      if (static_cast<BuildingChoiceCommand*>(command)->IsOpen()) {
        PopSelf();
      } else {
        // Fixed now for the payment, since carrying out empties the cart.
        price_ = model->GetTransactionCart().GetTotal();
        step_ = kSpecialCarryOut;
      }
      break;
    case kSpecialCarryOut:
      model->GetTransactionCart().PopFront();
      if (model->GetTransactionCart().Empty()) step_ = kSpecialPay;
      break;
    default:
      PopSelf();
      break;
  }
}

// =============================================================================
// [Building] RemoveHazardState
// =============================================================================

RemoveHazardState::RemoveHazardState(StateMachine* machine, KestraneController* controller)
    : RuleState(machine, controller, 0) {}

// A state entered again still holds the members of its last run, so the choice, the piece and the
// step are set back. factor_ needs no reset: Done writes it together with piece_ before it is
// used.
void RemoveHazardState::OnEnter() {
  chosen_.clear();
  piece_ = -1;
  step_ = 0;
}

// The steps are 0 choose, 2 select, 4 remove and 6 pay; a value without a case pops the state.
void RemoveHazardState::Step() {
  KestraneController* c = GetController();
  GameModel* model = Model();
  switch (step_) {
    case 0: {
      const uint32_t candidates = model->GetDistrictMask(1) & model->GetDistrictMask(0x40);
      if (candidates == 0) {
        PopSelf();
      } else {
        Await(c->PostDistrictChoiceCommand(candidates, kChooseRemoveHazardDistrict));
      }
      break;
    }
    case 2:
      Await(c->PostSetSelectedDistrictCommand(chosen_));
      break;
    case 4:
      Await(c->PostRemoveBuildingCommand(piece_));
      break;
    case 6:
      // The price is the unit times the hazard's factor, so a factor of 3 costs three units.
      Await(c->PostMoneyTransactionCommand(kPayHazardRemoval, CurrentIndex(), kBank,
                                           Building::kHazardRemovalUnit * factor_));
      break;
    default:
      PopSelf();
      break;
  }
}

void RemoveHazardState::Done(Command* command) {
  switch (step_) {
    case 0: {
      chosen_ = ValidChoice(static_cast<DistrictChoiceCommand*>(command));
      // Piece and factor are noted now, because the hazard has been removed by the time the
      // payment is worked out. A chosen district without a hazard ends the state just as an empty
      // choice does.
      const District* district = chosen_.empty() ? nullptr : Model()->GetDistrictById(chosen_[0]);
      const Building* hazard = district ? district->GetHazardBuilding() : nullptr;
      if (hazard == nullptr) {
        PopSelf();
      } else {
        // Cuts the choice down to the district whose hazard was read, so that the selection posted
        // next names no other.
        chosen_.resize(1);
        piece_ = hazard->GetId();
        factor_ = hazard->GetHazardRemovalFactor();
        step_ = 2;
      }
      break;
    }
    case 2:
      step_ = 4;
      break;
    case 4:
      step_ = 6;
      break;
    default:
      PopSelf();
      break;
  }
}

// =============================================================================
// [Money] MortgageState
// =============================================================================

namespace {
// kMortNext and kMortPay alternate, one round for each chosen district. kMortOver has no case in
// Step and pops the state through default.
enum MortgageStep : int { kMortChoose = 0, kMortSelect = 2, kMortNext = 4, kMortPay = 8,
                          kMortOver = 10 };
}  // namespace

MortgageState::MortgageState(StateMachine* machine, KestraneController* controller)
    : RuleState(machine, controller, kMortChoose) {}

void MortgageState::Step() {
  KestraneController* c = GetController();
  GameModel* model = Model();
  Player* player = CurrentPlayer();
  switch (step_) {
    case kMortChoose: {
      const uint32_t own = model->GetDistrictMask(1);
      if (own == 0) {
        PopSelf();
      } else {
        Await(c->PostDistrictChoiceCommand(own, kChooseMortgageDistrict));
      }
      break;
    }
    case kMortSelect:
      Await(c->PostSetSelectedDistrictCommand(ids_));
      break;
    case kMortNext: {
      if (ids_.empty()) {
        step_ = kMortOver;
        break;
      }
      // The front of ids_ is the district in work. One that is missing or not the player's is
      // dropped without a command, and the next pass looks at the id behind it.
      const District* district = model->GetDistrictById(ids_.front());
      if (district == nullptr || district->GetOwner() != player ||
          (district->IsMortgaged() && player->GetData()->creditor_claim() > 0)) {
        // A player in debt cannot repay a mortgage: the bank would hand the
        // district back for money he does not have.
        ids_.erase(ids_.begin());
        break;
      }
      // Read before the command changes the district. For a repayment this is the sum the player
      // will owe in kMortPay; for a new mortgage it is only handed to the command.
      value_ = district->IsMortgaged() ? district->GetMortgageValue() : district->GetRent(false, true);
      Await(c->PostMortgageCommand(district->GetId(), value_));
      break;
    }
    case kMortPay: {
      const District* district = model->GetDistrictById(ids_.front());
      // This sees the district as the command left it, so the meaning is the reverse of the test
      // in kMortNext. Mortgaged now means a new mortgage, and the bank pays the player; otherwise
      // he has just repaid one and owes value_. A district found mortgaged for 60 thus costs him
      // 60.
      if (district->IsMortgaged()) {
        Await(c->PostMoneyTransactionCommand(kPayMortgage, kBank, player->GetIndex(),
                                             district->GetMortgageValue()));
      } else {
        Await(c->PostMoneyTransactionCommand(kPayMortgage, player->GetIndex(), kBank, value_));
      }
      break;
    }
    default:
      PopSelf();
      break;
  }
}

void MortgageState::Done(Command* command) {
  switch (step_) {
    case kMortChoose:
      ids_ = ValidChoice(static_cast<DistrictChoiceCommand*>(command));
      step_ = ids_.empty() ? kMortOver : kMortSelect;
      break;
    case kMortSelect:
      step_ = kMortNext;
      break;
    case kMortNext:
      step_ = kMortPay;
      break;
    case kMortPay:
      // The id goes only after the money has moved, as kMortPay still reads the front of ids_.
      ids_.erase(ids_.begin());
      step_ = ids_.empty() ? kMortOver : kMortNext;
      break;
    default:
      PopSelf();
      break;
  }
}

// =============================================================================
// [Money] DealState
// =============================================================================

DealState::DealState(StateMachine* machine, KestraneController* controller)
    : RuleState(machine, controller, 2) {}

void DealState::OnEnter() { step_ = 2; }

// Step 2 negotiates, step 5 works off what was agreed, and step 4 has no case and pops the state
// through default.
void DealState::Step() {
  KestraneController* c = GetController();
  GameModel* model = Model();
  switch (step_) {
    case 2:
      Await(c->PostDealCommand(CurrentPlayer()->GetMoney() < 0));
      break;
    case 5: {
      const TransactionCartItem* item = model->GetTransactionCart().Front();
      // Reached when the last item was dropped below as no deal item: no command ran for it, so
      // Done could not notice the empty cart.
      if (item == nullptr) {
        step_ = 4;
      } else if (item->kind == kCartDealMoney) {
        Await(c->PostMoneyTransactionCommand(kPayDeal, item->giver, item->receiver, item->money));
      } else if (item->kind == kCartDealDistrict) {
        // The district changes hands without a price, since money in a deal is a cart item of its
        // own.
        Await(c->PostDistrictTransactionCommand(kDistrictPurchase, item->giver, item->receiver,
                                                item->district));
      } else if (item->kind == kCartDealCard) {
        Await(c->PostCardTransactionCommand(1, item->giver, item->receiver, item->card));
      } else {
        model->GetTransactionCart().PopFront();  // not a deal item
      }
      break;
    }
    default:
      PopSelf();
      break;
  }
}

// The command itself is not looked at, because the agreement lies in the cart. An empty cart after
// the negotiation means no deal. Otherwise each finished command takes its item off the front: two
// sums of money and one district make three commands before step 4.
void DealState::Done(Command*) {
  TransactionCart& cart = Model()->GetTransactionCart();
  if (step_ == 2) {
    step_ = cart.Empty() ? 4 : 5;
  } else if (step_ == 5) {
    cart.PopFront();
    if (cart.Empty()) step_ = 4;
  }
}

// =============================================================================
// [Others' turns] PlayerInterventionState
// =============================================================================

PlayerInterventionState::PlayerInterventionState(StateMachine* machine,
                                                 KestraneController* controller)
    : RuleState(machine, controller, 1) {}

// Noted before an intervener becomes the current player, both for the way back in step 3 and to
// turn down requests by the turn's own player.
void PlayerInterventionState::OnEnter() { turn_player_ = CurrentIndex(); }

void PlayerInterventionState::Step() {
  KestraneController* c = GetController();
  GameModel* model = Model();
  switch (step_) {
    case 1: {
      // With no request (or none from a player still in the game) the turn
      // goes straight back.
      int requester = model->GetRequestManager()->PopRequest();
      // A negative answer means that no request is left. With turn player 0 and the requests 0 and
      // 2, the first is dropped as his own and player 2, if active, becomes current.
      while (requester >= 0 && (!IsActivePlayer(model, requester) || requester == turn_player_)) {
        requester = model->GetRequestManager()->PopRequest();
      }
      if (requester < 0) {
        step_ = 3;
      } else {
        Await(c->PostSetCurrentPlayerCommand(kCurrentPlayerIntervener, requester));
      }
      break;
    }
    case 2: {
      if (!CurrentPlayer()->IsActive()) {
        // The intervener went bankrupt settling a debt: the next one, if any.
        step_ = model->GetRequestManager()->GetRequests().empty() ? 3 : 1;
        break;
      }
      // An intervener can end, deal or, if he owns districts, mortgage; building is not among his
      // choices.
      uint32_t offered = kActionEndIntervention | kActionDeal;
      if (CurrentPlayer()->CountDistricts() > 0) offered |= kActionMortgage;
      Await(c->PostDefaultChoiceCommand(offered));
      break;
    }
    case 3:
      // Posted even when nobody intervened, because step 1 also comes here on an empty queue.
      Await(c->PostSetCurrentPlayerCommand(kCurrentPlayerBack, turn_player_));
      break;
    default:
      PopSelf();
      break;
  }
}

void PlayerInterventionState::Done(Command* command) {
  switch (step_) {
    case 1:
      step_ = 2;
      break;
    case 2: {
      const int action = static_cast<DefaultChoiceCommand*>(command)->GetResult();
      // The districts are counted again for the answer. A mortgage without any, or an action not
      // known here, leaves step_ at 2, so the choice is put again. The pushed states are given 2
      // as well, which lets the intervener act until he ends it himself.
      if (action == kActionMortgage && CurrentPlayer()->CountDistricts() > 0) {
        PushState(kMortgageState, 2);
      } else if (action == kActionDeal) {
        PushState(kDealState, 2);
      } else if (action == kActionEndIntervention) {
        step_ = Model()->GetRequestManager()->GetRequests().empty() ? 3 : 1;
      }
      break;
    }
    default:
      PopSelf();
      break;
  }
}

// =============================================================================
// [Debt] NegativeBalanceState
// =============================================================================

namespace {
// The steps below 100 are decisions taken in Step. From 100 on a command is out: Step does
// nothing, and Done alone moves on.
enum DebtStep : int {
  kDebtSwitch = 0,
  kDebtCheck = 3,
  kDebtAsk = 4,
  kDebtBack = 5,
  kDebtAwaitSwitch = 100,
  kDebtAwaitAnswer = 101,
  kDebtAwaitPay = 102,
  kDebtAwaitBack = 103,
  kDebtAwaitSelection = 104,
};
}  // namespace

NegativeBalanceState::NegativeBalanceState(StateMachine* machine, KestraneController* controller)
    : RuleState(machine, controller, kDebtSwitch) {}

// Settling a debt can change both the current player and the selected districts, so both are noted
// for kDebtBack to restore. A negative debtor_ means that nobody is in debt, and Step then pops
// the state at once.
void NegativeBalanceState::OnEnter() {
  back_ = CurrentIndex();
  selected_ = Model()->GetSelectedDistricts();
  debtor_ = FindUnsettledDebtor(Model(), GetStateMachine());
  step_ = kDebtSwitch;
}

void NegativeBalanceState::Step() {
  KestraneController* c = GetController();
  switch (step_) {
    case kDebtSwitch:
      if (debtor_ < 0) {
        PopSelf();
      } else if (debtor_ != CurrentIndex()) {
        // The debtor must be the current player before a mortgage, a deal or a bankruptcy is
        // pushed, since those states work on the current player.
        step_ = kDebtAwaitSwitch;
        Await(c->PostSetCurrentPlayerCommand(kCurrentPlayerDebtor, debtor_));
      } else {
        step_ = kDebtCheck;
      }
      break;
    case kDebtCheck: {
      // Everything is read from the model: the claim, and what the debtor
      // holds of it (money he raised, or received, since the debt arose).
      const Player* debtor = Model()->GetPlayer(debtor_);
      const PlayerData* data = debtor->GetData();
      const int32_t claim = std::max(data->creditor_claim(), 0);
      // The balance already has the claim taken off, so adding it back gives what the debtor can
      // hand over. Money of -300 and a claim of 500 make 200, all of which is paid; money of 100
      // makes 600, and the payment stops at 500. At -500 nothing is held and he is asked. The sum
      // is taken in 64 bits so that it cannot overflow.
      const int64_t held = int64_t{debtor->GetMoney()} + claim;
      if (!debtor->IsActive() || (claim == 0 && debtor->GetMoney() >= 0)) {
        step_ = kDebtBack;
      } else if (claim > 0 && held > 0) {
        step_ = kDebtAwaitPay;
        // The smaller value never exceeds the claim, so the cast back to 32 bits loses nothing.
        // Done returns to kDebtCheck, which reads afresh what is still owed.
        Await(c->PostMoneyTransactionCommand(kPayCreditor, debtor_, data->creditor_id(),
                                             static_cast<int32_t>(std::min<int64_t>(held, claim))));
      } else {
        step_ = kDebtAsk;
      }
      break;
    }
    case kDebtAsk: {
      const Player* debtor = Model()->GetPlayer(debtor_);
      // There is no choice to leave the debt alone: another answer goes back to kDebtCheck, which
      // asks again while the debt stands.
      uint32_t offered = kActionBankrupt | kActionDeal;
      if (debtor->CountUnmortgagedDistricts() > 0) offered |= kActionMortgage;
      step_ = kDebtAwaitAnswer;
      Await(c->PostDefaultChoiceCommand(offered));
      break;
    }
    case kDebtBack:
      // The selection is restored first, then the current player. After the selection Done comes
      // back to this same step, which then finds it unchanged and goes on to the player.
      if (Model()->GetSelectedDistricts() != selected_) {
        // A mortgage chose districts of its own: the state that was
        // interrupted finds its choice as it left it.
        step_ = kDebtAwaitSelection;
        Await(c->PostSetSelectedDistrictCommand(selected_));
      } else if (back_ == CurrentIndex()) {
        PopSelf();
      } else {
        step_ = kDebtAwaitBack;
        Await(c->PostSetCurrentPlayerCommand(kCurrentPlayerBack, back_));
      }
      break;
    default:
      break;
  }
}

void NegativeBalanceState::Done(Command* command) {
  switch (step_) {
    case kDebtAwaitSwitch:
    case kDebtAwaitPay:
      step_ = kDebtCheck;
      break;
    case kDebtAwaitAnswer: {
      const uint32_t action = static_cast<uint32_t>(
          static_cast<DefaultChoiceCommand*>(command)->GetResult());
      if (action == kActionBankrupt) {
        // Each pushed state is given kDebtCheck as the step to go on with, so the debt is judged
        // anew from the model, whatever the mortgage, deal or bankruptcy has brought.
        PushState(kBankruptcyState, kDebtCheck);
      } else if (action == kActionMortgage) {
        PushState(kMortgageState, kDebtCheck);
      } else if (action == kActionDeal) {
        PushState(kDealState, kDebtCheck);
      } else {
        step_ = kDebtCheck;
      }
      break;
    }
    case kDebtAwaitSelection:
      step_ = kDebtBack;
      break;
    case kDebtAwaitBack:
      PopSelf();
      break;
    default:
      break;
  }
}

// =============================================================================
// [Debt] BankruptcyState
// =============================================================================

namespace {
// The run does not follow the numbers: after money and cards comes the deactivation (6), and only
// then the districts (4). A district sold by auction goes through the sale (11) and then the
// payment (9), and the run returns to the districts until none is left.
enum BankruptStep : int {
  kBankruptMoney = 0,
  kBankruptCards = 2,
  kBankruptDistricts = 4,
  kBankruptDeactivate = 6,
  kBankruptPayPrice = 9,
  kBankruptSell = 11,
  kBankruptOver = 13,
  kBankruptAwaitAuction = 101,
  kBankruptAwaitReturn = 102,
};
}  // namespace

BankruptcyState::BankruptcyState(StateMachine* machine, KestraneController* controller)
    : RuleState(machine, controller, kBankruptMoney) {}

// The steps work on this index and not on the current player, who need not stay the same until the
// end.
void BankruptcyState::OnEnter() { player_ = CurrentIndex(); }

// Work remains once the player is deactivated, as his districts are handed out after that.
bool BankruptcyState::EndsWithCurrentPlayer() const { return false; }

void BankruptcyState::Step() {
  KestraneController* c = GetController();
  GameModel* model = Model();
  Player* player = model->GetPlayer(player_);
  // A creditor who has left the game himself cannot take anything: what he
  // was owed goes to the bank.
  int creditor = player->GetData()->creditor_id();
  // Worked out on each pass, so a creditor who drops out while the estate is being settled is
  // replaced as well.
  if (creditor != kBank && !IsActivePlayer(model, creditor)) creditor = kBank;
  switch (step_) {
    case kBankruptMoney:
      if (player->GetMoney() > 0) {
        Await(c->PostMoneyTransactionCommand(kPayBankruptLeftover, player_, creditor,
                                             player->GetMoney()));
      } else {
        step_ = kBankruptCards;
      }
      break;
    case kBankruptCards:
      // One card goes per pass. The loop ends when the hand is empty, so it depends on the
      // transfer taking the front card away from the player.
      if (player->GetCards().empty()) {
        step_ = kBankruptDeactivate;
      } else {
        Await(c->PostCardTransactionCommand(0, player_, creditor, player->GetCards().front()->GetId()));
      }
      break;
    case kBankruptDeactivate:
      // The command takes the players as bits, so player 2 is 1 << 2 = 4. By the time his
      // districts are auctioned he is out of the game, and IsActivePlayer turns him down as a
      // winner.
      Await(c->PostDesactivatePlayersCommand(1u << player_));
      break;
    case kBankruptDistricts: {
      if (player->GetDistricts().empty()) {
        step_ = kBankruptOver;
        break;
      }
      District* district = player->GetDistricts().front();
      // Kept because the sale or the return to the bank is posted in a later step.
      district_id_ = district->GetId();
      // A district is auctioned if the bank is the creditor and at least two human players are
      // active. Otherwise it goes straight to the creditor, and the next pass takes the new front
      // of the list.
      if (creditor == kBank && model->CountActiveHumanPlayers() > 1) {
        step_ = kBankruptAwaitAuction;
        Await(c->PostAuctionCommand(kAuctionBankruptcy, false, district, 10));
      } else {
        Await(c->PostDistrictTransactionCommand(kDistrictPurchase, player_, creditor, district_id_));
      }
      break;
    }
    case kBankruptSell:
      // The district goes directly from the bankrupt player to the winner, whose price is then
      // paid to the bank and not to a creditor.
      Await(c->PostDistrictTransactionCommand(kDistrictBankruptSale, player_, winner_, district_id_));
      break;
    case kBankruptPayPrice:
      Await(c->PostMoneyTransactionCommand(kPayPrice, winner_, kBank, price_));
      break;
    default:
      PopSelf();
      break;
  }
}

void BankruptcyState::Done(Command* command) {
  GameModel* model = Model();
  switch (step_) {
    case kBankruptMoney:
      step_ = kBankruptCards;
      break;
    case kBankruptCards:
      break;  // the next card, if any
    case kBankruptDeactivate:
      step_ = kBankruptDistricts;
      break;
    case kBankruptDistricts:
      break;  // the next district, if any
    case kBankruptAwaitAuction: {
      auto* auction = static_cast<AuctionCommand*>(command);
      if (auction->GetNoSale() || !IsActivePlayer(model, auction->GetWinner()) ||
          auction->GetPrice() < 0) {
        // Nobody bought it: the district goes back to the bank, clear of
        // its pieces and mortgage, as a sold one would.
        step_ = kBankruptAwaitReturn;
        Await(GetController()->PostDistrictTransactionCommand(kDistrictBankruptSale, player_, kBank,
                                                              district_id_));
      } else {
        winner_ = auction->GetWinner();
        price_ = auction->GetPrice();
        step_ = kBankruptSell;
      }
      break;
    }
    case kBankruptAwaitReturn:
      step_ = kBankruptDistricts;
      break;
    case kBankruptSell:
      step_ = kBankruptPayPrice;
      break;
    case kBankruptPayPrice:
      step_ = kBankruptDistricts;
      break;
    default:
      break;
  }
}
