// Landing on every kind of space: districts (buy, auction, rent, deal,
// dodge), Go, jail, free parking, industry tax, go to jail, planning
// permission, chance and auction spaces, and taxi rides.
#include "game/rules/landing_states.h"

#include "states_fixture.h"

namespace {

// A test places player 0 with At, adds owners, pieces, cards and queued answers, then starts the
// turn end and runs the state of the space. At begins a new game, so a test with two halves calls
// it again and must repeat its setup.
class LandingTest : public StatesTest {
 protected:
  // Player 0 stands on `position` in a two-player game, its turn about to
  // end, with the given money.
  void At(int position, int32_t cash = 10000) {
    NewGame(2, cash);
    SetPosition(0, position);
  }
};

TEST_F(LandingTest, RentOnAnotherPlayersDistrict) {
  // District 5 (position 11) with two residential units: rent 1000.
  struct Case {
    const char* name;
    int owner;
    bool mortgaged;
    int answer;  // rent question answer, -1 when none is asked
    bool dodge_card;
    int32_t paid;
  };
  // The last row answers with a card the player does not hold. That must fall back to paying the
  // full 1000, not let him off. On a mortgaged district no question comes up at all, just
  // feedback.
  const Case cases[] = {
      {"own district", 0, false, -1, false, 0},
      {"mortgaged", 1, true, -1, false, 0},
      {"pay", 1, false, kRentPay, false, 1000},
      {"dodge card", 1, false, kRentDodgeCard, true, 0},
      {"dodge not held pays", 1, false, kRentDodgeCard, false, 1000},
  };
  for (const Case& c : cases) {
    At(11);
    Give(c.owner, 5);
    Build(5, kResidential);
    Build(5, kResidential);
    if (c.mortgaged) model()->GetDistrictById(5)->GetData()->set_mortgage_value(900);
    if (c.dodge_card) GiveCard(0, kCardRentDodge);
    if (c.answer >= 0) policy_->QueueRentChoice(c.answer);
    StartAtTurnEnd(0);
    ASSERT_TRUE(RunState(kOnDistrictState)) << c.name;
    EXPECT_EQ(money(0), 10000 - c.paid) << c.name;
    EXPECT_EQ(money(1), 10000 + (c.owner == 1 ? c.paid : 0)) << c.name;
    EXPECT_EQ(Asked("RENT_CHOICE_COMMAND"), c.answer >= 0) << c.name;
    EXPECT_EQ(CountHistory("FEEDBACK_COMMAND"), c.mortgaged ? 1 : 0) << c.name;
    // Holds for each row: the card was either never handed out or has been used up and released. A
    // holder of 0 would mean the rent was dodged for free.
    EXPECT_EQ(model()->GetCardById(kCardRentDodge)->GetHolder(), -1) << c.name;
    EXPECT_EQ(BrokenRules(*model()), "") << c.name;
  }
}

TEST_F(LandingTest, RentSettledByADealOrAskedAgain) {
  for (bool concluded : {true, false}) {
    At(11);
    Give(1, 5);
    policy_->QueueRentChoice(kRentDeal);
    policy_->Queue([concluded](DealCommand& c) {
      if (concluded) {
        c.SetPartner(c.GetModel()->GetPlayer(1));
        c.GetModel()->GetTransactionCart().AddMoneyDealItem(30, 0, 1);
        c.ConcludeDeal();
      } else {
        // Calling the deal off must not cancel the rent. The question returns, nothing more is
        // queued for it, and the default answer pays the 100 for a district without pieces.
        c.CancelDeal();
      }
    });
    StartAtTurnEnd(0);
    ASSERT_TRUE(RunState(kOnDistrictState));
    // Concluded: the deal's 30 instead of the rent of 100; refused: the
    // question comes again and the default pays the rent.
    const int32_t paid = concluded ? 30 : 100;
    EXPECT_EQ(money(0), 10000 - paid) << concluded;
    EXPECT_EQ(money(1), 10000 + paid) << concluded;
    // The rent must be cleared in both endings. If a concluded deal left it standing, the player
    // would owe it on top of the 30.
    EXPECT_EQ(model()->GetRentDue(), 0);
  }
}

TEST_F(LandingTest, UnownedDistrictBoughtOrAuctioned) {
  At(11);
  policy_->QueueBuyChoice(kBuyDistrict);
  StartAtTurnEnd(0);
  ASSERT_TRUE(RunState(kOnDistrictState));
  EXPECT_EQ(model()->GetDistrictById(5)->GetOwner(), player(0));
  EXPECT_EQ(money(0), 10000 - 1400);

  At(11);
  // Sending the district to auction opens it to the other player, who wins at 650, well under the
  // price of 1400. Player 0, who landed there, neither pays nor receives anything.
  policy_->QueueBuyChoice(kBuySendToAuction);
  policy_->QueueAuction(1, 650);
  StartAtTurnEnd(0);
  ASSERT_TRUE(RunState(kOnDistrictState));
  EXPECT_EQ(model()->GetDistrictById(5)->GetOwner(), player(1));
  EXPECT_EQ(money(1), 10000 - 650);
  EXPECT_EQ(money(0), 10000);
  // After a sale the auction district keeps its number; after a failed auction it is -1, as the
  // next test shows. That value tells the two results apart.
  EXPECT_EQ(model()->GetAuctionDistrict(), 5);
}

TEST_F(LandingTest, AnAuctionWithoutSaleAsksAgainThenLeavesTheDistrict) {
  At(11);
  // Two full rounds are queued. The second failed auction must end the landing, so that a district
  // nobody wants cannot keep the player in a loop of questions.
  policy_->QueueBuyChoice(kBuySendToAuction);
  policy_->QueueAuctionNoSale();
  policy_->QueueBuyChoice(kBuySendToAuction);
  policy_->QueueAuctionNoSale();
  StartAtTurnEnd(0);
  ASSERT_TRUE(RunState(kOnDistrictState));
  int buy_questions = 0;
  for (const auto& q : policy_->GetQuestions()) buy_questions += q == "BUY_CHOICE_COMMAND";
  EXPECT_EQ(buy_questions, 2);
  EXPECT_EQ(model()->GetDistrictById(5)->GetOwner(), nullptr);
  EXPECT_EQ(model()->GetAuctionDistrict(), -1);
  // An empty queue proves that both rounds were really played and not cut short after the first.
  EXPECT_EQ(policy_->CountQueued(), 0);
}

TEST_F(LandingTest, FreeParkingTakesTheRentDodgeCardFromItsHolder) {
  At(20);
  GiveCard(1, kCardRentDodge);
  StartAtTurnEnd(0);
  ASSERT_TRUE(RunState(kOnFreeParkingState));
  // Who holds a card is recorded on the card and is also visible through each player, so all three
  // views are checked to agree after the move.
  EXPECT_EQ(model()->GetCardById(kCardRentDodge)->GetHolder(), 0);
  EXPECT_NE(player(0)->FindCard(kCardRentDodge), nullptr);
  EXPECT_EQ(player(1)->FindCard(kCardRentDodge), nullptr);
  EXPECT_EQ(BrokenRules(*model()), "");
}

TEST_F(LandingTest, IndustryTaxOnlyWithIndustrialPieces) {
  struct Case {
    bool industrial;
    bool holds_card;
    int32_t paid;
    bool card_offered;
  };
  const Case cases[] = {
      {false, false, 0, false},
      {true, false, 2000, false},
      {true, true, 0, true},
      // No tax to dodge: the card is not offered and stays in hand.
      {false, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.industrial) + " " + std::to_string(c.holds_card));
    At(4);
    Give(0, 2);
    if (c.industrial) Build(2, kIndustrial);
    if (c.holds_card) GiveCard(0, kCardTaxDodge);
    // As a computer answers: the card whenever it is offered.
    int offered = -1;
    // Answers by what is offered and keeps the offered bits for the check below. The question
    // comes even when no tax is due, and then it contains just the pay option.
    policy_->Queue([&offered](IndustryTaxCommand& command) {
      offered = command.GetOffered();
      command.SetResult(command.IsOffered(kTaxDodgeCard) ? kTaxDodgeCard : kTaxPay);
    });
    StartAtTurnEnd(0);
    ASSERT_TRUE(RunState(kOnIndustryTaxState));
    EXPECT_EQ(offered, c.card_offered ? kTaxPay | kTaxDodgeCard : kTaxPay);
    EXPECT_EQ(money(0), 10000 - c.paid);
    // The card leaves the hand only when it was offered, since this policy then uses it. In the
    // last row it is held but there is no tax, so it must still be there.
    EXPECT_EQ(player(0)->FindCard(kCardTaxDodge) != nullptr, c.holds_card && !c.card_offered);
  }
}

