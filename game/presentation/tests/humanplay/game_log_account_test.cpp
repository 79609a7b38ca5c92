// Whole games of four computer players on the game screen (shipped layout,
// 16 ms frames), their log read as a player reads it beside the model
// (LogAccount): every change of cash, debt, space, jail, owner, mortgage
// and card must be named by a line, and no line may name what did not
// happen. The human seat's games are read so in the human-seat test.
//
// Each seed a test of its own, so that CTest's shares run them side by
// side. KESTRANE_LOGCHECK_SEEDS plays other seeds in place of each test's
// ("12", "3,8,21" or "1-50", one game after another; run one test with
// --gtest_filter), and prints what it read.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/foundation/tests/temp_folder.h"
#include "game/presentation/tests/humanplay/log_account.h"
#include "game/presentation/tests/humanplay/screen_record.h"
#include "game/presentation/tests/screen/game_screen_fixture.h"

namespace {

// The seeds of a list such as "3,8,21" or "1-50".
std::vector<uint32_t> SeedList(const std::string& text) {
  std::vector<uint32_t> seeds;
  std::stringstream parts(text);
  std::string part;
  while (std::getline(parts, part, ',')) {
    const size_t dash = part.find('-');
    const uint32_t first = static_cast<uint32_t>(std::strtoul(part.c_str(), nullptr, 10));
    const uint32_t last =
        dash == std::string::npos ? first : static_cast<uint32_t>(std::strtoul(part.c_str() + dash + 1, nullptr, 10));
    for (uint32_t seed = first; seed <= last; ++seed) seeds.push_back(seed);
  }
  return seeds;
}

class GameLogAccountTest : public GameScreenTest, public ::testing::WithParamInterface<uint32_t> {
 protected:
  // One game to its end, its checkpoints in saves; its faults.
  std::vector<std::string> PlayAndRead(uint32_t seed, const TempFolder& saves) {
    SimulationSetup setup;
    setup.seed = seed;
    setup.seats.assign(4, SeatKind::kComputer);
    GameWindow* screen = PlayLongGame(MakeSimulatedGame(setup), saves);
    if (screen == nullptr) return {"seed " + std::to_string(seed) + ": the screen does not play"};
    QMGameController* controller = KestraneGame::Instance()->GetController();
    LogAccount account(*controller);
    HangWatch watch;
    while (controller->GetRunState() == kRunRunning && watch.Moves(controller->GetHistory())) PlayFrame();
    account.Finish();
    account.Detach();
    std::vector<std::string> faults;
    if (controller->GetRunState() != kRunStopped) faults.push_back(watch.Why());
    for (const std::string& fault : account.Faults()) faults.push_back(fault);
    totals_.commands += account.CommandsSeen();
    totals_.lines += account.LinesRead();
    totals_.comparisons += account.Comparisons();
    totals_.faults += account.Faults().size();
    return faults;
  }

  struct Totals {
    size_t commands = 0;
    size_t lines = 0;
    size_t comparisons = 0;
    size_t faults = 0;
  } totals_;
};

TEST_P(GameLogAccountTest, TheLogTellsEveryChangeAndNothingElse) {
  const char* seeds_text = std::getenv("KESTRANE_LOGCHECK_SEEDS");
  const std::vector<uint32_t> seeds = seeds_text ? SeedList(seeds_text) : std::vector<uint32_t>{GetParam()};
  for (size_t i = 0; i < seeds.size(); ++i) {
    const TempFolder saves(SaveFolderBase());
    const std::vector<std::string> faults = PlayAndRead(seeds[i], saves);
    for (const std::string& fault : faults) ADD_FAILURE() << "seed " << seeds[i] << ": " << fault;
    if (seeds_text) std::printf("seed %u: %zu faults\n", seeds[i], faults.size());
    if (i + 1 < seeds.size()) {
      // The next game on a fresh screen.
      TearDown();
      SetUp();
    }
  }
  if (seeds_text) {
    std::printf("%zu games: %zu commands, %zu lines, %zu comparisons, %zu faults\n", seeds.size(), totals_.commands,
                totals_.lines, totals_.comparisons, totals_.faults);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, GameLogAccountTest, ::testing::Values(5u, 11u, 23u),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                           return "Seed" + std::to_string(info.param);
                         });

}  // namespace
