/*
 * Holds one reusable object for each kind of decision a computer player faces and hands it out on
 * request. A Begin method resets its object, puts the question into it and returns a pointer that
 * the AI still owns, so a second Begin of the same kind overwrites the first. BindDecisions has to
 * run once before that, to give the decisions their AI, model and player. Character, turn memory
 * and longer-lived memory sit in the AIData message, not in the AI itself. Deal requests are
 * written there by the Request methods, read back by the getters, and dropped by OnDealFinished or
 * EndTurn.
 */
#include "game/ai/ai.h"

#include "game/ai/auction_decision.h"
#include "game/ai/build_decisions.h"
#include "game/ai/deal_decision.h"
#include "game/ai/default_decision.h"
#include "game/ai/district_choice_decisions.h"
#include "game/ai/industry_tax_decision.h"
#include "game/ai/intervention_decision.h"
#include "game/ai/jail_decision.h"
#include "game/ai/owned_district_decision.h"
#include "game/ai/taxi_decision.h"
#include "game/ai/unowned_district_decision.h"
#include "game/ai/value_conversion.h"
#include "game/rules/debug_log.h"
#include "game/rules/district.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "gen_src/AIData.pb.h"

// Sections: [Construction] [Begin operations] [Character] [Turn and memory]
// [Think delay] [Deal requests] [Parameters]

namespace {

constexpr int32_t kThinkDelayMs = 1000;
// Counted down by EndTurn: after a finished deal the value goes 2, 1, 0, so new deals are held
// back until the second EndTurn.
constexpr int32_t kDealCoolDownTurns = 2;

// Entry i names bit i of the personality flags, so the order is fixed and LogTraits' loop bound
// has to match the length.
constexpr const char* kTraitNames[] = {
    "PersonalityTrait_Vengeful", "PersonalityTrait_FairPlayer", "PersonalityTrait_Stingy",
    "PersonalityTrait_Gambler",  "PersonalityTrait_Schemer",    "PersonalityTrait_BigShot",
    "PersonalityTrait_Eager",
};

// Lines of the four strategies by value 0..2.
constexpr const char* kRiskLines[] = {"RiskStrategy: NoRisk", "RiskStrategy: LowRisk",
                                      "RiskStrategy: HighRisk"};
// Indexed by the strategy value that is stored in the message, so reordering the lines would make
// the log disagree with the data.
constexpr const char* kPlanningLines[] = {"PlanningPermissionStrategy: Offensive",
                                          "PlanningPermissionStrategy: Balanced",
                                          "PlanningPermissionStrategy: Defensive"};
constexpr const char* kBargainerLines[] = {"BargainerStrategy: Generous",
                                           "BargainerStrategy: Average",
                                           "BargainerStrategy: Hard"};
constexpr const char* kExpansionLines[] = {"ExpansionStrategy: Horizontal",
                                           "ExpansionStrategy: Balanced",
                                           "ExpansionStrategy: Vertical"};

// Guards two things at once: the index into the three-entry line tables and the cast to the
// message's enum.
bool IsStrategyValue(int value) { return value >= 0 && value <= 2; }

// A null player gives an empty string, so a %s in the log never receives a null pointer.
const char* NameOf(const Player* player) {
  return player != nullptr ? player->GetName().c_str() : "";
}

}  // namespace

// [Construction]