TEST_F(LandingTest, GoToJailWithoutWageOrEscapeByTaxi) {
  At(30);
  StartAtTurnEnd(0);
  ASSERT_TRUE(RunState(kGoToJailState));
  EXPECT_TRUE(player(0)->GetData()->in_jail());
  EXPECT_EQ(Position(0), 10);
  // Jail is at 10 and the player comes from 30, but he is moved there directly, so no wage for
  // passing Go is added.
  EXPECT_EQ(money(0), 10000);

  At(30);
  GiveCard(0, kCardTaxi);
  policy_->QueueTaxi(true);
  policy_->QueueSpaceChoice(31);
  StartAtTurnEnd(0);
  ASSERT_TRUE(RunState(kGoToJailState));
  EXPECT_FALSE(player(0)->GetData()->in_jail());
  // The ride is checked by the chosen space, 31, which replaces the arrest: the jail flag must be
  // off although the player stood on the go-to-jail space.
  EXPECT_EQ(model()->GetSelectedSpaces(), std::vector<int>{31});
  EXPECT_EQ(player(0)->FindCard(kCardTaxi), nullptr);  // the ride was paid with it
}

TEST_F(LandingTest, ATaxiAnswerWithoutACardIsNoRide) {
  At(30);
  policy_->QueueTaxi(true);
  StartAtTurnEnd(0);
  ASSERT_TRUE(RunState(kGoToJailState));
  EXPECT_TRUE(player(0)->GetData()->in_jail());
  EXPECT_FALSE(Asked("DISTRICT_CHOICE_COMMAND"));  // no space was offered
}

