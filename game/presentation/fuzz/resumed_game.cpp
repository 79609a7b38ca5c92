// Feeds arbitrary bytes to the saved-game loader and resumes what it
// accepts on the screen's controller, every seat a computer player, over
// the shipped game screen (built, not entered) whose views are recording
// fakes: a few thousand 16 ms frames run every presenter's computer phases
// (and the human phases of the commands that have no others) through their
// view calls. A run is cut off after a fixed number of frames and of
// wall-clock time, so that a game that never ends is no hang. Building the
// screen costs about a second under the sanitizers: one screen serves many
// inputs, each attached to it as the next game, and is built afresh now
// and then, since the controller keeps every game's history.
#include <chrono>
#include <cstddef>
#include <cstdint>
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
// Inputs one screen and its game object serve before they are built anew.
constexpr int kInputsPerScreen = 64;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    InstallComputerPlayers();
    return true;
  }();
  (void)ready;
  std::string error;
  std::unique_ptr<GameModel> model =
      GameModel::LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size), false, &error);
  if (model == nullptr) return 0;
  for (int seat = 0; seat < model->GetPlayerCount(); ++seat) {
    Player* player = model->GetPlayer(seat);
    if (player->GetAI() == nullptr) player->CreateAI();
  }

  static ScreenSystem* system = new ScreenSystem();
  static GameWindow* screen = nullptr;
  static int served = 0;
  // The views outlive every screen that points at them.
  static RecordingViews* views = new RecordingViews(nullptr);
  static RecordingTurnViews* turn_views = new RecordingTurnViews(nullptr);
  if (screen != nullptr && served == kInputsPerScreen) {
    system->Discard();
    screen = nullptr;
  }
  if (screen == nullptr) {
    served = 0;
    screen = system->Build(std::move(model), true);
    if (screen == nullptr) {
      system->Discard();
      return 0;
    }
  } else {
    KestraneGame::Instance()->GetController()->SetModel(std::move(model), true);
  }
  ++served;
  screen->AttachController();
  views->FillIn(screen->GetViews());
  turn_views->FillIn(screen->GetViews());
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
