/*
 * Plays one computer player's side of a trade as a small state machine. A set-up call names the
 * question and picks the mode; repeated calls to Decide then run down a think delay and hand over
 * to the tree for that mode, which reads and changes the shared offer pair. The offer trees mostly
 * end in one loop that puts the player's own districts into the pair until they cover the value to
 * be given, with money evening out the rest. An offer that goes out leaves the mode at
 * kModeOfferOut, and that is how SetReceivedOffer tells a reply from a fresh offer. The player may
 * sit on either side of the pair, so the trees reach the sides through MySide and PartnerSide.
 */
#include "game/ai/deal_decision.h"

#include <algorithm>

#include "engine/foundation/game_random.h"
#include "game/ai/ai.h"
#include "game/ai/ai_trace.h"
#include "game/ai/value_conversion.h"
#include "game/rules/board_tables.h"
#include "game/rules/debug_log.h"
#include "game/rules/district.h"
#include "game/rules/district_queries.h"
#include "game/rules/player.h"
#include "gen_src/AIData.pb.h"
#include "gen_src/PlayerData.pb.h"

// Sections: [Set-up] [Polling] [Offer trees] [Answer trees] [Helpers]

namespace {

int AnswerWith(int answer, const char* text) {
  Log(kLogAI, "%s", text);
  return answer;
}

int DrawThinkDelay() { return GameRand() % 500 + 1000; }

// Logs the question and the branch taken, and hands the test back.
bool Ask(const char* question, bool yes) {
  Trace(question);
  return Answer(yes);
}

// Asked early in the offer trees and in DealReceived, so a stingy player gives up before a value
// factor is drawn. CounterOfferReceived does not ask it.
bool IsStingy(const AI& ai) {
  return Ask("Stingy?", ai.HasTrait(AIData::PERSONALITYTRAIT_STINGY));
}

}  // namespace

// [Set-up]

void DealDecision::Reset() {
  pair_.First().Clear();
  pair_.Second().Clear();
  partner_ = nullptr;
  mode_ = kModeIdle;
  think_delay_ms_ = DrawThinkDelay();
}

void DealDecision::SetOfferTarget(District* district) {
  target_ = district;
  // A null district gives a null partner, which OfferDeal and OfferClearRentDeal check for and
  // answer with kNoOffer.
  partner_ = district != nullptr ? district->GetOwner() : nullptr;
  pair_.First().SetPlayer(player_);
  pair_.Second().SetPlayer(partner_);
  mode_ = kModeOfferDeal;
}

// Builds on SetOfferTarget, so the mode has to be set last or the question would run as a normal
// deal. The rent stands as money on the owner's side, since forgoing it is what the owner gives.
void DealDecision::SetClearRentTarget(District* district) {
  SetOfferTarget(district);
  pair_.Second().SetMoney(district != nullptr ? CurrentRent(district) : 0);
  mode_ = kModeOfferClearRent;
}

void DealDecision::SetEmergencyTarget(Player* partner) {
  partner_ = partner;
  pair_.First().SetPlayer(player_);
  pair_.Second().SetPlayer(partner);
  mode_ = kModeOfferEmergency;
}

// Must be called while the mode still shows whether an offer of this player is out. After a Reset
// the same pair would be taken as a new offer and go to DealReceived instead of
// CounterOfferReceived.
void DealDecision::SetReceivedOffer(const DealOfferPair& pair) {
  pair_.SetSides(pair.First(), pair.Second());
  partner_ = pair.First().GetPlayer() == player_ ? pair.Second().GetPlayer()
                                                 : pair.First().GetPlayer();
  mode_ = mode_ == kModeOfferOut ? kModeCounterReceived : kModeOfferReceived;
}

// [Polling]

int DealDecision::Decide(int elapsed_ms) {
  think_delay_ms_ -= elapsed_ms;
  // With a delay of 1200 and polls of 500 ms the delay falls to 700, 200 and then -300, so the
  // third poll decides. A negative elapsed time skips the wait.
  if (think_delay_ms_ > 0 && elapsed_ms >= 0) return kNoAnswerYet;
  // Drawn again before the tree runs, so a follow-up step such as sending a prepared counter-offer
  // gets a wait of its own.
  think_delay_ms_ = DrawThinkDelay();
  switch (mode_) {
    case kModeOfferDeal:
      return OfferDeal();
    case kModeCounterReady:
      return SendCounterOffer();
    case kModeOfferClearRent:
      return OfferClearRentDeal();
    case kModeOfferEmergency:
      return OfferEmergencyDeal();
    case kModeOfferReceived:
      return DealReceived();
    case kModeCounterReceived:
      return CounterOfferReceived();
    default:
      return kNoAnswerYet;
  }
}

