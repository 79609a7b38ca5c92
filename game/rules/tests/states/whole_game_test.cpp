// Whole timed games of players that take the plainest legal answer to every
// question (buy what they can pay, pay every rent, never build or deal, give
// up when in debt): the books are kept across every command and the
// invariants hold after every turn, the end-of-game statistics are kept, a
// game resumes from its checkpoint and plays on to the end, and a seed gives
// the same game twice. Such players never build, so only the clock ends
// their games; games between random and computer players, in both modes,
// are played by the computer players' tests.
#include <filesystem>
#include <sstream>

#include "engine/foundation/tests/temp_folder.h"
#include "states_fixture.h"

namespace fs = std::filesystem;

namespace {

struct GameRun {
  std::unique_ptr<ScriptedChoicePolicy> policy;
  std::unique_ptr<RecordingController> controller;
  int turns = 0;
  std::string broken;  // the first broken invariant, with its turn
};

// A new game of four players with the given money (little, and debts and
// bankruptcies come soon).
std::unique_ptr<GameModel> NewSmallGame(uint32_t seed, int32_t money) {
  auto model = std::make_unique<GameModel>(seed);
  for (int i = 0; i < 4; ++i) {
    Player* player = model->AddPlayer();
    player->GetData()->set_name("P" + std::to_string(i));
    player->SetMoney(money);
  }
  return model;
}

// Plays until the game stops or max_frames; checks the invariants whenever
// a turn has ended.
void Play(GameRun& run, int max_frames) {
  for (int frame = 0; frame < max_frames; ++frame) {
    if (run.controller->StepFrame() == kRunStopped) return;
    const State* top = run.controller->GetStateMachine()->Top();
    if (top != nullptr && top->GetName() == "PlayerFlowState") {
      ++run.turns;
      if (run.broken.empty()) {
        std::string broken;
        for (const std::string& line : CheckTurnEndInvariants(*run.controller->GetModel())) {
          broken += line + "; ";
        }
        if (!broken.empty()) run.broken = "turn " + std::to_string(run.turns) + ": " + broken;
      }
    }
  }
}

GameRun StartGame(uint32_t seed, int32_t money, int timer_frames = 150) {
  GameRun run;
  run.policy = std::make_unique<ScriptedChoicePolicy>();
  run.controller = std::make_unique<RecordingController>(run.policy.get());
  auto model = NewSmallGame(seed, money);
  model->SetGameMode(GameModelData::GAMEMODE_TIMED);
  model->SetTimedModeTimer(static_cast<uint32_t>(timer_frames) * HeadlessController::kFrameMs);
  run.controller->SetModel(std::move(model), false);
  run.controller->Start();
  return run;
}

void ExpectFinished(const GameRun& run) {
  const GameModel* model = run.controller->GetModel();
  EXPECT_EQ(run.controller->GetRunState(), kRunStopped);
  EXPECT_TRUE(run.controller->GetStateMachine() == nullptr ||
              run.controller->GetStateMachine()->IsEmpty());
  EXPECT_EQ(run.broken, "");
  EXPECT_EQ(run.controller->books, std::vector<std::string>{});
  int wins = 0;
  for (int i = 0; i < model->GetPlayerCount(); ++i) {
    const auto& stats = model->GetPlayer(i)->GetData()->persistent_stats();
    EXPECT_EQ(stats.games_played(), 1u) << i;
    EXPECT_EQ(stats.wins() + stats.losses() + stats.ties(), 1u) << i;
    wins += static_cast<int>(stats.wins());
  }
  EXPECT_LE(wins, 1);
}

TEST(WholeGameTest, TimedGameRunsOutAndKeepsItsStatistics) {
  GameRun run = StartGame(21, 37700);
  Play(run, 5000);
  ExpectFinished(run);
  const GameModel* model = run.controller->GetModel();
  EXPECT_EQ(model->GetTimedModeTimer(), 0u);
  EXPECT_GT(model->CountActivePlayers(), 1);  // the clock, not bankruptcy, ended it
  EXPECT_GT(run.turns, 20);
}

TEST(WholeGameTest, GameResumesFromItsCheckpointAndPlaysToTheEnd) {
  TempFolder folder;
  const fs::path dir = folder.Path();
  const std::string save = (dir / "~SAVE").string();

  GameRun first = StartGame(31, 15000, 3000);
  first.controller->SetCheckpointSavePath(save);
  Play(first, 60);
  ASSERT_EQ(first.controller->GetRunState(), kRunRunning);
  ASSERT_TRUE(fs::exists(save));
  ASSERT_TRUE(fs::exists(save + ".txt"));
  first.controller->Quit();

  GameRun resumed;
  resumed.policy = std::make_unique<ScriptedChoicePolicy>();
  resumed.controller = std::make_unique<RecordingController>(resumed.policy.get());
  ASSERT_TRUE(resumed.controller->OpenGame(save, false));
  const auto checkpoint = resumed.controller->GetModel()->GetData()->checkpoint();
  EXPECT_NE(checkpoint, GameModelData::CHECKPOINT_INITIAL);
  resumed.controller->Start();
  ASSERT_EQ(resumed.controller->GetRunState(), kRunRunning);
  EXPECT_FALSE(resumed.controller->created.empty());
  EXPECT_EQ(resumed.controller->created.front(), "MainGameState");
  Play(resumed, 20000);
  ExpectFinished(resumed);
}

TEST(WholeGameTest, TheSameSeedsGiveTheSameGame) {
  // One game after the other: the game's random stream is the process's.
  GameRun a = StartGame(41, 15000, 400);
  Play(a, 400);
  GameRun b = StartGame(41, 15000, 400);
  Play(b, 400);
  EXPECT_EQ(a.controller->GetHistory(), b.controller->GetHistory());
  EXPECT_GT(a.controller->GetHistory().size(), 100u);
}

}  // namespace
