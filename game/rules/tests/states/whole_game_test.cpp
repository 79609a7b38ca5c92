// Whole games between random but legal players, in both game modes: the
// invariants hold after every turn, every state and every chance card is
// reached, the end-of-game statistics are kept, a game resumes from its
// checkpoint and plays on to the end, and a seed gives the same game twice.
#include <filesystem>
#include <sstream>

#include "engine/foundation/tests/temp_folder.h"
#include "game/rules/debug_log.h"

#include "game/rules/rule_state_factory.h"
#include "random_policy.h"
#include "states_fixture.h"

namespace fs = std::filesystem;

namespace {

struct GameRun {
  std::unique_ptr<RandomPolicy> policy;
  std::unique_ptr<RecordingController> controller;
  int turns = 0;
  std::string broken;  // the first broken invariant, with its turn
};

// A new game of four players (the last a computer player) with little money,
// so that debts and bankruptcies come soon.
std::unique_ptr<GameModel> NewSmallGame(uint32_t seed, int32_t money) {
  auto model = std::make_unique<GameModel>(seed);
  for (int i = 0; i < 4; ++i) {
    Player* player = model->AddPlayer();
    player->GetData()->set_name("P" + std::to_string(i));
    player->SetMoney(money);
    if (i == 3) player->CreateAI();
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
        const std::string broken = BrokenRules(*run.controller->GetModel());
        if (!broken.empty()) run.broken = "turn " + std::to_string(run.turns) + ": " + broken;
      }
    }
  }
}

GameRun StartGame(uint32_t seed, bool timed, int32_t money = 15000) {
  GameRun run;
  run.policy = std::make_unique<RandomPolicy>(seed * 31 + 7);
  run.policy->SetBankruptWeight(timed ? 0 : 1);
  run.controller = std::make_unique<RecordingController>(run.policy.get());
  auto model = NewSmallGame(seed, money);
  if (timed) {
    model->SetGameMode(GameModelData::GAMEMODE_TIMED);
    model->SetTimedModeTimer(150 * HeadlessController::kFrameMs);
  }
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
  int wins = 0;
  for (int i = 0; i < model->GetPlayerCount(); ++i) {
    const auto& stats = model->GetPlayer(i)->GetData()->persistent_stats();
    EXPECT_EQ(stats.games_played(), 1u) << i;
    EXPECT_EQ(stats.wins() + stats.losses() + stats.ties(), 1u) << i;
    wins += static_cast<int>(stats.wins());
  }
  EXPECT_LE(wins, 1);
}

TEST(WholeGameTest, EliminationGamesReachEveryStateAndCard) {
  std::ostringstream log;
  ResetDebugLog();
  SetDebugLogStream(&log);
  SetDebugLogLevelMask(kLogWarning | kLogError);
  std::set<std::string> states;
  std::set<int> cards;
  for (uint32_t seed = 11; seed <= 22; ++seed) {
    GameRun run = StartGame(seed, false);
    Play(run, 20000);
    SCOPED_TRACE("seed " + std::to_string(seed));
    ExpectFinished(run);
    // Ended by elimination: one player left, or no human player.
    const GameModel* model = run.controller->GetModel();
    EXPECT_TRUE(model->CountActivePlayers() <= 1 || model->CountActiveHumanPlayers() == 0);
    states.insert(run.controller->created.begin(), run.controller->created.end());
    cards.insert(run.controller->drawn.begin(), run.controller->drawn.end());
  }
  std::vector<std::string> missing;
  HeadlessController names;
  for (int number = 0; number < kGameStateCount; ++number) {
    State* state = CreateRuleState(number, &names, nullptr);
    if (!states.count(state->GetName())) missing.push_back(state->GetName());
    delete state;
  }
  EXPECT_EQ(missing, std::vector<std::string>{});
  EXPECT_EQ(cards.size(), 25u);
  ResetDebugLog();
  EXPECT_EQ(log.str(), "");
}

TEST(WholeGameTest, TimedGameRunsOutAndKeepsItsStatistics) {
  GameRun run = StartGame(21, true, 37700);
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

  GameRun first = StartGame(31, false, 37700);
  first.policy->SetBankruptWeight(0);
  first.controller->SetCheckpointSavePath(save);
  Play(first, 60);
  ASSERT_EQ(first.controller->GetRunState(), kRunRunning);
  ASSERT_TRUE(fs::exists(save));
  ASSERT_TRUE(fs::exists(save + ".txt"));
  first.controller->Quit();

  GameRun resumed;
  resumed.policy = std::make_unique<RandomPolicy>(99);
  resumed.policy->SetBankruptWeight(1);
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
  GameRun a = StartGame(41, false);
  Play(a, 400);
  GameRun b = StartGame(41, false);
  Play(b, 400);
  EXPECT_EQ(a.controller->GetHistory(), b.controller->GetHistory());
  EXPECT_GT(a.controller->GetHistory().size(), 100u);
}

}  // namespace
