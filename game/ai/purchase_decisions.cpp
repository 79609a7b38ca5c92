// The rent, industry-tax and jail trees of a computer player (the purchase
// tree is in unowned_district_decision.cpp).
#include "game/ai/ai.h"
#include "game/ai/ai_trace.h"
#include "game/ai/industry_tax_decision.h"
#include "game/ai/jail_decision.h"
#include "game/ai/owned_district_decision.h"
#include "game/rules/district_queries.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "gen_src/PlayerData.pb.h"

// [Rent]

int OwnedDistrictDecision::Decide(int /*elapsed_ms*/) {
  // Mortgaged: 0; otherwise the hazard-aware rent, doubled for the owner's
  // tower or skyscraper in the group.
  const int rent = district_ != nullptr ? CurrentRent(district_) : 0;
  const int money = player_->GetMoney();

  Trace("Do I have a rent dodge card?");
  if (Answer((choices_ & kUseRentDodge) != 0)) {
    Trace("IsRent > OpponentAvgDistrictRent?");
    // A rent above the opponents' average is worth the card even when the player could pay. Below
    // that the card is kept unless cash falls short: with an average of 150, a rent of 100 and 100
    // in hand, the strict test fails and the card is used.
    if (Answer(rent > AverageOpponentRent(player_))) {
      Trace("Use rent dodge card");
      return kUseRentDodge;
    }
    Trace("Is MyMoney > Rent?");
    if (Answer(money > rent)) {
      Trace("Pay Rent");
      return kPayRent;
    }
    Trace("Use rent dodge card");
    return kUseRentDodge;
  }

  // Without a card the measure is buying power, not the cash in hand.
  const int buying_power = ai_->BuyingPower();
  Log(kLogAI, "Is BuyingPower(%d) > Rent?", buying_power);
  if (buying_power > rent) {
    Trace("Yes");
    Trace("Pay Rent");
    return kPayRent;
  }
  // The recent-try check keeps the player from asking for a deal over and over; when it blocks the
  // request, the answer is to pay, whatever the buying power.
  if (!ai_->HasTriedDealRecently() && district_ != nullptr) {
    ai_->RequestClearRentDeal(district_);
    return kClearRentDeal;
  }
  Trace("Pay Rent");
  return kPayRent;
}

// [Industry tax]

int IndustryTaxDecision::Decide(int /*elapsed_ms*/) {
  if (choices_ & kUseTaxDodge) return kUseTaxDodge;
  // The flag for paying has the same value as the answer, so masking gives 1 when it is offered
  // and 0 otherwise.
  return choices_ & kPay;
}

// [Jail]

int JailDecision::Decide(int elapsed_ms) {
  Trace("AI In Jail Decision");
  switch (kind_) {
    case 0:
    case 1:
      // The delay runs down across calls until Reset reloads it: from 1000 with steps of 400 it
      // goes 600, 200, -200, and the third call answers kGoOn.
      think_delay_ms_ -= elapsed_ms;
      return think_delay_ms_ > 0 ? 0 : kGoOn;
    case 2:
      return kGoOn;
    case kInJailChoice:
      return DecideInJail();
    default:
      return 0;
  }
}

int JailDecision::DecideInJail() {
  const bool has_card = (choices_ & kUseCard) != 0;
  const float money = static_cast<float>(player_->GetMoney());
  const AIParameters& par = ai_->params();

  Trace("Third turn in jail?");
  // The count is 2 on the third turn, when throwing is no longer considered.
  if (Answer(player_->GetData()->turns_in_jail() >= 2)) {
    Trace("Do I have a 'Get out of jail' card?");
    if (Answer(has_card)) {
      Trace("Use get out of jail card");
      return kUseCard;
    }
    return kPayBail;
  }

  Trace("Do I have unmortgaged districts?");
  if (!Answer(player_->CountUnmortgagedDistricts() > 0)) {
    Trace("MyMoney < ParInJail02?");
    // Money equal to ParInJail02 throws here, whereas the last test of this method pays at
    // equality. A held card is not considered on this branch.
    if (money > par.ParInJail02) {
      Trace("Pay Bail");
      return kPayBail;
    }
    Trace("Attempt doubles");
    return kThrowDoubles;
  }

  Log(kLogAI, "UnownedDistrict < %4.2f?", static_cast<double>(par.ParInJail01));
  if (Answer(static_cast<float>(model_->CountUnownedDistricts()) < par.ParInJail01)) {
    Trace("Attempt doubles");
    return kThrowDoubles;
  }
  Trace("Do I have a 'Get out of jail' card?");
  if (Answer(has_card)) {
    Trace("Use get out of jail card");
    return kUseCard;
  }
  Log(kLogAI, "MyMoney < %4.2f?", static_cast<double>(par.ParInJail02));
  if (Answer(money < par.ParInJail02)) {
    Trace("Attempt doubles");
    return kThrowDoubles;
  }
  Trace("Pay Bail");
  return kPayBail;
}
