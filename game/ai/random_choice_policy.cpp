/*
 * Answers the questions the rules put to a random player by drawing among the legal options. Each
 * Answer overload reads the posted command, gathers what can be chosen, and writes one pick back
 * into the command; the true it returns means answered. Auctions and deals go to runners_ instead,
 * which was built with this object as its human seat and so calls back into the bidding and offer
 * methods at the end. Every draw passes through Draw and advances the one generator_, so adding,
 * dropping or reordering a draw changes the rest of the game played from a given seed.
 */
#include "game/ai/random_choice_policy.h"

#include "game/rules/building.h"
#include "game/rules/card.h"
#include "game/rules/deal_offer.h"
#include "game/rules/district.h"
#include "game/rules/district_queries.h"
#include "game/rules/game_model.h"
#include "game/rules/model_commands.h"
#include "game/rules/player.h"
#include "game/rules/real_estate_map.h"
#include "game/rules/request_manager.h"
#include "gen_src/BuildingData.pb.h"
#include "gen_src/PlayerData.pb.h"

// Sections: [Draws] [Space questions] [Turn action] [Choices] [Building]
// [Auction and deal]

RandomChoicePolicy::RandomChoicePolicy(uint32_t seed) : generator_(seed), runners_(nullptr, this) {}

RandomChoicePolicy::~RandomChoicePolicy() = default;

// [Draws]

int RandomChoicePolicy::Draw(int n) {
  // A choice of one returns without touching the generator, so a forced answer uses up no random
  // number. The guard also keeps zero and negative counts away from the modulo below.
  if (n <= 1) return 0;
  return static_cast<int>(generator_() % static_cast<uint32_t>(n));
}

int RandomChoicePolicy::RandomOtherHuman(const GameModel& model, int index) {
  std::vector<int> humans;
  for (int i = 0; i < model.GetPlayerCount(); ++i) {
    const Player* other = model.GetPlayer(i);
    if (i != index && other->IsActive() && !other->IsComputer()) humans.push_back(i);
  }
  // The empty case has to be caught before drawing, since Draw(0) returns 0 and would index an
  // empty vector.
  return humans.empty() ? -1 : humans[Draw(static_cast<int>(humans.size()))];
}

// Returns the value of the chosen bit, not its position: for mask 10 the list is {2, 8}, and a
// draw of 1 gives 8. An empty mask gives 0 and draws nothing.
int RandomChoicePolicy::PickBit(uint32_t mask) {
  int bits[32];
  int count = 0;
  for (int i = 0; i < 32; ++i) {
    if (mask & (1u << i)) bits[count++] = 1 << i;
  }
  return count == 0 ? 0 : bits[Draw(count)];
}

namespace {

// A null player counts as holding no card, so callers can pass GetCurrentPlayer() unchecked.
bool HoldsTaxi(const Player* player) {
  return player != nullptr && player->FindCard(kCardTaxi) != nullptr;
}

}  // namespace

// [Space questions]

bool RandomChoicePolicy::Answer(BuyChoiceCommand& command, ChoicePoll&) {
  Observe(command);
  const District* district = command.GetDistrict();
  const Player* player = command.GetCurrentPlayer();
  // The auction is in the list from the start, so there is always something to draw. Buying joins
  // it when the cash covers the price exactly or better, and the taxi when the card is held.
  std::vector<int> answers = {kBuySendToAuction};
  if (district != nullptr && player != nullptr && player->GetMoney() >= district->GetPrice()) {
    answers.push_back(kBuyDistrict);
  }
  if (HoldsTaxi(player)) answers.push_back(kBuyTakeTaxi);
  command.SetResult(answers[Draw(static_cast<int>(answers.size()))]);
  return true;
}

bool RandomChoicePolicy::Answer(RentChoiceCommand& command, ChoicePoll&) {
  Observe(command);
  uint32_t offered = static_cast<uint32_t>(command.GetOffered());
  // The taxi becomes one more bit in the mask, as likely to be picked as each offered one. Setting
  // a bit that is already there changes nothing.
  if (HoldsTaxi(command.GetCurrentPlayer())) offered |= kRentTaxi;
  command.SetResult(PickBit(offered));
  return true;
}

