// A side panel of the deal screen driven through its script function: the
// cash steps and their texts, and the items added, picked, cancelled and
// removed, with what the panel shows and offers kept in step.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "engine/windows/image.h"
#include "game/presentation/tests/deal/deal_screen_fixture.h"

namespace {

using A = DealDialog::Action;

struct CashCase {
  const char* name;
  int32_t limit;
  std::vector<std::pair<A, int>> steps;  // action, repeats
  const char* amount;  // as the game writes money: "{" the million glyph, "}" the thousand one
  int32_t money;
};

// Thousands: 1250 is "$1.25M", 50 "$50K"; a step beyond the limit is
// refused; the cash never goes below 0 nor above 999,990.
TEST_F(DealScreenTest, CashStepsShowTheAmountAsTheGameWritesMoney) {
  const CashCase cases[] = {
      {"1250", DealInterface::kUnlimited, {{A::kMillionsUp, 1}, {A::kThousandsUp, 25}}, "$1.25{", 1250},
      {"50", DealInterface::kUnlimited, {{A::kThousandsUp, 5}}, "$50}", 50},
      {"carry", DealInterface::kUnlimited, {{A::kThousandsUp, 100}}, "$1{", 1000},
      {"borrow", DealInterface::kUnlimited, {{A::kMillionsUp, 2}, {A::kThousandsDown, 1}}, "$1.99{", 1990},
      {"below 0", DealInterface::kUnlimited, {{A::kThousandsDown, 3}, {A::kMillionsDown, 2}}, "$0}", 0},
      {"millions down from 250", DealInterface::kUnlimited, {{A::kThousandsUp, 25}, {A::kMillionsDown, 1}}, "$250}",
       250},
      {"limit 0", 0, {{A::kMillionsUp, 1}, {A::kThousandsUp, 1}}, "$0}", 0},
      {"limit 1010", 1010, {{A::kMillionsUp, 3}, {A::kThousandsUp, 5}}, "$1.01{", 1010},
      {"cap", DealInterface::kUnlimited, {{A::kMillionsUp, 1001}, {A::kThousandsUp, 101}}, "$999.99{", 999990},
  };
  Give(kHuman, {1});
  for (const CashCase& c : cases) {
    SCOPED_TRACE(c.name);
    Begin(kHuman, kPartner, c.limit);
    for (const auto& [action, repeats] : c.steps) {
      for (int i = 0; i < repeats; ++i) Act(0, action);
    }
    EXPECT_EQ(Label(left_, "cash_amount_text"), c.amount);
    EXPECT_EQ(left_->GetOffer().GetMoney(), c.money);
    EXPECT_EQ(left_->GetMillions() + left_->GetThousands(), c.money);
    const int32_t money = P(kHuman)->GetMoney();
    EXPECT_EQ(left_->GetRemaining(), money - c.money);
    EXPECT_EQ(Label(left_, "player_cashvalue_text"), FormatMoney(money - c.money));
    EXPECT_EQ(ChildShown(left_, "btn_UpDown_Deal_%d", 0), c.limit != 0) << "step buttons only with a limit";
    deal_->Close();
  }
}

// Item sequences through the layout's buttons: the slots filled, the count,
// the offer and the board's arrows after each, and the panel consistent.
struct ItemCase {
  const char* name;
  std::vector<std::pair<A, int>> acts;  // action, argument
  std::vector<int> districts;
  std::vector<int> cards;
  int count;
};

TEST_F(DealScreenTest, ItemSequencesFillSlotsOfferAndArrows) {
  const ItemCase cases[] = {
      {"a district", {{A::kBeginAdd, 0}, {A::kPick, 3}}, {3}, {}, 1},
      {"a card", {{A::kBeginAdd, 0}, {A::kPick, 22}}, {}, {0}, 1},
      {"cancelled", {{A::kBeginAdd, 0}, {A::kCancelAdd, 0}}, {}, {}, 0},
      {"a pick of nothing frees the slot", {{A::kBeginAdd, 0}, {A::kPick, 10}}, {}, {}, 0},
      {"a card not held frees the slot", {{A::kBeginAdd, 0}, {A::kPick, 23}}, {}, {}, 0},
      {"remove slot 1 of 3",
       {{A::kBeginAdd, 0}, {A::kPick, 1}, {A::kBeginAdd, 1}, {A::kPick, 3}, {A::kBeginAdd, 2}, {A::kPick, 27},
        {A::kRemove, 1}},
       {1},
       {5},
       2},
      {"a removal waits for the picker",
       {{A::kBeginAdd, 0}, {A::kPick, 1}, {A::kBeginAdd, 1}, {A::kRemove, 0}, {A::kPick, 3}},
       {1, 3},
       {},
       2},
      {"bad arguments change nothing",
       {{A::kBeginAdd, 0}, {A::kPick, 6}, {A::kBeginAdd, 5}, {A::kBeginAdd, -1}, {A::kBeginAdd, 0}, {A::kPick, 1},
        {A::kRemove, 4}, {A::kRemove, -3}, {static_cast<A>(8), 1}, {static_cast<A>(-1), 1}, {A::kCancelAdd, 0},
        {A::kBeginAdd, 1}, {A::kBeginAdd, 2}, {A::kPick, 28}, {A::kPick, -1}, {A::kCancelAdd, 0}},
       {6},
       {},
       1},
  };
  Give(kHuman, {1, 3, 6});
  GiveCard(kHuman, 0);
  GiveCard(kHuman, 5);
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(c.name);
    Begin();
    for (const auto& [action, argument] : c.acts) {
      Act(0, action, argument);
      ExpectConsistent(left_);
    }
    EXPECT_EQ(DistrictIds(left_->GetOffer()), c.districts);
    EXPECT_EQ(CardIds(left_->GetOffer()), c.cards);
    EXPECT_EQ(left_->GetItemCount(), c.count);
    EXPECT_FALSE(left_->IsPending());
    EXPECT_FALSE(deal_->IsLocked()) << "the picker closed";
    std::map<int, int> arrows;
    for (int id : c.districts) arrows[id] = kHuman;
    EXPECT_EQ(DealBoard::current->arrows, arrows);
    // The next free slot offers the add button; the filled ones show their
    // items, in order.
    for (int slot = 0; slot < DealDialog::kSlotCount; ++slot) {
      EXPECT_EQ(left_->IsSlotFilled(slot), slot < c.count) << slot;
      EXPECT_EQ(ChildShown(left_, "btn_add_item_%d", slot), slot == c.count) << slot;
    }
    deal_->Close();
    EXPECT_TRUE(DealBoard::current->arrows.empty()) << "closing hides the arrows";
    ExpectConsistent(left_);
  }
}