AI::AI(GameModel* model, Player* player, AIData* data)
    : ComputerPlayer(kKind),
      unowned_district_(std::make_unique<UnownedDistrictDecision>()),
      owned_district_(std::make_unique<OwnedDistrictDecision>()),
      industry_tax_(std::make_unique<IndustryTaxDecision>()),
      jail_(std::make_unique<JailDecision>()),
      default_(std::make_unique<DefaultDecision>()),
      build_normal_(std::make_unique<BuildNormalDecision>()),
      build_special_(std::make_unique<BuildSpecialDecision>()),
      build_plan_perm_(std::make_unique<BuildPlanPermDecision>()),
      build_normal_district_choice_(std::make_unique<BuildNormalDistrictChoiceDecision>()),
      build_special_district_choice_(std::make_unique<BuildSpecialDistrictChoiceDecision>()),
      build_railroad_district_choice_(std::make_unique<BuildRailroadDistrictChoiceDecision>()),
      build_plan_perm_district_choice_(std::make_unique<BuildPlanPermDistrictChoiceDecision>()),
      steal_district_choice_(std::make_unique<StealDistrictChoiceDecision>()),
      inheritance_district_choice_(std::make_unique<InheritanceDistrictChoiceDecision>()),
      repossessed_district_choice_(std::make_unique<RepossessedDistrictChoiceDecision>()),
      remove_hazard_district_choice_(std::make_unique<RemoveHazardDistrictChoiceDecision>()),
      mortgage_district_choice_(std::make_unique<MortgageDistrictChoiceDecision>()),
      railroad_destination_choice_(
          std::make_unique<RailroadDistrictDestinationChoiceDecision>()),
      auction_district_choice_(std::make_unique<AuctionDistrictChoiceDecision>()),
      auction_(std::make_unique<AuctionDecision>()),
      deal_(std::make_unique<DealDecision>()),
      taxi_(std::make_unique<TaxiDecision>()),
      intervention_(std::make_unique<InterventionDecision>()),
      model_(model),
      player_(player),
      data_(data) {}

// Defined here, where the decision headers are included, because unique_ptr needs the complete
// types to delete them.
AI::~AI() = default;

// Registers the factory through which a ComputerPlayer is made as an AI. It has to run before the
// first computer player is wanted from that factory.
void InstallComputerPlayers() {
  SetComputerPlayerFactory(
      [](GameModel* model, Player* player, AIData* data) -> std::unique_ptr<ComputerPlayer> {
        auto ai = std::make_unique<AI>(model, player, data);
        // Binding is a separate step after construction, so the decisions receive a pointer to a
        // finished AI. An AI made in any other way needs the same call before its first Begin.
        ai->BindDecisions();
        return ai;
      });
}

AI* ComputerPlayerOf(const Player* player) {
  // Asked several times a frame: the kind the player keeps, not a
  // dynamic_cast's walk over the type info (nor the computer player
  // itself), which the frame's drawing has pushed out of the caches.
  if (player == nullptr || player->GetOwnComputerKind() != AI::kKind) return nullptr;
  // The static cast is only valid because the kind was compared above: the constructor hands kKind
  // to the base class, which marks the object as an AI.
  return static_cast<AI*>(player->GetOwnComputerPlayer());
}

// Gives every decision the same three raw pointers. A new decision member has to be added to this
// list as well as to the constructor; left out, it would be handed out by its Begin method without
// an AI, model or player.
void AI::BindDecisions() {
  Decision* decisions[] = {
      unowned_district_.get(),
      owned_district_.get(),
      industry_tax_.get(),
      jail_.get(),
      default_.get(),
      build_normal_.get(),
      build_special_.get(),
      build_plan_perm_.get(),
      build_normal_district_choice_.get(),
      build_special_district_choice_.get(),
      build_railroad_district_choice_.get(),
      build_plan_perm_district_choice_.get(),
      steal_district_choice_.get(),
      inheritance_district_choice_.get(),
      repossessed_district_choice_.get(),
      remove_hazard_district_choice_.get(),
      mortgage_district_choice_.get(),
      railroad_destination_choice_.get(),
      auction_district_choice_.get(),
      auction_.get(),
      deal_.get(),
      taxi_.get(),
      intervention_.get(),
  };
  for (Decision* decision : decisions) decision->Bind(this, model_, player_);
}

// [Begin operations]

UnownedDistrictDecision* AI::BeginUnownedDistrictDecision(District* district) {
  Log(kLogAI, "=== BeginUnownedDistrictDecision === ");
  // Reset comes before the question is set, here and in the other Begin methods, since the object
  // still carries the previous question and its outcome.
  unowned_district_->Reset();
  unowned_district_->SetDistrict(district);
  return unowned_district_.get();
}

