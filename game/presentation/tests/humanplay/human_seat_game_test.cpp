// A whole game with seat 0 human on the game screen: the shipped layout and
// in-game windows, three computer players, 16 ms frames. A player at the
// screen (HumanPlayerDriver) gives the answers the simulator's random seat
// draws, with the same seed, by clicking the windows and pressing the
// auction's seat key; the game's command history and its final record
// (less the log lines and the clocks) are then the simulator's for
// `--policies random,ai,ai,ai`.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/foundation/platform.h"
#include "engine/foundation/task_list.h"
#include "engine/foundation/tests/temp_folder.h"
#include "engine/platform/audio_mixer.h"
#include "engine/platform/fake_audio_device.h"
#include "game/ai/random_choice_policy.h"
#include "game/ai/simulated_game.h"
#include "game/presentation/tests/humanplay/human_player_driver.h"
#include "game/presentation/tests/humanplay/silent_build_panel.h"
#include "game/presentation/tests/screen/game_screen_fixture.h"
#include "gen_src/GameModelData.pb.h"
#include "gen_src/PlayerData.pb.h"

namespace {

// The record without what only the screen writes or counts: the log lines,
// the clocks and the save stamp.
GameModelData WithoutScreenMarks(const GameModelData& data) {
  GameModelData copy = data;
  copy.clear_history_entry();
  copy.clear_game_timer();
  copy.clear_time_stamp();
  for (PlayerData& player : *copy.mutable_players()) player.mutable_persistent_stats()->clear_time_played();
  return copy;
}

class HumanSeatGameTest : public GameScreenTest {
 protected:
  // The sound card plays the frame's time (muted) and the ended streams go,
  // as in play: otherwise every sound of the game stays live.
  void HearFrame() {
    if (auto* device = static_cast<TFakeAudioDevice*>(sounds_->GetDevice())) {
      device->Skip(kMixRate * CustomWindow::kFrameIntervalMs / 1000);
    }
    sounds_->MainThreadUpdate();
  }

  static SimulationSetup Setup(uint32_t seed, int max_turns) {
    SimulationSetup setup;
    setup.seed = seed;
    setup.seats = {SeatKind::kRandom, SeatKind::kComputer, SeatKind::kComputer, SeatKind::kComputer};
    setup.max_turns = max_turns;
    setup.keep_history = true;
    setup.keep_final_model = true;
    return setup;
  }

  // Outlives the screen, which may still name it as it closes.
  SilentBuildNormalPanel build_panel_;
};

// The checkpoints go to memory where the system has it: syncing them to a
// busy disk took most of the time.
std::filesystem::path SaveFolderBase() {
  std::error_code error;
  const std::filesystem::path memory = "/dev/shm";
  return std::filesystem::is_directory(memory, error) ? memory : std::filesystem::temp_directory_path();
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

TEST_F(HumanSeatGameTest, ARandomPlayerClicksTheSimulatorsGame) {
  // The sanitized build plays the first turns only (the same cap for both).
  const SimulationSetup setup = Setup(7, kSanitized ? 40 : 0);
  const SimulationResult simulated = RunSimulatedGame(setup);
  ASSERT_NE(simulated.end, SimulationResult::End::kHung);

  QMGameController* controller = SetGame(MakeSimulatedGame(setup));
  GameWindow* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  display_->platform.dx.KeepNoRecord();
  const TempFolder saves(SaveFolderBase());
  SetDataFolders(saves.Path().c_str(), "", "");
  ASSERT_TRUE(EnterPlay(screen));
  screen->GetAdvisor()->SetEnabled(controller->GetModel()->GetData()->use_advisor());
  ASSERT_EQ(screen->GetViews().build_normal, nullptr) << "the build panel came: drive it instead";
  screen->GetViews().build_normal = &build_panel_;

  // The random seat's own generator, seeded as the simulator seeds it.
  RandomChoicePolicy random(setup.seed * 2654435761u + 12345u);
  HumanPlayerDriver player(manager_, screen, controller, &random, 0);
  const uint64_t frame_limit = 8 * simulated.frames + 20000;
  uint64_t frames = 0;
  while (controller->GetRunState() == kRunRunning && frames < frame_limit && player.GetFault().empty() &&
         (setup.max_turns == 0 || controller->GetHistory().size() < simulated.history.size())) {
    player.BeforeFrame();
    Frame();
    TPlatform::Instance()->GetTaskList()->Run(0);
    HearFrame();
    player.AfterFrame();
    ++frames;
  }
  EXPECT_EQ(player.GetFault(), "") << "after " << player.GetActions().size() << " answers";
  EXPECT_FALSE(player.GetActions().empty()) << "the human seat answered on the screen";

  // The trade-unit wheel's odds depend on the game's time, which the
  // screen's animations and the player's clicks lengthen: the two games may
  // part there, and only there.
  const std::vector<std::string>& history = controller->GetHistory();
  const auto parted = std::mismatch(history.begin(), history.end(), simulated.history.begin(),
                                    simulated.history.end());
  const bool whole = parted.first == history.end() && parted.second == simulated.history.end();
  if (setup.max_turns > 0) {
    // Capped: the screen stopped once it had as many commands.
    ASSERT_GE(history.size(), simulated.history.size());
    EXPECT_TRUE(parted.second == simulated.history.end() ||
                parted.second->rfind("TRADING_UNIT_COMMAND", 0) == 0)
        << "parted at " << (parted.second - simulated.history.begin()) << ": " << *parted.first << " / "
        << *parted.second;
    return;
  }
  if (!whole) {
    ASSERT_TRUE(parted.first != history.end() && parted.second != simulated.history.end())
        << "one game is a prefix of the other: " << history.size() << " / " << simulated.history.size();
    EXPECT_EQ(parted.first->rfind("TRADING_UNIT_COMMAND", 0), 0u)
        << "parted at " << (parted.first - history.begin()) << ": " << *parted.first << " / " << *parted.second;
    EXPECT_EQ(parted.second->rfind("TRADING_UNIT_COMMAND", 0), 0u) << *parted.first << " / " << *parted.second;
    return;
  }
  EXPECT_EQ(controller->GetRunState(), kRunStopped);
  GameModelData expected;
  ASSERT_TRUE(expected.ParseFromString(simulated.final_model));
  EXPECT_EQ(WithoutScreenMarks(*controller->GetModel()->GetData()).ShortDebugString(),
            WithoutScreenMarks(expected).ShortDebugString());
}

}  // namespace
