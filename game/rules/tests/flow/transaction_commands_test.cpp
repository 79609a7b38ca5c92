// Money, debts, district and card transfers, mortgages, deals and auctions.
#include <gtest/gtest.h>

#include <functional>

#include "flow_fixture.h"
#include "game/rules/building.h"
#include "game/rules/card.h"
#include "game/rules/district.h"
#include "game/rules/game_stats.h"
#include "game/rules/model_commands.h"
#include "game/rules/money_ledger.h"
#include "gen_src/DistrictData.pb.h"

namespace {

class TransactionTest : public ::testing::Test {
 protected:
  void SetUp() override { controller_.SetModel(MakeFlowGame(3, {false, true, false}), false); }

  GameModel* model() { return controller_.GetModel(); }
  Player* player(int i) { return model()->GetPlayer(i); }
  PlayerData* data(int i) { return player(i)->GetData(); }

  // Returns what the payee received.
  int Pay(int kind, int payer, int payee, int amount) {
    MoneyTransactionCommand pay(&controller_);
    pay.Init(kind, payer, payee, amount);
    pay.Apply();
    return pay.GetAmount();
  }
  void MoveDistrict(int kind, int giver, int taker, int id) {
    DistrictTransactionCommand command(&controller_);
    command.Init(kind, giver, taker, id);
    command.Apply();
  }
  // Places a free piece of the type on the district and attaches it.
  Building* Build(int district_id, int type) {
    Building* piece = model()->GetFreeBuilding(type);
    CityCell cell;
    EXPECT_TRUE(model()->GetRealEstateMap().FindPlace(district_id, &cell, piece));
    model()->GetRealEstateMap().AddBuilding(piece);
    model()->GetDistrictById(district_id)->AddBuilding(piece);
    return piece;
  }