OwnedDistrictDecision* AI::BeginOwnedDistrictDecision(District* district, int choices) {
  Log(kLogAI, "=== BeginOwnedDistrictDecision ===");
  owned_district_->Reset();
  owned_district_->SetQuestion(district, choices);
  return owned_district_.get();
}

IndustryTaxDecision* AI::BeginIndustryTaxDecision(int choices) {
  Log(kLogAI, "=== BeginIndustryTaxDecision ===");
  industry_tax_->Reset();
  industry_tax_->SetChoices(choices);
  return industry_tax_.get();
}

JailDecision* AI::BeginJailDecision(int kind, int choices) {
  Log(kLogAI, "=== BeginJailDecision ===");
  jail_->Reset();
  jail_->SetQuestion(kind, choices);
  // Kinds 0 and 1 get the jail decision's own delay; any other kind keeps whatever Reset left. Set
  // after Reset so that the reset cannot undo it.
  if (kind == 0 || kind == 1) jail_->SetThinkDelay(JailDecision::kThinkDelayMs);
  return jail_.get();
}

DefaultDecision* AI::BeginDefaultDecision(bool intervention, uint32_t allowed_mask) {
  Log(kLogAI, "=== BeginDefaultDecision ===");
  default_->Reset();
  default_->SetQuestion(intervention, allowed_mask);
  return default_.get();
}

BuildNormalDecision* AI::BeginBuildNormalDecision(uint32_t allowed_types,
                                                  const std::vector<Building*>& mergeable,
                                                  bool free_build) {
  Log(kLogAI, "=== BeginBuildNormalDecision ===");
  build_normal_->Reset();
  build_normal_->SetQuestion(allowed_types, mergeable, free_build);
  return build_normal_.get();
}

BuildSpecialDecision* AI::BeginBuildSpecialDecision(uint32_t allowed_types) {
  Log(kLogAI, "=== BeginBuildSpecialDecision ===");
  build_special_->Reset();
  build_special_->SetAllowedTypes(allowed_types);
  return build_special_.get();
}

BuildPlanPermDecision* AI::BeginBuildPlanPermDecision(int kind, uint32_t allowed_types) {
  Log(kLogAI, "=== BeginBuildPlanPermDecision ===");
  build_plan_perm_->Reset();
  build_plan_perm_->SetQuestion(kind, allowed_types);
  return build_plan_perm_.get();
}

namespace {

// The shared start of the district choices. The template keeps the concrete type, so each caller
// gets its own decision class back without a cast. The mask holds the candidate districts for this
// one question.
template <typename Choice>
Choice* BeginChoice(Choice* choice, const char* trace, uint32_t mask) {
  // The trace goes in as an argument, not as the format, so a percent sign in it would be printed
  // as it is.
  Log(kLogAI, "%s", trace);
  choice->Reset();
  choice->SetCandidates(mask);
  return choice;
}

}  // namespace

BuildNormalDistrictChoiceDecision* AI::BeginBuildNormalDistrictChoiceDecision(uint32_t mask) {
  return BeginChoice(build_normal_district_choice_.get(),
                     "=== BeginBuildNormalDistrictChoiceDecision ===", mask);
}

BuildSpecialDistrictChoiceDecision* AI::BeginBuildSpecialDistrictChoiceDecision(uint32_t mask) {
  return BeginChoice(build_special_district_choice_.get(),
                     "=== BeginBuildSpecialDistrictChoiceDecision ===", mask);
}

BuildRailroadDistrictChoiceDecision* AI::BeginBuildRailroadDistrictChoiceDecision(
    uint32_t mask) {
  return BeginChoice(build_railroad_district_choice_.get(),
                     "=== BeginBuildRailroadDistrictChoiceDecision ===", mask);
}

BuildPlanPermDistrictChoiceDecision* AI::BeginBuildPlanPermDistrictChoiceDecision(
    int kind, uint32_t mask) {
  BeginChoice(build_plan_perm_district_choice_.get(),
              "=== BeginBuildPlanPermDistrictChoiceDecision ===", mask);
  // The kind is set only after BeginChoice, whose Reset runs first; the mask and the kind together
  // make up the question.
  build_plan_perm_district_choice_->SetKind(kind);
  return build_plan_perm_district_choice_.get();
}

