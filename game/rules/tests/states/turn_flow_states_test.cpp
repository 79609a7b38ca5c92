// The shape of a game: the initial roll, turns with doubles and jail, Go on
// the way, the actions offered, debts settled before the next player, the
// end of the game.
#include "game/rules/turn_flow_states.h"

#include <algorithm>

#include "states_fixture.h"

namespace {

// The offered mask and the current player of every turn-action question.
struct ActionLog {
  std::vector<uint32_t> offered;
  std::vector<int> current;
};

void QueueLoggedAction(ScriptedChoicePolicy& policy, ActionLog* log, uint32_t answer) {
  policy.Queue([log, answer](DefaultChoiceCommand& c) {
    log->offered.push_back(static_cast<uint32_t>(c.GetOffered()));
    log->current.push_back(c.GetModel()->GetCurrentPlayerId());
    c.SetResult(static_cast<int>(answer));
  });
}

class TurnFlowTest : public StatesTest {};

TEST_F(TurnFlowTest, ThirdDoubleSendsToJailWithoutMovingByIt) {
  NewGame(2);
  SetPosition(0, 8);
  Give(0, 7);  // position 14, where the second double ends
  StartAtTurnStart(0);
  SeedDice({1, 1, 2, 2, 3, 3});
  ASSERT_TRUE(RunTurn());
  const PlayerData* d = player(0)->GetData();
  EXPECT_TRUE(d->in_jail());
  EXPECT_EQ(d->board_position(), 10u);
  EXPECT_EQ(d->last_board_position(), 14u);  // came from 14, not from 20
  EXPECT_EQ(d->turns_in_jail(), 0u);
  EXPECT_EQ(CountHistory("DICE_ROLL_COMMAND"), 3);
  EXPECT_TRUE(Created("GoToJailState"));
}

// A taxi taken at the third double keeps the player out of jail: the token
// rides to the space chosen, the card goes back, and the throws are over.
TEST_F(TurnFlowTest, ATaxiTakenAtTheThirdDoubleRidesAndEndsTheThrows) {
  NewGame(2);
  SetPosition(0, 12);
  Give(0, 7);  // position 14, where the first double ends
  Give(0, 9);  // position 18, where the second double ends
  Give(0, 8);  // position 16, where the taxi goes
  GiveCard(0, kCardTaxi);
  StartAtTurnStart(0);
  SeedDice({1, 1, 2, 2, 3, 3});
  policy_->QueueTaxi(true);
  policy_->QueueSpaceChoice(16);
  ActionLog log;
  QueueLoggedAction(*policy_, &log, kActionDiceRoll);
  QueueLoggedAction(*policy_, &log, kActionDiceRoll);
  QueueLoggedAction(*policy_, &log, kActionDone);
  ASSERT_TRUE(RunTurn());
  const PlayerData* d = player(0)->GetData();
  EXPECT_FALSE(d->in_jail());
  EXPECT_EQ(Position(0), 16);
  EXPECT_EQ(player(0)->FindCard(kCardTaxi), nullptr);
  EXPECT_EQ(CountHistory("DICE_ROLL_COMMAND"), 3);
  ASSERT_EQ(log.offered.size(), 3u);
  EXPECT_EQ(log.offered[2] & kActionDiceRoll, 0u);
  EXPECT_NE(log.offered[2] & kActionDone, 0u);
}

TEST_F(TurnFlowTest, DoubleInJailLeavesMovesAndOffersNoFurtherThrow) {
  NewGame(2);
  SetPosition(0, 10);
  player(0)->GetData()->set_in_jail(true);
  player(0)->GetData()->set_turns_in_jail(1);
  Give(0, 7);
  StartAtTurnStart(0);
  EXPECT_EQ(TopName(), "PlayerJailTurnState");
  policy_->QueueJailChoice(kJailThrowDice);
  ActionLog log;
  QueueLoggedAction(*policy_, &log, kActionDone);
  SeedDice(Throw(2, 2));
  ASSERT_TRUE(RunTurn());
  EXPECT_FALSE(player(0)->GetData()->in_jail());
  EXPECT_EQ(Position(0), 14);
  ASSERT_EQ(log.offered.size(), 1u);
  EXPECT_EQ(log.offered[0] & kActionDiceRoll, 0u);
  EXPECT_NE(log.offered[0] & kActionDone, 0u);
}

TEST_F(TurnFlowTest, ThirdFailedThrowInJailPaysBailAndMoves) {
  NewGame(2, 5000);
  SetPosition(0, 10);
  player(0)->GetData()->set_in_jail(true);
  player(0)->GetData()->set_turns_in_jail(2);
  Give(0, 10);  // position 19
  StartAtTurnStart(0);
  policy_->QueueJailChoice(kJailThrowDice);
  SeedDice(Throw(4, 5));
  ASSERT_TRUE(RunTurn());
  EXPECT_FALSE(player(0)->GetData()->in_jail());
  EXPECT_EQ(Position(0), 19);
  EXPECT_EQ(money(0), 4500);
}

TEST_F(TurnFlowTest, JailChoicesBailOrCard) {
  struct Case {
    int answer;
    bool holds_card;
    int32_t money_after;
    bool card_after;
  };
  for (const Case& c : {Case{kJailPayBail, false, 4500, false},
                        Case{kJailUseCard, true, 5000, false}}) {
    NewGame(2, 5000);
    SetPosition(0, 10);
    player(0)->GetData()->set_in_jail(true);
    player(0)->GetData()->set_turns_in_jail(1);
    Give(0, 10);
    if (c.holds_card) GiveCard(0, kCardGetOutOfJail);
    StartAtTurnStart(0);
    policy_->QueueJailChoice(c.answer);
    SeedDice(Throw(4, 5));
    ASSERT_TRUE(RunTurn());
    EXPECT_FALSE(player(0)->GetData()->in_jail()) << c.answer;
    EXPECT_EQ(Position(0), 19) << c.answer;
    EXPECT_EQ(money(0), c.money_after) << c.answer;
    EXPECT_EQ(player(0)->FindCard(kCardGetOutOfJail) != nullptr, c.card_after) << c.answer;
  }
}

TEST_F(TurnFlowTest, GoOnTheWayPaysTheWageAndOnlyTheDestinationResolves) {
  struct Case {
    int start;
    int die1, die2;
    int end;
    bool go_state;
  };
  for (const Case& c : {Case{38, 2, 3, 3, false}, Case{35, 2, 3, 0, true}}) {
    NewGame(2, 5000);
    SetPosition(0, c.start);
    Give(0, 1);  // position 3
    Give(0, 0);
    ASSERT_NE(Build(0, kStadium), nullptr);  // one stadium: wage 3000
    StartAtTurnStart(0);
    SeedDice(Throw(c.die1, c.die2));
    ASSERT_TRUE(RunTurn());
    EXPECT_EQ(Position(0), c.end);
    EXPECT_EQ(money(0), 5000 + 3000) << c.start;
    EXPECT_EQ(player(0)->GetData()->volatile_stats().passed_go_count(), 1u);
    EXPECT_TRUE(Created("WageState"));
    EXPECT_EQ(Created("OnGoState"), c.go_state) << c.start;
  }
}

TEST_F(TurnFlowTest, AllowedActionsMask) {
  NewGame(2, 5000);
  GameModel* m = model();
  Player* p = player(0);
  PlayerData* d = p->GetData();
  SetPosition(0, 1);
  // A fresh player: railroad pieces are left, so building (a railroad) is.
  const uint32_t base = kActionIntervention | kActionDeal | kActionBankrupt | kActionBuild;
  EXPECT_EQ(AllowedTurnActions(m, p, false), base | kActionDone);
  d->set_thrown_double(true);
  EXPECT_EQ(AllowedTurnActions(m, p, false), base | kActionDiceRoll);
  d->set_in_jail(true);
  d->set_turns_in_jail(0);
  EXPECT_EQ(AllowedTurnActions(m, p, false), kActionDone | kActionIntervention);
  d->set_turns_in_jail(1);
  EXPECT_EQ(AllowedTurnActions(m, p, false), base | kActionDone);
  d->set_in_jail(false);
  d->set_thrown_double(false);
  p->SetMoney(-5);
  EXPECT_EQ(AllowedTurnActions(m, p, false), base);
  p->SetMoney(5000);

  // Owning group 0 whole, with a hazard and railroads: every extra bit.
  Give(0, 0);
  Give(0, 1);
  ASSERT_NE(Build(0, kPowerStation), nullptr);
  m->GetDistrictById(0)->GetData()->set_railroad(true);
  m->GetDistrictById(5)->GetData()->set_railroad(true);
  m->GetFreeBuilding(kRailRoad)->SetBuilt(true);
  m->GetFreeBuilding(kRailRoad)->SetBuilt(true);
  const uint32_t all = base | kActionDone | kActionMortgage | kActionClearHazard |
                       kActionBuildSpecial | kActionRailroad;
  EXPECT_EQ(AllowedTurnActions(m, p, false), all);
  EXPECT_EQ(AllowedTurnActions(m, p, true), all & ~kActionRailroad);
}

// A ride on the railroad is offered once a turn, also to a turn resumed
// at its end from a save made after the ride.
TEST_F(TurnFlowTest, ARailroadRiddenBeforeASaveIsNotOfferedAgainAfterIt) {
  NewGame(2, 5000);
  Give(0, 0);
  Give(0, 5);
  model()->GetDistrictById(0)->GetData()->set_railroad(true);
  model()->GetDistrictById(5)->GetData()->set_railroad(true);
  model()->GetFreeBuilding(kRailRoad)->SetBuilt(true);
  model()->GetFreeBuilding(kRailRoad)->SetBuilt(true);
  SetPosition(0, model()->GetDistrictById(5)->GetPosition());
  ActionLog log;
  QueueLoggedAction(*policy_, &log, kActionRailroad);
  policy_->QueueDistrictChoice({0});
  QueueLoggedAction(*policy_, &log, kActionDone);
  StartAtTurnEnd(0);
  // The turn-end checkpoint after the ride, as the game saves it.
  ASSERT_TRUE(RunUntil([this] { return CountHistory("CHECKPOINT_COMMAND") == 2; }));
  ASSERT_EQ(Position(0), model()->GetDistrictById(0)->GetPosition()) << "rode to district 0";
  const std::string saved = model()->GetData()->SerializeAsString();
  ASSERT_TRUE(RunTurn());
  ASSERT_EQ(log.offered.size(), 2u);
  EXPECT_NE(log.offered[0] & kActionRailroad, 0u);
  EXPECT_EQ(log.offered[1] & kActionRailroad, 0u) << "ridden in this turn";

  std::unique_ptr<GameModel> loaded = GameModel::LoadFromBytes(saved, false);
  ASSERT_NE(loaded, nullptr);
  model_ = loaded.get();
  controller_ = std::make_unique<RecordingController>(policy_.get());
  controller_->SetModel(std::move(loaded), true);
  QueueLoggedAction(*policy_, &log, kActionDone);
  StartAtTurnEnd(0);
  ASSERT_TRUE(RunTurn());
  ASSERT_EQ(log.offered.size(), 3u);
  EXPECT_EQ(log.offered[2], log.offered[1]) << "the resumed turn offers what the turn did after the ride";
}

TEST_F(TurnFlowTest, DebtorSettlesBeforeTheTurnReturnsToItsPlayer) {
  NewGame(2, 5000);
  Give(1, 5);
  Build(5, kResidential);
  Build(5, kResidential);  // level 2: mortgaging district 5 gives 1000
  player(1)->SetMoney(-700);
  player(1)->GetData()->set_creditor_id(0);
  player(1)->GetData()->set_creditor_claim(700);
  StartAtTurnEnd(0);

  ActionLog log;
  QueueLoggedAction(*policy_, &log, kActionMortgage);  // the debtor's question
  policy_->QueueDistrictChoice({5});
  QueueLoggedAction(*policy_, &log, kActionDone);  // the turn player's question
  ASSERT_TRUE(RunTurn());
  ASSERT_EQ(log.current.size(), 2u);
  EXPECT_EQ(log.current[0], 1);
  EXPECT_EQ(log.offered[0], kActionBankrupt | kActionDeal | kActionMortgage);
  EXPECT_EQ(log.current[1], 0);
  EXPECT_EQ(money(1), 300);
  EXPECT_EQ(player(1)->GetData()->creditor_claim(), 0);
  EXPECT_EQ(money(0), 5700);
  EXPECT_TRUE(model()->GetDistrictById(5)->IsMortgaged());
}

// Bail paid short opens a debt to the bank at the start of the turn; it is
// settled before the token moves, so the landing's own charge (a rent to
// another player, or a card's fee to the same creditor) finds no claim open
// and is paid in full.
TEST_F(TurnFlowTest, BailPaidShortIsSettledBeforeTheMoveAndItsLanding) {
  struct Case {
    const char* what;
    int die1, die2;  // from jail (10)
    int32_t payee_gain;
    int32_t money_after;
  };
  const Case cases[] = {
      {"rent of district 10 to player 1", 4, 5, 160, 300 - 500 + 1000 - 160},
      {"the graffiti card's fee to the bank", 3, 4, 0, 300 - 500 + 1000 - 50},
  };
  for (const Case& c : cases) {
    NewGame(2, 5000);
    SetPosition(0, 10);
    player(0)->SetMoney(300);
    player(0)->GetData()->set_in_jail(true);
    player(0)->GetData()->set_turns_in_jail(2);
    Give(0, 5);
    Build(5, kResidential);
    Build(5, kResidential);  // mortgaging district 5 gives 1000
    Give(1, 10);             // position 19
    ArrangeNextCard(kCardGraffiti);
    StartAtTurnStart(0);
    policy_->QueueJailChoice(kJailThrowDice);
    ActionLog log;
    QueueLoggedAction(*policy_, &log, kActionMortgage);  // the debt of the bail
    policy_->QueueDistrictChoice({5});
    SeedDice(Throw(c.die1, c.die2));
    ASSERT_TRUE(RunTurn()) << c.what;
    ASSERT_FALSE(log.offered.empty()) << c.what;
    EXPECT_EQ(log.offered[0], kActionBankrupt | kActionDeal | kActionMortgage) << c.what;
    EXPECT_EQ(money(0), c.money_after) << c.what;
    EXPECT_EQ(money(1), 5000 + c.payee_gain) << c.what;
    EXPECT_EQ(player(0)->GetData()->creditor_claim(), 0) << c.what;
    // The bail's debt went to the bank before the token moved.
    const auto& history = controller_->GetHistory();
    const auto settled = std::find(history.begin(), history.end(), "PAY_COMMAND:0|-1|200");
    const auto moved = std::find_if(history.begin(), history.end(), [](const std::string& line) {
      return line.rfind("MOVE_COMMAND", 0) == 0;
    });
    EXPECT_LT(settled, moved) << c.what;
    EXPECT_EQ(BrokenRules(*model()), "") << c.what;
  }
}

// A player who goes bankrupt over a debt of his own turn ends that turn at
// once: his token does not move on.
TEST_F(TurnFlowTest, BankruptcyOverTheBailEndsTheTurn) {
  NewGame(3, 5000);
  SetPosition(0, 10);
  player(0)->SetMoney(300);
  player(0)->GetData()->set_in_jail(true);
  player(0)->GetData()->set_turns_in_jail(2);
  StartAtTurnStart(0);
  policy_->QueueJailChoice(kJailThrowDice);
  policy_->QueueAction(kActionBankrupt);
  SeedDice(Throw(4, 5));
  ASSERT_TRUE(RunTurn());
  EXPECT_FALSE(player(0)->IsActive());
  EXPECT_EQ(CountHistory("MOVE_COMMAND"), 0);
  EXPECT_EQ(CountHistory("PAY_COMMAND:0|-1|500"), 1) << "the bail, paid with what he had";
  EXPECT_EQ(model()->CountActivePlayers(), 2);
}

// A game saved with a debt open, at either checkpoint, loads and plays on:
// the debt is settled first. A balance below 0 without a claim (saved by an
// earlier version) is raised to 0 or above the same way.
TEST_F(TurnFlowTest, GamesSavedWithADebtOpenSettleItFirst) {
  for (const bool at_start : {true, false}) {
    for (const int32_t claim : {700, 0}) {
      SCOPED_TRACE(std::string(at_start ? "turn start" : "turn end") + ", claim " +
                   std::to_string(claim));
      NewGame(2, 5000);
      Give(0, 5);
      Build(5, kResidential);
      Build(5, kResidential);  // mortgaging district 5 gives 1000
      player(0)->SetMoney(-700);
      player(0)->GetData()->set_creditor_id(1);
      player(0)->GetData()->set_creditor_claim(claim);
      ActionLog log;
      QueueLoggedAction(*policy_, &log, kActionMortgage);
      policy_->QueueDistrictChoice({5});
      if (at_start) {
        StartAtTurnStart(0);
      } else {
        StartAtTurnEnd(0);
      }
      ASSERT_TRUE(RunTurn());
      ASSERT_FALSE(log.offered.empty());
      EXPECT_EQ(log.offered[0], kActionBankrupt | kActionDeal | kActionMortgage);
      EXPECT_EQ(money(0), 300);
      EXPECT_EQ(money(1), 5000 + claim);
      EXPECT_EQ(player(0)->GetData()->creditor_claim(), 0);
      EXPECT_EQ(BrokenRules(*model()), "");
    }
  }
}

TEST_F(TurnFlowTest, InitialRollRethrowsTiesAndTheHighestStarts) {
  NewGame(3);
  model()->GetData()->set_checkpoint(GameModelData::CHECKPOINT_INITIAL);
  controller_->Start();
  // Cycle 1: 7, 9, 9 (a tie for the highest), then every player throws
  // again: 4, 11, 6.
  SeedDice({3, 4, 4, 5, 3, 6});
  ASSERT_TRUE(RunUntil([this] { return CountHistory("DICE_ROLL_COMMAND") == 3; }));
  EXPECT_FALSE(Created("PlayerFlowState"));
  SeedDice({2, 2, 5, 6, 3, 3});
  ActionLog log;
  QueueLoggedAction(*policy_, &log, kActionDone);
  ASSERT_TRUE(RunUntil([&log] { return !log.current.empty(); }));
  // The first turn is the thrower of 11's.
  EXPECT_EQ(log.current[0], 1);
  EXPECT_GE(CountHistory("DICE_ROLL_COMMAND"), 7);
  EXPECT_TRUE(controller_->GetTurnFlow());
}

TEST_F(TurnFlowTest, GameEndsWhenTheOnlyHumanIsOut) {
  NewGame(3, 5000, {false, true, true});
  Give(0, 3);
  StartAtTurnEnd(0);
  policy_->QueueAction(kActionBankrupt);
  ASSERT_TRUE(RunUntil([this] { return controller_->GetRunState() == kRunStopped; }, 50));
  EXPECT_FALSE(player(0)->IsActive());
  EXPECT_EQ(model()->GetDistrictById(3)->GetOwner(), nullptr);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(player(i)->GetData()->persistent_stats().games_played(), 1u) << i;
  }
  // Two computer players were left: nobody won, every player tied.
  EXPECT_EQ(player(1)->GetData()->persistent_stats().ties(), 1u);
}

