// The AI object: begin operations, character, turn memory, deal cool-down,
// think delay and the parameter fallback.
#include <memory>
#include <string>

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
#include "game/ai/tests/ai_fixture.h"

namespace {

using AIObjectTest = AIFixture;

// Drives one player's AI through its begin operations, character, deal requests and timers, and
// checks the returned decisions, the stored record and the captured log. Before each fixture test,
// SetUp builds a new game with two computer players. The log buffer is shared by all steps of a
// test and TakeLines empties it, so a test drains it before the step whose lines it compares. The
// deal tests depend on call order: a request is recorded, OnDealFinished starts a cool-down, and
// EndTurn counts it down. The last two tests look at the parameter table alone and need no game.
TEST_F(AIObjectTest, EveryBeginOperationWritesItsExactLineAndReturnsItsDecision) {
  AI* ai = Ai(0);
  struct Case {
    std::function<Decision*()> begin;
    std::string line;
  };
  // The lambdas run later, one per loop pass, so the log lines of each begin operation can be told
  // apart. The texts are compared character for character: the first one ends in a space and the
  // last two have no closing marks, and tidying them here would make the test fail.
  const std::vector<Case> cases = {
      {[&] { return ai->BeginUnownedDistrictDecision(D(0)); },
       "=== BeginUnownedDistrictDecision === "},
      {[&] { return ai->BeginOwnedDistrictDecision(D(0), 4); },
       "=== BeginOwnedDistrictDecision ==="},
      {[&] { return ai->BeginIndustryTaxDecision(3); }, "=== BeginIndustryTaxDecision ==="},
      {[&] { return ai->BeginJailDecision(4, 4); }, "=== BeginJailDecision ==="},
      {[&] { return ai->BeginDefaultDecision(false, 64); }, "=== BeginDefaultDecision ==="},
      {[&] { return ai->BeginBuildNormalDecision(1, {}, false); },
       "=== BeginBuildNormalDecision ==="},
      {[&] { return ai->BeginBuildSpecialDecision(0x40); }, "=== BeginBuildSpecialDecision ==="},
      {[&] { return ai->BeginBuildPlanPermDecision(0, 0x400); },
       "=== BeginBuildPlanPermDecision ==="},
      {[&] { return ai->BeginBuildNormalDistrictChoiceDecision(1); },
       "=== BeginBuildNormalDistrictChoiceDecision ==="},
      {[&] { return ai->BeginBuildSpecialDistrictChoiceDecision(1); },
       "=== BeginBuildSpecialDistrictChoiceDecision ==="},
      {[&] { return ai->BeginBuildRailroadDistrictChoiceDecision(1); },
       "=== BeginBuildRailroadDistrictChoiceDecision ==="},
      {[&] { return ai->BeginBuildPlanPermDistrictChoiceDecision(1, 1); },
       "=== BeginBuildPlanPermDistrictChoiceDecision ==="},
      {[&] { return ai->BeginStealDistrictChoiceDecision(1); },
       "=== BeginStealDistrictChoiceDecision ==="},
      {[&] { return ai->BeginInheritanceDistrictChoiceDecision(1); },
       "=== BeginInheritanceDistrictChoiceDecision ==="},
      {[&] { return ai->BeginRepossessedDistrictChoiceDecision(1); },
       "=== BeginRepossessedDistrictChoiceDecision ==="},
      {[&] { return ai->BeginRemoveHazardDistrictChoiceDecision(1); },
       "=== BeginRemoveHazardDistrictChoiceDecision ==="},
      {[&] { return ai->BeginMortgageDistrictChoiceDecision(1); },
       "=== BeginMortgageDistrictChoiceDecision ==="},
      {[&] { return ai->BeginRailroadDistrictDestinationChoiceDecision(1); },
       "=== BeginRailroadDistrictDestinationChoiceDecision ==="},
      {[&] { return ai->BeginAuctionDistrictChoiceDecision(1); },
       "=== BeginAuctionDistrictChoiceDecision ==="},
      {[&] { return ai->BeginAuctionDecision(D(0)); }, "=== BeginAuctionDecision ==="},
      {[&] { return ai->BeginDealDecision(); }, "=== BeginDealDecision player P0 ==="},
      {[&] { return ai->BeginTaxiDecision(); }, "=== BeginTaxiDecision"},
      {[&] { return ai->BeginInterventionDecision(); }, "=== BeginInterventionDecision"},
  };
  for (const Case& c : cases) {
    // Drops whatever the previous case logged, so that the front line read below belongs to this
    // begin operation.
    TakeLines();
    Decision* decision = c.begin();
    ASSERT_NE(decision, nullptr) << c.line;
    EXPECT_EQ(decision->ai(), ai) << c.line;
    EXPECT_EQ(decision->player(), P(0)) << c.line;
    EXPECT_EQ(decision->model(), model_.get()) << c.line;
    const auto lines = TakeLines();
    // Must stop the test here, because front() on an empty vector is undefined. Only the first
    // line is compared, since an operation may log more; the auction one, for example, adds its
    // maximum bid.
    ASSERT_FALSE(lines.empty()) << c.line;
    EXPECT_EQ(lines.front(), c.line);
  }
}

// Reads some inputs back from the returned pointer and others through the AI's own accessors,
// which shows that the AI keeps the decision it hands out: choices() gives 5 although the returned
// pointer was not saved.
TEST_F(AIObjectTest, BeginOperationsStoreTheirInputs) {
  AI* ai = Ai(0);
  EXPECT_EQ(ai->BeginOwnedDistrictDecision(D(3), 5)->district(), D(3));
  EXPECT_EQ(ai->owned_district_decision().choices(), 5);
  JailDecision* jail = ai->BeginJailDecision(1, 0);
  EXPECT_EQ(jail->kind(), 1);
  EXPECT_EQ(jail->think_delay_ms(), 1000);
  DefaultDecision* turn = ai->BeginDefaultDecision(true, 4128);
  EXPECT_TRUE(turn->intervention());
  EXPECT_EQ(turn->allowed_mask(), 4128u);
  EXPECT_EQ(turn->think_delay_ms(), 1000);
  std::vector<Building*> mergeable = {model_->GetBuilding(0)};
  BuildNormalDecision* build = ai->BeginBuildNormalDecision(7, mergeable, true);
  mergeable.clear();
  EXPECT_EQ(build->mergeable().size(), 1u) << "the list is copied";
  EXPECT_TRUE(build->free_build());
  EXPECT_EQ(ai->BeginBuildPlanPermDistrictChoiceDecision(1, 0x30)->kind(), 1);
  EXPECT_EQ(ai->build_plan_perm_district_choice_decision().candidates(), 0x30u);
  // The argument is a bit mask of candidates: 6 = 2 + 4 has bits 1 and 2 set, so the answer is 1
  // or 2. Either is accepted, which keeps the test independent of how the pick is made.
  const int stolen = ai->BeginStealDistrictChoiceDecision(6)->Decide(0);
  EXPECT_TRUE(stolen == 1 || stolen == 2) << "one of the candidates, not " << stolen;
  EXPECT_FALSE(ai->BeginInterventionDecision()->WantsToIntervene());
  EXPECT_EQ(ai->intervention_decision().Decide(16), 0);
}

// Toggling flips the given bits and leaves the others alone: 64 with 2 flipped is 66, and flipping
// 2 again gives 64. The log shows the flags as they stand after the toggle, lowest bit first.
TEST_F(AIObjectTest, ToggleTraitsTwiceRestoresTheFlagsAndLogsEachTime) {
  AI* ai = Ai(0);
  SetTraits(0, 64);
  TakeLines();
  ai->ToggleTraits(2);
  EXPECT_TRUE(ai->HasTrait(AIData::PERSONALITYTRAIT_FAIRPLAYER));
  EXPECT_EQ(TakeLines(), (std::vector<std::string>{"Setting personality traits for player P0...",
                                                  "PersonalityTrait_FairPlayer",
                                                  "PersonalityTrait_Eager"}));
  ai->ToggleTraits(2);
  EXPECT_EQ(ai->data()->characterism().personality_flags(), 64u);
  EXPECT_EQ(TakeLines(), (std::vector<std::string>{"Setting personality traits for player P0...",
                                                  "PersonalityTrait_Eager"}));
  // The flags are 64 here. Masked with 64 + 1 they leave 64, which counts as a match; masked with
  // 1 + 4 they leave 0, which does not.
  EXPECT_TRUE(ai->HasTrait(64 | 1)) << "any of the given bits";
  EXPECT_FALSE(ai->HasTrait(1 | 4));
}

// 0x7F sets the seven lowest bits, so each trait name appears once and the expected list fixes
// their order from bit 0 to bit 6. The name is emptied to reach the placeholder text.
TEST_F(AIObjectTest, LogTraitsNamesAnUnnamedPlayerAndListsBitsInOrder) {
  P(0)->GetData()->set_name("");
  SetTraits(0, 0x7F);
  TakeLines();
  Ai(0)->LogTraits();
  EXPECT_EQ(TakeLines(),
            (std::vector<std::string>{
                "Setting personality traits for player <No Name>...", "PersonalityTrait_Vengeful",
                "PersonalityTrait_FairPlayer", "PersonalityTrait_Stingy", "PersonalityTrait_Gambler",
                "PersonalityTrait_Schemer", "PersonalityTrait_BigShot", "PersonalityTrait_Eager"}));
}

// The arguments are risk, planning permission, bargainer and expansion, in that order. Each is
// judged on its own, so one bad value does not hold back the others.
TEST_F(AIObjectTest, SetStrategiesWritesOneLinePerValidValueAndKeepsInvalidOnesOut) {
  AI* ai = Ai(0);
  TakeLines();
  ai->SetStrategies(2, 1, 0, 2);
  EXPECT_EQ(TakeLines(), (std::vector<std::string>{
                             "RiskStrategy: HighRisk", "PlanningPermissionStrategy: Balanced",
                             "BargainerStrategy: Generous", "ExpansionStrategy: Vertical"}));
  EXPECT_EQ(ai->RiskStrategy(), 2);
  EXPECT_EQ(ai->PlanningPermissionStrategy(), 1);
  EXPECT_EQ(ai->BargainerStrategy(), 0);
  EXPECT_EQ(ai->ExpansionStrategy(), 2);

  // Here 3, -1 and 7 lie outside 0 to 2. They are skipped without a log line and the earlier
  // values 2, 1 and 2 stay; only the bargainer changes, from 0 to 1.
  ai->SetStrategies(3, -1, 1, 7);
  EXPECT_EQ(TakeLines(), (std::vector<std::string>{"BargainerStrategy: Average"}));
  EXPECT_EQ(ai->RiskStrategy(), 2);
  EXPECT_EQ(ai->PlanningPermissionStrategy(), 1);
  EXPECT_EQ(ai->BargainerStrategy(), 1);
  EXPECT_EQ(ai->ExpansionStrategy(), 2);
}

TEST_F(AIObjectTest, MissingCharacterAndMemoryReadAsDefaults) {
  AI* ai = Ai(0);
  // Clear empties the whole record, so the reads below find neither a character nor any turn or
  // static memory.
  ai->data()->Clear();
  EXPECT_FALSE(ai->HasTrait(0x7F));
  EXPECT_EQ(ai->RiskStrategy(), 0);
  EXPECT_EQ(ai->PlanningPermissionStrategy(), 0);
  EXPECT_EQ(ai->BargainerStrategy(), 0);
  EXPECT_EQ(ai->ExpansionStrategy(), 0);
  EXPECT_EQ(ai->GetDealMode(), TurnMemory::DEALMODE_NONE);
  EXPECT_EQ(ai->GetDealPlayerRequest(), nullptr);
  EXPECT_EQ(ai->GetDealDistrictRequest(), nullptr);
  EXPECT_FALSE(ai->HasTriedDealRecently()) << "a new game may deal at once";
  EXPECT_FALSE(ai->WasDistrictDealtBefore(D(0)));
  // Has to come after the reads: a getter that went through a mutable_ accessor would have created
  // the message, and it would then count as present.
  EXPECT_FALSE(ai->data()->has_characterism()) << "reads create nothing";
}

// The countdown can be followed from the checks: 2 once the deal is finished, 1 after the first
// EndTurn, 0 after the second. A deal counts as recent while the value is above 0, so this player
// may ask again after two calls of EndTurn.
TEST_F(AIObjectTest, DealCoolDownLastsTheTurnOfTheDealAndTheNextNewTurn) {
  AI* ai = Ai(0);
  ai->RequestNormalDeal(D(4));
  EXPECT_TRUE(ai->HasPendingDeal());
  ai->OnDealFinished();
  EXPECT_EQ(ai->GetDealMode(), TurnMemory::DEALMODE_NONE);
  EXPECT_EQ(ai->data()->turn_memory().deal_district_request(), -1);
  EXPECT_EQ(ai->data()->turn_memory().deal_player_request(), -1);
  EXPECT_TRUE(ai->HasTriedDealRecently());

  ai->EndTurn();  // the next new turn: countdown 1
  EXPECT_TRUE(ai->HasTriedDealRecently());
  ai->RequestClearRentDeal(D(4));
  EXPECT_FALSE(ai->HasPendingDeal()) << "a request waits while the cool-down runs";
  ai->EndTurn();  // countdown 0
  EXPECT_FALSE(ai->HasTriedDealRecently());
  // One more turn takes the countdown from 0 to -1. Code that reads it has to compare with 0 by
  // order, not by equality.
  ai->EndTurn();
  EXPECT_EQ(ai->data()->static_memory().last_deal_tried_countdown(), -1) << "no lower bound";
}

TEST_F(AIObjectTest, EndTurnClearsEveryTurnMemoryField) {
  AI* ai = Ai(0);
  // Each flag is set to true first, because a field that already held its default would pass even
  // if EndTurn forgot it. A new flag in the turn memory should be added both here and to the check
  // below.
  TurnMemory* turn = ai->data()->mutable_turn_memory();
  turn->set_build_normal_stopped(true);
  turn->set_build_special_stopped(true);
  turn->set_remove_hazard_stopped(true);
  turn->set_unmortgage_stopped(true);
  turn->set_use_railroad_stopped(true);
  turn->set_intervention_tried(true);
  // Fills the deal mode and the player request too, so that EndTurn has deal fields to clear as
  // well as flags.
  ai->RequestEmergencyDeal(P(1));
  EXPECT_EQ(ai->GetDealPlayerRequest(), P(1));
  ai->EndTurn();
  const TurnMemory& cleared = ai->data()->turn_memory();
  // The flags are joined with "or", so a single one left set makes the check fail.
  EXPECT_FALSE(cleared.build_normal_stopped() || cleared.build_special_stopped() ||
               cleared.remove_hazard_stopped() || cleared.unmortgage_stopped() ||
               cleared.use_railroad_stopped() || cleared.intervention_tried());
  EXPECT_EQ(cleared.deal_mode(), TurnMemory::DEALMODE_NONE);
  EXPECT_EQ(cleared.deal_player_request(), -1);
  EXPECT_EQ(cleared.deal_district_request(), -1);
  EXPECT_EQ(ai->GetDealPlayerRequest(), nullptr);
}

TEST_F(AIObjectTest, DealRequestsRecordModeRequestsAndHistory) {
  AI* ai = Ai(0);
  // The district needs an owner before the request, since the player to deal with is taken from
  // it: district 4 belongs to player 1, and so P(1) is expected below.
  Give(1, {4});
  ai->RequestNormalDeal(D(4));
  EXPECT_EQ(ai->GetDealMode(), TurnMemory::DEALMODE_NORMAL);
  EXPECT_EQ(ai->GetDealDistrictRequest(), D(4));
  EXPECT_EQ(ai->GetDealPlayerRequest(), P(1));
  EXPECT_TRUE(ai->WasDistrictDealtBefore(D(4)));
  // A later request replaces the pending one. No cool-down stands in the way, because
  // OnDealFinished was not called in between. The history still holds one entry, the one from the
  // normal deal.
  ai->RequestClearRentDeal(D(4));
  EXPECT_EQ(ai->GetDealMode(), TurnMemory::DEALMODE_CLEARRENT);
  EXPECT_EQ(ai->data()->static_memory().district_previously_dealt_size(), 1)
      << "only normal deals are remembered";
  // An emergency deal is aimed at a player and not at a district, so the district left by the
  // request before it must be gone.
  ai->RequestEmergencyDeal(P(1));
  EXPECT_EQ(ai->GetDealMode(), TurnMemory::DEALMODE_EMERGENCY);
  EXPECT_EQ(ai->GetDealDistrictRequest(), nullptr);
  EXPECT_EQ(ai->GetDealPlayerRequest(), P(1));
}

// ElapseThinkDelay subtracts the time passed and tells whether the delay is over. Reaching exactly
// 0 is enough: 999 of 1000 ms leaves 1 and still waits, and one more millisecond ends it. The
// reaction delay in an auction differs, as it has to fall below 0.
TEST_F(AIObjectTest, ThinkDelayCountsDownFromOneSecond) {
  AI* ai = Ai(0);
  EXPECT_TRUE(ai->ElapseThinkDelay(0)) << "starts at 0, not at whatever memory held";
  ai->StartThinkDelay();
  EXPECT_TRUE(ai->ElapseThinkDelay(1000));
  ai->StartThinkDelay();
  EXPECT_FALSE(ai->ElapseThinkDelay(999));
  EXPECT_TRUE(ai->ElapseThinkDelay(1));
}

TEST_F(AIObjectTest, TurnBannerNamesThePlayer) {
  TakeLines();
  Ai(0)->LogTurnBanner();
  EXPECT_EQ(TakeLines(), (std::vector<std::string>{"*********** Player : P0 ***********"}));
}

// A computer player of another kind, as a test or tool might install.
class OtherComputerPlayer : public ComputerPlayer {
 public:
  // Empty bodies and zero values are enough, as the test only asks what kind of computer player
  // this is.
  void EndTurn() override {}
  void OnDealFinished() override {}
  float DistrictValue(District*, Player*) const override { return 0.0f; }
  float CardValue(Card*, Player*) const override { return 0.0f; }
  void SetParameters(const AIParameters*) override {}
  void LogTraits() const override {}
  void LogTurnBanner() const override {}
};

// The four seats stand for the four cases: player 0 has an AI, player 1 is a human, player 2 is a
// human with an advisor, and player 3 gets a computer player of another class. Only the first may
// be found.
TEST_F(AIObjectTest, ComputerPlayerOfFindsOnlyAPlayersOwnAI) {
  MakeGame(4, {1, 2});
  P(2)->CreateAdvisor();
  // Swapped in after MakeGame, so that just the CreateAI call for player 3 uses it and the other
  // seats keep what they were given.
  SetComputerPlayerFactory([](GameModel*, Player*, AIData*) -> std::unique_ptr<ComputerPlayer> {
    return std::make_unique<OtherComputerPlayer>();
  });
  P(3)->CreateAI();
  // Puts the usual factory back before the first check that could end the test early. The factory
  // is not part of the fixture, so it would otherwise stay installed.
  InstallComputerPlayers();

  ASSERT_NE(Ai(0), nullptr);
  EXPECT_EQ(Ai(0)->player(), P(0));
  // Compared as base class pointers: ComputerPlayerOf gives the very object the player owns, seen
  // as an AI, and not a copy.
  EXPECT_EQ(static_cast<ComputerPlayer*>(Ai(0)), P(0)->GetOwnComputerPlayer());
  EXPECT_EQ(ComputerPlayerOf(P(1)), nullptr) << "a human";
  EXPECT_EQ(ComputerPlayerOf(P(2)), nullptr) << "a human with an advisor";
  EXPECT_NE(P(3)->GetOwnComputerPlayer(), nullptr);
  EXPECT_EQ(ComputerPlayerOf(P(3)), nullptr) << "a computer player that is no AI";
  EXPECT_EQ(ComputerPlayerOf(nullptr), nullptr);
}

TEST_F(AIObjectTest, MissingParameterTableFallsBackToShippedValuesWithOneWarning) {
  AI* ai = Ai(0);
  ai->SetParameters(nullptr);
  TakeLines();
  EXPECT_EQ(ai->params().ParBuyPow04, ShippedAIParameters().ParBuyPow04);
  // Comparing the result with itself says little about its value. The two calls are here so that a
  // warning repeated on later use would show in the line count below.
  EXPECT_EQ(ai->BuyingPower(), ai->BuyingPower());
  const auto lines = TakeLines();
  ASSERT_EQ(lines.size(), 1u);
  // rfind with position 0 only matches at the start of the line. The warning keeps its prefix
  // because TakeLines strips nothing but "AI >> ".
  EXPECT_EQ(lines[0].rfind("WARNING >> No AI parameter table", 0), 0u) << lines[0];
}

// Valid positions run from 0 to 43; the neighbours -1 and 44 must give null instead of reading
// past the table. The fixed names in between catch a parameter inserted or moved, which would
// shift the positions after it.
TEST(AIParametersTest, NamesAndPositionsFollowTheRecordOrder) {
  AIParameters p = ShippedAIParameters();
  EXPECT_STREQ(AIParameterName(0), "ParInJail01");
  EXPECT_STREQ(AIParameterName(10), "ParBid01");
  EXPECT_STREQ(AIParameterName(31), "ParBuyPow04");
  EXPECT_STREQ(AIParameterName(43), "ParDisValue12");
  EXPECT_EQ(AIParameterName(44), nullptr);
  EXPECT_EQ(AIParameterName(-1), nullptr);
  // Addresses are compared, not values: the pointer has to lead into the record passed in, so it
  // is valid only as long as that record.
  EXPECT_EQ(AIParameterAt(p, 10), &p.ParBid01);
  EXPECT_EQ(AIParameterAt(p, 43), &p.ParDisValue12);
  EXPECT_EQ(AIParameterAt(p, 44), nullptr);
  for (int i = 0; i < kAIParameterCount; ++i) {
    ASSERT_NE(AIParameterName(i), nullptr);
    // Compares each name with those before it, so a name used twice is found whatever its
    // positions.
    for (int j = 0; j < i; ++j) EXPECT_STRNE(AIParameterName(i), AIParameterName(j));
  }
}

// Checks signs and order instead of exact numbers, so the values can be tuned freely as long as
// these relations hold.
TEST(AIParametersTest, ShippedValuesKeepTheTreesSane) {
  const AIParameters& p = ShippedAIParameters();
  EXPECT_GT(p.ParBid01, 0.0f) << "the opening bid divides by it";
  // Bargainers: a Generous AI gives at least as much as a Hard one and asks
  // no more in return.
  EXPECT_GE(p.ParOffer01, p.ParOffer02);
  EXPECT_GE(p.ParOffer02, p.ParOffer03);
  EXPECT_GE(p.ParClear01, p.ParClear03);
  EXPECT_LE(p.ParReceived01, p.ParReceived03);
  EXPECT_LE(p.ParCounter01, p.ParCounter03);
  // The debt is negative: a negative factor gives a positive value to hand over.
  EXPECT_LT(p.ParEmergency01, 0.0f);
  EXPECT_LT(p.ParEmergency03, 0.0f);
  EXPECT_GE(p.ParBuyPow04, 0.0f);
}

}  // namespace