StealDistrictChoiceDecision* AI::BeginStealDistrictChoiceDecision(uint32_t mask) {
  return BeginChoice(steal_district_choice_.get(),
                     "=== BeginStealDistrictChoiceDecision ===", mask);
}

InheritanceDistrictChoiceDecision* AI::BeginInheritanceDistrictChoiceDecision(uint32_t mask) {
  return BeginChoice(inheritance_district_choice_.get(),
                     "=== BeginInheritanceDistrictChoiceDecision ===", mask);
}

RepossessedDistrictChoiceDecision* AI::BeginRepossessedDistrictChoiceDecision(uint32_t mask) {
  return BeginChoice(repossessed_district_choice_.get(),
                     "=== BeginRepossessedDistrictChoiceDecision ===", mask);
}

RemoveHazardDistrictChoiceDecision* AI::BeginRemoveHazardDistrictChoiceDecision(uint32_t mask) {
  return BeginChoice(remove_hazard_district_choice_.get(),
                     "=== BeginRemoveHazardDistrictChoiceDecision ===", mask);
}

MortgageDistrictChoiceDecision* AI::BeginMortgageDistrictChoiceDecision(uint32_t mask) {
  return BeginChoice(mortgage_district_choice_.get(),
                     "=== BeginMortgageDistrictChoiceDecision ===", mask);
}

RailroadDistrictDestinationChoiceDecision* AI::BeginRailroadDistrictDestinationChoiceDecision(
    uint32_t mask) {
  return BeginChoice(railroad_destination_choice_.get(),
                     "=== BeginRailroadDistrictDestinationChoiceDecision ===", mask);
}

AuctionDistrictChoiceDecision* AI::BeginAuctionDistrictChoiceDecision(uint32_t mask) {
  return BeginChoice(auction_district_choice_.get(),
                     "=== BeginAuctionDistrictChoiceDecision ===", mask);
}

// The limit is worked out once, when the auction decision begins, and is not refreshed here as
// money changes hands later.
AuctionDecision* AI::BeginAuctionDecision(District* district) {
  Log(kLogAI, "=== BeginAuctionDecision ===");
  auction_->Reset();
  auction_->SetDistrict(district);
  // Drawn anew for every auction, and after Reset so that the reset does not touch it.
  auction_->DrawReactionDelay();
  // Stays 0 when there is no district, so the decision starts with nothing to spend.
  int max_bid = 0;
  if (district != nullptr) {
    const int value = TruncateToInt(DistrictValue(district));
    const int buying_power = BuyingPower();
    // The smaller of the two wins: a district worth 250 with a buying power of 200 gives 200, and
    // with a buying power of 400 it gives 250.
    max_bid = buying_power < value ? buying_power : value;
  }
  auction_->SetMaxBid(max_bid);
  Log(kLogAI, "Max bid: %d", max_bid);
  return auction_.get();
}

DealDecision* AI::BeginDealDecision() {
  Log(kLogAI, "=== BeginDealDecision player %s ===", NameOf(player_));
  deal_->Reset();
  return deal_.get();
}

TaxiDecision* AI::BeginTaxiDecision() {
  Log(kLogAI, "=== BeginTaxiDecision");
  taxi_->Reset();
  return taxi_.get();
}

InterventionDecision* AI::BeginInterventionDecision() {
  Log(kLogAI, "=== BeginInterventionDecision");
  intervention_->Reset();
  return intervention_.get();
}

// [Character]

bool AI::HasTrait(uint32_t flags) const {
  // True when at least one of the given flags is set, not only when all are: asking for 0b011 with
  // 0b010 stored is true. Asking for 0 is always false.
  return (data_->characterism().personality_flags() & flags) != 0;
}

