/*
 * Runs one deal as a state machine that Step advances by at most one stage per call: set-up,
 * offering, answering, done. SetUp fixes the two players and their decisions; after that a null
 * result from DecisionOf means the side is answered by the human seat. A counter swaps offering_
 * and answering_, but table_ keeps the initiator on its first side and the partner on its second
 * throughout. Each ending passes through Accept or Cancel, which settle the command before the
 * seat is told.
 */
#include "game/ai/deal_runner.h"

#include <utility>
#include <vector>

#include "game/ai/ai.h"
#include "game/ai/deal_decision.h"
#include "game/ai/human_seat.h"
#include "game/rules/card.h"
#include "game/rules/deal_command.h"
#include "game/rules/debug_log.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/rules/transaction_cart.h"
#include "gen_src/AIData.pb.h"
#include "gen_src/PlayerData.pb.h"

// A null seat is replaced by NoSeat(), so humans_ is never null and later calls need no check.
DealRunner::DealRunner(DealCommand& command, HumanSeat* humans)
    : command_(command), humans_(humans != nullptr ? humans : &NoSeat()) {}

Player* DealRunner::FindPartner() {
  GameModel* model = command_.GetModel();
  // A computer initiator has already stored its wish in the AI, so the mode alone decides where
  // the partner comes from. An unowned district gives null, which SetUp turns into a cancellation.
  if (AI* ai = ComputerPlayerOf(initiator_)) {
    switch (ai->GetDealMode()) {
      case TurnMemory::DEALMODE_NORMAL:
      case TurnMemory::DEALMODE_CLEARRENT: {
        District* district = ai->GetDealDistrictRequest();
        return district != nullptr ? district->GetOwner() : nullptr;
      }
      case TurnMemory::DEALMODE_EMERGENCY:
        return ai->GetDealPlayerRequest();
      default:
        return nullptr;
    }
  }
  // A rent to clear goes to the owner of the district the player stands on.
  if (model->GetRentDue() > 0) {
    const District* district =
        model->GetDistrictAtPosition(static_cast<int>(initiator_->GetData()->board_position()));
    return district != nullptr ? district->GetOwner() : nullptr;
  }
  std::vector<Player*> others;
  for (int i = 1; i < model->GetPlayerCount(); ++i) {
    // Opponents are collected in seating order after the initiator, wrapping round: with 4 players
    // and initiator 2 the indexes are 3, 0, 1. Starting i at 1 keeps the initiator out.
    Player* player = model->GetPlayer((initiator_->GetIndex() + i) % model->GetPlayerCount());
    if (player->IsActive()) others.push_back(player);
  }
  if (others.empty()) return nullptr;
  // A single active opponent is taken without asking the seat.
  if (others.size() == 1) return others.front();
  Player* chosen = nullptr;
  const SeatAnswer answer = humans_->ChooseDealPartner(command_, *initiator_, others, chosen);
  if (answer == SeatAnswer::kNotYet) {
    partner_pending_ = true;
    return nullptr;
  }
  return answer == SeatAnswer::kYes ? chosen : nullptr;
}

void DealRunner::SetUp() {
  initiator_ = command_.GetCurrentPlayer();
  if (initiator_ == nullptr || command_.GetModel() == nullptr) {
    Cancel();
    return;
  }
  // FindPartner only ever sets this flag, so it must be cleared before each attempt. Otherwise a
  // partner picked this frame would still count as pending.
  partner_pending_ = false;
  partner_ = FindPartner();
  if (partner_pending_) return;
  // Nobody to deal with: the deal ends before it starts.
  if (partner_ == nullptr || partner_ == initiator_ || !partner_->IsActive()) {
    Log(kLogWarning, "Deal of player %d without a partner: cancelled", initiator_->GetIndex());
    Cancel();
    return;
  }
  command_.SetPartner(partner_);
  if (AI* ai = ComputerPlayerOf(initiator_)) {
    // Beginning a decision resets it, so the target has to be set afterwards.
    initiator_decision_ = ai->BeginDealDecision();
    switch (ai->GetDealMode()) {
      case TurnMemory::DEALMODE_NORMAL:
        initiator_decision_->SetOfferTarget(ai->GetDealDistrictRequest());
        break;
      case TurnMemory::DEALMODE_CLEARRENT:
        initiator_decision_->SetClearRentTarget(ai->GetDealDistrictRequest());
        break;
      // FindPartner yields a partner in three modes only, so the one left for this branch is the
      // emergency deal.
      default:
        initiator_decision_->SetEmergencyTarget(partner_);
        break;
    }
  }
  if (AI* ai = ComputerPlayerOf(partner_)) partner_decision_ = ai->BeginDealDecision();
  offering_ = initiator_;
  answering_ = partner_;
  table_.First().Clear();
  table_.Second().Clear();
  table_.First().SetPlayer(initiator_);
  table_.Second().SetPlayer(partner_);
  stage_ = Stage::kOffering;
  Tell(DealEvent::kPartner, initiator_, partner_);
}