// The card of registry id 5 has its look by the picker, by a decision's
// offer and after the slot before it is removed.
TEST_F(DealScreenTest, ACardShowsItsLookInEveryPath) {
  Give(kHuman, {1});
  GiveCard(kHuman, 5);
  const auto expect_jail_card = [this](int slot) {
    EXPECT_EQ(Label(left_, "card_name_text_%d", slot), "Get Out of Jail");
    auto* icon = dynamic_cast<TImage*>(left_->FindChild(TString::Format("ico_card_%d", slot), -1));
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(icon->GetTexture(), nullptr);
    EXPECT_EQ(icon->GetTexture(), TTexture::Get("hud/ico_jail_01"));
    EXPECT_EQ(Label(left_, "card_value_text_%d", slot),
              FormatMoney(left_->GetOffer().GetCardValue(Model()->GetCardById(5))));
  };
  Begin();
  Add(0, 1);
  Add(0, DealDialog::kFirstCardIcon + 5);
  expect_jail_card(1);
  Act(0, A::kRemove, 0);
  expect_jail_card(0);
  deal_->Close();

  DealOfferPair pair;
  pair.First().SetPlayer(P(kHuman));
  pair.First().AddCard(Model()->GetCardById(5));
  pair.Second().SetPlayer(P(kPartner));
  Begin();
  deal_->SetOffers(pair);
  expect_jail_card(0);
  EXPECT_EQ(CardIds(left_->GetOffer()), std::vector<int>{5});
}

// Five items fill the side: no add button, a further addition or board
// click changes nothing.
TEST_F(DealScreenTest, FiveItemsFillASide) {
  Give(kHuman, {0, 1, 3, 6, 9, 12});
  Begin();
  for (int id : {0, 1, 3, 6, 9}) Add(0, id);
  EXPECT_TRUE(left_->IsFull());
  EXPECT_EQ(left_->GetItemCount(), DealDialog::kSlotCount);
  for (int slot = 0; slot < DealDialog::kSlotCount; ++slot) EXPECT_FALSE(ChildShown(left_, "btn_add_item_%d", slot));
  Act(0, A::kBeginAdd, 4);
  EXPECT_TRUE(deal_->OnDistrictClicked(12)) << "handled";
  EXPECT_EQ(DistrictIds(left_->GetOffer()), (std::vector<int>{0, 1, 3, 6, 9}));
  ExpectConsistent(left_);
  // A removal frees a slot again.
  Act(0, A::kRemove, 2);
  EXPECT_FALSE(left_->IsFull());
  EXPECT_TRUE(ChildShown(left_, "btn_add_item_%d", 4));
  ExpectConsistent(left_);
}

// The rent to negotiate takes slot 0 of the left side and its deduction.
TEST_F(DealScreenTest, TheNegotiationRowTakesTheFirstSlot) {
  Give(kHuman, {1, 3, 6, 9, 12});
  Begin();
  deal_->SetAmountToNegotiate(300);
  EXPECT_EQ(Label(left_, "negotiation_caption"), DealDialog::kNegotiationCaption);
  EXPECT_TRUE(left_->FindChild("negotiation_caption", -1)->IsShown());
  EXPECT_EQ(Label(left_, "card_name_text_%d", 0), "");
  EXPECT_EQ(Label(left_, "card_value_text_%d", 0), FormatMoney(-300));
  EXPECT_EQ(left_->GetOffer().GetAdjustment(), 300);
  EXPECT_FALSE(ChildShown(left_, "btn_remove_%d", 0));
  Act(0, A::kBeginAdd, 0);
  Act(0, A::kRemove, 0);
  EXPECT_EQ(left_->GetItemCount(), 1) << "the row is neither replaced nor removed";
  Add(0, 3);
  EXPECT_EQ(left_->FindSlotOfDistrict(3), 1);
  EXPECT_EQ(left_->GetOffer().GetNominalValue(), D(3)->GetPrice() + D(3)->GetRent(true, true) - 300);
  ExpectConsistent(left_);

  // An offer of five items laid out on the side takes the row's slot too.
  DealOfferPair five;
  five.First().SetPlayer(P(kHuman));
  for (int id : {1, 3, 6, 9, 12}) five.First().AddDistrict(D(id));
  five.Second().SetPlayer(P(kPartner));
  deal_->SetOffers(five);
  EXPECT_EQ(left_->FindSlotOfDistrict(1), 0);
  EXPECT_EQ(left_->GetItemCount(), DealDialog::kSlotCount);
  EXPECT_EQ(left_->GetOffer().GetAdjustment(), 300) << "the rent is still negotiated";
  ExpectConsistent(left_);
}

}  // namespace
