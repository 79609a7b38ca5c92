/*
 * Answers the game's commands for computer players and passes the rest to the human policy. The
 * Answer overloads share one contract: true means the command is settled, false asks for another
 * poll. Where an answer may take time, the first poll begins a Decision and keeps it in
 * poll.decision, and later polls ask that same object, so a command's first poll must come with
 * poll.first set. District choices add a fallback so that an unsatisfied decision cannot repeat
 * for ever, while auctions and deals are stepped by runner objects kept in maps per command.
 */
#include "game/ai/computer_choice_policy.h"

#include "game/ai/ai.h"
#include "game/ai/auction_runner.h"
#include "game/ai/build_decisions.h"
#include "game/ai/deal_runner.h"
#include "game/ai/default_decision.h"
#include "game/ai/district_choice_decisions.h"
#include "game/ai/human_seat.h"
#include "game/ai/industry_tax_decision.h"
#include "game/ai/intervention_decision.h"
#include "game/ai/jail_decision.h"
#include "game/ai/owned_district_decision.h"
#include "game/ai/taxi_decision.h"
#include "game/ai/unowned_district_decision.h"
#include "game/rules/board_tables.h"
#include "game/rules/card.h"
#include "game/rules/debug_log.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/model_commands.h"
#include "game/rules/player.h"
#include "game/rules/request_manager.h"
#include "game/rules/transaction_cart.h"

// Sections: [Helpers] [Space questions] [Turn action] [Choices] [Building]
// [Auction and deal]

namespace {

// [Helpers]

AI* CurrentComputer(GameCommand& command) { return ComputerPlayerOf(command.GetCurrentPlayer()); }

int Elapsed(const ChoicePoll& poll) { return static_cast<int>(poll.elapsed_ms); }

// The taxi question a presenter asks before some others: 1 rides.
bool RidesTaxi(AI* ai) {
  // A player without the taxi card is turned down before a decision is begun. Otherwise the
  // decision is begun and asked in the same call, so the taxi question takes no poll of its own.
  if (ai->player() == nullptr || ai->player()->FindCard(kCardTaxi) == nullptr) return false;
  return ai->BeginTaxiDecision()->DecideUseTaxi() == TaxiDecision::kUseTaxi;
}

// District-choice kinds whose presenter asks the taxi decision first.
bool AsksTaxiFirst(int kind) {
  switch (kind) {
    case kChoosePlanningPermissionDistrict:
    case kChooseRepossessedDistrict:
    case kChooseAuctionDistrict:
    case kChooseFreeBuildDistrict:
    case kChooseInheritanceDistrict:
    case kChooseStealDistrict:
    case kChooseEarthquakeDistrict:
      return true;
    default:
      return false;
  }
}

// Several kinds share a decision: a free build uses the normal one, and the plan-permission one
// serves three kinds, with a first argument of 0 or 1. An unlisted kind gives null, which the
// caller turns into a cancelled choice.
Decision* BeginDistrictChoice(AI* ai, int kind, uint32_t mask) {
  switch (kind) {
    case kChooseBuildDistrict:
    case kChooseFreeBuildDistrict:
      return ai->BeginBuildNormalDistrictChoiceDecision(mask);
    case kChooseBuildSpecialDistrict:
      return ai->BeginBuildSpecialDistrictChoiceDecision(mask);
    case kChooseMortgageDistrict:
      return ai->BeginMortgageDistrictChoiceDecision(mask);
    case kChoosePlanningPermissionDistrict:
      return ai->BeginBuildPlanPermDistrictChoiceDecision(0, mask);
    case kChooseUnusedDistrict:
    case kChooseEarthquakeDistrict:
      return ai->BeginBuildPlanPermDistrictChoiceDecision(1, mask);
    case kChooseRepossessedDistrict:
      return ai->BeginRepossessedDistrictChoiceDecision(mask);
    case kChooseRailroadDistrict:
      return ai->BeginBuildRailroadDistrictChoiceDecision(mask);
    case kChooseRailroadDestination:
      return ai->BeginRailroadDistrictDestinationChoiceDecision(mask);
    case kChooseRemoveHazardDistrict:
      return ai->BeginRemoveHazardDistrictChoiceDecision(mask);
    case kChooseAuctionDistrict:
      return ai->BeginAuctionDistrictChoiceDecision(mask);
    case kChooseInheritanceDistrict:
      return ai->BeginInheritanceDistrictChoiceDecision(mask);
    case kChooseStealDistrict:
      return ai->BeginStealDistrictChoiceDecision(mask);
    default:
      return nullptr;
  }
}

// Polls of a district choice that cannot be cancelled before the
// decision's empty answer is taken as final: the model does not change
// between polls, so a second empty answer would repeat for ever.
constexpr int kEmptyAnswersBeforeFallback = 2;

}  // namespace

