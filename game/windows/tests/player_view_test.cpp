// The sprite panel: undrawn, but it registers its player's token with the
// rent pop-up, shows the held cards and plays the debt sound.
#include "game/windows/player_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>

#include "engine/render/markup.h"
#include "engine/windows/tests/support/window_script_test_support.h"
#include "entity/collision_context.h"
#include "entity/static_entity_2d.h"
#include "entity/text_entity_2d.h"
#include "game/rules/card.h"
#include "game/rules/money_text.h"
#include "game/rules/district.h"
#include "game/windows/district_card_pack_view.h"
#include "game/windows/rent_view.h"
#include "game/windows/tests/support_panel.h"

namespace {

// Starts the window script once the base set-up is done, then defines the script tables with the
// panel's positions, its fonts and the rent pop-up's grid. The district stack's own grid table is
// not among them: the last test needs a view without a stack first and defines that table itself.
class PlayerViewTest : public WithWindowScript<PanelTest> {
 protected:
  void SetUp() override {
    WithWindowScript<PanelTest>::SetUp();
    StartWindowScript();
    Run(R"(
      PlayerView_Panel_Down_Right = { x = 600, y = 480 }
      PlayerView_Text_Cash_Value = { x = 60, y = 30 }
      PanelValueData = { "fonts/bold.mvec", 15, { 51, 63, 59, 255 } }
      PlayerPanelName = { "fonts/bold.mvec", 16, { 51, 63, 59, 255 } }
      RentView_GridOffset_name = { kXInit = 290, kYInit = 90, kXSpace = 0, kYSpace = 24 }
    )");
  }
};

TEST_F(PlayerViewTest, BuiltUndrawnWithItsPlayersTokenGivenToTheRentPopup) {
  for (int i = 0; i < 4; ++i) AddPlayer(i == 3 ? "<i>y" : "P", i);
  // Given before the view exists, so the card can light up only through the constructor; no
  // ShowCard call follows.
  model_->GetPlayer(3)->AddCard(model_->FindCardOfType(kCardTaxi, 0));
  RentView rent(model_.get());
  PlayerView view(model_->GetPlayer(3), &rent);
  EXPECT_EQ(rent.GetVignettes().Count(), 1);
  EXPECT_EQ(rent.GetVignettes().GetRecords()[0].seat, 3);
  const auto& layered = KVCollisionContext::Instance()->GetLayeredList();
  // Undrawn means absent from the layered list. The buy and rent pop-ups join that list when they
  // are shown.
  EXPECT_EQ(std::count(layered.begin(), layered.end(), view.GetPanel()), 0);
  EXPECT_EQ(view.GetPanel()->GetLocalPosition().x, 600);
  // The name is compared in its escaped form, so a name that contains a tag appears as typed and
  // is not read as markup.
  EXPECT_EQ(view.GetNameText()->GetText(), EscapeMarkup("<i>y"));
  EXPECT_TRUE(view.GetCardImage(3)->IsVisible()) << "the held taxi card";
  EXPECT_FALSE(view.GetCardImage(4)->IsVisible());
}

TEST_F(PlayerViewTest, CardsShowAndHideSecondFirst) {
  AddPlayer("Ann");
  PlayerView view(model_->GetPlayer(0), nullptr);
  view.ShowCard(kCardTaxi);
  // A player can hold two taxi cards, which have images 3 and 4. The first call lights 3 and the
  // second 4; hiding goes the other way round, so a single remaining card is always seen in image
  // 3.
  view.ShowCard(kCardTaxi);
  EXPECT_TRUE(view.GetCardImage(3)->IsVisible());
  EXPECT_TRUE(view.GetCardImage(4)->IsVisible());
  view.HideCard(kCardTaxi);
  EXPECT_TRUE(view.GetCardImage(3)->IsVisible());
  EXPECT_FALSE(view.GetCardImage(4)->IsVisible());
  view.HideCard(kCardTaxi);
  EXPECT_FALSE(view.GetCardImage(3)->IsVisible());
  view.ShowCard(kCardGetOutOfJail);
  view.ShowCard(kCardRentDodge);
  view.ShowCard(kCardTaxDodge);
  // A type of 9 and one of -1 must pass without disturbing the images checked below.
  view.ShowCard(9);
  view.HideCard(-1);
  // The three cards above light images 0, 2 and 5 between them. Image 1 belongs to none of the
  // cards shown here and stays hidden.
  for (int i : {0, 2, 5}) EXPECT_TRUE(view.GetCardImage(i)->IsVisible()) << i;
  EXPECT_FALSE(view.GetCardImage(1)->IsVisible());
}

TEST_F(PlayerViewTest, EachRefreshAtNegativeCashPlaysTheDebtSound) {
  Player* player = AddPlayer("Ann");
  // The debt exists before the view is built, so building it already plays the sound once.
  player->SetMoney(-500);
  PlayerView view(player, nullptr);
  const int after_building = Played(PlayerView::kDebtSound);
  EXPECT_EQ(after_building, 1);
  view.Refresh();
  view.Refresh();
  // The sound is tied to the refresh and not to the moment of falling into debt: the balance stays
  // at -500, yet the count goes from 1 to 3.
  EXPECT_EQ(Played(PlayerView::kDebtSound), after_building + 2);
  EXPECT_EQ(view.GetCashText()->GetText(), TString(FormatMoney(-500).c_str()));
  // Zero is not debt, so this refresh leaves the count at 3.
  player->SetMoney(0);
  view.Refresh();
  EXPECT_EQ(Played(PlayerView::kDebtSound), after_building + 2);
}

// After a refresh the cash shows the player's money whatever was shown
// before: an amount set in between, the same amount again, a text written
// from outside.
TEST_F(PlayerViewTest, ARefreshShowsWhatANewPanelShows) {
  Player* player = AddPlayer("Ann");
  PlayerView view(player, nullptr);
  // The steps run in order and each starts from the state the previous one left. After
  // SetCash(700) the player still holds 1500, so the refresh must go back to 1500; the next step
  // then gives the player the very 700 shown before. A refresh that skipped amounts it believed
  // were on display could fail here.
  const std::function<void()> steps[] = {
      [&] { player->SetMoney(1500); },
      [] {},
      [&] { view.SetCash(700); },
      [&] { player->SetMoney(700); },
      [&] { view.GetCashText()->SetText(TString("x")); },
      [&] { player->SetMoney(-20); },
      [&] { view.SetCash(-20); },
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    steps[i]();
    view.Refresh();
    // Built anew in each round, so no earlier text can linger in it.
    PlayerView fresh(player, nullptr);
    EXPECT_EQ(view.GetCashText()->GetText(), fresh.GetCashText()->GetText()) << i;
    EXPECT_EQ(view.GetCashText()->GetText(), TString(FormatMoney(player->GetMoney()).c_str())) << i;
  }
}

}  // namespace

