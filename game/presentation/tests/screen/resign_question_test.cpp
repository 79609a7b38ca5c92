// The "Give up?" question of the turn on the shipped screen, answered with
// the mouse: the action bar's button opens it; "No" and "Cancel" close it
// and give the turn's buttons back, "Yes" gives up.
#include <gtest/gtest.h>

#include "engine/windows/window_manager.h"
#include "game/presentation/commands/qm_default_choice_command.h"
#include "game/presentation/tests/humanplay/screen_input.h"
#include "game/presentation/tests/screen/game_screen_fixture.h"
#include "game/rules/command.h"
#include "game/rules/player.h"

namespace {

class ResignQuestionTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    if (HasFatalFailure()) return;
    controller_ = SetGame(SimulatorGame({SeatKind::kRandom, SeatKind::kComputer}));
    screen_ = OpenScreen();
    ASSERT_NE(screen_, nullptr);
    screen_->AttachController();
    screen_->CreateBoardView();
    // Shown as the screen shows it in play.
    auto* bar = dynamic_cast<TWindow*>(screen_->GetViews().action_bar);
    ASSERT_NE(bar, nullptr);
    bar->Show();
    // The program's script loop, which runs the commands of pressed buttons.
    Start("while true do WaitForMessage() end");
    controller_->GetModel()->SetCurrentPlayerId(0);
    controller_->GetModel()->GetPlayer(0)->SetMoney(5000);
  }
  // A frame of the question; the game itself is not started.
  void Step(Command* command) {
    controller_->Update(16);
    Command::Step(command);
  }
  // A press and release with the mouse on the shown window; false when it
  // is not shown.
  bool Click(const char* name) {
    TWindow* window = FindShownChild(screen_->GetModalParent(), name);
    if (window == nullptr) return false;
    SendMouse(*manager_, kEventMouseMove, CentreOf(*window));
    PressMouse(*manager_, CentreOf(*window));
    return true;
  }
  bool Shown(const char* name) { return FindShownChild(screen_->GetModalParent(), name) != nullptr; }

  QMGameController* controller_ = nullptr;
  GameWindow* screen_ = nullptr;
};

TEST_F(ResignQuestionTest, NoAndCancelKeepPlayingAndYesGivesUp) {
  QMDefaultChoiceCommand choice(controller_, kActionBankrupt | kActionDiceRoll | kActionDone);
  Step(&choice);
  for (const char* answer : {"resign_no", "resign_cancel"}) {
    SCOPED_TRACE(answer);
    ASSERT_TRUE(Click("Btn_ActionBar_Bankrupt"));
    Step(&choice);
    ASSERT_TRUE(Shown("resigndialog"));
    EXPECT_FALSE(Shown("Btn_ActionBar_Bankrupt"));
    ASSERT_TRUE(Click(answer));
    Step(&choice);
    EXPECT_FALSE(Shown("resigndialog"));
    EXPECT_TRUE(Shown("Btn_ActionBar_Bankrupt")) << "the turn's buttons are back";
    EXPECT_FALSE(choice.IsDone());
  }
  ASSERT_TRUE(Click("Btn_ActionBar_Bankrupt"));
  Step(&choice);
  ASSERT_TRUE(Click("resign_yes"));
  Step(&choice);
  EXPECT_TRUE(choice.IsDone());
  EXPECT_EQ(choice.GetResult(), kActionBankrupt);
}

}  // namespace