DealDecision* DealRunner::DecisionOf(const Player* side) const {
  return side == partner_ ? partner_decision_ : initiator_decision_;
}

void DealRunner::LoadTable(const DealOfferPair& pair) {
  // A pair may list its own side first, whoever that is. If the partner comes first or the
  // initiator second, the sides are exchanged; a pair naming neither player is taken in the order
  // given.
  const bool swapped = pair.First().GetPlayer() == partner_ ||
                       pair.Second().GetPlayer() == initiator_;
  const DealOffer& mine = swapped ? pair.Second() : pair.First();
  const DealOffer& theirs = swapped ? pair.First() : pair.Second();
  table_.SetSides(mine, theirs);
  // The players are written again because TableIsValid checks each item against the player named
  // on its side.
  table_.First().SetPlayer(initiator_);
  table_.Second().SetPlayer(partner_);
}

void DealRunner::SendOffer(DealEvent kind) {
  ++exchanges_;
  // A computer side must hold the offer before the next Step polls it in the answering stage.
  if (DealDecision* answering = DecisionOf(answering_)) answering->SetReceivedOffer(table_);
  stage_ = Stage::kAnswering;
  Tell(kind, offering_, answering_);
}

void DealRunner::Counter() {
  // The swap comes first, so the side that has just answered is now the offering one and its
  // decision is the source of the new table. A human side has no decision, and the table
  // HumanCounter loaded stays.
  std::swap(offering_, answering_);
  if (DealDecision* offering = DecisionOf(offering_)) LoadTable(offering->GetDeal());
  // The opening offer counts as the first exchange. With a cap of 8, seven counters can follow it,
  // and the eighth ends the deal here.
  if (exchanges_ >= kMaxExchanges) {
    Cancel(DealEvent::kExchangesSpent);
    return;
  }
  SendOffer(DealEvent::kCounter);
}

void DealRunner::HumanCounter(const DealOfferPair& pair) {
  LoadTable(pair);
  // A player in debt offers no money of its own.
  if (command_.IsEmergency()) table_.First().SetMoney(0);
  Counter();
}

bool DealRunner::TableIsValid() const {
  for (const DealOffer* side : {&table_.First(), &table_.Second()}) {
    const Player* giver = side->GetPlayer();
    if (giver == nullptr || side->GetMoney() < 0) return false;
    // Ownership is read from the model at the moment of acceptance. Districts name their owner by
    // pointer, cards by player index.
    for (const District* district : side->GetDistricts()) {
      if (district == nullptr || district->GetOwner() != giver) return false;
    }
    for (const Card* card : side->GetCards()) {
      if (card == nullptr || card->GetHolder() != giver->GetIndex()) return false;
    }
  }
  return true;
}

