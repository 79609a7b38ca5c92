/*
 * Records the answers a random policy gives in one game so that a second, scripted game can give
 * them again. The recorder lets the random policy answer first, then reads the outcome off the
 * command and queues a function that sets it on the playback's command. Auction and deal answers
 * go as plain values into the seat's queues instead. Pieces, cards, districts and players are
 * noted by id or index, since the playback has to find its own. The seat's queues are used up from
 * the front, so the playback must meet those questions in the recorded order.
 */
#include "game/menus/tests/build_deal_flow/answer_book.h"

#include <utility>

#include "game/rules/building.h"
#include "game/rules/building_choice_command.h"
#include "game/rules/card.h"
#include "game/rules/choice_commands.h"
#include "game/rules/deal_offer.h"
#include "game/rules/district.h"
#include "game/rules/district_choice_command.h"
#include "game/rules/game_model.h"
#include "game/rules/jail_command.h"
#include "game/rules/player.h"
#include "game/rules/real_estate_map.h"
#include "game/rules/space_choice_command.h"
#include "game/rules/taxi_command.h"

// Sections: [Scripted seat] [Own questions] [Builds] [Auction and deal]

namespace {

template <class T>
using BookAnswer = ScriptedChoicePolicy::Answerer<T>;

// Notes one side of a deal by ids, so that FillSide can rebuild it in another model. A side
// without a player is noted as -1.
RecordedSide SideOf(const DealOffer& offer) {
  RecordedSide side;
  side.player = offer.GetPlayer() != nullptr ? offer.GetPlayer()->GetIndex() : -1;
  for (const District* district : offer.GetDistricts()) side.districts.push_back(district->GetId());
  for (const Card* card : offer.GetCards()) side.cards.push_back(card->GetId());
  side.money = offer.GetMoney();
  side.adjustment = offer.GetAdjustment();
  return side;
}

// The reverse of SideOf. The offer is cleared first, so nothing put into it earlier mixes with the
// recorded side.
void FillSide(GameModel& model, const RecordedSide& side, DealOffer& offer) {
  offer.Clear();
  offer.SetPlayer(model.GetPlayer(side.player));
  for (int id : side.districts) offer.AddDistrict(model.GetDistrictById(id));
  for (int id : side.cards) offer.AddCard(model.GetCardById(id));
  offer.SetMoney(side.money);
  offer.SetAdjustment(side.adjustment);
}

// A piece's place as a build left it.
struct BookPiece {
  int id;
  int x;
  int y;
  int rotation;
};

}  // namespace

// [Scripted seat]

int ScriptedSeat::OpeningBid(const AuctionCommand&, Player&) {
  // A question beyond the script is counted in unscripted_ and gets a fixed bid, so the count
  // shows that the game left the recording.
  if (openings.empty()) {
    ++unscripted_;
    return 10;
  }
  const int bid = openings.front();
  openings.pop_front();
  return bid;
}

// The seat bids nothing after an opening. RecordingPolicy answers the same way, so there is no bid
// to record or queue.
bool ScriptedSeat::WantsToBid(const AuctionCommand&, Player&, int, int) { return false; }

SeatAnswer ScriptedSeat::ChooseDealPartner(const DealCommand&, Player&, const std::vector<Player*>& candidates,
                                           Player*& partner) {
  if (partners.empty()) {
    ++unscripted_;
    return SeatAnswer::kNo;
  }
  const int seat = partners.front();
  partners.pop_front();
  // With seat 2 recorded and players 1 and 2 as candidates, partner becomes player 2 and the
  // answer is yes. When no candidate matches, partner stays as the caller passed it, so it has to
  // come in as null for the answer to be no. A recorded -1 is a refusal.
  for (Player* candidate : candidates) {
    if (candidate->GetIndex() == seat) partner = candidate;
  }
  return seat >= 0 && partner != nullptr ? SeatAnswer::kYes : SeatAnswer::kNo;
}

SeatAnswer ScriptedSeat::ComposeOffer(const DealCommand&, Player& initiator, Player&, DealOfferPair& pair) {
  if (offers.empty()) {
    ++unscripted_;
    return SeatAnswer::kNo;
  }
  // Moved out before the pop, which destroys the queue's entry.
  const std::vector<RecordedSide> sides = std::move(offers.front());
  offers.pop_front();
  // RecordOffer queues an empty entry when no offer was made; it is read here as a refusal.
  if (sides.size() != 2) return SeatAnswer::kNo;
  GameModel& model = *initiator.GetModel();
  FillSide(model, sides[0], pair.First());
  FillSide(model, sides[1], pair.Second());
  return SeatAnswer::kYes;
}

SeatAnswer ScriptedSeat::AcceptsOffer(const DealCommand&, Player&, const DealOfferPair&) {
  if (acceptances.empty()) {
    ++unscripted_;
    return SeatAnswer::kNo;
  }
  const bool yes = acceptances.front();
  acceptances.pop_front();
  return yes ? SeatAnswer::kYes : SeatAnswer::kNo;
}

