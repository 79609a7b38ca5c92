// The player panel: binding, names, cards, district icons, the glow, taxi,
// intervention and the background's listeners.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/render/markup.h"
#include "engine/render/texture.h"
#include "game/rules/card.h"
#include "game/rules/district.h"
#include "game/rules/request_manager.h"
#include "game/view_interfaces/player_view_listener.h"
#include "game/windows/player_textures.h"
#include "game/windows/tests/support_panel.h"
#include "game/windows/window_parts.h"
#include "gen_src/DistrictData.pb.h"

namespace {

using PlayerView2Test = PanelTest;

// The panel has no player until SetPlayer, and its index is -1 until then. Calls that need a
// player must do nothing in that state, which the calls at the end try out.
TEST_F(PlayerView2Test, PostInitHidesThePanelAndItsTransientChildren) {
  PlayerView2* panel = BuildPanel();
  EXPECT_FALSE(panel->IsShown());
  for (const char* name : {"mover_prison_icon", "btn_taxi", "player_dice_panel", "player_die1", "player_die2",
                           "intervention_icon", "inactive_marker", "btn_intervention", "player_panel_bg_btn"}) {
    EXPECT_FALSE(Shown(panel, name)) << name;
  }
  for (const char* name : PlayerView2::kCardIconNames) EXPECT_FALSE(Shown(panel, name)) << name;
  EXPECT_EQ(panel->GetPlayerIndex(), -1);
  panel->Refresh();  // without a player: nothing
  panel->OnIntervention();
  EXPECT_EQ(panel->GetCash(), 0);
}

TEST_F(PlayerView2Test, BindingShowsThePlayersNameMoneyAndPictures) {
  Player* player = AddPlayer("<b>x", 3);
  player->SetMoney(37700);
  PlayerView2* panel = BuildPanel();
  panel->SetPlayer(0, player);
  EXPECT_TRUE(panel->IsShown());
  EXPECT_EQ(Find<TText>(panel, "player_name_text")->GetLabel(), EscapeMarkup("<b>x"));
  // Shows that escaping really changes this name; without it the check above could pass on raw
  // markup.
  EXPECT_NE(Find<TText>(panel, "player_name_text")->GetLabel(), TString("<b>x"));
  // Amounts are shown shortened: 37700 appears as 37.7 followed by the character "{".
  EXPECT_EQ(Find<TText>(panel, "player_cashvalue_text")->GetLabel(), TString("$37.7{"));
  EXPECT_EQ(Find<TImage>(panel, "player_mover")->GetTexture(), GetPlayerIconTexture(3, 1));
  // Two missing textures would compare equal above, so the picture must also be shown to exist.
  EXPECT_NE(GetPlayerIconTexture(3, 1), nullptr);
  EXPECT_EQ(Find<TImage>(panel, "player_frame")->GetTexture(), GetIconFrameTexture(0));
  EXPECT_NE(panel->GetGlowSprite(), nullptr);
  EXPECT_FALSE(panel->GetGlowSprite()->IsVisible());
  EXPECT_EQ(panel->GetCash(), 37700);
  // SetCash changes the amount on display; the player's own money is not touched here.
  panel->SetCash(-500);
  EXPECT_NE(Find<TText>(panel, "player_cashvalue_text")->GetLabel(), TString("$37.7{"));
}

TEST_F(PlayerView2Test, TextureNamesFollowMoverSizeSeatAndValue) {
  struct Case {
    int mover, size;
    const char* name;
  };
  // The size picks the letter before "playericon" (0 s, 1 m, 2 l) and the mover picks the last
  // one. Values out of range fall back: size 7 is named like size 1, and movers -1 and 6 are named
  // like mover 0.
  for (const Case& c : std::vector<Case>{{3, 1, "menu/ico_mplayericon_p"},
                                         {0, 0, "menu/ico_splayericon_d"},
                                         {5, 2, "menu/ico_lplayericon_h"},
                                         {-1, 7, "menu/ico_mplayericon_d"},
                                         {6, 1, "menu/ico_mplayericon_d"}}) {
    EXPECT_EQ(PlayerIconName(c.mover, c.size), TString(c.name));
  }
  // This function treats a mover out of range differently from PlayerIconName: 9 gives the same
  // name as 4, not the letter of mover 0.
  EXPECT_EQ(GetMoverIconName(4), TString("interface/menu/ico_mplayericon_k"));
  EXPECT_EQ(GetMoverIconName(9), TString("interface/menu/ico_mplayericon_k"));
  EXPECT_EQ(GetMoverIconName(0), TString("interface/menu/ico_mplayericon_d"));
  // All six die faces and all four seats must have a picture that loads.
  for (int value = 1; value <= 6; ++value) EXPECT_NE(GetDiceTexture(value), nullptr) << value;
  for (int seat = 0; seat < 4; ++seat) EXPECT_NE(GetPlayerNameTexture(seat), nullptr) << seat;
}

TEST_F(PlayerView2Test, CardIconsShowAndHideSecondFirst) {
  Player* player = AddPlayer("Ann");
  PlayerView2* panel = BuildPanel();
  panel->SetPlayer(0, player);
  // (operation, kind) -> icons shown after it.
  struct Step {
    bool show;
    int kind;
    std::vector<const char*> shown;
  };
  // Kind 1 is the taxi card, 3 jail, 0 the rent dodge and 2 the tax dodge. Showing kind 1 twice
  // fills the first taxi icon and then the second, and hiding it once clears the second, so a
  // single card left is always in the first place. Kinds 7 and -1 match no icon and must change
  // nothing. Each step starts from the state the last one left, so their order matters.
  const std::vector<Step> steps = {
      {true, 1, {"ico_taxi1"}},
      {true, 1, {"ico_taxi1", "ico_taxi2"}},
      {true, 3, {"ico_taxi1", "ico_taxi2", "ico_jail1"}},
      {false, 1, {"ico_taxi1", "ico_jail1"}},
      {true, 0, {"ico_taxi1", "ico_jail1", "ico_rentdodge"}},
      {true, 2, {"ico_taxi1", "ico_jail1", "ico_rentdodge", "ico_taxdodge"}},
      {false, 2, {"ico_taxi1", "ico_jail1"}},  // both dodge cards go together
      {false, 1, {"ico_jail1"}},
      {false, 3, {}},
      {false, 7, {}},
      {true, -1, {}},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].show) {
      panel->ShowPart(steps[i].kind);
    } else {
      panel->HidePart(steps[i].kind);
    }
    std::vector<const char*> shown;
    for (const char* name : PlayerView2::kCardIconNames)
      if (Shown(panel, name)) shown.push_back(name);
    // The equal count and the lookups below together prove that exactly the expected icons show:
    // an extra icon would break the count, a missing one its lookup.
    EXPECT_EQ(shown.size(), steps[i].shown.size()) << "step " << i;
    for (const char* name : steps[i].shown) EXPECT_TRUE(Shown(panel, name)) << "step " << i << " " << name;
  }
}

