// Auctions, building, special pieces, hazards, mortgages, deals,
// interventions, negative balances and bankruptcy.
#include "game/rules/action_states.h"

#include <algorithm>

#include "game/rules/request_manager.h"
#include "states_fixture.h"

namespace {

// The tests share one pattern: set up owners, pieces and balances, queue the policy's answers in
// the order the questions will come, put the game at a player's turn end, run one state, then
// compare the model and the command history. Answers have to be queued before RunState, because
// the state asks for them while it runs.
class ActionTest : public StatesTest {
 protected:
  // Matches the whole question text, so "DEFAULT_CHOICE_COMMAND" counts just that question. Each
  // comparison yields 0 or 1 and is added to the sum.
  int CountQuestions(const std::string& text) const {
    int n = 0;
    for (const auto& q : policy_->GetQuestions()) n += q == text;
    return n;
  }
};

// --- Bankruptcy ---------------------------------------------------------------

TEST_F(ActionTest, BankruptcyToAPlayerHandsOverEverything) {
  NewGame(3, 10000);
  Give(1, 3);
  Give(1, 4);
  Build(3, kResidentialDouble);
  GiveCard(1, kCardTaxi);
  GiveCard(1, kCardRentDodge);
  player(1)->SetMoney(-500);
  // The creditor id decides who inherits. With player 0 set here, the districts and cards go to
  // him; the next test sets no creditor and the districts go to auction. The claim of 500 mirrors
  // the balance of -500.
  player(1)->GetData()->set_creditor_id(0);
  player(1)->GetData()->set_creditor_claim(500);
  StartAtTurnEnd(1);
  ASSERT_TRUE(RunState(kBankruptcyState));
  EXPECT_FALSE(player(1)->IsActive());
  EXPECT_EQ(player(1)->CountDistricts(), 0);
  EXPECT_TRUE(player(1)->GetCards().empty());
  EXPECT_EQ(model()->GetDistrictById(3)->GetOwner(), player(0));
  EXPECT_EQ(model()->GetDistrictById(4)->GetOwner(), player(0));
  EXPECT_EQ(model()->GetDistrictById(3)->CountResidentialUnits(), 2);  // a transfer keeps pieces
  EXPECT_NE(player(0)->FindCard(kCardTaxi), nullptr);
  EXPECT_NE(player(0)->FindCard(kCardRentDodge), nullptr);
  EXPECT_EQ(BrokenRules(*model()), "");
}

// Player 1 has no creditor here, and players 0 and 2 are still in the game to bid. That makes the
// districts go under the hammer instead of straight back to the bank.
TEST_F(ActionTest, BankruptcyToTheBankAuctionsWhileHumansRemain) {
  NewGame(3, 10000);
  Give(1, 3);
  Give(1, 4);
  Build(4, kResidential);
  model()->GetDistrictById(4)->GetData()->set_mortgage_value(300);
  player(1)->SetMoney(250);  // left over: goes to the bank
  // The two auction answers are taken in turn, the first for district 3 and the second for
  // district 4. Swapping them would swap the expected owners below.
  policy_->QueueAuction(2, 800);  // district 3 sold
  policy_->QueueAuctionNoSale();  // district 4 unsold: back to the bank
  StartAtTurnEnd(1);
  ASSERT_TRUE(RunState(kBankruptcyState));
  EXPECT_EQ(money(1), 0);
  EXPECT_EQ(model()->GetDistrictById(3)->GetOwner(), player(2));
  EXPECT_EQ(money(2), 10000 - 800);
  const District* back = model()->GetDistrictById(4);
  // An unsold district comes back clean: the mortgage of 300 and the residential piece on district
  // 4 are both gone, although neither was paid for by anyone.
  EXPECT_EQ(back->GetOwner(), nullptr);
  EXPECT_FALSE(back->IsMortgaged());
  EXPECT_EQ(back->CountResidentialUnits(), 0);
  // No player was charged for the unsold district.
  EXPECT_EQ(money(0), 10000);
  // The fields are payer, receiver and amount, with -1 for the bank: player 2 pays the bank 800
  // for district 3.
  EXPECT_EQ(CountHistory("PAY_COMMAND:2|-1|800"), 1);
  EXPECT_EQ(BrokenRules(*model()), "");
}

// With two players, the bankruptcy of player 1 leaves just player 0, so there is nobody to bid
// against. The district skips the auction and loses its owner, its industrial piece and its
// mortgage of 200 directly.
TEST_F(ActionTest, BankruptcyToTheBankWithOneHumanLeftReturnsDistricts) {
  NewGame(2, 10000);
  Give(1, 3);
  Build(3, kIndustrial);
  model()->GetDistrictById(3)->GetData()->set_mortgage_value(200);
  StartAtTurnEnd(1);
  ASSERT_TRUE(RunState(kBankruptcyState));
  const District* d = model()->GetDistrictById(3);
  EXPECT_EQ(d->GetOwner(), nullptr);
  EXPECT_EQ(d->CountIndustrialUnits(), 0);
  EXPECT_FALSE(d->IsMortgaged()) << "returned whole, less its pieces";
  EXPECT_FALSE(Asked("START_AUCTION_COMMAND"));
  EXPECT_EQ(BrokenRules(*model()), "");
}

TEST_F(ActionTest, DebtorWhoGoesBankruptEndsTheNegativeBalance) {
  NewGame(3, 10000);
  Give(1, 6);
  player(1)->SetMoney(-400);
  player(1)->GetData()->set_creditor_id(2);
  player(1)->GetData()->set_creditor_claim(400);
  // One answer is enough: choosing bankruptcy has to leave the negative balance state without
  // another question, although the debt of 400 was never raised. District 6 then goes to the
  // creditor, player 2, and not to the bank.
  policy_->QueueAction(kActionBankrupt);
  StartAtTurnEnd(1);
  ASSERT_TRUE(RunState(kNegativeBalanceState));
  EXPECT_FALSE(player(1)->IsActive());
  EXPECT_EQ(model()->GetDistrictById(6)->GetOwner(), player(2));
}

TEST_F(ActionTest, NegativeBalanceHandsRaisedMoneyToTheCreditorUntilTheClaimIsMet) {
  // Raising 300 of a 700 debt by a deal, then 1000 by a mortgage.
  NewGame(3, 10000);
  Give(1, 5);
  Give(1, 9);
  Build(5, kResidential);
  Build(5, kResidential);  // mortgage value 1000
  player(1)->SetMoney(-700);
  player(1)->GetData()->set_creditor_id(0);
  // The debt is already taken off the balance, and the claim records how much of it the creditor
  // has yet to receive. Both start at 700, and handing money over lowers the claim without
  // charging the debtor again.
  player(1)->GetData()->set_creditor_claim(700);
  policy_->QueueAction(kActionDeal);
  // The policy runs this on the deal command in place of a player. Items name what moves, then
  // giver and receiver: district 9 goes from player 1 to player 2, and 300 comes back from 2 to 1.
  policy_->Queue([](DealCommand& c) {
    c.SetPartner(c.GetModel()->GetPlayer(2));
    TransactionCart& cart = c.GetModel()->GetTransactionCart();
    cart.AddDistrictDealItem(9, 1, 2);
    cart.AddMoneyDealItem(300, 2, 1);
    c.ConcludeDeal();
  });
  policy_->QueueAction(kActionMortgage);
  policy_->QueueDistrictChoice({5});
  StartAtTurnEnd(1);
  ASSERT_TRUE(RunState(kNegativeBalanceState));
  EXPECT_EQ(money(0), 10000 + 700);
  // The deal lifts -700 to -400 and the mortgage lifts that to 600. The handovers of 300 and 400
  // do not appear in this sum, since the debt was deducted when it arose.
  EXPECT_EQ(money(1), -700 + 300 + 1000);
  EXPECT_EQ(money(2), 10000 - 300);
  EXPECT_EQ(player(1)->GetData()->creditor_claim(), 0);
  EXPECT_EQ(model()->GetDistrictById(9)->GetOwner(), player(2));
  // Each sum raised is passed on at once, up to the claim: 300 after the deal leaves 400, and of
  // the 1000 from the mortgage just those 400 go to player 0.
  EXPECT_EQ(CountHistory("PAY_COMMAND:1|0|300"), 1);
  EXPECT_EQ(CountHistory("PAY_COMMAND:1|0|400"), 1);
}

// --- Building -------------------------------------------------------------------

TEST_F(ActionTest, BuildThrowsTheDieOnceAndBuildsWithTheAllowance) {
  NewGame(2, 10000);
  Give(0, 0);
  StartAtTurnEnd(0);
  SeedTimedDraw(368, 734);  // allowance 2
  policy_->QueueDistrictChoice({0});
  QueuePlace(kResidential);
  ASSERT_TRUE(RunState(kBuildState));
  const District* d = model()->GetDistrictById(0);
  EXPECT_EQ(d->CountResidentialUnits(), 1);
  EXPECT_EQ(money(0), 10000 - 500);
  // One piece uses one unit of the allowance: 2 thrown less 1 built leaves 1 for a later build in
  // the same turn.
  EXPECT_EQ(player(0)->GetData()->trade_unit_value(), 1);
  EXPECT_EQ(BrokenRules(*model()), "");

  // A second build in the same turn uses what is left; no second die.
  NewGame(2, 10000);
  Give(0, 0);
  // This flag marks the die as thrown for the turn. With it set, the state must take the remaining
  // 1 unit as it stands, which the absence of a TRADING_UNIT_COMMAND confirms below.
  player(0)->GetData()->set_trade_united(true);
  player(0)->GetData()->set_trade_unit_value(1);
  StartAtTurnEnd(0);
  policy_->QueueDistrictChoice({0});
  QueuePlace(kIndustrial);
  ASSERT_TRUE(RunState(kBuildState));
  EXPECT_EQ(CountHistory("TRADING_UNIT_COMMAND"), 0);
  EXPECT_EQ(model()->GetDistrictById(0)->CountIndustrialUnits(), 1);
  // An industrial piece on district 0 costs 1000 against 500 for a residential one, yet it also
  // uses a single unit, so the allowance drops from 1 to 0.
  EXPECT_EQ(money(0), 10000 - 1000);
  EXPECT_EQ(player(0)->GetData()->trade_unit_value(), 0);
}

TEST_F(ActionTest, RailroadDieWithoutRailroadPiecesShowsFeedback) {
  NewGame(2, 10000);
  Give(0, 0);
  while (Building* piece = model()->GetFreeBuilding(kRailRoad)) piece->SetBuilt(true);
  StartAtTurnEnd(0);
  SeedTimedDraw(0, 167);  // -1: a railroad
  ASSERT_TRUE(RunState(kBuildState));
  // With no free railroad piece the state must stop at the feedback. Asking for a district first
  // would leave the player with a choice that cannot be carried out.
  EXPECT_EQ(CountHistory("FEEDBACK_COMMAND"), 1);
  EXPECT_FALSE(Asked("DISTRICT_CHOICE_COMMAND"));
}

TEST_F(ActionTest, RailroadIsBuiltEvenWithNoResidentialOrIndustrialPieceLeft) {
  NewGame(2, 10000);
  Give(0, 0);
  // Uses up the residential and industrial types by walking their numeric range, so it depends on
  // those constants being consecutive. Railroad pieces stay free, as the built count of 1 at the
  // end shows.
  for (int type = kResidential; type <= kIndustrialTour; ++type) {
    while (Building* piece = model()->GetFreeBuilding(type)) piece->SetBuilt(true);
  }
  StartAtTurnEnd(0);
  SeedTimedDraw(0, 167);
  // District 12 was not given to player 0, so a railroad does not require owning the district it
  // is laid on.
  policy_->QueueDistrictChoice({12});
  ASSERT_TRUE(RunState(kBuildState));
  EXPECT_EQ(CountHistory("FEEDBACK_COMMAND"), 0);
  EXPECT_TRUE(model()->GetDistrictById(12)->HasRailroad());
  EXPECT_EQ(model()->GetBuiltCount(kRailRoad), 1);
  EXPECT_EQ(player(0)->GetData()->trade_unit_value(), 0);
  // The throw still counts as this turn's die even though it gave a railroad and no units, so the
  // player cannot throw again for a better result.
  EXPECT_TRUE(player(0)->GetData()->trade_united());
}

TEST_F(ActionTest, BuildingChoiceConfirmedEmptyOrAbandoned) {
  for (bool confirm : {true, false}) {
    NewGame(2, 10000);
    Give(0, 0);
    player(0)->GetData()->set_trade_united(true);
    player(0)->GetData()->set_trade_unit_value(2);
    StartAtTurnEnd(0);
    policy_->QueueDistrictChoice({0});
    // When confirm is false the command is left without any answer, which stands for a player who
    // walks away. When true, the choice is ended properly but with no piece placed.
    policy_->Queue([confirm](BuildingChoiceCommand& c) {
      if (confirm) c.EndChoice();
    });
    ASSERT_TRUE(RunState(kBuildState));
    EXPECT_EQ(money(0), 10000);
    // The two endings cost the same but differ in the history: an empty confirmation still runs
    // its payment, with an amount of 0, while an abandoned choice runs none.
    EXPECT_EQ(CountHistory("PAY_COMMAND:0|-1|0"), confirm ? 1 : 0);
    EXPECT_EQ(CountHistory("ADD_BUILDING_COMMAND"), 0);
  }
}

TEST_F(ActionTest, SpecialBuildingOnACompleteGroup) {
  NewGame(2, 10000);
  // Districts 0 and 1 make up a whole group, which the skyscraper needs. The cost of 2000 is paid
  // once, for the piece on district 1.
  Give(0, 0);
  Give(0, 1);
  StartAtTurnEnd(0);
  policy_->QueueDistrictChoice({1});
  QueuePlace(kSkyscraper);
  ASSERT_TRUE(RunState(kBuildSpecialState));
  EXPECT_TRUE(model()->GetDistrictById(1)->HasBuildingType(kSkyscraper));
  EXPECT_EQ(money(0), 10000 - 2000);
  // The skyscraper doubles the rents of the group.
  EXPECT_EQ(model()->GetDistrictById(0)->GetRent(true, true), 40);
  EXPECT_EQ(BrokenRules(*model()), "");
}

TEST_F(ActionTest, RemoveHazardPaysByItsFactor) {
  NewGame(2, 10000);
  Give(0, 2);
  // The piece itself is kept, not just its district, so that the test can check both sides of a
  // removal: the district no longer has a hazard, and the piece is free to be built again.
  Building* dump = Build(2, kRubbishDump);
  ASSERT_NE(dump, nullptr);
  policy_->QueueDistrictChoice({2});
  StartAtTurnEnd(0);
  ASSERT_TRUE(RunState(kRemoveHazardState));
  EXPECT_FALSE(model()->GetDistrictById(2)->HasHazard());
  EXPECT_FALSE(dump->IsBuilt());
  EXPECT_EQ(money(0), 10000 - 1000);
  EXPECT_EQ(BrokenRules(*model()), "");
}

// --- Mortgages and deals --------------------------------------------------------

TEST_F(ActionTest, MortgageTwoDistrictsInListOrderAndRepay) {
  NewGame(2, 10000);
  Give(0, 2);
  Give(0, 0);
  model()->GetDistrictById(0)->GetData()->set_mortgage_value(20);  // to be repaid
  // One command serves both directions, and the state of the district decides which: district 2 is
  // unmortgaged and brings in 60, district 0 is mortgaged and costs 20 to lift. The balance ends
  // at 10040.
  policy_->QueueDistrictChoice({2, 0});
  StartAtTurnEnd(0);
  ASSERT_TRUE(RunState(kMortgageState));
  EXPECT_EQ(model()->GetDistrictById(2)->GetMortgageValue(), 60);
  EXPECT_FALSE(model()->GetDistrictById(0)->IsMortgaged());
  EXPECT_EQ(money(0), 10000 + 60 - 20);
  std::vector<std::string> steps;
  for (const auto& line : controller_->GetHistory()) {
    // The rfind call with position 0 tests for a prefix. Other commands are dropped so that the
    // comparison below fixes just the order of mortgages and payments.
    if (line.rfind("MORTGAGE", 0) == 0 || line.rfind("PAY", 0) == 0) steps.push_back(line);
  }
  // Each district is finished before the next begins, its mortgage followed by its own payment.
  // Paying for both at the end would give the same balance but fail here.
  EXPECT_EQ(steps, (std::vector<std::string>{"MORTGAGE_COMMAND:2", "PAY_COMMAND:-1|0|60",
                                             "MORTGAGE_COMMAND:0", "PAY_COMMAND:0|-1|20"}));
}

TEST_F(ActionTest, ADebtorCannotRepayAMortgage) {
  NewGame(2, 10000);
  Give(0, 0);
  Give(0, 2);
  model()->GetDistrictById(0)->GetData()->set_mortgage_value(20);
  player(0)->SetMoney(-50);
  player(0)->GetData()->set_creditor_claim(50);
  policy_->QueueAction(kActionMortgage);
  // Both districts are chosen, but lifting a mortgage would cost a debtor money he does not have.
  // District 0 is therefore skipped, and district 2 brings 60, which turns -50 into 10 and clears
  // the claim of 50.
  policy_->QueueDistrictChoice({0, 2});  // lift one mortgage, take another
  StartAtTurnEnd(0);
  ASSERT_TRUE(RunState(kNegativeBalanceState));
  EXPECT_TRUE(model()->GetDistrictById(0)->IsMortgaged());
  EXPECT_TRUE(model()->GetDistrictById(2)->IsMortgaged());
  EXPECT_EQ(CountHistory("MORTGAGE_COMMAND"), 1);
  EXPECT_EQ(money(0), -50 + 60);
  EXPECT_EQ(player(0)->GetData()->creditor_claim(), 0);
}

// Money the debtor received after the debt arose (here a rent paid to him)
// is in his balance already: it is handed to the creditor before he is
// asked to raise the rest, and read from the model, not from a copy.
TEST_F(ActionTest, NegativeBalanceHandsOverWhatTheDebtorReceivedInBetween) {
  NewGame(3, 10000);
  Give(1, 5);
  Build(5, kResidential);
  Build(5, kResidential);  // mortgage value 1000
  player(1)->SetMoney(-200);  // owes 700, received 500 since
  player(1)->GetData()->set_creditor_id(2);
  // The sum already received is the claim plus the balance: 700 - 200 = 500. After that is handed
  // over the claim is 200, the mortgage raises the balance from -200 to 800, and the last 200
  // follow.
  player(1)->GetData()->set_creditor_claim(700);
  policy_->QueueAction(kActionMortgage);
  policy_->QueueDistrictChoice({5});
  StartAtTurnEnd(1);
  ASSERT_TRUE(RunState(kNegativeBalanceState));
  const auto& history = controller_->GetHistory();
  const auto first_pay = std::find(history.begin(), history.end(), "PAY_COMMAND:1|2|500");
  const auto mortgage = std::find(history.begin(), history.end(), "MORTGAGE_COMMAND:5");
  // Compares positions in the history. If the payment of 500 were missing, find would return end()
  // and the check would fail, so it proves presence as well as order.
  EXPECT_LT(first_pay, mortgage);
  EXPECT_EQ(CountHistory("PAY_COMMAND:1|2|200"), 1);
  EXPECT_EQ(money(1), 800);
  EXPECT_EQ(money(2), 10700);
  EXPECT_EQ(player(1)->GetData()->creditor_claim(), 0);
}

// A debt that comes up while another player is current (a card makes the
// next player pay) is settled by its debtor, made current for it, before
// the turn goes on; the game then returns to the player whose turn it is.
TEST_F(ActionTest, ADebtOfAnotherPlayerIsSettledBeforeTheTurnGoesOn) {
  NewGame(3, 10000);
  player(1)->SetMoney(400);  // the next player: owes 600 of the 1000
  Give(1, 9);
  Build(9, kResidential);  // mortgage value 700
  policy_->QueueAction(kActionMortgage);
  policy_->QueueDistrictChoice({9});
  StartAtTurnEnd(0);
  ASSERT_TRUE(RunState(kEasyMoneyState));
  ASSERT_TRUE(RunTurn());
  const auto& history = controller_->GetHistory();
  // The first payment gives player 0 the 400 that player 1 has, leaving a balance of -600. The
  // mortgage brings 700, and the second payment passes on the missing 600. The selection and the
  // current player must both be put back before the checkpoint, or the turn would go on for the
  // wrong player.
  const std::vector<std::string> expected = {
      "PAY_COMMAND:1|0|1000",           "SET_CURRENT_PLAYER_COMMAND:1",
      "SET_SELECTED_DISTRICT_COMMAND: 9 ", "MORTGAGE_COMMAND:9",
      "PAY_COMMAND:-1|1|700",           "PAY_COMMAND:1|0|600",
      "SET_SELECTED_DISTRICT_COMMAND:",  // the selection as it was
      "SET_CURRENT_PLAYER_COMMAND:0",   "CHECKPOINT_COMMAND"};
  // Keeps the range below inside the history, since begin() + expected.size() must not pass its
  // end. Only the opening commands are compared; what the turn does later is left free.
  ASSERT_GE(history.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(history.begin(), history.begin() + expected.size()), expected);
  EXPECT_EQ(money(0), 10000 + 1000);
  EXPECT_EQ(money(1), 400 - 1000 + 700);
  EXPECT_EQ(player(1)->GetData()->creditor_claim(), 0);
}

TEST_F(ActionTest, ConcludedDealIsCarriedOutItemByItem) {
  NewGame(2, 10000);
  Give(1, 7);
  GiveCard(0, kCardTaxDodge);
  policy_->Queue([](DealCommand& c) {
    c.SetPartner(c.GetModel()->GetPlayer(1));
    TransactionCart& cart = c.GetModel()->GetTransactionCart();
    cart.AddMoneyDealItem(1500, 0, 1);
    // The cart takes the card's own id, not its type, so the card has to be looked up first. Giver
    // and receiver follow as for the other items.
    cart.AddCardDealItem(c.GetModel()->FindCardOfType(kCardTaxDodge, 0)->GetId(), 0, 1);
    cart.AddDistrictDealItem(7, 1, 0);
    c.ConcludeDeal();
  });
  StartAtTurnEnd(0);
  ASSERT_TRUE(RunState(kDealState));
  EXPECT_EQ(money(0), 10000 - 1500);
  EXPECT_EQ(money(1), 10000 + 1500);
  EXPECT_EQ(model()->GetDistrictById(7)->GetOwner(), player(0));
  EXPECT_NE(player(1)->FindCard(kCardTaxDodge), nullptr);
  // The cart belongs to the model and outlives the deal, so items left in it would still be there
  // for the next one.
  EXPECT_TRUE(model()->GetTransactionCart().Empty());
  EXPECT_EQ(BrokenRules(*model()), "");
}

// --- Interventions --------------------------------------------------------------

TEST_F(ActionTest, InterventionWithoutRequestGoesStraightBack) {
  NewGame(3, 10000);
  StartAtTurnEnd(0);
  ASSERT_TRUE(RunState(kPlayerInterventionState));
  // The two counts together say that there was a single change of current player and that it named
  // player 0. No other player was made current in between.
  EXPECT_EQ(CountHistory("SET_CURRENT_PLAYER_COMMAND:0"), 1);
  EXPECT_EQ(CountHistory("SET_CURRENT_PLAYER_COMMAND"), 1);
  EXPECT_EQ(CountQuestions("DEFAULT_CHOICE_COMMAND"), 1);  // the turn's own, afterwards
}

TEST_F(ActionTest, InterventionsAreServedNewestFirstThenTheTurnReturns) {
  NewGame(3, 10000);
  Give(2, 4);
  StartAtTurnEnd(0);
  // Player 1 asks first and player 2 second, so newest first means player 2 is served before
  // player 1.
  model()->GetRequestManager()->ToggleRequest(1);
  model()->GetRequestManager()->ToggleRequest(2);
  std::vector<int> asked;
  // Builds an answer that also notes who was current when asked. The list is held by reference and
  // the answer bit by value, because the bit belongs to this call and would be gone by the time
  // the policy runs the inner function.
  auto answer = [&asked](uint32_t bit) {
    return [&asked, bit](DefaultChoiceCommand& c) {
      asked.push_back(c.GetModel()->GetCurrentPlayerId());
      c.SetResult(static_cast<int>(bit));
    };
  };
  policy_->Queue(answer(kActionMortgage));  // player 2 mortgages district 4
  policy_->QueueDistrictChoice({4});
  policy_->Queue(answer(kActionEndIntervention));
  policy_->Queue(answer(kActionEndIntervention));  // player 1
  ASSERT_TRUE(RunState(kPlayerInterventionState));
  // Player 2 is asked again after his mortgage, since an intervention lasts until he ends it.
  // Player 1 ends his at the first question.
  EXPECT_EQ(asked, (std::vector<int>{2, 2, 1}));
  EXPECT_TRUE(model()->GetDistrictById(4)->IsMortgaged());
  // Something must follow the return to player 0: if the change of player were the last command,
  // the interrupted turn would not have resumed.
  EXPECT_EQ(controller_->GetHistory().back().rfind("SET_CURRENT_PLAYER_COMMAND", 0), std::string::npos);
  EXPECT_EQ(CountHistory("SET_CURRENT_PLAYER_COMMAND:0"), 1);
}

// --- Auctions ---------------------------------------------------------------------

TEST_F(ActionTest, AuctionWinnerMustBeAPlayerStillInTheGame) {
  NewGame(3, 10000);
  SetPosition(0, 11);
  // The policy names player 2 as the winner with 900, but he is out of the game. The result is
  // treated as no sale: no owner, no payment, and the auction district set back to -1.
  player(2)->GetData()->set_active(false);
  model()->SetAuctionDistrict(5);
  policy_->QueueAuction(2, 900);
  StartAtTurnEnd(0);
  ASSERT_TRUE(RunState(kAuctionState));
  EXPECT_EQ(model()->GetDistrictById(5)->GetOwner(), nullptr);
  EXPECT_EQ(model()->GetAuctionDistrict(), -1);
  EXPECT_EQ(money(2), 10000);
}

}  // namespace
