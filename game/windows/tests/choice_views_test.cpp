// The choice views: what each shows, the answers their buttons store, the
// jail view's modes and the press on its picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/foundation/config.h"
#include "engine/render/markup.h"
#include "engine/render/sprite.h"
#include "engine/windows/tests/support/window_script_test_support.h"
#include "game/rules/choice_commands.h"
#include "game/rules/money_text.h"
#include "game/windows/industry_tax_view.h"
#include "game/windows/intervention_dialog.h"
#include "game/windows/jail_view.h"
#include "game/windows/mortgage_view.h"
#include "game/windows/negative_balance_dialog.h"
#include "game/windows/player_textures.h"
#include "game/windows/tests/support_panel.h"
#include "game/windows/window_parts.h"

namespace {

// Each test stores an answer by a script call such as OnIndustryTaxButton(), then reads it back
// from the view with GetResult or TakeAction. The fixture starts the window script, builds a view
// under root_ with named children, and later finds those children by name. GetResult leaves an
// answer in place until a show, a hide or a new mode changes it, while TakeAction hands its code
// out once. JailViewTest builds on the same fixture and adds picture groups and modes, which end
// by a button's call or by a press on the picture.
class ChoiceViewsTest : public WithWindowScript<PanelTest> {
 protected:
  void SetUp() override {
    WithWindowScript<PanelTest>::SetUp();
    StartWindowScript();
  }
  // Adds the view at the rectangle, gives it the named children and
  // initialises it with the style table.
  template <class W>
  W* Make(W* view, const std::vector<std::pair<const char*, TWindow*>>& children, const std::string& table = "{}") {
    // The children are attached before Init and PostInit run, so a view that looks them up by name
    // in either call finds them.
    Add(root_, view, TRect{220, 180, 580, 420});
    // Children stack in steps of 32: the first spans 0 to 30, the second 32 to 62. Each starts at
    // x 10 and is 140 wide, and the industry tax test counts on both numbers.
    int y = 0;
    for (const auto& [name, child] : children) {
      Child(view, child, name, TRect{10, y, 150, y + 30});
      y += 32;
    }
    // The style is a local that ends with Make, so a view may use the pointer only inside the two
    // calls.
    TWindowStyle style(tables_.Make(table));
    view->Init(&style);
    view->PostInit(&style);
    return view;
  }
  // The lookup result is used unchecked, so the name must belong to a child that the test has
  // added.
  bool Shown(TWindow* view, const char* name) { return view->FindChild(name, -1)->IsShown(); }
  // The cast is unchecked too: the named child must be a TText, or the read is undefined.
  std::string Label(TWindow* view, const char* name) {
    return static_cast<TText*>(view->FindChild(name, -1))->GetLabel().CStr();
  }
};

// The dodge needs both flags: the row with a dodge but no price hides the dodge button and turns
// the pay button into a plain OK.
TEST_F(ChoiceViewsTest, IndustryTaxOffersAPriceAndADodgeOnlyWithIndustry) {
  auto* pay = new TButton();
  auto* view = Make(new IndustryTaxView(), {{"Btn_industrytax_pay", pay},
                                            {"Btn_industrytax_dodge", new TButton()},
                                            {"industrytax_text", new TText(true)}});
  // The caption belongs to the button, so it can't go through Make's list, which attaches
  // everything directly to the view.
  Child(pay, new TText(true), "label", TRect{0, 0, 140, 30});
  EXPECT_FALSE(view->IsShown());
  struct Case {
    bool price, dodge, dodge_shown;
    std::string label;
  };
  // Built from kTax and FormatMoney, so a changed tax or money format doesn't break the label
  // check.
  const std::string priced = "Pay (" + FormatMoney(IndustryTaxView::kTax) + ")";
  for (const Case& c : std::vector<Case>{{true, true, true, priced},
                                         {true, false, false, priced},
                                         {false, true, false, "OK"},
                                         {false, false, false, "OK"}}) {
    // Puts an answer in place before each Show; without it the zero below would also pass if Show
    // cleared nothing.
    Run("OnIndustryTaxButton()");
    view->Show(c.price, c.dodge);
    EXPECT_TRUE(view->IsOpen());
    EXPECT_EQ(view->GetResult(), 0) << "opening clears the answer";
    EXPECT_EQ(Shown(view, "Btn_industrytax_dodge"), c.dodge_shown);
    EXPECT_EQ(std::string(pay->GetLabel().CStr()), c.label);
    // Without industry there is no tax to speak of, and the lone button
    // stands in the middle.
    EXPECT_EQ(Label(view, "industrytax_text"), LocalText(c.price ? "hud.industrytax.text" : "hud.industrytax.none").CStr());
    // The view is 580 - 220 = 360 wide and the button 140, so a lone button moves to x 110; with
    // the dodge beside it, it keeps the x 10 that Make gave it.
    EXPECT_EQ(pay->GetRect().left, c.dodge_shown ? 10 : (360 - 140) / 2);
  }
  // The last row left the dodge button hidden, yet its script call still stores the answer. The
  // pay call then replaces it with no Show in between, so the latest call wins.
  Run("OnIndustryTaxButtonDodge()");
  EXPECT_EQ(view->GetResult(), kTaxDodgeCard);
  Run("OnIndustryTaxButton()");
  EXPECT_EQ(view->GetResult(), kTaxPay);
  EXPECT_TRUE(view->IsShown()) << "the command hides it";
  view->Hide();
  EXPECT_FALSE(view->IsOpen());
  EXPECT_FALSE(Shown(view, "Btn_industrytax_dodge"));
}

// Both dialogs live under one root, so this also checks that each script call reaches its own
// dialog. TakeAction returns the stored code and resets it to 0.
TEST_F(ChoiceViewsTest, ButtonCodesAreTakenOnce) {
  auto* intervention = Make(new InterventionDialog(), {{"intervention_title", new TText(true)},
                                                       {"intervention_icon", new TImage(true)},
                                                       {"intervention_iconframe", new TImage(true)}});
  auto* negative = Make(new NegativeBalanceDialog(), {{"Btn_negativebalance_deal", new TButton()},
                                                      {"Btn_negativebalance_mortgage", new TButton()},
                                                      {"Btn_negativebalance_bankruptcy", new TButton()}});
  // Both dialogs use kActionDeal and kActionMortgage, so the code alone can't tell which one must
  // hold it; the flag does.
  struct Case {
    const char* call;
    uint32_t code;
    bool intervention;
  };
  const std::vector<Case> cases = {
      {"OnInterventionButtonDeal()", kActionDeal, true},
      {"OnInterventionButtonMortgage()", kActionMortgage, true},
      {"OnInterventionButtonDone()", kActionEndIntervention, true},
      {"OnNegativeBalanceButtonDeal()", kActionDeal, false},
      {"OnNegativeBalanceButtonMortgage()", kActionMortgage, false},
      {"OnNegativeBalanceButtonBankruptcy()", kActionBankrupt, false},
  };
  for (const Case& c : cases) {
    Run(c.call);
    if (c.intervention) {
      EXPECT_EQ(intervention->TakeAction(), c.code) << c.call;
      EXPECT_EQ(intervention->TakeAction(), 0u);
    } else {
      EXPECT_EQ(negative->TakeAction(), c.code) << c.call;
      EXPECT_EQ(negative->TakeAction(), 0u);
    }
  }
  // One play after all six calls and twelve reads: the sound belongs to the bankruptcy call, and
  // neither the other answers nor TakeAction add another.
  EXPECT_EQ(Played(NegativeBalanceDialog::kBankruptSound), 1) << "even when nobody reads the answer";
  // This answer is left unread on purpose, so that Show has something to clear.
  Run("OnNegativeBalanceButtonDeal()");
  negative->Show(0);
  EXPECT_EQ(negative->TakeAction(), 0u) << "opening clears the answer";
}

// Show takes a bit mask of the allowed actions, and each button follows its own bit. The dialog
// itself opens even for mask 0, with none of the three buttons shown.
TEST_F(ChoiceViewsTest, NegativeBalanceShowsTheAllowedButtons) {
  auto* dialog = Make(new NegativeBalanceDialog(), {{"Btn_negativebalance_deal", new TButton()},
                                                    {"Btn_negativebalance_mortgage", new TButton()},
                                                    {"Btn_negativebalance_bankruptcy", new TButton()}});
  EXPECT_FALSE(dialog->IsShown());
  // The order makes buttons change both ways: mortgage, for example, goes off, off, on, off, on,
  // so a button that Show only ever hid or only ever showed would fail.
  for (uint32_t mask : std::vector<uint32_t>{0u, kActionBankrupt, kActionDeal | kActionMortgage, kActionBankrupt | kActionDeal | 1u,
                        kActionBankrupt | kActionDeal | kActionMortgage}) {
    dialog->Show(mask);
    EXPECT_TRUE(dialog->IsShown()) << mask;
    EXPECT_EQ(Shown(dialog, "Btn_negativebalance_bankruptcy"), (mask & kActionBankrupt) != 0) << mask;
    EXPECT_EQ(Shown(dialog, "Btn_negativebalance_deal"), (mask & kActionDeal) != 0) << mask;
    EXPECT_EQ(Shown(dialog, "Btn_negativebalance_mortgage"), (mask & kActionMortgage) != 0) << mask;
  }
  // The last mask showed the bankruptcy button, so this check sees a real change.
  dialog->HideButtons();
  EXPECT_FALSE(Shown(dialog, "Btn_negativebalance_bankruptcy"));
  dialog->Hide();
  EXPECT_FALSE(dialog->IsShown());
}

// A null player is allowed: the dialog still opens and keeps the title of the player shown before.
TEST_F(ChoiceViewsTest, InterventionShowsThePlayerOrWhatItHad) {
  auto* dialog = Make(new InterventionDialog(), {{"intervention_title", new TText(true)},
                                                 {"intervention_icon", new TImage(true)},
                                                 {"intervention_iconframe", new TImage(true)}});
  // The name holds a '<', which a markup label could take for the start of a tag, so the title is
  // expected in escaped form. The 0 is also the index under which the icon and frame textures are
  // looked up below.
  Player* player = AddPlayer("a<b", 0);
  AddPlayer("Bob", 4);
  // Bob goes first so that the next Show has to replace a title, not just fill an empty one.
  dialog->Show(model_->GetPlayer(1));
  EXPECT_EQ(Label(dialog, "intervention_title"), "Bob");
  dialog->Show(player);
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_EQ(TString(Label(dialog, "intervention_title").c_str()), EscapeMarkup("a<b"));
  EXPECT_EQ(static_cast<TImage*>(dialog->FindChild("intervention_icon", -1))->GetTexture(),
            GetPlayerIconTexture(0, 1));
  EXPECT_EQ(static_cast<TImage*>(dialog->FindChild("intervention_iconframe", -1))->GetTexture(),
            GetIconFrameTexture(0));
  dialog->Show(nullptr);
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_EQ(TString(Label(dialog, "intervention_title").c_str()), EscapeMarkup("a<b"));
}

// GetResult doubles as the view's state: kClosed while hidden, kWaiting once shown, then the
// answer. Hide puts it back to kClosed, so a caller must read the answer before hiding.
TEST_F(ChoiceViewsTest, MortgageTextsAndAnswers) {
  auto* view = Make(new MortgageView(), {{"mortgage_playermoney_text", new TText(true)},
                                         {"mortgage_value_text", new TText(true)}});
  EXPECT_FALSE(view->IsShown());
  EXPECT_EQ(view->GetResult(), MortgageView::kClosed);
  // Zero counts as a gain and gets the plus, while -300 has only what FormatMoney gives it. The
  // player's money never gets a plus, as 1500 shows.
  for (int amount : {0, 1500, -300}) {
    view->SetValue(amount);
    EXPECT_EQ(Label(view, "mortgage_value_text"), (amount >= 0 ? "+" : "") + FormatMoney(amount)) << amount;
    view->SetPlayerMoney(amount);
    EXPECT_EQ(Label(view, "mortgage_playermoney_text"), FormatMoney(amount));
  }
  view->Show();
  EXPECT_EQ(view->GetResult(), MortgageView::kWaiting);
  Run("OnMortgageButtonAccept()");
  EXPECT_EQ(view->GetResult(), MortgageView::kAccepted);
  // Cancel follows Accept without a new Show and replaces it; the view stays open until the caller
  // hides it.
  Run("OnMortgageButtonCancel()");
  EXPECT_EQ(view->GetResult(), MortgageView::kCancelled);
  EXPECT_TRUE(view->IsShown());
  view->Hide();
  EXPECT_EQ(view->GetResult(), MortgageView::kClosed);
}

// Builds the view by hand and not with Make, because its parts are nested (the card button sits in
// the injail panel) and its style table needs pictures.
class JailViewTest : public ChoiceViewsTest {
 protected:
  void SetUp() override {
    ChoiceViewsTest::SetUp();
    view_ = new JailView();
    Add(root_, view_, TRect{220, 180, 580, 420});
    panel_ = Child(view_, new TWindow(), "injail", TRect{0, 0, 360, 200});
    // The turns text hangs on the view and not on the panel, so hiding the panel does not hide it
    // through its parent.
    Child(view_, new TText(true), "injail_turnsleft_text", TRect{20, 44, 336, 104});
    Child(panel_, new TButton(), "Btn_injail_usecard", TRect{242, 142, 316, 182});
    // One picture for each of the two picture modes, both at 0, 0, so the press test can take half
    // of right and bottom as the picture's middle.
    TWindowStyle style(tables_.Make(
        "{ gotojail = { { image = 'ui/dialog/gotojail', name = 'in', x = 0, y = 0 } },"
        "  justvisiting = { { image = 'ui/dialog/justvisiting', name = 'visit', x = 0, y = 0 } } }"));
    view_->Init(&style);
    view_->PostInit(&style);
    // As the program sets it: a picture group's root has no picture itself.
    SetConfig("hittestchildren", "1");
  }
  void TearDown() override {
    // The setting goes back to 0 before the base class tears down, so tests that run later don't
    // inherit child hit testing.
    SetConfig("hittestchildren", "0");
    ChoiceViewsTest::TearDown();
  }
  JailView* view_ = nullptr;
  TWindow* panel_ = nullptr;
};

// Unlike the other views, a choice here closes itself: the script call stores the result, sets the
// mode to idle and hides the panel. The result outlives that and is cleared when choosing starts
// again.
TEST_F(JailViewTest, ChoosingShowsThePanelAndAChoiceEndsIt) {
  EXPECT_EQ(view_->GetMode(), JailView::kIdle);
  EXPECT_FALSE(panel_->IsShown());
  struct Case {
    const char* call;
    int result;
  };
  for (const Case& c : std::vector<Case>{{"OnInJailButtonDouble()", kJailThrowDice},
                                         {"OnInJailButtonPayBail()", kJailPayBail},
                                         {"OnInJailButtonUseCard()", kJailUseCard}}) {
    // The arguments are the mode, whether the card button is offered, and the turns left that the
    // text shows.
    view_->SetMode(JailView::kChoosing, true, 2);
    EXPECT_TRUE(panel_->IsShown());
    EXPECT_TRUE(Shown(view_, "Btn_injail_usecard"));
    EXPECT_EQ(view_->GetResult(), 0) << "the choice flags are cleared";
    EXPECT_EQ(Label(view_, "injail_turnsleft_text"), "Turns left in jail: 2");
    Run(c.call);
    EXPECT_EQ(view_->GetMode(), JailView::kIdle);
    EXPECT_EQ(view_->GetResult(), c.result);
    EXPECT_FALSE(panel_->IsShown());
  }
  view_->SetMode(JailView::kChoosing, false, 1);
  EXPECT_FALSE(Shown(view_, "Btn_injail_usecard")) << "stays hidden from the last end";
  // A mode the view doesn't know is stored as it is, and the panel stays as the choosing mode
  // before it left it.
  view_->SetMode(7, false, 1);
  EXPECT_EQ(view_->GetMode(), 7);
  EXPECT_TRUE(panel_->IsShown()) << "an unknown mode changes nothing else";
}

// In the two picture modes the view takes a press only on the picture, and that press sets it to
// idle and hides the picture.
TEST_F(JailViewTest, APressOnTheShownPictureEndsIt) {
  for (int mode : {JailView::kGoToJail, JailView::kJustVisiting}) {
    view_->SetMode(mode, false, 0);
    AssetGroup& shown = mode == JailView::kGoToJail ? view_->GetGoToJailPictures() : view_->GetJustVisitingPictures();
    // Stops the test here if the group has no root, since the lines below dereference it.
    ASSERT_TRUE(shown.GetRoot());
    EXPECT_TRUE(shown.GetRoot()->IsVisible());
    const TRect picture = shown.GetRoot()->GetRect(shown.GetRoot()->GetDrawParams(), -1);
    // Without a loaded picture the rectangle could be empty, and the inside and outside presses
    // would then prove nothing.
    ASSERT_GT(picture.right, 100) << "the picture is shipped";
    // Five pixels past the right edge: the press is not taken, and both mode and picture stay.
    EXPECT_FALSE(view_->OnMouseDown(TPoint{picture.right + 5, 10})) << "outside";
    EXPECT_EQ(view_->GetMode(), mode);
    EXPECT_TRUE(shown.GetRoot()->IsVisible());
    EXPECT_TRUE(view_->OnMouseDown(TPoint{picture.right / 2, picture.bottom / 2}));
    EXPECT_EQ(view_->GetMode(), JailView::kIdle);
    EXPECT_FALSE(shown.GetRoot()->IsVisible());
  }
  EXPECT_FALSE(view_->OnMouseDown(TPoint{50, 50})) << "idle: no press is taken";
  // The choosing mode also refuses a press on the view itself; it ends through the script calls of
  // its buttons.
  view_->SetMode(JailView::kChoosing, false, 3);
  EXPECT_FALSE(view_->OnMouseDown(TPoint{50, 50}));
}

}  // namespace