bool RandomChoicePolicy::Answer(JailChoiceCommand& command, ChoicePoll&) {
  Observe(command);
  command.SetResult(PickBit(static_cast<uint32_t>(command.GetOffered())));
  return true;
}

bool RandomChoicePolicy::Answer(IndustryTaxCommand& command, ChoicePoll&) {
  Observe(command);
  command.SetResult(PickBit(static_cast<uint32_t>(command.GetOffered())));
  return true;
}

bool RandomChoicePolicy::Answer(TaxiCommand& command, ChoicePoll&) {
  Observe(command);
  // The card is tested first, so a player without it answers no and draws nothing.
  command.SetTaken(HoldsTaxi(command.GetCurrentPlayer()) && OneIn(2));
  return true;
}

bool RandomChoicePolicy::Answer(JailCommand& command, ChoicePoll&) {
  Observe(command);
  command.SetTaxiTaken(command.GetKind() == kJailVisit && HoldsTaxi(command.GetCurrentPlayer()) &&
                       OneIn(2));
  return true;
}

// [Turn action]

bool RandomChoicePolicy::Answer(DefaultChoiceCommand& command, ChoicePoll&) {
  Observe(command);
  const Player* player = command.GetCurrentPlayer();
  const uint32_t offered = static_cast<uint32_t>(command.GetOffered());
  // Intervention is settled here, apart from the random pick further down: it is answered only
  // when a request is waiting, and the bit is then taken out of the mask.
  if ((offered & kActionIntervention) != 0 && player != nullptr) {
    // Another human at the table asks to intervene now and then (with the
    // keys, not the action bar); a request waiting is served at once.
    RequestManager* requests = command.GetModel()->GetRequestManager();
    if (OneIn(20)) {
      const int other = RandomOtherHuman(*command.GetModel(), player->GetIndex());
      // ToggleRequest is called only for a seat with no request yet, so this path is not used on
      // one that already stands.
      if (other >= 0 && !requests->HasRequest(other)) requests->ToggleRequest(other);
    }
    if (!requests->GetRequests().empty()) {
      command.SetResult(static_cast<int>(kActionIntervention));
      return true;
    }
  }
  uint32_t mask = offered & ~uint32_t{kActionIntervention};
  const bool in_debt = player != nullptr && player->GetMoney() < 0;
  const uint32_t without_resigning = mask & ~uint32_t{kActionBankrupt};
  // Resigning stays in the mask in two cases: it is all that is left, or the player is in debt and
  // a one in four draw comes up. Even then it is only one bit among the others: with two more
  // actions offered, the chance of resigning is 1/4 x 1/3, or 1 in 12.
  if (without_resigning != 0 && !(in_debt && (mask & kActionBankrupt) && OneIn(4))) {
    mask = without_resigning;
  }
  // The mask is empty when nothing but intervention was offered and no request waits; the offer is
  // then handed back as it came.
  command.SetResult(mask != 0 ? PickBit(mask) : command.GetOffered());
  return true;
}

// [Choices]

bool RandomChoicePolicy::Answer(DistrictChoiceCommand& command, ChoicePoll&) {
  Observe(command);
  const Player* player = command.GetCurrentPlayer();
  const GameModel* model = command.GetModel();
  // For these three kinds of choice a card holder takes the taxi one time in eight instead of
  // naming a district. The kind is checked after the draw, so the draw is spent for other kinds
  // too.
  if (HoldsTaxi(player) && OneIn(8)) {
    const int kind = command.GetKind();
    if (kind == kChoosePlanningPermissionDistrict || kind == kChooseAuctionDistrict ||
        kind == kChooseEarthquakeDistrict) {
      command.SetTaxi(true);
      return true;
    }
  }
  std::vector<int> candidates;
  for (int id = 0; id < kDistrictCount; ++id) {
    if (!command.IsCandidate(id)) continue;
    // A player in debt cannot release a mortgage.
    const District* district = model->GetDistrictById(id);
    if (command.GetKind() == kChooseMortgageDistrict && player->GetMoney() < 0 &&
        district->IsMortgaged()) {
      continue;
    }
    candidates.push_back(id);
  }
  // With no candidate the choice is cancelled whatever CanCancel says. Otherwise the one in four
  // draw is made only for a choice that may be cancelled.
  if (candidates.empty() || (command.CanCancel() && OneIn(4))) {
    command.SetCancelled(true);
    return true;
  }
  command.AddChosen(candidates[Draw(static_cast<int>(candidates.size()))]);
  return true;
}