// Second half of a counter-offer: DealReceived has already changed the pair and answered
// kCounterOffer, and this later poll reports it as ready. The mode moves on so that the partner's
// answer is treated as a reply.
int DealDecision::SendCounterOffer() {
  mode_ = kModeOfferOut;
  return kOfferReady;
}

// [Offer trees]

int DealDecision::OfferDeal() {
  if (target_ == nullptr || partner_ == nullptr || partner_ == player_) {
    Log(kLogWarning, "Deal offer without a district of another player to ask for");
    return kNoOffer;
  }
  // The district has to be on the partner's side before the next line, because the wanted value is
  // that of the whole side.
  PartnerSide().AddDistrict(target_);
  const float wanted_value = PartnerSide().GetValueFor(player_, nullptr);

  Log(kLogAI, "%s: Offering deal decision", player_->GetName().c_str());
  if (IsStingy(*ai_)) return AnswerWith(kNoOffer, "do not offer deal");
  const AIParameters& par = ai_->params();
  const float i_give_value = ApplyBargainer(
      wanted_value, "IGiveValue = WantedDistrictValue * ParOffer01",
      "IGiveValue = WantedDistrictValue * ParOffer02",
      "IGiveValue = WantedDistrictValue * ParOffer03", par.ParOffer01, par.ParOffer02,
      par.ParOffer03);

  // An eager player who can afford it offers plain money at once and never looks at districts to
  // swap. Others try districts first and fall back on money when none may be traded.
  if (Ask("Eager?", ai_->HasTrait(AIData::PERSONALITYTRAIT_EAGER)) &&
      Ask("Is BuyingPower > IGiveValue?",
          static_cast<float>(ai_->BuyingPower()) > i_give_value)) {
    return OfferMoney(i_give_value);
  }

  Log(kLogAI, "Do I have districts not from complete color-group or not from wanted color?");
  std::vector<District*> tradeable =
      GetDistrictsOfIncompleteGroups(player_, target_->GetColorGroup());
  RemoveUntradeableDistricts(tradeable, target_);
  if (tradeable.empty()) {
    Log(kLogAI, "No");
    if (Ask("Is BuyingPower > IGiveValue?",
            static_cast<float>(ai_->BuyingPower()) > i_give_value)) {
      return OfferMoney(i_give_value);
    }
    return AnswerWith(kNoOffer, "do not offer deal");
  }
  Log(kLogAI, "Yes");
  Log(kLogAI, "LOOP For all selected districts");
  const auto ranked = RankForPartner(tradeable);
  Log(kLogAI, "LOOP For all selected districts, from highest to lowest DistrictDeal Value?");
  return RunDistrictLoop(ranked, i_give_value, LoopKind::kNormal);
}

int DealDecision::OfferClearRentDeal() {
  if (target_ == nullptr || partner_ == nullptr || partner_ == player_) {
    Log(kLogWarning, "Clear-rent deal without another player's district");
    return kNoOffer;
  }
  // The rent is read afresh when the tree runs, and this figure sets the price. The amount that
  // SetClearRentTarget put into the pair is not used for it.
  const int due_rent = CurrentRent(target_);
  Log(kLogAI, "%s: Offering Clear rent deal decision", player_->GetName().c_str());
  if (IsStingy(*ai_)) return AnswerWith(kNoOffer, "do not offer deal");
  const AIParameters& par = ai_->params();
  const float i_give_value =
      ApplyBargainer(static_cast<float>(due_rent), "IGiveValue = DueRent * ParClear01",
                     "IGiveValue = DueRent * ParClear02", "IGiveValue = DueRent * ParClear03",
                     par.ParClear01, par.ParClear02, par.ParClear03);

  std::vector<District*> tradeable = player_->GetDistricts();
  // Without a target no colour group is ruled out as the wanted one; the building and
  // almost-complete-group rules still apply.
  RemoveUntradeableDistricts(tradeable, nullptr);
  const auto ranked = RankForPartner(tradeable);
  Log(kLogAI, "LOOP For all selected districts, from highest to lowest DistrictDeal Value?");
  return RunDistrictLoop(ranked, i_give_value, LoopKind::kClearRent);
}

