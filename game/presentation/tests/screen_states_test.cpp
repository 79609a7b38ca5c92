// The game screen's phase and mode machine, driven operation by operation:
// what each sequence leaves as phase, mode and state, which scripts it
// opened, and the faults mended in pausing and freezing twice.
#include <sstream>

#include "game/presentation/tests/support/screen_test_support.h"

namespace {

class ScreenStatesTest : public ScreenTest {
 protected:
  // Runs space-separated operations on the screen.
  void Apply(CustomGame* screen, const std::string& operations) {
    std::istringstream words(operations);
    std::string op;
    while (words >> op) {
      if (op == "enter") screen->Enter();
      else if (op == "leave") screen->Leave();
      else if (op == "menu") screen->GoMainMenu();
      else if (op == "play") screen->StartPlayMode();
      else if (op == "outro") screen->StartOutroMode();
      else if (op == "pause") screen->Pause();
      else if (op == "unpause") screen->Unpause();
      else if (op == "freeze") screen->Freeze();
      else if (op == "unfreeze") screen->Unfreeze();
      else if (op == "entered") screen->OnEntered();
      else if (op == "frame") screen->Update();
      else if (op.rfind("state:", 0) == 0) screen->SetState(std::stoi(op.substr(6)));
      else if (op.rfind("msg:", 0) == 0) screen->OnModeMessage(op.substr(4).c_str());
      else if (op.rfind("leaveto:", 0) == 0) screen->LeaveTo(op.substr(8).c_str());
      else ADD_FAILURE() << "unknown operation " << op;
    }
  }
};

TEST_F(ScreenStatesTest, OperationsLeaveThePhaseAndTheMode) {
  struct Case {
    const char* operations;
    int phase;
    int mode;
    int state;
    const char* opened;  // DoModal calls
  } cases[] = {
      // Construction and the two exclusive halves of the state.
      {"", -1, 5, -1, ""},
      {"enter play", -1, 6, 6, ""},             // a mode resets the phase
      {"play state:2", 2, 5, 2, ""},            // a phase resets the mode
      {"state:9 state:7", -1, 7, 7, ""},
      {"state:11", 11, 5, 11, ""},              // not a mode: stored as a phase, handled by none
      {"msg:Start_Play_Mode", -1, 6, 6, ""},
      {"msg:Start_Outro_Mode", -1, 10, 10, ""},
      {"play msg:Start_Unload", 3, 5, 3, ""},
      {"play msg:Other", -1, 6, 6, ""},
      {"entered", -1, 9, 9, ""},
      // Pausing.
      {"play pause", 1, 5, 1, ""},
      {"play pause unpause", -1, 6, 6, ""},
      {"state:2 pause unpause", 2, 5, 2, ""},
      {"play pause pause unpause", -1, 6, 6, ""},  // the second pause keeps the parked mode
      {"state:2 unpause", 2, 5, 2, ""},            // not paused: nothing
      {"state:-7 pause unpause", -1, 5, -1, ""},   // a phase outside 0..4 comes back as -1
      // Freezing; "frame" carries the freeze out.
      {"play freeze", 4, 5, 4, ""},
      {"play freeze frame unfreeze", -1, 6, 6, ""},
      {"play freeze freeze frame unfreeze", -1, 6, 6, ""},  // the second freeze keeps the parked mode
      {"play freeze unfreeze", -1, 6, 6, ""},               // still pending: phase and mode only
      {"state:2 unfreeze", 2, 5, 2, ""},                    // not frozen: nothing
      {"state:12 freeze frame unfreeze", -1, 5, -1, ""},
      {"state:3 freeze pause unpause unfreeze", 3, 5, 3, ""},
      {"play pause freeze unfreeze unpause", -1, 6, 6, ""},
      // Leaving and the next script.
      {"play menu", 3, 5, 3, ""},
      {"menu frame frame frame frame frame frame frame frame frame", 3, 5, 3, ""},
      {"menu frame frame frame frame frame frame frame frame frame frame", -1, 5, -1, "[scripts/menus.lua]"},
      {"leave frame frame frame frame frame frame frame frame frame frame", -1, 5, -1, ""},
      {"leaveto:scripts/x.lua freeze frame", 4, 5, 4, "[scripts/x.lua]"},  // a freeze opens it too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operations);
    Run("gOpened = ''");
    ProbeGame* screen = BuildScreen();
    ASSERT_NE(screen, nullptr);
    screen->SetState(-1);  // PostInit entered: start each case from rest
    Apply(screen, c.operations);
    EXPECT_EQ(screen->GetPhase(), c.phase);
    EXPECT_EQ(screen->GetMode(), c.mode);
    EXPECT_EQ(screen->GetState(), c.state);
    EXPECT_EQ(Opened(), c.opened);
    // Whatever was pushed over the screen's modal window goes with it.
    while (manager_->GetTopModal() != root_) manager_->PopModal();
    manager_->DestroyPendingWindows();
  }
}

TEST_F(ScreenStatesTest, IdentityAcceptsOnlyItsOwnClassAndTheWindows) {
  ProbeGame* screen = BuildScreen();
  std::unique_ptr<TWindow> plain(CustomWindow::Create());
  EXPECT_STREQ(screen->GetClassName(), "CustomGame");
  EXPECT_STREQ(plain->GetClassName(), "CustomWindow");
  EXPECT_TRUE(screen->IsKindOf(CustomGame::GetFactory()));
  EXPECT_TRUE(screen->IsKindOf(TWindow::GetFactory()));
  EXPECT_FALSE(screen->IsKindOf(CustomWindow::GetFactory()));
  EXPECT_TRUE(plain->IsKindOf(CustomWindow::GetFactory()));
  EXPECT_FALSE(plain->IsKindOf(CustomGame::GetFactory()));
  EXPECT_FALSE(screen->IsKindOf(TModalWindow::ClassId));
}

}  // namespace
