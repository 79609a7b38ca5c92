// The turn and movement commands and the command texts of the history.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "flow_fixture.h"
#include "game/rules/district.h"
#include "game/rules/model_commands.h"
#include "game/rules/player.h"
#include "gen_src/PlayerData.pb.h"

namespace {

// A controller over a game of n players, for commands applied directly.
class CommandTest : public ::testing::Test {
 protected:
  // Replaces the whole game, so a loop can call it for each case and start from fresh players.
  // Pointers taken from the earlier model must not be used afterwards; the helpers below look
  // everything up anew.
  void Use(int players, std::vector<bool> computer = {}) {
    controller_.SetModel(MakeFlowGame(players, std::move(computer)), false);
  }
  GameModel* model() { return controller_.GetModel(); }
  Player* player(int i) { return model()->GetPlayer(i); }
  PlayerData* data(int i) { return player(i)->GetData(); }

  HeadlessController controller_;
};

TEST_F(CommandTest, DoublesCountWithinATurnAndEveryThrowEndsTheAllowance) {
  Use(2);
  // The allowance is set once, before the first throw. That throw has to clear it, and the later
  // ones must leave it cleared.
  data(0)->set_trade_unit_value(3);
  data(0)->set_trade_united(true);
  data(0)->set_total_trade_unit_value(3);
  struct Throw {
    int die1, die2;
    uint32_t count;
    bool double_flag;
  };
  // The count grows by one with each double and survives a plain throw: 3+3 makes it 1, 5+5 makes
  // it 2, 2+4 leaves it at 2 and clears only the flag, and 1+1 makes it 3.
  const Throw throws[] = {{3, 3, 1, true}, {5, 5, 2, true}, {2, 4, 2, false}, {1, 1, 3, true}};
  for (const Throw& t : throws) {
    DiceRollCommand roll(&controller_);
    roll.SetDice(t.die1, t.die2);
    roll.Apply();
    int die1 = 0, die2 = 0;
    player(0)->GetDice(&die1, &die2);
    EXPECT_EQ(die1, t.die1);
    EXPECT_EQ(die2, t.die2);
    EXPECT_EQ(data(0)->double_dice_count(), t.count);
    EXPECT_EQ(data(0)->thrown_double(), t.double_flag);
    EXPECT_EQ(data(0)->trade_unit_value(), 0);
    EXPECT_EQ(data(0)->total_trade_unit_value(), 0);
    EXPECT_FALSE(data(0)->trade_united());
  }
}

TEST_F(CommandTest, FirstPlayerIsTheFirstHighestThrowerAndEveryoneBecomesActive) {
  Use(4);
  // The sums are 7, 9, 9 and 4. Players 1 and 2 tie for the highest, and the lower index wins.
  const int dice[4][2] = {{3, 4}, {4, 5}, {6, 3}, {2, 2}};
  for (int i = 0; i < 4; ++i) {
    player(i)->SetDice(dice[i][0], dice[i][1]);
    // Player 2 starts inactive, so the check at the end shows that the command activates players
    // and does not merely keep those who were active.
    data(i)->set_active(i != 2);
  }
  DeterminateFirstPlayerCommand command(&controller_);
  command.Apply();
  EXPECT_EQ(model()->GetCurrentPlayerId(), 1);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(player(i)->IsActive());
}

TEST_F(CommandTest, DesactivateClearsTheMaskedPlayersAndNamesThemInItsText) {
  Use(4);
  // Player 0 owes player 3, player 2 owes player 0: only the claim owed to
  // a leaving player goes to the bank.
  data(0)->set_creditor_id(3);
  data(0)->set_creditor_claim(500);
  data(2)->set_creditor_id(0);
  data(2)->set_creditor_claim(200);
  DesactivatePlayersCommand command(&controller_);
  // Bit i stands for player i, so 0b1010 has bits 1 and 3 set and removes players 1 and 3.
  command.SetPlayerMask(0b1010);
  EXPECT_EQ(command.ToString(), "DESACTIVATE_PLAYERS_COMMAND:P1|P3|");
  command.Apply();
  EXPECT_TRUE(player(0)->IsActive());
  EXPECT_FALSE(player(1)->IsActive());
  EXPECT_TRUE(player(2)->IsActive());
  EXPECT_FALSE(player(3)->IsActive());
  // Player 3 has left, so his claim passes to the bank, written as creditor -1, with the amount of
  // 500 unchanged. Player 0 stays in the game, so what player 2 owes him keeps its creditor.
  EXPECT_EQ(data(0)->creditor_id(), -1);
  EXPECT_EQ(data(0)->creditor_claim(), 500);
  EXPECT_EQ(data(2)->creditor_id(), 0);
}

// Play time deferred by waiting frames is in what every reader sees, and
// goes to the players who were active while it passed.
TEST_F(CommandTest, DeferredPlayTimeReachesTheReadersAndWhoeverPlayedIt) {
  Use(3);
  data(1)->set_active(false);
  // Reads the stored record directly. This does not book the deferred time, which is why the value
  // can still be 0 after two calls to DeferPlayTime.
  const auto played = [this](int i) { return data(i)->persistent_stats().time_played(); };
  model()->DeferPlayTime(100);
  model()->DeferPlayTime(40);
  EXPECT_EQ(played(0), 0u) << "the records wait";
  // Making the dump books the waiting time first: 100 + 40 = 140 for players 0 and 2, and nothing
  // for player 1, who is inactive.
  const std::string dump = model()->GetTextDump();
  EXPECT_NE(dump.find("time_played: 140"), std::string::npos) << dump;
  EXPECT_EQ(played(0), 140u);
  EXPECT_EQ(played(1), 0u);
  EXPECT_EQ(played(2), 140u);

  // These 10 are still waiting when player 0 is removed. The command has to book them before it
  // clears his active flag, or he would stay at 140 and not reach 150.
  model()->DeferPlayTime(10);
  DesactivatePlayersCommand command(&controller_);
  command.SetPlayerMask(0b001);
  command.Apply();
  model()->DeferPlayTime(5);
  // Marking the start books the 5 that are waiting, so the copy it takes for player 2 holds 140 +
  // 10 + 5 = 155. Player 0 gets none of the 5.
  player(2)->MarkCareerStart();
  EXPECT_EQ(player(2)->GetCareerStart().time_played(), 155u);
  EXPECT_EQ(played(0), 150u) << "the time before the player left is his";

  model()->DeferPlayTime(7);
  // Adding a player books the waiting 7 before the newcomer counts as active. Player 2 reaches 162
  // and the newcomer begins at 0.
  Player* newcomer = model()->AddPlayer();
  ASSERT_NE(newcomer, nullptr);
  EXPECT_EQ(newcomer->GetData()->persistent_stats().time_played(), 0u);
  EXPECT_EQ(played(2), 162u);
  EXPECT_FALSE(model()->HasDeferredPlayTime());
}

TEST_F(CommandTest, SwitchRemembersThePreviousPlayerAndSkipsInactiveOnes) {
  Use(3);
  // With player 1 out, the turn passes from player 0 straight to player 2.
  data(1)->set_active(false);
  SwitchNextPlayerCommand command(&controller_);
  command.Apply();
  EXPECT_EQ(command.GetPreviousPlayer(), player(0));
  EXPECT_EQ(model()->GetCurrentPlayerId(), 2);
  EXPECT_TRUE(data(0)->finished_turn());
}

TEST_F(CommandTest, NewTurnResetsTurnFlagsAndSetCurrentPlayerChangesTheTurn) {
  Use(2);
  data(0)->set_finished_turn(true);
  // Player 0 has the turn here, yet the leftovers set on player 1 must go too: the reset is not
  // limited to the current player.
  data(1)->set_double_dice_count(2);
  data(1)->set_creditor_claim(300);
  NewTurnCommand new_turn(&controller_);
  new_turn.Apply();
  EXPECT_FALSE(data(0)->finished_turn());
  EXPECT_EQ(data(1)->double_dice_count(), 0u);
  EXPECT_EQ(data(1)->creditor_claim(), 0);

  SetCurrentPlayerCommand set(&controller_);
  set.Init(kCurrentPlayerDebtor, 1);
  set.Apply();
  EXPECT_EQ(model()->GetCurrentPlayerId(), 1);
  SetCurrentPlayerCommand bad(&controller_);
  // The table has two players, so 7 is no valid index. The command ignores it and the turn stays
  // with player 1.
  bad.Init(kCurrentPlayerBack, 7);
  bad.Apply();
  EXPECT_EQ(model()->GetCurrentPlayerId(), 1) << "an index outside the table changes nothing";
}

TEST_F(CommandTest, MoveEarnsTheWageOnlyStoppingOnGoForward) {
  // The wage needs a stop on space 0, a forward move and a kind other than jail. The taxi case has
  // the lowest bit of its flags set, which marks a backward move; the railroad case shows that
  // flags of 0 still count as forward.
  struct Case {
    int kind, destination, flags;
    bool wage;
  };
  const Case cases[] = {
      {kMoveByDice, 0, 2, true},
      {kMoveToJail, 0, 2, false},
      {kMoveByTaxi, 0, 3, false},  // backward
      {kMoveByDice, 5, 2, false},
      {kMoveByRailroad, 0, 0, true},
  };
  for (const Case& c : cases) {
    Use(2);
    data(0)->set_board_position(30);
    // The flag starts as the opposite of what is expected, so the move has to write it in both
    // directions. A stale true from an earlier move would otherwise pay a wage that was not
    // earned.
    player(0)->SetWageOnLanding(!c.wage);
    MoveCommand move(&controller_);
    move.Init(c.kind, c.destination, -1, c.flags);
    move.Apply();
    EXPECT_EQ(player(0)->GetWageOnLanding(), c.wage)
        << "kind " << c.kind << " to " << c.destination << " flags " << c.flags;
    EXPECT_EQ(data(0)->last_board_position(), 30u);
    EXPECT_EQ(data(0)->board_position(), static_cast<uint32_t>(c.destination));
    EXPECT_EQ(player(0)->GetMoveTarget(), c.destination);
  }
}

TEST_F(CommandTest, MoveCountsRidesClearsSpacesAndKeepsTheTargetOnAFirstLeg) {
  Use(2);
  data(0)->set_board_position(38);
  // Set to the old position, so that a first leg which wrongly took its own destination as the
  // target would show 0 here and not 38.
  player(0)->SetMoveTarget(38);
  model()->SetSelectedSpaces({12});
  MoveCommand first_leg(&controller_);
  // The third argument is 3 where a plain move passes -1. That marks a leg with more to come, so
  // the move target is left alone. The ride is counted on this leg already.
  first_leg.Init(kMoveByTaxi, 0, 3, 2);
  first_leg.Apply();
  EXPECT_EQ(player(0)->GetMoveTarget(), 38) << "the token has not reached its target yet";
  EXPECT_TRUE(model()->GetSelectedSpaces().empty());
  EXPECT_EQ(data(0)->volatile_stats().taxi_used_count(), 1u);

  MoveCommand ride(&controller_);
  // With -1 as the third argument the move is complete in itself, and the target becomes its
  // destination, 15.
  ride.Init(kMoveByRailroad, 15, -1, 0);
  ride.Apply();
  EXPECT_EQ(data(0)->volatile_stats().railroad_used_count(), 1u);
  EXPECT_EQ(player(0)->GetMoveTarget(), 15);
}

TEST_F(CommandTest, MoveOntoAnotherOwnersDistrictClearsTheDealFlag) {
  Use(2);
  District* district = model()->GetDistrictById(3);
  player(1)->AddDistrict(district);
  player(0)->SetDealFlag(true);
  MoveCommand own(&controller_);
  // District 4 has no owner. This move comes first because the next one clears the flag, after
  // which nothing could show that it was kept.
  own.Init(kMoveByDice, model()->GetDistrictById(4)->GetPosition(), -1, 2);
  own.Apply();
  EXPECT_TRUE(player(0)->GetDealFlag()) << "an unowned district keeps it";
  MoveCommand move(&controller_);
  move.Init(kMoveByDice, district->GetPosition(), -1, 2);
  move.Apply();
  EXPECT_FALSE(player(0)->GetDealFlag());
}

TEST_F(CommandTest, JailKinds) {
  // A visit changes nothing. Entering sets the turns to 0 even when 2 are left from before,
  // leaving clears both the jail flag and the turns, and staying adds one turn, from 1 to 2.
  struct Case {
    int kind;
    bool in_jail_before;
    uint32_t turns_before;
    bool in_jail;
    uint32_t turns;
  };
  const Case cases[] = {
      {kJailVisit, false, 0, false, 0},
      {kJailEnter, false, 2, true, 0},
      {kJailLeave, true, 2, false, 0},
      {kJailStay, true, 1, true, 2},
  };
  for (const Case& c : cases) {
    Use(1);
    data(0)->set_in_jail(c.in_jail_before);
    data(0)->set_turns_in_jail(c.turns_before);
    // Set for every kind, so the last check of the loop can tell that leaving alone clears the
    // thrown double.
    data(0)->set_thrown_double(true);
    JailCommand jail(&controller_);
    jail.SetKind(c.kind);
    jail.Apply();
    EXPECT_EQ(data(0)->in_jail(), c.in_jail) << "kind " << c.kind;
    EXPECT_EQ(data(0)->turns_in_jail(), c.turns) << "kind " << c.kind;
    EXPECT_EQ(data(0)->thrown_double(), c.kind != kJailLeave) << "kind " << c.kind;
  }
}

TEST_F(CommandTest, WageCheckpointAndTradeUnits) {
  Use(2);
  CollectWageCommand wage(&controller_);
  wage.Apply();
  EXPECT_EQ(data(0)->volatile_stats().passed_go_count(), 1u);
  EXPECT_EQ(data(0)->persistent_stats().total_salary(), 2000u);

  CheckpointCommand checkpoint(&controller_);
  checkpoint.SetCheckpoint(GameModelData::CHECKPOINT_TURN_START);
  checkpoint.Apply();
  EXPECT_EQ(model()->GetData()->checkpoint(), GameModelData::CHECKPOINT_TURN_START);
  CheckpointCommand bad(&controller_);
  // A value that is not accepted leaves the stored checkpoint as it was, so a bad one cannot
  // replace the last good one.
  bad.SetCheckpoint(9);
  bad.Apply();
  EXPECT_EQ(model()->GetData()->checkpoint(), GameModelData::CHECKPOINT_TURN_START);

  TradeUnitCommand record(&controller_);
  // With true the command only notes the total: 3 is recorded, but the player gets no units to use
  // and the united flag stays off.
  record.Init(true, 3);
  record.Apply();
  EXPECT_EQ(data(0)->trade_unit_value(), 0);
  EXPECT_FALSE(data(0)->trade_united());
  EXPECT_EQ(data(0)->total_trade_unit_value(), 3);
  TradeUnitCommand grant(&controller_);
  // With false the units are handed out. The total is replaced and not added to, so it reads 2
  // after the 3 recorded before, not 5.
  grant.Init(false, 2);
  grant.Apply();
  EXPECT_EQ(data(0)->trade_unit_value(), 2);
  EXPECT_TRUE(data(0)->trade_united());
  EXPECT_EQ(data(0)->total_trade_unit_value(), 2);
}

TEST_F(CommandTest, EndGameWithTwoActivePlayersIsATieForEveryone) {
  Use(3);
  // Two players remain active, so there is no winner. The tie is booked for the inactive player 2
  // as well, and nobody gets a loss.
  data(2)->set_active(false);
  EndGameCommand end(&controller_);
  end.Apply();
  EXPECT_EQ(end.GetWinner(), nullptr);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(data(i)->persistent_stats().ties(), 1u);
    EXPECT_EQ(data(i)->persistent_stats().losses(), 0u);
    EXPECT_EQ(data(i)->persistent_stats().games_played(), 1u);
  }
}