// What is left after a playback is the number of recorded seat answers that no question asked for.
int ScriptedSeat::CountQueued() const {
  return static_cast<int>(openings.size() + partners.size() + offers.size() + acceptances.size());
}

// [Own questions]

template <class T>
void RecordingPolicy::QueueResult(const T& command) {
  // Read now and captured by value, because the function runs later, on the playback's command
  // rather than this one.
  const int result = command.GetResult();
  replay_.Queue(BookAnswer<T>([result](T& c) { c.SetResult(result); }));
}

template <class T>
bool RecordingPolicy::AnswerByResult(T& command, ChoicePoll& poll) {
  // The base class is named on purpose: a plain Answer call would come back to the override that
  // called this and never end.
  const bool answered = RandomChoicePolicy::Answer(command, poll);
  QueueResult(command);
  return answered;
}

bool RecordingPolicy::Answer(BuyChoiceCommand& command, ChoicePoll& poll) { return AnswerByResult(command, poll); }

bool RecordingPolicy::Answer(RentChoiceCommand& command, ChoicePoll& poll) { return AnswerByResult(command, poll); }

bool RecordingPolicy::Answer(JailChoiceCommand& command, ChoicePoll& poll) { return AnswerByResult(command, poll); }

bool RecordingPolicy::Answer(IndustryTaxCommand& command, ChoicePoll& poll) { return AnswerByResult(command, poll); }

bool HeldScript::Answer(DefaultChoiceCommand& command, ChoicePoll& poll) {
  // A negative limit means none. With a limit of 3, three actions are answered from the script;
  // the fourth call sets reached and returns false without using a queued answer.
  if (action_limit >= 0 && actions_ >= action_limit) {
    reached = true;
    return false;
  }
  ++actions_;
  return ScriptedChoicePolicy::Answer(command, poll);
}

bool HeldScript::Answer(TaxiCommand& command, ChoicePoll& poll) {
  const Player* player = command.GetCurrentPlayer();
  // Without the card the taxi is refused here, and no queued answer is used up.
  if (command.GetKind() == kTaxiOnChance && player != nullptr && player->FindCard(kCardTaxi) == nullptr) {
    command.SetTaken(false);
    return true;
  }
  return ScriptedChoicePolicy::Answer(command, poll);
}

bool RecordingPolicy::Answer(DefaultChoiceCommand& command, ChoicePoll& poll) {
  const bool answered = RandomChoicePolicy::Answer(command, poll);
  // A held action is answered but neither counted nor queued. The limit becomes the number of
  // actions recorded so far: after five, HeldScript answers five and stops at the sixth, the point
  // where the recording was held.
  if (hold_) {
    held_ = true;
    replay_.action_limit = actions_;
    return answered;
  }
  ++actions_;
  QueueResult(command);
  return answered;
}

bool RecordingPolicy::Answer(TaxiCommand& command, ChoicePoll& poll) {
  const bool answered = RandomChoicePolicy::Answer(command, poll);
  const bool taken = command.GetTaken();
  replay_.Queue(BookAnswer<TaxiCommand>([taken](TaxiCommand& c) { c.SetTaken(taken); }));
  return answered;
}

bool RecordingPolicy::Answer(JailCommand& command, ChoicePoll& poll) {
  const bool answered = RandomChoicePolicy::Answer(command, poll);
  // Only a visit asks the playback anything.
  if (command.GetKind() == kJailVisit) {
    // An answer queued for another kind would stay in the queue unused.
    const bool taken = command.GetTaxiTaken();
    replay_.Queue(BookAnswer<JailCommand>([taken](JailCommand& c) { c.SetTaxiTaken(taken); }));
  }
  return answered;
}

bool RecordingPolicy::Answer(DistrictChoiceCommand& command, ChoicePoll& poll) {
  const bool answered = RandomChoicePolicy::Answer(command, poll);
  const bool taxi = command.GetTaxi();
  const bool cancelled = command.GetCancelled();
  const std::vector<int> chosen = command.GetChosen();
  replay_.Queue(BookAnswer<DistrictChoiceCommand>([taxi, cancelled, chosen](DistrictChoiceCommand& c) {
    c.SetTaxi(taxi);
    c.SetCancelled(cancelled);
    for (int id : chosen) c.AddChosen(id);
  }));
  return answered;
}

bool RecordingPolicy::Answer(SpaceChoiceCommand& command, ChoicePoll& poll) {
  const bool answered = RandomChoicePolicy::Answer(command, poll);
  const bool cancelled = command.GetCancelled();
  const std::vector<int> chosen = command.GetChosen();
  replay_.Queue(BookAnswer<SpaceChoiceCommand>([cancelled, chosen](SpaceChoiceCommand& c) {
    c.SetCancelled(cancelled);
    for (int position : chosen) c.AddChosen(position);
  }));
  return answered;
}

