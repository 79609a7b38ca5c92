// The buy and rent pop-ups: buttons by the enables, money and rent texts,
// the owner and the vignettes, the layered list and the button ids.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/render/markup.h"
#include "engine/windows/tests/support/window_script_test_support.h"
#include "entity/button_2d.h"
#include "entity/collision_context.h"
#include "entity/static_entity_2d.h"
#include "entity/text_entity_2d.h"
#include "game/base/popup_buttons.h"
#include "game/rules/district.h"
#include "game/rules/money_text.h"
#include "game/windows/buy_view.h"
#include "game/windows/rent_view.h"
#include "game/windows/tests/support_panel.h"
#include "gen_src/DistrictData.pb.h"

namespace {

// Starts the script but defines no tables. Each test calls DefineTables before it builds a pop-up,
// and so can choose to go without the grids.
class PopupTest : public WithWindowScript<PanelTest> {
 protected:
  void SetUp() override {
    WithWindowScript<PanelTest>::SetUp();
    StartWindowScript();
  }
  // With with_grids false the panel positions, fonts and button styles are still defined; just the
  // two grid tables are left out.
  void DefineTables(bool with_grids = true) {
    Run(R"(
      BuyView_Static_Panel = { x = 200, y = 110 }
      BuyView_Text_Tittle = { x = 0, y = 12 }
      BuyView_Text_Advice = { x = 200, y = 60 }
      BuyView_Text_Cost = { x = 200, y = 200 }
      BuyView_Text_CostValue = { x = 290, y = 200 }
      BuyView_RentDodgeCard = { x = 250, y = 60 }
      PanelTitle = { "fonts/bold.mvec", 22, { 51, 63, 59, 255 } }
      PanelTitleData = { "fonts/default.mvec", 15, { 51, 63, 59, 255 } }
      BuildButtonStyle = { font = { "fonts/bold.mvec", 16, { 51, 63, 59, 255 } },
        graphics = { "ui/buttons/popup_01", "ui/buttons/popup_02", "ui/buttons/popup_03", "ui/buttons/popup_04" } }
      RentDodgeButtonStyle = { font = { "fonts/bold.mvec", 16, { 51, 63, 59, 255 } },
        graphics = { "ui/buttons/rentdodge_01", "ui/buttons/rentdodge_02", "ui/buttons/rentdodge_03",
                     "ui/buttons/rentdodge_04" } }
    )");
    if (with_grids) {
      Run(R"(
        BuyView_GridOffset_Btn = { kXInit = 220, kYInit = 250, kXSpace = 0, kYSpace = 50 }
        RentView_GridOffset_name = { kXInit = 290, kYInit = 90, kXSpace = 0, kYSpace = 24 }
      )");
    }
  }
  // True for exactly one entry, so expecting true also rules out a panel that was added twice.
  static bool InLayeredList(const std::shared_ptr<StaticEntity2D>& panel) {
    const auto& list = KVCollisionContext::Instance()->GetLayeredList();
    return std::count(list.begin(), list.end(), panel) == 1;
  }
  // Every state other than disabled counts as enabled.
  static bool Enabled(const std::shared_ptr<Button2D>& button) {
    return button->GetButtonState() != Button2D::kDisabled;
  }
};

TEST_F(PopupTest, BuyButtonsFollowTheEnablesAndTheLayeredListHoldsThePanelOnce) {
  DefineTables();
  BuyView buy;
  EXPECT_FALSE(InLayeredList(buy.GetPanel()));
  for (auto [buy_on, auction_on] : std::vector<std::pair<bool, bool>>{{true, true}, {false, true}, {true, false}}) {
    buy.Show(3, buy_on, auction_on);
    // The second call must not add the panel again. No Hide runs between the rounds either, so
    // after six calls to Show a single Hide has to take the panel off the list.
    buy.Show(3, buy_on, auction_on);
    EXPECT_TRUE(InLayeredList(buy.GetPanel())) << "once, however often shown";
    EXPECT_EQ(Enabled(buy.GetBuyButton()), buy_on);
    EXPECT_EQ(Enabled(buy.GetAuctionButton()), auction_on);
  }
  buy.Hide();
  EXPECT_FALSE(InLayeredList(buy.GetPanel()));
  // The last round left the buy button enabled, so it must be Hide that disabled it.
  EXPECT_FALSE(Enabled(buy.GetBuyButton()));
  // With the panel at (200, 110), the card lies 16 to the right of its corner and 48 below it.
  EXPECT_EQ(buy.GetCardPosition(), (TPoint{216, 158}));
  EXPECT_EQ(buy.GetBuyButton()->GetLocalPosition().y, 250);
  // The grid starts at y = 250 with a row spacing of 50: the buy button takes the first row and
  // the auction button the second, 250 + 50 = 300.
  EXPECT_EQ(buy.GetAuctionButton()->GetLocalPosition().y, 300);
  // The ids are found through the buttons' commands. Buy and auction have 5 and 6, the rent
  // pop-up's buttons 7 to 9, so the two pop-ups do not share an id.
  EXPECT_EQ(FindPopupButtonId(buy.GetBuyButton()->command), 5);
  EXPECT_EQ(FindPopupButtonId(buy.GetAuctionButton()->command), 6);
}

TEST_F(PopupTest, PricesAreTheGamesMoneyTexts) {
  DefineTables();
  BuyView buy;
  // Covers zero, both sides of the first thousand, a larger price and a negative one.
  for (int price : {0, 999, 1000, 37700, -500}) {
    buy.SetPriceText(price);
    EXPECT_EQ(buy.GetCostText()->GetText(), TString(FormatMoney(price).c_str())) << price;
  }
}

TEST_F(PopupTest, WithoutGridTablesTheButtonsSitAtThePanelsCorner) {
  DefineTables(false);
  BuyView buy;
  // A missing grid table is no error: the offsets fall back to 0, relative to the panel.
  EXPECT_EQ(buy.GetBuyButton()->GetLocalPosition().x, 0);
  EXPECT_EQ(buy.GetAuctionButton()->GetLocalPosition().y, 0);
}

TEST_F(PopupTest, RentShowsTheOwnerTheRentAndTheDodgeButtonByItsFlag) {
  DefineTables();
  Player* owner = AddPlayer("<b>x", 2);
  AddPlayer("Bob", 4);
  District* district = model_->GetDistrictById(5);
  ASSERT_NE(district, nullptr);
  // Ownership is recorded in two places, on the district and among the player's districts, and
  // neither call here is left to imply the other.
  district->SetOwner(owner);
  owner->AddDistrict(district);
  RentView rent(model_.get());
  rent.AddPlayer(model_->GetPlayer(0));
  rent.AddPlayer(model_->GetPlayer(1));
  // After the district id come the flags for pay, deal and dodge, in that order.
  rent.Show(5, true, false, true);
  EXPECT_TRUE(InLayeredList(rent.GetPanel()));
  EXPECT_EQ(rent.GetOwnerText()->GetText(), EscapeMarkup("<b>x"));
  // The expected amount is asked of the district itself, so the check does not depend on the
  // figures in the district data.
  EXPECT_EQ(rent.GetRentText()->GetText(),
            TString("Rent: ") + TString(FormatMoney(district->GetRent(true, true)).c_str()));
  EXPECT_TRUE(Enabled(rent.GetPayButton()));
  EXPECT_FALSE(Enabled(rent.GetDealButton()));
  EXPECT_TRUE(rent.GetDodgeButton()->IsVisible());
  EXPECT_TRUE(Enabled(rent.GetDodgeButton()));
  rent.Show(5, true, true, false);
  // A cleared flag works differently by button: the deal button was merely disabled above, while
  // the dodge button disappears.
  EXPECT_FALSE(rent.GetDodgeButton()->IsVisible());
  EXPECT_EQ(FindPopupButtonId(rent.GetPayButton()->command), 7);
  EXPECT_EQ(FindPopupButtonId(rent.GetDealButton()->command), 8);
  EXPECT_EQ(FindPopupButtonId(rent.GetDodgeButton()->command), 9);

  // A district with a mortgage value above zero brings no rent. The text is worked out anew by
  // Show, so the next call turns it into 0.
  district->GetData()->set_mortgage_value(100);
  rent.Show(5, true, true, false);
  EXPECT_EQ(rent.GetRentText()->GetText(), TString("Rent: ") + TString(FormatMoney(0).c_str()));
  rent.Hide();
  EXPECT_FALSE(InLayeredList(rent.GetPanel()));
  EXPECT_EQ(rent.GetCardPosition(), (TPoint{216, 158}));
}

TEST_F(PopupTest, VignettesJoinThePanelOnceEveryPlayerHasOneAndOnlyTheOwnersShows) {
  DefineTables();
  for (int count : {2, 4}) {
    // Players pile up in a model, so each round needs a new one. The pop-up keeps a plain pointer
    // to the model, but it is local to the loop body and is gone before the model is replaced.
    model_ = std::make_unique<GameModel>(5u);
    for (int i = 0; i < count; ++i) AddPlayer("P" + std::to_string(i), i);
    District* district = model_->GetDistrictById(8);
    // The last player owns the district, at seat 1 in the round of two and seat 3 in the round of
    // four, so a token picked by a fixed index would fail.
    Player* owner = model_->GetPlayer(count - 1);
    district->SetOwner(owner);
    RentView rent(model_.get());
    for (int i = 0; i < count; ++i) {
      const auto& records = rent.GetVignettes().GetRecords();
      // Before the first player is added there is no record to look at. From then until the last
      // one is added, the vignettes have no parent.
      if (!records.empty()) {
        EXPECT_EQ(records.front().image->GetParent(), nullptr) << "too few: left off the panel";
      }
      rent.AddPlayer(model_->GetPlayer(i));
    }
    rent.Show(8, true, true, false);
    int visible = 0;
    for (const PlayerVignette::Record& record : rent.GetVignettes().GetRecords()) {
      EXPECT_EQ(record.image->GetParent(), rent.GetPanel()) << count;
      // Measured from the name grid's start at (290, 90), this gives x = 262 and y = 22 for all
      // the tokens. They lie on top of one another, which is why no more than one may be visible.
      EXPECT_EQ(record.image->GetLocalPosition().x, 290 - 28);
      EXPECT_EQ(record.image->GetLocalPosition().y, 90 - 48 - 20);
      if (record.image->IsVisible()) {
        ++visible;
        EXPECT_EQ(record.seat, count - 1);
      }
    }
    EXPECT_EQ(visible, 1) << count;
    // A district without owner shows no name and no token.
    district->SetOwner(nullptr);
    rent.Show(8, true, true, false);
    EXPECT_EQ(rent.GetOwnerText()->GetText(), TString());
    for (const PlayerVignette::Record& record : rent.GetVignettes().GetRecords())
      EXPECT_FALSE(record.image->IsVisible());
    // No expectation follows these two calls. With ids of -1 and 1000 they just have to return.
    rent.Show(-1, true, true, false);
    rent.Show(1000, true, true, false);
  }
}

}  // namespace
