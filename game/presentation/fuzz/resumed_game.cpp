// Feeds arbitrary bytes to the saved-game loader and resumes what it
// accepts on the screen's controller, every seat a computer player, over
// the shipped game screen (built, not entered) whose views are recording
// fakes: a few thousand 16 ms frames run every presenter's computer phases
// (and the human phases of the commands that have no others) through their
// view calls. A run is cut off after a fixed number of frames and of
// wall-clock time, so that a game that never ends is no hang. Building the
// screen costs about a second under the sanitizers, and several on a
// loaded machine: the screen is built once, at the fuzzer's start and
// outside every input's time limit, and serves every input, each attached
// to it as the next game. (Built anew every 64 inputs, inside an input,
// it ran out that input's time.) The controller keeps every game's
// history; a minute's run still levels off at the memory it took when the
// screen and the controller were built anew.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "bench/game_screen_system.h"
#include "game/ai/ai.h"
#include "game/ai/simulated_game.h"
#include "game/presentation/qm_game_controller.h"
#include "game/rules/game_model.h"
#include "game/rules/player.h"
#include "game/view_interfaces/tests/support/recording_turn_views.h"
#include "game/view_interfaces/tests/support/recording_views.h"

namespace {

constexpr int kFrames = 3000;
constexpr uint32_t kFrameMs = 16;
constexpr auto kTimeCap = std::chrono::milliseconds(300);
// The screen and the views it reports to, for the whole run.
struct Harness {
  ScreenSystem system;
  GameWindow* screen = nullptr;
  RecordingViews views{nullptr};
  RecordingTurnViews turn_views{nullptr};
};
Harness* g_harness = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InstallComputerPlayers();
  g_harness = new Harness();
  // Over a new game without players; each input's game replaces it.
  g_harness->screen = g_harness->system.Build(std::make_unique<GameModel>());
  if (g_harness->screen == nullptr) abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  std::unique_ptr<GameModel> model =
      GameModel::LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size), false, &error);
  if (model == nullptr) return 0;
  for (int seat = 0; seat < model->GetPlayerCount(); ++seat) {
    Player* player = model->GetPlayer(seat);
    if (player->GetAI() == nullptr) player->CreateAI();
  }
  GameWindow* screen = g_harness->screen;
  KestraneGame::Instance()->GetController()->SetModel(std::move(model), true);
  screen->AttachController();
  g_harness->views.FillIn(screen->GetViews());
  g_harness->turn_views.FillIn(screen->GetViews());
  QMGameController* controller = screen->GetController();
  controller->Start();
  const auto deadline = std::chrono::steady_clock::now() + kTimeCap;
  for (int frame = 0; frame < kFrames && controller->GetRunState() == kRunRunning; ++frame) {
    controller->Update(kFrameMs);
    if (std::chrono::steady_clock::now() > deadline) break;
  }
  controller->Quit();
  return 0;
}
