/*
 * Tests the transaction cart and the deal offers. The cart tests send the debug log into a string
 * stream, because adding and removing items reports the new cart size there. The deal tests take
 * players, districts and cards from a model built by MakeGame; an offer hands back pointers to the
 * model's own objects, so the model is declared before the offer.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "game/rules/deal_offer.h"
#include "game/rules/debug_log.h"
#include "game/rules/transaction_cart.h"
#include "gen_src/DistrictData.pb.h"
#include "model_fixture.h"

namespace {

class CartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDebugLogStream(&log_);
    SetDebugLogLevelMask(kLogTrace);
  }
  // The log settings are global while log_ dies with the fixture, so the log has to let go of the
  // stream here.
  void TearDown() override { ResetDebugLog(); }
  std::ostringstream log_;
  TransactionCart cart_;
};

TEST_F(CartTest, EmptyCart) {
  EXPECT_EQ(cart_.Front(), nullptr);
  EXPECT_EQ(cart_.GetTotal(), 0);
  EXPECT_FALSE(cart_.RemoveItem(3));
  cart_.PopFront();
  // Nothing was removed, so neither RemoveItem nor PopFront may report a new size.
  EXPECT_EQ(log_.str(), "");
}

TEST_F(CartTest, ItemsKeepTheirOrderAndLogTheSize) {
  cart_.AddItem(4, 500, kCartBuild);
  cart_.AddMergeItem(1000, 4, 12);
  cart_.AddMoneyDealItem(300, 0, 1);
  cart_.AddDistrictDealItem(7, 1, 0);
  cart_.AddCardDealItem(3, 0, 1);
  EXPECT_EQ(cart_.Size(), 5);
  // 500 for the build plus 1000 for the merge; the 300 of the money deal is not part of the total.
  EXPECT_EQ(cart_.GetTotal(), 1500);
  EXPECT_EQ(cart_[1].kind, kCartMerge);
  EXPECT_EQ(cart_[1].replaced_piece, 4);
  EXPECT_EQ(cart_[1].piece, 12);
  EXPECT_EQ(cart_[3].district, 7);
  EXPECT_EQ(cart_[3].giver, 1);
  EXPECT_EQ(cart_[2].money, 300);
  EXPECT_EQ(cart_[2].piece, 0);
  // The search goes by piece, so 12 takes out the merge at index 1. PopFront then drops the build,
  // which brings the money deal to the front.
  EXPECT_TRUE(cart_.RemoveItem(12));
  cart_.PopFront();
  EXPECT_EQ(cart_.Front()->kind, kCartDealMoney);
  EXPECT_EQ(log_.str(),
            "TRACE >> Added transaction item, cart size = 1\n"
            "TRACE >> Added merge transaction item, cart size = 2\n"
            "TRACE >> Added money deal transaction item, cart size = 3\n"
            "TRACE >> Added district deal transaction item, cart size = 4\n"
            "TRACE >> Added card deal transaction item, cart size = 5\n"
            "TRACE >> Removed transaction item, cart size = 4\n"
            "TRACE >> Removed transaction item, cart size = 3\n");
}

// A half rounds toward zero: 15 becomes 10 and -15 becomes -10, while 16 goes up to 20.
TEST(DealOffer, SetMoneyRoundsToTens) {
  struct Case {
    int amount, money;
  } cases[] = {{5, 0}, {15, 10}, {16, 20}, {995, 990}, {996, 1000}, {-15, -10}, {-996, -1000}, {0, 0}};
  DealOffer offer;
  for (const Case& c : cases) {
    offer.SetMoney(c.amount);
    EXPECT_EQ(offer.GetMoney(), c.money) << c.amount;
  }
}

TEST(DealOffer, ListsHoldEachElementOnceInOrder) {
  auto model = MakeGame(2);
  DealOffer offer(model->GetPlayer(0));
  District* a = model->GetDistrictById(3);
  District* b = model->GetDistrictById(9);
  offer.AddDistrict(a);
  offer.AddDistrict(b);
  offer.AddDistrict(a);
  EXPECT_EQ(offer.GetDistricts(), (std::vector<District*>{a, b}));
  offer.RemoveDistrict(a);
  offer.RemoveDistrict(a);
  EXPECT_EQ(offer.GetDistricts(), std::vector<District*>{b});
  offer.AddCard(model->GetCardById(0));
  offer.AddCard(model->GetCardById(0));
  EXPECT_EQ(offer.CountCards(), 1);

  DealOfferPair pair;
  DealOffer other(model->GetPlayer(1));
  pair.SetSides(offer, other);
  offer.Clear();
  // The pair holds copies of both sides, so clearing the offer afterwards leaves its district in
  // the pair.
  EXPECT_EQ(pair.First().CountDistricts(), 1);
  EXPECT_EQ(pair.Second().GetPlayer(), model->GetPlayer(1));
  EXPECT_EQ(offer.GetPlayer(), nullptr);
}

TEST(DealOffer, NominalValueOfAHumanSide) {
  auto model = MakeGame(2);
  Give(*model, 0, {0, 2});
  // The mortgage takes away only the rent of district 2; its price still counts at the full 1000.
  model->GetDistrictById(2)->GetData()->set_mortgage_value(500);
  DealOffer offer(model->GetPlayer(0));
  offer.AddDistrict(model->GetDistrictById(0));
  offer.AddDistrict(model->GetDistrictById(2));
  offer.SetMoney(250);
  offer.SetAdjustment(50);
  // Prices, plus the rent of the unmortgaged one, plus money, minus the
  // adjustment; a human side without advisor values no cards.
  EXPECT_EQ(offer.GetNominalValue(), 600 + 20 + 1000 + 250 - 50);
  // Equals the money minus the adjustment, 250 - 50; the two districts add nothing here.
  EXPECT_EQ(offer.GetValueFor(model->GetPlayer(1), nullptr), 200.0f);
}

}  // namespace
