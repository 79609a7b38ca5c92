// Every chance card: kept cards, moves, money, districts, bonuses and
// hazards, and how a card's district choice copes with a taxi or with no
// answer.
#include "game/rules/card_states.h"

#include "states_fixture.h"

namespace {

// Each test sets up a fresh game with SetUpAt, adds owners, pieces and queued answers, and then
// calls Draw, which stacks the wanted card and runs the chance state. SetUpAt starts a new game,
// so anything arranged before it belongs to the previous round.
class CardTest : public StatesTest {
 protected:
  // Player 0 of two (or three) at `position`, its turn about to end, draws
  // a card of the type.
  void SetUpAt(int position, int players = 2, int32_t cash = 10000) {
    NewGame(players, cash);
    SetPosition(0, position);
  }
  bool Draw(int type) {
    ArrangeNextCard(type);
    // A test that has to seed a random draw starts the turn end itself beforehand, as the budget
    // day test does. The check keeps that prepared state machine instead of starting a second one.
    if (!controller_->GetStateMachine()) StartAtTurnEnd(0);
    return RunState(kOnChanceState);
  }
};

TEST_F(CardTest, KeptCardsGoToThePlayer) {
  for (int type : {kCardTaxi, kCardTaxDodge, kCardGetOutOfJail}) {
    SetUpAt(7);
    ASSERT_TRUE(Draw(type));
    EXPECT_NE(player(0)->FindCard(type), nullptr) << type;
    EXPECT_EQ(BrokenRules(*model()), "");
  }
}

TEST_F(CardTest, MoveCards) {
  struct Case {
    const char* name;
    int type;
    int from;
    int to;
    int32_t money_change;
    const char* lands_in;  // a space state that must have run
  };
  // Positions wrap at 40: three back from 1 is 38. Moving forward from 36 to 24 passes Go and
  // earns 2000, whereas stepping back across it from 1 earns nothing. Congestion charges its 500
  // before or after the move without affecting where the player ends.
  const Case cases[] = {
      {"go from 30", 11, 30, 0, 2000, "OnGoState"},
      {"diamond hills from 12", 10, 12, 39, 0, "OnDistrictState"},
      {"middleton from 36, by Go", 9, 36, 24, 2000, "OnDistrictState"},
      {"congestion", 17, 7, 20, -500, "OnFreeParkingState"},
      {"back three from 1", 13, 1, 38, 0, "OnIndustryTaxState"},
  };
  for (const Case& c : cases) {
    SetUpAt(c.from);
    // Player 0 owns these districts so that ending on a district brings neither a purchase nor
    // rent. The balance then shows nothing but the wage or the card's own charge.
    Give(0, 21);
    Give(0, 13);
    ASSERT_TRUE(Draw(c.type)) << c.name;
    EXPECT_EQ(Position(0), c.to) << c.name;
    EXPECT_EQ(money(0), 10000 + c.money_change) << c.name;
    EXPECT_TRUE(Created(c.lands_in)) << c.name;
  }
}

TEST_F(CardTest, GoToJailCard) {
  SetUpAt(36);
  ASSERT_TRUE(Draw(12));
  EXPECT_TRUE(player(0)->GetData()->in_jail());
  EXPECT_EQ(Position(0), 10);
  EXPECT_EQ(money(0), 10000);  // past Go, but no wage on the way to jail
}

TEST_F(CardTest, MoneyCards) {
  // Graffiti: 50 per owned district, feedback without one.
  SetUpAt(7);
  // Four districts at 50 each make the 200 checked below.
  for (int id : {0, 1, 2, 3}) Give(0, id);
  ASSERT_TRUE(Draw(15));
  EXPECT_EQ(money(0), 10000 - 200);
  SetUpAt(7);
  ASSERT_TRUE(Draw(15));
  EXPECT_EQ(money(0), 10000);
  EXPECT_EQ(CountHistory("FEEDBACK_COMMAND"), 1);

  // Toxic waste: 1000 per sewage plant on own districts, else jail.
  SetUpAt(7);
  Give(0, 11);
  Give(0, 14);
  // The piece must really be there: without a sewage plant on his districts the player would be
  // sent to jail, and the test would check the wrong branch.
  ASSERT_NE(Build(11, kSewagePlant), nullptr);
  ASSERT_NE(Build(14, kSewagePlant), nullptr);
  ASSERT_TRUE(Draw(16));
  EXPECT_EQ(money(0), 10000 - 2000);
  EXPECT_FALSE(player(0)->GetData()->in_jail());
  SetUpAt(7);
  ASSERT_TRUE(Draw(16));
  EXPECT_EQ(money(0), 10000);
  EXPECT_TRUE(player(0)->GetData()->in_jail());

  // Easy money: the next active player pays 1000.
  SetUpAt(7, 3);
  // Player 1 is next in order but out of the game, so he must be passed over and player 2 pays the
  // 1000 instead.
  player(1)->GetData()->set_active(false);
  ASSERT_TRUE(Draw(20));
  EXPECT_EQ(money(0), 11000);
  EXPECT_EQ(money(1), 10000);
  EXPECT_EQ(money(2), 9000);
}

TEST_F(CardTest, BudgetDayByOutcome) {
  struct Case {
    int low, high;  // the draw
    int outcome;
    int32_t change0, change1;
  };
  // The four ranges cover 0 to 999 without gaps. Outcomes -1 and 1 bring player 0 2000 from the
  // bank, 2 costs him 2000, and 3 makes player 1 pay him 2000.
  for (const Case& c : {Case{0, 167, -1, 2000, 0}, Case{168, 367, 1, 2000, 0},
                        Case{368, 734, 2, -2000, 0}, Case{735, 999, 3, 2000, -2000}}) {
    SetUpAt(7);
    // The turn is started here, before the draw is seeded, so that Draw finds a state machine in
    // place and does not start another after the seeding.
    StartAtTurnEnd(0);
    SeedTimedDraw(c.low, c.high);
    ASSERT_TRUE(Draw(21));
    EXPECT_EQ(money(0), 10000 + c.change0) << c.outcome;
    EXPECT_EQ(money(1), 10000 + c.change1) << c.outcome;
    EXPECT_EQ(player(0)->GetData()->total_trade_unit_value(), c.outcome);
    // The card's throw is recorded as a total but must not count as the turn's building die, or
    // the player would lose his own throw.
    EXPECT_FALSE(player(0)->GetData()->trade_united());
  }
}

TEST_F(CardTest, InheritanceGivesAnUnownedDistrictFor500) {
  SetUpAt(7);
  policy_->QueueDistrictChoice({16});
  ASSERT_TRUE(Draw(18));
  EXPECT_EQ(model()->GetDistrictById(16)->GetOwner(), player(0));
  EXPECT_EQ(money(0), 10000 - 500);

  SetUpAt(7);
  // With player 1 owning every district there is nothing left to inherit, so the card shows
  // feedback and the 500 is not charged.
  for (int id = 0; id < kDistrictCount; ++id) Give(1, id);
  ASSERT_TRUE(Draw(18));
  EXPECT_EQ(CountHistory("FEEDBACK_COMMAND"), 1);
  EXPECT_EQ(money(0), 10000);
}

TEST_F(CardTest, RepossessedTakesADistrictBackOrCharges) {
  SetUpAt(7);
  Give(0, 8);
  Build(8, kResidential);
  model()->GetDistrictById(8)->GetData()->set_mortgage_value(140);
  policy_->QueueDistrictChoice({8});
  ASSERT_TRUE(Draw(19));
  const District* d = model()->GetDistrictById(8);
  EXPECT_EQ(d->GetOwner(), nullptr);
  EXPECT_EQ(d->CountResidentialUnits(), 0);
  EXPECT_FALSE(d->IsMortgaged()) << "the bank sells it again whole";
  // Losing the district is compensated with 1000, while a player who has none, as in the second
  // half, pays 1000 instead.
  EXPECT_EQ(money(0), 11000);
  EXPECT_EQ(BrokenRules(*model()), "");

  SetUpAt(7);
  ASSERT_TRUE(Draw(19));
  EXPECT_EQ(money(0), 9000);
}

TEST_F(CardTest, StealTakesADistrictOutsideACompleteGroup) {
  SetUpAt(7, 3);
  Give(1, 0);
  Give(1, 1);  // group 0 complete: safe
  // District 5 is the one that can be taken, since player 1's two form a whole group. The second
  // half leaves it out, and the card ends with feedback and both districts where they were.
  Give(2, 5);
  policy_->QueueDistrictChoice({5});
  ASSERT_TRUE(Draw(22));
  EXPECT_EQ(model()->GetDistrictById(5)->GetOwner(), player(0));
  EXPECT_EQ(BrokenRules(*model()), "");

  SetUpAt(7, 3);
  Give(1, 0);
  Give(1, 1);
  ASSERT_TRUE(Draw(22));
  EXPECT_EQ(CountHistory("FEEDBACK_COMMAND"), 1);
  EXPECT_EQ(model()->GetDistrictById(0)->GetOwner(), player(1));
}

TEST_F(CardTest, RailroadCardLaysAFreeRailroad) {
  SetUpAt(7);
  player(0)->GetData()->set_trade_united(true);
  player(0)->GetData()->set_trade_unit_value(2);
  // District 10 has no owner here; the card lays the railroad without the player having to own the
  // district or pay for it.
  policy_->QueueDistrictChoice({10});
  ASSERT_TRUE(Draw(6));
  EXPECT_TRUE(model()->GetDistrictById(10)->HasRailroad());
  EXPECT_EQ(player(0)->GetData()->trade_unit_value(), 2);  // the allowance is untouched
  EXPECT_EQ(BrokenRules(*model()), "");
}

TEST_F(CardTest, FreeBuildPlacesOneResidentialUnitOrPays500) {
  SetUpAt(7);
  Give(0, 3);
  policy_->QueueDistrictChoice({3});
  QueuePlace(kResidential);
  ASSERT_TRUE(Draw(7));
  EXPECT_EQ(model()->GetDistrictById(3)->CountResidentialUnits(), 1);
  // The balance does not change because the piece is free. Without a district to build on, as in
  // the second half, the player receives 500 instead.
  EXPECT_EQ(money(0), 10000);
  EXPECT_TRUE(model()->GetTransactionCart().Empty());
  EXPECT_EQ(BrokenRules(*model()), "");

  SetUpAt(7);
  ASSERT_TRUE(Draw(7));
  EXPECT_EQ(money(0), 10500);
}

TEST_F(CardTest, EarthquakeDestroysAnOpponentsBonusOrPlacesAHazard) {
  SetUpAt(7);
  Give(1, 4);
  Building* school = Build(4, kSchool);
  ASSERT_NE(school, nullptr);
  policy_->QueueDistrictChoice({4});
  ASSERT_TRUE(Draw(14));
  // The bonus has to disappear from the district and the piece has to become free again; checking
  // one alone would miss a piece lost between the two.
  EXPECT_FALSE(model()->GetDistrictById(4)->HasBonus());
  EXPECT_FALSE(school->IsBuilt());
  EXPECT_EQ(BrokenRules(*model()), "");

  SetUpAt(7);
  policy_->QueueDistrictChoice({9});
  QueuePlace(kPowerStation);
  ASSERT_TRUE(Draw(14));
  EXPECT_EQ(CountHistory("FEEDBACK_COMMAND"), 1);  // no opponent's bonus
  EXPECT_TRUE(model()->GetDistrictById(9)->HasBuildingType(kPowerStation));
  EXPECT_EQ(BrokenRules(*model()), "");
}

TEST_F(CardTest, OvercrowdingAndSewagePlaceTheirHazard) {
  struct Case {
    int card;
    int hazard;
  };
  // Each card brings its own kind of hazard, and the district belongs to the opponent, so the
  // piece is placed without the drawing player owning the ground.
  for (const Case& c : {Case{5, kPrison}, Case{8, kSewagePlant}}) {
    SetUpAt(7);
    Give(1, 17);
    policy_->QueueDistrictChoice({17});
    QueuePlace(c.hazard);
    ASSERT_TRUE(Draw(c.card));
    EXPECT_TRUE(model()->GetDistrictById(17)->HasBuildingType(c.hazard)) << c.card;
    EXPECT_EQ(BrokenRules(*model()), "");
  }
}

TEST_F(CardTest, AuctionCardAuctionsAChosenDistrict) {
  SetUpAt(7);
  policy_->QueueDistrictChoice({2});
  policy_->QueueAuction(1, 700);
  ASSERT_TRUE(Draw(4));
  EXPECT_EQ(model()->GetDistrictById(2)->GetOwner(), player(1));
  EXPECT_EQ(money(1), 10000 - 700);
}

// A card's district choice answered with nothing, or with a taxi: the card
// ends (or the player rides away) without reading a choice that is not
// there.
TEST_F(CardTest, DistrictChoiceOfACardWithoutAnswerOrWithATaxi) {
  struct Case {
    const char* name;
    int card;
    int owned;  // a district player 0 owns (-1 none)
  };
  // Repossessed and free build need a district of the player's own, or they would settle in money
  // without asking. The others get -1 because they choose among districts that he does not own.
  const Case cases[] = {
      {"overcrowding", 5, -1},   {"repossessed", 19, 8}, {"free build", 7, 8},
      {"inheritance", 18, -1},   {"steal", 22, -1},      {"earthquake", 14, -1},
      {"railroad", 6, -1},
  };
  for (const Case& c : cases) {
    for (bool taxi : {false, true}) {
      SetUpAt(7, 3);
      if (c.owned >= 0) Give(0, c.owned);
      Give(1, 12);
      Build(12, kWindFarm);  // an opponent's bonus for the earthquake
      const int32_t before = money(0);
      if (taxi) {
        GiveCard(0, kCardTaxi);
        policy_->Queue([](DistrictChoiceCommand& d) { d.SetTaxi(true); });
        policy_->QueueSpaceChoice(8);
      } else {
        // Two cancelled answers are queued so that a card which asks a second time gets the same
        // reply again.
        for (int i = 0; i < 2; ++i) {
          policy_->Queue([](DistrictChoiceCommand& d) { d.SetCancelled(true); });
        }
      }
      ASSERT_TRUE(Draw(c.card)) << c.name << " taxi " << taxi;
      EXPECT_EQ(Created("TaxiState"), taxi) << c.name;
      if (taxi) {
        EXPECT_EQ(model()->GetSelectedSpaces(), std::vector<int>{8}) << c.name;
      } else {
        // Nothing happened: no piece, no district, no money moved.
        EXPECT_EQ(money(0), before) << c.name;
        EXPECT_EQ(player(0)->CountDistricts(), c.owned >= 0 ? 1 : 0) << c.name;
        // The shared prefix catches the adding commands together, so neither a building nor
        // anything else added can slip through.
        EXPECT_EQ(CountHistory("ADD_"), 0) << c.name;
      }
      // The wind farm on player 1's district must survive each card except the earthquake, number
      // 14, for which the check is left open.
      EXPECT_TRUE(model()->GetDistrictById(12)->HasBonus() || c.card == 14) << c.name;
      EXPECT_EQ(BrokenRules(*model()), "") << c.name;
    }
  }
}

}  // namespace