TEST_F(CommandTest, EndGameWithOneActivePlayerNamesTheWinnerAndTheBiggestInvestor) {
  Use(3);
  data(0)->set_active(false);
  data(2)->set_active(false);
  // Players 0 and 2 share the highest sum of 900, and both are inactive. Being out of the game
  // does not bar a player from this title, and the tie goes to index 0.
  data(0)->mutable_volatile_stats()->set_money_invested(900);
  data(2)->mutable_volatile_stats()->set_money_invested(900);
  data(1)->mutable_volatile_stats()->set_money_invested(100);
  EndGameCommand end(&controller_);
  end.Apply();
  EXPECT_EQ(end.GetWinner(), player(1));
  EXPECT_EQ(data(1)->persistent_stats().wins(), 1u);
  EXPECT_EQ(data(0)->persistent_stats().losses(), 1u);
  EXPECT_EQ(data(2)->persistent_stats().losses(), 1u);
  EXPECT_EQ(data(1)->persistent_stats().losses(), 0u);
  EXPECT_EQ(model()->GetData()->stats().biggest_investor(), 0u) << "lowest index among equals";
}

TEST_F(CommandTest, DrawChanceMakesTheCardCurrent) {
  Use(2);
  DrawChanceCommand draw(&controller_);
  // There is no card before Apply, so a caller must not read it earlier.
  EXPECT_EQ(draw.GetCard(), nullptr);
  draw.Apply();
  ASSERT_NE(draw.GetCard(), nullptr);
  EXPECT_EQ(model()->GetCurrentChanceCard(), draw.GetCard());
  EXPECT_EQ(model()->GetData()->chance_card_index(), 1);
}