  HeadlessController controller_;
};

TEST_F(TransactionTest, PaymentsWithinMeansMoveMoneyAndRaiseRecords) {
  player(0)->SetMoney(5000);
  player(2)->SetMoney(40000);
  const int received = Pay(kPayDeal, 0, 2, 1200);
  EXPECT_EQ(player(0)->GetMoney(), 3800);
  EXPECT_EQ(player(2)->GetMoney(), 41200);
  EXPECT_EQ(received, 1200);
  EXPECT_EQ(data(2)->persistent_stats().highest_cash(), 41200u);
  EXPECT_EQ(data(0)->creditor_claim(), 0);

  Pay(kPayWage, kBank, 0, 2000);
  EXPECT_EQ(player(0)->GetMoney(), 5800);
}

// A debt arises, the debtor raises money, and the creditor is paid from the
// claim; the total of money never grows.
TEST_F(TransactionTest, DebtChain) {
  player(0)->SetMoney(300);
  player(2)->SetMoney(1000);
  const int received = Pay(kPayRent, 0, 2, 1000);
  EXPECT_EQ(player(0)->GetMoney(), -700);
  EXPECT_EQ(data(0)->creditor_id(), 2);
  EXPECT_EQ(data(0)->creditor_claim(), 700);
  EXPECT_EQ(player(2)->GetMoney(), 1300);
  EXPECT_EQ(received, 300) << "the payee received what the payer had";

  player(0)->AddMoney(500);  // raised, say by a mortgage
  Pay(kPayCreditor, 0, 2, 500);
  EXPECT_EQ(data(0)->creditor_claim(), 200);
  EXPECT_EQ(player(0)->GetMoney(), -200);
  EXPECT_EQ(player(2)->GetMoney(), 1800);

  player(0)->AddMoney(200);
  Pay(kPayCreditor, 0, 2, 200);
  EXPECT_EQ(data(0)->creditor_claim(), 0);
  EXPECT_EQ(player(0)->GetMoney(), 0);
  EXPECT_EQ(player(2)->GetMoney(), 2000);
}

TEST_F(TransactionTest, DebtToTheBankIsRecordedWithCreditorMinusOne) {
  player(0)->SetMoney(100);
  Pay(kPayIndustryTax, 0, kBank, 400);
  EXPECT_EQ(player(0)->GetMoney(), -300);
  EXPECT_EQ(data(0)->creditor_id(), -1);
  EXPECT_EQ(data(0)->creditor_claim(), 300);
}

// A charge while a claim is open is paid from what the debtor holds beyond
// the claim, and what is left is owed: never dropped, never paid out of the
// creditor's money. Bail of 1000 to the bank paid short with 300 opens a
// claim of 700.
TEST_F(TransactionTest, ChargesWhileAClaimIsOpenArePaidOrOwed) {
  struct Case {
    const char* what;
    int32_t raised;  // money raised since the debt arose
    int kind;
    int payee;
    int amount;
    int32_t money_after;
    int32_t claim_after;
    int received;
    bool books_kept;
  };
  // Only the last case leaves a charge neither paid nor owed (a second
  // creditor cannot be recorded). The rules never come to it, as a debt is
  // settled before another charge can arise, and the ledger catches it.
  const Case cases[] = {
      {"a fee to the same creditor is owed too", 0, kPayCongestionCard, kBank, 500, -1200, 1200, 0,
       true},
      {"what was raised is the creditor's", 500, kPayCongestionCard, kBank, 300, -500, 1000, 0,
       true},
      {"money beyond the claim pays a third party", 1500, kPayDeal, 1, 300, 500, 700, 300, true},
      {"a third party is not owed", 900, kPayDeal, 1, 300, -100, 700, 200, false},
  };
  for (const Case& c : cases) {
    SetUp();
    MoneyLedger ledger;
    player(0)->SetMoney(300);
    Pay(kPayJailBail, 0, kBank, 1000);
    player(0)->AddMoney(c.raised);
    const int32_t third_before = player(1)->GetMoney();
    MoneyTransactionCommand pay(&controller_);
    pay.Init(c.kind, 0, c.payee, c.amount);
    ledger.Before(*model(), pay);
    pay.Apply();
    EXPECT_EQ(player(0)->GetMoney(), c.money_after) << c.what;
    EXPECT_EQ(data(0)->creditor_claim(), c.claim_after) << c.what;
    EXPECT_EQ(data(0)->creditor_id(), kBank) << c.what;
    EXPECT_EQ(pay.GetAmount(), c.received) << c.what;
    if (c.payee == 1) {
      EXPECT_EQ(player(1)->GetMoney() - third_before, c.received) << c.what;
    }
    EXPECT_EQ(ledger.After(*model(), pay).empty(), c.books_kept) << c.what;
  }
}

TEST_F(TransactionTest, PaymentToTheCreditorHandsOverWhatIsHeldAndEndsTheDebt) {
  player(0)->SetMoney(300);
  player(2)->SetMoney(0);
  Pay(kPayRent, 0, 2, 1000);  // owes 700 to player 2
  player(0)->AddMoney(1000);  // holds 1000 of which 700 are owed
  EXPECT_EQ(Pay(kPayCreditor, 0, 2, 700), 700);
  EXPECT_EQ(player(0)->GetMoney(), 300);
  EXPECT_EQ(data(0)->creditor_claim(), 0);
  EXPECT_EQ(data(0)->creditor_id(), kBank) << "a settled debt has no creditor";
  EXPECT_EQ(player(2)->GetMoney(), 1000);

  // More than is held or owed is never handed over.
  player(0)->SetMoney(100);
  Pay(kPayRent, 0, 2, 500);  // owes 400, holds nothing
  player(0)->AddMoney(100);  // holds 100
  EXPECT_EQ(Pay(kPayCreditor, 0, 2, 400), 100);
  EXPECT_EQ(data(0)->creditor_claim(), 300);
  EXPECT_EQ(player(0)->GetMoney(), -300);
}

// The ledger's class of faults: money made or lost in a step, a charge
// neither paid nor owed, a claim forgiven or moved without a payment, and a
// player leaving with money. Each step is a payment (player 0 holds 300
// and is charged 1000 by player 2, or pays his creditor) followed by what a
// faulty rule might do besides (a wage of 1000 for the last case); a sound
// step keeps the books.
TEST_F(TransactionTest, TheLedgerFindsMoneyMadeOrLostInAnyStep) {
  struct Case {
    const char* what;
    int kind;
    int payer;
    int payee;
    std::function<void()> besides;
    bool books_kept;
  };
  const Case cases[] = {
      {"a rent paid short and owed", kPayRent, 0, 2, [] {}, true},
      {"a wage from the bank", kPayWage, kBank, 0, [] {}, true},
      {"the creditor paid out of the claim", kPayCreditor, 0, 2, [] {}, true},
      {"money made for a bystander", kPayRent, 0, 2, [this] { player(1)->AddMoney(10); }, false},
      {"the payee short of what was paid", kPayRent, 0, 2, [this] { player(2)->AddMoney(-300); },
       false},
      {"the charge dropped", kPayRent, 0, 2,
       [this] {
         player(0)->SetMoney(0);
         data(0)->set_creditor_claim(0);
       },
       false},
      {"the debt forgiven", kPayRent, 0, 2, [this] { data(0)->set_creditor_claim(0); }, false},
      {"the claim cut but the balance paid", kPayCreditor, 0, 2,
       [this] { player(0)->AddMoney(-200); }, false},
      {"a player leaving with money", kPayWage, kBank, 0, [this] { data(1)->set_active(false); },
       false},
  };
  for (const Case& c : cases) {
    SetUp();
    for (int i = 0; i < 3; ++i) player(i)->SetMoney(5000);
    player(0)->SetMoney(300);
    if (c.kind == kPayCreditor) {
      Pay(kPayRent, 0, 2, 1000);  // owes 700 to player 2...
      player(0)->AddMoney(500);   // ...and holds 500 of it
    }
    MoneyLedger ledger;
    MoneyTransactionCommand pay(&controller_);
    pay.Init(c.kind, c.payer, c.payee, c.kind == kPayCreditor ? 500 : 1000);
    ledger.Before(*model(), pay);
    pay.Apply();
    c.besides();
    const std::vector<std::string> lines = ledger.After(*model(), pay);
    EXPECT_EQ(lines.empty(), c.books_kept) << c.what << (lines.empty() ? "" : ": " + lines[0]);
  }
}

TEST_F(TransactionTest, PayerAlreadyBelowZeroNeverTakesMoneyFromThePayee) {
  // A negative balance without a claim (a saved game of an earlier version).
  player(0)->SetMoney(-200);
  player(2)->SetMoney(1000);
  const int received = Pay(kPayRent, 0, 2, 500);
  EXPECT_EQ(player(2)->GetMoney(), 1000);
  EXPECT_EQ(received, 0);
  EXPECT_EQ(player(0)->GetMoney(), -700);
  EXPECT_EQ(data(0)->creditor_id(), 2);
  EXPECT_EQ(data(0)->creditor_claim(), 500) << "the payee is owed his charge, not the old debt";
}

TEST_F(TransactionTest, RentIsCountedForTheGameAndTheColourGroup) {
  const District* district = model()->GetDistrictById(4);
  data(0)->set_board_position(static_cast<uint32_t>(district->GetPosition()));
  model()->GetStats()->SetBiggestRentPaid(3000);
  Pay(kPayRent, 0, 2, 5500);
  EXPECT_EQ(model()->GetData()->stats().biggest_rent_paid(), 5500u);
  EXPECT_EQ(model()->GetData()->stats().districts_rentcount(district->GetColorGroup()), 5500u);
  Pay(kPayRent, 0, 2, 1000);
  EXPECT_EQ(model()->GetData()->stats().biggest_rent_paid(), 5500u);
  EXPECT_EQ(model()->GetData()->stats().districts_rentcount(district->GetColorGroup()), 6500u);
}

TEST_F(TransactionTest, PricesPaidToTheBankCountAsInvestment) {
  Pay(kPayPrice, 0, kBank, 2400);
  Pay(kPayPrice, 0, 1, 1000);  // an auction price paid to a player is not
  Pay(kPayMortgage, 0, kBank, 500);
  EXPECT_EQ(data(0)->volatile_stats().money_invested(), 2400u);
}

TEST_F(TransactionTest, DistrictsChangeHandsBetweenPlayersAndTheBank) {
  MoveDistrict(kDistrictPurchase, kBank, 0, 3);
  District* district = model()->GetDistrictById(3);
  EXPECT_EQ(district->GetOwner(), player(0));
  EXPECT_EQ(data(0)->owned_district_ids_size(), 1);

  MoveDistrict(kDistrictPurchase, 0, 2, 3);
  EXPECT_EQ(district->GetOwner(), player(2));
  EXPECT_EQ(player(0)->CountDistricts(), 0);
  EXPECT_EQ(data(0)->owned_district_ids_size(), 0);
  EXPECT_EQ(district->GetData()->owner_id(), 2);
}

TEST_F(TransactionTest, BankTakesBackPiecesAndMortgageOnEveryPath) {
  // Repossessed by a card, handed over by a bankrupt owing the bank, and
  // left unsold at a bankruptcy auction: the bank sells it again whole.
  for (const int kind : {kDistrictRepossessed, kDistrictPurchase, kDistrictBankruptSale}) {
    SetUp();
    MoveDistrict(kDistrictPurchase, kBank, 0, 0);
    District* district = model()->GetDistrictById(0);
    Build(0, 2);   // ResidentialTour
    Build(0, 3);   // Industrial
    Build(0, 10);  // a bonus stays
    district->GetData()->set_mortgage_value(900);
    MoveDistrict(kind, 0, kBank, 0);
    EXPECT_EQ(district->GetOwner(), nullptr);
    EXPECT_EQ(district->GetRentLevel(false), 0) << "kind " << kind;
    EXPECT_TRUE(district->HasBonus());
    EXPECT_EQ(district->GetMortgageValue(), 0) << "kind " << kind;
  }
}

TEST_F(TransactionTest, BankruptSaleToAPlayerClearsTheHouses) {
  MoveDistrict(kDistrictPurchase, kBank, 0, 0);
  Build(0, 1);
  MoveDistrict(kDistrictBankruptSale, 0, 2, 0);
  EXPECT_EQ(model()->GetDistrictById(0)->GetOwner(), player(2));
  EXPECT_EQ(model()->GetDistrictById(0)->GetRentLevel(false), 0);
}

TEST_F(TransactionTest, TheftMarksTheAttackerInAComputerVictimsMemory) {
  MoveDistrict(kDistrictPurchase, kBank, 1, 5);
  MoveDistrict(kDistrictTheft, 1, 0, 5);
  EXPECT_EQ(data(1)->ai().static_memory().last_player_who_attacked_me(), 0);
  EXPECT_EQ(model()->GetDistrictById(5)->GetOwner(), player(0));
  // A human victim has no memory to mark.
  MoveDistrict(kDistrictTheft, 0, 2, 5);
  EXPECT_FALSE(data(0)->has_ai());
}

TEST_F(TransactionTest, MortgageTakesTheVisitorsRentAndRepaymentClearsIt) {
  MoveDistrict(kDistrictPurchase, kBank, 0, 2);
  District* district = model()->GetDistrictById(2);
  Build(2, 1);
  const int rent = district->GetRent(true, true);
  ASSERT_GT(rent, 0);
  MortgageCommand mortgage(&controller_);
  mortgage.Init(2, rent);
  mortgage.Apply();
  EXPECT_TRUE(mortgage.GetMortgaged());
  EXPECT_EQ(district->GetMortgageValue(), rent);
  EXPECT_EQ(data(0)->volatile_stats().mortgage_count(), 1u);

  MortgageCommand repay(&controller_);
  repay.Init(2, rent);
  repay.Apply();
  EXPECT_FALSE(repay.GetMortgaged());
  EXPECT_EQ(district->GetMortgageValue(), 0);
  EXPECT_EQ(data(0)->volatile_stats().mortgage_count(), 1u);
}

TEST_F(TransactionTest, CardsGoToPlayersAndBackIntoTheDeck) {
  Card* card = model()->FindCardOfType(kCardGetOutOfJail, 0);
  ASSERT_NE(card, nullptr);
  CardTransactionCommand take(&controller_);
  take.Init(0, -1, 2, card->GetId());
  take.Apply();
  EXPECT_EQ(card->GetHolder(), 2);
  EXPECT_EQ(player(2)->FindCard(kCardGetOutOfJail), card);

  CardTransactionCommand give_back(&controller_);
  give_back.Init(0, 2, -1, card->GetId());
  give_back.Apply();
  EXPECT_EQ(card->GetHolder(), -1);
  EXPECT_EQ(player(2)->FindCard(kCardGetOutOfJail), nullptr);
}

TEST_F(TransactionTest, ConcludedDealMarksBothSidesAndEndsTheComputersDeal) {
  model()->SetCurrentPlayerId(1);  // the computer player deals
  DealCommand deal(&controller_);
  deal.SetPartner(player(2));
  deal.Apply();
  deal.ConcludeDeal();
  EXPECT_FALSE(deal.GetNoAgreement());
  EXPECT_TRUE(player(1)->GetDealFlag());
  EXPECT_EQ(data(1)->volatile_stats().dealed_with_players(), 1u << 2);
  EXPECT_EQ(data(2)->volatile_stats().dealed_with_players(), 1u << 1);
  EXPECT_EQ(FakeOf(player(1))->deals_finished, 1);
}

TEST_F(TransactionTest, CancelledDealEmptiesTheCart) {
  model()->GetTransactionCart().AddMoneyDealItem(500, 0, 2);
  DealCommand deal(&controller_);
  deal.SetPartner(player(2));
  deal.CancelDeal();
  EXPECT_TRUE(deal.GetNoAgreement());
  EXPECT_TRUE(model()->GetTransactionCart().Empty());
  EXPECT_FALSE(player(0)->GetDealFlag());
  EXPECT_EQ(data(0)->volatile_stats().dealed_with_players(), 0u);
}

TEST_F(TransactionTest, AuctionPresetsItsResults) {
  AuctionCommand auction(&controller_);
  auction.Init(kAuctionBankruptcy, false, model()->GetDistrictById(8), 10);
  auction.SetWinner(2);
  auction.Apply();
  EXPECT_EQ(auction.GetWinner(), 0);
  EXPECT_EQ(auction.GetPrice(), 1000);
  EXPECT_FALSE(auction.GetNoSale());
  EXPECT_FALSE(auction.IsOpen());
  EXPECT_EQ(auction.GetMode(), kAuctionBankruptcy);
  EXPECT_EQ(auction.GetStartingValue(), 10);
}

}  // namespace
