// A pause stops the game's clock: a timed game left for minutes in the
// pause menu, in each dialog the pause menu opens, or at the quit question
// keeps its time left and its time played.
#include <gtest/gtest.h>

#include <vector>

#include "engine/windows/button.h"
#include "engine/windows/modal_window.h"
#include "game/menus/tests/support/menu_screens_fixture.h"
#include "game/presentation/game_window.h"
#include "gen_src/GameModelData.pb.h"

namespace {

class PauseClockTest : public MenuScreensTest {
 protected:
  void SetUp() override {
    MenuScreensTest::SetUp();
    if (HasFatalFailure()) return;
    // The dialogs open for real, as in the program.
    Run("DoModal = gLibraryDoModal");
  }
  // Presses the named button of the dialog on top, as a click does.
  void Press(const char* name) {
    TModalWindow* top = manager_->GetTopModal();
    TButton* button = top ? TButton::Cast(top->FindChild(name, -1)) : nullptr;
    ASSERT_NE(button, nullptr) << name << "\n" << LogText();
    button->DoCommand();
    Frame(2);
    manager_->DestroyPendingWindows();
  }
};

TEST_F(PauseClockTest, MinutesInAPauseDoNotCountInATimedGame) {
  struct Case {
    const char* what;
    // The script the program runs when the window is closed; none: Escape.
    const char* opened_by;
    // A minute passes before each press.
    std::vector<const char*> presses;
  };
  const Case cases[] = {
      {"the pause menu", nullptr, {"pause_resume"}},
      {"the options", nullptr, {"pause_options", "btn.cancel", "pause_resume"}},
      {"the rules", nullptr, {"pause_rules", "btn.return", "pause_resume"}},
      {"the save screen", nullptr, {"pause_save", "btn.cancel", "pause_resume"}},
      {"the quit question", "scripts/quitverify.lua", {"quitverify_no"}},
  };
  // Two human seats: the first question waits while the clock runs.
  SetGame(SimulatorGame({SeatKind::kRandom, SeatKind::kRandom}));
  GameModel* model = KestraneGame::Instance()->GetController()->GetModel();
  model->SetGameMode(GameModelData::GAMEMODE_TIMED);
  model->SetTimedModeTimer(1800000);
  GameWindow* screen = OpenScreen();
  ASSERT_TRUE(screen && EnterPlay(screen));
  display_->platform.dx.KeepNoRecord();
  Start("while true do WaitForMessage() end");
  TModalWindow* game_modal = manager_->GetTopModal();

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint32_t left = model->GetTimedModeTimer();
    const uint32_t played = model->GetData()->game_timer();
    if (c.opened_by != nullptr) {
      ASSERT_TRUE(script_->RunFile(c.opened_by)) << LogText();
    } else {
      manager_->HandleEvent(Event(kEventKeyDown, 0, 0, kKeyEscape));
      manager_->HandleEvent(Event(kEventChar, 0, 0, kKeyEscape));
    }
    ASSERT_NE(manager_->GetTopModal(), game_modal) << LogText();
    for (const char* button : c.presses) {
      time_.Advance(60000);
      Frame();
      Press(button);
      if (HasFatalFailure()) return;
    }
    ASSERT_EQ(manager_->GetTopModal(), game_modal) << "play goes on";
    Frame(3);
    // A few frames of play, nothing of the minutes.
    EXPECT_GT(played + 1000, model->GetData()->game_timer());
    EXPECT_GT(model->GetData()->game_timer(), played);
    EXPECT_EQ(left - model->GetTimedModeTimer(), model->GetData()->game_timer() - played);
  }
}

}  // namespace