void AI::ToggleTraits(uint32_t flags) {
  AIData_Characterism* character = data_->mutable_characterism();
  // Exclusive or flips the given bits and keeps the rest: 0b101 toggled with 0b001 becomes 0b100,
  // and the same call again restores 0b101. To switch a trait on for certain, ask HasTrait first.
  character->set_personality_flags(flags ^ character->personality_flags());
  LogTraits();
}

void AI::LogTraits() const {
  const char* name = NameOf(player_);
  // NameOf turns a null player into an empty name, so the placeholder covers both a missing player
  // and an unnamed one.
  Log(kLogAI, "Setting personality traits for player %s...", *name != '\0' ? name : "<No Name>");
  const uint32_t flags = data_->characterism().personality_flags();
  // Higher bits have no name in the table and are passed over.
  for (int bit = 0; bit < 7; ++bit) {
    if ((flags & (uint32_t{1} << bit)) != 0) Log(kLogAI, "%s", kTraitNames[bit]);
  }
}

// The four values are checked independently, so one strategy can be changed alone by passing -1
// for the others.
void AI::SetStrategies(int risk, int planning_permission, int bargainer, int expansion) {
  // A value outside 0..2 is no strategy: it writes no line and leaves the
  // stored strategy as it was (the message cannot hold it).
  AIData_Characterism* character = data_->mutable_characterism();
  if (IsStrategyValue(risk)) {
    Log(kLogAI, "%s", kRiskLines[risk]);
    character->set_risk_strategy(static_cast<AIData_RiskStrategy>(risk));
  }
  if (IsStrategyValue(planning_permission)) {
    Log(kLogAI, "%s", kPlanningLines[planning_permission]);
    character->set_planning_permission_strategy(
        static_cast<AIData_PlanningPermissionStrategy>(planning_permission));
  }
  if (IsStrategyValue(bargainer)) {
    Log(kLogAI, "%s", kBargainerLines[bargainer]);
    character->set_bargainer_strategy(static_cast<AIData_BargainerStrategy>(bargainer));
  }
  if (IsStrategyValue(expansion)) {
    Log(kLogAI, "%s", kExpansionLines[expansion]);
    character->set_expansion_strategy(static_cast<AIData_ExpansionStrategy>(expansion));
  }
}

int AI::RiskStrategy() const { return data_->characterism().risk_strategy(); }
int AI::PlanningPermissionStrategy() const {
  return data_->characterism().planning_permission_strategy();
}
int AI::BargainerStrategy() const { return data_->characterism().bargainer_strategy(); }
int AI::ExpansionStrategy() const { return data_->characterism().expansion_strategy(); }

// [Turn and memory]

void AI::LogTurnBanner() const {
  Log(kLogAI, "*********** Player : %s ***********", NameOf(player_));
}

// Turn memory goes as a whole, which drops an open deal request and the stop set by
// SetBuildNormalStopped. Static memory survives, with the list of districts dealt before.
void AI::EndTurn() {
  data_->mutable_turn_memory()->Clear();
  StaticMemory* memory = data_->mutable_static_memory();
  // There is no floor: the countdown goes on below zero turn after turn. Readers must therefore
  // test for greater than 0, as HasTriedDealRecently does, and not for equality with 0.
  memory->set_last_deal_tried_countdown(memory->last_deal_tried_countdown() - 1);
}

// Clears the request and starts the cool-down. The rest of the turn memory, such as the build
// stop, stays until EndTurn.
void AI::OnDealFinished() {
  TurnMemory* turn = data_->mutable_turn_memory();
  turn->set_deal_mode(TurnMemory::DEALMODE_NONE);
  turn->set_deal_district_request(-1);
  turn->set_deal_player_request(-1);
  data_->mutable_static_memory()->set_last_deal_tried_countdown(kDealCoolDownTurns);
}

bool AI::HasTriedDealRecently() const {
  return data_->static_memory().last_deal_tried_countdown() > 0;
}

bool AI::HasPendingDeal() const {
  // A request made during the cool-down is stored all the same but does not count as pending;
  // GetDealMode still reports its mode.
  return data_->turn_memory().deal_mode() != TurnMemory::DEALMODE_NONE && !HasTriedDealRecently();
}