TEST(FeedbackTest, KeysByIdAndNothingOutside) {
  EXPECT_STREQ(GetFeedbackKey(kFeedbackNoUnowned), "feedback.nounowned");
  EXPECT_STREQ(GetFeedbackKey(kFeedbackNoRentMortgaged), "feedback.norentmortgaged");
  // The key does not follow from the constant's name, so renaming either side needs a look at the
  // other.
  EXPECT_STREQ(GetFeedbackKey(kFeedbackBudgetDayNextPays), "feedback.chancebudgetday3");
  EXPECT_STREQ(GetFeedbackKey(18), "");
  EXPECT_STREQ(GetFeedbackKey(-1), "");
}

// Every command's text as the history records it.
TEST_F(CommandTest, CommandTexts) {
  Use(2);
  KestraneController* c = &controller_;
  // Each row owns its command, which is freed with the vector. None of them is applied, so the
  // texts come only from what Init or the setters stored, and null pieces do no harm here.
  std::vector<std::pair<std::unique_ptr<Command>, std::string>> cases;
  auto add = [&](Command* command, const char* text) { cases.emplace_back(command, text); };

  auto* dice = new DiceRollCommand(c);
  dice->SetDice(4, 2);
  add(dice, "DICE_ROLL_COMMAND:4|2");
  auto* acquire = new DistrictTransactionCommand(c);
  // The text holds giver, taker and district id. The bank is printed as plain -1, and the
  // transaction kind does not appear.
  acquire->Init(kDistrictPurchase, -1, 1, 7);
  add(acquire, "ACQUIRE_DISTRICT_COMMAND:-1|1|7");
  auto* pay = new MoneyTransactionCommand(c);
  pay->Init(kPayRent, 0, 1, 550);
  add(pay, "PAY_COMMAND:0|1|550");
  auto* card = new CardTransactionCommand(c);
  // The first argument, 0, is left out of the text, which lists giver, taker and card id.
  card->Init(0, -1, 0, 12);
  add(card, "CARD_TRANSACTION_COMMAND:-1|0|12");
  auto* swap = new SwapBuildingCommand(c);
  swap->Init(3, 9, nullptr);
  add(swap, "SWAP_BUILDING_COMMAND:3|9");
  auto* add_building = new AddBuildingCommand(c);
  add_building->Init(41, nullptr);
  add(add_building, "ADD_BUILDING_COMMAND:41");
  auto* remove = new RemoveBuildingCommand(c);
  remove->SetPiece(6);
  add(remove, "REMOVE_BUILDING_COMMAND:6");
  auto* mortgage = new MortgageCommand(c);
  // Only the district id is written; the amount of 800 is not, so it cannot be read back from the
  // history.
  mortgage->Init(11, 800);
  add(mortgage, "MORTGAGE_COMMAND:11");
  auto* current = new SetCurrentPlayerCommand(c);
  current->Init(kCurrentPlayerBack, 1);
  add(current, "SET_CURRENT_PLAYER_COMMAND:1");
  auto* units = new TradeUnitCommand(c);
  units->Init(false, 3);
  add(units, "TRADING_UNIT_COMMAND: 3");
  auto* railroad = new AddRailroadCommand(c);
  railroad->Init(5, false);
  add(railroad, "ADD_RAILROAD_COMMAND: 5");
  auto* districts = new SetSelectedDistrictCommand(c);
  // Each id is written with a space before and after it. That gives two spaces between 3 and 5 and
  // one at the end.
  districts->SetDistrictIds({3, 5});
  add(districts, "SET_SELECTED_DISTRICT_COMMAND: 3  5 ");
  auto* spaces = new SetSelectedSpaceCommand(c);
  spaces->SetPositions({39});
  add(spaces, "SET_SELECTED_SPACE_COMMAND: 39 ");
  // An empty selection leaves the bare prefix, colon included.
  add(new SetSelectedSpaceCommand(c), "SET_SELECTED_SPACE_COMMAND:");
  auto* desactivate = new DesactivatePlayersCommand(c);
  desactivate->SetPlayerMask(1);
  add(desactivate, "DESACTIVATE_PLAYERS_COMMAND:P0|");
  // The texts from here to the taxi command end in a colon although no values follow, while those
  // after them have none. Anything that compares whole texts has to keep this difference.
  add(new DealCommand(c), "DEAL_COMMAND:");
  add(new EndGameCommand(c), "ENDGAME_COMMAND:");
  add(new JailCommand(c), "JAIL_COMMAND:");
  add(new LandingCommand(c), "LANDING_COMMAND:");
  add(new TaxiCommand(c), "TAXI_COMMAND:");
  add(new AuctionCommand(c), "START_AUCTION_COMMAND");
  add(new BuyChoiceCommand(c), "BUY_CHOICE_COMMAND");
  add(new CheckpointCommand(c), "CHECKPOINT_COMMAND");
  add(new ChooseActionCommand(c, {}), "CHOOSE_ACTION_COMMAND");
  add(new CollectWageCommand(c), "COLLECT_WAGE_COMMAND");
  add(new DefaultChoiceCommand(c, 0), "DEFAULT_CHOICE_COMMAND");
  add(new DeterminateFirstPlayerCommand(c), "DETERMINATE_FIRST_PLAYER_COMMAND");
  add(new DistrictChoiceCommand(c, 0, 0), "DISTRICT_CHOICE_COMMAND");
  add(new DrawChanceCommand(c), "DRAW_CHANCE_COMMAND");
  add(new FeedbackCommand(c), "FEEDBACK_COMMAND");
  add(new IndustryTaxCommand(c, 1), "INDUSTRY_TAX_COMMAND");
  add(new JailChoiceCommand(c, 3), "JAIL_CHOICE_COMMAND");
  add(new MoveCommand(c), "MOVE_COMMAND");
  add(new NewTurnCommand(c), "NEW_TURN_COMMAND");
  add(new RentChoiceCommand(c, 1), "RENT_CHOICE_COMMAND");
  add(new SwitchNextPlayerCommand(c), "SWITCH_NEXT_PLAYER_COMMAND");
  // This text is the same as that of DistrictChoiceCommand, so the two cannot be told apart by
  // their text.
  add(new SpaceChoiceCommand(c, 0, 0, 0), "DISTRICT_CHOICE_COMMAND");
  for (const auto& [command, text] : cases) EXPECT_EQ(command->ToString(), text);
}