ComputerChoicePolicy::ComputerChoicePolicy(ChoicePolicy* human_policy, HumanSeat* human_seat)
    : human_policy_(human_policy), human_seat_(human_seat) {}

ComputerChoicePolicy::~ComputerChoicePolicy() = default;

template <class T>
bool ComputerChoicePolicy::AskHuman(T& command, ChoicePoll& poll) {
  // Without a human policy the result is false, which leaves the command unanswered and open to
  // the next poll.
  return human_policy_ != nullptr && human_policy_->Answer(command, poll);
}

int ComputerChoicePolicy::BestValuedCandidate(Player* chooser, uint32_t mask) {
  AI* ai = ComputerPlayerOf(chooser);
  const GameModel* model = chooser != nullptr ? chooser->GetModel() : nullptr;
  if (model == nullptr) return -1;
  int best = -1;
  float best_value = 0.0f;
  for (int id = 0; id < kDistrictCount; ++id) {
    if ((mask & (1u << id)) == 0) continue;
    District* district = model->GetDistrictById(id);
    if (district == nullptr) continue;
    const float value = ai != nullptr ? ai->DistrictValue(district)
                                      : static_cast<float>(district->GetPrice());
    // The test for best below 0 accepts the first candidate even at a value of 0 or less. After
    // that only a greater value replaces it, so a tie keeps the lower id: ids 1, 2 and 4 valued 3,
    // 5 and 5 give 2. An empty mask leaves -1.
    if (best < 0 || value > best_value) {
      best = id;
      best_value = value;
    }
  }
  return best;
}

// [Space questions]

bool ComputerChoicePolicy::Answer(BuyChoiceCommand& command, ChoicePoll& poll) {
  AI* ai = CurrentComputer(command);
  if (!poll.computer || ai == nullptr) return AskHuman(command, poll);
  if (poll.first) poll.decision = ai->BeginUnownedDistrictDecision(command.GetDistrict());
  const int answer = poll.decision->Decide(Elapsed(poll));
  // Only a negative answer means still undecided here, as 0 is a result of its own. The rent, jail
  // and industry tax choices below use 0 for undecided instead.
  if (answer < 0) return false;
  command.SetResult(answer);
  return true;
}

bool ComputerChoicePolicy::Answer(RentChoiceCommand& command, ChoicePoll& poll) {
  AI* ai = CurrentComputer(command);
  if (!poll.computer || ai == nullptr) return AskHuman(command, poll);
  if (poll.first) {
    // The taxi is asked once, on the first poll, and a Yes settles the rent before an
    // owned-district decision is begun.
    if (RidesTaxi(ai)) {
      command.SetResult(kRentTaxi);
      return true;
    }
    poll.decision = ai->BeginOwnedDistrictDecision(command.GetDistrict(), command.GetOffered());
  }
  const int answer = poll.decision->Decide(Elapsed(poll));
  if (answer == 0) return false;
  command.SetResult(answer);
  return true;
}

bool ComputerChoicePolicy::Answer(JailChoiceCommand& command, ChoicePoll& poll) {
  AI* ai = CurrentComputer(command);
  if (!poll.computer || ai == nullptr) return AskHuman(command, poll);
  if (poll.first) poll.decision = ai->BeginJailDecision(4, command.GetOffered());
  const int answer = poll.decision->Decide(Elapsed(poll));
  if (answer == 0) return false;
  command.SetResult(answer);
  return true;
}

bool ComputerChoicePolicy::Answer(IndustryTaxCommand& command, ChoicePoll& poll) {
  AI* ai = CurrentComputer(command);
  if (!poll.computer || ai == nullptr) return AskHuman(command, poll);
  if (poll.first) poll.decision = ai->BeginIndustryTaxDecision(command.GetOffered());
  const int answer = poll.decision->Decide(Elapsed(poll));
  if (answer == 0) return false;
  command.SetResult(answer);
  return true;
}

bool ComputerChoicePolicy::Answer(TaxiCommand& command, ChoicePoll& poll) {
  AI* ai = CurrentComputer(command);
  if (!poll.computer || ai == nullptr) return AskHuman(command, poll);
  command.SetTaken(RidesTaxi(ai));
  return true;
}

bool ComputerChoicePolicy::Answer(JailCommand& command, ChoicePoll& poll) {
  AI* ai = CurrentComputer(command);
  if (!poll.computer || ai == nullptr) return AskHuman(command, poll);
  // The jail decision is polled once: any answer but "go on" (8) ends the
  // command, so a computer player's jail command ends in its first frame
  // unless the think time is already used up, when it goes on the same way.
  if (poll.first) poll.decision = ai->BeginJailDecision(command.GetKind(), 0);
  poll.decision->Decide(Elapsed(poll));
  command.SetTaxiTaken(false);
  return true;
}

