// The turn's action on the screen: what one frame's inputs answer, the
// resignation's confirmation, the intervention dialog, a computer player's
// decision.
#include "game/base/local_text.h"
#include "game/presentation/advisor.h"
#include "game/presentation/commands/qm_default_choice_command.h"
#include "game/presentation/commands/tests/presenter_fixture.h"
#include "game/rules/request_manager.h"

namespace {

// Both taxi cases below expect kActionTaxi although this mask leaves it out, so the taxi's answer
// does not depend on the offered actions.
constexpr uint32_t kTurnMask = kActionBankrupt | kActionDeal | kActionDiceRoll | kActionDone | kActionIntervention;

class TurnActionTest : public PresenterTest {
 protected:
  // Seat 0 is the one whose inputs the tests set through the views. Seat 1 serves as the
  // requester, the creditor and the computer player, so changing the seating affects several
  // tests.
  void SetUp() override {
    PresenterTest::SetUp();
    OpenGame({SeatKind::kRandom, SeatKind::kComputer, SeatKind::kComputer});
  }
};

TEST_F(TurnActionTest, OneFramesInputsGiveTheAnswer) {
  struct Case {
    const char* name;
    int32_t money;
    uint32_t pressed;
    // What the debt dialog reports, apart from the bar's buttons: at -100 with nothing pressed,
    // kActionDeal here is still the answer.
    uint32_t debt_dialog;
    bool taxi;
    bool request;
    int result;  // 0: still asking
  };
  // The cases fix which input wins within one frame. Done pressed together with the taxi gives
  // kActionTaxi, and Done with a request gives kActionIntervention, but at -100 the same request
  // leaves the choice open.
  const Case cases[] = {
      {"a button", 5000, kActionDiceRoll, 0, false, false, kActionDiceRoll},
      {"nothing", 5000, 0, 0, false, false, 0},
      {"the taxi", 5000, 0, 0, true, false, kActionTaxi},
      {"the taxi replaces a button", 5000, kActionDone, 0, true, false, kActionTaxi},
      {"a request replaces a button", 5000, kActionDone, 0, false, true, kActionIntervention},
      {"the debt dialog's button", -100, 0, kActionDeal, false, false, kActionDeal},
      {"no request while the debt dialog is open", -100, 0, 0, false, true, 0},
      {"bankruptcy asks first", 5000, kActionBankrupt, 0, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    P(0)->SetMoney(c.money);
    QMDefaultChoiceCommand choice(controller_, kTurnMask);
    // A first frame without this case's inputs must leave the choice open, so the answer checked
    // below comes from the second frame alone.
    StepFrame(&choice);
    ASSERT_FALSE(choice.IsDone());
    // Zeros and false are written too, so that no input of an earlier case reaches this one.
    views_.action_bar.pressed = c.pressed;
    views_.negative_balance.action = c.debt_dialog;
    panels_[0]->taxi_pressed = c.taxi;
    if (c.request) model_->GetRequestManager()->ToggleRequest(1);
    StepFrame(&choice);
    EXPECT_EQ(choice.IsDone(), c.result != 0);
    if (c.result != 0) {
      EXPECT_EQ(choice.GetResult(), c.result);
    }
    EXPECT_EQ(views_.resign_dialog.shown, c.pressed == kActionBankrupt);
    // The model lives through all the cases, so the second toggle takes the request back before
    // the next one starts.
    if (c.request) model_->GetRequestManager()->ToggleRequest(1);
    // Cases with result 0 are still asking here. Ending the choice by hand must also close the
    // confirmation that the bankruptcy case opened.
    choice.EndHuman();
    EXPECT_FALSE(views_.resign_dialog.shown) << "a confirmation left open would answer a later turn";
  }
}

TEST_F(TurnActionTest, ResignationIsConfirmed) {
  // Resigning with money left, or bankrupt: to the bank, or to the creditor
  // who takes what is left unless he has left the game himself.
  struct Case {
    int32_t money;
    int creditor;
    bool creditor_active;
    const char* line;
  } cases[] = {{1, -1, true, "74 p0"}, {0, -1, true, "75 p0"}, {-500, 1, true, "76 p0 p1"}, {-500, 1, false, "75 p0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The last check compares the whole history, so the line of the case before must go first.
    model_->GetData()->clear_history_entry();
    P(0)->SetMoney(c.money);
    P(0)->GetData()->set_creditor_id(c.creditor);
    P(1)->GetData()->set_active(c.creditor_active);
    QMDefaultChoiceCommand choice(controller_, kTurnMask);
    StepFrame(&choice);
    views_.action_bar.pressed = kActionBankrupt;
    StepFrame(&choice);
    ASSERT_TRUE(views_.resign_dialog.shown);
    // "No" shows the actions again and goes on asking.
    log_.clear();
    views_.resign_dialog.result = ConfirmDialogInterface::kNo;
    StepFrame(&choice);
    EXPECT_FALSE(choice.IsDone());
    EXPECT_FALSE(views_.resign_dialog.shown);
    // The log was emptied while the dialog was open, so this entry can only come from the frame
    // that took the "No".
    EXPECT_TRUE(Called("bar show 6"));
    // After a "No" the resignation starts over: the button has to open a new confirmation before
    // "Yes" can count.
    views_.action_bar.pressed = kActionBankrupt;
    StepFrame(&choice);
    views_.resign_dialog.result = ConfirmDialogInterface::kYes;
    RunToDone(&choice, 5);
    ASSERT_TRUE(choice.IsDone());
    EXPECT_EQ(choice.GetResult(), kActionBankrupt);
    // The resignation's line alone: a debt was told once, by the payment
    // that made it, not at each showing of the actions.
    EXPECT_EQ(History(), std::vector<std::string>{c.line});
  }
}

// The end-of-turn hint tells the player to press Done: it comes only when
// the bar shows Done, never to a player in debt, who may not end the turn.
TEST_F(TurnActionTest, TheDoneHintComesOnlyWithTheDoneButton) {
  const TString hint = LocalText("quickhint.endturn");
  const struct {
    const char* name;
    int32_t money;
    uint32_t offered;
    bool hinted;
  } cases[] = {
      {"a turn that may end", 5000, kTurnMask, true},
      {"in debt", -100, kActionBankrupt | kActionDeal | kActionMortgage, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Fetched anew in each pass, because the pass ends by tearing the game down and opening
    // another.
    Advisor* advisor = screen_->GetAdvisor();
    P(0)->SetMoney(c.money);
    P(0)->SetDice(1, 2);
    QMDefaultChoiceCommand choice(controller_, c.offered);
    StepFrame(&choice);
    bool hinted = false;
    // Any message may be the hint, whatever its place in the advisor's list.
    for (int i = 0; i < advisor->GetMessageCount(); ++i) hinted = hinted || advisor->GetMessageText(i) == hint;
    EXPECT_EQ(hinted, c.hinted);
    choice.EndHuman();
    // A fresh game keeps the first case's hint out of the second, which expects none. SetUp must
    // follow, since the test framework calls TearDown once more at the end.
    TearDown();
    SetUp();
  }
}

TEST_F(TurnActionTest, AnInterventionShowsOnlyItsDialog) {
  QMDefaultChoiceCommand choice(controller_, kActionDeal | kActionMortgage | kActionEndIntervention);
  // The mode is settled by the offered actions at construction, before any frame has run.
  EXPECT_TRUE(choice.IsInterventionMode());
  StepFrame(&choice);
  EXPECT_TRUE(Called("intervention show 0"));
  EXPECT_TRUE(Calls("bar show").empty());
  views_.intervention.action = kActionEndIntervention;
  StepFrame(&choice);
  RunToDone(&choice, 3);
  EXPECT_EQ(choice.GetResult(), kActionEndIntervention);
}

TEST_F(TurnActionTest, TradeUnitsShowTheirBuildButton) {
  P(0)->GetData()->set_trade_united(true);
  P(0)->GetData()->set_trade_unit_value(2);
  QMDefaultChoiceCommand choice(controller_, kActionBuild | kActionDone | kActionIntervention);
  StepFrame(&choice);
  // A trade unit value of 2 is expected on the bar as level 3, logged directly before the bar is
  // shown.
  const auto level = std::find(log_.begin(), log_.end(), "bar level 3");
  ASSERT_NE(level, log_.end());
  EXPECT_EQ(*(level + 1), "bar show 7");
}

TEST_F(TurnActionTest, AComputerPlayerAnswersThroughItsDecision) {
  // The current player changes before the choice is built, so the command meets a computer's seat
  // from its start.
  model_->SetCurrentPlayerId(1);
  QMDefaultChoiceCommand choice(controller_, kActionDiceRoll | kActionDone | kActionIntervention);
  RunToDone(&choice, 1000);
  ASSERT_TRUE(choice.IsDone());
  // Either action passes, so the test does not hang on what the computer prefers. An intervention,
  // though offered, would fail.
  EXPECT_TRUE(choice.GetResult() == kActionDiceRoll || choice.GetResult() == kActionDone) << choice.GetResult();
  EXPECT_TRUE(Calls("bar").empty()) << "a computer player never sees the action bar";
}

}  // namespace