int DealDecision::OfferEmergencyDeal() {
  if (partner_ == nullptr || partner_ == player_) {
    Log(kLogWarning, "Emergency deal without a partner");
    return kNoOffer;
  }
  Log(kLogAI, "%s: Offering Emergency deal decision", player_->GetName().c_str());
  if (IsStingy(*ai_)) return AnswerWith(kNoOffer, "do not offer deal");
  // What is owed, as a negative balance (the parameters turn it into the
  // value the AI hands over).
  const int due = -OwedMoney();
  const AIParameters& par = ai_->params();
  const float i_give_value = ApplyBargainer(
      static_cast<float>(due), "IGiveValue = DueRent * ParEmergency01",
      "IGiveValue = DueRent * ParEmergency02", "IGiveValue = DueRent * ParEmergency03",
      par.ParEmergency01, par.ParEmergency02, par.ParEmergency03);

  // Unlike the other two offer trees, this one ranks all the player's districts without filtering
  // them, so even one with a stadium can be given up.
  const auto ranked = RankForPartner(player_->GetDistricts());
  Log(kLogAI, "LOOP For all selected districts, from highest to lowest DistrictDeal Value?");
  return RunDistrictLoop(ranked, i_give_value, LoopKind::kEmergency);
}

// Adds districts in ranked order until one covers what is left of the value to be given. With 300
// to give, a district worth 120 to the partner leaves 180; a next one worth 200 covers that, and
// in a normal or clear-rent deal the partner is asked for the 20 left over. Giving up leaves the
// mode unchanged.
int DealDecision::RunDistrictLoop(const std::vector<std::pair<District*, float>>& ranked,
                                  float i_give_value, LoopKind kind) {
  for (const auto& [district, gain] : ranked) {
    // The deal screen shows five items a side; no decision offers more.
    if (MySide().CountDistricts() + MySide().CountCards() >= kMaxItemsPerSide) break;
    const float value_for_partner = ai_->DistrictValue(district, partner_);
    Log(kLogAI, "IGiveDistricts = IGiveDistricts + SelectedDistrict");
    MySide().AddDistrict(district);
    Log(kLogAI, "Is DistrictValueYou >= IGiveValue?");
    if (value_for_partner >= i_give_value) {
      Log(kLogAI, "Yes");
      bool nothing_asked = false;
      if (kind == LoopKind::kEmergency) {
        // Ask at least what the bank would lend on every district given
        // (their mortgages together) and at least what is owed, rounded up
        // to the money step, so the deal clears the debt and sells no land
        // below what mortgaging it would raise.
        const int64_t owed = OwedMoney();
        nothing_asked = owed <= 0;
        // With 233 owed and mortgages raising 180, the floor is 233 and the partner is asked for
        // 240. The sums are done in 64 bits and capped before the cast to int.
        const int64_t floor = std::max<int64_t>(owed, MortgagesRaise(MySide().GetDistricts()));
        const int64_t asked = std::min<int64_t>((floor + 9) / 10 * 10, kMaxTreeAmount);
        PartnerSide().SetMoney(static_cast<int>(asked));
      } else {
        SetSideMoney(PartnerSide(), value_for_partner - i_give_value);
      }
      Log(kLogAI, "Is YouGiveMoney > YourMoney?");
      // If the partner cannot pay the difference, only this district is taken back and the value
      // still to be given stays as it was, so a cheaper one further down may fit. In an emergency
      // deal with nothing owed each covering district is taken back.
      if (nothing_asked || PartnerSide().GetMoney() > partner_->GetMoney()) {
        PartnerSide().SetMoney(0);
        MySide().RemoveDistrict(district);
        continue;
      }
      Log(kLogAI, "Offer Deal");
      mode_ = kModeOfferOut;
      return kOfferReady;
    }
    Log(kLogAI, "No");
    Log(kLogAI, "IGiveValue = IGiveValue - DistrictValueYou");
    // The district stays in the offer, and only the uncovered remainder is carried to the next
    // round or paid in money.
    i_give_value -= value_for_partner;
    if (kind == LoopKind::kNormal) {
      // A normal deal measures the remainder against the player's cash, a clear-rent deal against
      // BuyingPower. An emergency deal has no such step, as its purpose is to bring money in.
      if (Ask("Is MyMoney > IGiveValue?", static_cast<float>(player_->GetMoney()) > i_give_value)) {
        return OfferMoney(i_give_value);
      }
    } else if (kind == LoopKind::kClearRent) {
      if (Ask("Is BuyingPower > IGiveValue?",
              static_cast<float>(ai_->BuyingPower()) > i_give_value)) {
        // The AI pays for settling the rent itself: the owner, who forgoes
        // the rent, gives nothing besides.
        PartnerSide().SetMoney(0);
        return OfferMoney(i_give_value);
      }
    }
  }
  return AnswerWith(kNoOffer, "do not offer deal");
}