// [Turn action]

void ComputerChoicePolicy::PollInterventions(Player* current, bool begin) {
  GameModel* model = current != nullptr ? current->GetModel() : nullptr;
  if (model == nullptr) return;
  for (int i = 0; i < model->GetPlayerCount(); ++i) {
    Player* player = model->GetPlayer(i);
    AI* ai = ComputerPlayerOf(player);
    if (player == current || ai == nullptr) continue;
    // A new decision is begun only on the first poll of the question; later polls ask the one the
    // AI already holds instead of starting over.
    InterventionDecision* decision =
        begin ? ai->BeginInterventionDecision() : &ai->intervention_decision();
    RequestManager* requests = model->GetRequestManager();
    // The toggle is used only if player i has no request yet, so later polls leave a standing
    // request alone.
    if (decision->WantsToIntervene() && requests != nullptr && !requests->HasRequest(i)) {
      requests->ToggleRequest(i);
    }
  }
}

bool ComputerChoicePolicy::Answer(DefaultChoiceCommand& command, ChoicePoll& poll) {
  Player* current = command.GetCurrentPlayer();
  // Runs before the hand-over to the human policy, so computer players can ask to intervene during
  // a human player's question too. It is repeated on each poll.
  PollInterventions(current, poll.first);
  AI* ai = CurrentComputer(command);
  if (!poll.computer || ai == nullptr) return AskHuman(command, poll);
  const uint32_t mask = static_cast<uint32_t>(command.GetOffered());
  if (poll.first) {
    // An intervention is the question without the request bit whose mask
    // offers the end of an intervention; a debt that is still owed while
    // the money is back above 0 asks without either and is no intervention
    // (its answer would not be in the mask, and the question would repeat).
    const bool intervention = (mask & kActionIntervention) == 0 && current->GetMoney() >= 0 &&
                              (mask & kActionEndIntervention) != 0;
    poll.decision = ai->BeginDefaultDecision(intervention, mask);
  }
  int answer = poll.decision->Decide(Elapsed(poll));
  const RequestManager* requests = command.GetModel()->GetRequestManager();
  // The decision's own answer comes first. Only when it has none, the mask offers an intervention
  // and a request is pending does the question end with the intervention; without a request the 0
  // keeps the command open.
  if (answer == 0 && (mask & kActionIntervention) != 0 && requests != nullptr &&
      !requests->GetRequests().empty()) {
    answer = kActionIntervention;
  }
  if (answer == 0) return false;
  command.SetResult(answer);
  return true;
}

// [Choices]

bool ComputerChoicePolicy::Answer(DistrictChoiceCommand& command, ChoicePoll& poll) {
  AI* ai = CurrentComputer(command);
  if (!poll.computer || ai == nullptr) return AskHuman(command, poll);
  const uint32_t mask = command.GetCandidateMask();
  if (poll.first) {
    // Nothing to choose from: the choice ends empty whatever its kind.
    if (mask == 0) {
      command.SetCancelled(true);
      return true;
    }
    if (AsksTaxiFirst(command.GetKind()) && RidesTaxi(ai)) {
      command.SetTaxi(true);
      return true;
    }
    poll.decision = BeginDistrictChoice(ai, command.GetKind(), mask);
    poll.step = 0;
    if (poll.decision == nullptr) {
      command.SetCancelled(true);
      return true;
    }
  }
  const int answer = poll.decision->Decide(0);
  // An answer outside the candidate mask is treated like an empty one, so a decision cannot choose
  // a district the command did not offer.
  if (answer >= 0 && command.IsCandidate(answer)) {
    command.AddChosen(answer);
    return true;
  }
  if (command.CanCancel()) {
    command.SetCancelled(true);
    return true;
  }
  // The step starts at 0 and counts empty answers: the first makes it 1 and asks for another poll,
  // the second makes it 2 and the best-valued candidate is taken. Choices that can be cancelled
  // have already returned.
  if (++poll.step < kEmptyAnswersBeforeFallback) return false;
  const int fallback = BestValuedCandidate(command.GetCurrentPlayer(), mask);
  Log(kLogAI, "No acceptable district for a choice of kind %d: taking district %d",
      command.GetKind(), fallback);
  command.AddChosen(fallback);
  return true;
}