TEST_F(LandingTest, TaxiRideBackwardAcrossGoPaysTheBackwardWage) {
  struct Case {
    int from;
    int to;
    int32_t wage;
  };
  // From 0 or 1 to 39 the ride crosses Go backward and earns 2000. From 37 to 39 it goes forward
  // without reaching Go and earns nothing.
  for (const Case& c : {Case{0, 39, 2000}, Case{37, 39, 0}, Case{1, 39, 2000}}) {
    At(c.from);
    Give(0, 21);  // position 39
    // The player also owns the district he starts from, here and for position 1, so that the
    // starting space cannot add a purchase or a rent to the wage being measured.
    if (c.from == 37) Give(0, 20);
    if (c.from == 1) Give(0, 0);
    GiveCard(0, kCardTaxi);
    policy_->QueueAction(kActionTaxi);
    policy_->QueueSpaceChoice(c.to);
    StartAtTurnEnd(0);
    ASSERT_TRUE(RunTurn());
    EXPECT_EQ(Position(0), c.to) << c.from;
    EXPECT_EQ(money(0), 10000 + c.wage) << c.from;
    // A holder of -1 means the card went back after the ride, and the counter below must have
    // recorded that single use.
    EXPECT_EQ(model()->GetCardById(model()->FindCardOfType(kCardTaxi, 0)->GetId())->GetHolder(), -1);
    EXPECT_EQ(player(0)->GetData()->volatile_stats().taxi_used_count(), 1u);
  }
}

TEST_F(LandingTest, PlanningPermissionPlacesAPieceAfterRemovingOwnHazard) {
  At(5);  // park or rubbish dump
  policy_->QueueDistrictChoice({2});
  QueuePlace(kPark);
  StartAtTurnEnd(0);
  ASSERT_TRUE(RunState(kOnPlanningPermissionState));
  EXPECT_TRUE(model()->GetDistrictById(2)->HasBuildingType(kPark));
  EXPECT_EQ(BrokenRules(*model()), "");

  At(5);
  // A hazard on the player's own district stands in the way of the park. It has to be removed and
  // paid for first, after which the same choice of district receives the new piece.
  Give(0, 3);
  Building* hazard = Build(3, kPrison);
  ASSERT_NE(hazard, nullptr);
  policy_->QueueDistrictChoice({3});
  QueuePlace(kPark);
  StartAtTurnEnd(0);
  ASSERT_TRUE(RunState(kOnPlanningPermissionState));
  const District* d = model()->GetDistrictById(3);
  EXPECT_FALSE(d->HasHazard());
  EXPECT_TRUE(d->HasBuildingType(kPark));
  EXPECT_FALSE(hazard->IsBuilt());
  EXPECT_EQ(money(0), 10000 - 2000);  // a prison costs 4 x 500 to remove
  EXPECT_EQ(BrokenRules(*model()), "");
}