TEST_F(PlayerView2Test, MortgagedDistrictsShowTheirGroupsMortgagedPicture) {
  Player* player = AddPlayer("Ann");
  // District 12 belongs to the red group and has its own icon in the panel, ico_red2; the picture
  // is shared by the group.
  District* red = model_->GetDistrictById(12);
  ASSERT_NE(red, nullptr);
  player->AddDistrict(red);
  PlayerView2* panel = BuildPanel();
  panel->SetPlayer(0, player);
  TImage* icon = Find<TImage>(panel, "ico_red2");
  EXPECT_TRUE(icon->IsShown());
  EXPECT_EQ(icon->GetTexture(), TTexture::Get("hud/ico_red", 0));
  // A mortgage value above 0 marks the district as mortgaged. The change is made in the model, and
  // the Refresh that follows brings the panel up to date.
  red->GetData()->set_mortgage_value(100);
  panel->Refresh();
  EXPECT_EQ(icon->GetTexture(), TTexture::Get("hud/ico_red_m", 0));
  // Guards the check above, which would also pass if the mortgaged picture were missing and both
  // sides were null.
  EXPECT_NE(icon->GetTexture(), nullptr);
  red->GetData()->set_mortgage_value(0);
  panel->Refresh();
  EXPECT_EQ(icon->GetTexture(), TTexture::Get("hud/ico_red", 0));
  player->RemoveDistrict(red);
  panel->Refresh();
  EXPECT_FALSE(icon->IsShown());
}