int AI::GetDealMode() const { return data_->turn_memory().deal_mode(); }

Player* AI::GetDealPlayerRequest() const {
  if (model_ == nullptr) return nullptr;
  // The stored index is passed on as it is, including the -1 that stands for no player.
  return model_->GetPlayer(data_->turn_memory().deal_player_request());
}

District* AI::GetDealDistrictRequest() const {
  if (model_ == nullptr) return nullptr;
  // As with the player, a stored id of -1 reaches the model unchanged.
  return model_->GetDistrictById(data_->turn_memory().deal_district_request());
}

// [Think delay]

void AI::StartThinkDelay() { think_delay_ms_ = kThinkDelayMs; }

// Takes off the time of one step and tells whether the wait is over. With 1000 ms and steps of 400
// the rest is 600, 200, then -200, so the third call is the first to return true. It goes on
// returning true until StartThinkDelay sets the wait again.
bool AI::ElapseThinkDelay(int elapsed_ms) {
  think_delay_ms_ -= elapsed_ms;
  return think_delay_ms_ <= 0;
}

// [Deal requests]

void AI::RequestNormalDeal(District* district) {
  if (district == nullptr) return;
  TurnMemory* turn = data_->mutable_turn_memory();
  turn->set_deal_district_request(district->GetId());
  // A district without an owner is still accepted, with -1 as the partner.
  turn->set_deal_player_request(district->GetOwner() != nullptr ? district->GetOwner()->GetIndex()
                                                                : -1);
  turn->set_deal_mode(TurnMemory::DEALMODE_NORMAL);
  // Kept in static memory so that WasDistrictDealtBefore still knows the district after EndTurn.
  // Repeated requests add the id again, which makes the list longer but does not change the
  // answer.
  data_->mutable_static_memory()->add_district_previously_dealt(district->GetId());
}

// Stores the same fields as a normal deal under another mode, but does not enter the district in
// the list of those dealt before.
void AI::RequestClearRentDeal(District* district) {
  if (district == nullptr) return;
  TurnMemory* turn = data_->mutable_turn_memory();
  turn->set_deal_district_request(district->GetId());
  turn->set_deal_player_request(district->GetOwner() != nullptr ? district->GetOwner()->GetIndex()
                                                                : -1);
  turn->set_deal_mode(TurnMemory::DEALMODE_CLEARRENT);
}

// Concerns a partner and no particular district, hence the -1. Unlike the other two requests it
// does not stop at null: without a partner the mode is still set and the player request is -1.
void AI::RequestEmergencyDeal(Player* partner) {
  TurnMemory* turn = data_->mutable_turn_memory();
  turn->set_deal_district_request(-1);
  turn->set_deal_player_request(partner != nullptr ? partner->GetIndex() : -1);
  turn->set_deal_mode(TurnMemory::DEALMODE_EMERGENCY);
}

bool AI::WasDistrictDealtBefore(District* district) const {
  if (district == nullptr) return false;
  // A plain search through the ids recorded by RequestNormalDeal; a match on the first of several
  // equal entries is enough.
  for (int id : data_->static_memory().district_previously_dealt()) {
    if (id == district->GetId()) return true;
  }
  return false;
}

// Holds for the current turn only, since EndTurn clears the turn memory it is written to.
void AI::SetBuildNormalStopped() { data_->mutable_turn_memory()->set_build_normal_stopped(true); }

// [Parameters]

const AIParameters& AI::params() const {
  // A parameter table of its own takes precedence; the shipped values stand in when there is none,
  // so callers get a usable reference either way.
  if (parameters_ != nullptr) return *parameters_;
  if (!warned_missing_parameters_) {
    // Set before logging and never cleared here, so repeated reads of the parameters write the
    // warning once per AI instead of flooding the log.
    warned_missing_parameters_ = true;
    Log(kLogWarning, "No AI parameter table for player %s; using the shipped values",
        NameOf(player_));
  }
  return ShippedAIParameters();
}
