// The game log of a game played on the screen by four computer players,
// 16 ms a frame: the log shows every stored line once, in order (its text
// is the replay of the stored lines); a new screen resuming a checkpoint
// shows the checkpoint's lines and appends the lines played after them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/foundation/platform.h"
#include "engine/foundation/task_list.h"
#include "engine/windows/slider.h"
#include "engine/windows/text.h"
#include "game/presentation/save_files.h"
#include "game/presentation/tests/screen/game_screen_fixture.h"
#include "game/windows/history_dialog.h"
#include "game/windows/history_text.h"
#include "gen_src/GameModelData.pb.h"

namespace {

namespace fs = std::filesystem;

class GameLogTest : public GameScreenTest {
 protected:
  void Play(int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      Frame();
      TPlatform::Instance()->GetTaskList()->Run(0);
    }
  }
  static HistoryDialog* LogOf(GameWindow* screen) {
    return dynamic_cast<HistoryDialog*>(screen->GetBoundWindow("historylog_dialog"));
  }
  static TString Replay(const GameModel* model) { return HistoryReplay::Of(model->GetData()->history_entry()); }
  static size_t Paragraphs(const TString& text) {
    const std::string bytes = text.CStr();
    size_t count = 0;
    for (size_t at = bytes.find("<p>"); at != std::string::npos; at = bytes.find("<p>", at + 1)) ++count;
    return count;
  }
};

TEST_F(GameLogTest, TheLogIsTheReplayOfTheStoredLinesAlsoWhenResumed) {
  SimulationSetup setup;
  setup.seed = 7;
  setup.seats.assign(4, SeatKind::kComputer);
  // Nothing here reads what the screen drew: the fake display's record of
  // every call took most of the time.
  display_->platform.dx.KeepNoRecord();
  QMGameController* controller = SetGame(MakeSimulatedGame(setup));
  GameWindow* screen = OpenScreen();
  ASSERT_TRUE(EnterPlay(screen));
  HistoryDialog* log = LogOf(screen);
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(screen->GetViews().history, log);
  EXPECT_EQ(log->GetText(), TString()) << "a new game's log is empty";
  Play(6000);
  GameModel* model = controller->GetModel();
  const int stored = model->GetData()->history_entry_size();
  ASSERT_GT(stored, 15);
  EXPECT_EQ(log->GetText(), Replay(model));
  EXPECT_EQ(Paragraphs(log->GetText()), static_cast<size_t>(stored));
  EXPECT_EQ(std::string(log->GetText().CStr()).find("#####"), std::string::npos);
  EXPECT_NE(std::string(log->GetText().CStr()).find("<font color=\"d61d1d\">"), std::string::npos)
      << "seat 0's name in its colour";

  // The log button shows the text at its end with the game time.
  screen->OnActionBarButtonLog();
  EXPECT_TRUE(log->IsShown());
  EXPECT_EQ(static_cast<TSlider*>(log->FindChild("log_slider", -1))->GetValue(), 1.0f);
  Play(1);
  EXPECT_EQ(static_cast<TText*>(log->FindChild("log_text", -1))->GetLabel(), log->GetText());
  log->OnLogButtonClose();
  const std::string first_text = log->GetText().CStr();

  // The last checkpoint, resumed on a new screen.
  ASSERT_TRUE(fs::exists(UserFile(kQuickSaveFile)));
  fs::copy_file(UserFile(kQuickSaveFile), UserFile(SaveSlotFileName(1)));
  GameModelData saved;
  {
    std::ifstream file(UserFile(SaveSlotFileName(1)), std::ios::binary);
    ASSERT_TRUE(saved.ParseFromIstream(&file));
  }
  ASSERT_GT(saved.history_entry_size(), 0);
  const std::string checkpoint_text = HistoryReplay::Of(saved.history_entry()).CStr();
  EXPECT_EQ(first_text.rfind(checkpoint_text, 0), 0u) << "the checkpoint's lines, as the first screen showed them";
  screen->GoMainMenu();
  Frame(CustomWindow::kTransitionFrames);
  ASSERT_TRUE(KestraneGame::Instance()->LoadGame(1));
  GameWindow* resumed = OpenScreen();
  ASSERT_TRUE(EnterPlay(resumed));
  HistoryDialog* resumed_log = LogOf(resumed);
  ASSERT_NE(resumed_log, nullptr);
  GameModel* loaded = controller->GetModel();
  EXPECT_EQ(resumed_log->GetText(), Replay(loaded));
  Play(3000);
  ASSERT_GT(loaded->GetData()->history_entry_size(), saved.history_entry_size()) << "the game went on";
  EXPECT_EQ(resumed_log->GetText(), Replay(loaded));
  EXPECT_EQ(std::string(resumed_log->GetText().CStr()).rfind(checkpoint_text, 0), 0u);
}

}  // namespace