// Completes an offer with money on the player's side. Districts the loop has already added stay
// in, so the offer can hold both.
int DealDecision::OfferMoney(float i_give_value) {
  Log(kLogAI, "IGiveMoney = IGiveValue");
  SetSideMoney(MySide(), i_give_value);
  Log(kLogAI, "Offer Deal");
  mode_ = kModeOfferOut;
  return kOfferReady;
}

// [Answer trees]

int DealDecision::DealReceived() {
  Log(kLogAI, "%s: Deal received decision", player_->GetName().c_str());
  if (IsStingy(*ai_)) return AnswerWith(kRefuse, "Refuse deal");
  if (Ask("Is IGiveMoney > BuyingPower?", MySide().GetMoney() > ai_->BuyingPower())) {
    return AnswerWith(kRefuse, "Refuse deal");
  }
  if (partner_ == nullptr) {
    Log(kLogWarning, "Deal offer without a partner");
    return AnswerWith(kRefuse, "Refuse deal");
  }

  Log(kLogAI, "Bargainer Type?");
  // Three values steer the tree: what the partner gets, what the player gets and what the player
  // gives up. Only the first is scaled by the bargainer type, which sets how much the player wants
  // in return.
  float you_get_value = MySide().GetValueFor(player_, partner_);
  float i_get_value = PartnerSide().GetValueFor(player_, nullptr);
  const float i_give_value = MySide().GetValueFor(player_, nullptr);
  const AIParameters& par = ai_->params();
  you_get_value = ApplyBargainer(
      you_get_value, "YouGetValue = YouGetValue * ParReceived01",
      "YouGetValue = YouGetValue * ParReceived02", "YouGetValue = YouGetValue * ParReceived03",
      par.ParReceived01, par.ParReceived02, par.ParReceived03, /*ask_type=*/false);

  Log(kLogAI, "Is IGetValue >= YouGetValue ?");
  if (i_get_value >= you_get_value) {
    Log(kLogAI, "Yes");
  } else {
    Log(kLogAI, "No");
    Log(kLogAI, "YouGiveMoney = YouGiveMoney + (YouGetValue - IGetValue)");
    // Raises the partner's money by the shortfall: if the partner gets 500 and the player 420, 80
    // is added.
    SetSideMoney(PartnerSide(),
                 static_cast<float>(PartnerSide().GetMoney()) + (you_get_value - i_get_value));
    if (Ask("Is YouGiveMoney > YourMoney?", PartnerSide().GetMoney() > partner_->GetMoney())) {
      return AnswerWith(kRefuse, "Refuse deal");
    }
    // The partner's side has just changed, so its value must be read again before the comparison
    // below.
    i_get_value = PartnerSide().GetValueFor(player_, nullptr);
  }

  // The test is strict, so a deal that merely breaks even goes on to the counter-offer.
  if (Ask("Is IGiveValue < IGetValue ?", i_give_value < i_get_value)) {
    return AnswerWith(kAccept, "Accept deal");
  }
  Log(kLogAI, "YouGiveMoney = YouGiveMoney + (IGiveValue - IGetValue)");
  SetSideMoney(PartnerSide(),
               static_cast<float>(PartnerSide().GetMoney()) + (i_give_value - i_get_value));
  Log(kLogAI, "Is YouGiveMoney > YourMoney?");
  if (PartnerSide().GetMoney() > partner_->GetMoney()) {
    Log(kLogAI, "Yes");
    return AnswerWith(kRefuse, "Refuse deal");
  }
  Log(kLogAI, "Counter-Offer deal");
  // Makes the next poll whose delay has run out call SendCounterOffer.
  mode_ = kModeCounterReady;
  return kCounterOffer;
}

// Judges the reply to the player's own offer and ends the exchange: it accepts only if both value
// tests pass and otherwise refuses, without changing the pair or proposing again.
int DealDecision::CounterOfferReceived() {
  Log(kLogAI, "%s: Counter offer received decision", player_->GetName().c_str());
  Log(kLogAI, "Bargainer Type?");
  if (partner_ == nullptr) {
    Log(kLogWarning, "Counter-offer without a partner");
    return AnswerWith(kRefuse, "Refuse deal");
  }
  float you_get_value = MySide().GetValueFor(player_, partner_);
  const float i_get_value = PartnerSide().GetValueFor(player_, nullptr);
  const float i_give_value = MySide().GetValueFor(player_, nullptr);

  if (Ask("Is IGiveMoney > BuyingPower?", MySide().GetMoney() > ai_->BuyingPower())) {
    return AnswerWith(kRefuse, "Refuse deal");
  }
  const AIParameters& par = ai_->params();
  you_get_value = ApplyBargainer(
      you_get_value, "YouGetValue = YouGetValue * ParCounter01",
      "YouGetValue = YouGetValue * ParCounter02", "YouGetValue = YouGetValue * ParCounter03",
      par.ParCounter01, par.ParCounter02, par.ParCounter03, /*ask_type=*/false);

  Log(kLogAI, "Is IGetValue >= YouGetValue ?");
  if (i_get_value >= you_get_value) {
    Log(kLogAI, "Yes");
    Log(kLogAI, "Is IGiveValue < IGetValue ?");
    if (i_give_value < i_get_value) {
      Log(kLogAI, "Yes");
      return AnswerWith(kAccept, "Accept deal");
    }
  }
  Log(kLogAI, "No");
  return AnswerWith(kRefuse, "Refuse deal");
}

