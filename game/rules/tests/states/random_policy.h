/*
 * Each Answer overload reads what its command offers, draws a reply, stores it in the command and
 * returns true, so no question is left waiting for a later frame. The draws go through Chance and
 * Index to one shared generator, so adding, removing or reordering a single draw changes every
 * later answer of the same seed. Between questions the policy keeps just a count of the actions
 * taken and a weight for bankruptcy. Building and deal answers also work on the model's
 * transaction cart, and building answers on its city map.
 */
#pragma once
// A legal but random player for whole games: every question gets one of
// the answers the rules allow, drawn from its own seeded generator, so a
// game reaches every state while staying reproducible. Building answers
// place their pieces on the city grid as the screen's build panel does.
#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "game/rules/building.h"
#include "game/rules/card.h"
#include "game/rules/choice_policy.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/model_commands.h"
#include "game/rules/player.h"
#include "game/rules/request_manager.h"
#include "gen_src/PlayerData.pb.h"

class RandomPolicy : public ChoicePolicy {
 public:
  explicit RandomPolicy(uint32_t seed) : rng_(seed) {}

  bool Answer(BuyChoiceCommand& c, ChoicePoll&) override {
    const Player* p = c.GetCurrentPlayer();
    const District* d = c.GetDistrict();
    // The taxi test comes first and short-circuits: without the card no number is drawn, so
    // holding one shifts the sequence.
    if (HasTaxi(p) && Chance(0.1)) {
      c.SetResult(kBuyTakeTaxi);
    } else if (d != nullptr && p->GetMoney() >= d->GetPrice() && Chance(0.75)) {
      c.SetResult(kBuyDistrict);
    } else {
      // With no taxi and enough money, a district is bought at 0.75 + 0.25 * 0.1 = 77.5 percent;
      // without the money, this line alone leaves 10 percent.
      c.SetResult(Chance(0.9) ? kBuySendToAuction : kBuyDistrict);
    }
    return true;
  }
  bool Answer(RentChoiceCommand& c, ChoicePoll&) override {
    if (HasTaxi(c.GetCurrentPlayer()) && Chance(0.1)) {
      c.SetResult(kRentTaxi);
    } else if (c.IsOffered(kRentDodgeCard) && Chance(0.5)) {
      c.SetResult(kRentDodgeCard);
    } else {
      c.SetResult(Chance(0.1) ? kRentDeal : kRentPay);
    }
    return true;
  }
  bool Answer(JailChoiceCommand& c, ChoicePoll&) override {
    c.SetResult(RandomBit(static_cast<uint32_t>(c.GetOffered())));
    return true;
  }
  bool Answer(IndustryTaxCommand& c, ChoicePoll&) override {
    if (HasTaxi(c.GetCurrentPlayer()) && Chance(0.1)) {
      c.SetResult(kTaxTaxi);
    } else {
      c.SetResult(RandomBit(static_cast<uint32_t>(c.GetOffered())));
    }
    return true;
  }
  bool Answer(DefaultChoiceCommand& c, ChoicePoll&) override {
    const uint32_t offered = static_cast<uint32_t>(c.GetOffered());
    GameModel* m = c.GetModel();
    if (offered & kActionEndIntervention) {
      c.SetResult(Pick(offered, {{kActionEndIntervention, 6}, {kActionDeal, 2}, {kActionMortgage, 2}}));
    } else if (!(offered & (kActionDone | kActionDiceRoll | kActionIntervention))) {
      // A debtor: raise money, or give up.
      c.SetResult(Pick(offered, {{kActionMortgage, 8}, {kActionDeal, 4}, {kActionBankrupt, 1}}));
    } else {
      ++actions_this_turn_;
      // The first six questions give the optional actions their weight; from the seventh on it is
      // 0, which leaves ending the turn or throwing the dice and keeps a turn from going on
      // endlessly.
      const int busy = actions_this_turn_ > 6 ? 0 : 20;
      uint32_t result = Pick(offered, {{kActionDone, 240},
                                       {kActionDiceRoll, 240},
                                       {kActionBuild, 4 * busy},
                                       {kActionBuildSpecial, 4 * busy},
                                       {kActionClearHazard, 2 * busy},
                                       {kActionMortgage, 1 * busy},
                                       {kActionDeal, 1 * busy},
                                       {kActionRailroad, 3 * busy},
                                       {kActionIntervention, 1 * busy},
                                       {kActionBankrupt, bankrupt_weight_}});
      if (result == kActionIntervention) {
        // Another player asks to intervene, as from the player panel.
        const int other = RandomOtherActive(m, m->GetCurrentPlayerId());
        // The toggle is called only for a player without a request, so one already standing is
        // left as it is.
        if (other >= 0 && !m->GetRequestManager()->HasRequest(other)) {
          m->GetRequestManager()->ToggleRequest(other);
        }
      }
      // This may replace the action just drawn, so it must come before the reset below: a taxi in
      // place of kActionDone leaves the count running. A dice roll does not reset it either, so
      // the throws of one turn share the six actions.
      if (HasTaxi(c.GetCurrentPlayer()) && Chance(0.05) && busy) result = kActionTaxi;
      if (result == kActionDone || result == kActionBankrupt) actions_this_turn_ = 0;
      c.SetResult(static_cast<int>(result));
    }
    return true;
  }
  bool Answer(TaxiCommand& c, ChoicePoll&) override {
    c.SetTaken(HasTaxi(c.GetCurrentPlayer()) && Chance(0.3));
    return true;
  }
  bool Answer(JailCommand& c, ChoicePoll&) override {
    c.SetTaxiTaken(c.GetKind() == kJailVisit && HasTaxi(c.GetCurrentPlayer()) && Chance(0.3));
    return true;
  }
  bool Answer(DistrictChoiceCommand& c, ChoicePoll&) override {
    std::vector<int> candidates;
    for (int id = 0; id < kDistrictCount; ++id) {
      if (c.IsCandidate(id)) candidates.push_back(id);
    }
    if (HasTaxi(c.GetCurrentPlayer()) && Chance(0.05)) {
      c.SetTaxi(true);
    } else if (candidates.empty() || (c.CanCancel() && Chance(0.1))) {
      // An empty list cancels even where CanCancel says no, as there is nothing to choose.
      c.SetCancelled(true);
    } else {
      c.AddChosen(candidates[Index(candidates.size())]);
      if (c.GetKind() == kChooseMortgageDistrict && candidates.size() > 1 && Chance(0.3)) {
        // The second draw may hit the first district again and is then dropped; with two
        // candidates that happens half the time.
        const int second = candidates[Index(candidates.size())];
        if (!c.Contains(second)) c.AddChosen(second);
      }
    }
    return true;
  }
  bool Answer(SpaceChoiceCommand& c, ChoicePoll&) override {
    std::vector<int> candidates;
    for (int p = 0; p < 40; ++p) {
      if (c.IsCandidate(p)) candidates.push_back(p);
    }
    if (candidates.empty() || Chance(0.2)) {
      c.SetCancelled(true);
    } else {
      c.AddChosen(candidates[Index(candidates.size())]);
    }
    return true;
  }
  bool Answer(BuildingChoiceCommand& c, ChoicePoll&) override {
    c.BeginChoice();
    GameModel* m = c.GetModel();
    District* district = c.GetDistrict();
    // Returning after BeginChoice without EndChoice is how a building answer is abandoned.
    if (district == nullptr || Chance(0.1)) return true;  // abandoned
    const int pieces = c.GetKind() == kBuildNormal ? 1 + static_cast<int>(Index(3)) : 1;
    for (int i = 0; i < pieces; ++i) {
      if (c.GetKind() == kBuildNormal && !c.GetMergeablePieces().empty() && Chance(0.3)) {
        Building* replaced = c.GetMergeablePieces()[Index(c.GetMergeablePieces().size())];
        Building* bigger = m->GetFreeBuilding(replaced->GetTourType());
        // A piece already in the cart, or replaced by an earlier merge of this answer, must not be
        // merged again. When the merge is not possible, the round goes on to place an ordinary
        // piece.
        if (bigger != nullptr && !InCart(m, replaced->GetId())) {
          // The bigger piece takes the smaller one's cell.
          bigger->SetPosition(replaced->GetX(), replaced->GetY());
          bigger->SetRotation(kRotationNorth);
          c.AddMerge(replaced->GetId(), bigger->GetId());
          continue;
        }
      }
      std::vector<int> types;
      for (int t = 0; t < kBuildingTypeCount; ++t) {
        // IsAllowed takes a bit, not a type number: type 3 is asked for as 8.
        if (c.IsAllowed(1u << t)) types.push_back(t);
      }
      if (types.empty()) break;
      Building* piece = m->GetFreeBuilding(types[Index(types.size())]);
      CityCell cell;
      if (piece == nullptr || !m->GetRealEstateMap().FindPlace(district->GetId(), &cell, piece)) {
        break;
      }
      // Adding the piece inside the loop lets the search for the next one run on a map that
      // already holds it.
      m->GetRealEstateMap().AddBuilding(piece);
      c.AddToCart(piece->GetId(), kCartBuild, true);
    }
    if (m->GetTransactionCart().Empty() && c.GetKind() != kBuildNormal) {
      return true;  // nothing fitted: abandoned
    }
    c.EndChoice();
    return true;
  }
  bool Answer(AuctionCommand& c, ChoicePoll&) override {
    GameModel* m = c.GetModel();
    const District* d = c.GetDistrict();
    std::vector<int> bidders;
    // The price runs from 10 to the district's price plus 9. It is drawn before the bidders are
    // gathered, so whoever wins can pay it.
    const int price = 10 + static_cast<int>(Index(static_cast<size_t>(d->GetPrice())));
    for (int i = 0; i < m->GetPlayerCount(); ++i) {
      const Player* p = m->GetPlayer(i);
      if (p->IsActive() && p->GetMoney() >= price) bidders.push_back(i);
    }
    if (bidders.empty() || Chance(0.2)) {
      c.SetNoSale(true);
    } else {
      c.SetWinner(bidders[Index(bidders.size())]);
      c.SetPrice(price);
      c.SetNoSale(false);
    }
    return true;
  }
  bool Answer(DealCommand& c, ChoicePoll&) override {
    GameModel* m = c.GetModel();
    Player* me = c.GetCurrentPlayer();
    const int partner_index = RandomOtherActive(m, me->GetIndex());
    if (partner_index < 0 || Chance(0.4)) {
      c.CancelDeal();
      return true;
    }
    Player* partner = m->GetPlayer(partner_index);
    c.SetPartner(partner);
    TransactionCart& cart = m->GetTransactionCart();
    // Items left from earlier use of the shared cart would otherwise become part of this deal.
    cart.Clear();
    if (me->GetMoney() < 0 || c.IsEmergency()) {
      // Sell a district to raise money.
      if (me->CountDistricts() == 0 || partner->GetMoney() <= 0) {
        c.CancelDeal();
        return true;
      }
      const District* d = me->GetDistricts()[Index(me->GetDistricts().size())];
      cart.AddDistrictDealItem(d->GetId(), me->GetIndex(), partner_index);
      // The partner pays no more than he has: with 800 against a price of 2000, the district goes
      // for 800. The giver's index comes before the receiver's.
      cart.AddMoneyDealItem(std::min(partner->GetMoney(), d->GetPrice()), partner_index,
                            me->GetIndex());
    } else if (partner->CountDistricts() > 0) {
      const District* d = partner->GetDistricts()[Index(partner->GetDistricts().size())];
      const int price = std::min(me->GetMoney(), d->GetPrice());
      cart.AddMoneyDealItem(price, me->GetIndex(), partner_index);
      cart.AddDistrictDealItem(d->GetId(), partner_index, me->GetIndex());
      if (!me->GetCards().empty() && Chance(0.5)) {
        cart.AddCardDealItem(me->GetCards().front()->GetId(), me->GetIndex(), partner_index);
      }
    } else {
      c.CancelDeal();
      return true;
    }
    c.ConcludeDeal();
    return true;
  }
  bool Answer(ChooseActionCommand&, ChoicePoll&) override { return true; }