// A player who takes five frames to choose his action.
class SlowPolicy : public ScriptedChoicePolicy {
 public:
  using ScriptedChoicePolicy::Answer;
  bool Answer(DefaultChoiceCommand& command, ChoicePoll& poll) override {
    if (++poll.step < 5) return false;
    return ScriptedChoicePolicy::Answer(command, poll);
  }
};

TEST_F(TurnFlowTest, AStateNeverPostsItsCommandTwiceWhileWaiting) {
  // A player who takes several frames to answer: the turn state is updated
  // every frame meanwhile and must not ask again.
  SlowPolicy slow;
  NewGame(2);
  controller_->SetPolicy(&slow);
  StartAtTurnEnd(0);
  int most_pending = 0;
  for (int i = 0; i < 10; ++i) {
    controller_->StepFrame();
    int pending = 0;
    for (const Command* c : controller_->GetPendingCommands()) {
      if (c->ToString() == "DEFAULT_CHOICE_COMMAND") ++pending;
    }
    most_pending = std::max(most_pending, pending);
  }
  EXPECT_EQ(most_pending, 1);
}

TEST_F(TurnFlowTest, TimedGameRunsOutIntoTheEndOfGameStatistics) {
  NewGame(2);
  model()->SetGameMode(GameModelData::GAMEMODE_TIMED);
  model()->SetTimedModeTimer(40);
  StartAtTurnEnd(0);
  controller_->StepFrame();  // 16 ms
  controller_->StepFrame();  // 32 ms
  EXPECT_EQ(model()->GetTimedModeTimer(), 8u);
  EXPECT_EQ(controller_->GetRunState(), kRunRunning);
  controller_->StepFrame();  // runs out: never wraps below zero
  EXPECT_EQ(model()->GetTimedModeTimer(), 0u);
  controller_->StepFrame();
  EXPECT_EQ(controller_->GetRunState(), kRunStopped);
  EXPECT_EQ(CountHistory("ENDGAME_COMMAND"), 1);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(player(i)->GetData()->persistent_stats().games_played(), 1u);
    EXPECT_EQ(player(i)->GetData()->persistent_stats().ties(), 1u);
  }
}

// The time runs out while a debtor still thinks: the end of the game
// begins once, and the debt is settled above it before the game ends.
TEST_F(TurnFlowTest, TimeRunningOutWhileADebtorThinksEndsTheGameOnce) {
  SlowPolicy slow;
  NewGame(3, 5000);
  model()->SetGameMode(GameModelData::GAMEMODE_TIMED);
  model()->SetTimedModeTimer(40);
  player(0)->SetMoney(-500);
  player(0)->GetData()->set_creditor_id(1);
  player(0)->GetData()->set_creditor_claim(500);
  controller_->SetPolicy(&slow);
  slow.QueueAction(kActionBankrupt);
  StartAtTurnEnd(0);
  ASSERT_TRUE(RunUntil([this] { return controller_->GetRunState() == kRunStopped; }, 50));
  EXPECT_FALSE(player(0)->IsActive());
  EXPECT_EQ(CountHistory("ENDGAME_COMMAND"), 1);
  EXPECT_EQ(player(1)->GetData()->persistent_stats().games_played(), 1u);
}

}  // namespace