// [Builds]

bool RecordingPolicy::Answer(BuildingChoiceCommand& command, ChoicePoll& poll) {
  const bool answered = RandomChoicePolicy::Answer(command, poll);
  // A random build that ends bought found its place by the map's search
  // (which draws nothing when it finds none).
  RecordBuild(command, !command.IsOpen(), !command.IsOpen());
  return answered;
}

// Queues one playback answer for each build, bought or given up. The pieces and prices are read
// from the model's cart, so this must run while the cart still holds the purchase.
void RecordingPolicy::RecordBuild(const BuildingChoiceCommand& command, bool bought, bool searched) {
  ++builds_;
  GameModel* model = command.GetModel();
  if (!bought || model == nullptr) {
    // Given up: the playback begins the choice and leaves it open.
    replay_.Queue(BookAnswer<BuildingChoiceCommand>([](BuildingChoiceCommand&) {}));
    return;
  }
  // A copy, since the model's own cart will have moved on by the time the playback runs.
  std::vector<TransactionCartItem> items(model->GetTransactionCart().GetItems().begin(),
                                         model->GetTransactionCart().GetItems().end());
  std::vector<BookPiece> pieces;
  for (const TransactionCartItem& item : items) {
    // Only these two kinds have a place noted; the other items are replayed through the cart
    // alone.
    if (item.kind != kCartBuild && item.kind != kCartMerge) continue;
    if (const Building* piece = model->GetBuilding(item.piece)) {
      pieces.push_back({piece->GetId(), piece->GetX(), piece->GetY(), piece->GetRotation()});
    }
  }
  replay_.Queue(BookAnswer<BuildingChoiceCommand>([items, pieces, searched](BuildingChoiceCommand& c) {
    GameModel* game = c.GetModel();
    // The pieces go onto the map one at a time in cart order, so that each search sees those
    // placed before it.
    for (const BookPiece& place : pieces) {
      Building* piece = game->GetBuilding(place.id);
      CityCell found{};
      if (searched && c.GetDistrict() != nullptr) {
        // The place found is not used, as the recorded one is set below. The search is repeated
        // for the random draws it makes, which keeps the playback's later draws in step with the
        // recording.
        game->GetRealEstateMap().FindPlace(c.GetDistrict()->GetId(), &found, piece);
      }
      // A piece never turned keeps its record's rotation unset.
      if (piece->GetRotation() != place.rotation) piece->SetRotation(place.rotation);
      piece->SetPosition(place.x, place.y);
      game->GetRealEstateMap().AddBuilding(piece);
    }
    TransactionCart& cart = game->GetTransactionCart();
    for (const TransactionCartItem& item : items) {
      if (item.kind == kCartMerge) {
        // The argument order differs between the two calls: a merge takes the amount first, a
        // plain item the piece.
        cart.AddMergeItem(item.amount, item.replaced_piece, item.piece);
      } else {
        cart.AddItem(item.piece, item.amount, item.kind);
      }
    }
    // Comes last, once the map and the cart hold the whole build.
    c.EndChoice();
  }));
}

// [Auction and deal]

int RecordingPolicy::OpeningBid(const AuctionCommand& auction, Player& opener) {
  const int bid = RandomChoicePolicy::OpeningBid(auction, opener);
  seat_.openings.push_back(bid);
  return bid;
}

bool RecordingPolicy::WantsToBid(const AuctionCommand&, Player&, int, int) {
  // The seat lets the others bid (see the header).
  return false;
}

SeatAnswer RecordingPolicy::ChooseDealPartner(const DealCommand& deal, Player& initiator,
                                              const std::vector<Player*>& candidates, Player*& partner) {
  const SeatAnswer answer = RandomChoicePolicy::ChooseDealPartner(deal, initiator, candidates, partner);
  // Anything but a yes with a partner is stored as -1, which ScriptedSeat turns back into a no.
  seat_.partners.push_back(answer == SeatAnswer::kYes && partner != nullptr ? partner->GetIndex() : -1);
  return answer;
}

// A null pair means that no offer was made. It still takes an entry, so that later offers stay
// matched to their questions: a refusal followed by an offer queues entries of 0 and 2 sides.
void RecordingPolicy::RecordOffer(const DealOfferPair* pair) {
  ++offers_;
  if (pair != nullptr) {
    seat_.offers.push_back({SideOf(pair->First()), SideOf(pair->Second())});
  } else {
    seat_.offers.emplace_back();
  }
}

SeatAnswer RecordingPolicy::AcceptsOffer(const DealCommand& deal, Player& human, const DealOfferPair& pair) {
  const SeatAnswer answer = RandomChoicePolicy::AcceptsOffer(deal, human, pair);
  // Only a yes is stored as true; any other answer plays back as a no.
  seat_.acceptances.push_back(answer == SeatAnswer::kYes);
  return answer;
}