bool RandomChoicePolicy::Answer(SpaceChoiceCommand& command, ChoicePoll&) {
  Observe(command);
  std::vector<int> positions;
  for (int p = 0; p < kBoardSpaceCount; ++p) {
    if (command.IsCandidate(p)) positions.push_back(p);
  }
  if (positions.empty() || OneIn(4)) {
    command.SetCancelled(true);
    return true;
  }
  command.AddChosen(positions[Draw(static_cast<int>(positions.size()))]);
  return true;
}

bool RandomChoicePolicy::Answer(ChooseActionCommand& command, ChoicePoll&) {
  Observe(command);
  command.SetTitle("");
  command.SetChosen("");
  return true;
}

// [Building]

bool RandomChoicePolicy::Answer(BuildingChoiceCommand& command, ChoicePoll&) {
  Observe(command);
  command.BeginChoice();
  GameModel* model = command.GetModel();
  District* district = command.GetDistrict();
  const Player* player = command.GetCurrentPlayer();
  if (model == nullptr || district == nullptr || player == nullptr) return true;
  std::vector<int> types;
  for (int type = 0; type < kBuildingTypeCount; ++type) {
    // Railroads are left out even when allowed. The price matters only for a paid build, where a
    // cost equal to the player's money still passes.
    if (type == kRailRoad || !command.IsAllowed(TypeBit(type))) continue;
    if (command.GetKind() != kBuildFree && district->GetBuildCost(type) > player->GetMoney()) {
      continue;
    }
    types.push_back(type);
  }
  // Giving the choice up is an answer too, except when it is all there is.
  if (types.empty() || OneIn(5)) return true;
  const int type = types[Draw(static_cast<int>(types.size()))];
  Building* piece = model->GetFreeBuilding(type);
  CityCell cell{};
  // FindPlace looks for room for this very piece and fills in cell, so a free piece must be in
  // hand first. Without a piece or a place the method returns with nothing added to the cart.
  if (piece == nullptr || !model->GetRealEstateMap().FindPlace(district->GetId(), &cell, piece)) {
    return true;
  }
  // The piece gets its cell before the map is handed it, and goes into the cart by its id last.
  piece->SetPosition(cell.x, cell.y);
  model->GetRealEstateMap().AddBuilding(piece);
  command.AddToCart(piece->GetId(), kCartBuild, true);
  command.EndChoice();
  return true;
}

// [Auction and deal]

bool RandomChoicePolicy::Answer(AuctionCommand& command, ChoicePoll& poll) {
  // The runner drives the auction and asks this object, as the seat, for OpeningBid and
  // WantsToBid.
  return runners_.Answer(command, poll);
}

bool RandomChoicePolicy::Answer(DealCommand& command, ChoicePoll& poll) {
  return runners_.Answer(command, poll);
}

int RandomChoicePolicy::OpeningBid(const AuctionCommand& auction, Player& opener) {
  if (auction.IsOpen() && OneIn(6)) return -1;
  const int cash = opener.GetMoney();
  const int price = auction.GetDistrict() != nullptr ? auction.GetDistrict()->GetPrice() : 10;
  const int most = cash < price ? cash : price;
  // Opens on a multiple of ten, up to the lower of cash and price: with 157 in cash and a price of
  // 200, Draw(15) gives 0 to 14, hence a bid of 10 to 150.
  return most <= 10 ? 10 : 10 * (1 + Draw(most / 10));
}