// A panel refreshed after each of a random run of changes (money, a shown
// amount in between, districts bought, sold, mortgaged, jail) shows what a
// panel bound afresh shows: labels, and each district icon's visibility,
// picture and size; its cash, worth and jail icon are the model's.
TEST_F(PlayerView2Test, ARefreshedPanelShowsWhatAFreshPanelShows) {
  Player* player = AddPlayer("Ann");
  PlayerView2* panel = BuildPanel();
  // As the layout gives them: a picture at another size.
  for (const char* name : PlayerView2::kDistrictIconNames) {
    // The long-lived panel gets this treatment and the fresh ones do not. A refresh that changed
    // the picture but kept the old size would therefore differ from a fresh panel in width and
    // height.
    Find<TImage>(panel, name)->SetImage(TTexture::Get("hud/ico_brown", 0), 2.0f);
  }
  panel->SetPlayer(0, player);
  // A fixed seed makes every run take the same steps, so a failing step number can be reproduced.
  std::mt19937 random(38);
  // Returns 0 to count - 1. The plain remainder is used because the standard fixes the output of
  // mt19937 but not that of its distributions, which may differ between libraries.
  auto pick = [&random](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
  int worth_beyond_cash = 0;
  int jailed = 0;
  for (int step = 0; step < 60; ++step) {
    // Cases 2 and 3 share one branch, so buying or selling a district is twice as likely as any
    // other change.
    switch (pick(6)) {
      case 0:
        // Only 0, 500 and 1000 can come up, so the same amount often returns and refreshes with
        // nothing new to show are covered too.
        player->SetMoney(pick(3) * 500);
        break;
      case 1:
        // Makes the displayed cash differ from the model's. The Refresh below must put the
        // player's real money back even though the model did not change.
        panel->SetCash(pick(3) * 500);
        break;
      case 2:
      case 3: {
        District* district = model_->GetDistrictById(pick(6));
        const std::vector<District*>& owned = player->GetDistricts();
        // Toggles ownership: a district the player has is sold, one they lack is bought, so no
        // district is added twice.
        if (std::find(owned.begin(), owned.end(), district) == owned.end()) {
          player->AddDistrict(district);
        } else {
          player->RemoveDistrict(district);
        }
        break;
      }
      case 4:
        // The district need not be the player's. One mortgaged before it is bought must show the
        // mortgaged picture as soon as its icon appears.
        model_->GetDistrictById(pick(6))->GetData()->set_mortgage_value(pick(2) * 100);
        break;
      default:
        player->GetData()->set_in_jail(pick(2) == 1);
        break;
    }
    panel->Refresh();
    // Built after the refresh from the same player, so it carries no state from earlier steps and
    // serves as the reference.
    PlayerView2* fresh = BuildPanel();
    fresh->SetPlayer(0, player);
    for (const char* name : {"player_cashvalue_text", "player_networthvalue_text"}) {
      EXPECT_EQ(Find<TText>(panel, name)->GetLabel(), Find<TText>(fresh, name)->GetLabel()) << step << " " << name;
    }
    EXPECT_EQ(Shown(panel, "mover_prison_icon"), Shown(fresh, "mover_prison_icon")) << step;
    // And what the model says: the cash, the worth (rents included) and jail.
    EXPECT_STREQ(Find<TText>(panel, "player_cashvalue_text")->GetLabel().CStr(), MoneyLabel(player->GetMoney()).CStr())
        << step;
    EXPECT_STREQ(Find<TText>(panel, "player_networthvalue_text")->GetLabel().CStr(),
                 MoneyLabel(player->GetWorth()).CStr())
        << step;
    EXPECT_EQ(Shown(panel, "mover_prison_icon"), player->GetData()->in_jail()) << step;
    // Counts the steps where the two labels differ, since otherwise a panel showing cash in place
    // of worth would go unnoticed. The jail count below serves the same purpose, and both are
    // checked after the loop.
    worth_beyond_cash += MoneyLabel(player->GetWorth()) != MoneyLabel(player->GetMoney()) ? 1 : 0;
    jailed += player->GetData()->in_jail() ? 1 : 0;
    for (const char* name : PlayerView2::kDistrictIconNames) {
      const TImage* icon = Find<TImage>(panel, name);
      const TImage* expected = Find<TImage>(fresh, name);
      ASSERT_EQ(icon->IsShown(), expected->IsShown()) << step << " " << name;
      // The picture and size of a hidden icon do not matter and may be left over from an earlier
      // step.
      if (!icon->IsShown()) continue;
      EXPECT_EQ(icon->GetTexture(), expected->GetTexture()) << step << " " << name;
      EXPECT_EQ(icon->GetWidth(), expected->GetWidth()) << step << " " << name;
      EXPECT_EQ(icon->GetHeight(), expected->GetHeight()) << step << " " << name;
    }
  }
  EXPECT_GT(worth_beyond_cash, 0) << "steps where the worth and the cash differ";
  EXPECT_GT(jailed, 0) << "steps in jail";
}

TEST_F(PlayerView2Test, TheGlowPulsesBetweenHalfAndFull) {
  Player* player = AddPlayer("Ann");
  PlayerView2* panel = BuildPanel();
  panel->SetPlayer(0, player);
  std::vector<float> alphas;
  // The first update takes the alpha from 1 to 0.97. At 0.03 a step it first drops below a half on
  // the 17th update, at 0.49, so 40 updates are enough to see it turn and rise. The alpha moves
  // even though the panel is not selected and the glow is hidden.
  for (int i = 0; i < 40; ++i) {
    panel->Update();
    alphas.push_back(panel->GetGlowAlpha());
  }
  EXPECT_NEAR(alphas[0], 0.97f, 1e-4);
  float lowest = 1.0f;
  for (float alpha : alphas) lowest = std::min(lowest, alpha);
  // The pulse turns after passing the minimum, not at it, so the lowest alpha lies a little below.
  // The next check limits that overshoot to less than two steps.
  EXPECT_LT(lowest, PlayerView2::kGlowMinimumAlpha);
  EXPECT_GT(lowest, PlayerView2::kGlowMinimumAlpha - 2 * PlayerView2::kGlowStep);
  EXPECT_GT(alphas.back(), lowest) << "turns back up";
  // The pulse must also reach the sprite that is drawn, not just the panel's own value.
  EXPECT_FLOAT_EQ(panel->GetGlowSprite()->GetDrawParams().alpha, alphas.back());
  // Selecting swaps two things: the glow comes on and the intervention button goes, since a
  // selected panel does not offer it. Deselecting brings the button back.
  panel->SetSelected(true);
  EXPECT_TRUE(panel->GetGlowSprite()->IsVisible());
  EXPECT_FALSE(Shown(panel, "btn_intervention"));
  panel->SetSelected(false);
  EXPECT_TRUE(Shown(panel, "btn_intervention")) << "a human's panel";
  EXPECT_FALSE(Shown(panel, "player_panel_bg_btn"));
}

TEST_F(PlayerView2Test, TheTaxiPressIsTakenOnce) {
  Player* player = AddPlayer("Ann");
  PlayerView2* panel = BuildPanel(100, 200);
  panel->SetPlayer(0, player);
  EXPECT_FALSE(panel->ShowTaxiButton()) << "no taxi card";
  EXPECT_FALSE(Shown(panel, "btn_taxi"));
  // The same call is refused above and accepted here; the card is the only difference between
  // them.
  player->AddCard(model_->FindCardOfType(1, 0));
  EXPECT_TRUE(panel->ShowTaxiButton());
  EXPECT_TRUE(Shown(panel, "btn_taxi"));
  // The position includes the panel's own place: with the panel at (100, 200), the button's point
  // is 150 right and 80 down from its corner.
  EXPECT_EQ(panel->GetTaxiButtonPosition(), (TPoint{250, 280}));
  panel->OnTaxiButton();
  // Taking the press also clears it, so whoever asks first gets it and one press cannot be acted
  // on twice.
  EXPECT_TRUE(panel->TakeTaxiPressed());
  EXPECT_FALSE(panel->TakeTaxiPressed());
}

TEST_F(PlayerView2Test, InterventionTogglesTheRequestForHumansOnly) {
  Player* first = AddPlayer("Ann");
  AddPlayer("Bob");
  Player* computer = AddPlayer("Cyd");
  computer->CreateAI();
  Player* rated = AddPlayer("Dee");
  rated->CreateAdvisor();
  rated->UseAdvisorAsAI(true);  // the advisor rates an offer: still a human
  // Four seats cover the four cases: 0 is the current player, 1 a human who is waiting, 2 a
  // computer, and 3 a human whose advisor is in use.
  model_->SetCurrentPlayerId(0);
  (void)first;
  std::vector<PlayerView2*> panels;
  for (int i = 0; i < 4; ++i) {
    panels.push_back(BuildPanel(0, i * 120));
    panels.back()->SetPlayer(i, model_->GetPlayer(i));
  }
  RequestManager* requests = model_->GetRequestManager();
  // The first call makes the request and the second withdraws it, with the icon following each
  // time.
  panels[1]->OnIntervention();
  EXPECT_TRUE(requests->HasRequest(1));
  EXPECT_TRUE(Shown(panels[1], "intervention_icon"));
  panels[1]->OnIntervention();
  EXPECT_FALSE(requests->HasRequest(1));
  EXPECT_FALSE(Shown(panels[1], "intervention_icon"));
  panels[2]->OnIntervention();
  EXPECT_FALSE(requests->HasRequest(2)) << "a computer asks through its own brain";
  // Having an advisor must not be taken for being a computer player, so this request goes through.
  panels[3]->OnIntervention();
  EXPECT_TRUE(requests->HasRequest(3));
  panels[0]->OnIntervention();
  EXPECT_FALSE(requests->HasRequest(0)) << "the current player's own turn";
  EXPECT_FALSE(Shown(panels[0], "intervention_icon"));
  // The intervention button goes through the same toggle.
  TButton* button = Find<TButton>(panels[1], "btn_intervention");
  button->GetAction()->Run(button);
  EXPECT_TRUE(requests->HasRequest(1));
  // Even when asked to show it, a computer's panel keeps the button hidden.
  panels[2]->ShowInterventionButton(true);
  EXPECT_FALSE(Shown(panels[2], "btn_intervention"));
}

// Counts clicks and, when leave_from is set, removes another listener in the middle of being told.
// It owns neither pointer.
class Listening : public PlayerViewListener {
 public:
  void OnPlayerPanelClicked(PlayerView2Interface* panel) override {
    ++clicks;
    // This runs on every click, so from the second one on RemoveListener must put up with a
    // listener it no longer holds.
    if (leave_from) leave_from->RemoveListener(next);
    last = panel;
  }
  int clicks = 0;
  PlayerView2Interface* last = nullptr;
  PlayerView2* leave_from = nullptr;
  PlayerViewListener* next = nullptr;
};

TEST_F(PlayerView2Test, TheBackgroundTellsListenersOfActivePlayersOnly) {
  Player* player = AddPlayer("Ann");
  PlayerView2* panel = BuildPanel();
  panel->SetPlayer(0, player);
  // Held by pointer so that it can be destroyed halfway through the test, while the panel lives
  // on.
  auto second = std::make_unique<Listening>();
  Listening first;
  first.leave_from = panel;
  first.next = second.get();
  // The order of adding matters: first must be told before second, so that the removal happens
  // while second is still waiting for its turn.
  panel->AddListener(&first);
  panel->AddListener(second.get());
  TButton* background = Find<TButton>(panel, "player_panel_bg_btn");
  background->GetAction()->Run(background);
  EXPECT_EQ(first.clicks, 1);
  EXPECT_EQ(first.last, static_cast<PlayerView2Interface*>(panel));
  EXPECT_EQ(second->clicks, 0) << "removed while the first was told";
  second.reset();  // gone: a stale pointer here would show under ASan
  background->GetAction()->Run(background);
  EXPECT_EQ(first.clicks, 2);
  // The flag is changed in the model without refreshing the panel, so the player's state must be
  // looked up at the click.
  player->GetData()->set_active(false);
  background->GetAction()->Run(background);
  EXPECT_EQ(first.clicks, 2) << "an inactive player's panel tells nobody";
  // The panel outlives this local listener, so it is taken off the list before it goes out of
  // scope.
  panel->RemoveListener(&first);
}

TEST_F(PlayerView2Test, DiceValuesInactiveMarkerAndMoneyAnchor) {
  Player* player = AddPlayer("Ann");
  player->SetDice(2, 5);
  PlayerView2* panel = BuildPanel(300, 100);
  panel->SetPlayer(0, player);
  // The dice come from the player's last roll, set before the panel was bound; the panel is not
  // given the values.
  panel->ShowRolledDice();
  EXPECT_TRUE(Shown(panel, "player_dice_panel"));
  EXPECT_EQ(Find<TImage>(panel, "player_die1")->GetTexture(), GetDiceTexture(2));
  EXPECT_EQ(Find<TImage>(panel, "player_die2")->GetTexture(), GetDiceTexture(5));
  // Selected first so that the glow is on. Otherwise the check that going inactive turns it off
  // would prove nothing.
  panel->SetSelected(true);
  panel->SetActive(false);
  EXPECT_TRUE(Shown(panel, "inactive_marker"));
  EXPECT_FALSE(Shown(panel, "player_die1"));
  EXPECT_FALSE(panel->GetGlowSprite()->IsVisible());
  panel->SetActive(true);
  EXPECT_FALSE(Shown(panel, "inactive_marker"));
  // The panel picture: 200 x 104 at (300, 100).
  EXPECT_EQ(panel->GetMoneyAnchor(), (TPoint{400, 204 - 52 - 30}));
  // The glow is centred on the panel picture in the panel's own viewport,
  // where PostDraw draws it.
  const TVec3& glow_place = panel->GetGlowSprite()->GetDrawParams().matrix.row[2];
  EXPECT_FLOAT_EQ(glow_place.x, 100.0f);
  EXPECT_FLOAT_EQ(glow_place.y, 52.0f);
}

}  // namespace