// Which commands are recorded in the history: the choice commands are not,
// every other model command (and the taxi offer) is.
TEST_F(CommandTest, RecordableCommands) {
  Use(2);
  KestraneController* c = &controller_;
  // The answer is asked of a fresh temporary that was neither set up nor applied, so it must not
  // depend on the command's state.
  EXPECT_FALSE(AuctionCommand(c).IsRecordable());
  EXPECT_FALSE(BuyChoiceCommand(c).IsRecordable());
  EXPECT_FALSE(DealCommand(c).IsRecordable());
  EXPECT_FALSE(DefaultChoiceCommand(c, 0).IsRecordable());
  EXPECT_FALSE(DistrictChoiceCommand(c, 0, 0).IsRecordable());
  EXPECT_FALSE(IndustryTaxCommand(c, 0).IsRecordable());
  EXPECT_FALSE(JailChoiceCommand(c, 0).IsRecordable());
  EXPECT_FALSE(RentChoiceCommand(c, 0).IsRecordable());
  EXPECT_FALSE(SpaceChoiceCommand(c, 0, 0, 0).IsRecordable());
  EXPECT_FALSE(ChooseActionCommand(c, {}).IsRecordable());
  // The taxi offer is recorded although it asks the player something. The commands checked from
  // here on are a sample of the recorded ones; a dice roll, for instance, is not among them.
  EXPECT_TRUE(TaxiCommand(c).IsRecordable());
  EXPECT_TRUE(LandingCommand(c).IsRecordable());
  EXPECT_TRUE(FeedbackCommand(c).IsRecordable());
  EXPECT_TRUE(MoveCommand(c).IsRecordable());
  EXPECT_TRUE(CheckpointCommand(c).IsRecordable());
}

}  // namespace
