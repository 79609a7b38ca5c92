// Whole games of four computer players through the presenters and the
// recording views, 16 ms a frame: the commands and the final game are the
// simulator's (but for the log lines and the clocks, which only the screen
// keeps), whatever frames the presenters take of their own. The screen's
// game is longer by its animations, so the simulator replays its clock: the
// outcomes whose odds depend on game time fall the same in both.
// KESTRANE_WHOLEGAME_SEED plays that seed in place of each seed test's (run
// one with --gtest_filter).
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/foundation/platform.h"
#include "engine/foundation/task_list.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/foundation/virtual_paths.h"
#include "engine/platform/fake_audio_device.h"
#include "game/ai/simulated_game.h"
#include "game/presentation/commands/tests/presenter_fixture.h"
#include "game/presentation/save_files.h"
#include "game/presentation/tests/humanplay/screen_record.h"
#include "game/view_interfaces/tests/support/recording_turn_views.h"

namespace {

// The record without what only the screen writes or counts: the log lines,
// the clocks, the save stamp, and the random stream's place and the chosen
// districts that a save notes.
GameModelData Comparable(const GameModelData& data) {
  GameModelData copy = data;
  copy.clear_history_entry();
  copy.clear_game_timer();
  copy.clear_time_stamp();
  copy.clear_random_state();
  copy.clear_selected_district();
  for (PlayerData& player : *copy.mutable_players()) player.mutable_persistent_stats()->clear_time_played();
  return copy;
}

class WholeGameTest : public PresenterTest {
 protected:
  // The game on screen and in play, saving into saves_.
  void PlayOnScreen(std::unique_ptr<GameModel> game) {
    OpenGame(std::move(game), 4);
    turn_views_.FillIn(screen_->GetViews());
    // Nothing here reads what the screen drew.
    display_->platform.dx.KeepNoRecord();
    saves_.emplace(SaveFolderBase());
    SetDataFolders(saves_->Path().c_str(), "", "");
    // The game's own advisor setting: hints shown would mark the record.
    screen_->GetAdvisor()->SetEnabled(model_->GetData()->use_advisor());
    ASSERT_TRUE(EnterPlay(screen_));
  }
  // One of the screen's frames: its clock, its animations and their
  // scripts (as the program's idle pump runs them) move with the game.
  void ScreenFrame() {
    Frame();
    TPlatform::Instance()->GetTaskList()->Run(0);
    HearFrame();
    log_.clear();
  }