// [Helpers]

int64_t DealDecision::OwedMoney() const {
  const int64_t claim = player_->GetData()->creditor_claim();
  // Takes the larger of claim and overdraft, not their sum: a claim of 300 with a balance of -120
  // gives 300, and no claim with a balance of 50 gives 0. The balance is widened before it is
  // negated, so the lowest int cannot overflow.
  return std::max<int64_t>({claim, -int64_t{player_->GetMoney()}, 0});
}

int64_t DealDecision::MortgagesRaise(const std::vector<District*>& districts) {
  int64_t total = 0;
  for (const District* district : districts) {
    if (!district->IsMortgaged()) total += district->GetRent(false, true);
  }
  return total;
}

DealOffer& DealDecision::MySide() {
  if (pair_.First().GetPlayer() != player_ && pair_.Second().GetPlayer() == player_) {
    return pair_.Second();
  }
  return pair_.First();
}

// Compares addresses rather than players, so it always yields the side MySide did not, even when
// neither side has a player yet.
DealOffer& DealDecision::PartnerSide() {
  return &MySide() == &pair_.First() ? pair_.Second() : pair_.First();
}

std::vector<std::pair<District*, float>> DealDecision::RankForPartner(
    const std::vector<District*>& list) const {
  std::vector<std::pair<District*, float>> ranked;
  ranked.reserve(list.size());
  for (District* d : list) {
    // A district worth 260 to the partner and 200 to the player scores 60 and comes before one
    // worth 150 and 170, which scores -20. The score only sets the order; the loop counts the
    // partner's full value.
    ranked.emplace_back(d, ai_->DistrictValue(d, partner_) - ai_->DistrictValue(d));
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  return ranked;
}

void DealDecision::RemoveUntradeableDistricts(std::vector<District*>& list,
                                              const District* target) const {
  std::erase_if(list, [&](const District* d) {
    if (d->HasBuildingType(kKestraneTower) || d->HasBuildingType(kStadium) ||
        d->HasBuildingType(kSkyscraper)) {
      return true;
    }
    const int group = d->GetColorGroup();
    if (target != nullptr && group == target->GetColorGroup()) return true;
    // Holding two districts of a group of three keeps both back, while holding one or all three
    // does not.
    return player_->CountDistrictsInGroup(group) == GroupSize(group) - 1;
  });
}

// Gives 0.950 to 1.049, so equal situations do not always lead to equal offers.
float DealDecision::DrawValueFactor() {
  return static_cast<float>(GameRand() % 100 + 950) / 1000.0f;
}

// Multiplies the value by the parameter for the player's bargainer type and then by a random
// factor. With a parameter of 1.2 and a factor of 0.95, 400 becomes 456. An unlisted type skips
// the parameter but still draws the factor.
float DealDecision::ApplyBargainer(float value, const char* formula_generous,
                                   const char* formula_average, const char* formula_hard,
                                   float par_generous, float par_average, float par_hard,
                                   bool ask_type) {
  if (ask_type) Log(kLogAI, "Bargainer Type?");
  switch (ai_->BargainerStrategy()) {
    case AIData::BARGAINERSTRATEGY_GENEROUS:
      Log(kLogAI, "Generous");
      Log(kLogAI, "%s", formula_generous);
      value *= par_generous;
      break;
    case AIData::BARGAINERSTRATEGY_AVERAGE:
      Log(kLogAI, "Average");
      Log(kLogAI, "%s", formula_average);
      value *= par_average;
      break;
    case AIData::BARGAINERSTRATEGY_HARD:
      Log(kLogAI, "Hard");
      Log(kLogAI, "%s", formula_hard);
      value *= par_hard;
      break;
    default:
      break;
  }
  return value * DrawValueFactor();
}

void DealDecision::SetSideMoney(DealOffer& side, float amount) {
  side.SetMoney(TruncateToInt(amount));
}