// Removing the hazard costs more than the player has: he settles the debt
// by mortgaging another district first, and the piece is still taken off
// and placed on the district he chose, not on the one he mortgaged.
TEST_F(LandingTest, ADebtSettledMidwayLeavesTheChosenDistrictChosen) {
  At(5, 1000);
  Give(0, 3);
  Give(0, 5);
  Build(5, kResidential);
  Build(5, kResidential);  // mortgage value 1000
  ASSERT_NE(Build(3, kPrison), nullptr);
  // The answers interleave on purpose: choose district 3, go into debt, pick mortgage, choose
  // district 5, and only then place the park. The second choice overwrites the selection, so the
  // first must be restored before the placement.
  policy_->QueueDistrictChoice({3});
  policy_->QueueAction(kActionMortgage);
  policy_->QueueDistrictChoice({5});
  QueuePlace(kPark);
  StartAtTurnEnd(0);
  ASSERT_TRUE(RunState(kOnPlanningPermissionState));
  const District* chosen = model()->GetDistrictById(3);
  const District* mortgaged = model()->GetDistrictById(5);
  EXPECT_FALSE(chosen->HasHazard());
  EXPECT_TRUE(chosen->HasBuildingType(kPark));
  EXPECT_TRUE(mortgaged->IsMortgaged());
  EXPECT_EQ(mortgaged->CountResidentialUnits(), 2);
  // Removing the prison takes 1000 down to -1000, and the mortgage of 1000 brings it to exactly 0,
  // which is enough to settle the debt.
  EXPECT_EQ(money(0), 1000 - 2000 + 1000);
  EXPECT_EQ(player(0)->GetData()->creditor_claim(), 0);
  EXPECT_EQ(BrokenRules(*model()), "");
}

TEST_F(LandingTest, PlanningPermissionAbandonedTwiceEnds) {
  At(5);
  // An abandoned placement leads back to choosing a district, but only once. After the second one
  // the state ends with nothing built and the cart empty.
  policy_->QueueDistrictChoice({2});
  QueueAbandon();
  policy_->QueueDistrictChoice({4});
  QueueAbandon();
  StartAtTurnEnd(0);
  ASSERT_TRUE(RunState(kOnPlanningPermissionState, 20));
  int building_questions = 0;
  for (const auto& q : policy_->GetQuestions()) building_questions += q == "BUILDING_CHOICE_COMMAND";
  EXPECT_EQ(building_questions, 2);
  EXPECT_FALSE(model()->GetDistrictById(2)->HasBonus());
  EXPECT_TRUE(model()->GetTransactionCart().Empty());
}

TEST_F(LandingTest, PlanningPermissionWithNothingToPlaceShowsFeedback) {
  At(5);
  // Every park and rubbish dump built already.
  for (int i = 0; i < 3; ++i) {
    // Marking a piece as built takes it out of the free ones, so each pass gets a different piece
    // and three passes exhaust both kinds.
    model()->GetFreeBuilding(kPark)->SetBuilt(true);
    model()->GetFreeBuilding(kRubbishDump)->SetBuilt(true);
  }
  StartAtTurnEnd(0);
  ASSERT_TRUE(RunState(kOnPlanningPermissionState));
  EXPECT_EQ(CountHistory("FEEDBACK_COMMAND"), 1);
  EXPECT_FALSE(Asked("DISTRICT_CHOICE_COMMAND"));
}

TEST_F(LandingTest, ChanceSpaceDrawsAndCarriesOutTheCard) {
  At(7);
  ArrangeNextCard(kCardTaxi);
  StartAtTurnEnd(0);
  ASSERT_TRUE(RunState(kOnChanceState));
  EXPECT_NE(player(0)->FindCard(kCardTaxi), nullptr);
  // The chance state does not handle the card itself but passes on to a state for that card, so
  // its creation is checked as well as the result.
  EXPECT_TRUE(Created("TaxiCardState"));
}

TEST_F(LandingTest, AuctionSpaceSellsAChosenDistrictOrShowsThereIsNone) {
  At(12);
  policy_->QueueDistrictChoice({9});
  policy_->QueueAuction(1, 1200);
  StartAtTurnEnd(0);
  ASSERT_TRUE(RunState(kOnAuctionState));
  EXPECT_EQ(model()->GetDistrictById(9)->GetOwner(), player(1));
  EXPECT_EQ(money(1), 10000 - 1200);

  At(12);
  // The districts are shared out by even and odd id, which leaves none without an owner. The state
  // must then show feedback and not ask for a choice from an empty list.
  for (int id = 0; id < kDistrictCount; ++id) Give(id % 2, id);
  StartAtTurnEnd(0);
  ASSERT_TRUE(RunState(kOnAuctionState));
  EXPECT_EQ(CountHistory("FEEDBACK_COMMAND"), 1);
  EXPECT_FALSE(Asked("DISTRICT_CHOICE_COMMAND"));
}

TEST_F(LandingTest, LandingOnJailIsAVisit) {
  At(10);
  StartAtTurnEnd(0);
  ASSERT_TRUE(RunState(kOnJailState));
  // A prisoner also stands on position 10, so the position cannot tell him from a visitor. The
  // jail flag makes the difference and must stay off here.
  EXPECT_FALSE(player(0)->GetData()->in_jail());
  EXPECT_EQ(money(0), 10000);
}

}  // namespace