  RecordingTurnViews turn_views_{&log_};
  std::optional<TempFolder> saves_;
};

// A seed's game and what it goes through, so that the comparison covers
// it: the marks are history entries' starts.
struct WholeGameCase {
  uint32_t seed;
  std::vector<const char*> marks;
};

void PrintTo(const WholeGameCase& game, std::ostream* out) { *out << "seed " << game.seed; }

// One test a seed, so that the seeds run side by side in the test shards.
class WholeGameSeedTest : public WholeGameTest, public ::testing::WithParamInterface<WholeGameCase> {};

TEST_P(WholeGameSeedTest, FourComputersPlayTheSimulatorsGame) {
  const char* seed_text = std::getenv("KESTRANE_WHOLEGAME_SEED");
  SimulationSetup setup;
  setup.seed = seed_text ? static_cast<uint32_t>(std::atoi(seed_text)) : GetParam().seed;
  setup.seats.assign(4, SeatKind::kComputer);
  setup.keep_history = true;
  setup.keep_final_model = true;

  ASSERT_NO_FATAL_FAILURE(PlayOnScreen(MakeSimulatedGame(setup)));
  uint64_t frames = 0;
  HangWatch watch;
  while (controller_->GetRunState() == kRunRunning && watch.Moves(controller_->GetHistory())) {
    ScreenFrame();
    ++frames;
  }
  ASSERT_EQ(controller_->GetRunState(), kRunStopped) << watch.Why();
  EXPECT_FALSE(model_->GetData()->history_entry().empty()) << "the screen logged the game";
  EXPECT_TRUE(std::filesystem::exists(saves_->Path() + "/" + kQuickSaveFile)) << "the checkpoints saved the game";

  setup.replayed_clock = controller_->GetHistoryClock();
  const SimulationResult simulated = RunSimulatedGame(setup);
  ASSERT_EQ(simulated.end, SimulationResult::End::kEnded);
  EXPECT_GT(frames, simulated.frames) << "the presenters take frames of their own";
  const std::vector<std::string>& history = controller_->GetHistory();
  ASSERT_EQ(HistoryParting(history, simulated.history), "");
  EXPECT_EQ(simulated.history_clock, controller_->GetHistoryClock()) << "the replayed clock";
  for (const char* mark : seed_text ? std::vector<const char*>() : GetParam().marks) {
    EXPECT_TRUE(std::any_of(history.begin(), history.end(),
                            [mark](const std::string& line) { return line.rfind(mark, 0) == 0; }))
        << mark;
  }
  GameModelData expected;
  ASSERT_TRUE(expected.ParseFromString(simulated.final_model));
  EXPECT_EQ(Comparable(*model_->GetData()).ShortDebugString(), Comparable(expected).ShortDebugString());
}

// Each game to its end: the building die's timed odds, mortgages, the
// bankruptcies and the results. Computer players alone neither trade
// nor leave a district to auction: the human seat's games have those.
INSTANTIATE_TEST_SUITE_P(
    Seeds, WholeGameSeedTest,
    ::testing::Values(WholeGameCase{5, {"TRADING_UNIT_COMMAND", "MORTGAGE_COMMAND", "DESACTIVATE_PLAYERS_COMMAND",
                                        "ENDGAME_COMMAND"}},
                      WholeGameCase{11, {"TRADING_UNIT_COMMAND", "MORTGAGE_COMMAND", "DESACTIVATE_PLAYERS_COMMAND",
                                         "ENDGAME_COMMAND"}},
                      WholeGameCase{23, {"TRADING_UNIT_COMMAND", "MORTGAGE_COMMAND", "DESACTIVATE_PLAYERS_COMMAND",
                                         "ENDGAME_COMMAND"}}),
    [](const ::testing::TestParamInfo<WholeGameCase>& info) { return "Seed" + std::to_string(info.param.seed); });

// The players' play time as adding each frame's time to the players active
// at its start gives it, whatever frames the controller leaves it unsettled:
// at the end of the game, and in saves taken while frames wait.
TEST_F(WholeGameTest, PlayTimeIsEveryActiveFramesTimeInSavesAndAtTheEnd) {
  SimulationSetup setup;
  setup.seed = 5;
  setup.seats.assign(4, SeatKind::kComputer);
  ASSERT_NO_FATAL_FAILURE(PlayOnScreen(MakeSimulatedGame(setup)));

  std::vector<uint32_t> expected;
  for (int i = 0; i < model_->GetPlayerCount(); ++i) {
    expected.push_back(P(i)->GetData()->persistent_stats().time_played());
  }
  const std::string save_path = saves_->Path() + "/waiting";
  int waiting_saves = 0;
  uint64_t deferred_frames = 0;
  HangWatch watch;
  for (uint64_t frame = 0; controller_->GetRunState() == kRunRunning && watch.Moves(controller_->GetHistory());
       ++frame) {
    std::vector<bool> active;
    for (int i = 0; i < model_->GetPlayerCount(); ++i) active.push_back(P(i)->IsActive());
    const uint32_t clock_before = controller_->GetTotalTime();
    ScreenFrame();
    const uint32_t elapsed = controller_->GetTotalTime() - clock_before;
    for (size_t i = 0; i < active.size(); ++i) {
      if (active[i]) expected[i] += elapsed;
    }
    if (!model_->HasDeferredPlayTime()) continue;
    // A save now, in the middle of a wait, holds every frame's time.
    if (deferred_frames++ % 1500 != 0) continue;
    ++waiting_saves;
    ASSERT_TRUE(GameModel::Save(save_path, model_));
    // Read, not loaded: a game built from the file would reseed the dice
    // of the one in play.
    std::string bytes;
    ASSERT_TRUE(GameModel::ReadSavedBytes(save_path, &bytes));
    std::unique_ptr<GameModelData> saved = GameModel::ParseSavedGame(bytes);
    ASSERT_NE(saved, nullptr);
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(saved->players(static_cast<int>(i)).persistent_stats().time_played(), expected[i])
          << "seat " << i << ", frame " << frame;
    }
  }
  ASSERT_EQ(controller_->GetRunState(), kRunStopped) << watch.Why();
  EXPECT_GT(waiting_saves, 3) << "the frames left the play time unsettled while they waited";
  EXPECT_FALSE(model_->HasDeferredPlayTime()) << "the game's end settled it";
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(P(static_cast<int>(i))->GetData()->persistent_stats().time_played(), expected[i]) << "seat " << i;
  }
}

}  // namespace