  // Voluntary bankruptcy now and then keeps an elimination game short.
  void SetBankruptWeight(int weight) { bankrupt_weight_ = weight; }

 private:
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
  // The upper bound is inclusive, hence n - 1. For n of 0 it returns 0 without a draw, so callers
  // must rule out an empty list before indexing.
  size_t Index(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }
  static bool HasTaxi(const Player* p) { return p != nullptr && p->FindCard(kCardTaxi) != nullptr; }
  static bool InCart(GameModel* m, int piece) {
    for (const auto& item : m->GetTransactionCart().GetItems()) {
      if (item.piece == piece || item.replaced_piece == piece) return true;
    }
    return false;
  }
  int RandomBit(uint32_t offered) {
    std::vector<int> bits;
    // Stops at bit 30, the highest that fits a positive int.
    for (int b = 0; b < 31; ++b) {
      if (offered & (1u << b)) bits.push_back(1 << b);
    }
    return bits.empty() ? 0 : bits[Index(bits.size())];
  }
  // A weighted pick among the offered bits of the list; the lowest offered
  // bit when none of them is offered.
  uint32_t Pick(uint32_t offered, std::initializer_list<std::pair<uint32_t, int>> weights) {
    int total = 0;
    for (const auto& [bit, w] : weights) total += (offered & bit) ? w : 0;
    // Also reached when the offered bits all weigh 0. The expression isolates the lowest set bit:
    // 12 gives 4, and 0 gives 0.
    if (total == 0) return offered & (~offered + 1);
    // With weights 6, 2, 2 and the last bit not offered, the total is 8: r from 0 to 5 takes the
    // first, 6 and 7 the second.
    int r = static_cast<int>(Index(static_cast<size_t>(total)));
    for (const auto& [bit, w] : weights) {
      if (!(offered & bit)) continue;
      if (r < w) return bit;
      r -= w;
    }
    return offered & (~offered + 1);
  }
  int RandomOtherActive(const GameModel* m, int me) {
    std::vector<int> others;
    for (int i = 0; i < m->GetPlayerCount(); ++i) {
      if (i != me && m->GetPlayer(i)->IsActive()) others.push_back(i);
    }
    return others.empty() ? -1 : others[Index(others.size())];
  }

  // The standard fixes this generator's numbers but not how the distributions use them, so a seed
  // may play differently under another standard library.
  std::mt19937 rng_;
  int actions_this_turn_ = 0;
  // At 0 the weighted draw of an ordinary turn passes over bankruptcy; a debtor's weight of 1 does
  // not depend on it.
  int bankrupt_weight_ = 0;
};