namespace {

// The district stack follows the player's districts at every refresh; no
// grid table, no stack.
TEST_F(PlayerViewTest, TheDistrictStackFollowsThePlayersDistricts) {
  Player* ann = AddPlayer("Ann");
  {
    // The inner scope ends this view before the grid table is defined. A view built without the
    // table has a null stack, so callers must check the pointer.
    PlayerView view(ann, nullptr);
    EXPECT_EQ(view.GetDistrictCards(), nullptr);
  }
  Run("PlayerView_GridOffset_DistricCard = { kXInit = 60, kYInit = 100, kXSpace = 16, kYSpace = 4 }");
  PlayerView view(ann, nullptr);
  ASSERT_NE(view.GetDistrictCards(), nullptr);
  EXPECT_EQ(view.GetDistrictCards()->GetCount(0), 0);
  // Districts 0 and 1 belong to group 0 and district 21 to group 7, which gives the counts 2 and 1
  // after the refresh.
  for (int id : {0, 1, 21}) ann->AddDistrict(model_->GetDistrictById(id));
  view.Refresh();
  EXPECT_EQ(view.GetDistrictCards()->GetCount(0), 2);
  EXPECT_EQ(view.GetDistrictCards()->GetCount(7), 1);
  EXPECT_TRUE(view.GetDistrictCards()->GetCard(0, 1)->IsVisible());
  // The second index counts from 0 within a group. Group 7 holds one district, so its card 1
  // exists but is hidden.
  EXPECT_FALSE(view.GetDistrictCards()->GetCard(7, 1)->IsVisible());
  // The stack has to shrink as well as grow: with one district left in group 0, card 1 is hidden
  // again.
  ann->RemoveDistrict(model_->GetDistrictById(1));
  view.Refresh();
  EXPECT_FALSE(view.GetDistrictCards()->GetCard(0, 1)->IsVisible());
}

}  // namespace