void DealRunner::Accept() {
  if (!TableIsValid()) {
    Log(kLogWarning, "%s", "Deal accepted with items the giver does not hold: cancelled");
    Cancel();
    return;
  }
  TransactionCart& cart = command_.GetModel()->GetTransactionCart();
  // The cart belongs to the model, so it is emptied before this deal's items go in, and it must be
  // full before ConcludeDeal.
  cart.Clear();
  const struct {
    const DealOffer* side;
    int giver;
    int receiver;
  } sides[] = {{&table_.First(), initiator_->GetIndex(), partner_->GetIndex()},
               {&table_.Second(), partner_->GetIndex(), initiator_->GetIndex()}};
  // Each side's items travel from its own player to the other: if player 0 initiates with player 2
  // and puts down 200, the cart gets a money item of 200 from 0 to 2.
  for (const auto& s : sides) {
    for (const District* district : s.side->GetDistricts()) {
      cart.AddDistrictDealItem(district->GetId(), s.giver, s.receiver);
    }
    for (const Card* card : s.side->GetCards()) cart.AddCardDealItem(card->GetId(), s.giver, s.receiver);
    if (s.side->GetMoney() > 0) cart.AddMoneyDealItem(s.side->GetMoney(), s.giver, s.receiver);
  }
  command_.ConcludeDeal();
  stage_ = Stage::kDone;
  Tell(DealEvent::kAccept, answering_, offering_);
}

void DealRunner::Cancel(DealEvent why) {
  command_.CancelDeal();
  stage_ = Stage::kDone;
  // A refusal is spoken by the answering side, which after a counter may be the initiator. Other
  // endings are reported from initiator to partner.
  if (why == DealEvent::kRefuse) {
    Tell(why, answering_, offering_);
  } else {
    Tell(why, initiator_, partner_);
  }
}

void DealRunner::Tell(DealEvent event, const Player* from, const Player* to) {
  humans_->OnDealEvent(command_, event, from, to, table_);
}

// A stage that has no answer yet leaves stage_ alone, so the same question is asked on the next
// call. The quickest agreement takes three calls: set-up, offer, acceptance.
bool DealRunner::Step(uint32_t elapsed_ms) {
  const int elapsed = static_cast<int>(elapsed_ms);
  switch (stage_) {
    case Stage::kSetUp:
      SetUp();
      break;
    case Stage::kOffering:
      if (DealDecision* decision = DecisionOf(offering_)) {
        const int answer = decision->Decide(elapsed);
        if (answer == DealDecision::kNoAnswerYet) break;
        if (answer != DealDecision::kOfferReady) {
          Cancel();
          break;
        }
        LoadTable(decision->GetDeal());
        SendOffer(DealEvent::kOffer);
      } else {
        // This stage is entered only from SetUp, and counters go straight to answering, so the
        // offering side here is always the initiator.
        const SeatAnswer composed = humans_->ComposeOffer(command_, *initiator_, *partner_, table_);
        if (composed == SeatAnswer::kNotYet) break;
        if (composed == SeatAnswer::kNo) {
          Cancel();
          break;
        }
        table_.First().SetPlayer(initiator_);
        table_.Second().SetPlayer(partner_);
        // A player in debt offers no money of its own.
        if (command_.IsEmergency()) table_.First().SetMoney(0);
        // The deal screen lays a rent still due on the human's side as the
        // amount to negotiate, and the partner rates the offer less it: a
        // seat answered without the screen offers the same.
        if (const GameModel* model = command_.GetModel(); model != nullptr && model->GetRentDue() > 0) {
          table_.First().SetAdjustment(model->GetRentDue());
        }
        SendOffer(DealEvent::kOffer);
      }
      break;
    case Stage::kAnswering:
      if (DealDecision* decision = DecisionOf(answering_)) {
        const int answer = decision->Decide(elapsed);
        if (answer == DealDecision::kNoAnswerYet) break;
        if (answer == DealDecision::kCounterOffer) {
          Counter();
        } else if (answer == DealDecision::kAccept) {
          Accept();
        } else {
          Cancel(answer == DealDecision::kRefuse ? DealEvent::kRefuse : DealEvent::kCancel);
        }
      } else {
        // The seat edits a copy, so when it does not counter, the acceptance question still
        // concerns the offer as received.
        DealOfferPair counter = table_;
        if (humans_->CounterOffer(command_, *answering_, counter)) {
          HumanCounter(counter);
          break;
        }
        const SeatAnswer accepted = humans_->AcceptsOffer(command_, *answering_, table_);
        // On kNotYet neither branch runs, and the next frame asks for a counter and then for
        // acceptance again.
        if (accepted == SeatAnswer::kYes) {
          Accept();
        } else if (accepted == SeatAnswer::kNo) {
          Cancel(DealEvent::kRefuse);
        }
      }
      break;
    case Stage::kDone:
      break;
  }
  return stage_ == Stage::kDone;
}