bool ComputerChoicePolicy::Answer(SpaceChoiceCommand& command, ChoicePoll& poll) {
  AI* ai = CurrentComputer(command);
  if (!poll.computer || ai == nullptr) return AskHuman(command, poll);
  if (poll.first) ai->BeginTaxiDecision();
  const int position = ai->taxi_decision().ChooseDestination();
  // A destination that cannot be reached cancels the ride instead of
  // asking again for ever.
  if (position < 0 || !command.IsCandidate(position)) {
    command.SetCancelled(true);
    return true;
  }
  command.AddChosen(position);
  return true;
}

bool ComputerChoicePolicy::Answer(ChooseActionCommand& command, ChoicePoll& poll) {
  if (!poll.computer) return AskHuman(command, poll);
  command.SetTitle("");
  command.SetChosen("");
  return true;
}

bool ComputerChoicePolicy::Answer(DrawChanceCommand& command, ChoicePoll& poll) {
  AI* ai = CurrentComputer(command);
  if (!poll.computer || ai == nullptr) {
    // Without a human policy the result is true, the opposite of AskHuman, so the card draw goes
    // on at once instead of waiting for an answer that cannot come.
    return human_policy_ == nullptr || human_policy_->Answer(command, poll);
  }
  if (poll.first) ai->StartThinkDelay();
  return ai->ElapseThinkDelay(Elapsed(poll));
}

bool ComputerChoicePolicy::Answer(SwitchNextPlayerCommand& command, ChoicePoll& poll) {
  // The incoming player is already current: its variant decides the wait.
  if (!poll.computer || CurrentComputer(command) == nullptr) {
    return human_policy_ == nullptr || human_policy_->Answer(command, poll);
  }
  // The step holds the milliseconds still to wait and is lowered by each poll's elapsed time, the
  // first included. A wait of 1000 with polls of 400 goes to 600, 200 and -200, and the third poll
  // ends it.
  if (poll.first) poll.step = kTurnSwitchWaitMs;
  poll.step -= Elapsed(poll);
  return poll.step <= 0;
}

// [Building]

bool ComputerChoicePolicy::Answer(BuildingChoiceCommand& command, ChoicePoll& poll) {
  AI* ai = CurrentComputer(command);
  if (!poll.computer || ai == nullptr) return AskHuman(command, poll);
  const uint32_t types = command.GetAllowedTypes();
  Decision* decision = nullptr;
  // The cart is emptied before the decision runs, because its emptiness afterwards is the sign
  // that the decision built nothing. Leftover entries would make an empty decision look like a
  // building.
  command.GetModel()->GetTransactionCart().Clear();
  switch (command.GetKind()) {
    case kBuildNormal:
    case kBuildFree:
      decision = ai->BeginBuildNormalDecision(types, command.GetMergeablePieces(),
                                              command.GetKind() == kBuildFree);
      break;
    case kBuildSpecial:
      decision = ai->BeginBuildSpecialDecision(types);
      break;
    case kBuildPlanningPermission:
      decision = ai->BeginBuildPlanPermDecision(0, types);
      break;
    default:
      decision = ai->BeginBuildPlanPermDecision(1, types);
      break;
  }
  decision->Decide(0);
  // A decision that put nothing in the cart gives the building up: asking
  // again would find the same nothing.
  if (command.GetModel()->GetTransactionCart().Empty()) {
    command.BeginChoice();
  } else {
    command.EndChoice();
  }
  return true;
}

// [Auction and deal]

const AuctionRunner* ComputerChoicePolicy::FindAuction(const AuctionCommand& command) const {
  // Runners are keyed by the address of their command. The lookup uses find, so that asking about
  // an unknown command gives null and does not add an entry.
  const auto found = auctions_.find(&command);
  return found != auctions_.end() ? found->second.get() : nullptr;
}

bool ComputerChoicePolicy::Answer(AuctionCommand& command, ChoicePoll& poll) {
  auto& runner = auctions_[&command];
  // The lookup above adds an empty entry for an unknown command, and the null test fills it. On a
  // first poll the runner is replaced even if one is present, since the key is an address that a
  // later command may reuse. The computer flag is not tested here; the runner receives the human
  // seat instead.
  if (poll.first || runner == nullptr) runner = std::make_unique<AuctionRunner>(command, human_seat_);
  if (!runner->Step(poll.elapsed_ms)) return false;
  // The local runner is a reference into the map, so it must not be used after this line.
  auctions_.erase(&command);
  return true;
}

bool ComputerChoicePolicy::Answer(DealCommand& command, ChoicePoll& poll) {
  // Follows the auction's pattern with a map of its own: the runner lives from the first poll
  // until Step returns true, then its entry is erased.
  auto& runner = deals_[&command];
  if (poll.first || runner == nullptr) runner = std::make_unique<DealRunner>(command, human_seat_);
  if (!runner->Step(poll.elapsed_ms)) return false;
  deals_.erase(&command);
  return true;
}