void RandomChoicePolicy::OnAuctionOpened(const AuctionCommand&) {
  // Back to a price_seen of -1 for each seat; otherwise a new auction that reached a price
  // remembered from the last one would reuse the old decision.
  for (BidIntent& intent : intents_) intent = BidIntent{};
}

// Polled repeatedly while the price stands, and each call counts as one frame. The first call at a
// new next_bid decides whether to bid and how long to wait; later calls only count down, and true
// is returned at most once per price.
bool RandomChoicePolicy::WantsToBid(const AuctionCommand&, Player& bidder, int next_bid,
                                    int limit) {
  const int seat = bidder.GetIndex();
  if (seat < 0 || seat >= kMaxPlayers) return false;

  BidIntent& intent = intents_[seat];
  if (intent.price_seen != next_bid) {
    intent.price_seen = next_bid;
    intent.bids = next_bid <= limit && next_bid <= bidder.GetMoney() && OneIn(2);
    // The wait is 10 to 59 calls, including this one: a wait of 10 drops to 9 right away and
    // reaches 0 on the tenth call.
    intent.frames_to_wait = 10 + Draw(50);
  }
  if (!intent.bids || --intent.frames_to_wait > 0) return false;
  // Spends the intent, so the seat stays quiet until next_bid changes.
  intent.bids = false;
  return true;
}

SeatAnswer RandomChoicePolicy::ChooseDealPartner(const DealCommand&, Player&,
                                                 const std::vector<Player*>& candidates,
                                                 Player*& partner) {
  // On kNo partner is left as the caller passed it; only kYes comes with a choice.
  if (candidates.empty() || OneIn(4)) return SeatAnswer::kNo;
  partner = candidates[Draw(static_cast<int>(candidates.size()))];
  return SeatAnswer::kYes;
}

SeatAnswer RandomChoicePolicy::ComposeOffer(const DealCommand& deal, Player& initiator, Player& partner,
                                            DealOfferPair& pair) {
  pair.First().Clear();
  pair.Second().Clear();
  pair.First().SetPlayer(&initiator);
  pair.Second().SetPlayer(&partner);
  // Ask for one of the partner's districts for its price, or sell one of
  // one's own for its price, whichever the two can pay.
  std::vector<District*> wanted;
  // In an emergency deal the initiator only sells, so the partner's districts are not considered.
  if (!deal.IsEmergency()) {
    for (District* district : partner.GetDistricts()) {
      if (district->GetPrice() <= initiator.GetMoney()) wanted.push_back(district);
    }
  }
  std::vector<District*> sold;
  for (District* district : initiator.GetDistricts()) {
    if (district->GetPrice() <= partner.GetMoney()) sold.push_back(district);
  }
  const int choices = static_cast<int>(wanted.size() + sold.size());
  if (choices == 0) return SeatAnswer::kNo;
  // One draw covers both lists laid end to end: with two wanted and three sold, a pick of 3 is
  // sold[1]. Each possible trade is thus equally likely, rather than each direction.
  const int pick = Draw(choices);
  if (pick < static_cast<int>(wanted.size())) {
    District* district = wanted[pick];
    pair.Second().AddDistrict(district);
    pair.First().SetMoney(district->GetPrice());
  } else {
    District* district = sold[pick - wanted.size()];
    pair.First().AddDistrict(district);
    pair.Second().SetMoney(district->GetPrice());
  }
  return SeatAnswer::kYes;
}

SeatAnswer RandomChoicePolicy::AcceptsOffer(const DealCommand&, Player& human,
                                            const DealOfferPair& pair) {
  // What the human would pay must be cash it has.
  const DealOffer& gives = pair.First().GetPlayer() == &human ? pair.First() : pair.Second();
  if (gives.GetMoney() > human.GetMoney()) return SeatAnswer::kNo;
  return OneIn(2) ? SeatAnswer::kYes : SeatAnswer::kNo;
}
