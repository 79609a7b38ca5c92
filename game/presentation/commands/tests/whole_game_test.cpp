// Whole games of four computer players through the presenters and the
// recording views, 16 ms a frame: the commands and the final game are the
// simulator's (but for the log lines and the clocks, which only the screen
// keeps), whatever frames the presenters take of their own, up to the first
// trade-unit spin whose timed odds the longer screen game reads differently.
#include <algorithm>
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
#include "game/presentation/views/tests/support/recording_turn_views.h"
#include "game/presentation/save_files.h"

namespace {

// The record without what only the screen writes or counts: the log lines,
// the clocks and the save stamp.
GameModelData Comparable(const GameModelData& data) {
  GameModelData copy = data;
  copy.clear_history_entry();
  copy.clear_game_timer();
  copy.clear_time_stamp();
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

// One test a seed, so that the seeds run side by side in the test shards.
class WholeGameSeedTest : public WholeGameTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(WholeGameSeedTest, FourComputersPlayTheSimulatorsGame) {
  const uint32_t seed = GetParam();
  SimulationSetup setup;
  setup.seed = seed;
  setup.seats.assign(4, SeatKind::kComputer);
  setup.keep_history = true;
  setup.keep_final_model = true;
  const SimulationResult simulated = RunSimulatedGame(setup);
  ASSERT_EQ(simulated.end, SimulationResult::End::kEnded);

  ASSERT_NO_FATAL_FAILURE(PlayOnScreen(MakeSimulatedGame(setup)));
  uint64_t frames = 0;
  while (controller_->GetRunState() == kRunRunning && frames < 8 * simulated.frames) {
    ScreenFrame();
    ++frames;
  }
  EXPECT_EQ(controller_->GetRunState(), kRunStopped);
  EXPECT_GT(frames, simulated.frames) << "the presenters take frames of their own";
  EXPECT_FALSE(model_->GetData()->history_entry().empty()) << "the screen logged the game";
  EXPECT_TRUE(std::filesystem::exists(saves_->Path() + "/" + kQuickSaveFile)) << "the checkpoints saved the game";
  // The trade-unit wheel's odds depend on the game's time, and the screen's
  // game is longer by the presenters' animations: the two games may part
  // there, and only there.
  const std::vector<std::string>& history = controller_->GetHistory();
  const auto parted = std::mismatch(history.begin(), history.end(), simulated.history.begin(),
                                    simulated.history.end());
  if (parted.first != history.end() || parted.second != simulated.history.end()) {
    ASSERT_TRUE(parted.first != history.end() && parted.second != simulated.history.end())
        << "one game is a prefix of the other";
    EXPECT_EQ(parted.first->rfind("TRADING_UNIT_COMMAND", 0), 0u) << *parted.first << " / " << *parted.second;
    EXPECT_EQ(parted.second->rfind("TRADING_UNIT_COMMAND", 0), 0u) << *parted.first << " / " << *parted.second;
    return;
  }
  GameModelData expected;
  ASSERT_TRUE(expected.ParseFromString(simulated.final_model));
  EXPECT_EQ(Comparable(*model_->GetData()).ShortDebugString(), Comparable(expected).ShortDebugString());
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeGameSeedTest, ::testing::Values(5u, 11u, 23u));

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
  for (uint64_t frame = 0; controller_->GetRunState() == kRunRunning && frame < 400000; ++frame) {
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
    std::unique_ptr<GameModel> saved = GameModel::Load(save_path, false);
    ASSERT_NE(saved, nullptr);
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(saved->GetPlayer(static_cast<int>(i))->GetData()->persistent_stats().time_played(), expected[i])
          << "seat " << i << ", frame " << frame;
    }
  }
  ASSERT_EQ(controller_->GetRunState(), kRunStopped);
  EXPECT_GT(waiting_saves, 3) << "the frames left the play time unsettled while they waited";
  EXPECT_FALSE(model_->HasDeferredPlayTime()) << "the game's end settled it";
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(P(static_cast<int>(i))->GetData()->persistent_stats().time_played(), expected[i]) << "seat " << i;
  }
}

}  // namespace
